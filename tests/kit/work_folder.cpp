/*
 * Creates and enters a uniquely named folder, then steps back to the previous one before deleting
 * it.
 */
#include "kit/work_folder.h"
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace kit {

WorkFolder::WorkFolder() {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) previous_ = cwd;
    std::string pattern = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
    if (!path_.empty() && ::chdir(path_.c_str()) != 0) path_.clear();
}

WorkFolder::~WorkFolder() {
    // When the way back fails, the folder is left alone, as it may still be the current one.
    if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) return;
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace kit
