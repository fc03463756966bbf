// Host-name look-ups off the program thread. Each name is resolved on one of a few threads of the
// host layer (through the socket provider's GetHostByName) and must answer within a time limit of the
// millisecond clock; the program thread then connects the socket to the first IPv4 address, or
// posts the socket's FD_CONNECT event with the error, as a refused connection reports it.
#pragma once
#include <cstdint>
#include "host/sockets.h"
#include "host/win_types.h"

namespace host {

// A look-up that has not answered after this long ends in WSAETIMEDOUT.
constexpr uint32_t kNameLookupTimeLimitMs = 5000;
// The look-up threads at most: names that hang hold them; further names wait their turn in order.
constexpr int kNameLookupThreads = 4;

// Connects socket s to the port on the first IPv4 address of name, without blocking: returns
// SOCKET_ERROR with WSAEWOULDBLOCK, as a non-blocking connect does. No address, a look-up that
// runs out of time, or a connect that fails at once posts (window, message, s, FD_CONNECT with
// the error); a failure is posted no sooner than the connect failure delay after the start.
int ConnectByName(SOCKET s, const char* name, int port, HWND window, UINT message);

// The address found for socket s (network byte order); INADDR_NONE while none was found.
uint32_t LookedUpAddress(SOCKET s);

// Program thread: connects or fails the sockets whose look-up answered or ran out of time.
// The message functions call it each time they look for messages.
void CompleteNameLookups();

// Drops the look-up of a socket that is being closed: nothing is posted for it afterwards.
void ForgetNameLookup(SOCKET s);
void ForgetAllNameLookups();

// Failed look-ups wait this long before they are reported (SetConnectFailureDelay sets it).
void SetNameLookupFailureDelay(int milliseconds);

// Look-ups started and not yet completed, failed or forgotten (tests).
int PendingNameLookupCount();

}  // namespace host
