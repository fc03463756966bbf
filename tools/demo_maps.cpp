#include "demo_maps.h"
#include <algorithm>
#include <cmath>
#include <set>
#include "demo_world_sprites.h"

namespace tools {

namespace {

// The rows of cells a tree's crown reaches over, counting its own.
constexpr int kCrownRows = 3;

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Builds one map: ground kinds per cell first, then objects; Finish turns water and paths into
// their edge tiles and blocks the water.
class Layout {
public:
    Layout(int size, uint32_t seed) : m_(size, size), seed_(seed), kind_(static_cast<size_t>(size) * size, kGroundGrass) {}

    int Size() const { return m_.width; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_.width && y < m_.height; }
    int Kind(int x, int y) const { return Inside(x, y) ? kind_[static_cast<size_t>(y) * m_.width + x] : kGroundGrass; }
    StaticMapCell& At(int x, int y) { return m_.At(x, y); }

    void Ground(int x0, int y0, int w, int h, int kind) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (Inside(x, y)) kind_[static_cast<size_t>(y) * m_.width + x] = kind;
    }
    void GroundEllipse(double cx, double cy, double rx, double ry, int kind) {
        for (int y = static_cast<int>(cy - ry) - 1; y <= cy + ry + 1; ++y)
            for (int x = static_cast<int>(cx - rx) - 1; x <= cx + rx + 1; ++x) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) Ground(x, y, 1, 1, kind);
            }
    }
    // A path of dirt between two points, width cells wide, bending once; no tree hides it.
    void Path(int x1, int y1, int x2, int y2, int width, int kind = kGroundDirt) {
        const int half = width / 2;
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) Ground(x, y1 - half, 1, width, kind);
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) Ground(x2 - half, y, width, 1, kind);
        Clearing(std::min(x1, x2), y1 - half, std::abs(x2 - x1) + 1, width);
        Clearing(x2 - half, std::min(y1, y2), width, std::abs(y2 - y1) + 1);
    }
    // Open ground: no tree stands on the rectangle, nor where its crown would cover a cell of it
    // (a cell to either side, and the rows below, since a crown rises over the cells north of its
    // trunk).
    void Clearing(int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h + kCrownRows; ++y)
            for (int x = x0 - 1; x <= x0 + w; ++x)
                if (Inside(x, y)) noTrees_.insert(y * m_.width + x);
    }
    bool TreeMayStand(int x, int y) const { return !noTrees_.count(y * m_.width + x); }

    bool Free(int x, int y) const {
        if (!Inside(x, y)) return false;
        const StaticMapCell& c = m_.cells[static_cast<size_t>(y) * m_.width + x];
        return c.objSprite == 0 && !(c.flags & (kMapCellBlocked | kMapCellTeleport)) && !reserved_.count(y * m_.width + x);
    }
    // Keeps a cell clear of everything placed later (spots, doorsteps, roads).
    void Reserve(int x, int y, int w = 1, int h = 1) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) reserved_.insert(j * m_.width + i);
    }

    void Object(int x, int y, int sprite, int frame, bool block = true) {
        if (!Inside(x, y)) return;
        StaticMapCell& c = m_.At(x, y);
        c.objSprite = static_cast<uint16_t>(sprite);
        c.objFrame = static_cast<uint16_t>(frame);
        if (block) c.flags |= kMapCellBlocked;
    }
    void Block(int x, int y) {
        if (Inside(x, y)) m_.At(x, y).flags |= kMapCellBlocked;
    }
    // A building with its door in the middle of the bottom row at (doorX, doorY); the picture
    // stands on the door cell, which is drawn after the rest of its footprint.
    void House(int kind, int doorX, int doorY) {
        const DemoFootprint f = kHouseFootprint[kind];
        for (int y = doorY - f.h + 1; y <= doorY; ++y)
            for (int x = doorX - f.w / 2; x < doorX - f.w / 2 + f.w; ++x) Block(x, y);
        Object(doorX, doorY, kObjHouse, kind);
        Reserve(doorX - 1, doorY + 1, 3, 1);
    }
    void Tree(int x, int y, int group) {
        if (!TreeMayStand(x, y)) return;
        const uint32_t h = Hash(x, y, seed_ + 7);
        const int span = group == kTreeOak ? 11 : group == kTreePine ? 12 : group == kTreeSnowy ? 9 : 14;
        Object(x, y, group + static_cast<int>(h % span), static_cast<int>((h >> 8) % kTreeFrames));
    }
    // Trees scattered over a rectangle, skipping cells that are taken or near taken ones.
    void Forest(int x0, int y0, int w, int h, int percent, int group) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                if (!Free(x, y) || Kind(x, y) == kGroundWater || Kind(x, y) == kGroundDirt) continue;
                if (static_cast<int>(Hash(x, y, seed_) % 100) < percent) Tree(x, y, group);
            }
    }
    // Small things scattered over a rectangle.
    void Scatter(int x0, int y0, int w, int h, int perMille, int sprite, int frames, bool block) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const int k = Kind(x, y);
                if (!Free(x, y) || (k != kGroundGrass && k != kGroundSnow && k != kGroundSand)) continue;
                const uint32_t r = Hash(x, y, seed_ + static_cast<uint32_t>(sprite));
                if (static_cast<int>(r % 1000) < perMille) Object(x, y, sprite, static_cast<int>((r >> 10) % frames), block);
            }
    }
    // A blocked ring around the map, thick trees inside it.
    void Border(int group) {
        const int n = Size();
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < 2; ++k) {
                Object(i, k, kObjWall, 0);
                Object(i, n - 1 - k, kObjWall, 0);
                Object(k, i, kObjWall, 0);
                Object(n - 1 - k, i, kObjWall, 0);
            }
        }
        Forest(2, 2, n - 4, 3, 70, group);
        Forest(2, n - 5, n - 4, 3, 70, group);
        Forest(2, 5, 3, n - 10, 70, group);
        Forest(n - 5, 5, 3, n - 10, 70, group);
    }
    void Teleport(int x, int y) {
        Object(x, y, kObjGate, 1, false);
        m_.At(x, y).flags = kMapCellTeleport;
        Reserve(x - 1, y - 1, 3, 3);
    }

    StaticMap Finish() {
        const int n = Size();
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                StaticMapCell& c = m_.At(x, y);
                const int kind = Kind(x, y);
                const uint32_t h = Hash(x, y, seed_ + 3);
                c.tileSprite = static_cast<uint16_t>(kind);
                c.tileFrame = static_cast<uint16_t>(h % (kind == kGroundFloor || kind == kGroundFarm ? 4 : kGroundPlainFrames));
                auto edges = [&](auto outer) {
                    int mask = 0;
                    if (outer(Kind(x, y - 1))) mask |= kEdgeN;
                    if (outer(Kind(x + 1, y))) mask |= kEdgeE;
                    if (outer(Kind(x, y + 1))) mask |= kEdgeS;
                    if (outer(Kind(x - 1, y))) mask |= kEdgeW;
                    return mask;
                };
                if (kind == kGroundWater) {
                    c.flags |= kMapCellBlocked;
                    c.flags &= static_cast<uint8_t>(~kMapCellTeleport);
                    int sandy = edges([](int k) { return k == kGroundSand; });
                    int grassy = edges([](int k) { return k != kGroundWater && k != kGroundSand; });
                    if (sandy) {
                        c.tileSprite = kGroundShoreSand;
                        c.tileFrame = static_cast<uint16_t>(sandy | grassy);
                    } else if (grassy) {
                        c.tileSprite = kGroundShoreGrass;
                        c.tileFrame = static_cast<uint16_t>(grassy);
                    }
                } else if (kind == kGroundDirt) {
                    const int grassy = edges([](int k) { return k == kGroundGrass; });
                    if (grassy) {
                        c.tileSprite = kGroundPath;
                        c.tileFrame = static_cast<uint16_t>(grassy);
                    }
                }
            }
        }
        return m_;
    }

private:
    StaticMap m_;
    uint32_t seed_;
    std::vector<int> kind_;
    std::set<int> reserved_;
    std::set<int> noTrees_;
};

DemoWorldMap Beginner() {
    DemoWorldMap w;
    w.name = kDemoMapName;
    Layout l(96, 11);
    l.Reserve(46, 46, 5, 5);
    l.Path(48, 48, 48, 60, 3);
    l.Path(30, 48, 66, 48, 2);
    l.GroundEllipse(70, 30, 7, 5, kGroundWater);
    l.GroundEllipse(70, 30, 9, 7, kGroundSand);
    l.GroundEllipse(70, 30, 7, 5, kGroundWater);
    l.Teleport(48, 60);
    w.teleports.push_back({48, 60, kDemoTownName, 60, 60, 5});
    l.Object(51, 47, kObjSign, 0);
    l.Object(50, 59, kObjLamp, 1);
    l.Object(46, 59, kObjLamp, 1);
    for (int i = 0; i < 6; ++i) l.Object(30 + i * 7, 40 - i * 3, kObjRock, i % 4);
    l.Border(kTreeOak);
    l.Forest(5, 5, 86, 30, 9, kTreePine);
    l.Forest(5, 62, 86, 29, 12, kTreeOak);
    l.Forest(5, 35, 20, 27, 10, kTreeOak);
    l.Scatter(5, 5, 86, 86, 18, kObjBush, 4, true);
    l.Scatter(5, 5, 86, 86, 25, kObjFlowers, 4, false);
    l.Scatter(5, 5, 86, 86, 6, kObjStone, 4, true);
    l.Scatter(5, 5, 86, 86, 4, kObjStump, 2, true);
    w.map = l.Finish();
    w.spots.push_back({"start", 48, 48});
    // Kessra's city hall officer stands by the sign north-east of the start place.
    w.spots.push_back({"cityhall", 50, 46});
    return w;
}

DemoWorldMap Town() {
    DemoWorldMap w;
    w.name = kDemoTownName;
    Layout l(120, 23);
    // Inside the walls: paved streets, the square and its keepers' houses.
    const int wx0 = 38, wy0 = 35, wx1 = 84, wy1 = 84;
    l.Ground(wx0, wy0, wx1 - wx0 + 1, wy1 - wy0 + 1, kGroundGrass);
    l.Ground(wx0 + 1, 58, 112 - wx0, 5, kGroundPaving);   // the east road out of the gate
    l.Ground(58, wy0 + 1, 5, 36, kGroundPaving);          // the north-south street
    l.Ground(46, 50, 29, 21, kGroundCobbles);             // the square
    l.Ground(52, 54, 17, 13, kGroundPaving);
    const DemoSpot stands[] = {{"shop", 50, 50}, {"warehouse", 70, 50}, {"blacksmith", 50, 70},
                               {"magicshop", 70, 70}, {"cityhall", 60, 44}, {"guildhall", 60, 76}};
    const int houses[] = {kHouseShop, kHouseWarehouse, kHouseSmithy, kHouseMagic, kHouseCityHall, kHouseGuildHall};
    for (int i = 0; i < 6; ++i) {
        const DemoSpot& s = stands[i];
        w.spots.push_back(s);
        l.Reserve(s.x - 1, s.y - 1, 3, 3);
        l.House(houses[i], s.x, s.y - 1);
        l.Ground(s.x - 1, s.y, 3, 2, kGroundPaving);
    }
    w.spots.push_back({"start", 60, 60});
    w.spots.push_back({"revival", 60, 62, 3, 3});
    l.Reserve(58, 58, 7, 8);
    // The town wall with towers at its corners and gaps for the roads.
    for (int x = wx0; x <= wx1; ++x) {
        for (int y : {wy0, wy1}) {
            const bool gap = (x >= 58 && x <= 62);
            if (!gap) l.Object(x, y, kObjWall, x == wx0 || x == wx1 ? 1 : 0);
        }
    }
    for (int y = wy0 + 1; y < wy1; ++y) {
        for (int x : {wx0, wx1}) {
            const bool gap = y >= 58 && y <= 62;
            if (!gap) l.Object(x, y, kObjWall, y == 57 || y == 63 ? 1 : 0);
        }
    }
    l.Reserve(wx0 + 1, 58, 112 - wx0, 5);
    l.Clearing(wx0 + 1, 58, 112 - wx0, 5);
    l.Reserve(58, wy0 + 1, 5, 36);
    // Street lamps, signs at the doors, the square's statue and stalls.
    for (int x = 42; x <= 108; x += 6) {
        if ((x >= 47 && x <= 73) || x == wx1) continue;
        l.Object(x, 57, kObjLamp, (x / 6) % 4);
        l.Object(x, 63, kObjLamp, (x / 6 + 2) % 4);
    }
    l.Object(57, 57, kObjLamp, 4);
    l.Object(64, 57, kObjLamp, 4);
    for (int i = 0; i < 6; ++i) l.Object(stands[i].x + 2, stands[i].y, kObjSign, i % 4);
    l.Object(60, 52, kObjStatue, 0);
    l.Object(54, 58, kObjStall, 0);
    l.Object(66, 58, kObjStall, 1);
    l.Object(54, 64, kObjWell, 0);
    l.Object(66, 64, kObjBanner, 0);
    for (int i = 0; i < 3; ++i) {
        l.Object(44 + i, 69, kObjBarrel, i % 2);  // by the smithy
        l.Object(74, 47 + i, kObjBarrel, (i + 1) % 2);  // by the warehouse
    }
    // A fenced field in the south-west and a pond in the south-east, inside the walls.
    l.Ground(41, 76, 9, 6, kGroundFarm);
    for (int x = 40; x <= 50; ++x) {
        l.Object(x, 75, kObjFenceH, x % 2);
        if (x != 45) l.Object(x, 82, kObjFenceH, x % 2);
    }
    for (int y = 76; y <= 81; ++y) {
        l.Object(40, y, kObjFenceV, y % 2);
        l.Object(50, y, kObjFenceV, y % 2);
    }
    l.GroundEllipse(76, 77, 5, 4, kGroundWater);
    l.Scatter(70, 71, 13, 12, 60, kObjReeds, 2, false);
    l.Scatter(wx0 + 1, wy0 + 1, wx1 - wx0 - 1, wy1 - wy0 - 1, 30, kObjFlowers, 4, false);
    l.Forest(wx0 + 1, wy0 + 1, 8, 14, 22, kTreeOak);
    l.Forest(wx1 - 9, wy0 + 1, 9, 14, 22, kTreeOak);
    // Outside: meadows and woods up to the map's edge, the road east to the gate.
    l.Teleport(110, 60);
    l.Object(110, 57, kObjWall, 1);
    l.Object(110, 63, kObjWall, 1);
    w.teleports.push_back({110, 60, kDemoHuntName, 12, 60, 3});
    // A portal stone on the square for the short way out to the hunting ground.
    l.Teleport(64, 60);
    w.teleports.push_back({64, 60, kDemoHuntName, 16, 60, 3});
    l.Border(kTreePine);
    l.Forest(5, 5, 110, 28, 18, kTreePine);
    l.Forest(5, 88, 110, 27, 18, kTreeOak);
    l.Forest(5, 33, 32, 55, 16, kTreeOak);
    l.Forest(86, 33, 29, 55, 12, kTreeOak);
    l.Scatter(5, 5, 110, 110, 15, kObjBush, 4, true);
    l.Scatter(5, 5, 110, 110, 8, kObjStone, 4, true);
    l.Scatter(5, 5, 110, 110, 20, kObjFlowers, 4, false);
    w.map = l.Finish();
    return w;
}

DemoWorldMap Hunt() {
    DemoWorldMap w;
    w.name = kDemoHuntName;
    Layout l(120, 37);
    // A snowy wood in the north, the lake in the south-east with its fishing place.
    l.Ground(2, 2, 116, 18, kGroundSnow);
    l.GroundEllipse(108, 104, 11, 9, kGroundSand);
    l.GroundEllipse(108, 104, 9, 7, kGroundWater);
    l.Ground(99, 99, 2, 3, kGroundSand);
    l.Path(8, 60, 100, 60, 3);
    l.Path(60, 60, 60, 96, 2);
    // The way to the lake leaves the road by the entry and goes round the fields, out of their
    // monsters' sight: south along the west side, east along the south side, up to the shore.
    l.Path(18, 60, 18, 112, 2);
    l.Path(18, 112, 99, 100, 2);
    l.GroundEllipse(55, 40, 8, 5, kGroundDirt);
    l.GroundEllipse(70, 82, 9, 6, kGroundDirt);
    l.Teleport(8, 60);
    l.Object(8, 57, kObjWall, 1);
    l.Object(8, 63, kObjWall, 1);
    w.teleports.push_back({8, 60, kDemoTownName, 106, 60, 7});
    w.spots.push_back({"start", 14, 60});
    w.spots.push_back({"spawn", 40, 30, 30, 20});
    w.spots.push_back({"spawn", 50, 70, 40, 25});
    w.spots.push_back({"fishing", 100, 100});
    // The hunting fields and the places players stand are open ground.
    for (const DemoSpot& spot : w.spots) l.Clearing(spot.x - 1, spot.y - 1, spot.w + 2, spot.h + 2);
    l.Reserve(12, 58, 5, 5);
    l.Reserve(98, 98, 3, 4);
    l.Object(16, 58, kObjSign, 2);
    l.Object(101, 98, kObjSign, 3);
    l.Reserve(2, 58, 100, 5);
    l.Reserve(17, 60, 2, 53);
    l.Reserve(17, 111, 83, 2);
    l.Reserve(98, 100, 2, 13);
    l.Border(kTreePine);
    l.Forest(5, 5, 110, 15, 16, kTreeSnowy);
    l.Forest(5, 5, 110, 15, 6, kTreeBare);
    l.Forest(5, 20, 110, 10, 14, kTreePine);
    l.Forest(5, 30, 35, 85, 14, kTreeOak);
    l.Forest(90, 30, 25, 60, 14, kTreeOak);
    l.Forest(40, 30, 50, 85, 2, kTreeOak);
    l.Scatter(5, 20, 110, 95, 12, kObjRock, 4, true);
    l.Scatter(5, 20, 110, 95, 14, kObjBush, 4, true);
    l.Scatter(5, 5, 110, 15, 10, kObjStone, 4, true);
    l.Scatter(5, 20, 110, 95, 8, kObjStump, 2, true);
    l.Scatter(5, 20, 110, 95, 14, kObjFlowers, 4, false);
    l.Scatter(96, 94, 22, 22, 60, kObjReeds, 2, false);
    w.map = l.Finish();
    return w;
}

DemoWorldMap Battlefield() {
    DemoWorldMap w;
    w.name = kDemoBattleName;
    const int n = kDemoBattleSize, mid = n / 2;
    Layout l(n, 53);
    // Open plains with a road from the entry in the west to Kessra's camp in the east, two lakes
    // and woods in the corners; the towns' camps lie on the road.
    l.Path(40, mid, n - 40, mid, 3);
    for (int cy : {mid - 120, mid + 120}) {
        l.GroundEllipse(mid, cy, 34, 20, kGroundSand);
        l.GroundEllipse(mid, cy, 30, 16, kGroundWater);
    }
    l.Teleport(40, mid);
    l.Object(40, mid - 3, kObjWall, 1);
    l.Object(40, mid + 3, kObjWall, 1);
    w.teleports.push_back({40, mid, kDemoTownName, 106, 60, 7});
    w.spots.push_back({"start", 60, mid});
    w.spots.push_back({"camp", 90, mid - 15, 40, 30});
    w.spots.push_back({"camp", n - 130, mid - 15, 40, 30});
    for (const DemoSpot& spot : w.spots) l.Clearing(spot.x - 2, spot.y - 2, spot.w + 4, spot.h + 4);
    l.Reserve(36, mid - 4, 30, 9);
    l.Object(44, mid - 2, kObjSign, 2);
    l.Border(kTreePine);
    l.Forest(5, 5, 180, 150, 14, kTreePine);
    l.Forest(n - 185, n - 155, 180, 150, 14, kTreeOak);
    l.Forest(n - 185, 5, 180, 120, 10, kTreeOak);
    l.Forest(5, n - 125, 180, 120, 10, kTreePine);
    l.Forest(5, 5, n - 10, n - 10, 2, kTreeOak);
    l.Scatter(5, 5, n - 10, n - 10, 8, kObjRock, 4, true);
    l.Scatter(5, 5, n - 10, n - 10, 10, kObjBush, 4, true);
    l.Scatter(5, 5, n - 10, n - 10, 12, kObjFlowers, 4, false);
    l.Scatter(5, 5, n - 10, n - 10, 4, kObjStump, 2, true);
    w.map = l.Finish();
    return w;
}

}  // namespace

const DemoSpot* DemoWorldMap::Spot(const std::string& spotName) const {
    for (const DemoSpot& s : spots)
        if (s.name == spotName) return &s;
    return nullptr;
}

const std::vector<DemoWorldMap>& DemoWorldMaps() {
    static const std::vector<DemoWorldMap> maps = {Beginner(), Town(), Hunt(), Battlefield()};
    return maps;
}

const DemoWorldMap* FindDemoWorldMap(const std::string& name) {
    for (const DemoWorldMap& w : DemoWorldMaps())
        if (w.name == name) return &w;
    return nullptr;
}

const tools::StaticMap& DemoMap() { return FindDemoWorldMap(kDemoMapName)->map; }

int DemoAreaPicture(const std::string& mapName) {
    if (mapName == kDemoTownName) return 0;
    if (mapName == kDemoHuntName) return 1;
    if (mapName == kDemoMapName) return 4;
    return -1;
}

}  // namespace tools
