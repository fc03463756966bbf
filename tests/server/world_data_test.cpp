// The world's data table against the demo content and maps: every name it uses exists where the
// client and the map writer put it.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "demo_data.h"
#include "demo_maps.h"
#include "peer/world/world.h"
#include "peer/world/world_data.h"

namespace {

bool HasDisplayName(const std::string& item) {
    for (const tools::ItemNameRecord& r : tools::DemoItemNames())
        if (r.internalName == item) return true;
    return false;
}

TEST(WorldData, EveryItemHasADisplayNameAndEveryNameIsKnown) {
    std::set<std::string> names;
    for (const world::WorldItem& item : world::WorldItems()) {
        EXPECT_TRUE(names.insert(item.record.name).second) << "twice: " << item.record.name;
        EXPECT_TRUE(HasDisplayName(item.record.name)) << item.record.name;
        EXPECT_GT(item.record.sprite + item.record.frame, -1);
        EXPECT_LE(item.record.name.size(), 20u);
    }
    for (const world::MonsterKind& m : world::MonsterKinds()) {
        for (const world::MonsterDrop& d : m.drops) EXPECT_NE(world::FindWorldItem(d.item), nullptr) << d.item;
    }
    for (const world::StartingItem& s : world::DemoCharacterStart().bag)
        EXPECT_NE(world::FindWorldItem(s.item), nullptr) << s.item;
    // The shops' goods are the content files' goods, sprite for sprite.
    const world::WorldItem* sword = world::FindWorldItem("ShortSword");
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->record.sprite, 1);
    EXPECT_EQ(sword->record.frame, 1);
    EXPECT_EQ(sword->record.price, 80);
    EXPECT_EQ(sword->damageSides, 6);
    const world::WorldItem* gold = world::FindWorldItem("Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->record.sprite, 6);
    EXPECT_EQ(gold->record.frame, 0);
}

TEST(WorldData, PlacesLieOnTheDemoMaps) {
    for (const world::MonsterSpawn& s : world::MonsterSpawns()) {
        const tools::DemoWorldMap* map = tools::FindDemoWorldMap(s.map);
        ASSERT_NE(map, nullptr) << s.map;
        int index = 0;
        bool found = false;
        for (const tools::DemoSpot& spot : map->spots) {
            if (spot.name == s.spot && index++ == s.spotIndex) found = true;
        }
        EXPECT_TRUE(found) << s.map << " " << s.spot << " " << s.spotIndex;
        EXPECT_NE(world::FindMonsterKind(s.ownerType), nullptr) << s.ownerType;
    }
    for (const world::NpcKind& n : world::NpcKinds()) {
        const tools::DemoWorldMap* map = tools::FindDemoWorldMap(n.map);
        ASSERT_NE(map, nullptr);
        EXPECT_NE(map->Spot(n.spot), nullptr) << n.spot;
        EXPECT_LE(std::string(n.name).size(), 5u);
    }
    const tools::DemoWorldMap* town = tools::FindDemoWorldMap(world::DemoCharacterStart().map);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->name, tools::kDemoTownName);
    EXPECT_NE(town->Spot("revival"), nullptr);
    EXPECT_NE(town->Spot(world::DemoCharacterStart().spot), nullptr);
}

// Every recipe makes a known item from known items, within the client's name and slot limits;
// the manufacture recipes are the recipe file's; the loot lies on open cells.
TEST(WorldData, RecipesAndTheirIngredientsAreKnownItemsAndTheLootLiesOnOpenCells) {
    for (const auto* recipes : {&world::AlchemyRecipes(), &world::ManufactureRecipes(), &world::CraftRecipes()}) {
        for (const tools::RecipeRecord& r : *recipes) {
            EXPECT_NE(world::FindWorldItem(r.name), nullptr) << r.name;
            int units = 0;
            for (const auto& [name, count] : r.ingredients) {
                if (count == 0) continue;
                EXPECT_NE(world::FindWorldItem(name), nullptr) << r.name << ": " << name;
                units += recipes == &world::ManufactureRecipes() ? 1 : count;
            }
            EXPECT_GE(units, 1) << r.name;
            EXPECT_LE(units, 6) << r.name << " needs more slots than the dialog has";
            EXPECT_LE(r.skillLevel, r.maxSkill) << r.name;
        }
    }
    EXPECT_EQ(&world::ManufactureRecipes(), &tools::DemoRecipes());
    // The bowl takes kinds 0, 5 and 7 only; the tools open the dialog by their frames.
    for (const tools::RecipeRecord& r : world::AlchemyRecipes())
        for (const auto& [name, count] : r.ingredients)
            if (count) {
                EXPECT_EQ(world::FindWorldItem(name)->record.kind, 5) << name;
            }
    const std::pair<const char*, int> tools[] = {{"AlchemyBowl", 55}, {"SmithsAnvil", 113}, {"CraftingKit", 0}};
    for (const auto& [name, frame] : tools) {
        const world::WorldItem* tool = world::FindWorldItem(name);
        ASSERT_NE(tool, nullptr) << name;
        EXPECT_EQ(tool->record.kind, 10);
        EXPECT_EQ(tool->record.frame, frame);
    }
    for (const world::GroundLoot& g : world::GroundLoots()) {
        const tools::DemoWorldMap* map = tools::FindDemoWorldMap(g.map);
        ASSERT_NE(map, nullptr) << g.map;
        world::World w;
        const world::MapState* m = w.FindMap(g.map);
        EXPECT_TRUE(m->Inside(g.x, g.y) && !m->Blocked(g.x, g.y)) << g.item << " at " << g.x << "," << g.y;
        EXPECT_NE(world::FindWorldItem(g.item), nullptr) << g.item;
    }
}

// The client reads some pictures as more than a picture: the exchange window gives an item sent
// with a durability on sprite 6 a purity line (on sprite 22 outside frames 6..9, its name again),
// the Insert and Delete keys drink sprite 6 frames 1..4, the upgrade window counts the stones on
// sprite 6 frames 128 and 129, a scroll (sprite 6 frames 9 and 89) waits out damage, frame 155 is
// a prophecy slate and a tool's frame names its skill. Each demo item stands where that fits it.
TEST(WorldData, EveryItemsPictureMeansToTheClientWhatTheItemIs) {
    using world::ItemUse;
    for (const world::WorldItem& item : world::WorldItems()) {
        const tools::ShopItemRecord& r = item.record;
        const std::string& n = r.name;
        const bool goods = r.sprite == 6;
        EXPECT_FALSE(goods && r.maxEndurance > 1) << n << ": its durability's line would read as purity";
        EXPECT_FALSE(r.sprite == 22 && (r.frame < 6 || r.frame > 9)) << n << ": its value line would repeat its name";
        if (goods && r.frame >= 1 && r.frame <= 4) {
            EXPECT_EQ(item.use, r.frame <= 2 ? ItemUse::Heal : ItemUse::Mana) << n << ": a potion key would drink it";
        }
        if (goods && (r.frame == 128 || r.frame == 129)) {
            EXPECT_EQ(n, r.frame == 128 ? "StoneOfTessik" : "StoneOfDalvor") << "the upgrade window counts it as a stone";
        }
        EXPECT_FALSE(goods && (r.frame == 9 || r.frame == 89)) << n << ": the bag takes it for a scroll";
        EXPECT_TRUE(r.frame != 155 || item.use == ItemUse::Slate) << n << ": the bag takes it for a prophecy slate";
        const bool toolFrame = r.frame == 0 || r.frame == 55 || r.frame == 113 || (r.frame >= 151 && r.frame <= 154);
        EXPECT_TRUE(r.kind != 10 || toolFrame) << n << ": a tool on another frame does nothing when used";
    }
}

// The exchange record gives durability only to what wears out or a player made, so that goods,
// food and potions show no purity or completion line; the others show theirs 100 above the bag's
// special value (a made bar's purity on the goods' sprite, a made dagger's completion).
TEST(WorldData, TheExchangeRecordCarriesADurabilityOnlyForWhatWearsOutOrWasMade) {
    struct Case {
        const char* item;
        int made, durability, special;
    };
    for (const Case& c : {Case{"Bread", 0, -1, 0}, Case{"RedPotion", 0, -1, 0}, Case{"IronBar", 0, -1, 0},
                          Case{"Necklace", 0, 250, 100}, Case{"Dagger", 0, 250, 100},
                          Case{"IronBar", 85, 250, 185}, Case{"Dagger", -20, 250, 80}}) {
        const world::WorldItem* def = world::FindWorldItem(c.item);
        ASSERT_NE(def, nullptr) << c.item;
        world::ItemFields f;
        f.name = c.item;
        f.endurance = 250;
        if (c.made) f.attribute = world::kMadeByPlayer, f.specialValue = static_cast<int8_t>(c.made);
        f.sprite = static_cast<uint16_t>(def->record.sprite);
        const world::Bytes body = world::ExchangeItemBody(1000, f, def->record.maxEndurance, "Hero");
        // The body starts at the record's offset 6: durability at 17, special value at 21.
        ASSERT_GE(body.size(), 17u);
        EXPECT_EQ(static_cast<int16_t>(body[11] | body[12] << 8), c.durability) << c.item;
        EXPECT_EQ(static_cast<int16_t>(body[15] | body[16] << 8), c.special) << c.item;
    }
}

TEST(WorldData, SpellsMatchTheSpellFile) {
    for (const tools::MagicRecord& r : tools::DemoSpells()) EXPECT_NE(world::FindSpellRule(r.number), nullptr) << r.name;
    for (const world::SpellRule& r : world::SpellRules()) EXPECT_NE(world::FindSpellRecord(r.number), nullptr);
    for (int spell : world::DemoCharacterStart().spells) EXPECT_NE(world::FindSpellRecord(spell), nullptr);
    for (const world::MonsterKind& m : world::MonsterKinds()) EXPECT_LE(std::string(m.name).size(), 5u);
    EXPECT_LT(world::ExperienceForLevel(1), world::ExperienceForLevel(2));
    // Levels come where the client's table puts them: 50 i a level below 17, (i + 50) i from 17.
    EXPECT_EQ(world::ExperienceForLevel(1), 50 + 100);
    EXPECT_EQ(world::ExperienceForLevel(20), 50 * 136 + 67 * 17 + 68 * 18 + 69 * 19 + 70 * 20 + 71 * 21);
}

}  // namespace
