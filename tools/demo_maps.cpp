#include "demo_maps.h"

namespace tools {

namespace {

// A plain field with a blocked border of walls; ground sprites 0..3 of "maptiles1".
StaticMap Field(int size) {
    StaticMap m(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            StaticMapCell& c = m.At(x, y);
            c.tileSprite = static_cast<uint16_t>((x / 8 + y / 8) % 4);
            c.tileFrame = static_cast<uint16_t>((x * 7 + y * 3) % 8);
            if (x < 2 || y < 2 || x >= size - 2 || y >= size - 2) {
                c.objSprite = 51;  // a wall of "structures1"
                c.flags = kMapCellBlocked;
            }
        }
    }
    return m;
}

void Block(StaticMap& m, int x, int y) {
    m.At(x, y).objSprite = 55;
    m.At(x, y).flags = kMapCellBlocked;
}

DemoWorldMap Beginner() {
    DemoWorldMap w;
    w.name = kDemoMapName;
    w.map = Field(96);
    for (int i = 0; i < 6; ++i) Block(w.map, 30 + i * 7, 40 - i * 3);
    w.map.At(48, 60).flags = kMapCellTeleport;
    w.teleports.push_back({48, 60, kDemoTownName, 60, 60, 5});
    w.spots.push_back({"start", 48, 48});
    return w;
}

DemoWorldMap Town() {
    DemoWorldMap w;
    w.name = kDemoTownName;
    w.map = Field(120);
    // Stands of the town's keepers, each with a blocked counter beside it.
    const DemoSpot stands[] = {{"shop", 50, 50}, {"warehouse", 70, 50}, {"blacksmith", 50, 70},
                               {"magicshop", 70, 70}, {"cityhall", 60, 44}, {"guildhall", 60, 76}};
    for (const DemoSpot& s : stands) {
        w.spots.push_back(s);
        Block(w.map, s.x, s.y - 1);
    }
    w.spots.push_back({"start", 60, 60});
    w.spots.push_back({"revival", 60, 62, 3, 3});
    w.map.At(110, 60).flags = kMapCellTeleport;
    w.teleports.push_back({110, 60, kDemoHuntName, 12, 60, 3});
    return w;
}

DemoWorldMap Hunt() {
    DemoWorldMap w;
    w.name = kDemoHuntName;
    w.map = Field(120);
    for (int i = 0; i < 12; ++i) Block(w.map, 30 + (i * 37) % 70, 20 + (i * 53) % 80);
    w.map.At(8, 60).flags = kMapCellTeleport;
    w.teleports.push_back({8, 60, kDemoTownName, 106, 60, 7});
    w.spots.push_back({"start", 14, 60});
    w.spots.push_back({"spawn", 40, 30, 30, 20});
    w.spots.push_back({"spawn", 50, 70, 40, 25});
    w.spots.push_back({"fishing", 100, 100});
    return w;
}

}  // namespace

const DemoSpot* DemoWorldMap::Spot(const std::string& spotName) const {
    for (const DemoSpot& s : spots)
        if (s.name == spotName) return &s;
    return nullptr;
}

const std::vector<DemoWorldMap>& DemoWorldMaps() {
    static const std::vector<DemoWorldMap> maps = {Beginner(), Town(), Hunt()};
    return maps;
}

const DemoWorldMap* FindDemoWorldMap(const std::string& name) {
    for (const DemoWorldMap& w : DemoWorldMaps())
        if (w.name == name) return &w;
    return nullptr;
}

const tools::StaticMap& DemoMap() { return FindDemoWorldMap(kDemoMapName)->map; }

bool WriteDemoMaps(const std::string& root, const LoginConfigRecord&, std::string* error) {
    for (const DemoWorldMap& w : DemoWorldMaps()) {
        std::string file = "mapdata/" + w.name + ".amd";
        if (!WriteStaticMap(root + "/" + file, w.map)) {
            if (error) *error = "cannot write " + file;
            return false;
        }
    }
    return true;
}

}  // namespace tools
