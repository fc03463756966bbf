// A socket provider that hands every call to the system sockets: a base for test providers that
// change one call and keep real loopback traffic for the rest.
#pragma once
#include "host/sockets.h"

namespace kit {

class ForwardingSockets : public host::SocketProvider {
public:
    host::SOCKET Socket(int af, int type, int protocol) override { return real_.Socket(af, type, protocol); }
    int Connect(host::SOCKET s, const host::SOCKADDR_IN* a, int n) override { return real_.Connect(s, a, n); }
    int AsyncSelect(host::SOCKET s, HWND w, UINT m, long e) override { return real_.AsyncSelect(s, w, m, e); }
    int Recv(host::SOCKET s, char* b, int n, int f) override { return real_.Recv(s, b, n, f); }
    int Send(host::SOCKET s, const char* b, int n, int f) override { return real_.Send(s, b, n, f); }
    int SetSockOpt(host::SOCKET s, int l, int n, const char* v, int vl) override {
        return real_.SetSockOpt(s, l, n, v, vl);
    }
    int Shutdown(host::SOCKET s, int how) override { return real_.Shutdown(s, how); }
    int CloseSocket(host::SOCKET s) override { return real_.CloseSocket(s); }
    host::HOSTENT* GetHostByName(const char* name) override { return real_.GetHostByName(name); }
    void CloseAll() override { real_.CloseAll(); }

protected:
    host::SocketProvider& real_ = host::SystemSockets();
};

}  // namespace kit
