// Map display names, owner-type names and the texts of items, from tables of cases.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "content_writer.h"
#include "core/item.h"
#include "kit/game_fixture.h"

namespace {

using NamesTest = qvtest::GameTest;

// Packs the attribute word in 4-bit fields: upgrade from bit 28, primary kind from 20, its tier
// from 16, secondary kind from 12 and its tier from 8. Attr(6, 2, 7, 3) is 0x00627300. Arguments
// must stay within 0 to 15 or they spill into the neighbouring field; the low byte is left 0, and
// callers add its lowest bit themselves.
uint32_t Attr(int primary, int tier, int secondary, int tier2, int upgrade = 0) {
    return (static_cast<uint32_t>(upgrade) << 28) | (static_cast<uint32_t>(primary) << 20) |
           (static_cast<uint32_t>(tier) << 16) | (static_cast<uint32_t>(secondary) << 12) |
           (static_cast<uint32_t>(tier2) << 8);
}

// The match is exact and case-sensitive. A name that is not in the list, such as Torvale with a
// capital or torvale2, is handed back unchanged with index -1.
TEST_F(NamesTest, MapDisplayNamesAndIndices) {
    struct Case {
        const char* internalName;
        const char* displayName;
        int index;
    };
    const Case cases[] = {
        {"centrevale", "Centrevale", 0},          {"kessra", "Kessra City", 4},
        {"kesuni", "Kesmirel Garden", 3},          {"kesfarm", "Kessra Farm", 5},
        {"torfarm", "Torvale Farm", 6},            {"torvale", "Torvale City", 11},
        {"brumcity", "Brumnian City", 25},         {"ashvornA", "Ashvorn A", 26},
        {"ashvornB", "Ashvorn B", 27},             {"GodS", "God's Sunderwar", 32},
        {"bsmith_1b", "Torvale Blacksmith", 38},   {"bsmith_2", "Kessra Blacksmith", 39},
        {"gshop_1x", "Torvale Shop", 40},          {"wrhus_2", "Kessra Warehouse", 43},
        {"keswrhus", "Kessra Warehouse", 45},      {"wzdtwr_2", "Magic Tower", 47},
        {"fightzone1", "Arena 1", 60},             {"fightzone9", "Arena 9", 68},
        {"CmdHall_2", "Command Hall", 72},         {"bsmith_3", "bsmith_3", -1},
        {"Torvale", "Torvale", -1},                {"torvale2", "torvale2", -1},
        {"fightzone10", "fightzone10", -1},        {"", "", -1},
    };
    CGame& g = MakeGame();
    for (const Case& c : cases) {
        char out[CGame::MAP_DISPLAY_NAME_SIZE];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(g.GetMapDisplayName(c.internalName, out), c.index) << c.internalName;
        EXPECT_STREQ(out, c.displayName) << c.internalName;
    }
}

// A size of 8 leaves room for seven characters and the terminator, and the byte at index 8 must
// keep its filler.
TEST_F(NamesTest, MapNameOutputIsBounded) {
    CGame& g = MakeGame();
    std::string longName(60, 'q');
    char out[24];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(g.GetMapDisplayName(longName.c_str(), out, 8), -1);
    EXPECT_STREQ(out, "qqqqqqq");
    EXPECT_EQ(out[8], 'x');
    char same[32] = "unknownmap";
    g.GetMapDisplayName(same, same, sizeof same);  // the same buffer in and out
    EXPECT_STREQ(same, "unknownmap");
}

// Some names also depend on the second appearance value. Type 36 turns from tower into kit at 1,
// while 40 keeps its name. For type 64 the high byte picks the crop, 0x0B being Grapes, and an
// unlisted one reads Crop, also when the value is negative as with 0xFF00.
TEST_F(NamesTest, OwnerTypeNames) {
    struct Case {
        int16_t type;
        int16_t appr2;
        const char* name;  // null: the output is left untouched
    };
    const Case cases[] = {
        {10, 0, "Slime"},
        {15, 0, "Shop Keeper"},
        {36, 0, "Arrow Guard Tower"},
        {36, 1, "Arrow Guard Tower Kit"},
        {39, 0x100, "Detector Kit"},
        {40, 1, "Energy Shield Generator"},
        {64, 0x0B00, "Grapes"},
        {64, 0x0100, "WaterMelon"},
        {64, 0x0E00, "Ginseng"},
        {64, 0x0F00, "Crop"},
        {64, static_cast<int16_t>(0xFF00), "Crop"},
        {65, 0, "Ice Golem"},
        {83, 0, "Ancient Temple Knight"},
        {91, 0, "Gate"},
        {110, 0, "Air Elemental"},
        {5, 0, nullptr},
        {1, 0, nullptr},
        {92, 0, nullptr},
        {109, 0, nullptr},
        {-3, 0, nullptr},
        {32000, 0, nullptr},
    };
    CGame& g = MakeGame();
    for (const Case& c : cases) {
        char out[CGame::OWNER_TYPE_NAME_SIZE] = "untouched";
        g.drawObject.appr[1] = c.appr2;
        g.GetOwnerTypeName(c.type, out);
        EXPECT_STREQ(out, c.name ? c.name : "untouched") << c.type;
    }
}

class ItemTextsTest : public qvtest::GameTest {
protected:
    CGame& Game() {
        CGame& g = MakeGame();
        // The file must be written before it is read. Names that are not listed, such as Sword,
        // are shown as they are; Blade+3 and Axe+12 serve the upgrade cases.
        tools::WriteItemNameConfig(".", {{"Arrow", "Arrows"}, {"Blade", "Blade+3"}, {"Axe", "Axe+12"},
                                         {"RubyRingX", "Ruby Ring"}});
        EXPECT_EQ(g.ReadItemNameConfig(), 1);
        return g;
    }
};

// An upgrade is added to a single trailing digit, so Blade+3 with upgrade 2 reads Blade+5, but it
// is appended to the two-digit Axe+12, giving Axe+12+2. A count of 1 is not written, though 0 is.
TEST_F(ItemTextsTest, DescribeItemCases) {
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t pos;
        int32_t count;
        // The tier is multiplied by a step that depends on the kind: poison tier 3 gives 3 * 5 =
        // 15, light tier 2 gives 2 * 4 = 8 and magic resistance tier 3 gives 3 * 7 = 21.
        uint32_t attribute;
        // The low byte is the percentage of the primary tier and the high byte that of the
        // secondary: 0x3210 gives 0x10 = 16 and 0x32 = 50. At 0 the tier is shown without a
        // percentage.
        uint16_t progress;
        // With the lowest attribute bit set, -20 on the sword reads as 100 - 20 = 80% completion,
        // while the ring at position 11 shows the plain -20% and the ore shows 85 as purity.
        int16_t special;
        int32_t bound;
        const char* line1;
        const char* line2;
        const char* line3;
        // A primary or secondary kind or the lowest bit makes the name rare; an upgrade alone does
        // not. RubyRingX and Torvale are rare with no attribute, by their names.
        int rare;
    };
    const Case cases[] = {
        {"Unlisted", 0, 0, 1, 0, 0, 0, 0, "Unlisted", "", "", 0},
        {"Arrow", 6, 0, 5, Attr(1, 2, 0, 0), 0, 0, 0, "Critical 5 Arrows", "Critical Hit Damage+2", "", 1},
        {"Arrow", 6, 0, 1, 0, 0, 0, 0, "Arrows", "", "", 0},
        {"Arrow", 6, 0, 0, 0, 0, 0, 0, "0 Arrows", "", "", 0},
        {"Sword", 1, 8, 1, Attr(2, 3, 0, 0), 40, 0, 0, "Poisoning Sword", "Poison Damage+15  [T3 40%]", "", 1},
        {"Sword", 1, 8, 1, Attr(2, 3, 0, 0), 0, 0, 0, "Poisoning Sword", "Poison Damage+15  [T3]", "", 1},
        {"Sword", 0, 8, 1, Attr(2, 3, 0, 0), 40, 0, 0, "Poisoning Sword", "Poison Damage+15", "", 1},
        {"Sword", 1, 8, 1, Attr(5, 3, 0, 0), 40, 0, 0, "Agile Sword", "Attack Speed -1", "", 1},
        {"Sword", 1, 8, 1, Attr(3, 3, 0, 0), 0, 0, 0, "Righteous Sword", "", "", 1},
        {"Sword", 1, 8, 1, Attr(4, 3, 0, 0), 0, 0, 0, "Sword", "", "", 1},
        {"Sword", 1, 8, 1, Attr(6, 2, 7, 3), 0x3210, 0, 0, "Light Sword", "8% light  [T2 16%]",
         "Magic Resistance+21%  [T3 50%]", 1},
        {"Sword", 1, 8, 1, Attr(0, 0, 8, 2), 0x0500, 0, 0, "Sword", "Physical Absorption+6%  [T2 5%]", "", 1},
        {"Sword", 1, 8, 1, Attr(0, 0, 11, 0), 0, 0, 0, "Sword", "Experience+0%", "", 1},
        {"Blade", 1, 8, 1, Attr(0, 0, 0, 0, 2), 0, 0, 0, "Blade+5", "", "", 0},
        {"Sword", 1, 8, 1, Attr(0, 0, 0, 0, 2), 0, 0, 0, "Sword+2", "", "", 0},
        {"Axe", 1, 8, 1, Attr(0, 0, 0, 0, 2), 0, 0, 0, "Axe+12+2", "", "", 0},
        {"Blade", 1, 8, 1, Attr(0, 0, 0, 0, 1), 0, 0, 1, "Blade+4 (Bound)", "", "", 0},
        {"Ore", 12, 0, 1, 1, 0, 85, 0, "Ore", "Purity: 85%", "", 1},
        {"Sword", 1, 8, 1, 1, 0, -20, 0, "Sword", "Completion: 80%", "", 1},
        {"Ring", 1, 11, 1, 1, 0, -20, 0, "Ring", "Completion: -20%", "", 1},
        {"Sword", 1, 8, 1, 1 | Attr(8, 1, 0, 0), 0, 10, 0, "Strong Sword", "Completion: 110%Endurance +7%  [T1]", "",
         1},
        {"RubyRingX", 1, 11, 1, 0, 0, 0, 0, "Ruby Ring", "", "", 1},
        {"Torvale", 0, 0, 3, 0, 0, 0, 0, "3 Torvale", "", "", 1},
    };
    CGame& g = Game();
    for (const Case& c : cases) {
        CItem item;
        std::strcpy(item.name, c.name);
        item.kind = c.kind;
        item.equipPos = c.pos;
        item.count = c.count;
        item.attribute = c.attribute;
        item.tierProgress = c.progress;
        item.specialValue = c.special;
        item.bound = c.bound;
        char l1[64] = "junk", l2[64] = "junk", l3[64] = "junk";
        // Neither 0 nor 1, so a call that leaves the flag alone fails the check below.
        g.itemNameRare = 7;
        g.DescribeItem(&item, l1, l2, l3);
        EXPECT_STREQ(l1, c.line1) << c.name;
        EXPECT_STREQ(l2, c.line2) << c.name;
        EXPECT_STREQ(l3, c.line3) << c.name;
        EXPECT_EQ(g.itemNameRare, c.rare) << c.name;
    }
}

TEST_F(ItemTextsTest, DescribeItemByAttrCases) {
    struct Case {
        const char* name;
        uint32_t attribute;
        const char* line1;
        const char* line2;
        const char* line3;
        int rare;
    };
    const Case cases[] = {
        {"Arrow", 0, "Arrows", "", "", 0},
        {"Sword", Attr(0, 0, 4, 2), "Sword", "HP recovery 14%", "", 1},
        {"Sword", Attr(10, 2, 12, 1), "Special Sword", "Magic Casting Probability+6%", "Gold+10%", 1},
        {"Sword", Attr(3, 2, 9, 1), "Righteous Sword", "", "Magic Absorption+3%", 1},
        {"Sword", Attr(12, 4, 0, 0, 3) | 1, "Critical Sword+3", "Crit Increase Chance 4%", "", 1},
        {"Blade", Attr(11, 5, 10, 2, 1), "Mana Converting Blade+4", "Replace 5% damage to mana",
         "Consecutive Attack Damage+2", 1},
        {"kHeroOfX", 0, "kHeroOfX", "", "", 1},
    };
    CGame& g = Game();
    for (const Case& c : cases) {
        char l1[64] = "junk", l2[64] = "junk", l3[64] = "junk";
        g.DescribeItemByAttr(c.name, c.attribute, l1, l2, l3);
        EXPECT_STREQ(l1, c.line1) << c.name;
        EXPECT_STREQ(l2, c.line2) << c.name;
        EXPECT_STREQ(l3, c.line3) << c.name;
        EXPECT_EQ(g.itemNameRare, c.rare) << c.name;
    }
}

TEST_F(ItemTextsTest, OutputsAreBoundedAndMayAliasTheScratchLine) {
    CGame& g = Game();
    CItem item;
    std::strcpy(item.name, "Arrow");
    item.count = 123456789;
    item.bound = 1;
    item.attribute = Attr(11, 15, 12, 15, 15);
    char small[12];
    char l2[12], l3[12];
    std::memset(small, 'x', sizeof small);
    // The size of 10 leaves nine characters for the name line, and the filler at index 10 must
    // survive.
    g.DescribeItem(&item, small, l2, l3, 10);
    EXPECT_STREQ(small, "Mana Conv");
    EXPECT_EQ(small[10], 'x');
    EXPECT_STREQ(g.textBuffer, "123456789 Arrows");  // the count form is composed in the scratch line

    // The name line may be the scratch line itself.
    char wide2[128], wide3[128];
    g.DescribeItem(&item, g.textBuffer, wide2, wide3, sizeof g.textBuffer);
    EXPECT_STREQ(g.textBuffer, "Mana Converting 123456789 Arrows+15 (Bound)");
    // And the internal name may be one of the outputs.
    char name[12] = "Arrow";
    // The output overwrites the input here, so the name has to be looked up before the result is
    // written.
    g.DescribeItemByAttr(name, 0, name, l2, l3, sizeof name);
    EXPECT_STREQ(name, "Arrows");
    g.DescribeItem(nullptr, small, l2, l3, sizeof small);
    EXPECT_STREQ(small, "");
}

// Runs through the values a 4-bit kind can hold. Primary kinds 3 and 4 have no text, and 5, 7 and
// 9 have text but no tier.
TEST_F(ItemTextsTest, AttributeTextsAndTierMarks) {
    CGame& g = Game();
    char out[64];
    for (int kind = 0; kind < 16; ++kind) {
        g.GetPrimaryAttrText(kind, 1, out);
        bool hasText = out[0] != 0;
        EXPECT_EQ(hasText, kind == 1 || kind == 2 || (kind >= 5 && kind <= 12)) << kind;
        EXPECT_EQ(g.HasPrimaryAttrTier(kind), kind == 1 || kind == 2 || kind == 6 || kind == 8 || (kind >= 10 && kind <= 12))
            << kind;
        g.GetSecondaryAttrText(kind, 1, out);
        EXPECT_EQ(out[0] != 0, kind >= 1 && kind <= 12) << kind;
    }
    g.GetPrimaryAttrText(99, 1, out);
    EXPECT_STREQ(out, "");
    std::strcpy(out, "Text");
    // Tier 0 adds nothing, progress 0 leaves out the percentage, and an empty text stays empty so
    // that no mark stands alone.
    g.AppendAttrTier(out, 0, 50);
    EXPECT_STREQ(out, "Text");
    g.AppendAttrTier(out, 4, 0);
    EXPECT_STREQ(out, "Text  [T4]");
    out[0] = 0;
    g.AppendAttrTier(out, 4, 50);
    EXPECT_STREQ(out, "");
    char tiny[8] = "Text";
    g.AppendAttrTier(tiny, 4, 50, sizeof tiny);
    EXPECT_STREQ(tiny, "Text  [");
}

}  // namespace
