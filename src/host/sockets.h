// Winsock-style non-blocking IPv4 TCP sockets with asynchronous-select notification.
// Socket ids are never reused. After WSAAsyncSelect, events arrive as posted window messages:
// wParam = socket id, lParam = WSAMAKESELECTREPLY(event, error). Order and re-enabling follow
// Winsock: FD_CONNECT first (with its error); FD_WRITE after a completed connect and after a
// send that would block; FD_READ again after each recv while bytes remain; FD_CLOSE only after
// every byte was delivered; nothing for a closed socket, and its queued events are dropped.
//
// This header carries Winsock's names and numbers, several of which are macros in the POSIX
// socket headers: never include it in a file that includes <sys/socket.h> or <netinet/in.h>.
#pragma once
#include <cstdint>
#include "host/win_types.h"

#if defined(AF_INET) || defined(SOL_SOCKET) || defined(INADDR_NONE)
#error "host/sockets.h must not be included together with the system socket headers"
#endif

namespace host {

using SOCKET = int32_t;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int IPPROTO_TCP = 6;
constexpr uint32_t INADDR_NONE = 0xFFFFFFFFu;
constexpr int SOL_SOCKET = 0xFFFF;
constexpr int SO_SNDBUF = 0x1001;
constexpr int SO_RCVBUF = 0x1002;
constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

// Asynchronous-select events.
constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_OOB = 0x04;
constexpr long FD_ACCEPT = 0x08;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;

// Winsock error codes.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSANO_DATA = 11004;

constexpr LPARAM WSAMAKESELECTREPLY(int event, int error) {
    return static_cast<LPARAM>((static_cast<uint32_t>(error & 0xFFFF) << 16) | static_cast<uint32_t>(event & 0xFFFF));
}
constexpr int WSAGETSELECTEVENT(LPARAM lParam) { return static_cast<int>(static_cast<uint32_t>(lParam) & 0xFFFF); }
constexpr int WSAGETSELECTERROR(LPARAM lParam) { return static_cast<int>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF); }

struct IN_ADDR {
    uint32_t s_addr;  // network byte order
};

struct SOCKADDR_IN {
    int16_t sin_family;
    uint16_t sin_port;  // network byte order
    IN_ADDR sin_addr;
    char sin_zero[8];
};

struct HOSTENT {
    char* h_name;
    char** h_aliases;
    int16_t h_addrtype;
    int16_t h_length;
    char** h_addr_list;  // null-terminated list of addresses in network byte order
};

// The functions behind the calls below. The real one speaks TCP through the operating system;
// tests and fuzz targets may put another in its place (SetSocketProvider).
class SocketProvider {
public:
    virtual ~SocketProvider() = default;
    virtual SOCKET Socket(int af, int type, int protocol) = 0;
    virtual int Connect(SOCKET s, const SOCKADDR_IN* address, int addressLength) = 0;
    virtual int AsyncSelect(SOCKET s, HWND window, UINT message, long events) = 0;
    virtual int Recv(SOCKET s, char* buffer, int length, int flags) = 0;
    virtual int Send(SOCKET s, const char* buffer, int length, int flags) = 0;
    virtual int SetSockOpt(SOCKET s, int level, int name, const char* value, int valueLength) = 0;
    virtual int Shutdown(SOCKET s, int how) = 0;
    virtual int CloseSocket(SOCKET s) = 0;
    // Called on the host layer's look-up thread (host/name_lookup.h) as well as by gethostbyname.
    virtual HOSTENT* GetHostByName(const char* name) = 0;
    // Closes every socket (WSACleanup).
    virtual void CloseAll() = 0;
};

// The operating-system provider.
SocketProvider& SystemSockets();
// Replaces the provider of every call below; nullptr restores the system one. Waits until no
// look-up of another thread is inside the old provider.
void SetSocketProvider(SocketProvider* provider);

// Winsock's calls, with Winsock's results: SOCKET_ERROR (or INVALID_SOCKET) and the error
// in WSAGetLastError. Call them from the program thread.
SOCKET socket(int af, int type, int protocol);
int connect(SOCKET s, const SOCKADDR_IN* address, int addressLength);
int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events);
int recv(SOCKET s, char* buffer, int length, int flags);
int send(SOCKET s, const char* buffer, int length, int flags);
int setsockopt(SOCKET s, int level, int name, const char* value, int valueLength);
int shutdown(SOCKET s, int how);
int closesocket(SOCKET s);
// Synchronous lookup of the first IPv4 addresses of a name; null when none (error set).
HOSTENT* gethostbyname(const char* name);
// The first IPv4 address of a name (network byte order), or INADDR_NONE with the Winsock error;
// callable on any thread (the look-up thread of host/name_lookup.h).
uint32_t LookUpAddress(const char* name, int* error);
// Dotted IPv4 address to network byte order; INADDR_NONE when the text is not one.
uint32_t inet_addr(const char* text);
uint16_t htons(uint16_t value);
uint16_t ntohs(uint16_t value);
int WSAGetLastError();
void WSASetLastError(int error);

// A connect that fails is reported no sooner than this many milliseconds after it began, as
// Winsock does for a refused connection (default 500); tests may lower it.
void SetConnectFailureDelay(int milliseconds);

}  // namespace host
