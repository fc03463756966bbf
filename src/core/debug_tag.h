// The debug tag file "Debug.txt".
#pragma once

// Appends one line with the local time and the fixed tag; nothing when the file cannot be opened.
void WriteDebugTag(const char* unused);
