// The drawn demo data for tests that start the client on it. Its sprite packs, sounds and music
// take seconds to draw and synthesise, so the test run writes them once (the DrawnDemoData test,
// into the folder QV_DRAWN_DEMO_DATA names) and each test links to them, read-only; the small
// files that a test may change or that name its servers are written into its own folder.
#pragma once
#include <string>
#include "demo_data.h"

namespace kit {

// Writes the drawn demo data set below root: links to the shared copy's folders that only the
// drawn set has, the other steps written here. Without a whole shared copy (its writer marks it
// with ".written") the whole set is written here.
bool WriteDrawnDemoData(const std::string& root, const tools::LoginConfigRecord& login, std::string* error);

}  // namespace kit
