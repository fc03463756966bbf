// The demo maps as the world server and the client use them: named places and teleport ends on
// walkable cells, teleports where the links say, objects that stand on blocked cells, water
// blocked with its shore, and every sprite a cell names drawn by the demo art.
#include <gtest/gtest.h>
#include <set>
#include "demo_art.h"
#include "demo_maps.h"
#include "demo_world_sprites.h"
#include "render/character_draw.h"

namespace {

using tools::DemoWorldMap;
using tools::StaticMapCell;

// Cells are stored row by row, so with a width of 100 the cell (3, 2) has index 203. The position
// is not checked here; callers must stay on the map.
const StaticMapCell& Cell(const DemoWorldMap& w, int x, int y) {
    return w.map.cells[static_cast<size_t>(y) * w.map.width + x];
}
// The bounds are tested before the cell is read, so a place off the map counts as not walkable
// instead of indexing outside the cells.
bool Walkable(const DemoWorldMap& w, int x, int y) {
    return x >= 0 && y >= 0 && x < w.map.width && y < w.map.height && !(Cell(w, x, y).flags & tools::kMapCellBlocked);
}

TEST(DemoMapsTest, TheWorldServersMapsAndPlacesAreThere) {
    const char* names[] = {tools::kDemoMapName, tools::kDemoTownName, tools::kDemoHuntName};
    // The lookup returns null for an unknown name. These are fatal checks because the lines below
    // dereference the results for the same names.
    for (const char* name : names) ASSERT_NE(tools::FindDemoWorldMap(name), nullptr) << name;
    const DemoWorldMap& town = *tools::FindDemoWorldMap(tools::kDemoTownName);
    for (const char* spot : {"shop", "warehouse", "blacksmith", "magicshop", "cityhall", "guildhall", "start", "revival"})
        EXPECT_NE(town.Spot(spot), nullptr) << spot;
    const DemoWorldMap& hunt = *tools::FindDemoWorldMap(tools::kDemoHuntName);
    for (const char* spot : {"start", "spawn", "fishing"}) EXPECT_NE(hunt.Spot(spot), nullptr) << spot;
    EXPECT_NE(tools::FindDemoWorldMap(tools::kDemoMapName)->Spot("start"), nullptr);
}

TEST(DemoMapsTest, PlacesAndTeleportEndsStandOnWalkableCells) {
    for (const DemoWorldMap& w : tools::DemoWorldMaps()) {
        for (const tools::DemoSpot& s : w.spots) {
            // Counts the free cells of the place. An area must have more than three quarters free
            // in whole numbers: 16 cells give a bound of 12, so at least 13 have to be walkable.
            int open = 0;
            for (int y = s.y; y < s.y + s.h; ++y)
                for (int x = s.x; x < s.x + s.w; ++x) open += Walkable(w, x, y);
            // A single place must be free; an area needs most of its cells free for its monsters.
            if (s.w * s.h == 1) EXPECT_EQ(open, 1) << w.name << " " << s.name;
            else EXPECT_GT(open, s.w * s.h * 3 / 4) << w.name << " " << s.name;
        }
        for (const tools::DemoTeleport& t : w.teleports) {
            EXPECT_TRUE(Walkable(w, t.x, t.y)) << w.name;
            EXPECT_TRUE(Cell(w, t.x, t.y).flags & tools::kMapCellTeleport) << w.name;
            const DemoWorldMap* to = tools::FindDemoWorldMap(t.toMap);
            // Fatal, because the arrival cell is read from this map next.
            ASSERT_NE(to, nullptr) << t.toMap;
            EXPECT_TRUE(Walkable(*to, t.toX, t.toY)) << t.toMap;
            // An arrival cell that was itself a teleport would put the player on another link
            // straight away.
            EXPECT_FALSE(Cell(*to, t.toX, t.toY).flags & tools::kMapCellTeleport) << "arrival is no teleport";
        }
        // Only the listed teleports carry the flag.
        int flagged = 0;
        for (const StaticMapCell& c : w.map.cells) flagged += (c.flags & tools::kMapCellTeleport) != 0;
        // The listed cells were found to be flagged above, so equal counts leave no room for a
        // flagged cell without a link. Two links on one cell would fail too, as the cell is
        // counted once.
        EXPECT_EQ(flagged, static_cast<int>(w.teleports.size())) << w.name;
    }
    // The fishing place lies on the shore.
    const DemoWorldMap& hunt = *tools::FindDemoWorldMap(tools::kDemoHuntName);
    const tools::DemoSpot& f = *hunt.Spot("fishing");
    bool water = false;
    // Looks at the place and its eight neighbours. Cell does not check bounds, so the place must
    // lie at least one cell in from the map's edge.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int t = Cell(hunt, f.x + dx, f.y + dy).tileSprite;
            water |= t == tools::kGroundWater || t == tools::kGroundShoreGrass || t == tools::kGroundShoreSand;
        }
    EXPECT_TRUE(water);
}

TEST(DemoMapsTest, ObjectsBlockTheirCellsAndWaterHasItsShore) {
    for (const DemoWorldMap& w : tools::DemoWorldMaps()) {
        int houses = 0, trees = 0, shore = 0;
        for (int y = 0; y < w.map.height; ++y)
            for (int x = 0; x < w.map.width; ++x) {
                const StaticMapCell& c = Cell(w, x, y);
                // Flowers, reeds and the gate may stand on open cells. A cell with another object
                // sprite has to be blocked.
                const bool flat = c.objSprite == tools::kObjFlowers || c.objSprite == tools::kObjReeds ||
                                  c.objSprite == tools::kObjGate;
                if (c.objSprite != 0 && !flat) {
                    EXPECT_TRUE(c.flags & tools::kMapCellBlocked) << w.name << " " << x << "," << y;
                }
                if (c.objSprite == tools::kObjHouse) ++houses;
                if (c.objSprite >= 100 && c.objSprite < 150) ++trees;
                const int t = c.tileSprite;
                if (t == tools::kGroundWater || t == tools::kGroundShoreGrass || t == tools::kGroundShoreSand) {
                    EXPECT_TRUE(c.flags & tools::kMapCellBlocked) << "water at " << x << "," << y;
                }
                // From here on only shore cells are left; open water has no edge frame to check.
                if (t != tools::kGroundShoreGrass && t != tools::kGroundShoreSand) continue;
                ++shore;
                // An edge frame names exactly the neighbours that are dry.
                auto dry = [&](int nx, int ny) {
                    const int k = Cell(w, nx, ny).tileSprite;
                    return k != tools::kGroundWater && k != tools::kGroundShoreGrass && k != tools::kGroundShoreSand;
                };
                // The frame number is a set of edge bits. A cell that is dry to the north and east
                // must have frame kEdgeN | kEdgeE; a missing or an extra bit fails. Diagonal
                // neighbours do not count.
                const int mask = (dry(x, y - 1) ? tools::kEdgeN : 0) | (dry(x + 1, y) ? tools::kEdgeE : 0) |
                                 (dry(x, y + 1) ? tools::kEdgeS : 0) | (dry(x - 1, y) ? tools::kEdgeW : 0);
                EXPECT_EQ(c.tileFrame, mask) << w.name << " " << x << "," << y;
            }
        EXPECT_GT(trees, 50) << w.name;
        EXPECT_GT(shore, 8) << w.name;
        if (w.name == tools::kDemoTownName) {
            EXPECT_EQ(houses, 6);
        }
    }
}

TEST(DemoMapsTest, EverySpriteACellNamesIsDrawnWithThatFrame) {
    // A set keeps each pair of sprite and frame once, however many cells share it, so the checks
    // below do not run per cell.
    std::set<std::pair<int, int>> used;
    for (const DemoWorldMap& w : tools::DemoWorldMaps())
        for (const StaticMapCell& c : w.map.cells) {
            used.insert({c.tileSprite, c.tileFrame});
            if (c.objSprite) used.insert({c.objSprite, c.objFrame});
            // Sprites 100 to 149 are trees. Their shadow is a separate sprite at a fixed offset
            // and is drawn with the tree's own frame number, so it must have that frame too.
            if (c.objSprite >= 100 && c.objSprite < 150) used.insert({c.objSprite + tools::kTreeShadowOffset, c.objFrame});
        }
    std::map<int, tools::PackSprite> drawn;
    for (auto [sprite, frame] : used) {
        // The art for a sprite is made once and kept for its other frames.
        if (!drawn.count(sprite)) {
            tools::PackSprite s;
            ASSERT_TRUE(tools::MakeWorldArt(SPR_TILE + sprite, &s)) << sprite;
            drawn.emplace(sprite, std::move(s));
        }
        const tools::PackSprite& s = drawn[sprite];
        // Fatal, because the frame is used as an index right after this.
        ASSERT_LT(frame, static_cast<int>(s.frames.size())) << sprite;
        // Ground sprites must fill a 32 by 32 tile. Other frames need an area above 8, which
        // rejects empty or tiny ones: 2 by 4 fails and 3 by 3 passes.
        if (sprite < tools::kGroundCount) {
            EXPECT_EQ(s.frames[frame].width, 32) << sprite;
            EXPECT_EQ(s.frames[frame].height, 32) << sprite;
        } else {
            EXPECT_GT(s.frames[frame].width * s.frames[frame].height, 8) << sprite << " frame " << frame;
        }
    }
}

}  // namespace
