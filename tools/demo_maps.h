// The demo's static maps ("mapdata\*.amd").
#pragma once
#include <string>
#include "content_writer.h"
#include "static_map_writer.h"

namespace tools {

// The beginner zone "default", where the demo's characters stand: ground tiles of the first
// tile pack, a blocked border of structures and one teleport cell.
constexpr const char* kDemoMapName = "default";
const tools::StaticMap& DemoMap();

bool WriteDemoMaps(const std::string& root, const LoginConfigRecord& login, std::string* error);

}  // namespace tools
