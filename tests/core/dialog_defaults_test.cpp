/*
 * Checks the state a game's dialogs start in, and the draw-order entries the two panels get. The
 * fixture makes the game before each test, so the first two tests read its dialogs, dialogOrder
 * and dialogEnabled before anything is opened. The table kDialogDefaults is held against the
 * dialogs by id: an id in the table must have a width, and one outside it must have an all-zero
 * rectangle.
 */
#include <gtest/gtest.h>
#include <set>
#include "core/game.h"
#include "kit/game_fixture.h"

namespace {

class DialogDefaultsTest : public qvtest::GameTest {
protected:
    void SetUp() override {
        qvtest::GameTest::SetUp();
        MakeGame();
    }
};

TEST_F(DialogDefaultsTest, RectanglesAsWrittenDown) {
    struct Row {
        int id, x, y, width, height;
    };
    const Row rows[] = {
        {DLG_CHARACTER, 110, 90, 270, 376},   {DLG_INVENTORY, 460, 270, 225, 185},
        {DLG_GUIDE_MAP, 671, 0, 128, 128},    {DLG_FISHING, 273, 301, 263, 100},
        {DLG_GAUGE_PANEL, 0, 434, 157, 53},   {DLG_ICON_PANEL, 0, 548, 799, 52},
        {DLG_NPC_CONTEXT, 80, 60, 291, 413},  {DLG_RESURRECT, 265, 160, 270, 105},
        {DLG_SERVER_PANEL, 280, 110, 400, 200},
    };
    for (const Row& r : rows) {
        const CDialogBox& d = game->dialogs[r.id];
        EXPECT_EQ(d.x, r.x) << r.id;
        EXPECT_EQ(d.y, r.y) << r.id;
        EXPECT_EQ(d.width, r.width) << r.id;
        EXPECT_EQ(d.height, r.height) << r.id;
    }
    EXPECT_EQ(game->dialogs[DLG_WAREHOUSE].v[0], 13);
    EXPECT_EQ(game->dialogs[DLG_ITEM_FUSION].v[0], -1);
    EXPECT_EQ(game->dialogs[DLG_ITEM_FUSION].v[1], -1);
    EXPECT_EQ(game->dialogs[DLG_ITEM_FUSION].v[2], 0);
}

TEST_F(DialogDefaultsTest, UnusedIdsStayZeroAndNothingIsOpen) {
    std::set<int> listed;
    for (int i = 0; i < kDialogDefaultCount; ++i) {
        // insert reports false for an id already in the set, so a repeated row fails here. The
        // size below is then the number of rows, 47.
        EXPECT_TRUE(listed.insert(kDialogDefaults[i].id).second) << "id twice: " << int(kDialogDefaults[i].id);
    }
    EXPECT_EQ(listed.size(), 47u);
    for (int id = 0; id < DIALOG_COUNT; ++id) {
        const CDialogBox& d = game->dialogs[id];
        if (listed.count(id)) {
            EXPECT_GT(d.width, 0) << id;
            continue;
        }
        // An id without a row must be one of these. Dropping the row of id 50, for example, fails
        // here.
        EXPECT_TRUE(id == 0 || (id >= 43 && id <= 49) || (id >= 52 && id <= 54) || id >= 58) << id;
        // The OR is zero only if the four values are all zero.
        EXPECT_EQ(d.x | d.y | d.width | d.height, 0) << id;
    }
    for (int i = 0; i < DIALOG_COUNT; ++i) {
        EXPECT_EQ(game->dialogOrder[i], 0) << i;
        EXPECT_EQ(game->dialogEnabled[i], 0) << i;
    }
}

TEST_F(DialogDefaultsTest, PanelsTakeTheLastTwoDrawOrderEntries) {
    game->PlacePanelDialogs();
    EXPECT_EQ(game->dialogOrder[59], DLG_ICON_PANEL);
    EXPECT_EQ(game->dialogOrder[60], DLG_GAUGE_PANEL);
    for (int i = 0; i <= 58; ++i) EXPECT_EQ(game->dialogOrder[i], 0) << i;
}

}  // namespace
