// The registry of the current user as a per-user file store: the folder "quorvalen/registry"
// under $XDG_CONFIG_HOME (or ~/.config) holds one text file per key, its path the key's path
// ("Software\A\B" is "Software/A/B.reg"), found without regard to letter case. Each line holds
// one value in the form of a registry export: "Name"=dword:0000002a, "Name"=hex:01,02,
// "Name"=hex(7):..., "Name"="text". Lines that do not parse are ignored.
#pragma once
#include <cstdint>
#include <string>
#include "host/win_types.h"

namespace host {

struct RegistryKey;
using HKEY = RegistryKey*;
// The one root the program uses.
extern const HKEY HKEY_CURRENT_USER;

// Result codes (the Windows numbers)
constexpr int32_t ERROR_SUCCESS = 0;
constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
constexpr int32_t ERROR_ACCESS_DENIED = 5;
constexpr int32_t ERROR_INVALID_HANDLE = 6;
constexpr int32_t ERROR_INVALID_PARAMETER = 87;
constexpr int32_t ERROR_MORE_DATA = 234;

// Value types
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

// Opens the key below the root with full access, creating it when missing.
int32_t RegCreateKeyEx(HKEY root, const char* subKey, HKEY* result);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist.
int32_t RegOpenKeyEx(HKEY root, const char* subKey, HKEY* result);
int32_t RegCloseKey(HKEY key);

// Reads a value: type (may be null) and data into data of *size bytes; *size becomes the value's
// size. With data null only the size is given. ERROR_MORE_DATA when the value is larger than
// *size, ERROR_FILE_NOT_FOUND when it is missing. A REG_SZ value counts its terminating NUL.
int32_t RegQueryValueEx(HKEY key, const char* name, DWORD* type, void* data, DWORD* size);
// Writes a value of size bytes (a REG_SZ value up to its first NUL).
int32_t RegSetValueEx(HKEY key, const char* name, DWORD type, const void* data, DWORD size);

// The folder of the store, or empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string RegistryStoreFolder();

}  // namespace host
