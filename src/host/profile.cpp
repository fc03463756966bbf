#include "host/profile.h"
#include <strings.h>
#include <cstring>
#include <string>
#include <vector>
#include "host/files.h"

namespace host {
namespace {

// One parsed file: its lines without line ends, and how it ends its lines.
struct ProfileFile {
    std::string bom;
    std::vector<std::string> lines;
    std::string lineEnd = "\r\n";
};

enum class LineKind { Other, Section, Key };

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// A section line gives the name between '[' and the last ']'; a key line gives the trimmed key
// and value around the first '='. A line with neither ('[' without ']', or no '=') names a key
// without a value, as Windows reads it.
LineKind Classify(const std::string& line, std::string* name, std::string* value) {
    std::string t = Trim(line);
    if (t.empty()) return LineKind::Other;
    if (t[0] == '[') {
        size_t close = t.rfind(']');
        if (close != std::string::npos) {
            *name = Trim(t.substr(1, close - 1));
            return LineKind::Section;
        }
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
        *name = t;
        value->clear();
    } else {
        *name = Trim(t.substr(0, eq));
        *value = Trim(t.substr(eq + 1));
    }
    return LineKind::Key;
}

ProfileFile Load(const char* fileName, bool* exists) {
    ProfileFile f;
    std::string data;
    *exists = fileName && ReadWholeFile(fileName, &data, false);
    if (!*exists) return f;
    if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        f.bom = data.substr(0, 3);
        data.erase(0, 3);
    }
    size_t lf = data.find('\n');
    if (lf != std::string::npos && (lf == 0 || data[lf - 1] != '\r')) f.lineEnd = "\n";
    f.lines = SplitLines(data);
    return f;
}

bool Save(const char* fileName, const ProfileFile& f) {
    std::string data = f.bom;
    for (const std::string& line : f.lines) data += line + f.lineEnd;
    return ReplaceFile(fileName, data);
}

// The line range [begin, end) of the first section named section: begin is its header line,
// end the next header or the end of the file. Lines before the first header belong to none.
bool FindSection(const ProfileFile& f, const std::string& section, size_t* begin, size_t* end) {
    std::string name, value;
    bool inside = false;
    for (size_t i = 0; i < f.lines.size(); ++i) {
        if (Classify(f.lines[i], &name, &value) != LineKind::Section) continue;
        if (inside) {
            *end = i;
            return true;
        }
        if (SameName(name, section)) {
            inside = true;
            *begin = i;
        }
    }
    *end = f.lines.size();
    return inside;
}

// The first line of [begin, end) that holds key, or npos.
size_t FindKey(const ProfileFile& f, size_t begin, size_t end, const std::string& key) {
    std::string name, value;
    for (size_t i = begin; i < end; ++i) {
        if (Classify(f.lines[i], &name, &value) == LineKind::Key && SameName(name, key)) return i;
    }
    return std::string::npos;
}

bool LookUp(const char* section, const char* key, const char* fileName, std::string* result) {
    if (!section || !key) return false;
    bool exists;
    ProfileFile f = Load(fileName, &exists);
    size_t begin, end;
    if (!exists || !FindSection(f, Trim(section), &begin, &end)) return false;
    size_t line = FindKey(f, begin, end, Trim(key));
    if (line == std::string::npos) return false;
    std::string name;
    Classify(f.lines[line], &name, result);
    if (result->size() >= 2 && (result->front() == '"' || result->front() == '\'') &&
        result->back() == result->front()) {
        *result = result->substr(1, result->size() - 2);
    }
    return true;
}

}  // namespace

UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName) {
    std::string value;
    if (!LookUp(section, key, fileName, &value)) return static_cast<UINT>(defaultValue);
    size_t i = 0;
    while (i < value.size() && IsBlank(value[i])) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    if (i >= value.size() || value[i] < '0' || value[i] > '9') return static_cast<UINT>(defaultValue);
    UINT n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) n = n * 10 + static_cast<UINT>(value[i] - '0');
    return negative ? 0u - n : n;
}

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              DWORD size, const char* fileName) {
    if (!buffer || size == 0) return 0;
    std::string value;
    if (!section || !key) {
        // Listing sections or keys is not needed by the program.
        buffer[0] = 0;
        if (size > 1) buffer[1] = 0;
        return 0;
    }
    if (!LookUp(section, key, fileName, &value)) {
        value = defaultValue ? defaultValue : "";
        while (!value.empty() && value.back() == ' ') value.pop_back();
    }
    size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = 0;
    return static_cast<DWORD>(n);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName) {
    if (!section || !fileName) return 0;
    bool exists;
    ProfileFile f = Load(fileName, &exists);
    if (!exists && (!key || !value)) return 1;  // nothing to remove
    std::string sectionName = Trim(section);
    size_t begin, end;
    bool found = FindSection(f, sectionName, &begin, &end);
    if (!key) {
        if (found) f.lines.erase(f.lines.begin() + begin, f.lines.begin() + end);
        return Save(fileName, f) ? 1 : 0;
    }
    std::string keyName = Trim(key);
    size_t line = found ? FindKey(f, begin, end, keyName) : std::string::npos;
    if (!value) {
        if (line != std::string::npos) f.lines.erase(f.lines.begin() + line);
        return Save(fileName, f) ? 1 : 0;
    }
    if (line != std::string::npos) {
        std::string name, old;
        Classify(f.lines[line], &name, &old);
        f.lines[line] = name + "=" + value;
    } else if (found) {
        // A new key goes after the last non-blank line of its section.
        size_t at = end;
        while (at > begin + 1 && Trim(f.lines[at - 1]).empty()) --at;
        f.lines.insert(f.lines.begin() + at, keyName + "=" + value);
    } else {
        if (!f.lines.empty() && !Trim(f.lines.back()).empty()) f.lines.push_back("");
        f.lines.push_back("[" + sectionName + "]");
        f.lines.push_back(keyName + "=" + value);
    }
    return Save(fileName, f) ? 1 : 0;
}

}  // namespace host
