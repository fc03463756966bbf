// Items: the bag's slots kept as the client keeps them (a stack merges into the entry of its
// name, anything else takes the first empty slot), picking up, dropping, equipping and using, the
// look that worn items give, and the profile and item lists sent after a map entry.
#include "peer/world/world.h"
#include "world/map_data.h"
#include <algorithm>
#include <cstdlib>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "world/notify_ids.h"

namespace world {
namespace {

constexpr uint16_t kStanceBits = 0xF000;

// The positions that equipping at a position takes off, as the client takes them off.
std::vector<int> PositionsReleasedBy(int position) {
    switch (position) {
        case 1: case 2: case 3: case 4: case 5: case 12: return {13};
        case 13: return {1, 2, 3, 4, 5, 12};
        case 7: case 8: return {9};
        case 9: return {8, 7};
        default: return {};
    }
}

}  // namespace

ItemFields World::FieldsOf(const Item& item) const {
    ItemFields f;
    f.name = item.name;
    f.count = static_cast<uint32_t>(item.count);
    f.equipped = item.worn;
    f.endurance = static_cast<uint16_t>(item.endurance);
    f.attribute = item.attribute;
    f.specialValue = static_cast<int8_t>(item.specialValue);
    if (const WorldItem* def = FindWorldItem(item.name)) {
        f.kind = static_cast<uint8_t>(def->record.kind);
        f.equipPos = static_cast<uint8_t>(def->record.equipPos);
        f.level = static_cast<uint16_t>(def->record.level);
        f.weight = static_cast<uint16_t>(def->record.weight);
        f.sprite = static_cast<uint16_t>(def->record.sprite);
        f.frame = static_cast<uint16_t>(def->record.frame);
    }
    return f;
}

void World::SendProfile(const Session& s) {
    const Character& c = s.character;
    ProfileFields f;
    f.hp = c.hp;
    f.mp = c.mp;
    f.sp = c.sp;
    f.level = c.level;
    f.stats = {c.str, c.intel, c.vit, c.dex, c.mag, c.chr};
    f.statPoints = FreeStatPoints(c);
    f.experience = c.experience;
    f.enemyKills = c.enemyKills;
    f.rewardGold = c.rewardGold;
    f.town = c.town.empty() ? "NONE" : c.town;
    if (!c.guild.empty()) {
        f.guild = c.guild;
        f.guildRank = c.guildRank;
        const auto g = guilds_.find(c.guild);
        if (g != guilds_.end()) f.arena = g->second.arena;
    }
    f.maxStat = Rules().maxStat;
    // The client's limit is (strength + level) x 5 stones at this percentage; the demo world
    // raises no one's limit.
    f.capacityPercent = kNormalCapacityPercent;
    Send(s, PlayerProfile(f));
}

void World::SendInventory(const Session& s) {
    // The bag goes as a list without gaps; the client numbers its slots by the list.
    std::vector<ItemFields> bag, warehouse;
    for (const std::optional<Item>& item : s.character.bag)
        if (item) bag.push_back(FieldsOf(*item));
    for (const Item& item : s.character.warehouse) warehouse.push_back(FieldsOf(item));
    Send(s, InventoryData(bag, warehouse, s.character.spells, s.character.skills));
}

namespace {

// The bag window's item area: the client holds a place to x 0..170, y -10..95.
constexpr int kBagLeft = 0, kBagRight = 170, kBagTop = -10, kBagBottom = 95;

// The places an item is given in the bag window: rows of five across the bag, far enough apart
// that a stack's count, drawn below and right of its picture, stays clear of the pictures beside
// and under it.
constexpr int kPlaceColumns = 5, kPlaceRows = 4, kPlaceDx = 42, kPlaceDy = 33, kPlaceTop = -6;
// An item lying nearer than this to a place (in both directions) covers it.
constexpr int kCoverDx = 32, kCoverDy = 26;

}  // namespace

bool FreeBagPlace(const Bag& bag, int slot, int* x, int* y) {
    int bestX = 0, bestY = kPlaceTop, bestGap = -1;
    for (int place = 0; place < kPlaceColumns * kPlaceRows; ++place) {
        const int px = kPlaceDx * (place % kPlaceColumns), py = kPlaceTop + kPlaceDy * (place / kPlaceColumns);
        // The gap to the nearest item shown in the bag (worn ones are not), in units of cover.
        int gap = 1 << 20;
        for (int k = 0; k < kBagSlots; ++k) {
            const std::optional<Item>& other = bag[static_cast<size_t>(k)];
            if (k == slot || !other || other->worn || other->bagX < 0) continue;
            const int dx = std::abs(other->bagX - px) * kCoverDy, dy = std::abs(other->bagY - py) * kCoverDx;
            gap = std::min(gap, std::max(dx, dy));
        }
        if (gap >= kCoverDx * kCoverDy) {
            *x = px, *y = py;
            return true;
        }
        if (gap > bestGap) bestX = px, bestY = py, bestGap = gap;
    }
    *x = bestX, *y = bestY;
    return false;
}

void World::SendBagPositions(Session& s) {
    // Unplaced items that show in the bag come first; worn ones (not drawn there) after them.
    for (bool worn : {false, true}) {
        for (int k = 0; k < kBagSlots; ++k) {
            std::optional<Item>& item = s.character.bag[static_cast<size_t>(k)];
            if (item && item->worn == worn && item->bagX < 0) FreeBagPlace(s.character.bag, k, &item->bagX, &item->bagY);
        }
    }
    MessageBuilder body;
    for (const std::optional<Item>& item : s.character.bag)
        body.U16(static_cast<uint16_t>(item ? item->bagX : 0)).U16(static_cast<uint16_t>(item ? item->bagY : 0));
    Send(s, Notify(NOTE_BAG_POSITIONS, body.Take()));
}

void World::PlaceArrival(Session& s, int slot) {
    Item& item = *s.character.bag[static_cast<size_t>(slot)];
    FreeBagPlace(s.character.bag, slot, &item.bagX, &item.bagY);
    // The client puts a new entry by a rule of its own (over one of the same name) and reports
    // that place; the place sent here replaces it on screen, so that report is not kept.
    item.ownPlaceReportDue = true;
    SendBagPositions(s);
}

void World::OnItemPosition(Session& s, const uint8_t* p, int n) {
    const CMessageReader r(p, n);
    const int slot = r.U8(6);
    if (n < 11 || slot >= kBagSlots || !s.character.bag[static_cast<size_t>(slot)]) {
        return Refuse(s, MSG_ITEM_POSITION, "no item in that bag slot");
    }
    Item& item = *s.character.bag[static_cast<size_t>(slot)];
    if (item.ownPlaceReportDue) {
        item.ownPlaceReportDue = false;
        return;
    }
    item.bagX = std::clamp<int>(r.I16(7), kBagLeft, kBagRight);
    item.bagY = std::clamp<int>(r.I16(9), kBagTop, kBagBottom);
}

int PlaceInBag(Bag& bag, const Item& item, bool* joined) {
    const WorldItem* def = FindWorldItem(item.name);
    if (joined) *joined = false;
    if (!def) return -1;
    if (def->stackable()) {
        for (int k = 0; k < kBagSlots; ++k) {
            if (bag[static_cast<size_t>(k)] && bag[static_cast<size_t>(k)]->name == item.name) {
                bag[static_cast<size_t>(k)]->count = AddCapped(bag[static_cast<size_t>(k)]->count, item.count);
                if (joined) *joined = true;
                return k;
            }
        }
    }
    for (int k = 0; k < kBagSlots; ++k) {
        if (bag[static_cast<size_t>(k)]) continue;
        Item placed = item;
        placed.worn = false;
        placed.ownPlaceReportDue = false;
        bag[static_cast<size_t>(k)] = placed;
        return k;
    }
    return -1;
}

int World::AddToBag(Session& s, const Item& item, bool bought, int price) {
    if (!FindWorldItem(item.name)) return -1;
    bool joined = false;
    const int slot = PlaceInBag(s.character.bag, item, &joined);
    if (slot < 0) {
        Send(s, Notify(NOTE_BAG_FULL));
        return -1;
    }
    ItemFields f = FieldsOf(item);
    f.equipped = false;
    MessageBuilder body;
    body.Append(BagRecordBody(f));
    if (bought) {
        body.U16(static_cast<uint32_t>(price));
    } else {
        body.U8(static_cast<uint8_t>(f.specialValue)).U32(f.attribute);
    }
    Send(s, Notify(bought ? NOTE_ITEM_BOUGHT : NOTE_ITEM_ACQUIRED, body.Take()));
    if (!joined) PlaceArrival(s, slot);
    return slot;
}

bool World::ResendProfile(const std::string& character) {
    Session* s = FindSessionMutable(character);
    if (!s || !s->inWorld) return false;
    SendProfile(*s);
    return true;
}

// Takes count of a bag item away and tells the client (the item's in-use mark stays).
void World::RemoveFromBag(Session& s, int slot, int count) {
    std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    if (!item) return;
    if (count >= item->count) {
        const bool worn = item->worn;
        item.reset();
        Send(s, Notify(NOTE_ITEM_CONSUMED, MessageBuilder().U16(static_cast<uint32_t>(slot)).U8(0).Take()));
        if (worn) UpdateLook(s);
    } else {
        item->count -= count;
        Send(s, Notify(NOTE_ITEM_COUNT_UPDATE,
                       MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(static_cast<uint32_t>(item->count)).U8(0).Take()));
    }
}

int World::Gold(const Session& s) const {
    for (const std::optional<Item>& item : s.character.bag)
        if (item && item->name == "Gold") return item->count;
    return 0;
}

bool World::TakeGold(Session& s, int amount) {
    for (int k = 0; k < kBagSlots; ++k) {
        std::optional<Item>& item = s.character.bag[static_cast<size_t>(k)];
        if (!item || item->name != "Gold" || item->count < amount) continue;
        RemoveFromBag(s, k, amount);
        return true;
    }
    return amount <= 0;
}

void World::GiveGold(Session& s, int amount) {
    if (amount > 0) AddToBag(s, {"Gold", amount, 1, false}, false, 0);
}

void World::PickUp(Session& s, Creature& body) {
    MapState& m = maps_[static_cast<size_t>(body.map)];
    auto it = m.ground.find(m.Cell(body.x, body.y));
    if (it == m.ground.end() || it->second.empty()) return;
    const GroundItem top = it->second.back();
    Item item{top.name, top.count, top.endurance, false, top.attribute, top.tierProgress, top.specialValue};
    if (AddToBag(s, item, false, 0) < 0) return;
    it->second.pop_back();
    Log("character " + s.character.name + " picks up " + std::to_string(top.count) + " " + top.name);
    // The cell shows the next item down, or none.
    int sprite = 0, frame = 0;
    if (!it->second.empty()) {
        if (const WorldItem* next = FindWorldItem(it->second.back().name)) sprite = next->record.sprite, frame = next->record.frame;
    } else {
        m.ground.erase(it);
    }
    TellViewers(body.map, body.x, body.y, WorldEvent(CMD_GROUND_ITEM_SET, body.x, body.y, sprite, frame, 0, 0));
    SendProfile(s);
}

void World::DropItem(Session& s, int slot, int count) {
    std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    if (!AmountHeld(s, slot, count, "drop")) return;
    const Creature* body = FindCreature(s.body);
    if (!body) return;
    const GroundItem dropped = GroundItemOf(*item, count);
    if (count >= item->count) {
        if (item->worn) item->worn = false;
        item.reset();
        Send(s, Notify(NOTE_ITEM_DROPPED, MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(static_cast<uint32_t>(count)).Take()));
        UpdateLook(s);
    } else {
        item->count -= count;
        Send(s, Notify(NOTE_ITEM_COUNT_UPDATE,
                       MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(static_cast<uint32_t>(item->count)).U8(1).Take()));
    }
    Log("character " + s.character.name + " drops " + std::to_string(count) + " " + dropped.name);
    DropOnGround(body->map, body->x, body->y, dropped);
}

void World::EquipItem(Session& s, int slot) {
    std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    const WorldItem* def = item ? FindWorldItem(item->name) : nullptr;
    if (!def || def->record.equipPos == 0 || item->worn) return;
    const Character& c = s.character;
    // The client refuses these itself; a request past them is put back.
    if (item->endurance <= 0 || def->record.weight / 100 > c.str || def->record.level > c.level) {
        Send(s, Notify(NOTE_EQUIP_RELEASED, MessageBuilder().U16(0).U16(static_cast<uint32_t>(slot)).Take()));
        return;
    }
    std::vector<int> off = PositionsReleasedBy(def->record.equipPos);
    off.push_back(def->record.equipPos);
    for (std::optional<Item>& other : s.character.bag) {
        if (!other || !other->worn) continue;
        const WorldItem* od = FindWorldItem(other->name);
        if (od && std::find(off.begin(), off.end(), od->record.equipPos) != off.end()) other->worn = false;
    }
    item->worn = true;
    Log("character " + s.character.name + " equips " + item->name);
    UpdateLook(s);
}

void World::ReleaseItem(Session& s, int slot) {
    std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    if (!item || !item->worn) return;
    // The rod stays in hand while a fish is on the line; the client puts it on again.
    if (s.fish >= 0 && item->name == "FishingRod") return Send(s, Notify(NOTE_RELEASE_REFUSED, MessageBuilder().U8(static_cast<uint32_t>(slot)).Take()));
    item->worn = false;
    UpdateLook(s);
}

void World::UseItem(Session& s, int slot) {
    std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    const WorldItem* def = item ? FindWorldItem(item->name) : nullptr;
    if (def && def->use == ItemUse::Slate) return UseSlate(s, slot);
    if (!def || def->use == ItemUse::None) {
        // Nothing happens; the client's in-use mark is lifted.
        if (item) Send(s, Notify(NOTE_ITEM_COUNT_UPDATE,
                                 MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(static_cast<uint32_t>(item->count)).U8(1).Take()));
        return;
    }
    Character& c = s.character;
    auto body = creatures_.find(s.body);
    MessageBuilder values;
    switch (def->use) {
        case ItemUse::Heal:
            c.hp = std::min(MaxHp(c), c.hp + def->useValue);
            if (body != creatures_.end()) body->second.hp = c.hp;
            Send(s, Notify(NOTE_HP_CHANGED, MessageBuilder().U32(static_cast<uint32_t>(c.hp)).U32(static_cast<uint32_t>(c.mp)).Take()));
            break;
        case ItemUse::Mana:
            c.mp = std::min(MaxMp(c), c.mp + def->useValue);
            Send(s, Notify(NOTE_MP_CHANGED, MessageBuilder().U32(static_cast<uint32_t>(c.mp)).Take()));
            break;
        case ItemUse::Stamina:
            c.sp = std::min(MaxSp(c), c.sp + def->useValue);
            Send(s, Notify(NOTE_SP_CHANGED, MessageBuilder().U32(static_cast<uint32_t>(c.sp)).Take()));
            break;
        case ItemUse::Food:
            c.hunger = std::min(100, c.hunger + def->useValue);
            Send(s, Notify(NOTE_HUNGER_LEVEL, MessageBuilder().U8(static_cast<uint32_t>(c.hunger)).Take()));
            break;
        case ItemUse::CurePoison:
            if (c.poisoned) {
                c.poisoned = false;
                Send(s, Notify(NOTE_EFFECT_ENDED, MessageBuilder().U16(17).U16(1).Take()));
            }
            break;
        case ItemUse::None:
        case ItemUse::Slate: break;
    }
    Log("character " + c.name + " uses " + item->name);
    if (item->count > 1) {
        --item->count;
        Send(s, Notify(NOTE_ITEM_COUNT_UPDATE,
                       MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(static_cast<uint32_t>(item->count)).U8(1).Take()));
    } else {
        item.reset();
        Send(s, Notify(NOTE_ITEM_CONSUMED, MessageBuilder().U16(static_cast<uint32_t>(slot)).U8(1).Take()));
    }
}

// The appearance words from the character's looks and what it wears; the stance is kept.
void World::UpdateLook(Session& s) {
    auto it = creatures_.find(s.body);
    if (it == creatures_.end()) return;
    Creature& body = it->second;
    if (s.inWorld) UpdateSpecialAbility(s);
    const Character& c = s.character;
    const std::array<uint16_t, 4> look =
        WornLook(c.looks, c.bag, static_cast<uint16_t>(body.appr[1] & kStanceBits));
    if (look == body.appr) return;
    body.appr = look;
    if (!s.inWorld) return;
    // The own client copies its look from a refresh that names it; the others see it change.
    Send(s, ObjectMotionLong(LookOf(body), ACT_APPEAR, false));
    ShowMotion(body, 0);
}

std::array<uint16_t, 4> WornLook(const Looks& looks, const Bag& bag, uint16_t stance) {
    uint16_t a1 = LooksWord(looks);
    uint16_t a2 = stance, a3 = 0, a4 = 0;
    for (const std::optional<Item>& item : bag) {
        if (!item || !item->worn) continue;
        const WorldItem* def = FindWorldItem(item->name);
        if (!def) continue;
        const uint16_t v = static_cast<uint16_t>(def->appearance);
        switch (def->record.equipPos) {
            case 1: a3 = static_cast<uint16_t>((a3 & ~0x00F0) | (v & 15) << 4); break;
            case 2: a3 = static_cast<uint16_t>((a3 & ~0xF000) | (v & 15) << 12); break;
            case 3: a3 = static_cast<uint16_t>((a3 & ~0x000F) | (v & 15)); break;
            case 4: a3 = static_cast<uint16_t>((a3 & ~0x0F00) | (v & 15) << 8); break;
            case 5: a4 = static_cast<uint16_t>((a4 & ~0xF000) | (v & 15) << 12); break;
            case 7: a2 = static_cast<uint16_t>((a2 & ~0x000F) | (v & 15)); break;
            case 8:
            case 9: a2 = static_cast<uint16_t>((a2 & ~0x0FF0) | (v & 0xFF) << 4); break;
            default: break;
        }
    }
    return {a1, a2, a3, a4};
}

void World::ToggleCombatMode(Session& s) {
    auto it = creatures_.find(s.body);
    if (it == creatures_.end()) return;
    Creature& b = it->second;
    // Peace and attack mode: the stance nibble of the second appearance word.
    b.appr[1] = static_cast<uint16_t>((b.appr[1] & kStanceBits) ? (b.appr[1] & ~kStanceBits) : (b.appr[1] | 0x1000));
    Send(s, ObjectMotionLong(LookOf(b), ACT_APPEAR, false));
    ShowMotion(b, 0);
}

}  // namespace world
