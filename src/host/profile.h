// Private-profile (INI) files with the Windows rules: "[section]" lines and "key=value" lines,
// sections and keys matched without regard to letter case, integer reads with a default, and
// writes that keep every other line, key and section of the file. Paths follow host/files.h.
#pragma once
#include "host/win_types.h"

namespace host {

// The value of key in section as an integer: optional blanks, an optional sign and decimal
// digits (the number wraps like a 32-bit unsigned one). The default when the file, the section
// or the key is missing, or the value holds no number.
UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName);

// Copies the value of key in section (one pair of enclosing quotes removed) or, when missing,
// the default (null reads as empty) into buffer, cut to size - 1 characters and NUL-terminated.
// The result is the number of characters copied. A null section or key lists nothing (result 0).
DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              DWORD size, const char* fileName);

// Sets key in section to value, adding the section and key when missing. A null value removes
// the key, a null key the whole section. Nonzero on success, 0 when the file cannot be written.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName);

}  // namespace host
