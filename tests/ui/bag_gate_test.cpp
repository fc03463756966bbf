// The gate before a bag item is used, dropped or given.
#include <gtest/gtest.h>
#include "core/item.h"
#include "kit/game_fixture.h"

namespace {

class BagGateTest : public qvtest::GameTest {
protected:
    CGame& Game() {
        CGame& g = MakeGame();
        g.bagItems[3] = new CItem;
        return g;
    }
    const char* NewestLowerLine() { return game->bottomEventLines[EVENT_LINES_PER_LIST - 1].text; }
};

TEST_F(BagGateTest, SilentRefusals) {
    CGame& g = Game();
    EXPECT_EQ(g.CanUseBagItem(3), 1);
    // Place 2 was given no item, while -1 and 1000 lie outside the bag.
    for (int index : {-1, 2, 50, 1000}) EXPECT_EQ(g.CanUseBagItem(index), 0) << index;
    g.motionCommand = -1;
    EXPECT_EQ(g.CanUseBagItem(3), 0);
    // Each condition is undone before the next is set, so every refusal has a single cause.
    g.motionCommand = 0;
    g.teleportPending = 1;
    EXPECT_EQ(g.CanUseBagItem(3), 0);
    g.teleportPending = 0;
    g.itemInUse[3] = 1;
    EXPECT_EQ(g.CanUseBagItem(3), 0);
    // Checked once at the end, this covers all the refusals above: none of them wrote a line.
    EXPECT_STREQ(NewestLowerLine(), "");
}

TEST_F(BagGateTest, SlatesAndUnfinishedTransactions) {
    CGame& g = Game();
    g.bagItems[3]->frame = 155;
    g.slateActive = 1;
    // The slate is already active here too, so this also fixes the order: the map refusal is
    // reported before the one about another slate.
    g.mapIndex = 36;
    EXPECT_EQ(g.CanUseBagItem(3), 0);
    EXPECT_STREQ(NewestLowerLine(), "You cannot use it right here.");
    g.mapIndex = 3;
    EXPECT_EQ(g.CanUseBagItem(3), 0);
    EXPECT_STREQ(NewestLowerLine(), "You're already using another slate.");
    g.slateActive = 0;
    for (int id : {DLG_QUANTITY, DLG_NPC_ACTION, DLG_SELL_REPAIR, DLG_SKILL, DLG_EXCHANGE, DLG_SELL_LIST,
                   DLG_ITEM_DROP_CONFIRM}) {
        g.dialogEnabled[id] = 1;
        EXPECT_EQ(g.CanUseBagItem(3), 0) << id;
        EXPECT_STREQ(NewestLowerLine(), "Item transaction not finished.");
        // Closed again so that the next id is tested alone.
        g.dialogEnabled[id] = 0;
    }
    // The same item passes once the slate and the dialogs are cleared.
    EXPECT_EQ(g.CanUseBagItem(3), 1);
}

}  // namespace
