// A socket provider that stays inside the process: connects never leave the machine, sends are
// recorded per socket, and what a socket receives is fed by the test. Notifications are not
// posted by it; tests hand them to the owner's handler themselves.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>
#include "host/sockets.h"
#include "kit/ready_connection.h"

namespace kit {

// One frame that the client sent: its key and its payload unscrambled.
struct SentFrame {
    uint8_t key = 0;
    std::vector<uint8_t> payload;
};

class FakeSockets : public host::SocketProvider {
public:
    // Installs itself as the provider; the destructor restores the system one.
    FakeSockets();
    ~FakeSockets() override;
    FakeSockets(const FakeSockets&) = delete;
    FakeSockets& operator=(const FakeSockets&) = delete;

    // The bytes sent on a socket so far, and the same split into frames.
    std::vector<uint8_t> Sent(host::SOCKET s) const;
    std::vector<SentFrame> SentFrames(host::SOCKET s) const;
    void ClearSent(host::SOCKET s);
    // Every later send fails with this Winsock error (0: sends succeed again).
    void FailSends(int error) { sendError_ = error; }
    // Bytes the socket receives next; CloseIncoming makes reads return 0 once they are used up.
    void Feed(host::SOCKET s, const std::vector<uint8_t>& bytes);
    void CloseIncoming(host::SOCKET s);
    // The address (dotted) and port of a socket's last connect.
    std::string ConnectedAddress(host::SOCKET s) const;
    int ConnectedPort(host::SOCKET s) const;
    int SocketsCreated() const { return nextSocket_ - 1000; }
    bool IsOpen(host::SOCKET s) const;

    host::SOCKET Socket(int af, int type, int protocol) override;
    int Connect(host::SOCKET s, const host::SOCKADDR_IN* address, int addressLength) override;
    int AsyncSelect(host::SOCKET s, HWND window, UINT message, long events) override;
    int Recv(host::SOCKET s, char* buffer, int length, int flags) override;
    int Send(host::SOCKET s, const char* buffer, int length, int flags) override;
    int SetSockOpt(host::SOCKET s, int level, int name, const char* value, int valueLength) override;
    int Shutdown(host::SOCKET s, int how) override;
    int CloseSocket(host::SOCKET s) override;
    host::HOSTENT* GetHostByName(const char* name) override;
    void CloseAll() override;

private:
    struct Peer {
        bool open = true;
        bool incomingClosed = false;
        uint32_t address = 0;
        int port = 0;
        std::vector<uint8_t> sent;
        std::deque<uint8_t> incoming;
    };
    std::map<host::SOCKET, Peer> sockets_;
    host::SOCKET nextSocket_ = 1000;
    int sendError_ = 0;
};

// Splits sent bytes into frames and unscrambles each payload.
std::vector<SentFrame> DecodeFrames(const std::vector<uint8_t>& bytes);

// A frame on the wire for a payload, scrambled with key (0: in clear).
std::vector<uint8_t> Frame(const std::vector<uint8_t>& payload, uint8_t key);

}  // namespace kit
