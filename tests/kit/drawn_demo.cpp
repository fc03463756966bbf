/*
 * Fills a test's folder in one of two ways: it writes the whole set, or, given a finished shared
 * copy, runs the common steps and links the rest. The steps must come before the links, because a
 * name already present in the folder is not linked.
 */
#include "kit/drawn_demo.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace kit {

bool WriteDrawnDemoData(const std::string& root, const tools::LoginConfigRecord& login, std::string* error) {
    namespace fs = std::filesystem;
    const char* shared = std::getenv("QV_DRAWN_DEMO_DATA");
    std::error_code ec;
    // The shared copy is whole once its writer has left the mark.
    if (!shared || !*shared || !fs::exists(fs::path(shared) / ".written", ec))
        return tools::WriteDemoData(root, login, error, tools::DemoSpriteStyle::Pictures);
    // The steps both sets share are written here; what only the drawn set writes is linked.
    const auto& common = tools::DemoDataSteps(tools::DemoSpriteStyle::TestColours);
    fs::create_directories(root, ec);
    for (const tools::DemoDataStep& step : tools::DemoDataSteps(tools::DemoSpriteStyle::Pictures)) {
        // Steps are matched by their write function; one found only in the picture set is skipped
        // here and is left to the links.
        const bool inBoth = std::any_of(common.begin(), common.end(),
                                        [&](const tools::DemoDataStep& s) { return s.write == step.write; });
        std::string reason;
        if (inBoth && !step.write(root, login, &reason)) {
            if (error) *error = std::string(step.what) + ": " + reason;
            return false;
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(shared, ec)) {
        const fs::path here = fs::path(root) / entry.path().filename();
        // Dot names such as the mark stay out, and a test's own entry wins over the shared one.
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
