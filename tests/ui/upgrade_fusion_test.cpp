// The item upgrade and fusion dialogs: the points an upgrade needs, its five seconds and its
// request, the menu; the fusion preview lines, the boxes, the request and the results.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "host/clock.h"
#include "ui/fusion.h"
#include "ui/pages_fixture.h"

namespace {

constexpr int UX = 140, UY = 110;
constexpr int FX = 310, FY = 120;

class UpgradeTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        OpenAt(DLG_ITEM_UPGRADE, 5, UX, UY);
        Sent();
    }
    void Click(int dx, int dy) { game->DlgBoxClick_ItemUpgradeDlg(UX + dx, UY + dy); }
    void Drop(int index) {
        game->dragId = static_cast<int16_t>(index);
        game->DlgBoxDrop_ItemUpgradeDlg();
    }
    int Page() { return Box(DLG_ITEM_UPGRADE).mode; }
    CItem* Wearable(int index, const char* name, int level, int equipPos = EQUIP_WEAPON) {
        CItem* item = PutBag(index, name);
        item->equipPos = static_cast<uint8_t>(equipPos);
        item->attribute = static_cast<uint32_t>(level) << 28;
        return item;
    }
};

TEST_F(UpgradeTest, MajesticUpgradeNeedsItsPoints) {
    struct Case {
        const char* name;
        int equipPos, level, points;
        bool starts;
    } cases[] = {
        {"Sword", EQUIP_WEAPON, 3, 5, true},
        {"Sword", EQUIP_WEAPON, 3, 4, false},
        {"Sword", EQUIP_WEAPON, 0, 2, true},
        {"Sword", EQUIP_WEAPON, 9, 17, false},  // needs 18
        {"AngelicPandent(STR)", EQUIP_SLOT11, 0, 9, false},
        {"AngelicPandent(STR)", EQUIP_SLOT11, 0, 10, true},
        {"AngelicPandent(MAG)", EQUIP_SLOT11, 12, 12, true},  // from level 10 on, the level itself
        {"AngelicPandent(DEX)", EQUIP_SLOT10, 0, 2, true},    // not above 10: the general rule
    };
    for (const Case& c : cases) {
        CDialogBox& box = Box(DLG_ITEM_UPGRADE);
        box.mode = 1;
        game->itemInUse[4] = 0;
        box.v[0] = -1;
        Wearable(4, c.name, c.level, c.equipPos);
        Drop(4);
        ASSERT_EQ(box.v[0], 4);
        game->upgradePoints = c.points;
        Click(30, 292);
        EXPECT_EQ(Page() == 2, c.starts) << c.name << " level " << c.level << " points " << c.points;
    }
}

TEST_F(UpgradeTest, TheRequestLeavesFiveSecondsAfterTheStart) {
    Box(DLG_ITEM_UPGRADE).mode = 6;
    Wearable(7, "Sword", 1);
    Click(30, 292);  // no item yet
    EXPECT_EQ(Page(), 6);
    Drop(7);
    Click(104, 312);
    ASSERT_EQ(Page(), 2);
    host::AdvanceClock(4999);
    game->DlgBoxDraw_ItemUpgradeDlg(0, 0);
    EXPECT_TRUE(Sent().empty());
    host::AdvanceClock(1);
    game->DlgBoxDraw_ItemUpgradeDlg(0, 0);
    game->DlgBoxDraw_ItemUpgradeDlg(0, 0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_UPGRADE_ITEM);
    EXPECT_EQ(sent[0].Value(2), 7);
    // The item destroyed by a failure: the page says so.
    Box(DLG_ITEM_UPGRADE).mode = 4;
    delete game->bagItems[7];
    game->bagItems[7] = nullptr;
    game->DlgBoxDraw_ItemUpgradeDlg(0, 0);
    EXPECT_EQ(Page(), 7);
    Click(154, 292);  // the top edge is outside
    EXPECT_TRUE(IsOpen(DLG_ITEM_UPGRADE));
    Click(228, 311);
    EXPECT_FALSE(IsOpen(DLG_ITEM_UPGRADE));
}

// The working page is never a trap: a request held back while a teleport is pending goes once it
// can, a verdict naming a slot already emptied shows the loss, and with a silent server the right
// press leaves the page.
TEST_F(UpgradeTest, TheWorkingPageCanAlwaysBeLeft) {
    CDialogBox& box = Box(DLG_ITEM_UPGRADE);
    box.mode = 6;
    Wearable(7, "Sword", 1);
    Drop(7);
    Click(30, 292);
    ASSERT_EQ(Page(), 2);
    game->teleportPending = 1;
    host::AdvanceClock(5000);
    game->DlgBoxDraw_ItemUpgradeDlg(0, 0);
    EXPECT_TRUE(Sent().empty());
    game->teleportPending = 0;
    game->DlgBoxDraw_ItemUpgradeDlg(0, 0);
    game->DlgBoxDraw_ItemUpgradeDlg(0, 0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_UPGRADE_ITEM);

    // The server removed the item before its verdict.
    delete game->bagItems[7];
    game->bagItems[7] = nullptr;
    Dispatch(Notice(NOTE_ITEM_UPGRADE_RESULT, 20).U16(6, 7).U32(8, 0x20000000));
    EXPECT_EQ(Page(), 4);
    game->DlgBoxDraw_ItemUpgradeDlg(0, 0);
    EXPECT_EQ(Page(), 7);
    // Not waiting: the same verdict leaves the page alone.
    box.mode = 5;
    Dispatch(Notice(NOTE_ITEM_UPGRADE_RESULT, 20).U16(6, 7).U32(8, 0x20000000));
    EXPECT_EQ(Page(), 5);

    // No answer at all: the right press closes the working page.
    box.mode = 2;
    host::AdvanceClock(300);
    game->gameFrameTime = host::timeGetTime();
    EXPECT_EQ(game->DialogMouseDown(UX + 10, UY + 10, 2), 1);
    EXPECT_FALSE(IsOpen(DLG_ITEM_UPGRADE));
}

TEST_F(UpgradeTest, MenuAndDrops) {
    Wearable(3, "Sword", 0);
    Drop(3);  // the menu takes no item
    EXPECT_EQ(Box(DLG_ITEM_UPGRADE).v[0], -1);
    Click(100, 105);
    EXPECT_EQ(LowerLine(), "Stone of Tessik or Dalvor is not present.");
    EXPECT_EQ(Page(), 5);
    PutBag(10, "Stone", ITEMKIND_STACK, 3, 129)->sprite = 6;
    PutBag(11, "Stone", ITEMKIND_STACK, 1, 129)->sprite = 6;
    Click(100, 105);
    ASSERT_EQ(Page(), 6);
    EXPECT_EQ(Box(DLG_ITEM_UPGRADE).v[1], 0);
    EXPECT_EQ(Box(DLG_ITEM_UPGRADE).v[2], 2);  // each stack counts once
    // A second item replaces the first and frees it; an item that cannot be worn is ignored.
    Drop(3);
    Wearable(5, "Shield", 0, EQUIP_SHIELD);
    Drop(5);
    EXPECT_EQ(Box(DLG_ITEM_UPGRADE).v[0], 5);
    EXPECT_EQ(game->itemInUse[3], 0);
    EXPECT_EQ(game->itemInUse[5], 1);
    PutBag(6, "Apple", ITEMKIND_EAT);
    Drop(6);
    EXPECT_EQ(Box(DLG_ITEM_UPGRADE).v[0], 5);
    Click(154, 300);  // cancel frees the item
    EXPECT_FALSE(IsOpen(DLG_ITEM_UPGRADE));
    EXPECT_EQ(game->itemInUse[5], 0);

    OpenAt(DLG_ITEM_UPGRADE, 5, UX, UY);
    Click(100, 125);
    EXPECT_EQ(Page(), 1);
    Box(DLG_ITEM_UPGRADE).mode = 5;
    Click(100, 145);
    EXPECT_FALSE(IsOpen(DLG_ITEM_UPGRADE));
    EXPECT_TRUE(IsOpen(DLG_ITEM_FUSION));
}

class FusionTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        fusionBaseCost = 1500;
        fusionLastResult = 0;
        OpenAt(DLG_ITEM_FUSION, 0, FX, FY);
        Sent();
    }
    void TearDown() override {
        fusionBaseCost = 1500;
        fusionLastResult = 0;
        fusionNeededGold = 0;
        PagesTest::TearDown();
    }
    static uint32_t Primary(int kind, int tier) { return static_cast<uint32_t>(kind) << 20 | tier << 16; }
    CItem* Equipment(int index, uint32_t attribute, int progress = 0) {
        CItem* item = PutBag(index, "Sword");
        item->equipPos = EQUIP_WEAPON;
        item->attribute = attribute;
        item->tierProgress = static_cast<uint16_t>(progress);
        return item;
    }
    void Drop(int index, int side) {
        game->dragId = static_cast<int16_t>(index);
        game->DlgBoxDrop_ItemFusionDlg(side == 0 ? FX + 50 : FX + 200);
    }
    std::vector<std::string> Preview(int* replace = nullptr, int* highest = nullptr) {
        char lines[4][96] = {};
        int r = 0, h = 0;
        const int n = game->DescribeFusionPreview(0, 1, lines, &r, &h);
        if (replace) *replace = r;
        if (highest) *highest = h;
        return std::vector<std::string>(lines, lines + n);
    }
};

TEST_F(FusionTest, PreviewLines) {
    EXPECT_EQ(FusionTierGain(5, 5), 100);
    EXPECT_EQ(FusionTierGain(6, 5), 60);
    EXPECT_EQ(FusionTierGain(7, 5), 35);
    EXPECT_EQ(FusionTierGain(8, 5), 20);
    EXPECT_EQ(FusionTierGain(12, 5), 10);
    struct Case {
        uint32_t main;
        int progress;
        uint32_t sacrifice;
        std::string line;
    } cases[] = {
        {Primary(1, 5), 30, Primary(1, 5), "TIER UP  T5 -> T6  (30%)"},
        {Primary(1, 7), 95, Primary(1, 5), "TIER UP  T7 -> T8  (30%)"},
        {Primary(1, 12), 90, Primary(1, 12), "TIER UP  T12 -> T13  (0%)"},
        {Primary(1, 6), 10, Primary(1, 5), "T6 progress: 10% -> 70%"},
        {Primary(1, 0) & 0, 0, Primary(1, 4), "New stat: "},
        {Primary(1, 13), 0, Primary(1, 4), ": already T13 (max)"},
        {Primary(1, 3), 0, Primary(1, 5), ": T3 -> T5"},
        {Primary(1, 5), 0, Primary(2, 5), "!REPLACE "},
        {Primary(1, 5), 0, 0x30000000, "Upgrade inherited: +0 -> +3"},
    };
    for (const Case& c : cases) {
        Equipment(0, c.main, c.progress);
        Equipment(1, c.sacrifice);
        int replace = 0;
        const auto lines = Preview(&replace);
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        EXPECT_EQ(replace, c.line[0] == '!');
    }
    // Both stats, and the secondary's progress in the high byte.
    Equipment(0, Primary(1, 3) | 2 << 12 | 4 << 8, 20 << 8);
    Equipment(1, Primary(1, 3) | 2 << 12 | 3 << 8);
    int highest = 0;
    const auto lines = Preview(nullptr, &highest);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "T4 progress: 20% -> 80%");
    EXPECT_EQ(highest, 4);
    // A sacrifice without stats gives nothing; a missing item too.
    Equipment(1, 0);
    EXPECT_TRUE(Preview().empty());
    delete game->bagItems[1];
    game->bagItems[1] = nullptr;
    EXPECT_TRUE(Preview().empty());
}

TEST_F(FusionTest, DropsFillTheBoxesAndTheFuseButtonSends) {
    Equipment(2, Primary(1, 5), 30);
    Equipment(3, Primary(2, 4));
    PutBag(4, "Apple", ITEMKIND_EAT);
    Drop(4, 0);
    EXPECT_EQ(LowerLine(), "Only equipment can be fused.");
    game->itemEquipped[2] = 1;
    Drop(2, 1);  // a worn item is no sacrifice
    EXPECT_EQ(LowerLine(), "Unequip the sacrifice first.");
    Drop(2, 0);  // but it may be the main item
    Drop(3, 1);
    CDialogBox& box = Box(DLG_ITEM_FUSION);
    EXPECT_EQ(box.v[0], 2);
    EXPECT_EQ(box.v[1], 3);
    EXPECT_EQ(game->itemInUse[3], 1);
    ClearBack();
    game->DlgBoxDraw_ItemFusionDlg(0, 0);
    EXPECT_GT(TextIn(DLG_ITEM_FUSION, 192, RGB(255, 90, 70)), 0);  // the replace line in red

    const int h = box.height;
    game->DlgBoxClick_ItemFusionDlg(FX + 30, FY + h - 29);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_FUSE_ITEMS);
    EXPECT_EQ(sent[0].Value(2), 2);
    EXPECT_EQ(sent[0].Value(3), 3);
    EXPECT_EQ(sent[0].Value(4), 1);
    EXPECT_EQ(box.mode, 1);
    game->DlgBoxClick_ItemFusionDlg(FX + 30, FY + h - 29);
    EXPECT_TRUE(Sent().empty());  // never twice while one is unanswered

    // Success: the main item takes the new stats; the sacrifice leaves its box.
    game->Notify_FusionResult(2, Primary(2, 6), 0x10000 | 40, 2);
    EXPECT_EQ(box.mode, 0);
    EXPECT_EQ(box.v[1], -1);
    EXPECT_EQ(game->itemInUse[3], 0);
    EXPECT_EQ(game->bagItems[2]->attribute, Primary(2, 6));
    EXPECT_EQ(game->bagItems[2]->tierProgress, 40);
    EXPECT_EQ(game->bagItems[2]->bound, 1);
    EXPECT_EQ(fusionLastResult, 2);
    EXPECT_EQ(LowerLine(), "Item Fusion: TIER UP!");

    // A box clicked gives its item back.
    game->DlgBoxClick_ItemFusionDlg(FX + 30, FY + 60);
    EXPECT_EQ(box.v[0], -1);
    EXPECT_EQ(game->itemInUse[2], 0);
    EXPECT_EQ(fusionLastResult, 0);
}

TEST_F(FusionTest, ResultsAndRefusals) {
    game->Notify_FusionResult(-1, 0, 2500, 0);
    EXPECT_EQ(fusionBaseCost, 2500);
    game->Notify_FusionResult(-1, 0, 0, 0);
    EXPECT_EQ(fusionBaseCost, 2500);
    CItem* item = Equipment(5, Primary(1, 2));
    game->itemInUse[5] = 1;
    game->Notify_FusionResult(5, 0, 0, -10);
    EXPECT_EQ(item->bound, 1);
    EXPECT_EQ(game->itemInUse[5], 0);
    EXPECT_EQ(item->attribute, Primary(1, 2));
    EXPECT_EQ(LowerLine(), "This item is Bound: it cannot be traded or dropped.");
    game->Notify_FusionResult(5, 0, 0, 0);  // a silent update
    EXPECT_EQ(item->attribute, 0u);
    EXPECT_EQ(LowerLine(), "This item is Bound: it cannot be traded or dropped.");
    game->Notify_FusionResult(5, 0, 12000, -4);
    EXPECT_EQ(LowerLine(), "Item Fusion: not enough gold (12000 needed).");
    EXPECT_EQ(fusionNeededGold, 12000u);
    game->Notify_FusionResult(5, 0, 0, -6);
    EXPECT_EQ(LowerLine(), "Item Fusion: stats differ, use Replace & Fuse.");
    // An index from outside the bag changes no item, though the verdict is still told.
    item->attribute = Primary(1, 2);
    item->bound = 0;
    game->Notify_FusionResult(MAX_BAG_ITEMS, 0, 0, 1);
    EXPECT_EQ(LowerLine(), "Item Fusion complete.");
    EXPECT_EQ(fusionLastResult, 1);
    game->Notify_FusionResult(-7, 0, 0, -10);
    EXPECT_EQ(LowerLine(), "This item is Bound: it cannot be traded or dropped.");
    EXPECT_EQ(item->attribute, Primary(1, 2));
    EXPECT_EQ(item->bound, 0);
    for (int i = 0; i < MAX_BAG_ITEMS; ++i) EXPECT_EQ(game->itemInUse[i], 0) << i;
    // Through the dispatcher: the index travels in 16 bits.
    Dispatch(Notice(NOTE_FUSION_RESULT, 20).U16(6, 0xFFFF).U32(12, 900));
    EXPECT_EQ(fusionBaseCost, 900);
}

}  // namespace
