// Winsock start-up and clean-up.
#pragma once

namespace host {

// 0 on success, as WSAStartup.
int WSAStartup(unsigned short version);
int WSACleanup();

}  // namespace host
