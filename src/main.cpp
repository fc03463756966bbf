// The program entry: hands the command line to WinMain as one text.
#include <string>
#include "core/entry.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    // The module instance handle as Windows would give it to a program.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(0x400000));
    return WinMain(instance, nullptr, commandLine.c_str(), 1);
}
