// Writes the demo data folder that the client starts from, with drawn pictures in its sprite
// packs (or, with --test-colours, the solid frames the tests use).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "demo_data.h"

namespace {

const char kUsage[] =
    "usage: qv_demo_data [--test-colours] [FOLDER] [LOGIN-SERVER-ADDRESS] [LOGIN-SERVER-PORT]\n"
    "Writes the data folder the client starts from (default: demo), pointing it at the login server\n"
    "(default 127.0.0.1 2848).\n"
    "  --test-colours  solid test frames instead of the drawn pictures\n"
    "  --help          shows this text\n";

int Refuse(const char* what, const char* arg) {
    std::fprintf(stderr, "qv_demo_data: %s '%s'\n%s", what, arg, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tools::DemoSpriteStyle sprites = tools::DemoSpriteStyle::Pictures;
    std::vector<const char*> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--test-colours") == 0) sprites = tools::DemoSpriteStyle::TestColours;
        // A word that begins with '-' is an option, never a folder to write.
        else if (argv[i][0] == '-') return Refuse("unknown option", argv[i]);
        else if (args.size() == 3) return Refuse("too many arguments at", argv[i]);
        else args.push_back(argv[i]);
    }
    if (args.size() > 2) {
        char* end = nullptr;
        const long port = std::strtol(args[2], &end, 10);
        if (*end || port < 1 || port > 65535) return Refuse("not a port number:", args[2]);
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
