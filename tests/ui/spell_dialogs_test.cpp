// The spell book and the magic shop: rows, pages, the casting probability, the alchemy button
// and the learn request, driven through the dialog manager's draw and mouse steps.
#include <gtest/gtest.h>
#include <climits>
#include <algorithm>
#include <vector>
#include "core/entry.h"
#include <cstring>
#include <string>
#include <vector>
#include "core/item.h"
#include "core/magic.h"
#include "core/message_ids.h"
#include "host/clock.h"
#include "world/player_fixture.h"

namespace {

class SpellDialogsTest : public qvtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        game->PlacePanelDialogs();
        game->skillMastery[4] = 100;
    }
    // A press and a release at one point, far enough in time from the last one to be a click.
    void Click(int x, int y) {
        host::AdvanceClock(1000);
        game->gameFrameTime = game->frameTime = host::timeGetTime();
        game->HandleDialogMouse(x, y, 1, 0, 0);
        game->HandleDialogMouse(x, y, 0, 0, 0);
    }
    void ClickIn(int id, int dx, int dy) { Click(game->dialogs[id].x + dx, game->dialogs[id].y + dy); }
    void Draw(int wheel) { game->DrawDialogs(0, 0, wheel, 0); }
    // Commands of the MSG_COMMAND requests sent since the last call.
    std::vector<int> Commands() {
        std::vector<int> out;
        for (const qvtest::SentRequest& r : Sent()) {
            if (r.id == MSG_COMMAND) out.push_back(r.command);
        }
        return out;
    }
};

TEST_F(SpellDialogsTest, BookListsLearnedSpellsWithoutGapsAndCastsTheRowClicked) {
    for (int s : {20, 23, 27}) PutSpell(s, "Spell", 5);
    PutSpell(29, "NeverShown", 5);  // row 9 of a page is never listed
    game->magicConfigs[25] = nullptr;
    game->spellLearned[25] = 1;  // learned but without a definition: not listed
    int spells[9];
    EXPECT_EQ(game->ListSpellBookPage(2, spells), 3);
    EXPECT_EQ(spells[0], 20);
    EXPECT_EQ(spells[1], 23);
    EXPECT_EQ(spells[2], 27);
    EXPECT_EQ(game->ListSpellBookPage(10, spells), 0);
    EXPECT_EQ(game->ListSpellBookPage(-1, spells), 0);

    game->OpenDialog(DLG_MAGIC, 0, 0, 0, nullptr);
    game->dialogs[DLG_MAGIC].view = 2;
    ClickIn(DLG_MAGIC, 100, 70 + 18 * 2 + 5);
    EXPECT_EQ(game->castSpell, 27);
    EXPECT_EQ(game->targetAction, 127);
    EXPECT_EQ(game->dialogEnabled[DLG_MAGIC], 0);  // the cast closes the book

    // A spell that costs more mana than is left still goes to the cast, which refuses it.
    game->OpenDialog(DLG_MAGIC, 0, 0, 0, nullptr);
    game->castSpell = -1;
    game->mp = 2;
    ClickIn(DLG_MAGIC, 100, 75);
    EXPECT_EQ(game->castSpell, -1);
    EXPECT_EQ(game->dialogEnabled[DLG_MAGIC], 1);
}

TEST_F(SpellDialogsTest, TabsAndTheWheelTurnPagesAndWrap) {
    game->OpenDialog(DLG_MAGIC, 0, 0, 0, nullptr);
    CDialogBox& book = game->dialogs[DLG_MAGIC];
    book.view = 9;
    Draw(-120);
    EXPECT_EQ(book.view, 0);
    Draw(120);
    EXPECT_EQ(book.view, 9);
    Draw(-360);  // one page per wheel event whatever the delta
    EXPECT_EQ(book.view, 0);
    Draw(0);
    EXPECT_EQ(book.view, 0);

    // Not the top dialog: the wheel leaves it alone.
    game->OpenDialog(DLG_MAGIC_SHOP, 0, 0, 0, nullptr);
    Draw(-120);
    EXPECT_EQ(book.view, 0);
    EXPECT_EQ(game->dialogs[DLG_MAGIC_SHOP].view, 1);

    struct Tab {
        int x, page;
    } bookTabs[] = {{16, 0}, {38, 0}, {39, 1}, {81, 2}, {100, 3}, {117, 5}, {197, 7}, {218, 9}, {239, 9}};
    for (const Tab& t : bookTabs) {
        game->OpenDialog(DLG_MAGIC, 0, 0, 0, nullptr);
        book.view = 4;
        if (t.page == 4) book.view = 0;
        ClickIn(DLG_MAGIC, t.x, 250);
        EXPECT_EQ(book.view, t.page) << t.x;
    }
    Tab shopTabs[] = {{53, 0}, {61, 0}, {66, 1}, {104, 2}, {140, 4}, {188, 6}, {245, 9}, {256, 9}};
    CDialogBox& shop = game->dialogs[DLG_MAGIC_SHOP];
    for (const Tab& t : shopTabs) {
        game->OpenDialog(DLG_MAGIC_SHOP, 0, 0, 0, nullptr);
        shop.view = 3;
        ClickIn(DLG_MAGIC_SHOP, t.x, 255);
        EXPECT_EQ(shop.view, t.page) << t.x;
    }
    // Between two tabs of the shop nothing changes.
    shop.view = 3;
    ClickIn(DLG_MAGIC_SHOP, 63, 255);
    EXPECT_EQ(shop.view, 3);
}

TEST_F(SpellDialogsTest, CastingProbability) {
    struct Case {
        const char* name;
        int page, mastery, intelligence, level, sp, weather;
        int expected;
    } cases[] = {
        {"circle 1, level 1", 0, 100, 10, 1, 10, 0, 100},
        {"circle 5, below its level", 4, 50, 60, 20, 10, 0, 25},
        {"mastery 0 counts as 1", 4, 0, 0, 50, 10, 0, 1},
        {"mastery 1", 4, 1, 0, 50, 10, 0, 1},
        {"circle at its level", 4, 95, 0, 50, 10, 0, 95},
        {"no stamina left", 4, 95, 0, 50, 0, 0, 85},
        {"above the circle", 4, 80, 0, 70, 10, 0, 90},
        {"light rain", 4, 95, 0, 50, 10, 1, 92},
        {"rain", 4, 95, 0, 50, 10, 2, 88},
        {"storm", 4, 95, 0, 50, 10, 3, 76},
        {"never below 1", 9, 1, 0, 1, 0, 0, 1},
        {"capped at 100", 0, 100, 200, 100, 10, 0, 100},
        // Numbers from the server at the ends of their range.
        {"lowest level", 9, 100, 0, INT32_MIN, 10, 0, 1},
        {"highest level and intelligence", 0, 100, INT32_MAX, INT32_MAX, 10, 0, 100},
    };
    for (const Case& c : cases) {
        game->skillMastery[4] = static_cast<uint8_t>(c.mastery);
        game->intelligence = c.intelligence;
        game->level = c.level;
        game->sp = c.sp;
        game->weatherStatus = c.weather;
        EXPECT_EQ(game->CastingProbability(c.page), c.expected) << c.name;
    }
    // Mastery 0 and 1 give the same figure where it shows.
    game->level = 1;
    game->skillMastery[4] = 0;
    const int zero = game->CastingProbability(0);
    game->skillMastery[4] = 1;
    EXPECT_EQ(game->CastingProbability(0), zero);
}

TEST_F(SpellDialogsTest, OnlyTheFirstWornCastingItemCounts) {
    game->skillMastery[4] = 50;
    game->level = 50;
    game->sp = 10;
    auto attribute = [](int kind, int tier) { return static_cast<uint32_t>(kind << 20 | tier << 16); };
    PutItem(3, "RingA").attribute = attribute(10, 2);
    PutItem(7, "RingB").attribute = attribute(10, 5);
    PutItem(1, "Other").attribute = attribute(9, 7);
    game->itemEquipped[1] = 1;
    EXPECT_EQ(game->CastingProbability(4), 50);  // none of kind 10 worn yet
    game->itemEquipped[7] = 1;
    EXPECT_EQ(game->CastingProbability(4), 65);
    game->itemEquipped[3] = 1;
    EXPECT_EQ(game->CastingProbability(4), 56);  // the first in bag order wins
}

TEST_F(SpellDialogsTest, AlchemyButton) {
    game->OpenDialog(DLG_MAGIC, 0, 0, 0, nullptr);
    game->skillMastery[12] = 0;
    ClickIn(DLG_MAGIC, 160, 290);
    EXPECT_EQ(LastLine(), "You should learn alchemy skill to use alchemy skill. Alchemy manual is purchasable in Shop.");
    game->skillMastery[12] = 20;
    ClickIn(DLG_MAGIC, 228, 305);
    EXPECT_EQ(LastLine(), "You need Alchemy Bowl to alchemy. It is purchasable in Shop.");
    EXPECT_EQ(game->dialogEnabled[DLG_SKILL], 0);
    CItem& bowl = PutItem(9, "AlchemyBowl", ITEMKIND_TOOL);
    bowl.frame = 54;
    ClickIn(DLG_MAGIC, 154, 285);
    EXPECT_EQ(game->dialogEnabled[DLG_SKILL], 0);
    bowl.frame = 55;
    ClickIn(DLG_MAGIC, 154, 285);
    EXPECT_EQ(LastLine(), "Using alchemy skill...");
    EXPECT_EQ(game->dialogEnabled[DLG_SKILL], 1);
    EXPECT_EQ(game->dialogs[DLG_SKILL].mode, 1);
}

TEST_F(SpellDialogsTest, ShopLearnsOnlySpellsNotLearned) {
    CMagic& fire = PutSpell(11, "Fire-Ball", 10);
    fire.inShop = 1;
    game->spellLearned[11] = 0;
    CMagic& heal = PutSpell(13, "Heal", 10);
    heal.inShop = 1;
    PutSpell(12, "NotForSale", 10);  // not on sale: no row
    game->OpenDialog(DLG_MAGIC_SHOP, 0, 0, 0, nullptr);
    CDialogBox& shop = game->dialogs[DLG_MAGIC_SHOP];
    EXPECT_EQ(shop.view, 0);
    shop.view = 1;
    int spells[9];
    EXPECT_EQ(game->ListMagicShopPage(1, spells), 2);

    ClickIn(DLG_MAGIC_SHOP, 24, 70 + 18 + 3);  // row 1: the learned "Heal"
    EXPECT_TRUE(Sent().empty());
    ClickIn(DLG_MAGIC_SHOP, 159, 84);  // row 0: "Fire-Ball", sent with its name as stored
    std::vector<qvtest::SentRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_COMMAND);
    EXPECT_EQ(sent[0].command, CMD_LEARN_SPELL);
    EXPECT_EQ(sent[0].Text(), "Fire-Ball");
    ClickIn(DLG_MAGIC_SHOP, 160, 75);  // right of the name column
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SpellDialogsTest, DrawingWithNamesOfEveryKindIsSafe) {
    // Names that fill the whole field, non-ASCII names and empty pages draw without harm.
    CMagic& a = PutSpell(0, "", 10);
    std::memset(a.name, 'A', sizeof a.name);
    a.inShop = 1;
    CMagic& b = PutSpell(1, "\xb0\xa1-\xb0\xa1", 10);
    b.inShop = 1;
    game->OpenDialog(DLG_MAGIC, 0, 0, 0, nullptr);
    game->OpenDialog(DLG_MAGIC_SHOP, 0, 0, 0, nullptr);
    OpenMainWindow();
    game->display.displayMode = 2;
    game->display.fullScreen = 0;
    ASSERT_EQ(game->display.CreateDisplay(g_mainWindow), 1);
    const int mx = game->dialogs[DLG_MAGIC].x + 40, my = game->dialogs[DLG_MAGIC].y + 72;
    DXC_ddraw& display = game->display;
    auto picture = [&](int view) {
        game->dialogs[DLG_MAGIC].view = view;
        std::vector<uint16_t> pixels(static_cast<size_t>(display.pitchPixels) * 600, 0);
        for (int y = 0; y < 600; ++y) std::fill_n(display.backBufferPixels + y * display.pitchPixels, 800, 0);
        game->DrawDialogs(mx, my, 0, 0);
        for (int y = 0; y < 600; ++y) std::copy_n(display.backBufferPixels + y * display.pitchPixels, 800, &pixels[y * 800]);
        return pixels;
    };
    const auto page0 = picture(0);
    EXPECT_NE(std::count(page0.begin(), page0.end(), 0), static_cast<long>(page0.size())) << "the page draws";
    EXPECT_EQ(picture(300), page0) << "out of range: drawn as page 0";
    EXPECT_NE(picture(5), page0) << "an empty page draws only its frame";
}

}  // namespace
