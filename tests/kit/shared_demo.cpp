/*
 * Fills a test's data folder by a full write or, when a finished shared copy exists, by fresh
 * content files plus symbolic links. The content files go in first, so the linking loop finds
 * their names taken and keeps them.
 */
#include "kit/shared_demo.h"
#include <cstdlib>
#include <filesystem>

namespace kit {

bool WriteSharedDemoData(const std::string& root, const tools::LoginConfigRecord& login, tools::DemoSpriteStyle sprites,
                         std::string* error) {
    namespace fs = std::filesystem;
    const char* folder = std::getenv("QV_SHARED_DEMO_DATA");
    std::error_code ec;
    const char* set = sprites == tools::DemoSpriteStyle::Pictures ? "drawn" : "test-colours";
    // An unset or empty variable leaves this path empty, which selects the full write below.
    const fs::path shared = folder && *folder ? fs::path(folder) / set : fs::path();
    // The shared copy is whole once its writer has left the mark.
    if (shared.empty() || !fs::exists(shared / ".written", ec))
        return tools::WriteDemoData(root, login, error, sprites);
    fs::create_directories(root, ec);
    std::string reason;
    if (!tools::WriteDemoContents(root, login, &reason)) {
        if (error) *error = "content files: " + reason;
        return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(shared, ec)) {
        const fs::path here = fs::path(root) / entry.path().filename();
        // Only top-level entries are visited, so a folder is linked whole; dot names such as the
        // mark are left out.
        if (entry.path().filename().string()[0] == '.' || fs::exists(here, ec)) continue;
        fs::create_symlink(entry.path(), here, ec);
        if (ec) {
            if (error) *error = "cannot link " + here.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace kit
