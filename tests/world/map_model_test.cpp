// The map model's window: construction, reset, scrolling at the window's and the map's edges, the
// stand and teleport tests, ground items, cell objects, the text clean-ups and the look-ups.
#include <gtest/gtest.h>
#include <cstring>
#include "host/random.h"
#include "map_fixture.h"

namespace {

using qvtest::MapModelTest;
using qvtest::PlayedSound;

// Drives the map model's window of 60 x 55 cells, which lies over the 752 x 752 static map with
// its first cell at the pivot. The fixture enters at (100, 200), so map cell (110, 210) is window
// cell (10, 10), entry 10 * VIEW_ROWS + 10 of the tiles. Tests place objects, items and texts by
// map coordinates and read them back through Cell, or straight from the tiles when the pivot has
// changed. Calls that return a value are expected to answer 0 outside the window.
TEST_F(MapModelTest, ConstructionGivesEmptyCellsAndTheTimingTable) {
    host::SetClock(123456);
    // The clock is set first, because the constructor takes its starting times from it. This
    // second model belongs to the test, which deletes it; the fixture's own stays in the game.
    CMapData* fresh = new CMapData(game);
    EXPECT_EQ(fresh->game, game);
    EXPECT_EQ(fresh->now, 123456u);
    EXPECT_EQ(fresh->cellObjectTime, 123456u);
    EXPECT_EQ(fresh->pivotX, 0);  // zero-filled until the first map entry
    for (const CTile& t : fresh->tiles) {
        ASSERT_EQ(t.ownerType, 0);
        ASSERT_EQ(t.corpseType, 0);
        ASSERT_EQ(t.corpseFrame, -1);
        ASSERT_EQ(t.itemSprite, 0);
        ASSERT_EQ(t.cellObjectKind, 0);
    }
    EXPECT_EQ(fresh->cells[0].walkable, 1);
    EXPECT_EQ(fresh->cells[MAP_GRID_SIZE * MAP_GRID_SIZE - 1].walkable, 1);
    EXPECT_EQ(fresh->cells[12345].teleport, 0);
    EXPECT_EQ(fresh->timing[10][1].frameDelay, 63);
    EXPECT_EQ(fresh->lastX[29999], 0);
    delete fresh;
}

TEST_F(MapModelTest, ResetEmptiesTheWindowAndForgetsPositions) {
    Place(5, 110, 210, 1, "Hero");
    Cell(110, 210).frameToggle = 1;
    map->SetGroundItem(111, 211, 3, 2, 1, 0);
    map->ownFrameLag = 40;
    host::SetClock(200000);
    map->Reset();
    EXPECT_EQ(map->pivotX, -1);
    EXPECT_EQ(map->pivotY, -1);
    EXPECT_EQ(map->ownFrameLag, 0u);
    EXPECT_EQ(map->ownFrameTime, 200000u);
    EXPECT_EQ(map->lastX[5], 0);
    // Reset has set the pivot to -1, so (110, 210) no longer leads to this cell and it is read by
    // its index.
    const CTile& t = map->tiles[10 * VIEW_ROWS + 10];
    EXPECT_EQ(t.ownerType, 0);
    EXPECT_EQ(t.ownerName[0], 0);
    EXPECT_EQ(t.frameToggle, 1);  // the phase survives a clear
    EXPECT_EQ(map->tiles[11 * VIEW_ROWS + 11].itemSprite, 0);
    // Between the reset and a new pivot, events are ignored.
    EXPECT_EQ(Place(6, 110, 210, 1, "Other"), 0);
}

// Clear resets the fields that say whether something is there, such as types, kind and chat index,
// and leaves details such as a corpse's direction. Those mean nothing while the type or kind is 0,
// so code must look at that first, and whoever fills a slot must write the details anew.
TEST_F(MapModelTest, ClearKeepsWhatTheSlotsRewrite) {
    CTile t;
    t.ownerType = 3;
    t.ownerId = 4;
    t.ownerChat = 5;
    t.corpseType = 10;
    t.corpseFrame = 4;
    t.corpseDir = 3;
    t.corpseAppr[1] = 9;
    t.cellObjectKind = 2;
    t.cellObjectMotion[2] = 7;
    t.cellObjectStepTime = 99;
    t.ownerEffect = 1;
    t.ownerEffectLimit = 13;
    t.frameToggle = 1;
    t.Clear();
    EXPECT_EQ(t.ownerType, 0);
    EXPECT_EQ(t.ownerChat, 0);
    EXPECT_EQ(t.corpseType, 0);
    EXPECT_EQ(t.corpseFrame, -1);
    EXPECT_EQ(t.cellObjectKind, 0);
    EXPECT_EQ(t.ownerEffect, 0);
    EXPECT_EQ(t.ownerEffectLimit, 0);
    EXPECT_EQ(t.frameToggle, 1);
    EXPECT_EQ(t.corpseDir, 3);
    EXPECT_EQ(t.corpseAppr[1], 9);
    EXPECT_EQ(t.cellObjectMotion[2], 7);
    EXPECT_EQ(t.cellObjectStepTime, 99u);
}

TEST_F(MapModelTest, ScrollKeepsTheVisibleBlockMovedByOneCell) {
    // Gives a cell its own number; the + 1 keeps 0 free to mean an emptied cell. The largest is 60
    // * 55 = 3300, which fits 16 bits.
    auto mark = [](int c, int r) { return static_cast<int16_t>(c * VIEW_ROWS + r + 1); };
    // 0 and 9 are no directions: no cell counts as kept for them, so the whole window must come
    // out empty.
    for (int dir = 0; dir <= 9; ++dir) {
        EnterAt(100, 200);
        for (int c = 0; c < VIEW_COLUMNS; ++c) {
            for (int r = 0; r < VIEW_ROWS; ++r) map->tiles[c * VIEW_ROWS + r].itemSprite = mark(c, r);
        }
        map->ScrollWindow(dir);
        int dx, dy;
        DirectionStep(dir, &dx, &dy);
        bool moves = dir >= 1 && dir <= 8;
        EXPECT_EQ(map->pivotX, 100 + dx) << "direction " << dir;
        EXPECT_EQ(map->pivotY, 200 + dy) << "direction " << dir;
        int wrong = 0;
        for (int c = 0; c < VIEW_COLUMNS; ++c) {
            for (int r = 0; r < VIEW_ROWS; ++r) {
                int sc = c + dx, sr = r + dy;
                // A cell has content afterwards if it and its source both lie in the block of
                // columns 7 to 32 and rows 8 to 27. Going east (dx = 1), column 31 takes what
                // column 32 held, while column 32 would need column 33 and is emptied.
                bool kept = moves && c >= 7 && c <= 32 && r >= 8 && r <= 27 && sc >= 7 && sc <= 32 && sr >= 8 &&
                            sr <= 27;
                int16_t expected = kept ? mark(sc, sr) : 0;
                if (map->tiles[c * VIEW_ROWS + r].itemSprite != expected) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "direction " << dir;
    }
}

TEST_F(MapModelTest, ScrollNorthMovesTheBlockOneRowDown) {
    // Map cells keep their map coordinates: what stood at (pivot + (10, 8)) now is one row lower
    // in the window, since the pivot moved one row up.
    Place(7, 110, 208, 11, "Slime");
    Place(8, 110, 227, 11, "Edge");  // the block's last row: falls out
    map->ScrollWindow(DIR_N);
    EXPECT_EQ(map->pivotY, 199);
    // 208 - 199 = 9, so the object is found one row lower. Row 8 is empty because its source, row
    // 7, lies outside the block.
    EXPECT_EQ(map->tiles[10 * VIEW_ROWS + 9].ownerId, 7);
    EXPECT_EQ(map->tiles[10 * VIEW_ROWS + 8].ownerType, 0);
    EXPECT_EQ(Cell(110, 208).ownerId, 7);
    for (const CTile& t : map->tiles) EXPECT_NE(t.ownerId, 8);
    EXPECT_EQ(map->lastX[8], 110);  // the tables are left as they were
}

TEST_F(MapModelTest, StandTest) {
    EnterAt(100, 200);
    map->StaticCell(120, 220)->walkable = 0;
    struct Case {
        const char* what;
        int x, y;
        int expected;
    } cases[] = {
        {"free movable cell", 115, 215, 1},
        {"window column 0", 100, 215, 0},
        {"window row 0", 115, 200, 0},
        {"window column 59", 159, 215, 1},
        {"window row 54", 115, 254, 1},
        {"beyond the window", 160, 215, 0},
        {"blocked static cell", 120, 220, 0},
        {"living object", 130, 230, 0},
        {"cell object kind 4", 131, 231, 0},
        {"cell object kind 5", 132, 232, 0},
        {"cell object kind 3", 133, 233, 1},
        {"next to a type 91", 141, 241, 0},
        {"next to a type 66", 139, 237, 0},
        {"next to a type 12", 136, 226, 1},
        {"corpse and ground item", 125, 240, 1},
        {"two cells from a type 91", 142, 242, 1},
    };
    // The objects stand far enough apart for a refusal to have one cause: (139, 237) touches the
    // type 66 at (138, 238) but is three rows from the type 91 at (140, 240).
    Place(1, 130, 230, 12, "Orc");
    map->SetCellObject(131, 231, 0, 4, 0);
    map->SetCellObject(132, 232, 0, 5, 0);
    map->SetCellObject(133, 233, 0, 3, 0);
    Place(2, 140, 240, 91, "Gate");
    Place(3, 138, 238, 66, "Big");
    Place(4, 135, 225, 12, "Small");
    map->SetCorpse(9, 125, 240, 12, 1, 0, 0, 0, 0, 0, 0, "Dead");
    map->SetGroundItem(125, 240, 5, 0, 0, 0);
    // Column 0 and row 0 are refused although they belong to the window, while its last column and
    // row are accepted.
    for (const Case& c : cases) EXPECT_EQ(map->CanStandAt(c.x, c.y), c.expected) << c.what;
}

TEST_F(MapModelTest, StaticCellsBeyondTheMapEdgeAreBlocked) {
    // A window reaching past column 751 and row 751 of the static map.
    EnterAt(720, 730);
    // The window now spans columns 720 to 779, so 752 is inside it but has no static cell. Indexed
    // unchecked, (752, 745) would be entry 752 * 752 + 745, past the end of the cells.
    for (int x = 740; x < 752; ++x) map->StaticCell(x, 745)->teleport = 1;
    EXPECT_EQ(map->CanStandAt(751, 745), 1);
    EXPECT_EQ(map->CanStandAt(752, 745), 0);
    EXPECT_EQ(map->CanStandAt(760, 760), 0);
    EXPECT_EQ(map->IsTeleportCell(751, 745), 1);
    EXPECT_EQ(map->IsTeleportCell(752, 745), 0);
    EXPECT_EQ(map->IsTeleportCell(770, 770), 0);
    // And before column 0.
    EnterAt(-10, -5);
    // Column -1 is window column 9 here, so it is refused for the missing static cell and not for
    // the window's edge.
    EXPECT_EQ(map->CanStandAt(-1, 10), 0);
    EXPECT_EQ(map->CanStandAt(0, 10), 1);
    EXPECT_EQ(map->IsTeleportCell(-1, -1), 0);
}

TEST_F(MapModelTest, TeleportCellOnlyInsideTheWindow) {
    map->StaticCell(99, 210)->teleport = 1;
    map->StaticCell(100, 210)->teleport = 1;
    map->StaticCell(159, 254)->teleport = 1;
    map->StaticCell(160, 254)->teleport = 1;
    // The four cells around the window's limits all carry the flag, so a 0 comes from the window
    // test. Unlike in CanStandAt, window column 0 counts as inside.
    EXPECT_EQ(map->IsTeleportCell(99, 210), 0);
    EXPECT_EQ(map->IsTeleportCell(100, 210), 1);
    EXPECT_EQ(map->IsTeleportCell(159, 254), 1);
    EXPECT_EQ(map->IsTeleportCell(160, 254), 0);
    EXPECT_EQ(map->IsTeleportCell(101, 211), 0);
}

TEST_F(MapModelTest, GroundItems) {
    EnableSounds();
    // Both refused calls ask for the drop sound, so the silence below shows that they stop before
    // it.
    EXPECT_EQ(map->SetGroundItem(99, 210, 5, 1, 2, 1), 0);
    EXPECT_EQ(map->SetGroundItem(120, 255, 5, 1, 2, 1), 0);
    EXPECT_TRUE(Sounds().empty());

    // Placed silently by a cell block (0) and by any live value other than 1.
    EXPECT_EQ(map->SetGroundItem(120, 220, 5, 3, -2, 0), 1);
    EXPECT_EQ(Cell(120, 220).itemSprite, 5);
    EXPECT_EQ(Cell(120, 220).itemFrame, 3);
    EXPECT_EQ(Cell(120, 220).itemColour, -2);
    EXPECT_EQ(map->SetGroundItem(121, 220, 5, 3, 1, 2), 1);
    EXPECT_TRUE(Sounds().empty());
    // Sprite 0 removes the item silently, whatever the flag.
    EXPECT_EQ(map->SetGroundItem(120, 220, 0, 0, 0, 1), 1);
    EXPECT_EQ(Cell(120, 220).itemSprite, 0);
    EXPECT_TRUE(Sounds().empty());

    // A drop in view: E11 at the distance from the view's centre cell (118, 216), pan 0.
    EXPECT_EQ(map->SetGroundItem(115, 211, 7, 0, 0, 1), 1);
    std::vector<PlayedSound> expected = {{'E', 11, -1000, 0}};
    EXPECT_EQ(Sounds(), expected);
}

TEST_F(MapModelTest, CellObjects) {
    EXPECT_EQ(map->SetCellObject(160, 210, 0, 3, 0), 0);
    // Start frames and motions are random: the fixed seed makes a failure repeatable, and 20
    // rounds test the ranges rather than one lucky value.
    host::srand(7);
    for (int i = 0; i < 20; ++i) {
        map->SetCellObject(110, 210, 0, 6, 0);
        EXPECT_GE(Cell(110, 210).cellObjectFrame, 0);
        EXPECT_LE(Cell(110, 210).cellObjectFrame, 3);
        map->SetCellObject(110, 210, 0, 7, 0);
        EXPECT_GE(Cell(110, 210).cellObjectFrame, 4);
        EXPECT_LE(Cell(110, 210).cellObjectFrame, 7);
        map->SetCellObject(110, 210, 0, 3, 0);
        EXPECT_LE(Cell(110, 210).cellObjectFrame, 4);
        map->SetCellObject(111, 210, 0, 2, 0);
        const int8_t* m = Cell(111, 210).cellObjectMotion;
        EXPECT_TRUE(m[0] >= -20 && m[0] <= 19 && m[1] >= -20 && m[1] <= 19);
        EXPECT_TRUE(m[2] >= -5 && m[2] <= 4 && m[3] >= -5 && m[3] <= 4);
        // Appearing in view starts after a delay; from a cell block it is already there.
        map->SetCellObject(112, 210, 0, 10, 1);
        // With flag 1 the object keeps kind 10 and starts at a frame from -7 to 0, the negative
        // ones being the delay. With flag 0 it goes straight to kind 11 at a frame from 0 to 7.
        EXPECT_EQ(Cell(112, 210).cellObjectKind, 10);
        EXPECT_LE(Cell(112, 210).cellObjectFrame, 0);
        EXPECT_GE(Cell(112, 210).cellObjectFrame, -7);
        map->SetCellObject(113, 210, 0, 10, 0);
        EXPECT_EQ(Cell(113, 210).cellObjectKind, 11);
        EXPECT_GE(Cell(113, 210).cellObjectFrame, 0);
        EXPECT_LE(Cell(113, 210).cellObjectFrame, 7);
    }
    EXPECT_EQ(Cell(111, 210).cellObjectStepTime, 100000u);
    // Kind 0 over an appeared object leaves the vanishing form; over others it removes.
    map->SetCellObject(113, 210, 0, 0, 0);
    EXPECT_EQ(Cell(113, 210).cellObjectKind, 12);
    EXPECT_EQ(Cell(113, 210).cellObjectFrame, 0);
    map->SetCellObject(112, 210, 0, 0, 1);
    EXPECT_EQ(Cell(112, 210).cellObjectKind, 12);
    // Kind 2 has no vanishing form and is removed at once. Its motion is zeroed too, which
    // CTile::Clear would not do.
    map->SetCellObject(111, 210, 0, 0, 1);
    EXPECT_EQ(Cell(111, 210).cellObjectKind, 0);
    EXPECT_EQ(Cell(111, 210).cellObjectMotion[0], 0);
}

TEST_F(MapModelTest, ChatCleanUps) {
    Place(5, 110, 210, 1, "Hero");
    PutText(7, 5);
    Cell(110, 210).ownerChat = 7;
    // The cell's index leads to the text in the table. Both ends must be reset, or the cell would
    // point to a text that is gone.
    map->DropObjectChat(110, 210);
    EXPECT_EQ(game->floatingTexts[7], nullptr);
    EXPECT_EQ(Cell(110, 210).ownerChat, 0);
    // An index whose entry is empty or outside the table only clears the cell.
    Cell(110, 210).ownerChat = 9;
    map->DropObjectChat(110, 210);
    EXPECT_EQ(Cell(110, 210).ownerChat, 0);
    Cell(110, 210).ownerChat = 5000;
    map->DropObjectChat(110, 210);
    EXPECT_EQ(Cell(110, 210).ownerChat, 0);
    // No window cell exists here, so the call has to return before it reads a chat index.
    map->DropObjectChat(5000, 5000);

    PutText(8, 6);
    Cell(111, 210).corpseChat = 8;
    map->DropCorpseChat(111, 210);
    EXPECT_EQ(Cell(111, 210).corpseChat, 0);
    EXPECT_NE(game->floatingTexts[8], nullptr);
}

TEST_F(MapModelTest, LookUps) {
    Place(5, 110, 210, 4, "Heroine", 0, 3, 0x0120, 0, 0x40);
    char name[12];
    int16_t type = -1;
    // The outputs start from values the placed object does not have, so the checks prove that they
    // were written.
    uint32_t status = 1;
    uint16_t id = 1;
    EXPECT_EQ(map->GetObjectAt(110, 210, name, &type, &status, &id), 1);
    EXPECT_STREQ(name, "Heroine");
    EXPECT_EQ(type, 4);
    EXPECT_EQ(status, 0x40u);
    EXPECT_EQ(id, 5);
    // An empty cell inside the window is a success with an empty name and type 0. The result 0 is
    // kept for cells outside, and there the name is emptied too.
    EXPECT_EQ(map->GetObjectAt(111, 210, name, &type, &status, &id), 1);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(type, 0);
    std::strcpy(name, "stale");
    EXPECT_EQ(map->GetObjectAt(99, 210, name, &type, &status, &id), 0);
    EXPECT_STREQ(name, "");

    int8_t t8 = 0, dir = 0;
    int16_t a1 = 0, a2 = 0, a3 = 0, a4 = 0;
    int32_t colour = -1;
    char byId[12] = "none";
    map->GetObjectById(5, &t8, &dir, &a1, &a2, &a3, &a4, &status, &colour, byId);
    EXPECT_EQ(t8, 4);
    EXPECT_EQ(dir, 3);
    EXPECT_EQ(a4, 0x0120);
    EXPECT_EQ(colour, 0);
    EXPECT_STREQ(byId, "Heroine");
    // An id not in the window leaves the outputs alone.
    std::strcpy(byId, "none");
    // The preset name is the sign that an id was not found, so a caller must set it before the
    // call; GetObjectAt empties it instead.
    map->GetObjectById(6, &t8, &dir, &a1, &a2, &a3, &a4, &status, &colour, byId);
    EXPECT_STREQ(byId, "none");
    EXPECT_EQ(t8, 4);
}

}  // namespace
