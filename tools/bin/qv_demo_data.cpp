// Writes the demo data folder that the client starts from.
// Usage: qv_demo_data [folder] [login-server-address] [login-server-port]
#include <cstdio>
#include <cstdlib>
#include <string>
#include "demo_data.h"

int main(int argc, char** argv) {
    std::string root = argc > 1 ? argv[1] : "demo";
    qvtools::LoginConfigRecord login;
    if (argc > 2) login.address = argv[2];
    if (argc > 3) login.port = std::atoi(argv[3]);
    std::string error;
    if (!qvtools::WriteDemoData(root, login, &error)) {
        std::fprintf(stderr, "qv_demo_data: %s\n", error.c_str());
        return 1;
    }
    std::printf("demo data written to %s\n", root.c_str());
    return 0;
}
