// The town's keepers: the shop keeper and the blacksmith sell their lists and buy back, the
// blacksmith repairs, the warehouse keeper keeps items, the sorcerer teaches spells. A keeper
// serves only a player standing near it.
#include "peer/world/world.h"
#include <algorithm>
#include <cstdlib>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "demo_data.h"
#include "world/notify_ids.h"

namespace world {
namespace {

// A keeper serves whoever can click it: a player who has it on the screen, which shows 12 cells
// to each side of the player and 9 above and below.
constexpr int kKeeperReachX = 12, kKeeperReachY = 9;
constexpr int kMaxWarehouse = 120;
constexpr int kMostBought = 50;  // the bag's slots: the most one purchase can ask for

constexpr int kShopKeeperType = 15;
constexpr int kSmithType = 24;
constexpr int kRepairAllNoGold = -4;

// Gold to bring a worn item back to its full endurance.
int RepairCost(const WorldItem& def, const Item& item) {
    const int missing = def.record.maxEndurance - item.endurance;
    return std::max(1, def.record.price * Rules().repairPercent / 100 * missing / def.record.maxEndurance);
}

// The price a keeper asks of a player for a good of the base price, by the rule the client's shop
// list shows: the map's price adjustment (none in the demo world) raises it, and every 4 points of
// charisma over 10 take a percent off (below 10 they add one), but never below half the base less one.
int KeeperPrice(int base, int charisma) {
    constexpr int kPriceAdjust = 0;
    const int quarter = (charisma - 10) / 4;
    const int raised = static_cast<int>((kPriceAdjust + 100) / 100.0 * base);
    const int off = static_cast<int>(base * (quarter / 100.0));
    const int price = raised - off;
    return price < base / 2 ? base / 2 - 1 : price;
}

Bytes SlotCountName(int slot, int count, const std::string& receiver) {
    return MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(static_cast<uint32_t>(count)).Text(receiver, 20).Take();
}

}  // namespace

bool World::NearKeeper(const Session& s, NpcService service) const { return KeeperNear(s, service) != nullptr; }

const Creature* World::KeeperNear(const Session& s, NpcService service) const {
    const Creature* body = FindCreature(s.body);
    if (!body) return nullptr;
    for (const auto& [id, c] : creatures_) {
        if (!c.npc || c.map != body->map) continue;
        if (c.npc->service == service && std::abs(c.x - body->x) <= kKeeperReachX && std::abs(c.y - body->y) <= kKeeperReachY) return &c;
    }
    return nullptr;
}

void World::BuyItem(Session& s, const std::string& name, int count) {
    // Only what a keeper near the player sells, at the listed price.
    const tools::ShopItemRecord* good = nullptr;
    for (const NpcKind& npc : NpcKinds()) {
        if (npc.shopNumber == 0 || !NearKeeper(s, npc.service)) continue;
        for (const tools::ShopItemRecord& r : tools::DemoShopGoods(npc.shopNumber))
            if (r.name == name) good = &r;
    }
    if (!good) return Refuse(s, MSG_COMMAND, "no keeper near you sells that");
    const WorldItem* def = FindWorldItem(name);
    if (!def) return;
    SellToPlayer(s, *def, count, KeeperPrice(good->price, s.character.chr), good->maxEndurance);
}

void World::SellToPlayer(Session& s, const WorldItem& item, int count, int unitPrice, int endurance) {
    const std::string& name = item.record.name;
    // The amount asked is sold whole or not at all: a stack in one bag slot, single items in one
    // slot each.
    if (count < 1 || count > kMostBought) return Refuse(s, MSG_COMMAND, "no one sells " + std::to_string(count) + " at once");
    const int price = unitPrice * count;
    if (Gold(s) < price) return Send(s, Notify(NOTE_NOT_ENOUGH_GOLD, MessageBuilder().U8(0xFF).Take()));
    int free = 0;
    bool stacked = false;
    for (const std::optional<Item>& slot : s.character.bag) {
        free += slot ? 0 : 1;
        stacked = stacked || (slot && slot->name == name);
    }
    if (item.stackable() ? !stacked && free < 1 : free < count) return Send(s, Notify(NOTE_BAG_FULL));
    TakeGold(s, price);
    Log("character " + s.character.name + " buys " + std::to_string(count) + " " + name + " for " + std::to_string(price));
    if (item.stackable()) {
        AddToBag(s, {name, count, endurance, false}, true, price);
        return;
    }
    for (int k = 0; k < count; ++k) AddToBag(s, {name, 1, endurance, false}, true, unitPrice);
}

namespace {

int SalePrice(const WorldItem& def, const Item& item, int amount) {
    // Wide enough for any stack; the price is held to what a bag may hold.
    int64_t price = static_cast<int64_t>(def.record.price) * Rules().sellPercent / 100 * amount;
    if (def.record.maxEndurance > 1) price = price * std::max(1, item.endurance) / std::max(1, def.record.maxEndurance);
    return static_cast<int>(std::clamp<int64_t>(price, 1, kMaxAmount));
}

}  // namespace

int World::SaleRefusal(const Session& s, const Item& item, const WorldItem& def) const {
    if (!NearKeeper(s, NpcService::Shop) && !NearKeeper(s, NpcService::Blacksmith)) return 1;
    if (item.name == "Gold" || item.worn) return 1;
    if (def.record.kind == 1 && item.endurance <= 0) return 2;
    return 0;
}

void World::RefuseSale(Session& s, int slot, int reason) {
    Send(s, Notify(NOTE_SELL_REFUSED, MessageBuilder().U16(static_cast<uint32_t>(slot)).U16(static_cast<uint32_t>(reason)).Take()));
}

bool World::SellItem(Session& s, int slot, int amount, int* gold) {
    std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    const WorldItem* def = item ? FindWorldItem(item->name) : nullptr;
    if (!item) Refuse(s, MSG_COMMAND, "nothing lies in that bag slot");
    if (!def) return false;
    if (const int reason = SaleRefusal(s, *item, *def)) {
        RefuseSale(s, slot, reason);
        return false;
    }
    if (!AmountHeld(s, slot, amount, "sell")) return false;
    *gold = SalePrice(*def, *item, amount);
    Log("character " + s.character.name + " sells " + std::to_string(amount) + " " + item->name + " for " +
        std::to_string(*gold));
    if (amount < item->count) {
        item->count -= amount;
        Send(s, Notify(NOTE_ITEM_COUNT_UPDATE,
                       MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(static_cast<uint32_t>(item->count)).U8(0).Take()));
    } else {
        Send(s, Notify(NOTE_ITEM_GIVEN_TO_NPC, SlotCountName(slot, amount, "Shop Keeper")));
        item.reset();
    }
    return true;
}

void World::SellQuery(Session& s, int slot, int amount, bool confirm) {
    if (confirm) {
        int gold = 0;
        if (SellItem(s, slot, amount, &gold)) GiveGold(s, gold);
        // The sale dialog waits for this to close, whatever came of the sale.
        return Send(s, Notify(NOTE_CLOSE_TRADE_CONFIRM));
    }
    const std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    const WorldItem* def = item ? FindWorldItem(item->name) : nullptr;
    if (!def) return;
    if (const int reason = SaleRefusal(s, *item, *def)) return RefuseSale(s, slot, reason);
    if (!AmountHeld(s, slot, amount, "sell")) return;
    // The quote: the slot, the endurance, the price and the amount, as the sale dialog shows them.
    const int n = amount;
    Send(s, Notify(NOTE_SELL_QUOTE, MessageBuilder()
                                        .U32(static_cast<uint32_t>(slot))
                                        .U32(static_cast<uint32_t>(item->endurance))
                                        .U32(static_cast<uint32_t>(SalePrice(*def, *item, n)))
                                        .U32(static_cast<uint32_t>(n))
                                        .Take()));
}

void World::OnSellList(Session& s, const uint8_t* p, int n) {
    // Twelve entries of a bag index (255 free) and an amount; each is sold as a single sale.
    const CMessageReader r(p, n);
    int gold = 0;
    for (int i = 0; i < 12 && 6 + i * 5 + 5 <= n; ++i) {
        const int slot = r.U8(6 + i * 5);
        const int amount = static_cast<int>(r.I32(7 + i * 5));
        if (slot >= static_cast<int>(s.character.bag.size()) || !s.character.bag[static_cast<size_t>(slot)]) continue;
        int price = 0;
        if (SellItem(s, slot, amount, &price)) gold += price;
    }
    if (gold > 0) GiveGold(s, gold);
}

void World::RepairQuery(Session& s, int slot, bool confirm) {
    std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    const WorldItem* def = item ? FindWorldItem(item->name) : nullptr;
    if (!def) {
        // The item went meanwhile: the repair dialog's wait still ends, with the reason.
        if (!confirm) return;
        Refuse(s, MSG_COMMAND, "nothing lies in that bag slot");
        return Send(s, Notify(NOTE_CLOSE_TRADE_CONFIRM));
    }
    auto refuse = [&](int reason) {
        Send(s, Notify(NOTE_REPAIR_REFUSED, MessageBuilder().U16(static_cast<uint32_t>(slot)).U16(static_cast<uint32_t>(reason)).Take()));
        // A refused confirmation also ends the dialog's wait.
        if (confirm) Send(s, Notify(NOTE_CLOSE_TRADE_CONFIRM));
    };
    if (!NearKeeper(s, NpcService::Blacksmith)) return refuse(2);
    if (def->record.kind != 1 || def->record.maxEndurance <= 1) return refuse(2);
    if (def->record.maxEndurance - item->endurance <= 0) return refuse(1);
    const int cost = RepairCost(*def, *item);
    if (!confirm) {
        // The quote: the slot, the endurance and the cost, as the repair dialog shows them.
        return Send(s, Notify(NOTE_REPAIR_QUOTE, MessageBuilder()
                                                     .U32(static_cast<uint32_t>(slot))
                                                     .U32(static_cast<uint32_t>(item->endurance))
                                                     .U32(static_cast<uint32_t>(cost))
                                                     .Take()));
    }
    if (!TakeGold(s, cost)) return Send(s, Notify(NOTE_NOT_ENOUGH_GOLD, MessageBuilder().U8(static_cast<uint32_t>(slot)).Take()));
    item->endurance = def->record.maxEndurance;
    Log("character " + s.character.name + " repairs " + item->name + " for " + std::to_string(cost));
    Send(s, Notify(NOTE_REPAIR_DONE, MessageBuilder().U32(static_cast<uint32_t>(slot)).U16(static_cast<uint32_t>(item->endurance)).Take()));
}

// Everything worn down in the bag repaired at once, by the blacksmith or the shop keeper near.
void World::OnRepairAll(Session& s, int ownerType) {
    const NpcService service = ownerType == kShopKeeperType ? NpcService::Shop : NpcService::Blacksmith;
    std::vector<int> slots;
    int cost = 0;
    if ((ownerType == kShopKeeperType || ownerType == kSmithType) && NearKeeper(s, service)) {
        for (size_t k = 0; k < s.character.bag.size(); ++k) {
            const std::optional<Item>& item = s.character.bag[k];
            const WorldItem* def = item ? FindWorldItem(item->name) : nullptr;
            if (!def || def->record.kind != 1 || def->record.maxEndurance <= 1 || item->endurance >= def->record.maxEndurance) continue;
            slots.push_back(static_cast<int>(k));
            cost += RepairCost(*def, *item);
        }
    }
    auto result = [&](int count, int gold, int code) {
        Send(s, Notify(NOTE_REPAIR_ALL_RESULT, MessageBuilder().U16(static_cast<uint32_t>(count)).U32(static_cast<uint32_t>(gold))
                                                   .U32(static_cast<uint32_t>(code)).Take()));
    };
    if (slots.empty()) return result(0, 0, 0);
    if (!TakeGold(s, cost)) return result(0, cost, kRepairAllNoGold);
    for (int slot : slots) {
        Item& item = *s.character.bag[static_cast<size_t>(slot)];
        item.endurance = FindWorldItem(item.name)->record.maxEndurance;
        Send(s, Notify(NOTE_REPAIR_DONE, MessageBuilder().U32(static_cast<uint32_t>(slot)).U16(static_cast<uint32_t>(item.endurance)).Take()));
    }
    Log("character " + s.character.name + " repairs " + std::to_string(slots.size()) + " items for " + std::to_string(cost));
    result(static_cast<int>(slots.size()), cost, 1);
}

void World::Deposit(Session& s, int slot, int count) {
    std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    if (!AmountHeld(s, slot, count, "store")) return;
    if (!NearKeeper(s, NpcService::Warehouse)) return Refuse(s, MSG_COMMAND, "the warehouse keeper is too far away");
    if (item->worn) return Refuse(s, MSG_COMMAND, "worn items stay in the bag");
    if (static_cast<int>(s.character.warehouse.size()) >= kMaxWarehouse) return Send(s, Notify(NOTE_WAREHOUSE_FULL));
    Item stored = *item;
    stored.count = count;
    if (count >= item->count) {
        Send(s, Notify(NOTE_ITEM_GIVEN_TO_NPC, SlotCountName(slot, count, "Tobrin")));
        item.reset();
    } else {
        item->count -= count;
        Send(s, Notify(NOTE_ITEM_COUNT_UPDATE,
                       MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(static_cast<uint32_t>(item->count)).U8(1).Take()));
    }
    const int at = static_cast<int>(s.character.warehouse.size());
    s.character.warehouse.push_back(stored);
    ItemFields f = FieldsOf(stored);
    f.equipped = false;
    MessageBuilder body;
    body.U8(static_cast<uint32_t>(at)).U8(0).Append(WarehouseRecordBody(f)).U16(0).U32(f.attribute);
    body.U8(static_cast<uint8_t>(f.specialValue));
    Log("character " + s.character.name + " stores " + std::to_string(count) + " " + stored.name);
    Send(s, Notify(NOTE_ITEM_STORED, body.Take()));
}

void World::OnWarehouseWithdraw(Session& s, const uint8_t* p, int n) {
    const int ws = CMessageReader(p, n).U8(6);
    std::vector<Item>& warehouse = s.character.warehouse;
    if (ws >= static_cast<int>(warehouse.size()) || !NearKeeper(s, NpcService::Warehouse)) {
        if (!NearKeeper(s, NpcService::Warehouse)) TellPlayer(s, "The warehouse keeper is too far away.");
        return Send(s, WarehouseWithdrawReply(true, ws, 0));
    }
    const Item item = warehouse[static_cast<size_t>(ws)];
    const WorldItem* def = FindWorldItem(item.name);
    Bag& bag = s.character.bag;
    int slot = -1;
    if (def && def->stackable()) {
        for (int k = 0; k < kBagSlots && slot < 0; ++k)
            if (bag[static_cast<size_t>(k)] && bag[static_cast<size_t>(k)]->name == item.name) slot = k;
    }
    const bool merged = slot >= 0;
    for (int k = 0; k < kBagSlots && slot < 0; ++k)
        if (!bag[static_cast<size_t>(k)]) slot = k;
    if (slot < 0) {
        Send(s, Notify(NOTE_BAG_FULL));
        return Send(s, WarehouseWithdrawReply(true, ws, 0));
    }
    warehouse.erase(warehouse.begin() + ws);
    Send(s, WarehouseWithdrawReply(false, ws, slot));
    if (merged) {
        bag[static_cast<size_t>(slot)]->count = AddCapped(bag[static_cast<size_t>(slot)]->count, item.count);
        Send(s, Notify(NOTE_ITEM_COUNT_UPDATE, MessageBuilder().U16(static_cast<uint32_t>(slot))
                                                   .U32(static_cast<uint32_t>(bag[static_cast<size_t>(slot)]->count)).U8(1).Take()));
    } else {
        bag[static_cast<size_t>(slot)] = item;
        PlaceArrival(s, slot);
    }
    Log("character " + s.character.name + " takes out " + item.name);
}

void World::LearnSpell(Session& s, const std::string& name) {
    const tools::MagicRecord* spell = nullptr;
    for (const tools::MagicRecord& r : tools::DemoSpells())
        if (r.name == name) spell = &r;
    if (!spell || spell->number < 0 || spell->number >= 100) return Refuse(s, MSG_COMMAND, "no such spell");
    Character& c = s.character;
    auto fail = [&](int reason) {
        Send(s, Notify(NOTE_SPELL_LEARN_FAILED, MessageBuilder().U16(0).Text(spell->name, 30).U32(static_cast<uint32_t>(reason))
                                                        .U32(static_cast<uint32_t>(spell->intRequired)).Take()));
    };
    // The notice speaks of gold and INT only: a sorcerer too far away or a spell known already is
    // told in a line of its own.
    if (!NearKeeper(s, NpcService::MagicShop)) TellPlayer(s, "The sorcerer is too far away.");
    else if (c.spells[static_cast<size_t>(spell->number)]) TellPlayer(s, "You know " + spell->name + " already.");
    if (!NearKeeper(s, NpcService::MagicShop) || !spell->inShop || c.spells[static_cast<size_t>(spell->number)]) return fail(1);
    if (c.intel < spell->intRequired) return fail(0);
    if (!TakeGold(s, spell->goldCost)) return fail(1);
    c.spells[static_cast<size_t>(spell->number)] = 1;
    Log("character " + c.name + " learns " + spell->name);
    Send(s, Notify(NOTE_SPELL_LEARNED, MessageBuilder().U8(static_cast<uint32_t>(spell->number)).Text(spell->name, 30).Take()));
}

}  // namespace world
