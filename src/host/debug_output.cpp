/*
 * Forwards text to stderr, reading the environment switch once; an empty value or leading 0
 * disables it.
 */
#include "host/debug_output.h"
#include <cstdio>
#include <cstdlib>

namespace host {

void OutputDebugString(const char* text) {
    static const bool listening = [] {
        const char* value = std::getenv("QV_DEBUG_OUTPUT");
        return value && *value && *value != '0';
    }();
    if (listening && text) std::fputs(text, stderr);
}

}  // namespace host
