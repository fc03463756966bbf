// The demo data for tests that start the client on it. Its sprite packs and maps (and, drawn,
// its sounds and music) take from a fifth of a second to seconds to write, so the test run writes
// each set once (the tests TestDemoData and DrawnDemoData, into "test-colours" and "drawn" below
// the folder QV_SHARED_DEMO_DATA names) and each test links to it, read-only; the content files,
// which name the test's servers and which the client changes, are written into its own folder.
#pragma once
#include <string>
#include "demo_data.h"

namespace kit {

// Writes the demo data set of the sprite style below root: the content files here, links to
// everything else of the shared copy. Without a whole shared copy (its writer marks it with
// ".written") the whole set is written here.
bool WriteSharedDemoData(const std::string& root, const tools::LoginConfigRecord& login, tools::DemoSpriteStyle sprites,
                         std::string* error);

}  // namespace kit
