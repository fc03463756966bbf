// The program entry: answers --help, refuses options it does not know, makes sure a window can
// be shown, then hands the command line to WinMain as one text.
#include <cstdio>
#include <cstring>
#include <string>
#include "core/entry.h"
#include "host/backend.h"

namespace {

void PrintUsage() {
    std::printf(
        "usage: quorvalen [LAUNCHER-TEXT]\n"
        "Runs the client from the current folder, which holds its data (contents, sprites, mapdata,\n"
        "sounds, music, FONTS); qv_demo_data writes such a folder.\n"
        "  LAUNCHER-TEXT  the text a launcher passes: tokens separated by any of \"&= ,\"; the first\n"
        "                 is sent to the game server on entering, and the client then ends instead\n"
        "                 of returning to the main menu\n"
        "  --help         shows this text\n"
        "Environment: QV_HOST=headless runs without a window; QV_DEBUG_OUTPUT=1 shows the\n"
        "debugger output lines on stderr.\n");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage();
            return 0;
        }
        // The launcher's text never begins with "--": such a word is a mistyped option.
        if (std::strncmp(argv[i], "--", 2) == 0) {
            std::fprintf(stderr, "quorvalen: unknown option '%s' (quorvalen --help shows the usage)\n", argv[i]);
            return 2;
        }
    }
    const std::string noWindow = host::NoWindowReason();
    if (!noWindow.empty()) {
        std::fprintf(stderr, "quorvalen: cannot open the window: %s; QV_HOST=headless runs without one\n",
                     noWindow.c_str());
        return 1;
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    // The module instance handle as Windows would give it to a program.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(0x400000));
    return WinMain(instance, nullptr, commandLine.c_str(), 1);
}
