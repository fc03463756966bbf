#include "host/winsock.h"
#include "host/name_lookup.h"
#include "host/sockets.h"

namespace host {

int WSAStartup(unsigned short) { return 0; }

// As Winsock: every socket still open is closed.
int WSACleanup() {
    ForgetAllNameLookups();
    SystemSockets().CloseAll();
    return 0;
}

}  // namespace host
