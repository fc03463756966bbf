// Object events of the map model: full, short and leave events from tables of cases, the corpse
// rules, attached effects, corpses of cell blocks and the binding of floating texts. Requests for
// objects are read back from the game connection.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "core/xsocket.h"
#include "kit/fake_sockets.h"
#include "map_fixture.h"

namespace {

struct Spot {
    int x, y;
    bool operator==(const Spot& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Spot& s) { return os << "(" << s.x << ", " << s.y << ")"; }
constexpr Spot kNowhere = {-1, -1};

class ObjectEventTest : public qvtest::MapModelTest {
protected:
    void SetUp() override {
        MapModelTest::SetUp();
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        sockets.ClearSent(game->gameSocket->socketHandle);
        game->playerObjectId = 1;
    }
    // The object ids asked of the server since the last call.
    std::vector<int> Asked() {
        std::vector<int> ids;
        for (const kit::SentFrame& f : sockets.SentFrames(game->gameSocket->socketHandle)) {
            if (f.payload.size() < 6) continue;
            uint32_t msg = f.payload[0] | f.payload[1] << 8 | f.payload[2] << 16 | static_cast<uint32_t>(f.payload[3]) << 24;
            if (msg == MSG_OBJECT_DATA_REQUEST) ids.push_back(f.payload[4] | f.payload[5] << 8);
        }
        sockets.ClearSent(game->gameSocket->socketHandle);
        return ids;
    }
    // Where the living object (or the corpse) of an id lies in the window.
    Spot Where(int id, bool corpse = false) {
        for (int c = 0; c < VIEW_COLUMNS; ++c) {
            for (int r = 0; r < VIEW_ROWS; ++r) {
                const CTile& t = map->tiles[c * VIEW_ROWS + r];
                bool hit = corpse ? (t.corpseType != 0 && t.corpseId == id) : (t.ownerType != 0 && t.ownerId == id);
                if (hit) return {map->pivotX + c, map->pivotY + r};
            }
        }
        return kNowhere;
    }
    // An event with a name buffer of 12 bytes; the buffer is left in `name`.
    int Event(int id, int x, int y, int16_t action, int dir = 5, int type = 11, int appr4 = 0, int corpseFlag = 0,
              const char* nameIn = "", int8_t startFrame = 0, uint32_t status = 0) {
        std::memset(name, 0, sizeof name);
        std::strncpy(name, nameIn, 11);
        return map->ApplyObjectEvent(static_cast<uint16_t>(id), x, y, type, dir, 0x11, 0x22, 0x33, appr4, 0x44,
                                     static_cast<int>(status), name, action, 5, 6, 7, corpseFlag, startFrame);
    }

    kit::FakeSockets sockets;
    char name[12] = {};
};

TEST_F(ObjectEventTest, EventsOfAnObjectInView) {
    struct Case {
        const char* what;
        int id, x, y;
        int16_t action;
        int dir;
        int result;
        Spot after;
        int8_t actionAfter;
        const char* nameAfter;
    } cases[] = {
        {"full walk east", 7, 111, 210, 1, 3, 1, {111, 210}, 1, "Slime"},
        {"full turn in place", 7, 110, 210, 0, 7, 1, {110, 210}, 0, "Slime"},
        {"full attack in place", 7, 110, 210, 3, 3, 1, {110, 210}, 3, "Slime"},
        {"full jump three cells", 7, 113, 213, 0, 3, 1, {113, 213}, 0, "Slime"},
        {"short walk east", 30007, 0, 0, 1, 3, 1, {111, 210}, 1, "Slime"},
        {"short run south", 30007, 0, 0, 2, 5, 1, {110, 211}, 2, "Slime"},
        {"short damage stays", 30007, 0, 0, 6, 3, 1, {110, 210}, 6, "Slime"},
        {"short push north", 30007, 0, 0, 7, 1, 1, {110, 209}, 7, "Slime"},
        {"short dash north-west", 30007, 0, 0, 8, 8, 1, {109, 209}, 8, "Slime"},
        {"short attack stays", 30007, 0, 0, 3, 4, 1, {110, 210}, 3, "Slime"},
        {"short walk with no direction", 30007, 0, 0, 1, 0, 1, {110, 210}, 1, "Slime"},
        {"appear in place", 7, 110, 210, 100, 3, 1, {110, 210}, 4, "Slime"},
        {"appear as a short id", 30007, 110, 210, 100, 3, 0, {110, 210}, 4, ""},
        {"short id out of range", 60007, 0, 0, 1, 3, 0, {110, 210}, 4, ""},
        {"leave", 7, -1, -1, 0, 0, 0, kNowhere, 4, ""},
    };
    for (const Case& c : cases) {
        map->Reset();
        EnterAt(100, 200);
        ASSERT_EQ(Event(7, 110, 210, 4, 5, 11, 0, 0, "Slime"), 1);
        // A short event carries no name: it gets the stored one; a full event brings its own.
        const char* nameIn = c.id >= 30000 || c.action == 100 || c.x < 0 ? "" : "Slime";
        if (c.x < 0) nameIn = "Slime";
        EXPECT_EQ(Event(c.id, c.x, c.y, c.action, c.dir, 11, 0, 0, nameIn), c.result) << c.what;
        EXPECT_EQ(Where(7), c.after) << c.what;
        EXPECT_STREQ(name, c.nameAfter) << c.what;
        if (c.after.x >= 0) {
            const CTile& t = Cell(c.after.x, c.after.y);
            EXPECT_EQ(t.ownerAction, c.actionAfter) << c.what;
            EXPECT_STREQ(t.ownerName, "Slime") << c.what;
            Spot hint = {map->lastX[7], map->lastY[7]};
            EXPECT_EQ(hint, c.after) << c.what;
        } else {
            EXPECT_EQ(map->lastX[7], 0) << c.what;
        }
        EXPECT_TRUE(Asked().empty()) << c.what;
    }
}

TEST_F(ObjectEventTest, FullWalkCarriesTheTextAndTakesTheEventsValues) {
    ASSERT_EQ(Event(7, 110, 210, 0, 5, 11, 0, 0, "Slime"), 1);
    Cell(110, 210).ownerChat = 12;
    host::SetClock(100500);
    ASSERT_EQ(Event(7, 111, 210, 1, 3, 12, 0, 0, "Slime", 2, 0x40), 1);
    const CTile& t = Cell(111, 210);
    EXPECT_EQ(t.ownerChat, 12);
    EXPECT_EQ(t.ownerFrame, 2);
    EXPECT_EQ(t.ownerType, 12);
    EXPECT_EQ(t.ownerDir, 3);
    EXPECT_EQ(t.ownerStatus, 0x40u);
    EXPECT_EQ(t.ownerAppr[0], 0x11);
    EXPECT_EQ(t.ownerColour, 0x44);
    EXPECT_EQ(t.eventData[2], 7);
    EXPECT_EQ(t.ownerFrameTime, 100500u);
    const CTile& old = Cell(110, 210);
    EXPECT_EQ(old.ownerType, 0);
    EXPECT_EQ(old.ownerChat, 0);
    EXPECT_STREQ(old.ownerName, "");
}

TEST_F(ObjectEventTest, StaleHintsAndSearches) {
    // The hint points at a cell that now holds another object: found by the search around the
    // new cell.
    ASSERT_EQ(Event(7, 110, 210, 0, 5, 11, 0, 0, "Slime"), 1);
    map->lastX[7] = 115;
    map->lastY[7] = 215;
    ASSERT_EQ(Event(8, 115, 215, 0, 5, 11, 0, 0, "Other"), 1);
    EXPECT_EQ(Event(7, 112, 212, 1, 4, 11, 0, 0, "Slime"), 1);
    EXPECT_EQ(Where(7), (Spot{112, 212}));
    EXPECT_EQ(Cell(110, 210).ownerType, 0);
    EXPECT_EQ(Where(8), (Spot{115, 215}));
    // An object not found at all is simply written.
    EXPECT_EQ(Event(9, 130, 230, 0, 5, 11, 0, 0, "New"), 1);
    EXPECT_EQ(Where(9), (Spot{130, 230}));
    EXPECT_TRUE(Asked().empty());

    // A hint outside the window (the view moved far since): nothing placed, hint forgotten,
    // the server asked.
    map->lastX[9] = 300;
    map->lastY[9] = 230;
    EXPECT_EQ(Event(9, 131, 230, 1, 3, 11, 0, 0, "New"), 0);
    EXPECT_EQ(Where(9), (Spot{130, 230}));
    EXPECT_EQ(map->lastX[9], 0);
    EXPECT_EQ(Asked(), std::vector<int>{9});
    // A corpse hint outside the window: forgotten, nothing asked.
    map->lastX[9] = -300;
    map->lastY[9] = -230;
    EXPECT_EQ(Event(9, 131, 230, 1, 3, 11, 0, 0, "New"), 0);
    EXPECT_EQ(map->lastX[9], 0);
    EXPECT_TRUE(Asked().empty());
}

TEST_F(ObjectEventTest, ShortEventsThatFail) {
    // Not in the window: the server is asked and the name erased.
    EXPECT_EQ(Event(30009, 0, 0, 1, 3, 11, 0, 0, "junk"), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(Asked(), std::vector<int>{9});
    // Found by a scan when the hint is wrong.
    ASSERT_EQ(Event(7, 110, 210, 0, 5, 11, 0, 0, "Slime"), 1);
    map->lastX[7] = 0;
    EXPECT_EQ(Event(30007, 0, 0, 1, 3), 1);
    EXPECT_EQ(Where(7), (Spot{111, 210}));
    // A step onto another object is refused before anything changes.
    ASSERT_EQ(Event(8, 112, 210, 0, 5, 11, 0, 0, "Other"), 1);
    EXPECT_EQ(Event(30007, 0, 0, 1, 3), 0);
    EXPECT_EQ(Where(7), (Spot{111, 210}));
    EXPECT_STREQ(name, "");
    EXPECT_EQ(Asked(), std::vector<int>{7});
    // A step out of the window is dropped.
    ASSERT_EQ(Event(10, 159, 230, 0, 5, 11, 0, 0, "Edge"), 1);
    EXPECT_EQ(Event(30010, 0, 0, 1, 3), 0);
    EXPECT_EQ(Where(10), (Spot{159, 230}));
    EXPECT_EQ(map->lastX[10], 159);
}

TEST_F(ObjectEventTest, TheLocalPlayersCellIsGuarded) {
    ASSERT_EQ(Event(1, 119, 217, 0, 5, 1, 0, 0, "Hero"), 1);
    ASSERT_EQ(Event(7, 118, 217, 0, 5, 11, 0, 0, "Slime"), 1);
    // Another object's short step onto the player is refused before anything changes.
    EXPECT_EQ(Event(30007, 0, 0, 1, 3), 0);
    EXPECT_EQ(Where(7), (Spot{118, 217}));
    EXPECT_EQ(Asked(), std::vector<int>{7});
    // A full event onto the player removes the object from its old cell and places nothing.
    EXPECT_EQ(Event(7, 119, 217, 1, 3, 11, 0, 0, "Slime"), 0);
    EXPECT_EQ(Where(7), kNowhere);
    EXPECT_EQ(Where(1), (Spot{119, 217}));
    EXPECT_EQ(Asked(), std::vector<int>{7});
    // The player's own short step onto an occupied cell is not refused up front, but is not
    // written either.
    ASSERT_EQ(Event(8, 120, 217, 0, 5, 11, 0, 0, "Other"), 1);
    EXPECT_EQ(Event(30001, 0, 0, 1, 3), 0);
    EXPECT_EQ(Where(1), kNowhere);
    EXPECT_TRUE(Asked().empty());
}

TEST_F(ObjectEventTest, LeaveEvents) {
    // A living object: slot emptied, its floating text deleted, the name erased.
    ASSERT_EQ(Event(7, 110, 210, 0, 5, 11, 0, 0, "Slime"), 1);
    PutText(3, 7);
    Cell(110, 210).ownerChat = 3;
    EXPECT_EQ(Event(7, -1, -1, 0, 0, 0, 0, 0, "Slime"), 0);
    EXPECT_EQ(Where(7), kNowhere);
    EXPECT_EQ(game->floatingTexts[3], nullptr);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(map->lastX[7], 0);
    EXPECT_TRUE(Asked().empty());

    // A still corpse the tables hold: it starts to decay and the server is asked.
    ASSERT_EQ(map->SetCorpse(8, 112, 212, 11, 3, 0, 0, 0, 0, 0, 0, "Dead"), 1);
    PutText(4, 8);
    Cell(112, 212).corpseChat = 4;
    EXPECT_EQ(Event(8, -1, -1, 0, 0, 0, 0, 0, "Dead"), 0);
    EXPECT_EQ(Cell(112, 212).corpseFrame, 0);
    EXPECT_EQ(Cell(112, 212).corpseType, 11);
    EXPECT_EQ(game->floatingTexts[4], nullptr);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(Asked(), std::vector<int>{8});

    // Found by a scan without a hint: a corpse decays without asking.
    ASSERT_EQ(map->SetCorpse(9, 113, 213, 11, 3, 0, 0, 0, 0, 0, 0, "Dead2"), 1);
    map->lastX[9] = map->lastY[9] = 0;
    EXPECT_EQ(Event(9, -1, -1, 0, 0, 0, 0, 0, "Dead2"), 0);
    EXPECT_EQ(Cell(113, 213).corpseFrame, 0);
    EXPECT_TRUE(Asked().empty());

    // Nothing found: the name erased and the server asked.
    EXPECT_EQ(Event(11, -1, -1, 0, 0, 0, 0, 0, "Ghost"), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(Asked(), std::vector<int>{11});
}

TEST_F(ObjectEventTest, DyingObjectsBecomeCorpses) {
    // A step onto a cell whose living object is dying turns that object into the cell's corpse.
    ASSERT_EQ(Event(7, 110, 210, 10, 5, 11, 0, 0, "Slime"), 1);
    Cell(110, 210).ownerChat = 6;
    Cell(110, 210).ownerEffect = 1;
    ASSERT_EQ(Event(8, 111, 210, 0, 5, 12, 0, 0, "Orc"), 1);
    host::SetClock(100900);
    EXPECT_EQ(Event(8, 110, 210, 1, 7, 12, 0, 0, "Orc"), 1);
    const CTile& t = Cell(110, 210);
    EXPECT_EQ(t.ownerId, 8);
    EXPECT_EQ(t.corpseId, 7);
    EXPECT_EQ(t.corpseType, 11);
    EXPECT_EQ(t.corpseFrame, -1);
    EXPECT_EQ(t.corpseChat, 6);
    EXPECT_EQ(t.corpseFrameTime, 100900u);
    EXPECT_STREQ(t.corpseName, "Slime");
    EXPECT_EQ(t.ownerChat, 0);  // the orc brought no text
    EXPECT_EQ(map->lastX[7], -110);
    EXPECT_EQ(map->lastY[7], -210);

    // The corpse moves when its object is re-placed with the corpse flag.
    EXPECT_EQ(Event(7, 112, 210, 0, 5, 11, 0, 1, "Slime"), 1);
    EXPECT_EQ(Where(7, true), (Spot{112, 210}));
    EXPECT_EQ(Cell(110, 210).corpseType, 0);
    EXPECT_EQ(Cell(112, 210).corpseChat, 6);
    EXPECT_EQ(map->lastX[7], -112);
    // A dead object is not written into a cell whose living slot is taken.
    EXPECT_EQ(Event(9, 110, 210, 0, 5, 13, 0, 1, "Bat"), 0);
    EXPECT_EQ(Cell(110, 210).corpseType, 0);
    EXPECT_EQ(Cell(110, 210).ownerId, 8);
}

TEST_F(ObjectEventTest, RefreshKeepsTheActionAndRestartsTheEffect) {
    ASSERT_EQ(Event(7, 110, 210, 1, 3, 11, 0x10, 0, "Slime", 3), 1);
    CTile& t = Cell(110, 210);
    EXPECT_EQ(t.ownerEffect, 1);
    EXPECT_EQ(t.ownerEffectLimit, 13);
    t.ownerFrame = 5;
    t.ownerEffectFrame = 9;
    host::SetClock(100700);
    EXPECT_EQ(Event(7, 110, 210, 100, 4, 11, 0x20, 0, "", 0, 0x80), 1);
    EXPECT_EQ(t.ownerAction, 1);
    EXPECT_EQ(t.ownerFrame, 5);
    EXPECT_EQ(t.ownerStatus, 0x80u);
    EXPECT_EQ(t.ownerAppr[3], 0x20);
    EXPECT_EQ(t.ownerEffect, 2);
    EXPECT_EQ(t.ownerEffectFrame, 0);
    EXPECT_EQ(t.ownerEffectLimit, 11);
    EXPECT_EQ(t.ownerEventTime, 100700u);
    EXPECT_STREQ(name, "Slime");
    // A move carries the effect counters; appearance word 4 without an effect removes it.
    t.ownerEffectFrame = 6;
    EXPECT_EQ(Event(7, 111, 210, 1, 3, 11, 0x20, 0, "Slime"), 1);
    EXPECT_EQ(Cell(111, 210).ownerEffectFrame, 6);
    EXPECT_EQ(Event(7, 112, 210, 1, 3, 11, 0x0F, 0, "Slime"), 1);
    EXPECT_EQ(Cell(112, 210).ownerEffect, 0);
    // A short step takes the stored look, not the event's.
    EXPECT_EQ(Event(30007, 0, 0, 1, 3, 50, 0x10, 0, "", 0, 0x1234), 1);
    EXPECT_EQ(Cell(113, 210).ownerType, 11);
    EXPECT_EQ(Cell(113, 210).ownerStatus, 0u);
}

TEST_F(ObjectEventTest, CorpsesOfCellBlocks) {
    ASSERT_EQ(map->SetCorpse(20, 110, 210, 1, 3, 1, 2, 3, 4, 5, 6, "Fallen"), 1);
    Cell(110, 210).corpseChat = 9;
    // The same player's corpse two cells away moves.
    ASSERT_EQ(map->SetCorpse(20, 112, 210, 1, 3, 1, 2, 3, 4, 5, 6, "Fallen"), 1);
    EXPECT_EQ(Cell(110, 210).corpseType, 0);
    EXPECT_STREQ(Cell(110, 210).corpseName, "");
    const CTile& t = Cell(112, 210);
    EXPECT_EQ(t.corpseFrame, -1);
    EXPECT_EQ(t.corpseAppr[3], 4);
    EXPECT_EQ(t.corpseStatus, 6u);
    EXPECT_EQ(map->lastX[20], -112);
    // Far away: found by the scan of the whole window.
    ASSERT_EQ(map->SetCorpse(20, 140, 240, 1, 3, 1, 2, 3, 4, 5, 6, "Fallen"), 1);
    EXPECT_EQ(Cell(112, 210).corpseType, 0);
    EXPECT_EQ(Where(20, true), (Spot{140, 240}));
    // Outside the window: every corpse of the name goes.
    EXPECT_EQ(map->SetCorpse(20, 99, 240, 1, 3, 1, 2, 3, 4, 5, 6, "Fallen"), 0);
    EXPECT_EQ(Where(20, true), kNowhere);
    // Ids past the tables lay a corpse without a hint.
    EXPECT_EQ(map->SetCorpse(40000, 120, 220, 12, 3, 0, 0, 0, 0, 0, 0, "Big"), 1);
    EXPECT_EQ(Cell(120, 220).corpseType, 12);
}

TEST_F(ObjectEventTest, FloatingTextsFindTheirObject) {
    ASSERT_EQ(Event(7, 110, 210, 0, 5, 11, 0, 0, "Slime"), 1);
    ASSERT_EQ(map->SetCorpse(8, 140, 240, 11, 3, 0, 0, 0, 0, 0, 0, "Dead"), 1);
    EXPECT_EQ(map->AttachChatToObject(7, 113, 213, 5), 1);
    EXPECT_EQ(Cell(110, 210).ownerChat, 5);
    EXPECT_EQ(map->AttachChatToObject(7, -10, -10, 6), 1);
    EXPECT_EQ(Cell(110, 210).ownerChat, 6);
    EXPECT_EQ(map->AttachChatToObject(8, 110, 210, 7), 1);  // beyond the 9 x 9 cells: whole window
    EXPECT_EQ(Cell(140, 240).corpseChat, 7);
    EXPECT_EQ(map->AttachChatToObject(7, 99, 210, 8), 0);
    EXPECT_EQ(Cell(110, 210).ownerChat, 6);
    EXPECT_EQ(map->AttachChatToObject(9, -10, -10, 8), 0);
}

TEST_F(ObjectEventTest, NothingHappensBeforeAMapIsEntered) {
    map->Reset();
    EXPECT_EQ(Event(7, 110, 210, 0, 5, 11, 0, 0, "Slime"), 0);
    EXPECT_EQ(Event(30007, 0, 0, 1, 3), 0);
    EXPECT_EQ(Event(7, -1, -1, 0), 0);
    EXPECT_TRUE(Asked().empty());
}

}  // namespace
