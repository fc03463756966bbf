// The world's alchemy, manufacture and crafting requests read as hostile input, and the outcomes
// the scenarios with the whole client do not reach: each refusal answers with its notice and
// takes nothing, a failed roll takes the ingredients and gives nothing, a success raises the skill
// up to its top.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "kit/server_fields.h"
#include "peer/world/world.h"
#include "world/notify_ids.h"
#include "world_session_fixture.h"

namespace {

// Puts one player into a seeded world, hands the world raw request bytes and judges the outcome
// from two sides: the character's bag and skills, and the messages caught by the sink. Give fills
// the bag and yields the slot that Request then encodes, and Handle delivers the result. Notes
// turns the caught messages into notice numbers and empties the list, so its result has to be kept
// if it is checked more than once. Tests that read the caught messages directly clear them just
// before the request.
class WorldCrafting : public ::testing::Test {
protected:
    // Every message the world sent holds its fields where the client reads them.
    void TearDown() override { EXPECT_TRUE(fields.Clean()) << fields.Report(); }
    void SetUp() override {
        world::WorldSink sink;
        sink.send = [this](int, const world::Bytes& m) {
            fields.See(m);
            sent.push_back(m);
        };
        w.SetSink(sink);
        w.SetComputerPlayers(false);
        w.Connected(1);
        // The two entry messages share one layout and differ only in their id; the world gets them
        // in this order, entry first and the map second.
        for (uint32_t id : {MSG_ENTER_WORLD, MSG_MAP_ENTRY_REQUEST}) {
            world::MessageBuilder m(id, 0);
            m.Text("Hero", 10).Text("demo", 10).Text("pw", 10).U8(0);
            for (int i = 0; i < 16; ++i) m.U8(0);
            Handle(m.U32(0).U8(0).Take());
        }
        // Hero() dereferences the session unchecked, so a failed entry has to stop the test here,
        // before its body runs.
        ASSERT_NE(w.FindSession("Hero"), nullptr);
    }
    void Handle(const world::Bytes& m) { w.Handle(1, m.data(), static_cast<int>(m.size())); }
    world::Character& Hero() { return w.FindSessionMutable("Hero")->character; }
    // Gives the items and returns the bag index of the newest entry of the name.
    int Give(const char* name, int count) {
        EXPECT_TRUE(w.PutInBag("Hero", name, count));
        // The loop does not stop at the first match, so the highest slot wins. With an older entry
        // of the same name in a lower slot, the caller still gets the later one; -1 means the bag
        // holds none.
        int index = -1;
        for (int i = 0; i < 50; ++i)
            if (Hero().bag[static_cast<size_t>(i)] && Hero().bag[static_cast<size_t>(i)]->name == name) index = i;
        return index;
    }
    int Count(const char* name) {
        int n = 0;
        for (const auto& item : Hero().bag)
            if (item && item->name == name) n += item->count;
        return n;
    }
    // The request as the client lays it out: the slot bytes after the head (alchemy) or after a
    // 20-character name (manufacture, crafting).
    static world::Bytes Request(uint16_t command, const std::vector<int>& slots, const std::string& name = "") {
        world::MessageBuilder m(MSG_COMMAND, command);
        // With the 6-byte head these five bytes put the alchemy slots at offset 11; the
        // 20-character name moves them to 31 for the other two requests.
        for (int i = 0; i < 5; ++i) m.U8(0);
        if (command != CMD_ALCHEMY) m.Text(command == CMD_CRAFT ? std::string(20, ' ') : name, 20);
        // Six slot bytes go out whatever the caller gives: missing ones become -1, the mark of an
        // unused place, and those past the sixth are dropped.
        for (size_t i = 0; i < 6; ++i) m.U8(static_cast<uint32_t>(i < slots.size() ? slots[i] : -1));
        return m.U8(0).Take();
    }
    // The notices sent since the last look, by sub-type.
    std::vector<uint16_t> Notes() {
        std::vector<uint16_t> notes;
        for (const world::Bytes& m : sent) {
            // The size test comes first because the id and sub-type take six bytes. The top byte
            // is widened to unsigned before its shift, as shifting it as an int could reach the
            // sign bit.
            if (m.size() < 6 || (m[0] | m[1] << 8 | m[2] << 16 | static_cast<uint32_t>(m[3]) << 24) != MSG_NOTIFY) continue;
            notes.push_back(static_cast<uint16_t>(m[4] | m[5] << 8));
        }
        sent.clear();
        return notes;
    }
    static bool Has(const std::vector<uint16_t>& notes, uint16_t note) {
        return std::find(notes.begin(), notes.end(), note) != notes.end();
    }
    // The bag as "slot name count" entries.
    std::vector<std::string> Bag() {
        std::vector<std::string> out;
        // The slot number is part of each entry, so comparing two snapshots shows an item that
        // moved as well as one whose count changed.
        for (size_t i = 0; i < Hero().bag.size(); ++i)
            if (const auto& item = Hero().bag[i]) out.push_back(std::to_string(i) + " " + item->name + " " + std::to_string(item->count));
        return out;
    }

    world::World w{5};
    std::vector<world::Bytes> sent;
    kit::FieldWatch fields;
};

TEST_F(WorldCrafting, RefusalsAnswerWithTheirNoticeAndTakeNothing) {
    const int herb = Give("Herb", 2);
    const int mushroom = Give("Mushroom", 2);
    const int ore = Give("IronOre", 3);
    const int wood = Give("Wood", 1);
    const int bar = Give("IronBar", 1);
    const int ruby = Give("Ruby", 1);
    const int necklace = Give("Necklace", 1);
    const int empty = Give("Apple", 1) + 1;  // the place after the newest entry is free
    ASSERT_FALSE(Hero().bag[static_cast<size_t>(empty)]);
    struct Case {
        const char* what;
        world::Bytes request;
        uint16_t note;  // 0: no answer at all (the request cannot be read)
    };
    const Case withoutTools[] = {
        {"alchemy without a bowl", Request(CMD_ALCHEMY, {herb, herb}), NOTE_ALCHEMY_FAILED},
        {"manufacture without an anvil", Request(CMD_MANUFACTURE, {ore}, "IronBar"), NOTE_MANUFACTURE_FAILED},
        {"crafting without a kit", Request(CMD_CRAFT, {bar, ruby}), NOTE_CRAFT_FAILED},
    };
    // These run before any tool is in the bag, so the missing tool is what each request meets.
    // Comparing the whole list also fails on a second, unexpected notice.
    for (const Case& c : withoutTools) {
        sent.clear();
        const auto bag = Bag();
        Handle(c.request);
        EXPECT_EQ(Notes(), std::vector<uint16_t>{c.note}) << c.what;
        EXPECT_EQ(Bag(), bag) << c.what;
    }
    Give("AlchemyBowl", 1);
    Give("SmithsAnvil", 1);
    Give("CraftingKit", 1);
    world::Bytes cut = Request(CMD_ALCHEMY, {herb, herb});
    // An alchemy request has its slots at bytes 11 to 16, so 14 bytes keep three of the six.
    cut.resize(14);
    // Each slot byte in a mix asks for one unit: two herbs named three times fall short, and so
    // does the single ruby named twice. Slot 50 is one past the last index, 49, and -7 is negative
    // without being the unused mark -1; such requests get silence, while readable ones get their
    // notice.
    const Case cases[] = {
        {"a slot byte past the bag", Request(CMD_ALCHEMY, {herb, 50}), 0},
        {"a negative slot byte", Request(CMD_CRAFT, {bar, -7}), 0},
        {"slot bytes cut short", cut, 0},
        {"a wrong mix", Request(CMD_ALCHEMY, {mushroom, mushroom}), NOTE_ALCHEMY_BAD_INGREDIENTS},
        {"more units than the stack", Request(CMD_ALCHEMY, {herb, herb, herb}), NOTE_ALCHEMY_BAD_INGREDIENTS},
        {"an empty bag place", Request(CMD_ALCHEMY, {herb, empty}), NOTE_ALCHEMY_BAD_INGREDIENTS},
        {"alchemy above the skill", Request(CMD_ALCHEMY, {herb, mushroom, mushroom}), NOTE_ALCHEMY_LEVEL_TOO_LOW},
        {"no such recipe", Request(CMD_MANUFACTURE, {ore}, "Excalibur"), NOTE_MANUFACTURE_FAILED},
        {"a recipe above the skill", Request(CMD_MANUFACTURE, {bar, bar, bar, wood}, "LongSword"), NOTE_MANUFACTURE_FAILED},
        {"an ingredient short", Request(CMD_MANUFACTURE, {bar}, "Dagger"), NOTE_MANUFACTURE_FAILED},
        {"an extra slot", Request(CMD_MANUFACTURE, {bar, wood, ruby}, "Dagger"), NOTE_MANUFACTURE_FAILED},
        {"too few in the stack", Request(CMD_MANUFACTURE, {wood, bar}, "WoodShield"), NOTE_MANUFACTURE_FAILED},
        {"a bench with nothing", Request(CMD_CRAFT, {}), NOTE_CRAFT_FAILED},
        {"a bench with no recipe", Request(CMD_CRAFT, {ruby, wood}), NOTE_CRAFT_FAILED},
        {"one ruby in two slots", Request(CMD_CRAFT, {necklace, ruby, ruby}), NOTE_CRAFT_FAILED},
    };
    for (const Case& c : cases) {
        sent.clear();
        const auto bag = Bag();
        Handle(c.request);
        const std::vector<uint16_t> notes = Notes();
        if (c.note) {
            EXPECT_EQ(notes, std::vector<uint16_t>{c.note}) << c.what;
        } else {
            EXPECT_TRUE(notes.empty()) << c.what;
        }
        EXPECT_EQ(Bag(), bag) << c.what;
    }
    // Both skills still stand at 20, where the character began, so a refused request trains
    // nothing.
    EXPECT_EQ(Hero().skills[world::kAlchemySkill], 20);
    EXPECT_EQ(Hero().skills[world::kManufacturingSkill], 20);
}

TEST_F(WorldCrafting, CraftingFailureReasonsAreTheClientsThree) {
    Give("CraftingKit", 1);
    const int bar = Give("IronBar", 1);
    const int necklace = Give("Necklace", 1);
    const int ruby = Give("Ruby", 1);
    // Sends one request and returns the reason from bytes 6 to 9 of its failure notice, low byte
    // first. A result of -1 means that no such notice came, which is how the successful mix at the
    // end is recognised.
    auto reason = [&](const world::Bytes& request) {
        sent.clear();
        Handle(request);
        for (const world::Bytes& m : sent)
            if (m.size() >= 10 && (m[4] | m[5] << 8) == NOTE_CRAFT_FAILED) return m[6] | m[7] << 8 | m[8] << 16 | m[9] << 24;
        return -1;
    };
    EXPECT_EQ(reason(Request(CMD_CRAFT, {ruby, ruby})), 1);  // one ruby in two slots
    EXPECT_EQ(reason(Request(CMD_CRAFT, {necklace, ruby})), 0);  // a mix of no recipe
    const int second = Give("Ruby", 1);
    // The second ruby covers both ruby slots, so this mix no longer stops at reason 1 but gets the
    // third reason.
    EXPECT_EQ(reason(Request(CMD_CRAFT, {necklace, ruby, second})), 2);
    EXPECT_EQ(reason(Request(CMD_CRAFT, {bar, ruby})), -1);  // made
    // One necklace was given and one came from the bar and the ruby, so the refused mixes did not
    // use up the first.
    EXPECT_EQ(Count("Necklace"), 2);
}

TEST_F(WorldCrafting, AFailedRollTakesTheIngredientsAndASuccessRaisesTheSkill) {
    Give("SmithsAnvil", 1);
    // At the skill a recipe needs, half the attempts fail.
    Hero().skills[world::kManufacturingSkill] = 10;
    int made = 0, failed = 0;
    // The skill is set once, before the loop, and each success adds one: after three successes the
    // next attempt starts at 13. Fresh ingredients are given every time because both outcomes
    // consume them.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int bar1 = Give("IronBar", 1);
        const int bar2 = Give("IronBar", 1);
        const int wood = Give("Wood", 1);
        const int swords = Count("ShortSword");
        const int mastery = Hero().skills[world::kManufacturingSkill];
        sent.clear();
        Handle(Request(CMD_MANUFACTURE, {wood, bar1, bar2}, "ShortSword"));
        const std::vector<uint16_t> notes = Notes();
        // Checked before the outcome is known, since it holds for both. It also shows that the
        // next attempt starts with no leftover bars or wood.
        EXPECT_EQ(Count("IronBar") + Count("Wood"), 0);
        if (Has(notes, NOTE_MANUFACTURE_SUCCESS)) {
            ++made;
            EXPECT_EQ(Count("ShortSword"), swords + 1);
            EXPECT_TRUE(Has(notes, NOTE_SKILL_MASTERY_CHANGED));
            EXPECT_EQ(Hero().skills[world::kManufacturingSkill], mastery + 1);
        } else {
            ++failed;
            EXPECT_TRUE(Has(notes, NOTE_MANUFACTURE_FAILED));
            EXPECT_EQ(Count("ShortSword"), swords);
            EXPECT_EQ(Hero().skills[world::kManufacturingSkill], mastery);
        }
    }
    // Both outcomes must occur, or one branch above would have checked nothing. The world's fixed
    // seed keeps the rolls the same from run to run.
    EXPECT_GT(made, 0);
    EXPECT_GT(failed, 0);
    // Mastery stops at 100.
    Hero().skills[world::kManufacturingSkill] = 100;
    const int ore = Give("IronOre", 3);
    sent.clear();
    Handle(Request(CMD_MANUFACTURE, {ore}, "IronBar"));
    const std::vector<uint16_t> notes = Notes();
    EXPECT_TRUE(Has(notes, NOTE_MANUFACTURE_SUCCESS));
    // The skill notice goes with a real change, so at the top a success comes without one.
    EXPECT_FALSE(Has(notes, NOTE_SKILL_MASTERY_CHANGED));
    EXPECT_EQ(Hero().skills[world::kManufacturingSkill], 100);
}

// A made item carries the player-made mark and the quality its result page showed, in the item
// notice and in the bag; bought or found ones carry neither.
TEST_F(WorldCrafting, AMadeItemCarriesItsMarkAndTheQualityItWasMadeWith) {
    Give("SmithsAnvil", 1);
    Hero().skills[world::kManufacturingSkill] = 100;  // sure of every recipe
    // Returns the first notice of the kind, or empty bytes if there is none; the size checks below
    // then stop the test before any byte is read.
    auto notice = [&](uint16_t note) -> world::Bytes {
        for (const world::Bytes& m : sent)
            if (worldtest::IsNote(m, note)) return m;
        return {};
    };
    struct Case {
        const char* product;
        std::vector<const char*> ingredients;
    };
    const Case cases[] = {{"IronBar", {"IronOre"}}, {"Dagger", {"IronBar", "Wood"}}};
    for (const Case& c : cases) {
        std::vector<int> slots;
        for (const char* ingredient : c.ingredients) slots.push_back(Give(ingredient, std::string(ingredient) == "IronOre" ? 3 : 1));
        // Cleared after the gifts, because the lookup takes the first match and has to find the
        // product's notice, not one left from an ingredient.
        sent.clear();
        Handle(Request(CMD_MANUFACTURE, slots, c.product));
        const world::Bytes result = notice(NOTE_MANUFACTURE_SUCCESS);
        const world::Bytes acquired = notice(NOTE_ITEM_ACQUIRED);
        ASSERT_GE(result.size(), 10u) << c.product;
        ASSERT_GE(acquired.size(), 51u) << c.product;
        // The result page's quality: a purity for a material, else the completion less 100, with a
        // negative one sent as 10000 above its size.
        const int wire = result[6] | result[7] << 8;
        // For example, 10020 on the wire reads as 10000 - 10020 = -20, while 35 stays 35.
        const int quality = wire >= 10000 ? 10000 - wire : wire;
        // The item notice holds the same quality as one signed byte, so -20 arrives as 236 and
        // needs the cast to compare equal.
        const int special = static_cast<int8_t>(acquired[46]);
        const uint32_t attribute = acquired[47] | acquired[48] << 8 | acquired[49] << 16 | static_cast<uint32_t>(acquired[50]) << 24;
        EXPECT_EQ(special, quality) << c.product;
        EXPECT_EQ(attribute & 1u, 1u) << c.product;
        int made = -1;
        for (int i = 0; i < 50; ++i)
            if (Hero().bag[static_cast<size_t>(i)] && Hero().bag[static_cast<size_t>(i)]->name == c.product) made = i;
        ASSERT_GE(made, 0) << c.product;
        EXPECT_EQ(Hero().bag[static_cast<size_t>(made)]->specialValue, quality) << c.product;
        EXPECT_EQ(Hero().bag[static_cast<size_t>(made)]->attribute, world::kMadeByPlayer) << c.product;
    }
    // The control: a bar put in the bag without being made. The bar made above may still be there,
    // and Give's highest-slot rule picks the later entry.
    const int found = Give("IronBar", 1);
    EXPECT_EQ(Hero().bag[static_cast<size_t>(found)]->attribute, 0u);
    EXPECT_EQ(Hero().bag[static_cast<size_t>(found)]->specialValue, 0);
}

}  // namespace
