/*
 * Turns program paths with backslashes and arbitrary letter case into host paths, and does file
 * work on them. MapPath resolves a path one component at a time against the directories on disk;
 * opening, testing, deleting, replacing and directory creation pass their path through it first.
 * Whole-file reads and writes open in binary and convert line ends themselves in text mode. The
 * program folder is shared state that MapPath reads on each call, so it must be set before paths
 * are used.
 */
#include "host/files.h"
#include <dirent.h>
#include <cstdlib>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <vector>

namespace host {
namespace {
bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to case, or name itself.
std::string MatchComponent(const std::string& dir, const std::string& name) {
    // An exact match wins over one differing in case, and spares the directory scan.
    if (Exists(dir + "/" + name)) return name;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return name;
    // With no match the name is returned as written, so a file about to be created keeps the
    // caller's spelling.
    std::string found = name;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}
}  // namespace

namespace {
std::string g_programFolder;
}  // namespace

void SetProgramFolder(const std::string& folder) { g_programFolder = folder; }

std::string MapPath(const std::string& programPath) {
    std::string p = programPath;
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    // A path that starts with a slash, after the conversion above, skips the program folder.
    if (!g_programFolder.empty() && (p.empty() || p[0] != '/')) p = g_programFolder + "/" + p;
    bool absolute = !p.empty() && p[0] == '/';
    std::vector<std::string> parts;
    size_t start = absolute ? 1 : 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        if (slash == std::string::npos) slash = p.size();
        std::string part = p.substr(start, slash - start);
        // Empty and dot parts vanish: /g/Data//./a.txt yields g, Data and a.txt.
        if (!part.empty() && part != ".") parts.push_back(part);
        start = slash + 1;
    }
    std::string result;
    for (const std::string& part : parts) {
        std::string base = result.empty() ? (absolute ? "/" : ".") : result;
        // Two dots stay in the path for the system to resolve; other parts are looked up inside
        // the already matched prefix, so the order matters.
        std::string name = part == ".." ? part : MatchComponent(base, part);
        result = result.empty() ? (absolute ? "/" + name : name) : result + "/" + name;
    }
    if (result.empty()) return absolute ? "/" : ".";
    return result;
}

FILE* OpenFile(const std::string& programPath, const char* mode) {
    std::string m;
    for (const char* c = mode; *c; ++c) {
        if (*c != 't') m += *c;
    }
    if (m.find('b') == std::string::npos) m += 'b';
    return std::fopen(MapPath(programPath).c_str(), m.c_str());
}

bool FileExists(const std::string& programPath) { return Exists(MapPath(programPath)); }

bool CreateDirectory(const std::string& programPath) {
    std::string path = MapPath(programPath);
    // A path that already exists counts as success, whatever kind of entry it is.
    return ::mkdir(path.c_str(), 0755) == 0 || Exists(path);
}

bool DeleteFile(const std::string& programPath) { return ::unlink(MapPath(programPath).c_str()) == 0; }

std::string CreatePrivateTempFile(const char* prefix) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && dir[0] ? dir : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkstemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(path.begin(), path.end());
    name.push_back(0);
    int fd = ::mkstemp(name.data());  // created exclusively, mode 0600
    if (fd < 0) return std::string();
    ::close(fd);
    return std::string(name.data());
}

bool ReadWholeFile(const std::string& programPath, std::string* contents, bool textMode) {
    FILE* f = OpenFile(programPath, "rb");
    if (!f) return false;
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    std::fclose(f);
    if (textMode) {
        std::string out;
        out.reserve(data.size());
        for (size_t i = 0; i < data.size(); ++i) {
            // Only a CR directly before an LF is dropped; a lone CR stays.
            if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') continue;
            out += data[i];
        }
        data.swap(out);
    }
    *contents = std::move(data);
    return true;
}

bool WriteWholeFile(const std::string& programPath, const std::string& contents, bool textMode) {
    FILE* f = OpenFile(programPath, "wb");
    if (!f) return false;
    bool ok = true;
    if (textMode) {
        std::string out;
        out.reserve(contents.size() + contents.size() / 16);
        for (char c : contents) {
            if (c == '\n') out += '\r';
            out += c;
        }
        ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    } else {
        ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    }
    // fclose comes first so that the file is closed even after a failed write; it also reports
    // errors from flushing buffered data.
    return std::fclose(f) == 0 && ok;
}

bool ReplaceFile(const std::string& programPath, const std::string& contents, unsigned permissions) {
    std::string target = MapPath(programPath);
    // The temporary file sits in the target's directory, since rename cannot move across file
    // systems.
    std::string temp = target + ".new";
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return false;
    ::chmod(temp.c_str(), permissions);
    bool ok = std::fwrite(contents.data(), 1, contents.size(), out) == contents.size();
    ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // A CR is cut only when an LF follows it: "a\r\nb\r" gives "a" and then "b\r".
        size_t stop = end > start && text[end - 1] == '\r' && end < text.size() ? end - 1 : end;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace host
