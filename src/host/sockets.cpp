// The Winsock-style calls: each goes to the current provider. The pure helpers (address
// parsing, byte order, the last error) live here.
#include "host/sockets.h"
#include <bit>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include "host/name_lookup.h"

namespace host {
namespace {
// Kept per thread, so a look-up that fails on another thread leaves the program thread's last
// error as it was.
thread_local int t_lastError = 0;
SocketProvider* g_provider = nullptr;
// Look-ups running on other threads inside the provider; it is not replaced under them.
std::mutex g_lookupMutex;
std::condition_variable g_lookupLeft;
// Guarded by g_lookupMutex. Only LookUpAddress counts itself here; gethostbyname does not, as it
// belongs on the program thread.
int g_lookupsInside = 0;

// Chosen anew on each call, so a replaced provider takes effect with the next call.
SocketProvider& Provider() { return g_provider ? *g_provider : SystemSockets(); }

// One part of a dotted address: decimal, octal with a leading 0, or hex with 0x.
bool ParsePart(const char*& p, uint32_t* value) {
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
        if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
    } else if (p[0] == '0') {
        base = 8;
    }
    // Rejects an empty part, as in "1..2" or after a trailing dot. A letter such as "a" passes,
    // but the loop stops on it at once and inet_addr then refuses the character.
    if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
    uint64_t v = 0;
    for (; *p; ++p) {
        const int c = static_cast<unsigned char>(*p);
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && std::isxdigit(c)) digit = std::tolower(c) - 'a' + 10;
        else break;
        // Catches 8 and 9 in an octal part: "010" gives 8, while "08" fails.
        if (digit >= base) return false;
        v = v * base + digit;
        // Checked after every digit, so v never exceeds 32 bits before the next multiplication and
        // cannot overflow its 64.
        if (v > 0xFFFFFFFFu) return false;
    }
    *value = static_cast<uint32_t>(v);
    return true;
}
}  // namespace

void SetSocketProvider(SocketProvider* provider) {
    std::unique_lock<std::mutex> lock(g_lookupMutex);
    // The wait releases the mutex, which lets running look-ups count themselves out. Calling this
    // from inside a provider's GetHostByName during LookUpAddress would wait forever.
    g_lookupLeft.wait(lock, [] { return g_lookupsInside == 0; });
    g_provider = provider;
}

SOCKET socket(int af, int type, int protocol) { return Provider().Socket(af, type, protocol); }
int connect(SOCKET s, const SOCKADDR_IN* address, int addressLength) {
    return Provider().Connect(s, address, addressLength);
}
int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events) {
    return Provider().AsyncSelect(s, window, message, events);
}
int recv(SOCKET s, char* buffer, int length, int flags) { return Provider().Recv(s, buffer, length, flags); }
int send(SOCKET s, const char* buffer, int length, int flags) { return Provider().Send(s, buffer, length, flags); }
int setsockopt(SOCKET s, int level, int name, const char* value, int valueLength) {
    return Provider().SetSockOpt(s, level, name, value, valueLength);
}
int shutdown(SOCKET s, int how) { return Provider().Shutdown(s, how); }
int closesocket(SOCKET s) {
    ForgetNameLookup(s);
    return Provider().CloseSocket(s);
}
HOSTENT* gethostbyname(const char* name) { return Provider().GetHostByName(name); }

uint32_t LookUpAddress(const char* name, int* error) {
    SocketProvider* provider;
    {
        // The count rises under the same lock that picks the provider, so SetSocketProvider cannot
        // slip in between and let the old one go while it is about to be used.
        std::lock_guard<std::mutex> lock(g_lookupMutex);
        ++g_lookupsInside;
        provider = &Provider();
    }
    const HOSTENT* entry = provider->GetHostByName(name);
    uint32_t address = INADDR_NONE;
    if (entry && entry->h_addrtype == AF_INET && entry->h_length == 4 && entry->h_addr_list && entry->h_addr_list[0]) {
        // Copied out before the count drops, since the entry belongs to the provider.
        std::memcpy(&address, entry->h_addr_list[0], 4);
    }
    // An entry without a usable address gives WSANO_DATA. With no entry, this thread's last error
    // is used, or WSAHOST_NOT_FOUND if the provider set none.
    if (error) *error = address != INADDR_NONE ? 0 : entry ? WSANO_DATA : WSAGetLastError() ? WSAGetLastError() : WSAHOST_NOT_FOUND;
    {
        std::lock_guard<std::mutex> lock(g_lookupMutex);
        --g_lookupsInside;
    }
    g_lookupLeft.notify_all();
    return address;
}

// As Winsock: "a", "a.b", "a.b.c" or "a.b.c.d", the last part filling the remaining bytes.
uint32_t inet_addr(const char* text) {
    if (!text) return INADDR_NONE;
    uint32_t parts[4] = {};
    int count = 0;
    const char* p = text;
    for (;;) {
        // The count is tested first, so a fifth part is refused before it could be written past
        // the array.
        if (count == 4 || !ParsePart(p, &parts[count])) return INADDR_NONE;
        ++count;
        if (*p == '.') {
            ++p;
            continue;
        }
        // A space ends the address just as the NUL does; text after it is not examined.
        if (*p != '\0' && *p != ' ') return INADDR_NONE;
        break;
    }
    uint32_t hostOrder = 0;
    // For example, "10.1.258" has three parts, and 258 (0x0102) fills the low two bytes:
    // 0x0A010102.
    switch (count) {
        case 1: hostOrder = parts[0]; break;
        case 2:
            if (parts[0] > 0xFF || parts[1] > 0xFFFFFF) return INADDR_NONE;
            hostOrder = parts[0] << 24 | parts[1];
            break;
        case 3:
            if (parts[0] > 0xFF || parts[1] > 0xFF || parts[2] > 0xFFFF) return INADDR_NONE;
            hostOrder = parts[0] << 24 | parts[1] << 16 | parts[2];
            break;
        default:
            for (int i = 0; i < 4; ++i)
                if (parts[i] > 0xFF) return INADDR_NONE;
            hostOrder = parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3];
    }
    // Network byte order in memory: the first part in the lowest byte.
    const uint8_t bytes[4] = {static_cast<uint8_t>(hostOrder >> 24), static_cast<uint8_t>(hostOrder >> 16),
                              static_cast<uint8_t>(hostOrder >> 8), static_cast<uint8_t>(hostOrder)};
    uint32_t result;
    std::memcpy(&result, bytes, 4);
    return result;
}

uint16_t htons(uint16_t value) {
    // The shifts work on int and the cast drops the excess: 0x1234 becomes 0x123412, then 0x3412.
    if constexpr (std::endian::native == std::endian::little) return static_cast<uint16_t>(value << 8 | value >> 8);
    return value;
}
// Swapping two bytes is its own inverse, so one function serves both directions.
uint16_t ntohs(uint16_t value) { return htons(value); }

int WSAGetLastError() { return t_lastError; }
void WSASetLastError(int error) { t_lastError = error; }

}  // namespace host
