// The blacksmith's item work. Upgrades raise an item's level by one: a normal item takes a stone
// (Stone of Tessik for weapons, Stone of Dalvor for the rest) and may fail, and from a level on a
// failure destroys it; a majestic item takes majestic points and always succeeds. Fusion feeds a
// sacrifice into a main item of the same body part to raise the tiers of the main item's stats,
// for gold. Both are served only near the blacksmith keeper. The stats that dropped equipment
// carries are rolled here too.
#include <algorithm>
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {
namespace {

// Why an upgrade is refused, as the client words it.
constexpr int kUpgradeNoMore = 1;       // the item is at its highest level
constexpr int kUpgradeImpossible = 2;   // not this item, not here, or no stone for it
constexpr int kUpgradeNoPoints = 3;     // too few majestic points

// Fusion results as the client reads them.
constexpr int kFusionSilent = 0;
constexpr int kFusionDone = 1;
constexpr int kFusionTierUp = 2;
constexpr int kFusionInvalid = -1;
constexpr int kFusionBodyPart = -2;
constexpr int kFusionNothing = -3;
constexpr int kFusionGold = -4;
constexpr int kFusionWorn = -5;
constexpr int kFusionStatsDiffer = -6;

constexpr int kMaxTier = 13;
constexpr uint16_t kNoSlot = 0xFFFF;

int UpgradeLevel(uint32_t attribute) { return static_cast<int>(attribute >> 28); }
uint32_t WithUpgradeLevel(uint32_t attribute, int level) {
    return (attribute & 0x0FFFFFFFu) | static_cast<uint32_t>(level) << 28;
}

// A stat slot of the attribute word: where its kind and tier sit, and its byte of progress.
struct StatSlot {
    int kindShift, tierShift, progressShift;
};
constexpr StatSlot kStatSlots[2] = {{20, 16, 0}, {12, 8, 8}};

int Field(uint32_t word, int shift) { return static_cast<int>(word >> shift & 15); }
uint32_t SetField(uint32_t word, int shift, int value) {
    return (word & ~(15u << shift)) | static_cast<uint32_t>(value & 15) << shift;
}

// The points a majestic upgrade from level costs, as the client shows them.
int NeededUpgradePoints(const WorldItem& def, int level) {
    static constexpr int kPendant[10] = {10, 11, 13, 16, 20, 25, 31, 38, 46, 55};
    const bool pendant = def.record.kind == 1 && def.record.equipPos > 10 && IsMajesticItem(def.record.name);
    if (pendant) return level < 10 ? kPendant[level] : level;
    return (level + 6) * level / 8 + 2;
}

bool IsWeapon(const WorldItem& def) { return def.record.equipPos == 8 || def.record.equipPos == 9; }

// The percent a sacrifice of tier sacrifice adds toward the next tier of a main stat of tier main.
int FusionTierGain(int main, int sacrifice) {
    const int gap = main - sacrifice;
    if (gap <= 0) return 100;
    if (gap == 1) return 60;
    if (gap == 2) return 35;
    if (gap == 3) return 20;
    return 10;
}

// What a fusion makes of the main item.
struct FusionOutcome {
    uint32_t attribute = 0;
    int progress = 0;
    bool changed = false;
    bool tierUp = false;
    bool needsReplace = false;
    int highestTier = 0;
};

FusionOutcome Fuse(const Item& main, const Item& sacrifice, bool replace) {
    FusionOutcome out;
    out.attribute = main.attribute;
    out.progress = main.tierProgress;
    for (const StatSlot& slot : kStatSlots) {
        const int ks = Field(sacrifice.attribute, slot.kindShift), ts = Field(sacrifice.attribute, slot.tierShift);
        if (ks == 0 || ts == 0) continue;
        const int k = Field(out.attribute, slot.kindShift), t = Field(out.attribute, slot.tierShift);
        const int p = out.progress >> slot.progressShift & 0xFF;
        out.highestTier = std::max(out.highestTier, t);
        int kind = k, tier = t, progress = p;
        if (k == 0 || k != ks) {
            // A new stat, or (when asked for) the sacrifice's stat in place of the main one.
            if (k != 0 && !replace) {
                out.needsReplace = true;
                continue;
            }
            kind = ks, tier = ts, progress = 0;
        } else if (t < ts) {
            tier = ts;
        } else if (t < kMaxTier) {
            progress = FusionTierGain(t, ts) + p;
            while (progress > 99 && tier < kMaxTier) progress -= 100, ++tier;
            if (tier == kMaxTier) progress = 0;
        } else {
            continue;  // already at the highest tier
        }
        out.tierUp = out.tierUp || (k == ks && tier > t);
        out.changed = true;
        out.attribute = SetField(SetField(out.attribute, slot.kindShift, kind), slot.tierShift, tier);
        out.progress = (out.progress & ~(0xFF << slot.progressShift)) | progress << slot.progressShift;
    }
    if (UpgradeLevel(out.attribute) < UpgradeLevel(sacrifice.attribute)) {
        out.attribute = WithUpgradeLevel(out.attribute, UpgradeLevel(sacrifice.attribute));
        out.changed = true;
    }
    return out;
}

Bytes FusionResult(uint16_t index, uint32_t attribute, uint32_t value, int result) {
    return Notify(NOTE_FUSION_RESULT,
                  MessageBuilder().U16(index).U32(attribute).U32(value).U32(static_cast<uint32_t>(result)).Take());
}

}  // namespace

void World::OnUpgradeItem(Session& s, int slot) {
    auto refuse = [&](int reason, const char* why) {
        Log("character " + s.character.name + ": upgrade refused, " + why);
        Send(s, Notify(NOTE_ITEM_UPGRADE_FAILED, MessageBuilder().U16(static_cast<uint32_t>(reason)).Take()));
    };
    std::optional<Item>* entry = ValidBagSlot(slot) ? &s.character.bag[static_cast<size_t>(slot)] : nullptr;
    const WorldItem* def = entry && *entry ? FindWorldItem((*entry)->name) : nullptr;
    if (!def || def->record.equipPos == 0) return refuse(kUpgradeImpossible, "not equipment");
    if (!NearKeeper(s, NpcService::Blacksmith)) return refuse(kUpgradeImpossible, "no blacksmith near");
    Item& item = **entry;
    const int level = UpgradeLevel(item.attribute);
    if (level >= Rules().maxUpgradeLevel) return refuse(kUpgradeNoMore, "at the highest level");
    auto upgraded = [&](uint32_t attribute) {
        item.attribute = attribute;
        Send(s, Notify(NOTE_ITEM_UPGRADE_RESULT,
                       MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(attribute).U32(0).U32(0).Take()));
    };
    Character& c = s.character;
    if (IsMajesticItem(item.name)) {
        const int needed = NeededUpgradePoints(*def, level);
        if (c.majesticPoints < needed) return refuse(kUpgradeNoPoints, "too few majestic points");
        c.majesticPoints -= needed;
        Log("character " + c.name + " upgrades " + item.name + " to +" + std::to_string(level + 1) + " for points");
        upgraded(WithUpgradeLevel(item.attribute, level + 1));
        return SendMajesticPoints(s);
    }
    const std::string stone = IsWeapon(*def) ? "StoneOfTessik" : "StoneOfDalvor";
    int stoneSlot = -1;
    for (int k = 0; k < kBagSlots && stoneSlot < 0; ++k)
        if (c.bag[static_cast<size_t>(k)] && c.bag[static_cast<size_t>(k)]->name == stone) stoneSlot = k;
    if (stoneSlot < 0) return refuse(kUpgradeImpossible, "no stone for it");
    RemoveFromBag(s, stoneSlot, 1);
    if (random_.Percent(StoneUpgradeChance(level))) {
        Log("character " + c.name + " upgrades " + item.name + " to +" + std::to_string(level + 1));
        return upgraded(WithUpgradeLevel(item.attribute, level + 1));
    }
    // The item unchanged tells the client the upgrade failed; a destroyed one leaves its slot.
    upgraded(item.attribute);
    if (level >= Rules().upgradeBreakLevel) {
        Log("character " + c.name + ": the upgrade destroys " + item.name);
        RemoveFromBag(s, slot, item.count);
    } else {
        Log("character " + c.name + ": the upgrade of " + item.name + " fails");
    }
}

void World::OnFuseItems(Session& s, int main, int sacrifice, bool replace) {
    // A refusal names the main item's slot: the index -1 would only set the base cost.
    const uint16_t shown = static_cast<uint16_t>(ValidBagSlot(main) ? main : 0);
    auto refuse = [&](int result, uint32_t value, const char* why) {
        Log("character " + s.character.name + ": fusion refused, " + why);
        Send(s, FusionResult(shown, 0, value, result));
    };
    Character& c = s.character;
    const std::optional<Item>* a = ValidBagSlot(main) ? &c.bag[static_cast<size_t>(main)] : nullptr;
    const std::optional<Item>* b = ValidBagSlot(sacrifice) ? &c.bag[static_cast<size_t>(sacrifice)] : nullptr;
    const WorldItem* mainDef = a && *a ? FindWorldItem((*a)->name) : nullptr;
    const WorldItem* sacrificeDef = b && *b ? FindWorldItem((*b)->name) : nullptr;
    auto equipment = [](const WorldItem* d) { return d && d->record.kind == 1 && d->record.equipPos != 0; };
    if (main == sacrifice || !equipment(mainDef) || !equipment(sacrificeDef)) return refuse(kFusionInvalid, 0, "not two items of equipment");
    if (!NearKeeper(s, NpcService::Blacksmith)) return refuse(kFusionInvalid, 0, "no blacksmith near");
    if (mainDef->record.equipPos != sacrificeDef->record.equipPos) return refuse(kFusionBodyPart, 0, "other body parts");
    if ((*b)->worn) return refuse(kFusionWorn, 0, "the sacrifice is worn");
    const FusionOutcome out = Fuse(**a, **b, replace);
    if (out.needsReplace) return refuse(kFusionStatsDiffer, 0, "stats differ");
    if (!out.changed) return refuse(kFusionNothing, 0, "nothing to fuse");
    const int cost = (out.highestTier + 1) * (out.highestTier + 1) * Rules().fusionBaseCost;
    if (Gold(s) < cost) return refuse(kFusionGold, static_cast<uint32_t>(cost), "not enough gold");
    Item& fused = *c.bag[static_cast<size_t>(main)];
    fused.attribute = out.attribute;
    fused.tierProgress = out.progress;
    Log("character " + c.name + " fuses " + (*b)->name + " into " + fused.name + " for " + std::to_string(cost));
    Send(s, FusionResult(static_cast<uint16_t>(main), out.attribute, static_cast<uint32_t>(out.progress & 0xFFFF),
                         out.tierUp ? kFusionTierUp : kFusionDone));
    RemoveFromBag(s, sacrifice, 1);
    TakeGold(s, cost);
}

void World::SendFusionState(const Session& s) {
    // The base cost, then the tier progress of each item (the item list does not carry it).
    Send(s, FusionResult(kNoSlot, 0, static_cast<uint32_t>(Rules().fusionBaseCost), kFusionSilent));
    for (size_t k = 0; k < s.character.bag.size(); ++k) {
        const std::optional<Item>& item = s.character.bag[k];
        if (item && item->tierProgress != 0)
            Send(s, FusionResult(static_cast<uint16_t>(k), item->attribute, static_cast<uint32_t>(item->tierProgress & 0xFFFF),
                                 kFusionSilent));
    }
}

uint32_t World::RollItemStats(const WorldItem& def) {
    const DropStats& stats = EquipmentDropStats();
    if (!random_.Percent(stats.percent)) return 0;
    const std::vector<int>& kinds = IsWeapon(def) ? stats.primaryKinds : stats.secondaryKinds;
    const StatSlot& slot = kStatSlots[IsWeapon(def) ? 0 : 1];
    const int kind = kinds[static_cast<size_t>(random_.Below(static_cast<int>(kinds.size())))];
    const int tier = 1 + random_.Below(stats.maxTier);
    return SetField(SetField(0, slot.kindShift, kind), slot.tierShift, tier);
}

}  // namespace world
