// The content-file readers on files written by the content writers and on broken ones.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "content_writer.h"
#include "core/build_item.h"
#include "core/content_files.h"
#include "core/item.h"
#include "core/item_name.h"
#include "core/magic.h"
#include "core/skill.h"
#include "demo_data.h"
#include "kit/game_fixture.h"
#include "platform/msg.h"

namespace {

using tools::LineEnd;
using ContentFilesTest = qvtest::GameTest;

// Writes under contents/ in the current directory, where the readers open their files, so each
// name must match the reader's own spelling. Taking std::string rather than a C string lets a text
// carry a NUL byte.
void WriteContent(const std::string& name, const std::string& text) { qvtest::WriteTestFile("contents/" + name, text); }

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Counts the filled entries over the whole table, past any gap, so a stray record behind the
// expected ones changes the result. The array reference lets N follow the table's declared size.
template <std::size_t N>
int CountEntries(CMsg* const (&table)[N]) {
    int n = 0;
    for (CMsg* m : table) n += m != nullptr;
    return n;
}

// ---- Number rules ----

TEST(ContentNumbers, NumericTokensAndDecimalValues) {
    struct Case {
        const char* token;
        int numeric;
        int32_t value;
    };
    // The two functions are checked separately because they disagree: "+5" and " 12" fail the
    // numeric test yet convert to 5 and 12, while "--3" passes it and converts to 0. A reader that
    // skips the numeric test would therefore still get a value. An empty token counts as numeric
    // and is 0.
    const Case cases[] = {
        {"", 1, 0},       {"0", 1, 0},       {"42", 1, 42},     {"-7", 1, -7},        {"5-", 1, 5},
        {"+5", 0, 5},     {"5a", 0, 5},      {"abc", 0, 0},     {" 12", 0, 12},       {"--3", 1, 0},
        {"4294967297", 1, 1},  // low 32 bits kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNumericToken(c.token), c.numeric) << c.token;
        EXPECT_EQ(ContentNumber(c.token), c.value) << c.token;
    }
}

// ---- Shop lists ----

void ExpectGood(const CItem* item, const tools::ShopItemRecord& r) {
    // ASSERT_NE leaves only this helper when it fails. That keeps the reads below off a null
    // pointer, while the caller's loop goes on to the next good.
    ASSERT_NE(item, nullptr) << r.name;
    EXPECT_STREQ(item->name, r.name.c_str());
    EXPECT_EQ(item->kind, r.kind);
    EXPECT_EQ(item->equipPos, r.equipPos);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(item->values[i], r.values[i]) << r.name << " value " << i;
    EXPECT_EQ(item->maxEndurance, r.maxEndurance);
    EXPECT_EQ(item->sprite, r.sprite);
    EXPECT_EQ(item->frame, r.frame);
    EXPECT_EQ(item->price, r.price);
    EXPECT_EQ(item->weight, r.weight);
    EXPECT_EQ(item->speed, r.speed);
    EXPECT_EQ(item->level, r.level);
    // The count has no field in the record. A complete record ends with 1, while one cut short
    // stays at 0, as ShopRecordCutShortKeepsTheFieldsRead shows.
    EXPECT_EQ(item->count, 1);
}

TEST_F(ContentFilesTest, ShopListReadsEveryGoodWithEitherLineEnd) {
    CGame& g = MakeGame();
    // Both passes use the same game object, so the CrLf pass also loads over the goods left by the
    // Lf pass.
    for (LineEnd end : {LineEnd::Lf, LineEnd::CrLf}) {
        const auto& goods = tools::DemoShopGoods(2);
        ASSERT_TRUE(tools::WriteShopList(".", 2, goods, end));
        g.LoadShopContents(2);
        for (std::size_t i = 0; i < goods.size(); ++i) ExpectGood(g.shopItems[i], goods[i]);
        // The entry after the last good must stay null, so neither the line ends nor the end of
        // the text may start another record.
        EXPECT_EQ(g.shopItems[goods.size()], nullptr);
    }
}

TEST_F(ContentFilesTest, ShopListKeepsTheFirst140Goods) {
    CGame& g = MakeGame();
    // One copy more than the table holds. The parse reports 0 for the 141st good but keeps the 140
    // before it, so a result of 0 does not mean an empty table.
    std::vector<tools::ShopItemRecord> goods(141, tools::DemoShopGoods(1)[0]);
    std::string text = tools::ShopListText(goods);
    EXPECT_EQ(g.ParseShopContents(text.c_str()), 0);
    for (int i = 0; i < MAX_SHOP_ITEMS; ++i) ASSERT_NE(g.shopItems[i], nullptr) << i;
    // A list that fills the table exactly succeeds, which pins the failure above on the extra
    // record alone.
    goods.resize(140);
    text = tools::ShopListText(goods);
    EXPECT_EQ(g.ParseShopContents(text.c_str()), 1);
}

TEST_F(ContentFilesTest, ShopRecordCutShortKeepsTheFieldsRead) {
    CGame& g = MakeGame();
    // Ten tokens after the keyword: name, kind, position, ignored, values 0..5.
    EXPECT_EQ(g.ParseShopContents("Item = Stick 1 8 0 1 2 3 4 5 6"), 0);
    // The good is already in the table when the text runs out, so a failed parse can leave a
    // half-filled entry behind.
    ASSERT_NE(g.shopItems[0], nullptr);
    EXPECT_STREQ(g.shopItems[0]->name, "Stick");
    // The last value is the tenth token. The endurance would be the eleventh, so it and everything
    // after it keep their zeros.
    EXPECT_EQ(g.shopItems[0]->values[5], 6);
    EXPECT_EQ(g.shopItems[0]->maxEndurance, 0);
    EXPECT_EQ(g.shopItems[0]->count, 0);
}

TEST_F(ContentFilesTest, ShopRecordsRunOverLinesWithAnySeparatorMix) {
    CGame& g = MakeGame();
    // "Items" is accepted as the keyword, so it need not be exactly "Item". The record then runs
    // over two line ends: six values from "1 6 0 1 5 0", then 400 as endurance, one skipped token,
    // 7 as sprite, and 3 at the end as level.
    const char* text =
        "Shop of the demo, remarks here are skipped\n"
        "Items=Club,1\t8 , 0\n1 6 0 1 5 0\n"
        "400=0=7 2 55 900 0 2 3\n";
    EXPECT_EQ(g.ParseShopContents(text), 1);
    ASSERT_NE(g.shopItems[0], nullptr);
    EXPECT_STREQ(g.shopItems[0]->name, "Club");
    EXPECT_EQ(g.shopItems[0]->maxEndurance, 400);
    EXPECT_EQ(g.shopItems[0]->sprite, 7);
    EXPECT_EQ(g.shopItems[0]->level, 3);
    // The remark line and the line breaks inside the record must not produce a second good.
    EXPECT_EQ(g.shopItems[1], nullptr);
}

TEST_F(ContentFilesTest, ShopFieldsAreHeldToTheirSizes) {
    CGame& g = MakeGame();
    // Oversized input is cut and still parses with result 1. The name keeps 20 of 300 letters,
    // kind 300 becomes 44 and speed 260 becomes 4 as bytes, endurance 70000 becomes 4464 and price
    // -40000 becomes 25536 as 16-bit values.
    std::string text = "Item " + std::string(300, 'N') + " 300 8 0 1 2 3 4 5 6 70000 0 1 2 -40000 10 0 260 1\n";
    EXPECT_EQ(g.ParseShopContents(text.c_str()), 1);
    ASSERT_NE(g.shopItems[0], nullptr);
    EXPECT_EQ(std::strlen(g.shopItems[0]->name), 20u);
    EXPECT_EQ(g.shopItems[0]->kind, 300 & 0xFF);
    EXPECT_EQ(g.shopItems[0]->maxEndurance, static_cast<int16_t>(70000));
    EXPECT_EQ(g.shopItems[0]->price, static_cast<int16_t>(-40000));
    EXPECT_EQ(g.shopItems[0]->speed, 260 & 0xFF);
}

TEST_F(ContentFilesTest, ShopFileMissingLeavesTheGoodsAndShopNumberIsSigned) {
    CGame& g = MakeGame();
    ASSERT_TRUE(tools::WriteShopList(".", 1, tools::DemoShopGoods(1)));
    g.LoadShopContents(1);
    ASSERT_NE(g.shopItems[0], nullptr);
    g.LoadShopContents(7);  // no such file
    // A missing shop file leaves the old goods in place, whereas missing recipe, text page and
    // message files empty their tables.
    ASSERT_NE(g.shopItems[0], nullptr);
    // Shop 200 is the signed byte -56.
    WriteContent("contents-56.txt", "Item Far 0 0 0 0 0 0 0 0 0 1 0 0 0 9 1 0 0 0\n");
    // The cast turns 200 into 200 - 256 = -56, and that signed number goes into the file name.
    g.LoadShopContents(static_cast<int8_t>(200));
    ASSERT_NE(g.shopItems[0], nullptr);
    EXPECT_STREQ(g.shopItems[0]->name, "Far");
    EXPECT_EQ(g.shopItems[1], nullptr);  // the old goods were replaced, not kept behind
}

// ---- Spells ----

TEST_F(ContentFilesTest, SpellFileReadsEveryRecordWithEitherLineEnd) {
    CGame& g = MakeGame();
    for (LineEnd end : {LineEnd::Lf, LineEnd::CrLf}) {
        ASSERT_TRUE(tools::WriteMagicConfig(".", tools::DemoSpells(), end));
        // The second pass finds every spell number already loaded. Since a duplicate number within
        // one file is an error, this succeeds only if the reader clears the table first.
        ASSERT_EQ(g.ReadMagicConfig(), 1);
        int filled = 0;
        for (CMagic* m : g.magicConfigs) filled += m != nullptr;
        EXPECT_EQ(filled, static_cast<int>(tools::DemoSpells().size()));
        for (const auto& r : tools::DemoSpells()) {
            // A spell is stored at the index given by its own number, not in file order.
            CMagic* m = g.magicConfigs[r.number];
            ASSERT_NE(m, nullptr) << r.number;
            EXPECT_STREQ(m->name, r.name.c_str());
            EXPECT_EQ(m->manaCost, r.manaCost);
            EXPECT_EQ(m->intRequired, r.intRequired);
            EXPECT_EQ(m->goldCost, r.goldCost);
            EXPECT_EQ(m->value4, r.value4);
            EXPECT_EQ(m->inShop, r.inShop ? 1 : 0);
        }
    }
}

TEST_F(ContentFilesTest, SpellFileChecks) {
    struct Case {
        const char* text;
        int32_t result;
        int kept;  // records left in the table
    };
    // A record is a number, a name, four numeric fields, two tokens that need not be numeric, and
    // the shop flag. The spell number is checked before an entry is made, so a bad one keeps
    // nothing. A bad or missing later field fails the file but leaves its entry in the table. A
    // text without any record is a success.
    const Case cases[] = {
        {"magic 5 A 1 2 3 4 x x 1\nmagic 5 B 1 2 3 4 x x 1\n", 0, 1},   // entry 5 already filled
        {"magic 5 A +1 2 3 4 x x 1\n", 0, 1},                            // plus sign: not numeric
        {"magic 5 A 1- 2 3 4 x x 7\n", 1, 1},                            // digit then '-' passes
        {"magic 100 A 1 2 3 4 x x 1\n", 0, 0},                           // beyond the table
        {"magic -1 A 1 2 3 4 x x 1\n", 0, 0},
        {"magic x5 A 1 2 3 4 x x 1\n", 0, 0},
        {"magic 5 A 1 2 3 4 x x\n", 0, 1},                               // last record incomplete
        {"magic 5 A 1 2 3 4 x x 1\nmagic", 0, 1},
        {"no spells here\n", 1, 0},
        {"", 1, 0},
    };
    CGame& g = MakeGame();
    for (const Case& c : cases) {
        WriteContent("magiccfg.txt", c.text);
        EXPECT_EQ(g.ReadMagicConfig(), c.result) << c.text;
        // Each case runs on the same game object, so the count also shows that nothing is left
        // over from the case before.
        int filled = 0;
        for (CMagic* m : g.magicConfigs) filled += m != nullptr;
        EXPECT_EQ(filled, c.kept) << c.text;
    }
    // The accepted "1-" case again, this time for its stored fields: the mana cost reads as 1, and
    // a shop flag of 7 is stored as 1.
    WriteContent("magiccfg.txt", "magic 5 A 1- 2 3 4 x x 7\n");
    ASSERT_EQ(g.ReadMagicConfig(), 1);
    EXPECT_EQ(g.magicConfigs[5]->manaCost, 1);
    EXPECT_EQ(g.magicConfigs[5]->inShop, 1);
}

TEST_F(ContentFilesTest, SpellNameIsCutAndMissingFileFails) {
    CGame& g = MakeGame();
    WriteContent("magiccfg.txt", "magic 1 " + std::string(80, 'm') + " 1 2 3 4 x x 0\n");
    ASSERT_EQ(g.ReadMagicConfig(), 1);
    EXPECT_EQ(std::strlen(g.magicConfigs[1]->name), 30u);
    EXPECT_EQ(g.magicConfigs[1]->inShop, 0);
    qvtest::WriteTestFile("contents/magiccfg.txt", "");
    std::remove("contents/magiccfg.txt");
    // A missing file gives 0, while an empty one gives 1 in SpellFileChecks, so the result tells
    // the two apart.
    EXPECT_EQ(g.ReadMagicConfig(), 0);
}

// ---- Skills ----

TEST_F(ContentFilesTest, SkillFileReadsEveryRecordWithEitherLineEnd) {
    CGame& g = MakeGame();
    for (LineEnd end : {LineEnd::Lf, LineEnd::CrLf}) {
        ASSERT_TRUE(tools::WriteSkillConfig(".", tools::DemoSkills(), end));
        ASSERT_EQ(g.ReadSkillConfig(), 1);
        for (const auto& r : tools::DemoSkills()) {
            CSkill* s = g.skillConfigs[r.number];
            ASSERT_NE(s, nullptr) << r.number;
            EXPECT_STREQ(s->name, r.name.c_str());
            EXPECT_EQ(s->usable, r.usable);
            EXPECT_EQ(s->configByte, r.configByte);
            // Mastery has no field in the file, and loading leaves it at 0.
            EXPECT_EQ(s->mastery, 0);
        }
    }
}

TEST_F(ContentFilesTest, SkillFileChecks) {
    struct Case {
        std::string text;
        int32_t result;
    };
    // The failures are a number used twice, a number past the last entry 59, a word where a number
    // belongs, and a missing last field. An overlong name and a byte value of 300 are not errors.
    // The skill 59 case has to stay last, because the checks after the loop look at the table it
    // leaves.
    const Case cases[] = {
        {"skill 3 Mining 1 0\nskill 3 Again 1 0\n", 0},
        {"skill 60 Beyond 1 0\n", 0},
        {"skill 3 Mining one 0\n", 0},
        {"skill 3 Mining 1\n", 0},
        {"skill 3 " + std::string(40, 's') + " 1 300\n", 1},
        {"skill 59 Last 0 0\r\n", 1},
    };
    CGame& g = MakeGame();
    for (const Case& c : cases) {
        WriteContent("Skillcfg.txt", c.text);
        EXPECT_EQ(g.ReadSkillConfig(), c.result) << c.text;
    }
    ASSERT_NE(g.skillConfigs[59], nullptr);
    EXPECT_EQ(g.skillConfigs[3], nullptr);  // the reload deleted the earlier records
    // Loads the overlong record again to see what was stored: 20 of the 40 letters, and 300 & 0xFF
    // = 44. Entry 59 from the previous load must be gone.
    WriteContent("Skillcfg.txt", "skill 3 " + std::string(40, 's') + " 1 300\n");
    ASSERT_EQ(g.ReadSkillConfig(), 1);
    EXPECT_EQ(std::strlen(g.skillConfigs[3]->name), 20u);
    EXPECT_EQ(g.skillConfigs[3]->configByte, 300 & 0xFF);
    EXPECT_EQ(g.skillConfigs[59], nullptr);
}

// ---- Recipes ----

TEST_F(ContentFilesTest, RecipeListReadsEveryRecordWithEitherLineEnd) {
    CGame& g = MakeGame();
    for (LineEnd end : {LineEnd::Lf, LineEnd::CrLf}) {
        const auto& recipes = tools::DemoRecipes();
        ASSERT_TRUE(tools::WriteRecipeList(".", recipes, end));
        ASSERT_EQ(g.ReadBuildItemConfig(), 1);
        for (std::size_t i = 0; i < recipes.size(); ++i) {
            const CBuildItem* b = g.buildRecipes[i];
            ASSERT_NE(b, nullptr);
            EXPECT_STREQ(b->name, recipes[i].name.c_str());
            EXPECT_EQ(b->skillLevel, recipes[i].skillLevel);
            // Counts are stored from index 1 and names from index 0, so ingredient k has its count
            // at [k] and its name at [k - 1]. Count index 0 is unused and must stay 0.
            for (int k = 1; k <= 6; ++k) {
                const auto& part = recipes[i].ingredients[k - 1];
                // For a part with count 0 only the count is compared, because its name carries no
                // meaning.
                if (part.second > 0) {
                    EXPECT_STREQ(b->ingredient[k - 1], part.first.c_str());
                }
                EXPECT_EQ(b->ingredientCount[k], part.second);
            }
            EXPECT_EQ(b->ingredientCount[0], 0);
            EXPECT_EQ(b->sprite, recipes[i].sprite);
            EXPECT_EQ(b->frame, recipes[i].frame);
            EXPECT_EQ(b->maxSkill, recipes[i].maxSkill);
        }
        EXPECT_EQ(g.buildRecipes[recipes.size()], nullptr);
    }
}

TEST_F(ContentFilesTest, RecipeListFailures) {
    CGame& g = MakeGame();
    // One used ingredient and five with count 0: all six name and count pairs must be present even
    // when a recipe needs fewer. The parser takes the text directly, so no recipe file exists
    // during this test.
    const std::string record = "BuildItem X 1 a 1 b 0 c 0 d 0 e 0 f 0 1 2 3\n";
    EXPECT_EQ(g.ParseBuildItemConfig(Repeat(record, 300).c_str()), 1);
    EXPECT_NE(g.buildRecipes[299], nullptr);
    EXPECT_EQ(g.ParseBuildItemConfig(Repeat(record, 301).c_str()), 0);  // no room for a 301st
    // The closing maxSkill is missing. The parse fails, but the record stays with the fields read
    // so far, so its frame is already 2.
    EXPECT_EQ(g.ParseBuildItemConfig("BuildItem X 1 a 1 b 0 c 0 d 0 e 0 f 0 1 2"), 0);
    ASSERT_NE(g.buildRecipes[0], nullptr);
    EXPECT_EQ(g.buildRecipes[0]->frame, 2);
    // The parse before this one filled the table, so a null here shows that each parse empties it
    // before reading.
    EXPECT_EQ(g.buildRecipes[1], nullptr);
    std::string longNames = "BuildItem " + std::string(50, 'r') + " 1 " + std::string(50, 'i') +
                            " 1 b 0 c 0 d 0 e 0 f 0 1 2 3\n";
    EXPECT_EQ(g.ParseBuildItemConfig(longNames.c_str()), 1);
    EXPECT_EQ(std::strlen(g.buildRecipes[0]->name), 20u);
    EXPECT_EQ(std::strlen(g.buildRecipes[0]->ingredient[0]), 20u);
    EXPECT_EQ(g.ReadBuildItemConfig(), 0);  // no file: the table is emptied too
    EXPECT_EQ(g.buildRecipes[0], nullptr);
}

// ---- Item names ----

TEST_F(ContentFilesTest, ItemNamesReadWithBlanksAndEitherLineEnd) {
    CGame& g = MakeGame();
    for (LineEnd end : {LineEnd::Lf, LineEnd::CrLf}) {
        const auto& names = tools::DemoItemNames();
        ASSERT_TRUE(tools::WriteItemNameConfig(".", names, end));
        ASSERT_EQ(g.ReadItemNameConfig(), 1);
        for (std::size_t i = 0; i < names.size(); ++i) {
            ASSERT_NE(g.itemNames[i], nullptr);
            // Internal and display names are compared whole, so a blank inside a name must not end
            // it as it would end a shop or spell token.
            EXPECT_STREQ(g.itemNames[i]->internalName, names[i].internalName.c_str());
            EXPECT_STREQ(g.itemNames[i]->displayName, names[i].displayName.c_str());
        }
        EXPECT_EQ(g.itemNames[names.size()], nullptr);
    }
}

TEST_F(ContentFilesTest, ItemNameEdgeCases) {
    CGame& g = MakeGame();
    WriteContent("ItemName.cfg", "just remarks\n\n");
    // A file without any item record is a success with an empty table, unlike a missing file,
    // which gives 0.
    EXPECT_EQ(g.ReadItemNameConfig(), 1);
    EXPECT_EQ(g.itemNames[0], nullptr);

    // Three records in one text: leading empty lines and a doubled '=' are skipped, names are cut
    // to 20 and 34 characters, and the last record has no display name. That last one is kept and
    // does not fail the file.
    WriteContent("ItemName.cfg", "\n\nItem==A==Alpha One\nItem=" + std::string(40, 'b') + "=" + std::string(60, 'B') +
                                     "\nItem=Last\r");
    EXPECT_EQ(g.ReadItemNameConfig(), 1);
    EXPECT_STREQ(g.itemNames[0]->internalName, "A");
    EXPECT_STREQ(g.itemNames[0]->displayName, "Alpha One");
    EXPECT_EQ(std::strlen(g.itemNames[1]->internalName), 20u);
    EXPECT_EQ(std::strlen(g.itemNames[1]->displayName), 34u);
    // Only '=' or a line feed ends an internal name here, so the carriage return stays part of it.
    EXPECT_STREQ(g.itemNames[2]->internalName, "Last\r");
    EXPECT_STREQ(g.itemNames[2]->displayName, "");  // the file ended between the two names

    WriteContent("ItemName.cfg", "Item=Z=Zed\r");
    EXPECT_EQ(g.ReadItemNameConfig(), 1);
    EXPECT_STREQ(g.itemNames[0]->displayName, "Zed");  // no carriage return in a display name

    // The records reach the last entry of the table, and the reader still reports success.
    WriteContent("ItemName.cfg", Repeat("Item=N=Name\n", 1001));
    EXPECT_EQ(g.ReadItemNameConfig(), 1);
    EXPECT_NE(g.itemNames[MAX_ITEM_NAMES - 1], nullptr);

    std::remove("contents/ItemName.cfg");
    EXPECT_EQ(g.ReadItemNameConfig(), 0);
}

// ---- Text pages, NPC talk and the game message list ----

TEST_F(ContentFilesTest, TextPageLines) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\n\n\ntwo\n", {"one", "two"}},       // blank lines inside are dropped
        {"one\ntwo\n\n", {"one", "two", ""}},     // two line ends at the end: one empty line more
        {"\none\n", {"", "one"}},                 // a line end first: an empty first line
        {"with, commas = and blanks\n", {"with, commas = and blanks"}},
        {"", {}},
    };
    // Every case rewrites the same page number on one game object, so lines of the previous case
    // must be dropped by the next load.
    CGame& g = MakeGame();
    for (const Case& c : cases) {
        WriteContent("contents905.txt", c.text);
        g.LoadTextDlgContents(905);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            ASSERT_NE(g.textLines[i], nullptr) << c.text;
            EXPECT_STREQ(g.textLines[i]->text, c.lines[i].c_str());
            EXPECT_EQ(g.textLines[i]->kind, MSGKIND_LINE);
        }
        // The loop above checks only the expected lines. The count over the whole table catches
        // extra ones, and for the empty page it is the only check on the table.
        EXPECT_EQ(CountEntries(g.textLines), static_cast<int>(c.lines.size())) << c.text;
        // The NPC talk reader opens the same page file, but it returns the number of lines.
        EXPECT_EQ(g.LoadNpcTalkDlgContents(905), static_cast<int>(c.lines.size()));
    }
}

TEST_F(ContentFilesTest, TextPagesHoldAtMost300LinesAndMissingPagesEmptyTheDialogs) {
    CGame& g = MakeGame();
    std::vector<std::string> lines;
    for (int i = 0; i < 310; ++i) lines.push_back("line " + std::to_string(i));
    ASSERT_TRUE(tools::WriteTextPage(".", 21, lines));
    g.LoadTextDlgContents(21);
    EXPECT_EQ(CountEntries(g.textLines), MAX_TEXT_LINES);
    EXPECT_STREQ(g.textLines[299]->text, "line 299");
    EXPECT_EQ(g.LoadNpcTalkDlgContents(21), MAX_TEXT_LINES);

    g.LoadTextDlgContents(22);
    EXPECT_EQ(CountEntries(g.textLines), 0);
    // A missing page gives -1, which a caller can tell from the 0 of an empty page.
    EXPECT_EQ(g.LoadNpcTalkDlgContents(22), -1);
    EXPECT_EQ(CountEntries(g.npcTalkLines), 0);
}

TEST_F(ContentFilesTest, GameMessageList) {
    CGame& g = MakeGame();
    ASSERT_TRUE(tools::WriteGameMessageList(".", tools::DemoGameMessages(), LineEnd::CrLf));
    g.ReadGameMessageList();
    const auto& messages = tools::DemoGameMessages();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        ASSERT_NE(g.gameMessages[i], nullptr);
        EXPECT_STREQ(g.gameMessages[i]->text, messages[i].c_str());
    }
    // A ';' splits an entry and shifts every later index.
    WriteContent("GameMsgList.txt", "first\nsecond; part\nthird\n");
    g.ReadGameMessageList();
    // The ';' ends entry 1, the rest of that line becomes entry 2 with its leading blank kept, and
    // "third" moves from index 2 to 3. A semicolon inside a message would therefore make later
    // indices show the wrong text.
    EXPECT_STREQ(g.gameMessages[1]->text, "second");
    EXPECT_STREQ(g.gameMessages[2]->text, " part");
    EXPECT_STREQ(g.gameMessages[3]->text, "third");
    EXPECT_EQ(g.gameMessages[4], nullptr);

    // Offers 400 one-letter entries, and the reader stops at the table's size.
    WriteContent("GameMsgList.txt", Repeat("m;", 400));
    g.ReadGameMessageList();
    EXPECT_EQ(CountEntries(g.gameMessages), MAX_GAME_MESSAGES);

    std::remove("contents/GameMsgList.txt");
    g.ReadGameMessageList();
    EXPECT_EQ(CountEntries(g.gameMessages), 0);
}

TEST_F(ContentFilesTest, AContentFileEndsAtANulByte) {
    CGame& g = MakeGame();
    // The explicit length of 23 covers the whole literal. Without it the string would end at the
    // NUL, and the file would never contain the hidden part.
    WriteContent("contents906.txt", std::string("seen\nalso\0hidden\nnever\n", 23));
    g.LoadTextDlgContents(906);
    // The NUL ends the text in the middle of a line, and "also" still counts as a line without its
    // line end.
    EXPECT_EQ(CountEntries(g.textLines), 2);
    EXPECT_STREQ(g.textLines[1]->text, "also");
}

}  // namespace
