// Every dialog, on every page a player can meet, has a way out: the right press where it closes
// the dialog, else the page's own button or row. Each case opens the page as its opener leaves
// it, draws a frame, uses the way out with the mouse and expects the dialog closed.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "ui/dialog_routes.h"
#include "ui/pages_fixture.h"

namespace {

class WayOutTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        game->isCitizen = 1;
        game->guildRank = -1;
        game->skillMastery[4] = 20;  // the magic shop opens as itself
    }
    void Draw() { game->DrawDialogs(0, 0, 0, 0); }
    // A right press at a point of the dialog, well after the last one.
    void RightPressIn(int id, int cx, int cy) {
        host::AdvanceClock(1000);
        game->gameFrameTime = host::timeGetTime();
        game->DialogMouseDown(game->dialogs[id].x + cx, game->dialogs[id].y + cy, 2);
    }
    void RightPressInMiddle(int id) { RightPressIn(id, game->dialogs[id].width / 2, game->dialogs[id].height / 2); }
    void Queue(int kind) {
        char record[20] = "Applicant";
        game->QueueGuildEvent(record, kind);
    }
    // Closes whatever is open but the two panels, which are never taken away.
    void CloseAllButPanels() {
        for (int id = 1; id < DIALOG_COUNT; ++id) {
            if (id != DLG_GAUGE_PANEL && id != DLG_ICON_PANEL && IsOpen(id)) game->CloseDialog(id);
        }
    }
};

// The dialogs the right press closes, on the page they open on.
TEST_F(WayOutTest, TheRightPressClosesEveryDialogThatItCloses) {
    for (int id = 1; id < DIALOG_COUNT; ++id) {
        const DialogRoute& route = DialogRouteFor(id);
        // The two panels are never taken away; record 39 is never shown.
        if (id == DLG_GAUGE_PANEL || id == DLG_ICON_PANEL || id == DLG_NPC_CONTEXT) continue;
        if (!route.click && route.draw.index() == 0) continue;
        int mode = 0;
        if (id == DLG_SELL_REPAIR) mode = 1;
        if (id == DLG_ITEM_UPGRADE) mode = 2;
        if (!RightPressCloses(route, static_cast<int8_t>(mode))) continue;
        game->OpenDialog(id, static_cast<int8_t>(mode), 0, 0, nullptr);
        ASSERT_TRUE(IsOpen(id)) << id;
        Draw();
        RightPressInMiddle(id);
        EXPECT_FALSE(IsOpen(id)) << id;
        // What opened beside it (the bag beside the warehouse) goes the same way.
        CloseAllButPanels();
    }
}

// The pages the right press leaves open, each with its own way out.
TEST_F(WayOutTest, EveryPageTheRightPressLeavesHasItsButton) {
    struct Case {
        const char* page;
        int id, mode;
        std::function<void(CGame&)> prepare;
        int cx, cy;  // the way out, relative to the dialog
    };
    auto none = [](CGame&) {};
    const Case cases[] = {
        {"spare notice", DLG_SPARE_NOTICE, 0, none, 150, 137},
        {"battle area warning", DLG_BATTLE_AREA, 0, none, 150, 137},
        {"guild notice: admission request, accepted", DLG_GUILD_NOTICE, 0, [this](CGame&) { Queue(1); }, 60, 300},
        {"guild notice: withdrawal request, refused", DLG_GUILD_NOTICE, 0, [this](CGame&) { Queue(2); }, 190, 300},
        {"guild notice: joined", DLG_GUILD_NOTICE, 0, [this](CGame&) { Queue(3); }, 190, 300},
        {"guild notice: refused", DLG_GUILD_NOTICE, 0, [this](CGame&) { Queue(4); }, 190, 300},
        {"guild notice: withdrew", DLG_GUILD_NOTICE, 0, [this](CGame&) { Queue(5); }, 190, 300},
        {"guild notice: withdrawal refused", DLG_GUILD_NOTICE, 0, [this](CGame&) { Queue(6); }, 190, 300},
        {"guild notice: dissolved", DLG_GUILD_NOTICE, 0, [this](CGame&) { Queue(7); }, 190, 300},
        {"stat points", DLG_LEVEL_UP, 0, none, 190, 300},
        {"fishing", DLG_FISHING, 0, none, 200, 80},
        {"exchange, preparing", DLG_EXCHANGE, 1, none, 480, 320},
        {"exchange, agreed with the question closed", DLG_EXCHANGE, 2, none, 480, 320},
        {"party invitation", DLG_PARTY, 1, none, 190, 300},
        {"party: waiting for the invited", DLG_PARTY, 3, none, 190, 300},
        {"war duty, soldier", DLG_CRUSADE_ROLE, 1, [](CGame& g) { g.crusadeMode = 1; }, 135, 157},
        {"war duty, commander", DLG_CRUSADE_ROLE, 1,
         [](CGame& g) {
             g.crusadeMode = 1;
             g.guildRank = 0;
         },
         135, 157},
        {"war duty after the war", DLG_CRUSADE_ROLE, 1, [](CGame& g) { g.crusadeMode = 0; }, 135, 157},
        {"war duty given", DLG_CRUSADE_ROLE, 2, [](CGame& g) { g.crusadeDuty = 1; }, 190, 300},
        {"upgrade with points", DLG_ITEM_UPGRADE, 1, none, 190, 300},
        {"upgrade succeeded", DLG_ITEM_UPGRADE, 3, [](CGame& g) { g.dialogs[DLG_ITEM_UPGRADE].v[0] = 3; }, 190, 300},
        {"upgrade failed", DLG_ITEM_UPGRADE, 4, [](CGame& g) { g.dialogs[DLG_ITEM_UPGRADE].v[0] = 3; }, 190, 300},
        {"upgrade menu", DLG_ITEM_UPGRADE, 5, none, 190, 300},
        {"upgrade with stones", DLG_ITEM_UPGRADE, 6, none, 190, 300},
        {"upgrade: item lost", DLG_ITEM_UPGRADE, 7, none, 190, 300},
        {"upgrade: no more", DLG_ITEM_UPGRADE, 8, none, 190, 300},
        {"upgrade: not possible", DLG_ITEM_UPGRADE, 9, none, 190, 300},
        {"upgrade: no points", DLG_ITEM_UPGRADE, 10, none, 190, 300},
        {"upgrade: item gone before its verdict", DLG_ITEM_UPGRADE, 4, none, 190, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        PutBag(3, "Sword");
        game->bagItems[3]->equipPos = 8;
        CDialogBox& box = OpenAt(c.id, c.mode, 120, 100);
        box.mode = static_cast<int8_t>(c.mode);
        c.prepare(*game);
        ASSERT_TRUE(IsOpen(c.id));
        Draw();
        RightPressInMiddle(c.id);
        ASSERT_TRUE(IsOpen(c.id)) << "the right press leaves this page";
        ClickIn(c.id, c.cx, c.cy);
        EXPECT_FALSE(IsOpen(c.id));
        CloseAllButPanels();
        while (game->guildRequests[0].kind != 0) game->PopGuildEvent();
        game->guildRank = -1;
    }
}

}  // namespace
