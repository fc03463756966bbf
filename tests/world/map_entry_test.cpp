// Map entry, cell blocks at the window's edges, observer moves and the news text, delivered
// through the game-message dispatcher; the static map is written by the map writer.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/options.h"
#include "static_map_writer.h"
#include "world_messages_fixture.h"

namespace {

using qvtest::CellBlock;

// Fixture that begins each case with a small static map on disk and the first map entry still to
// come. The cases build server messages byte by byte, hand them to Deliver, and then compare the
// game, the map window and the messages sent back.
class MapEntryTest : public qvtest::WorldMessageTest {
protected:
    void SetUp() override {
        WorldMessageTest::SetUp();
        tools::StaticMap m(120, 130);
        // One marked tile, by which a case can tell that this file was really loaded and that its
        // coordinates were not swapped.
        m.At(40, 50).tileSprite = 7;
        ASSERT_TRUE(tools::WriteStaticMap("mapdata\\torvale.amd", m));
        game->firstMapEntry = 1;
    }
    // A map entry at pivot (30, 40) on "torvale" with the given cell block.
    kit::Payload Entry(const CellBlock& block, uint8_t notPlaced = 0, int day = 1, int weather = 0) {
        kit::Payload p(66);
        // The first argument is the byte offset and the second the value: U16(6, 3) puts 3 at byte
        // 6, which comes back as playerObjectId.
        p.Head(MSG_MAP_ENTRY, 0).U16(6, 3).U16(8, 30).U16(10, 40).U16(12, 1);
        p.U16(14, 0x0101).U16(16, 0x1000).U16(18, 0x0003).U16(20, 0x0004).U32(22, 0x12345678).U32(26, 0x00200000);
        p.Str(30, "torvale").Str(40, "centrevale").U8(50, day).U8(51, weather).U32(52, 77).U8(56, notPlaced);
        p.U32(61, 45).U8(65, 10);
        // The head ends with the byte at 65, so the cell block has to start at exactly 66.
        block.AppendTo(p, 66);
        return p;
    }
};

TEST_F(MapEntryTest, EntryLoadsTheMapPlacesThePlayerAndReadsTheBlock) {
    // Leftovers of an earlier map: a text, pending motions, a target action and a teleport. The
    // entry has to clear all four.
    game->floatingTexts[3] = new CMsg(MSGKIND_CHAT, "old", 0);
    game->pendingMotions = 4;
    game->targetAction = 2;
    game->teleportPending = 1;
    CellBlock block;
    // The positions count from the visible origin, (37, 48) after this entry: the item at (2, 1)
    // lands in cell (39, 49) and the object at (5, 5) in (42, 53).
    block.Npc(0, 0, 10005, 11, 3, "Slime").Item(2, 1, 9, 2, 3).CellObject(5, 5, 2);
    Deliver(Entry(block));

    EXPECT_EQ(map->sizeX, 120);
    // The first coordinate is the one multiplied, and the stride is the fixed MAP_GRID_SIZE and
    // not the map's own size of 120.
    EXPECT_EQ(map->cells[40 * MAP_GRID_SIZE + 50].tileSprite, 7);
    EXPECT_EQ(map->pivotX, 30);
    EXPECT_EQ(map->pivotY, 40);
    EXPECT_EQ(game->playerObjectId, 3);
    // The player stands at a fixed distance from the pivot: 30 + 19 = 49 and 40 + 17 = 57.
    EXPECT_EQ(game->playerX, 49);
    EXPECT_EQ(game->playerY, 57);
    EXPECT_EQ(game->playerDir, 5);
    CTile& own = Cell(49, 57);
    EXPECT_EQ(own.ownerId, 3);
    EXPECT_STREQ(own.ownerName, "Hero");
    // The view counts in pixels, 32 to a cell: 30 * 32 + 208 = 1168.
    EXPECT_EQ(game->viewX, 30 * 32 + 208);
    EXPECT_EQ(game->viewTargetY, 40 * 32 + 240);
    EXPECT_EQ(game->visibleOriginX, 37);
    EXPECT_EQ(game->visibleOriginY, 48);
    EXPECT_EQ(Cell(37, 48).ownerId, 10005);
    EXPECT_STREQ(Cell(37, 48).ownerName, "Slime");
    EXPECT_EQ(Cell(37, 48).ownerAppr[1], 0x22);
    EXPECT_EQ(Cell(39, 49).itemSprite, 9);
    EXPECT_EQ(Cell(39, 49).itemColour, 3);
    EXPECT_EQ(Cell(42, 53).cellObjectKind, 2);

    EXPECT_EQ(game->confused, 1);
    EXPECT_EQ(game->combatMode, 1);
    EXPECT_EQ(game->playerApprColour, 0x12345678);
    EXPECT_EQ(game->hp, 45);
    EXPECT_EQ(game->contribution, 77);
    EXPECT_EQ(game->shopPriceAdjust, 10);
    EXPECT_STREQ(game->mapName, "torvale");
    EXPECT_STREQ(game->mapDisplayName, "Torvale City");
    EXPECT_GE(game->mapIndex, 0);
    EXPECT_EQ(game->dialogs[DLG_GUIDE_MAP].width, 128);
    EXPECT_STREQ(game->locationName, "centrevale");
    EXPECT_EQ(game->dialogEnabled[DLG_BATTLE_AREA], 1);
    EXPECT_EQ(game->gameMode, MODE_IN_GAME);
    EXPECT_EQ(LastLine(), "This is Torvale City.");
    EXPECT_EQ(game->floatingTexts[3], nullptr);
    EXPECT_EQ(game->pendingMotions, 0);
    EXPECT_EQ(game->targetAction, -1);
    EXPECT_EQ(game->teleportPending, 0);
    EXPECT_EQ(game->restartCountdown, -1);

    // The first entry asks for the news with the size of the client's copy; a second does not.
    qvtest::WriteTestFile("contents/contents1000.txt", "12345");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(U32(sent[0], 0), MSG_NEWS_REQUEST);
    EXPECT_EQ(U32(sent[0], 6), 0u);  // the file did not exist at the first entry
    Deliver(Entry(CellBlock()));
    // Sent() hands out each message once, so an empty result here means that the second entry sent
    // nothing.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MapEntryTest, NewsRequestCarriesTheFileSize) {
    // The file has to be there before the entry is delivered, because its size is read while the
    // entry is handled.
    qvtest::WriteTestFile("contents/contents1000.txt", "1234567");
    Deliver(Entry(CellBlock()));
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(U32(sent[0], 6), 7u);
}

// The flag at byte 56 leaves out only the player's object; the view and the game mode are set as
// in any other entry.
TEST_F(MapEntryTest, FlagLeavesTheOwnObjectOut) {
    Deliver(Entry(CellBlock(), 1));
    EXPECT_EQ(Cell(49, 57).ownerType, 0);
    EXPECT_EQ(game->viewX, 30 * 32 + 208);
    EXPECT_EQ(game->gameMode, MODE_IN_GAME);
}

TEST_F(MapEntryTest, DayNightAndSnow) {
    // Snow settles only when both values agree: day 3 with weather 5 gives 1, while day 3 with
    // weather 2 and day 1 with weather 5 give 0. Day 3 also counts as day-night mode 2.
    struct Case {
        int day, weather;
        int dayNight, snow;
    } cases[] = {{3, 5, 2, 1}, {3, 2, 2, 0}, {1, 5, 1, 0}, {2, 0, 2, 0}};
    for (const Case& c : cases) {
        // 7 is neither of the expected results, so the entry must write the field in the rows
        // without snow too.
        game->snowSettling = 7;
        Deliver(Entry(CellBlock(), 0, c.day, c.weather));
        EXPECT_EQ(dayNightMode, c.dayNight) << c.day << "/" << c.weather;
        EXPECT_EQ(game->snowSettling, c.snow) << c.day << "/" << c.weather;
        EXPECT_EQ(game->weatherStatus, c.weather);
    }
}

TEST_F(MapEntryTest, UnsafeMapNameNeverReachesAPath) {
    tools::StaticMap other(50, 50);
    ASSERT_TRUE(tools::WriteStaticMap("mapdata\\torvale.amd", other));
    kit::Payload p = Entry(CellBlock());
    p.Str(30, "../torvale");
    // A marker that matches neither the 50 of the file just written nor the 120 of the fixture's,
    // so a load of either would show.
    map->sizeX = 1;
    Deliver(p);
    EXPECT_EQ(map->sizeX, 1);  // not loaded
    EXPECT_EQ(game->gameMode, MODE_IN_GAME);
}

TEST_F(MapEntryTest, CellBlocksAtTheWindowEdges) {
    Deliver(Entry(CellBlock()));
    // Origin (37, 48) = pivot + (7, 8): the window spans x 30..89, y 40..94.
    CellBlock block;
    block.Npc(-7, -8, 10001, 11, 1, "A")       // top-left cell
        .Npc(52, 46, 10002, 11, 1, "B")        // bottom-right cell (89, 94)
        .Npc(53, 0, 10003, 11, 1, "C")         // just outside on the right
        .Npc(0, -9, 10004, 11, 1, "D")         // just outside on top
        .Player(1, 1, 7, 4, 2, "Anna", 0x02)  // a player with a corpse part too
        .PlayerPart(8, 4, 2, "Bert");
    // Six calls but five entries: PlayerPart adds the corpse half of the player before it,
    // announced by the 0x02, and does not count by itself.
    std::vector<uint8_t> b = block.Bytes(5);
    game->ReadCellBlock(37, 48, b.data(), static_cast<int>(b.size()));
    EXPECT_EQ(Cell(30, 40).ownerId, 10001);
    EXPECT_EQ(Cell(89, 94).ownerId, 10002);
    EXPECT_EQ(map->WindowCell(90, 48), nullptr);
    EXPECT_EQ(Cell(38, 49).ownerId, 7);
    EXPECT_EQ(Cell(38, 49).ownerColour, 0x55);
    EXPECT_STREQ(Cell(38, 49).corpseName, "Bert");
    EXPECT_EQ(Cell(38, 49).corpseId, 8);
    // Looks through the whole window, since a position just outside could also end up in a wrong
    // cell and not simply vanish.
    for (const CTile& t : map->tiles) {
        EXPECT_NE(t.ownerId, 10003);
        EXPECT_NE(t.ownerId, 10004);
    }
}

TEST_F(MapEntryTest, BrokenBlocksStopSafely) {
    Deliver(Entry(CellBlock()));
    // Count 0 changes nothing but the origin.
    std::vector<uint8_t> empty = CellBlock().Npc(0, 0, 10001, 11, 1, "A").Bytes(0);
    // The bytes hold one entry, but the count says 0, so it must not be read.
    game->ReadCellBlock(40, 50, empty.data(), static_cast<int>(empty.size()));
    EXPECT_EQ(game->visibleOriginX, 40);
    EXPECT_EQ(Cell(40, 50).ownerType, 0);
    // A count beyond the entries, a cut record, bad owner types and directions.
    CellBlock block;
    block.Npc(0, 0, 10001, 11, 1, "A").Npc(1, 0, 10002, 0, 1, "B").Npc(2, 0, 10003, 500, 1, "C")
        .Npc(3, 0, 10004, 11, 9, "D").Npc(4, 0, 40000, 11, 1, "E").Item(5, 0, 3, 1, 200).CellObject(6, 0, 99);
    // The count claims 30000 entries where seven exist, so the reader has to stop at the size it
    // is given.
    std::vector<uint8_t> b = block.Bytes(30000);
    game->ReadCellBlock(40, 50, b.data(), static_cast<int>(b.size()));
    EXPECT_EQ(Cell(40, 50).ownerId, 10001);
    // These four cells belong to the entries with owner type 0, owner type 500, direction 9 and
    // object id 40000; none of them may place an owner.
    for (int x = 41; x <= 44; ++x) EXPECT_EQ(Cell(x, 50).ownerType, 0) << x;
    EXPECT_EQ(Cell(45, 50).itemColour, 0);  // colour outside the 16 item colours
    EXPECT_EQ(Cell(46, 50).cellObjectKind, 0);
    // Cuts the block at every length from 0 to full, so that each field is broken off somewhere.
    // There is nothing to compare: the calls only have to return.
    for (size_t cut = 0; cut <= b.size(); ++cut) game->ReadCellBlock(40, 50, b.data(), static_cast<int>(cut));
}

TEST_F(MapEntryTest, ObserverMoves) {
    Deliver(Entry(CellBlock()));
    // Saved first because the reply moves the view and the player by a step, and does not set them
    // to given values.
    const int vx = game->viewTargetX, vy = game->viewTargetY, px = game->playerX, py = game->playerY;
    game->observerMovePending = 1;
    CellBlock block;
    block.Npc(0, 0, 10009, 11, 1, "Z");
    kit::Payload p(11);
    // Bytes 6 and 8 carry the new visible origin and byte 10 the direction. Direction 4 is one
    // cell right and one down, so the view target moves by 32 pixels on both axes.
    p.Head(MSG_OBSERVER_MOVE_REPLY, 0).U16(6, 60).U16(8, 60).U8(10, 4);
    block.AppendTo(p, 11);
    Deliver(p);
    EXPECT_EQ(game->viewTargetX, vx + 32);
    EXPECT_EQ(game->viewTargetY, vy + 32);
    EXPECT_EQ(game->playerX, px + 1);
    EXPECT_EQ(game->playerY, py + 1);
    EXPECT_EQ(map->pivotX, 31);
    EXPECT_EQ(Cell(60, 60).ownerId, 10009);
    EXPECT_EQ(game->observerMovePending, 0);
    // Direction 0 moves nothing but still reads the block.
    p.U8(10, 0).U16(6, 50);
    Deliver(p);
    EXPECT_EQ(game->viewTargetX, vx + 32);
    EXPECT_EQ(game->playerX, px + 1);
    EXPECT_EQ(game->visibleOriginX, 50);
}

// Directions run clockwise from 1, straight up, to 8, up and left. Values outside that range move
// nothing.
TEST_F(MapEntryTest, ObserverMoveFollowsEachDirection) {
    // Direction: the view target's and the player cell's step (x, y).
    const struct {
        int direction, dx, dy;
    } cases[] = {{1, 0, -1}, {2, 1, -1}, {3, 1, 0}, {4, 1, 1}, {5, 0, 1}, {6, -1, 1}, {7, -1, 0}, {8, -1, -1},
                 {9, 0, 0},  {-1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        // A fresh entry puts the view and the player back, so that the steps of earlier rows do
        // not add up.
        Deliver(Entry(CellBlock()));
        const int vx = game->viewTargetX, vy = game->viewTargetY, px = game->playerX, py = game->playerY;
        kit::Payload p(11);
        // The field is one byte, so -1 travels as 255.
        p.Head(MSG_OBSERVER_MOVE_REPLY, 0).U16(6, 60).U16(8, 60).U8(10, static_cast<uint8_t>(c.direction));
        Deliver(p);
        EXPECT_EQ(game->viewTargetX, vx + 32 * c.dx);
        EXPECT_EQ(game->viewTargetY, vy + 32 * c.dy);
        EXPECT_EQ(game->playerX, px + c.dx);
        EXPECT_EQ(game->playerY, py + c.dy);
    }
}

TEST_F(MapEntryTest, NewsTextIsWrittenInWindowsTextMode) {
    // A level high enough to keep the help menu closed when the news arrives; level 10, further
    // down, opens it.
    game->level = 50;
    kit::Payload p(6);
    // The answer is about the client's own copy: a reject brings new text to replace it, a confirm
    // comes without text and leaves it as it is.
    p.Head(MSG_NEWS_TEXT, MSGTYPE_REJECT).Str(6, "line one\nline two");
    // Writing at the current size appends a byte, here the zero that ends the text.
    p.U8(p.bytes.size(), 0);
    // Without the contents folder the file cannot be written: no dialog and no hint line.
    Deliver(p);
    EXPECT_EQ(game->dialogEnabled[DLG_TEXT], 0);
    EXPECT_EQ(LastLine(), "");
    // Only there to create the contents folder; after that the very same message can be written.
    qvtest::WriteTestFile("contents/other.txt", "");
    Deliver(p);
    // Text mode turns the line feed into a carriage return and a line feed in the file, while the
    // dialog's line below shows neither.
    EXPECT_EQ(qvtest::ReadTestFile("contents/contents1000.txt"), "line one\r\nline two");
    EXPECT_EQ(game->dialogEnabled[DLG_TEXT], 1);
    EXPECT_EQ(game->dialogs[DLG_TEXT].x, 20);
    ASSERT_NE(game->textLines[0], nullptr);
    EXPECT_STREQ(game->textLines[0]->text, "line one");
    EXPECT_EQ(LastLine(), "Press F1 for news and help.");
    EXPECT_EQ(game->dialogEnabled[DLG_HELP_MENU], 0);

    // No text: the copy stays; a low level opens the help menu.
    game->level = 10;
    kit::Payload none(6);
    none.Head(MSG_NEWS_TEXT, MSGTYPE_CONFIRM);
    Deliver(none);
    EXPECT_EQ(qvtest::ReadTestFile("contents/contents1000.txt"), "line one\r\nline two");
    EXPECT_EQ(game->dialogEnabled[DLG_HELP_MENU], 1);
}

TEST_F(MapEntryTest, TeleportRequestWaitsForTheNextEntry) {
    game->BeginTeleport();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(U32(sent[0], 0), MSG_TELEPORT_REQUEST);
    // Sending the request does not clear the flag; it stays up, with the game waiting, until the
    // next map entry arrives.
    EXPECT_EQ(game->teleportPending, 1);
    EXPECT_EQ(game->gameMode, MODE_WAITING_RESPONSE);
    Deliver(Entry(CellBlock()));
    EXPECT_EQ(game->teleportPending, 0);
}

}  // namespace
