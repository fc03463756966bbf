/*
 * Keeps registry keys as text files in a per-user folder, one line per value. An open key holds
 * only the path of its file, so each query loads and parses the whole file, and each set loads it,
 * changes one value and writes it all back. ParseLine and FormatLine are the two directions of the
 * line format and must change together. A line that does not parse is skipped on load and is
 * therefore gone after the next set. Opening or creating allocates the key, and the caller ends
 * its life with RegCloseKey.
 */
#include "host/registry.h"
#include <strings.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "host/files.h"

namespace host {

struct RegistryKey {
    std::string file;  // host path of the key's file; empty for the root
};

namespace {
// Only the address matters: it gives the root a handle distinct from null and from every allocated
// key.
RegistryKey g_currentUser;

// The data is kept as raw bytes: a REG_SZ includes its closing NUL, and a REG_DWORD read from its
// dword form is four bytes, low byte first.
struct Value {
    std::string name;
    DWORD type = 0;
    std::string data;
};

// The key's file below the store folder, or empty when the path holds an unusable component.
std::string KeyFile(const char* subKey, bool create) {
    std::string folder = RegistryStoreFolder();
    if (folder.empty() || !subKey) return "";
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = subKey;; ++p) {
        if (*p == '\\' || *p == 0) {
            // Empty components are skipped, so leading, trailing and doubled backslashes make no
            // difference: "\A\\B\" names the same key as "A\B", the file B.reg in folder A.
            if (!part.empty()) parts.push_back(part);
            part.clear();
            if (*p == 0) break;
        } else if (*p == '/') {
            // A slash would add a folder level that the key path does not have.
            return "";
        } else {
            part += *p;
        }
    }
    if (parts.empty()) return "";
    for (const std::string& s : parts) {
        // These would name a folder rather than a key and could lead out of the store.
        if (s == "." || s == "..") return "";
    }
    std::string dir = folder;
    if (create) {
        // Each folder on the way, private to the user.
        std::string path;
        // The added slash makes the loop create the last folder too, and the test for an empty
        // path skips the leading slash. Results of mkdir are ignored because the folders usually
        // exist; if one is really missing, writing the key's file fails later.
        for (char c : folder + "/") {
            if (c == '/' && !path.empty()) ::mkdir(path.c_str(), 0700);
            path += c;
        }
    }
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        // Mapping goes level by level, so each folder is looked for inside the mapped form of its
        // parent.
        dir = MapPath(dir + "/" + parts[i]);
        if (create) ::mkdir(dir.c_str(), 0700);
    }
    return MapPath(dir + "/" + parts.back() + ".reg");
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at s[*at] == '"'; false when it is not closed.
bool ParseQuoted(const std::string& s, size_t* at, std::string* out) {
    // On success *at moves just past the closing quote, which lets the caller check what follows;
    // on failure it stays put.
    if (*at >= s.size() || s[*at] != '"') return false;
    out->clear();
    for (size_t i = *at + 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            *at = i + 1;
            return true;
        }
        if (c != '\\') {
            *out += c;
            continue;
        }
        if (++i >= s.size()) return false;
        if (s[i] == 'x') {
            // Both hex digits must be present: \x0a yields the byte 10. The loop's own increment
            // then steps past the second digit.
            if (i + 2 >= s.size()) return false;
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            *out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            *out += s[i];
        }
    }
    return false;
}

std::string Quote(const std::string& text) {
    std::string out = "\"";
    // The unsigned type keeps bytes from 0x80 up out of the control range, so they are written
    // unchanged. Control bytes are escaped because a raw line feed would split the value over two
    // lines.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Reads pairs of digits separated by commas, so "01,ff" gives two bytes. Empty text is valid and
// gives no bytes.
bool ParseHexBytes(const std::string& s, std::string* out) {
    out->clear();
    size_t i = 0;
    while (i < s.size()) {
        if (i + 1 >= s.size()) return false;
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        *out += static_cast<char>(hi * 16 + lo);
        i += 2;
        if (i < s.size()) {
            if (s[i] != ',') return false;
            ++i;
        }
    }
    return true;
}

bool ParseLine(const std::string& line, Value* v) {
    size_t at = 0;
    if (!ParseQuoted(line, &at, &v->name)) return false;
    if (at >= line.size() || line[at] != '=') return false;
    std::string rest = line.substr(at + 1);
    if (!rest.empty() && rest[0] == '"') {
        size_t q = 0;
        if (!ParseQuoted(rest, &q, &v->data) || q != rest.size()) return false;
        v->type = REG_SZ;
        // The file leaves out the closing NUL, but it counts in the data: "ab" loads as three
        // bytes.
        v->data += '\0';
        return true;
    }
    if (rest.compare(0, 6, "dword:") == 0) {
        std::string digits = rest.substr(6);
        if (digits.size() != 8) return false;
        uint32_t n = 0;
        for (char c : digits) {
            int d = HexDigit(c);
            if (d < 0) return false;
            n = n * 16 + static_cast<uint32_t>(d);
        }
        v->type = REG_DWORD;
        v->data.assign(4, '\0');
        // Low byte first whatever the host's byte order: dword:00000102 becomes 02 01 00 00.
        for (int i = 0; i < 4; ++i) v->data[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        return true;
    }
    if (rest.compare(0, 4, "hex:") == 0) {
        v->type = REG_BINARY;
        return ParseHexBytes(rest.substr(4), &v->data);
    }
    if (rest.compare(0, 4, "hex(") == 0) {
        size_t close = rest.find("):");
        // The closing parenthesis may stand at index 5 to 12, which leaves one to eight characters
        // for the type number.
        if (close == std::string::npos || close == 4 || close > 12) return false;
        char* end = nullptr;
        std::string number = rest.substr(4, close - 4);
        unsigned long type = std::strtoul(number.c_str(), &end, 16);
        if (*end != 0 || type > 0xFFFFFFFFul) return false;
        v->type = static_cast<DWORD>(type);
        return ParseHexBytes(rest.substr(close + 2), &v->data);
    }
    return false;
}

std::string FormatLine(const Value& v) {
    std::string out = Quote(v.name) + "=";
    if (v.type == REG_SZ) {
        std::string text = v.data;
        size_t nul = text.find('\0');
        // Text ends at the first NUL; ParseLine adds one back on load.
        if (nul != std::string::npos) text.resize(nul);
        return out + Quote(text);
    }
    // A REG_DWORD of any other length takes the general hex(type) form below, which keeps both its
    // type and its exact bytes.
    if (v.type == REG_DWORD && v.data.size() == 4) {
        uint32_t n = 0;
        for (int i = 3; i >= 0; --i) n = n * 256 + static_cast<unsigned char>(v.data[i]);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08x", n);
        return out + "dword:" + digits;
    }
    if (v.type == REG_BINARY) {
        out += "hex:";
    } else {
        char head[24];
        std::snprintf(head, sizeof head, "hex(%x):", v.type);
        out += head;
    }
    for (size_t i = 0; i < v.data.size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, i ? ",%02x" : "%02x", static_cast<unsigned char>(v.data[i]));
        out += hex;
    }
    return out;
}

// The values of a key's file; a file that cannot be read holds none.
std::vector<Value> LoadValues(const std::string& file) {
    std::vector<Value> values;
    std::string data;
    if (!ReadWholeFile(file, &data, false)) return values;
    for (const std::string& line : SplitLines(data)) {
        Value v;
        if (ParseLine(line, &v)) values.push_back(std::move(v));
    }
    return values;
}

bool SaveValues(const std::string& file, const std::vector<Value>& values) {
    std::string data;
    for (const Value& v : values) data += FormatLine(v) + "\n";
    return ReplaceFile(file, data, 0600);
}

// A null name and an empty one both mean the value with the empty name. The result points into the
// vector, so it holds only until the vector changes.
Value* FindValue(std::vector<Value>& values, const char* name) {
    std::string wanted = name ? name : "";
    for (Value& v : values) {
        bool same = v.name.size() == wanted.size() && ::strncasecmp(v.name.data(), wanted.data(), wanted.size()) == 0;
        if (same) return &v;
    }
    return nullptr;
}

int32_t OpenKey(HKEY root, const char* subKey, HKEY* result, bool create) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    // Only the root is accepted, so a key cannot be opened relative to another open key; callers
    // pass the whole path.
    if (root != HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
    std::string file = KeyFile(subKey, create);
    // An empty path means an unusable key name or no store folder.
    if (file.empty()) return create ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    if (!IsRegularFile(file)) {
        struct stat st;
        if (::stat(file.c_str(), &st) == 0) return ERROR_ACCESS_DENIED;  // something else stands there
        if (!create) return ERROR_FILE_NOT_FOUND;
        // Writing an empty file is what makes a new key exist before it has values; an existing
        // key's file is left as it is.
        if (!SaveValues(file, {})) return ERROR_ACCESS_DENIED;
    }
    *result = new RegistryKey{file};
    return ERROR_SUCCESS;
}

// Tells an allocated key from null and the root, which must never reach delete. It cannot
// recognize a key that was already closed, so callers must drop the handle after RegCloseKey.
bool IsOpenKey(HKEY key) { return key && key != HKEY_CURRENT_USER; }
}  // namespace

const HKEY HKEY_CURRENT_USER = &g_currentUser;

std::string RegistryStoreFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only absolute paths count; a relative or unset one falls through to HOME. With neither, the
    // empty result makes every open and create fail.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/quorvalen/registry";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/quorvalen/registry";
    return "";
}

int32_t RegCreateKeyEx(HKEY root, const char* subKey, HKEY* result) { return OpenKey(root, subKey, result, true); }

int32_t RegOpenKeyEx(HKEY root, const char* subKey, HKEY* result) { return OpenKey(root, subKey, result, false); }

int32_t RegCloseKey(HKEY key) {
    if (!IsOpenKey(key)) return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}

int32_t RegQueryValueEx(HKEY key, const char* name, DWORD* type, void* data, DWORD* size) {
    if (!IsOpenKey(key)) return ERROR_INVALID_HANDLE;
    if (data && !size) return ERROR_INVALID_PARAMETER;
    std::vector<Value> values = LoadValues(key->file);
    Value* v = FindValue(values, name);
    if (!v) return ERROR_FILE_NOT_FOUND;
    if (type) *type = v->type;
    DWORD needed = static_cast<DWORD>(v->data.size());
    // Without a size the call only tests that the value exists and reports its type.
    if (!size) return ERROR_SUCCESS;
    // A buffer that is too small receives nothing, but the caller learns the size needed. Null
    // data with a size asks for that size alone and succeeds.
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data) std::memcpy(data, v->data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

int32_t RegSetValueEx(HKEY key, const char* name, DWORD type, const void* data, DWORD size) {
    if (!IsOpenKey(key)) return ERROR_INVALID_HANDLE;
    if (!data && size) return ERROR_INVALID_PARAMETER;
    std::string bytes;
    if (data) bytes.assign(static_cast<const char*>(data), size);
    // A string is cut at its first NUL and given exactly one, so "ab" passed with size 2 or 3 is
    // stored as the same three bytes.
    if (type == REG_SZ) {
        size_t nul = bytes.find('\0');
        if (nul != std::string::npos) bytes.resize(nul);
        bytes += '\0';
    }
    std::vector<Value> values = LoadValues(key->file);
    // An existing value keeps its place and the letter case of its name; a new one goes to the
    // end.
    if (Value* v = FindValue(values, name)) {
        v->type = type;
        v->data = bytes;
    } else {
        values.push_back(Value{name ? name : "", type, bytes});
    }
    return SaveValues(key->file, values) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

}  // namespace host
