// The demo's content records: the shops' goods, spells, skills, recipes and the city hall's hero
// items. The servers play by these tables and the demo data writes them, so they need nothing of
// the client, of files or of the display.
#include "demo_data.h"

namespace tools {
namespace {
ShopItemRecord Good(const char* name, int kind, int pos, std::initializer_list<int> values, int endurance, int sprite,
                    int frame, int price, int weight, int speed, int level) {
    ShopItemRecord r;
    r.name = name;
    r.kind = kind;
    r.equipPos = pos;
    int i = 0;
    for (int v : values) r.values[i++] = v;
    r.maxEndurance = endurance;
    r.sprite = sprite;
    r.frame = frame;
    r.price = price;
    r.weight = weight;
    r.speed = speed;
    r.level = level;
    return r;
}

RecipeRecord Recipe(const char* name, int skill, std::initializer_list<std::pair<const char*, int>> parts, int sprite,
                    int frame, int maxSkill) {
    RecipeRecord r;
    r.name = name;
    r.skillLevel = skill;
    int i = 0;
    for (const auto& part : parts) r.ingredients[i++] = {part.first, part.second};
    r.sprite = sprite;
    r.frame = frame;
    r.maxSkill = maxSkill;
    return r;
}
}  // namespace

const std::vector<ShopItemRecord>& DemoShopGoods(int shopNumber) {
    // Kinds: 1 wearable, 3 usable, 5 stack, 6 stackable and usable, 7 food, 12 material.
    static const std::vector<ShopItemRecord> general = {
        Good("RedPotion", 3, 0, {}, 1, 6, 1, 10, 50, 0, 0),
        // Insert drinks the potions of frames 1 and 2 (health), Delete those of 3 and 4 (mana).
        Good("BluePotion", 3, 0, {}, 1, 6, 3, 12, 50, 0, 0),
        Good("GreenPotion", 3, 0, {}, 1, 6, 5, 15, 50, 0, 0),
        Good("Apple", 7, 0, {}, 1, 6, 10, 2, 20, 0, 0),
        Good("Bread", 7, 0, {}, 1, 6, 11, 4, 30, 0, 0),
        Good("Arrow", 6, 0, {}, 1, 6, 20, 1, 5, 0, 0),
        Good("Pickaxe", 1, 8, {1, 4, 0, 1, 4, 0}, 400, 15, 0, 120, 900, 3, 1),
        Good("FishingRod", 1, 9, {1, 2, 0, 1, 2, 0}, 300, 15, 1, 90, 400, 3, 1),
        Good("Dye", 3, 0, {}, 1, 6, 30, 25, 10, 0, 0),
        Good("Herb", 5, 0, {}, 1, 6, 47, 3, 5, 0, 0),
        Good("AlchemyBowl", 10, 0, {}, 300, 16, 55, 60, 500, 0, 0),
    };
    static const std::vector<ShopItemRecord> smith = {
        Good("Dagger", 1, 8, {1, 4, 0, 1, 3, 0}, 300, 1, 0, 25, 200, 0, 1),
        Good("ShortSword", 1, 8, {1, 6, 0, 1, 5, 0}, 600, 1, 1, 80, 800, 1, 1),
        Good("LongSword", 1, 8, {1, 8, 1, 1, 7, 1}, 800, 1, 2, 250, 1600, 2, 15),
        Good("BattleAxe", 1, 9, {2, 6, 2, 2, 6, 1}, 900, 1, 3, 480, 3000, 3, 25),
        Good("ShortBow", 1, 9, {1, 6, 0, 1, 6, 0}, 500, 1, 4, 150, 600, 2, 10),
        Good("WoodShield", 1, 7, {4, 0, 0, 0, 0, 0}, 500, 2, 0, 60, 900, 0, 1),
        Good("LeatherHelm", 1, 1, {3, 0, 0, 10, 12, 0}, 400, 3, 0, 70, 500, 0, 1),
        Good("LeatherArmor", 1, 2, {8, 0, 0, 10, 15, 0}, 600, 3, 1, 160, 1800, 0, 1),
        Good("LeatherLeggings", 1, 4, {5, 0, 0, 11, 12, 0}, 500, 3, 2, 110, 1000, 0, 1),
        Good("LeatherBoots", 1, 5, {2, 0, 0, 0, 0, 0}, 400, 3, 3, 45, 400, 0, 1),
        Good("StoneOfTessik", 5, 0, {}, 1, 6, 128, 200, 50, 0, 0),
        Good("StoneOfDalvor", 5, 0, {}, 1, 6, 129, 150, 50, 0, 0),
        Good("SmithsAnvil", 10, 0, {}, 500, 16, 113, 120, 2000, 0, 0),
        Good("CraftingKit", 10, 0, {}, 300, 16, 0, 80, 800, 0, 0),
    };
    static const std::vector<ShopItemRecord> none;
    if (shopNumber == 1) return general;
    if (shopNumber == 2) return smith;
    return none;
}

const std::vector<MagicRecord>& DemoSpells() {
    // Number = circle x 10 + row; names use '-' where the spell book shows a blank.
    static const std::vector<MagicRecord> spells = {
        {0, "Spark", 6, 10, 100, 1, 1},         {1, "Mend", 8, 10, 100, 0, 1},
        {2, "Glow-Light", 4, 10, 60, 0, 1},     {10, "Frost-Dart", 12, 20, 400, 1, 1},
        {11, "Stone-Skin", 14, 20, 450, 0, 1},  {12, "Haste", 15, 22, 500, 0, 1},
        {20, "Fire-Bolt", 20, 30, 900, 1, 1},   {21, "Cure-Poison", 18, 30, 850, 0, 1},
        {22, "Detect-Hidden", 16, 32, 800, 0, 0}, {30, "Lightning", 30, 40, 1600, 1, 1},
        {31, "Great-Mend", 28, 40, 1500, 0, 1}, {32, "Recall", 26, 42, 1400, 0, 0},
        {40, "Meteor-Strike", 45, 60, 4000, 1, 0}, {41, "Resurrection", 50, 60, 5000, 0, 0},
    };
    return spells;
}

const std::vector<SkillRecord>& DemoSkills() {
    // Entry 4 is magic, 12 alchemy and 13 manufacturing, as the dialogs expect.
    static const std::vector<SkillRecord> skills = {
        {0, "Mining", 1, 0},          {1, "Fishing", 1, 0},           {2, "Farming", 1, 0},
        {3, "Magic-Resistance", 0, 0}, {4, "Magic", 0, 0},            {5, "Hand-Attack", 0, 0},
        {6, "Archery", 0, 0},         {7, "Short-Sword", 0, 0},       {8, "Long-Sword", 0, 0},
        {9, "Fencing", 0, 0},         {10, "Axe", 0, 0},              {11, "Shield", 0, 0},
        {12, "Alchemy", 1, 0},        {13, "Manufacturing", 1, 0},    {14, "Hammer", 0, 0},
        {15, "Staff", 0, 0},          {16, "Pretend-Corpse", 1, 0},   {17, "Poison-Resistance", 0, 0},
        {18, "Crafting", 1, 0},       {19, "Taming", 1, 0},
    };
    return skills;
}

const std::vector<RecipeRecord>& DemoRecipes() {
    // Bars are made one at a time, so a recipe that needs two names the bar on two lines.
    static const std::vector<RecipeRecord> recipes = {
        Recipe("IronBar", 0, {{"IronOre", 3}}, 6, 40, 20),
        Recipe("Dagger", 0, {{"IronBar", 1}, {"Wood", 1}}, 1, 0, 20),
        Recipe("ShortSword", 10, {{"IronBar", 1}, {"IronBar", 1}, {"Wood", 1}}, 1, 1, 40),
        Recipe("WoodShield", 10, {{"Wood", 3}, {"IronBar", 1}}, 2, 0, 40),
        Recipe("LeatherHelm", 15, {{"Leather", 2}}, 3, 0, 40),
        Recipe("LongSword", 30, {{"IronBar", 1}, {"IronBar", 1}, {"IronBar", 1}, {"Wood", 1}, {"Leather", 1}}, 1, 2, 60),
        Recipe("LeatherArmor", 30, {{"Leather", 5}, {"IronBar", 1}}, 3, 1, 60),
    };
    return recipes;
}

const std::vector<DemoHeroItem>& DemoHeroItems() {
    // One row per kind: the first of its ids (Torvale first; per gender, male first), the equip
    // position, the leather piece whose picture it shares, defence and the price in kills and
    // contribution that the hall's list names.
    struct Kind {
        const char* stem;
        const char* shown;
        int firstId;
        bool byGender;
        int pos, sprite, frame, defence, kills, contribution;
    };
    static const Kind kinds[] = {
        {"Cape", "Hero's Cape", 400, false, 6, 3, 1, 2, 300, 0},
        {"Helm", "Hero's Helm", 403, true, 1, 3, 0, 6, 150, 20},
        {"Cap", "Hero's Cap", 407, true, 1, 3, 0, 4, 100, 20},
        {"Armor", "Hero's Armor", 411, true, 2, 3, 1, 14, 300, 30},
        {"Robe", "Hero's Robe", 415, true, 13, 3, 1, 10, 200, 20},
        {"Hauberk", "Hero's Hauberk", 419, true, 3, 3, 1, 6, 100, 10},
        {"Leggings", "Hero's Leggings", 423, true, 4, 3, 2, 8, 150, 15},
    };
    static const std::vector<DemoHeroItem> items = [] {
        std::vector<DemoHeroItem> out;
        for (const Kind& k : kinds) {
            for (int side : {1, 0}) {
                for (int gender : k.byGender ? std::vector<int>{1, 2} : std::vector<int>{0}) {
                    DemoHeroItem h;
                    const int offset = k.byGender ? (side == 1 ? 0 : 2) + gender - 1 : (side == 1 ? 0 : 1);
                    h.id = k.firstId + offset;
                    h.townSide = side;
                    h.gender = gender;
                    // The t and k prefixes mark the two towns' hero items as rare in the bag.
                    std::string name = std::string(side == 1 ? "t" : "k") + "HeroOf" + k.stem;
                    std::string shown = k.shown;
                    if (gender != 0) {
                        name += gender == 1 ? "(M)" : "(W)";
                        shown += gender == 1 ? " (M)" : " (W)";
                    }
                    h.record = Good("", 1, k.pos, {k.defence, 0, 0, 0, 0, 0}, 2000, k.sprite, k.frame, 0, 800, 0, 1);
                    h.record.name = name;
                    h.displayName = shown;
                    h.kills = k.kills;
                    h.contribution = k.contribution;
                    out.push_back(h);
                }
            }
        }
        return out;
    }();
    return items;
}

}  // namespace tools
