// Writes the demo data folder that the client starts from, with drawn pictures in its sprite
// packs (or, with --test-colours, the solid frames the tests use).
// Usage: qv_demo_data [--test-colours] [folder] [login-server-address] [login-server-port]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "demo_data.h"

int main(int argc, char** argv) {
    tools::DemoSpriteStyle sprites = tools::DemoSpriteStyle::Pictures;
    std::vector<const char*> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--test-colours") == 0) sprites = tools::DemoSpriteStyle::TestColours;
        else args.push_back(argv[i]);
    }
    std::string root = args.size() > 0 ? args[0] : "demo";
    tools::LoginConfigRecord login;
    if (args.size() > 1) login.address = args[1];
    if (args.size() > 2) login.port = std::atoi(args[2]);
    std::string error;
    if (!tools::WriteDemoData(root, login, &error, sprites)) {
        std::fprintf(stderr, "qv_demo_data: %s\n", error.c_str());
        return 1;
    }
    std::printf("demo data written to %s\n", root.c_str());
    return 0;
}
