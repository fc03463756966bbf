// The character window: the maxima, the paper doll's drawing order, taking worn items into the
// hand or off, equipping a dropped item and the three buttons.
#include "ui/bag_fixture.h"
#include "platform/sprite.h"

namespace {

using bagtest::Request;

class CharacterDialogTest : public bagtest::BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        game->OpenDialog(DLG_CHARACTER, 0, 0, 0, nullptr);
        game->dialogs[DLG_CHARACTER].x = 100;
        game->dialogs[DLG_CHARACTER].y = 50;
        game->playerType = 4;  // a female body
        game->level = 10;
        game->strength = 40;
    }
    // Doll point (dx, dy) of a paper-doll place.
    int DollX(int px, int dx = 5) const { return 100 + px + dx; }
    int DollY(int py, int dy = 5) const { return 50 + py + dy; }
};

TEST_F(CharacterDialogTest, MaximaFromStatsBonusesAndLevel) {
    struct Case {
        int str, vit, intel, mag, level, strBonus, intBonus, magBonus;
        int hp, mp, sp;
    } cases[] = {
        {10, 10, 10, 10, 1, 0, 0, 0, 37, 27, 22},
        {11, 10, 11, 10, 1, 0, 0, 0, 37, 27, 24},  // halves truncate
        {20, 15, 30, 25, 40, 3, 2, 1, 136, 148, 126},
    };
    for (const Case& c : cases) {
        game->strength = c.str;
        game->vitality = c.vit;
        game->intelligence = c.intel;
        game->magic = c.mag;
        game->level = c.level;
        game->angelStr = c.strBonus;
        game->angelInt = c.intBonus;
        game->angelMag = c.magBonus;
        EXPECT_EQ(game->MaxHitPoints(), c.hp) << c.str;
        EXPECT_EQ(game->MaxMana(), c.mp) << c.str;
        EXPECT_EQ(game->MaxStamina(), c.sp) << c.str;
    }
}

TEST_F(CharacterDialogTest, ASkirtCoversTheLegsItemOnFemaleBodies) {
    PutSprite(245, 2, 30, 30);  // female doll of item sprite 5: leggings
    PutSprite(252, 2, 30, 30);  // item sprite 12: skirt (frame 0) or tunic (frame 1)
    PutItem(1, "Leggings", ITEMKIND_EQUIP, 5, 0);
    Wear(1, EQUIP_ARMOR5);
    CItem* top = PutItem(2, "Skirt", ITEMKIND_EQUIP, 12, 0);
    Wear(2, EQUIP_ARMOR4);
    game->DlgBoxDraw_CharacterDlg(0, 0);
    EXPECT_TRUE(Shows(252, 0, DollX(171), DollY(290)));
    top->frame = 1;
    game->DlgBoxDraw_CharacterDlg(0, 0);
    EXPECT_TRUE(Shows(245, 0, DollX(171), DollY(290)));
    // A transformed player shows no paper doll, and its items cannot be taken.
    ClearScreen();
    game->playerType = 7;
    game->DlgBoxDraw_CharacterDlg(0, 0);
    EXPECT_EQ(Pixel(DollX(171), DollY(290)), 0);
    EXPECT_EQ(game->DlgBoxPress_CharacterDlg(DollX(171), DollY(290)), 0);
}

TEST_F(CharacterDialogTest, PressTakesAWornItemAndDoubleClickTakesItOff) {
    PutSprite(241, 2, 30, 30);
    CItem* helm = PutItem(6, "Helm", ITEMKIND_EQUIP, 1, 0);
    Wear(6, EQUIP_ARMOR1);
    game->DlgBoxDraw_CharacterDlg(0, 0);  // loads the pictures
    EXPECT_EQ(game->DlgBoxPress_CharacterDlg(DollX(72), DollY(139)), 1);
    EXPECT_EQ(game->dragKind, 2);
    EXPECT_EQ(game->dragId, 6);
    EXPECT_EQ(game->grabOffsetX, 0);
    EXPECT_EQ(game->DlgBoxPress_CharacterDlg(DollX(72, 60), DollY(139, 60)), 0);
    // A locked item can still be taken into the hand.
    game->itemInUse[6] = 1;
    EXPECT_EQ(game->DlgBoxPress_CharacterDlg(DollX(72), DollY(139)), 1);
    game->itemInUse[6] = 0;

    // Worn stacks and food are never taken off by a double click.
    helm->count = 2;
    game->DlgBoxDblClick_CharacterDlg(DollX(72), DollY(139));
    EXPECT_TRUE(Sent().empty());
    helm->count = 1;
    helm->kind = ITEMKIND_EAT;
    game->DlgBoxDblClick_CharacterDlg(DollX(72), DollY(139));
    EXPECT_TRUE(Sent().empty());
    helm->kind = ITEMKIND_EQUIP;
    // At the blacksmith: a repair query.
    game->dialogEnabled[DLG_SHOP] = 1;
    game->dialogs[DLG_NPC_CONTEXT].v[2] = 24;
    game->dialogs[DLG_NPC_CONTEXT].v[3] = 10500;
    game->DlgBoxDblClick_CharacterDlg(DollX(72), DollY(139));
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_REPAIR_QUERY);
    EXPECT_EQ(sent[0].v2, 6);
    EXPECT_EQ(sent[0].v5, 10500);
    EXPECT_EQ(game->itemEquipped[6], 1);
    // Elsewhere the item in the hand is released.
    game->dialogEnabled[DLG_SHOP] = 0;
    game->DlgBoxDblClick_CharacterDlg(DollX(72), DollY(139));
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_RELEASE_ITEM);
    EXPECT_EQ(sent[0].v2, 6);
    EXPECT_EQ(game->itemEquipped[6], 0);
    EXPECT_EQ(game->equipSlots[EQUIP_ARMOR1], -1);
    EXPECT_EQ(game->dragKind, 0);
    EXPECT_NE(LowerLine().find(": equipment has been released."), std::string::npos);
}

TEST_F(CharacterDialogTest, DropEquipsTheHeldItem) {
    PutItem(3, "Shield", ITEMKIND_EQUIP)->equipPos = EQUIP_SHIELD;
    game->dragKind = 2;
    game->dragId = 3;
    game->DlgBoxDrop_CharacterDlg();
    EXPECT_EQ(SentCommands(), std::vector<uint16_t>{CMD_EQUIP_ITEM});
    EXPECT_EQ(game->equipSlots[EQUIP_SHIELD], 3);
    game->dragId = 77;  // outside the bag: nothing
    game->DlgBoxDrop_CharacterDlg();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CharacterDialogTest, ButtonsOpenTheirDialogAndCloseTheWindow) {
    struct Case {
        int x, y, dialog, mode;
    } cases[] = {
        {15, 340, DLG_QUEST, 1}, {89, 360, DLG_QUEST, 1}, {98, 350, DLG_PARTY, 0}, {254, 345, DLG_LEVEL_UP, 0}};
    for (const Case& c : cases) {
        game->OpenDialog(DLG_CHARACTER, 0, 0, 0, nullptr);
        game->CloseDialog(c.dialog);
        game->DlgBoxClick_CharacterDlg(100 + c.x, 50 + c.y);
        EXPECT_EQ(game->dialogEnabled[c.dialog], 1) << c.x;
        EXPECT_EQ(game->dialogs[c.dialog].mode, c.mode) << c.x;
        EXPECT_EQ(game->dialogEnabled[DLG_CHARACTER], 0) << c.x;
    }
    game->OpenDialog(DLG_CHARACTER, 0, 0, 0, nullptr);
    game->DlgBoxClick_CharacterDlg(100 + 93, 50 + 350);  // between two buttons
    EXPECT_EQ(game->dialogEnabled[DLG_CHARACTER], 1);
}

}  // namespace
