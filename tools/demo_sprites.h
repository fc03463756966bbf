// The demo's sprite packs: every pack that start-up and the loading screen open. For tests each
// sprite is a set of solid frames in the colour of the slot it is loaded into, so that a pixel
// read tells which sprite and frame was drawn; the demo a newcomer runs gets drawn pictures,
// fonts and figures where the pre-game screens show them, and the same solid frames elsewhere.
#pragma once
#include <string>
#include "content_writer.h"

namespace tools {

enum class DemoSpriteStyle { TestColours, Pictures };

bool WriteDemoSprites(const std::string& root, const LoginConfigRecord& login, std::string* error);
bool WriteDemoPictureSprites(const std::string& root, const LoginConfigRecord& login, std::string* error);

}  // namespace tools
