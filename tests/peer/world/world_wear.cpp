// Items leaving the player's hands: a weapon worn to nothing comes off, a gift to a computer player
// goes into its bag (or falls at its feet when the bag is full), and an item given to a monster is
// thrown on the ground before it.
#include <algorithm>
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {

void World::WearOut(Session& s, int slot) {
    std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    if (!item) return;
    item->endurance = 0;
    item->worn = false;
    Log("character " + s.character.name + ": " + item->name + " worn out");
    Send(s, Notify(NOTE_ITEM_WORN_OUT, MessageBuilder().U16(0).U16(static_cast<uint32_t>(slot)).Take()));
    UpdateLook(s);
}

// Count of a bag item leaves the bag: the whole slot with the notice that empties it, part of a
// stack with the new count and the notice that only tells.
void World::LeaveBag(Session& s, int slot, int count, const Bytes& whole, const Bytes& part) {
    std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    if (count >= item->count) {
        item.reset();
        return Send(s, whole);
    }
    item->count -= count;
    Send(s, Notify(NOTE_ITEM_COUNT_UPDATE, MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(static_cast<uint32_t>(item->count)).U8(1).Take()));
    Send(s, part);
}

void World::GiveToComputerPlayer(Session& s, int slot, int count, const Creature& target) {
    std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    ComputerPlayer* bot = BotNamed(target.name);
    if (!bot) return Refuse(s, MSG_COMMAND, "no one to give it to");
    if (!AmountHeld(s, slot, count, "give")) return;
    if (item->worn) return Refuse(s, MSG_COMMAND, "worn items are not given away");
    Item gift = *item;
    gift.count = count;
    gift.worn = false;
    gift.bagX = gift.bagY = -1;
    const bool kept = PlaceInBag(bot->bag, gift) >= 0;
    // No room: the gift falls before the receiver, and the giver is told so.
    if (!kept) DropOnGround(target.map, target.x, target.y, GroundItemOf(gift, gift.count));
    Log("character " + s.character.name + " gives " + std::to_string(count) + " " + gift.name + " to " + target.name +
        (kept ? "" : ", dropped"));
    auto given = [&](const std::string& receiver) {
        return MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(static_cast<uint32_t>(count)).Text(receiver, 20).Take();
    };
    LeaveBag(s, slot, count, Notify(NOTE_ITEM_GIVEN_TO_NPC, given(kept ? target.name : "")),
             Notify(kept ? NOTE_ITEM_GIVEN_TO_PLAYER : NOTE_GIVE_FAILED_DROPPED, given(target.name)));
}

void World::ThrowAway(Session& s, int slot, int count, const Creature& at) {
    std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    if (!AmountHeld(s, slot, count, "throw away")) return;
    if (item->worn) return Refuse(s, MSG_COMMAND, "worn items are not thrown away");
    DropOnGround(at.map, at.x, at.y, GroundItemOf(*item, count));
    Log("character " + s.character.name + " throws " + std::to_string(count) + " " + item->name + " before " + at.name);
    const Bytes slotCount = MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(static_cast<uint32_t>(count)).Take();
    LeaveBag(s, slot, count, Notify(NOTE_ITEM_DROPPED, slotCount), Notify(NOTE_ITEMS_THROWN_AWAY, slotCount));
}

}  // namespace world
