// Alchemy, manufacture and crafting. The crafting dialog sends the bag indices of its six
// ingredient slots (-1 empty); the server matches what they name against its recipes, takes the
// ingredients, rolls the outcome from the skill and puts the product into the bag. Alchemy and
// crafting count one unit per slot (a stack may fill several); manufacture takes each recipe
// line's count from the one slot that holds it. Ingredients come from monsters, shops and the
// loot that lies at places of the hunting ground.
#include "peer/world/world.h"
#include <algorithm>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "world/notify_ids.h"

namespace world {
namespace {

constexpr int kSlots = 6;
constexpr int kMaxMastery = 100;
constexpr int kAlchemySlotsAt = 11;  // CMD_ALCHEMY: the six slot bytes follow the head
constexpr int kRecipeNameAt = 11;    // CMD_MANUFACTURE and CMD_CRAFT: a 20-character name...
constexpr int kCraftSlotsAt = 31;    // ...then the six slot bytes
constexpr int kCraftNoMaterial = 1, kCraftNoContribution = 2, kCraftFailed = 0;
constexpr int kQualityNegative = 10000;  // a negative quality goes as 10000 + its size

// The slot bytes: bag indices in slot order, -1 for an empty slot. False when a byte is neither.
bool ReadSlots(const CMessageReader& r, int offset, std::array<int, kSlots>* slots) {
    if (!r.Contains(offset, kSlots)) return false;
    for (int i = 0; i < kSlots; ++i) {
        const int v = r.I8(offset + i);
        if (v != -1 && (v < 0 || v >= kBagSlots)) return false;
        (*slots)[static_cast<size_t>(i)] = v;
    }
    return true;
}

// The recipe's ingredients as name -> units.
std::map<std::string, int> Needs(const tools::RecipeRecord& r) {
    std::map<std::string, int> needs;
    for (const auto& [name, count] : r.ingredients)
        if (count > 0) needs[name] += count;
    return needs;
}

// The chance in percent that a recipe comes out at a mastery: 50 at the skill it needs, rising
// to 100 at its maxSkill.
int SuccessPercent(const tools::RecipeRecord& r, int mastery) {
    if (mastery >= r.maxSkill || r.maxSkill <= r.skillLevel) return 100;
    return 50 + 50 * (mastery - r.skillLevel) / (r.maxSkill - r.skillLevel);
}

}  // namespace

bool World::HasItem(const Session& s, const char* name) const {
    for (const std::optional<Item>& item : s.character.bag)
        if (item && item->name == name) return true;
    return false;
}

void World::RaiseSkill(Session& s, int skill) {
    if (skill < 0 || skill >= static_cast<int>(s.character.skills.size())) return;
    uint8_t& mastery = s.character.skills[static_cast<size_t>(skill)];
    if (mastery >= kMaxMastery) return;
    ++mastery;
    Send(s, Notify(NOTE_SKILL_MASTERY_CHANGED, MessageBuilder().U16(static_cast<uint32_t>(skill)).U16(mastery).Take()));
}

// Takes units of bag items (bag index -> units) and tells the client of each.
void World::UseUp(Session& s, const std::map<int, int>& uses) {
    for (const auto& [slot, units] : uses) {
        std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
        if (!item) continue;
        RemoveFromBag(s, slot, units);
        if (!item) {
            Send(s, Notify(NOTE_ITEM_CONSUMED, MessageBuilder().U16(static_cast<uint32_t>(slot)).U8(0).Take()));
        } else {
            Send(s, Notify(NOTE_ITEM_COUNT_UPDATE,
                           MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(static_cast<uint32_t>(item->count)).U8(1).Take()));
        }
    }
}

namespace {

// What the slots hold, one unit a slot: name -> units and bag index -> units. False when a slot
// names an empty bag place or more units of a stack than it holds.
bool UnitsInSlots(const Character& c, const std::array<int, kSlots>& slots, std::map<std::string, int>* names,
                  std::map<int, int>* uses) {
    for (int slot : slots) {
        if (slot < 0) continue;
        const std::optional<Item>& item = c.bag[static_cast<size_t>(slot)];
        if (!item || item->worn) return false;
        if (++(*uses)[slot] > item->count) return false;
        ++(*names)[item->name];
    }
    return true;
}

const tools::RecipeRecord* RecipeOf(const std::vector<tools::RecipeRecord>& recipes, const std::map<std::string, int>& names) {
    for (const tools::RecipeRecord& r : recipes)
        if (Needs(r) == names) return &r;
    return nullptr;
}

}  // namespace

void World::OnAlchemy(Session& s, const uint8_t* p, int n) {
    const CMessageReader r(p, n);
    std::array<int, kSlots> slots{};
    std::map<std::string, int> names;
    std::map<int, int> uses;
    if (!ReadSlots(r, kAlchemySlotsAt, &slots)) return LogRefusal(s, MSG_COMMAND, "alchemy: bad ingredient slots");
    if (!HasItem(s, "AlchemyBowl")) {
        LogRefusal(s, MSG_COMMAND, "alchemy without a bowl");
        return Send(s, Notify(NOTE_ALCHEMY_FAILED));
    }
    const tools::RecipeRecord* recipe =
        UnitsInSlots(s.character, slots, &names, &uses) ? RecipeOf(AlchemyRecipes(), names) : nullptr;
    if (!recipe) return Send(s, Notify(NOTE_ALCHEMY_BAD_INGREDIENTS));
    const int mastery = s.character.skills[kAlchemySkill];
    if (mastery < recipe->skillLevel) return Send(s, Notify(NOTE_ALCHEMY_LEVEL_TOO_LOW));
    UseUp(s, uses);
    if (!random_.Percent(SuccessPercent(*recipe, mastery))) {
        Log("character " + s.character.name + " fails to mix " + recipe->name);
        return Send(s, Notify(NOTE_ALCHEMY_FAILED));
    }
    Log("character " + s.character.name + " mixes " + recipe->name);
    AddToBag(s, {recipe->name, 1, FindWorldItem(recipe->name)->record.maxEndurance, false}, false, 0);
    RaiseSkill(s, kAlchemySkill);
    Send(s, Notify(NOTE_ALCHEMY_SUCCESS));
}

void World::OnManufacture(Session& s, const uint8_t* p, int n) {
    const CMessageReader r(p, n);
    std::array<int, kSlots> slots{};
    char name[21];
    r.Text(kRecipeNameAt, 20, name, sizeof name);
    const bool read = ReadSlots(r, kCraftSlotsAt, &slots);
    const tools::RecipeRecord* recipe = nullptr;
    for (const tools::RecipeRecord& candidate : ManufactureRecipes())
        if (candidate.name == name) recipe = &candidate;
    const int mastery = s.character.skills[kManufacturingSkill];
    const char* refusal = !read ? "bad ingredient slots" : !HasItem(s, "SmithsAnvil") ? "no anvil"
                        : !recipe ? "no such recipe" : mastery < recipe->skillLevel ? "skill too low" : nullptr;
    // Each recipe line takes the first slot not yet used that holds enough of its item; every
    // filled slot must serve a line.
    std::map<int, int> uses;
    bool used[kSlots] = {};
    int lines = 0;
    for (int k = 0; !refusal && k < kSlots; ++k) {
        const auto& [ingredient, count] = recipe->ingredients[k];
        if (count <= 0) continue;
        ++lines;
        int hit = -1;
        for (int i = 0; i < kSlots && hit < 0; ++i) {
            const int slot = slots[static_cast<size_t>(i)];
            if (used[i] || slot < 0) continue;
            const std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
            if (item && !item->worn && item->name == ingredient && item->count >= count) hit = i;
        }
        if (hit < 0) {
            refusal = "ingredients missing";
            break;
        }
        used[hit] = true;
        const int slot = slots[static_cast<size_t>(hit)];
        if ((uses[slot] += count) > s.character.bag[static_cast<size_t>(slot)]->count) refusal = "ingredients missing";
    }
    const int filled = static_cast<int>(std::count_if(slots.begin(), slots.end(), [](int v) { return v >= 0; }));
    if (!refusal && filled != lines) refusal = "slots hold more than the recipe";
    if (refusal) {
        LogRefusal(s, MSG_COMMAND, (std::string("manufacture: ") + refusal).c_str());
        return Send(s, Notify(NOTE_MANUFACTURE_FAILED));
    }
    UseUp(s, uses);
    if (!random_.Percent(SuccessPercent(*recipe, mastery))) {
        Log("character " + s.character.name + " fails to make " + recipe->name);
        return Send(s, Notify(NOTE_MANUFACTURE_FAILED));
    }
    const WorldItem* product = FindWorldItem(recipe->name);
    // Materials come out with a purity in percent, other goods with a completion around 100
    // (sent as its distance from 100).
    int quality = 0;
    if (product->record.kind == 12) {
        quality = std::clamp(50 + mastery / 2 + random_.Below(21), 1, 100);
    } else {
        quality = std::clamp((mastery - recipe->maxSkill) / 2 + random_.Below(11) - 5, -50, 30);
    }
    Log("character " + s.character.name + " makes " + recipe->name + " of quality " + std::to_string(quality));
    // The product carries the mark and its quality as its texts read them: a purity as it is, a
    // completion as its distance from 100, except at the neck-piece position, which shows it whole.
    Item made{recipe->name, 1, product->record.maxEndurance, false, kMadeByPlayer};
    made.specialValue = product->record.kind != 12 && product->record.equipPos == 11 ? std::min(quality + 100, 127) : quality;
    AddToBag(s, made, false, 0);
    RaiseSkill(s, kManufacturingSkill);
    const int wire = quality < 0 ? kQualityNegative - quality : quality;
    Send(s, Notify(NOTE_MANUFACTURE_SUCCESS,
                   MessageBuilder().U16(static_cast<uint32_t>(wire)).U16(product->record.kind).Take()));
}

void World::OnCraft(Session& s, const uint8_t* p, int n) {
    const CMessageReader r(p, n);
    std::array<int, kSlots> slots{};
    std::map<std::string, int> names;
    std::map<int, int> uses;
    auto fail = [&](int reason) { Send(s, Notify(NOTE_CRAFT_FAILED, Int32s({reason}))); };
    if (!ReadSlots(r, kCraftSlotsAt, &slots)) return LogRefusal(s, MSG_COMMAND, "craft: bad ingredient slots");
    if (!HasItem(s, "CraftingKit")) {
        LogRefusal(s, MSG_COMMAND, "crafting without a kit");
        return fail(kCraftFailed);
    }
    if (!UnitsInSlots(s.character, slots, &names, &uses) || names.empty()) return fail(kCraftNoMaterial);
    const tools::RecipeRecord* recipe = RecipeOf(CraftRecipes(), names);
    const int mastery = s.character.skills[kCraftingSkill];
    if (!recipe || mastery < recipe->skillLevel) return fail(kCraftFailed);
    // A neck piece among the ingredients costs contribution, as the client counts it.
    int cost = 0;
    for (const auto& [slot, units] : uses) {
        const WorldItem* def = FindWorldItem(s.character.bag[static_cast<size_t>(slot)]->name);
        if (def && def->record.kind == 1 && def->record.equipPos == 6) cost = Rules().craftContributionCost;
    }
    if (s.character.contribution < cost) return fail(kCraftNoContribution);
    UseUp(s, uses);
    if (!random_.Percent(SuccessPercent(*recipe, mastery))) {
        Log("character " + s.character.name + " fails to craft " + recipe->name);
        return fail(kCraftFailed);
    }
    s.character.contribution -= cost;
    Log("character " + s.character.name + " crafts " + recipe->name);
    AddToBag(s, {recipe->name, 1, FindWorldItem(recipe->name)->record.maxEndurance, false}, false, 0);
    RaiseSkill(s, kCraftingSkill);
    Send(s, Notify(NOTE_CRAFT_SUCCESS));
}

bool World::PutInBag(const std::string& character, const std::string& item, int count) {
    const WorldItem* def = FindWorldItem(item);
    return def && count >= 1 && PutInBag(character, Item{item, count, def->record.maxEndurance, false}) >= 0;
}

int World::PutInBag(const std::string& character, const Item& item) {
    Session* s = FindSessionMutable(character);
    if (!s || !s->inWorld || !FindWorldItem(item.name)) return -1;
    return AddToBag(*s, item, false, 0);
}

void World::LayGroundLoot() {
    lootDueTick_.assign(GroundLoots().size(), 0);
    GroundLootTick();
}

// Loot that was taken lies there again its while after the cell was found without it.
void World::GroundLootTick() {
    const std::vector<GroundLoot>& loot = GroundLoots();
    for (size_t i = 0; i < loot.size() && i < lootDueTick_.size(); ++i) {
        const GroundLoot& g = loot[i];
        const int map = MapIndex(g.map);
        if (map < 0 || !maps_[static_cast<size_t>(map)].Inside(g.x, g.y)) continue;
        const MapState& m = maps_[static_cast<size_t>(map)];
        auto it = m.ground.find(m.Cell(g.x, g.y));
        const bool lying = it != m.ground.end() &&
                           std::any_of(it->second.begin(), it->second.end(), [&](const GroundItem& item) { return item.name == g.item; });
        int& due = lootDueTick_[i];
        if (lying) {
            due = -1;
        } else if (due < 0) {
            due = tick_ + g.respawnTicks;
        } else if (tick_ >= due) {
            DropOnGround(map, g.x, g.y, {g.item, g.count, 1});
            due = -1;
        }
    }
}

}  // namespace world
