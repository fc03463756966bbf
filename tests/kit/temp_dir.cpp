/*
 * SetUp remembers the old working folder and XDG_CONFIG_HOME in members, and TearDown restores
 * from them before RemoveTree deletes dir_. gtest calls TearDown even when an ASSERT in SetUp gave
 * up early, so empty members mark steps never reached. WriteFile, ReadFile and Exists prefix dir_
 * themselves, so they still work after a test changes the working folder.
 */
#include "kit/temp_dir.h"
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>
#include "host/backend.h"
#include "host/clock.h"

namespace qvtest {

void RemoveTree(const std::string& path) {
    struct stat st;
    // lstat does not follow links: a link to a folder is unlinked itself, and what it points to
    // stays.
    if (::lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        if (DIR* d = ::opendir(path.c_str())) {
            std::vector<std::string> names;
            while (dirent* e = ::readdir(d)) {
                std::string name = e->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(d);
            // The names are gathered and the handle closed first, so entries are not deleted
            // during the scan and deep trees do not pile up open handles.
            for (const std::string& name : names) RemoveTree(path + "/" + name);
        }
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}

void TempDirTest::SetUp() {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) oldCwd_ = cwd;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/qvtest.XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    ASSERT_NE(::mkdtemp(buf.data()), nullptr);
    dir_ = buf.data();
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) {
        hadXdg_ = true;
        oldXdg_ = xdg;
    }
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    host::SelectBackend(host::BackendKind::Headless);
    host::SetManualClock(true);
    host::SetClock(0);
}

void TempDirTest::TearDown() {
    host::SetManualClock(false);
    if (hadXdg_) {
        ::setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // Leaves the folder before it is deleted.
    if (!oldCwd_.empty() && ::chdir(oldCwd_.c_str()) != 0) std::perror("chdir");
    if (!dir_.empty()) RemoveTree(dir_);
}

void TempDirTest::WriteFile(const std::string& relativePath, const std::string& bytes) {
    std::string path = dir_ + "/" + relativePath;
    // The search starts past the slash after dir_. For "a/b/c.txt" it makes a, then a/b; a folder
    // that already exists just makes mkdir fail, which is ignored.
    for (size_t slash = path.find('/', dir_.size() + 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string TempDirTest::ReadFile(const std::string& relativePath) const {
    std::ifstream in(dir_ + "/" + relativePath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempDirTest::Exists(const std::string& relativePath) const {
    struct stat st;
    return ::stat((dir_ + "/" + relativePath).c_str(), &st) == 0;
}

}  // namespace qvtest
