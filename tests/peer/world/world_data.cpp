#include "peer/world/world_data.h"
#include <algorithm>
#include <cstring>
#include "demo_data.h"
#include "demo_maps.h"

namespace world {
namespace {

// What the server does with an item, by its content name. Weapons hit for dice d sides + bonus;
// armour takes defence off each hit; appearance is the look code worn (weapon kind for weapons
// and bows, the garment's variant for the rest).
struct ItemRule {
    const char* name;
    ItemUse use;
    int useValue;
    int dice, sides, bonus;
    int defence;
    int appearance;
};

constexpr ItemRule kItemRules[] = {
    {"RedPotion", ItemUse::Heal, 30, 0, 0, 0, 0, 0},
    {"BluePotion", ItemUse::Mana, 30, 0, 0, 0, 0, 0},
    {"GreenPotion", ItemUse::CurePoison, 0, 0, 0, 0, 0, 0},
    {"Apple", ItemUse::Food, 10, 0, 0, 0, 0, 0},
    {"Bread", ItemUse::Food, 25, 0, 0, 0, 0, 0},
    {"Pickaxe", ItemUse::None, 0, 1, 4, 0, 0, 5},
    {"FishingRod", ItemUse::None, 0, 1, 2, 0, 0, 6},
    {"Dagger", ItemUse::None, 0, 1, 4, 0, 0, 1},
    {"ShortSword", ItemUse::None, 0, 1, 6, 1, 0, 2},
    {"LongSword", ItemUse::None, 0, 2, 5, 2, 0, 3},
    {"BattleAxe", ItemUse::None, 0, 2, 7, 3, 0, 4},
    {"ShortBow", ItemUse::None, 0, 1, 6, 0, 0, 40},
    {"WoodShield", ItemUse::None, 0, 0, 0, 0, 2, 1},
    {"LeatherHelm", ItemUse::None, 0, 0, 0, 0, 1, 1},
    {"LeatherArmor", ItemUse::None, 0, 0, 0, 0, 3, 1},
    {"LeatherLeggings", ItemUse::None, 0, 0, 0, 0, 2, 1},
    {"LeatherBoots", ItemUse::None, 0, 0, 0, 0, 1, 1},
    {"Trout", ItemUse::Food, 15, 0, 0, 0, 0, 0},
    {"Carp", ItemUse::Food, 20, 0, 0, 0, 0, 0},
    {"Pike", ItemUse::Food, 30, 0, 0, 0, 0, 0},
    {"SlateOfJustice", ItemUse::Slate, SLATE_INVINCIBLE, 0, 0, 0, 0, 0},
    {"SlateOfTheWizard", ItemUse::Slate, SLATE_MANA, 0, 0, 0, 0, 0},
    {"SlateOfWisdom", ItemUse::Slate, SLATE_EXPERIENCE, 0, 0, 0, 0, 0},
    {"SlateOfBerserk", ItemUse::Slate, SLATE_BERSERK, 0, 0, 0, 0, 0},
};

tools::ShopItemRecord Loot(const char* name, int kind, int sprite, int frame, int price, int weight) {
    tools::ShopItemRecord r;
    r.name = name;
    r.kind = kind;
    r.maxEndurance = 1;
    r.sprite = sprite;
    r.frame = frame;
    r.price = price;
    r.weight = weight;
    return r;
}

tools::ShopItemRecord Pendant(const char* name, int frame) {
    tools::ShopItemRecord r = Loot(name, 1, 6, frame, 500, 10);
    r.equipPos = 11;
    return r;
}

// Necklaces wear out, so they have a picture sprite of their own: on the goods' sprite 6 the
// exchange window would read their durability's line as a material's purity.
tools::ShopItemRecord Jewel(const char* name, int frame, int price) {
    tools::ShopItemRecord r = Loot(name, 1, 8, frame, price, 50);
    r.equipPos = 6;
    r.maxEndurance = 300;
    return r;
}

// Items no shop sells: gold, the materials monsters drop or that lie about, and what only
// crafting makes; the lake's fish, the slate pieces (kind 10, frames 151..154 as the client knows
// them) and the whole slates, and the tutelary angels' pendants. Gold is ground sprite 6 frame 0,
// which the client greets with its coin sparkle.
// Ore, wood, leather, herbs and mushrooms stack, so a recipe can ask for several of one.
const std::vector<tools::ShopItemRecord>& LootRecords() {
    static const std::vector<tools::ShopItemRecord> loot = {
        Loot("Gold", 5, 6, 0, 1, 1),          Loot("IronOre", 5, 6, 41, 8, 300),
        Loot("IronBar", 12, 6, 40, 20, 400),  Loot("Wood", 5, 6, 42, 4, 200),
        Loot("Leather", 5, 6, 43, 6, 100),    Loot("Mushroom", 5, 6, 49, 4, 5),
        Loot("Ruby", 12, 6, 48, 60, 10),      Jewel("Necklace", 0, 90),
        Jewel("RubyNecklace", 1, 400),
        Loot("Trout", 7, 6, 60, 30, 150),     Loot("Carp", 7, 6, 61, 55, 250),
        Loot("Pike", 7, 6, 62, 90, 400),
        Loot("SlatePiece1", 10, 7, 151, 50, 100), Loot("SlatePiece2", 10, 7, 152, 50, 100),
        Loot("SlatePiece3", 10, 7, 153, 50, 100), Loot("SlatePiece4", 10, 7, 154, 50, 100),
        Loot("SlateOfJustice", 3, 7, 155, 400, 300), Loot("SlateOfTheWizard", 3, 7, 155, 400, 300),
        Loot("SlateOfWisdom", 3, 7, 155, 400, 300),  Loot("SlateOfBerserk", 3, 7, 155, 400, 300),
        Pendant("AngelicPandent(STR)", 63), Pendant("AngelicPandent(DEX)", 64),
        Pendant("AngelicPandent(INT)", 65), Pendant("AngelicPandent(MAG)", 66),
        // The guild hall's papers: the admission and secession tickets (50 gold each) and the
        // arena's entrance tickets a guild master takes for a booked arena.
        Loot(kAdmissionTicket, 0, 17, 0, 50, 1), Loot(kSecessionTicket, 0, 17, 1, 50, 1),
        Loot(kArenaTicket, 5, 17, 2, 1, 1),
    };
    return loot;
}

// A recipe that only the server knows (alchemy and crafting): no picture, sure at maxSkill.
tools::RecipeRecord Formula(const char* name, int skill, std::initializer_list<std::pair<const char*, int>> parts,
                            int maxSkill) {
    tools::RecipeRecord r;
    r.name = name;
    r.skillLevel = skill;
    int i = 0;
    for (const auto& part : parts) r.ingredients[i++] = {part.first, part.second};
    r.maxSkill = maxSkill;
    return r;
}

WorldItem MakeItem(const tools::ShopItemRecord& record) {
    WorldItem item;
    item.record = record;
    for (const ItemRule& rule : kItemRules) {
        if (record.name != rule.name) continue;
        item.use = rule.use;
        item.useValue = rule.useValue;
        item.damageDice = rule.dice;
        item.damageSides = rule.sides;
        item.damageBonus = rule.bonus;
        item.defence = rule.defence;
        item.appearance = rule.appearance;
    }
    return item;
}

}  // namespace

const std::vector<WorldItem>& WorldItems() {
    static const std::vector<WorldItem> items = [] {
        std::vector<WorldItem> out;
        for (int shop : {1, 2}) {
            for (const tools::ShopItemRecord& r : tools::DemoShopGoods(shop)) out.push_back(MakeItem(r));
        }
        for (const tools::ShopItemRecord& r : LootRecords()) out.push_back(MakeItem(r));
        for (const tools::DemoHeroItem& h : tools::DemoHeroItems()) {
            WorldItem item = MakeItem(h.record);
            item.defence = h.record.values[0];
            // Worn, a helm, cap, armour or leggings shows as the leather piece whose picture it
            // has; the cape, hauberk and robe have no figure of their own and show nothing.
            const int pos = h.record.equipPos;
            item.appearance = pos == 1 || pos == 2 || pos == 4 ? 1 : 0;
            out.push_back(item);
        }
        return out;
    }();
    return items;
}

const WorldItem* FindWorldItem(const std::string& name) {
    for (const WorldItem& item : WorldItems())
        if (item.record.name == name) return &item;
    return nullptr;
}

const std::vector<MonsterKind>& MonsterKinds() {
    // type, name, hp, damage (dice, sides, bonus), defence, hit %, experience, gold, ability,
    // move ticks, attack ticks, sight, aggressive, respawn ticks, drops
    static const std::vector<MonsterKind> kinds = {
        {10, "Slime", 12, 1, 3, 0, 0, 60, 8, 2, 8, 0, 9, 12, 4, true, 150,
         {{"RedPotion", 20, 1}, {"Apple", 25, 1}, {"Mushroom", 30, 2}}},
        {16, "Ant", 22, 1, 4, 1, 1, 65, 15, 4, 12, 0, 6, 10, 4, true, 200,
         {{"Leather", 30, 1}, {"RedPotion", 15, 1}}},
        {22, "Snake", 18, 1, 4, 0, 0, 70, 18, 3, 10, 5, 7, 11, 4, true, 200,
         {{"GreenPotion", 30, 1}}},
        {14, "Orc", 45, 2, 4, 1, 2, 70, 40, 10, 30, 0, 8, 12, 5, true, 300,
         {{"Dagger", 15, 1}, {"ShortSword", 8, 1}, {"IronOre", 30, 2}, {"Bread", 20, 1}, {"SlatePiece1", 10, 1},
          {"StoneOfTessik", 10, 1}}},
        {11, "Skel", 60, 2, 5, 1, 3, 75, 60, 15, 40, 0, 9, 12, 5, true, 350,
         {{"LeatherHelm", 12, 1}, {"WoodShield", 10, 1}, {"BluePotion", 25, 1}, {"Ruby", 15, 1}, {"SlatePiece2", 10, 1},
          {"SlatePiece3", 10, 1}, {"StoneOfDalvor", 10, 1}}},
        {18, "Zomb", 80, 2, 6, 2, 2, 65, 90, 20, 60, 0, 14, 16, 5, true, 400,
         {{"LeatherArmor", 10, 1}, {"Wood", 35, 2}, {"RedPotion", 30, 2}, {"SlatePiece4", 12, 1}}},
        {55, "Rabit", 6, 1, 1, 0, 0, 30, 2, 0, 0, 0, 7, 20, 0, false, 120, {{"Apple", 40, 1}}},
        {56, "Cat", 8, 1, 2, 0, 0, 30, 3, 0, 0, 0, 9, 20, 0, false, 120, {}},
    };
    return kinds;
}

const MonsterKind* FindMonsterKind(int ownerType) {
    for (const MonsterKind& k : MonsterKinds())
        if (k.ownerType == ownerType) return &k;
    return nullptr;
}

const std::vector<MonsterKind>& WarKinds() {
    // As the monsters; structures do not move (move ticks 0), and a dead one is taken away after
    // its respawn ticks.
    static const std::vector<MonsterKind> kinds = {
        {36, "Arrow", 200, 2, 4, 1, 3, 75, 80, 0, 0, 0, 0, 20, 5, true, 50, {}},
        {37, "Canon", 300, 3, 5, 2, 4, 70, 120, 0, 0, 0, 0, 30, 5, true, 50, {}},
        {38, "Colr", 150, 0, 0, 0, 2, 0, 60, 0, 0, 0, 0, 0, 0, false, 50, {}},
        {39, "Detec", 100, 0, 0, 0, 1, 0, 40, 0, 0, 0, 0, 0, 0, false, 50, {}},
        {42, "Stone", 500, 0, 0, 0, 5, 0, 200, 0, 0, 0, 0, 0, 0, false, 50, {}},
        {43, "Beetl", 80, 2, 4, 0, 2, 70, 30, 0, 0, 0, 6, 12, 8, true, 50, {}},
        {44, "Knigh", 120, 2, 6, 1, 3, 75, 50, 0, 0, 0, 7, 12, 8, true, 50, {}},
        {45, "Caval", 200, 3, 6, 2, 4, 75, 80, 0, 0, 0, 5, 12, 8, true, 50, {}},
        {46, "Templ", 150, 2, 7, 1, 3, 75, 60, 0, 0, 0, 7, 12, 8, true, 50, {}},
        {47, "Golem", 300, 3, 7, 3, 5, 70, 100, 0, 0, 0, 9, 16, 8, true, 50, {}},
        {51, "Catap", 100, 4, 6, 0, 1, 65, 40, 0, 0, 0, 10, 20, 8, true, 50, {}},
    };
    return kinds;
}

const MonsterKind* FindWarKind(int ownerType) {
    for (const MonsterKind& k : WarKinds())
        if (k.ownerType == ownerType) return &k;
    return nullptr;
}

bool IsWarStructure(int ownerType) { return ownerType >= 36 && ownerType <= 42; }

const WarRules& Crusade() {
    static const WarRules rules;
    return rules;
}

const char* SideTown(int side) { return side == kSideTorvale ? tools::kDemoTownName : side == kSideKessra ? "kessra" : ""; }

const std::vector<WarUnit>& WarUnits() {
    // The commander's four units of each side and their prices, as the recall page shows them.
    static const std::vector<WarUnit> units = {
        {kSideTorvale, 47, 3000}, {kSideTorvale, 46, 2000}, {kSideTorvale, 43, 1000}, {kSideTorvale, 51, 1500},
        {kSideKessra, 45, 3000},  {kSideKessra, 44, 2000},  {kSideKessra, 43, 1000},  {kSideKessra, 51, 1500},
    };
    return units;
}

const std::vector<WarSite>& WarSites() {
    // Torvale's mana stone in its camp near the battle field's entry; Kessra holds the camp at the
    // far east of the road with its stone, a collector and an arrow tower.
    static const std::vector<WarSite> sites = {
        {kSideTorvale, 42, 110, 258},
        {kSideKessra, 42, 414, 258},
        {kSideKessra, 38, 406, 264},
        {kSideKessra, 36, 398, 254},
    };
    return sites;
}

const std::vector<HireSoldier>& HireSoldiers() {
    // The demo world has only the war's own units: each hired soldier is one of them.
    static const std::vector<HireSoldier> soldiers = {
        {875, 2000, 46}, {876, 3000, 46}, {877, 1500, 43}, {878, 3000, 44}, {879, 4000, 47}, {880, 3000, 45},
    };
    return soldiers;
}

const std::vector<MonsterSpawn>& MonsterSpawns() {
    static const std::vector<MonsterSpawn> spawns = {
        {tools::kDemoHuntName, "spawn", 0, 10, 4}, {tools::kDemoHuntName, "spawn", 0, 16, 3},
        {tools::kDemoHuntName, "spawn", 0, 22, 2}, {tools::kDemoHuntName, "spawn", 1, 14, 4},
        {tools::kDemoHuntName, "spawn", 1, 11, 3}, {tools::kDemoHuntName, "spawn", 1, 18, 2},
        {tools::kDemoHuntName, "spawn", 0, 55, 2}, {tools::kDemoTownName, "revival", 0, 56, 1},
        {tools::kDemoMapName, "start", 0, 55, 3},
    };
    return spawns;
}

const std::vector<NpcKind>& NpcKinds() {
    static const std::vector<NpcKind> npcs = {
        {15, "Shop", tools::kDemoTownName, "shop", NpcService::Shop, 1},
        {20, "Wareh", tools::kDemoTownName, "warehouse", NpcService::Warehouse, 0},
        {24, "Smith", tools::kDemoTownName, "blacksmith", NpcService::Blacksmith, 2},
        {19, "Sorc", tools::kDemoTownName, "magicshop", NpcService::MagicShop, 0},
        {25, "Hall", tools::kDemoTownName, "cityhall", NpcService::CityHall, 0, "torvale"},
        // Kessra has no town map of its own in the demo: its officer keeps a hall in the beginner
        // zone, beside the start place.
        {25, "Hall", tools::kDemoMapName, "cityhall", NpcService::CityHall, 0, "kessra"},
        {26, "Guild", tools::kDemoTownName, "guildhall", NpcService::GuildHall, 0},
        {21, "Guard", tools::kDemoTownName, "start", NpcService::Guard, 0},
        {90, "Vesk", tools::kDemoTownName, "start", NpcService::WarOfficer, 0},
    };
    return npcs;
}

const std::vector<Town>& Towns() {
    static const std::vector<Town> towns = {{"torvale", "torhunter", 1}, {"kessra", "keshunter", 0}};
    return towns;
}

const Town* FindTown(const std::string& homeTown) {
    for (const Town& t : Towns())
        if (homeTown == t.combatant || homeTown == t.civilian) return &t;
    return nullptr;
}

bool IsCivilianTown(const std::string& homeTown) {
    const Town* town = FindTown(homeTown);
    return town && homeTown == town->civilian;
}

const tools::DemoHeroItem* FindHeroItem(int id) {
    for (const tools::DemoHeroItem& h : tools::DemoHeroItems())
        if (h.id == id) return &h;
    return nullptr;
}

const std::vector<std::string>& SecondServerMaps() {
    static const std::vector<std::string> maps = {tools::kDemoHuntName, tools::kDemoBattleName};
    return maps;
}
const std::vector<DemoGuild>& DemoGuilds() {
    // name, town, master, computer members, lowest level the master admits, arena held
    static const std::vector<DemoGuild> guilds = {
        {"Emberwatch", tools::kDemoTownName, "Maren", {"Tobin"}, 2, 4},
    };
    return guilds;
}

bool IsGuildTicket(const std::string& name) { return name == kAdmissionTicket || name == kSecessionTicket; }

const std::vector<TravelDestination>& TownTravels() {
    static const std::vector<TravelDestination> places = {
        {1, tools::kDemoMapName, 48, 48, 10},
        {2, tools::kDemoHuntName, 30, 60, 30},
    };
    return places;
}

const std::vector<QuestKind>& CityHallQuests() {
    // type, text page, contribution, target owner type, count, map, prize gold
    static const std::vector<QuestKind> quests = {
        {1, 1, 5, 10, 3, tools::kDemoHuntName, 150},
    };
    return quests;
}

const std::vector<tools::RecipeRecord>& AlchemyRecipes() {
    // name, alchemy skill, ingredients (one bowl slot each unit), picture, frame, sure at skill
    static const std::vector<tools::RecipeRecord> recipes = {
        Formula("RedPotion", 0, {{"Herb", 2}}, 20),
        Formula("BluePotion", 0, {{"Herb", 1}, {"Mushroom", 1}}, 20),
        Formula("GreenPotion", 30, {{"Herb", 1}, {"Mushroom", 2}}, 60),
    };
    return recipes;
}

const std::vector<tools::RecipeRecord>& CraftRecipes() {
    // name, crafting skill, ingredients (one bench slot each unit), picture, frame, sure at skill
    static const std::vector<tools::RecipeRecord> recipes = {
        Formula("Necklace", 0, {{"IronBar", 1}, {"Ruby", 1}}, 20),
        Formula("RubyNecklace", 0, {{"Necklace", 1}, {"Ruby", 2}}, 20),
    };
    return recipes;
}

const std::vector<tools::RecipeRecord>& ManufactureRecipes() { return tools::DemoRecipes(); }

const std::vector<GroundLoot>& GroundLoots() {
    // map, cell, item, count, ticks until it lies there again once taken
    static const std::vector<GroundLoot> loot = {
        {tools::kDemoHuntName, 20, 59, "Herb", 3, 600},    {tools::kDemoHuntName, 22, 61, "Mushroom", 2, 600},
        {tools::kDemoHuntName, 24, 59, "IronOre", 3, 900}, {tools::kDemoHuntName, 26, 61, "Wood", 2, 900},
        {tools::kDemoHuntName, 28, 59, "Ruby", 1, 1800},
    };
    return loot;
}

const std::vector<TravelDestination>& BattleFields() {
    static const std::vector<TravelDestination> fields = {
        {1, tools::kDemoBattleName, 60, 262, 20},
    };
    return fields;
}

const std::vector<FishKind>& FishKinds() {
    static const std::vector<FishKind> fish = {{"Trout", 90}, {"Carp", 75}, {"Pike", 55}};
    return fish;
}

const std::vector<const char*>& SlatePieces() {
    static const std::vector<const char*> pieces = {"SlatePiece1", "SlatePiece2", "SlatePiece3", "SlatePiece4"};
    return pieces;
}

const std::vector<const char*>& WholeSlates() {
    static const std::vector<const char*> slates = {"SlateOfJustice", "SlateOfTheWizard", "SlateOfWisdom", "SlateOfBerserk"};
    return slates;
}

bool IsMajesticItem(const std::string& name) { return name.rfind("AngelicPandent(", 0) == 0; }

int StoneUpgradeChance(int level) {
    // By level: sure at first, then ten points less for each level, never below ten.
    return std::max(10, 100 - 10 * level);
}

const DropStats& EquipmentDropStats() {
    // Primary: critical, poisoning, sharp, strong; secondary: poison resistance, hit rate,
    // defence rate, HP recovery.
    static const DropStats stats = {{1, 2, 7, 8}, {1, 2, 3, 4}, 40, 3};
    return stats;
}

const std::vector<SpellRule>& SpellRules() {
    // number, effect, dice, sides, bonus, visual effect type, range
    static const std::vector<SpellRule> rules = {
        {0, SpellEffect::Damage, 1, 6, 2, 20, 8},       {1, SpellEffect::Heal, 2, 6, 4, 50, 8},
        {2, SpellEffect::Light, 0, 0, 0, 52, 0},        {10, SpellEffect::Damage, 2, 6, 3, 21, 9},
        {11, SpellEffect::Buff, 0, 0, 0, 51, 0},        {12, SpellEffect::Buff, 0, 0, 0, 51, 0},
        {20, SpellEffect::Damage, 3, 6, 5, 22, 9},      {21, SpellEffect::CurePoison, 0, 0, 0, 50, 8},
        {22, SpellEffect::Buff, 0, 0, 0, 51, 0},        {30, SpellEffect::Damage, 4, 6, 8, 23, 10},
        {31, SpellEffect::Heal, 4, 8, 10, 50, 8},       {32, SpellEffect::Recall, 0, 0, 0, 52, 0},
        {40, SpellEffect::Damage, 6, 8, 15, 24, 10},    {41, SpellEffect::Heal, 10, 10, 20, 50, 8},
    };
    return rules;
}

const SpellRule* FindSpellRule(int number) {
    for (const SpellRule& r : SpellRules())
        if (r.number == number) return &r;
    return nullptr;
}

const tools::MagicRecord* FindSpellRecord(int number) {
    for (const tools::MagicRecord& r : tools::DemoSpells())
        if (r.number == number) return &r;
    return nullptr;
}

const PlayerRules& Rules() {
    static const PlayerRules rules;
    return rules;
}

const std::vector<WeaponSkill>& WeaponSkills() {
    // Bare hands and the rod train hand attack (5); daggers and short swords short sword (7), the
    // long sword long sword (8), the axe axe (10), the pickaxe hammer (14), the bow archery (6).
    static const std::vector<WeaponSkill> skills = {
        {0, 5}, {1, 7}, {2, 7}, {3, 8}, {4, 10}, {5, 14}, {6, 5}, {40, 6},
    };
    return skills;
}

const std::vector<SpecialAbility>& SpecialAbilities() {
    // The long sword halves an enemy's hit points with each blow for ten seconds, once a minute.
    static const std::vector<SpecialAbility> abilities = {{"LongSword", 1, 10, 60}};
    return abilities;
}

const PortalGate& DemoPortalGate() {
    static const PortalGate gate = {tools::kDemoTownName, 74, 64};
    return gate;
}

const std::vector<WeatherStep>& WeatherSchedule() {
    // A day of about six minutes: clear day, a shower, clear, then night with a little snow.
    static const std::vector<WeatherStep> steps = {
        {1200, 1, 0}, {600, 1, 2}, {600, 1, 0}, {900, 2, 0}, {300, 2, 4},
    };
    return steps;
}

int ExperienceForLevel(int level) {
    // The client's table: reaching level n takes the sum over i = 1..n of (q * q * i + 50) * i
    // with q = i / 17 (above level 180 each step is the 180th's and a 200th of it per level).
    if (level < 1) level = 1;
    int64_t sum = 0;
    for (int64_t i = 1; i <= level + 1; ++i) {
        constexpr int64_t kStep180 = 3249000;
        const int64_t q = i / 17;
        sum += i <= 180 ? (q * q * i + 50) * i : kStep180 + (i - 180) * kStep180 / 200;
        if (sum > 2000000000) return 2000000000;
    }
    return static_cast<int>(sum);
}

const DemoCharacter& DemoCharacterStart() {
    static const DemoCharacter start = {
        tools::kDemoTownName,
        "start",
        500,
        320,
        {{"ShortSword", 1, true},
         {"LeatherArmor", 1, true},
         {"RedPotion", 5, false},
         {"BluePotion", 3, false},
         {"Bread", 2, false},
         {"Dagger", 1, false}},
        // Spark and the light; Mend is the first lesson of the sorcerer.
        {0, 2},
        // Fishing, magic (the sorcerer teaches only those who know some) and the three crafts.
        {{1, 20}, {4, 20}, {12, 20}, {13, 20}, {18, 20}},
    };
    return start;
}

const SeasonedCharacter& DemoSeasonedCharacter() {
    // Level 20 holds 127 stat points; charisma 20 founds a guild. A citizen of Torvale with gold
    // for the arena, contribution and majestic points for the hall's and the officer's goods, and
    // summon points for a hired soldier or two.
    static const SeasonedCharacter seasoned = {
        20, {24, 22, 20, 21, 20, 20}, 5000, "torvale", 60, 10, 5000, {1, 10, 11, 21},
    };
    return seasoned;
}

const std::vector<ComputerPlayerKind>& ComputerPlayers() {
    // name, looks (gender, skin, hair style, hair colour, underwear), map, home cell, roam,
    // greeting, bag, what it trades, sayings, shouts, whispers, answers, the whisper to a party
    // invitation turned down. Their homes stand off the square's middle and three or more cells
    // from every keeper.
    static const std::vector<ComputerPlayerKind> bots = {
        {"Maren", {2, 1, 2, 3, 1}, tools::kDemoTownName, 46, 55, 2, BotGreeting::Party,
         {{"Gold", 120, false}, {"LeatherArmor", 1, true}, {"BluePotion", 2, false}, {"Bread", 1, false}},
         "BluePotion", 2,
         {"Fine weather for a hunt.", "The slimes are back in the hunting ground.", "Anyone for a party?"},
         {"Emberwatch is looking for brave souls!", "Party forming at the square, come and join!"},
         {"Hello %s, care to hunt together?", "Stay a while, %s."},
         {"Glad to hear from you.", "Meet me at the square.", "Let us hunt later."},
         "Another time, then. Good hunting!"},
        {"Tobin", {1, 2, 1, 5, 0}, tools::kDemoTownName, 76, 56, 2, BotGreeting::Trade,
         {{"Gold", 300, false}, {"ShortSword", 1, true}, {"LeatherHelm", 1, false}, {"IronOre", 4, false}},
         "LeatherHelm", 1,
         {"Iron ore, anyone?", "I trade fair, ask anyone.", "The smith pays well for iron."},
         {"Trading a leather helm, come and see!", "Buying and selling at the east side!"},
         {"%s, I have a helm you might like.", "Psst, %s, want to trade?"},
         {"A fair deal is a good deal.", "Come and see my goods.", "Not now, friend."}},
        {"Ilsa", {2, 3, 4, 8, 2}, tools::kDemoTownName, 46, 65, 2, BotGreeting::Whisper,
         {{"Gold", 80, false}, {"Apple", 4, false}, {"GreenPotion", 1, false}},
         "Gold", 50,
         {"The cats of Torvale are well fed.", "Have you seen the city hall officer?", "Apples, fresh apples."},
         {"Good day, Torvale!", "Watch out for snakes in the hunting ground!"},
         {"Hello %s, you look new in town.", "%s, the blacksmith is just south of here."},
         {"Safe roads to you.", "I am only a humble trader.", "Ask me again tomorrow."}},
    };
    return bots;
}

const ComputerPlayerKind* FindComputerPlayer(const std::string& name) {
    for (const ComputerPlayerKind& k : ComputerPlayers())
        if (name == k.name) return &k;
    return nullptr;
}

const ComputerPlayerRules& BotRules() {
    static const ComputerPlayerRules rules;
    return rules;
}

const char* NewCharacterMap() { return tools::kDemoMapName; }
const char* RevivalMap() { return tools::kDemoTownName; }

}  // namespace world
