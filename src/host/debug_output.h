// The debugger output channel (OutputDebugStringA). Nothing listens on it unless QV_DEBUG_OUTPUT
// is set, when its lines go to stderr; the user's terminal keeps only lines meant for the user.
#pragma once

namespace host {

void OutputDebugString(const char* text);

}  // namespace host
