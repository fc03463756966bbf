// Prophecy slates with the whole client: the four pieces dragged from the bag into the slate
// dialog and cast join into a whole slate, or break; a whole slate used from the bag puts its
// effect on the player until it wears off.
#include "world_fixture.h"
#include "core/dialog_box.h"
#include "world/notify_ids.h"
#include "world/owner_types.h"

namespace {

using namespace e2e;

class SlateTest : public WorldTest {
protected:
    // Four pieces into the bag, dragged into the slate dialog opened by a double click on one
    // (which wants free hands: the sword comes off, as the character window takes it off).
    bool PlacePieces() {
        for (int k = 0; k < MAX_BAG_ITEMS; ++k)
            if (game->bagItems[k] && game->itemEquipped[k] && std::strcmp(game->bagItems[k]->name, "ShortSword") == 0)
                game->ReleaseEquippedItem(k);
        std::vector<int> slots;
        for (const char* piece : world::SlatePieces()) {
            const int slot = gameServer.WithWorld([&](world::World& w) { return w.PutInBag(kCharacter, world::Item{piece, 1, 1}); });
            if (slot < 0 || !Play([&] { return game->bagItems[slot] != nullptr; })) return false;
            slots.push_back(slot);
        }
        DoubleClickBagItem(slots[0]);
        if (!game->dialogEnabled[DLG_SLATE_COMBINE]) return ADD_FAILURE() << "no slate dialog", false;
        const CDialogBox& box = game->dialogs[DLG_SLATE_COMBINE];
        for (int slot : slots) DragBagItem(slot, box.x + 90, box.y + 90);
        for (int k = 0; k < 4; ++k)
            if (box.v[k] != slots[static_cast<size_t>(k)]) return ADD_FAILURE() << "piece " << k << " not placed", false;
        return true;
    }
    // "Casting": the slate shakes for about four seconds, then the request goes and the dialog closes.
    bool Cast() {
        ClickIn(DLG_SLATE_COMBINE, 140, 157);
        if (game->dialogs[DLG_SLATE_COMBINE].mode != 2) return ADD_FAILURE() << "not casting", false;
        return Play([&] { return game->dialogEnabled[DLG_SLATE_COMBINE] == 0; }, 2000);
    }
    int Outcomes() { return SentCount(MSG_NOTIFY, NOTE_SLATE_COMPLETED) + SentCount(MSG_NOTIFY, NOTE_SLATES_BROKEN); }
    int WholeSlates() {
        int n = 0;
        for (const char* slate : world::WholeSlates()) n += BagCount(slate);
        return n;
    }
    int WholeSlateSlot() {
        for (int k = 0; k < 50; ++k)
            for (const char* slate : world::WholeSlates())
                if (game->bagItems[k] && std::strcmp(game->bagItems[k]->name, slate) == 0) return k;
        return -1;
    }
};

TEST_F(SlateTest, PiecesJoinIntoASlateOrBreak) {
    ASSERT_TRUE(EnterWorld());
    int joined = 0, broken = 0;
    for (int round = 0; round < 10 && (joined == 0 || broken == 0); ++round) {
        ASSERT_TRUE(PlacePieces()) << "round " << round;
        ASSERT_TRUE(Cast());
        ASSERT_TRUE(Play([&] { return Outcomes() == round + 1; }));
        ASSERT_EQ(RequestsOf(MSG_COMMAND, CMD_COMBINE_SLATES).size(), static_cast<size_t>(round + 1));
        // The pieces are gone either way; a whole slate only when they joined.
        ASSERT_TRUE(Play([&] { return BagCount("SlatePiece1") + BagCount("SlatePiece4") == 0; }));
        for (const char* piece : world::SlatePieces()) EXPECT_EQ(ServerBagCount(piece), 0);
        if (SentCount(MSG_NOTIFY, NOTE_SLATE_COMPLETED) > joined) ++joined;
        else ++broken;
        ASSERT_TRUE(Play([&] { return WholeSlates() == joined; }));
    }
    EXPECT_GE(joined, 1);
    EXPECT_GE(broken, 1);
}

TEST_F(SlateTest, AWholeSlatesEffectLastsItsWhile) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_GE(gameServer.WithWorld([](world::World& w) { return w.PutInBag(kCharacter, world::Item{"SlateOfJustice", 1, 1}); }), 0);
    ASSERT_TRUE(Play([&] { return WholeSlateSlot() >= 0; }));
    DoubleClickBagItem(WholeSlateSlot());
    ASSERT_TRUE(Play([&] { return game->slateActive == 1; }));
    EXPECT_EQ(WholeSlateSlot(), -1);
    EXPECT_EQ(ServerBagCount("SlateOfJustice"), 0);
    // Invincible: an orc's blow takes nothing.
    const int hp = ServerCharacter().hp;
    const uint16_t orc = gameServer.WithWorld([&](world::World& w) { return w.SpawnAt("torvale", 14, game->playerX + 1, game->playerY); });
    const uint16_t own = Body().id;
    gameServer.WithWorld([&](world::World& w) { w.Strike(own, 30, orc, false); });
    EXPECT_EQ(ServerCharacter().hp, hp);
    // A second slate waits until the first has worn off.
    ASSERT_GE(gameServer.WithWorld([](world::World& w) { return w.PutInBag(kCharacter, world::Item{"SlateOfWisdom", 1, 1}); }), 0);
    ASSERT_TRUE(Play([&] { return WholeSlateSlot() >= 0; }));
    DoubleClickBagItem(WholeSlateSlot());
    RunFrames(2);
    EXPECT_EQ(RequestsOf(MSG_COMMAND, CMD_USE_ITEM).size(), 1u);
    Ticks(world::Rules().slateEffectTicks);
    ASSERT_TRUE(Play([&] { return game->slateActive == 0; }));
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_SLATE_EFFECT_ENDED), 1);
    gameServer.WithWorld([&](world::World& w) { w.Strike(own, 5, orc, false); });
    EXPECT_EQ(ServerCharacter().hp, hp - 5);
}

}  // namespace
