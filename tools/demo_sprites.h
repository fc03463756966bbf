// The demo's sprite packs: every pack that start-up and the loading screen open, each sprite a
// set of solid frames in the colour of the slot it is loaded into.
#pragma once
#include <string>
#include "content_writer.h"

namespace qvtools {

bool WriteDemoSprites(const std::string& root, const LoginConfigRecord& login, std::string* error);

}  // namespace qvtools
