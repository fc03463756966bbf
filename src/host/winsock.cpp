#include "host/winsock.h"

namespace host {

int WSAStartup(unsigned short) { return 0; }
int WSACleanup() { return 0; }

}  // namespace host
