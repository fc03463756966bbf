#include "demo_maps.h"

namespace tools {

const tools::StaticMap& DemoMap() {
    static const tools::StaticMap map = [] {
        constexpr int kSize = 96;
        tools::StaticMap m(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                tools::StaticMapCell& c = m.At(x, y);
                // Ground sprites 0..3 of "maptiles1", frames varying over the field.
                c.tileSprite = static_cast<uint16_t>((x / 8 + y / 8) % 4);
                c.tileFrame = static_cast<uint16_t>((x * 7 + y * 3) % 8);
                bool border = x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2;
                if (border) {
                    c.objSprite = 51;  // a wall of "structures1"
                    c.flags = tools::kMapCellBlocked;
                }
            }
        }
        // A few standing stones and a teleport cell near the middle.
        for (int i = 0; i < 6; ++i) {
            tools::StaticMapCell& c = m.At(30 + i * 7, 40 - i * 3);
            c.objSprite = 55;
            c.flags = tools::kMapCellBlocked;
        }
        m.At(48, 60).flags = tools::kMapCellTeleport;
        return m;
    }();
    return map;
}

bool WriteDemoMaps(const std::string& root, const LoginConfigRecord&, std::string* error) {
    std::string file = std::string("mapdata/") + kDemoMapName + ".amd";
    if (tools::WriteStaticMap(root + "/" + file, DemoMap())) return true;
    if (error) *error = "cannot write " + file;
    return false;
}

}  // namespace tools
