/*
 * Turns the server's values into message bytes: a builder function opens a MessageBuilder, appends
 * its fields in a fixed order and moves the buffer out with Take(). Most start with the six-byte
 * head, a 32-bit message id and a 16-bit command; the bodies and the cell block start bare and are
 * put behind a head by Notify or by the message that holds them. Item, object and cell records
 * come from shared helpers, so changing one helper changes each message that uses it. Nothing is
 * kept between calls, and numbers too wide for their field keep only their low bits.
 */
#include "peer/world/world_protocol.h"
#include <algorithm>
#include "core/message_ids.h"

namespace world {

// Exactly width bytes go out whatever the text's length: "abc" in a width of 5 gives three letters
// and two zeros. A text as long as the field gets no closing zero, so callers that need one pass
// size() + 1.
MessageBuilder& MessageBuilder::Text(const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    return *this;
}

// The bytes to append must not be this builder's own Data(), since a vector cannot insert a range
// of itself.
MessageBuilder& MessageBuilder::Append(const Bytes& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
}

namespace {

// A living or corpse record of a cell block: 31 bytes for a player, 16 for anything else.
void PutCellRecord(MessageBuilder& m, const ObjectLook& o) {
    // No position is written here, because the cell entry around the record has already given it
    // as dx and dy. The id comes first and alone decides which of the two lengths follows.
    m.U16(o.id).U16(o.type).U8(o.dir);
    if (o.IsPlayer()) {
        for (uint16_t a : o.appr) m.U16(a);
        m.U32(o.colour).U32(o.status).Text(o.name, 10);
    } else {
        m.U16(o.appr[1]).U32(o.status).Text(o.name, 5);
    }
}

// The record of the enter/leave and long motion messages after the head.
void PutObjectRecord(MessageBuilder& m, const ObjectLook& o) {
    // Unlike the cell record this one carries the absolute position and puts the name before the
    // appearance. It takes 35 bytes for a player and 20 for anything else.
    m.U16(o.id).U16(static_cast<uint16_t>(o.x)).U16(static_cast<uint16_t>(o.y)).U16(o.type).U8(o.dir);
    if (o.IsPlayer()) {
        m.Text(o.name, 10);
        for (uint16_t a : o.appr) m.U16(a);
        m.U32(o.colour).U32(o.status);
    } else {
        m.Text(o.name, 5).U16(o.appr[1]).U32(o.status);
    }
}

// The 39 bytes every item record begins with; the warehouse form has no equipped byte.
void PutItemHead(MessageBuilder& m, const ItemFields& item, bool withEquipped) {
    m.Text(item.name, 20).U32(item.count).U8(item.kind).U8(item.equipPos);
    if (withEquipped) m.U8(item.equipped ? 1 : 0);
    m.U16(item.level).U8(item.genderLimit).U16(item.endurance).U16(item.weight).U16(item.sprite).U16(item.frame);
    m.U8(item.colour);
}

}  // namespace

// The count is 16 bits wide, so a block must stay below 65536 entries. Offsets may be negative: a
// dx of -1 is written as 0xFFFF.
Bytes CellBlock(const std::vector<CellEntry>& entries) {
    MessageBuilder m;
    m.U16(static_cast<uint32_t>(entries.size()));
    for (const CellEntry& e : entries) {
        // The flags tell which parts follow, in the order living, corpse, item. A living body
        // standing on an item gives 1 | 4 = 5, and the corpse part is then left out altogether.
        const uint8_t flags = (e.hasLiving ? 1 : 0) | (e.hasCorpse ? 2 : 0) | (e.hasItem ? 4 : 0);
        m.U16(static_cast<uint16_t>(e.dx)).U16(static_cast<uint16_t>(e.dy)).U8(flags);
        if (e.hasLiving) PutCellRecord(m, e.living);
        if (e.hasCorpse) PutCellRecord(m, e.corpse);
        if (e.hasItem) m.U16(e.itemSprite).U16(e.itemFrame).U8(e.itemColour);
    }
    return m.Take();
}

Bytes EnterWorldReply(bool accepted) {
    return MessageBuilder(MSG_ENTER_WORLD_REPLY, accepted ? MSGTYPE_CONFIRM : MSGTYPE_REJECT).Take();
}

Bytes MapEntry(const MapEntryFields& f, const std::vector<CellEntry>& block) {
    MessageBuilder m(MSG_MAP_ENTRY, 0);
    // The pivot stands where an object record would have its own x and y; own.x, own.y, own.dir
    // and own.name are not sent.
    m.U16(f.own.id).U16(static_cast<uint16_t>(f.pivotX)).U16(static_cast<uint16_t>(f.pivotY)).U16(f.own.type);
    for (uint16_t a : f.own.appr) m.U16(a);
    m.U32(f.own.colour).U32(f.own.status).Text(f.mapName, 10).Text(f.location, 10);
    m.U8(static_cast<uint8_t>(f.day)).U8(static_cast<uint8_t>(f.weather)).U32(static_cast<uint32_t>(f.contribution));
    m.U8(0).U32(0).U32(static_cast<uint32_t>(f.hp)).U8(static_cast<uint8_t>(f.priceAdjust));
    return m.Append(CellBlock(block)).Take();
}

Bytes PlayerProfile(const ProfileFields& f) {
    MessageBuilder m(MSG_PLAYER_PROFILE, 0);
    m.U32(f.hp).U32(f.mp).U32(f.sp).U32(0).U32(0).U32(f.level);
    for (int s : f.stats) m.U32(static_cast<uint32_t>(s));
    // The free points go out 3 higher than the field holds, so 0 is sent as 3.
    m.U16(static_cast<uint32_t>(f.statPoints + 3));
    for (int i = 0; i < 5; ++i) m.U8(0);
    m.U32(f.experience).U32(f.enemyKills).U32(f.pkCount).U32(f.rewardGold).Text(f.town, 10).Text(f.guild, 20);
    // A rank of -1 or a negative arena keeps its sign as two's complement: -1 becomes 0xFFFFFFFF.
    m.U32(static_cast<uint32_t>(f.guildRank)).U8(static_cast<uint8_t>(f.superAttacks)).U32(static_cast<uint32_t>(f.arena));
    m.U16(static_cast<uint32_t>(f.maxStat)).U32(0).U16(static_cast<uint32_t>(f.capacityPercent));
    return m.Take();
}

Bytes InventoryData(const std::vector<ItemFields>& bag, const std::vector<ItemFields>& warehouse,
                    const std::array<uint8_t, 100>& spells, const std::array<uint8_t, 60>& skills) {
    MessageBuilder m(MSG_INVENTORY_DATA, 0);
    // The count is capped by the same limit as the loop below, so it matches the records written
    // even when the bag holds more than 50 items. Both limits must change together.
    m.U8(static_cast<uint32_t>(std::min<size_t>(bag.size(), static_cast<size_t>(kBagSlots))));
    for (size_t i = 0; i < bag.size() && i < static_cast<size_t>(kBagSlots); ++i) {
        PutItemHead(m, bag[i], true);
        m.U8(static_cast<uint8_t>(bag[i].specialValue)).U32(bag[i].attribute);
    }
    // Same rule with a limit of 120. A warehouse record is 43 bytes against the bag's 44, for want
    // of the equipped byte.
    m.U8(static_cast<uint32_t>(std::min<size_t>(warehouse.size(), 120)));
    for (size_t i = 0; i < warehouse.size() && i < 120; ++i) {
        PutItemHead(m, warehouse[i], false);
        m.U8(static_cast<uint8_t>(warehouse[i].specialValue)).U32(warehouse[i].attribute);
    }
    // Spells and skills have no count before them: their places rest on the fixed array sizes, 100
    // and then 60 bytes.
    for (uint8_t s : spells) m.U8(s);
    for (uint8_t s : skills) m.U8(s);
    return m.Take();
}

Bytes ObjectEnterLeave(const ObjectLook& o, bool enter) {
    MessageBuilder m(MSG_OBJECT_ENTER_LEAVE, enter ? MSGTYPE_CONFIRM : MSGTYPE_REJECT);
    PutObjectRecord(m, o);
    return m.Take();
}

Bytes ObjectMotionLong(const ObjectLook& o, int action, bool dead) {
    MessageBuilder m(MSG_OBJECT_MOTION, static_cast<uint16_t>(action));
    PutObjectRecord(m, o);
    m.U8(dead ? 1 : 0);
    return m.Take();
}

Bytes ObjectMotionShort(uint16_t id, uint8_t dir, int action, int v1, int v2, int v3, int x, int y, int damage) {
    MessageBuilder m(MSG_OBJECT_MOTION, static_cast<uint16_t>(action));
    // The long form puts the plain id in this same place under the same message id; here it is
    // raised by 30000, so id 5 goes out as 30005.
    m.U16(id + 30000u).U8(dir);
    // The action decides the tail, and each case fixes its own length. Actions without a case end
    // after the direction, nine bytes in all, and their other arguments are dropped.
    switch (action) {
        case 3: m.U8(static_cast<uint8_t>(v1)).U8(static_cast<uint8_t>(v2)).U16(static_cast<uint16_t>(v3)); break;
        case 4: m.U8(static_cast<uint8_t>(v1)).U8(static_cast<uint8_t>(v2)); break;
        case 6:
        case 7: m.U8(static_cast<uint8_t>(v1)).U8(static_cast<uint8_t>(v2)).U32(0).U16(static_cast<uint16_t>(damage)); break;
        case 10:
            m.U8(static_cast<uint8_t>(v1)).U8(static_cast<uint8_t>(v2)).U16(static_cast<uint16_t>(x));
            m.U16(static_cast<uint16_t>(y)).U16(static_cast<uint16_t>(damage));
            break;
        default: break;
    }
    return m.Take();
}

Bytes MotionAccepted(int originX, int originY, int scrollDir, int spCost, int hp, const std::vector<CellEntry>& block) {
    MessageBuilder m(MSG_MOTION_REPLY, MOTION_ACCEPTED);
    m.U16(static_cast<uint16_t>(originX)).U16(static_cast<uint16_t>(originY)).U8(static_cast<uint8_t>(scrollDir));
    m.U8(static_cast<uint8_t>(spCost)).U8(0).U32(static_cast<uint32_t>(hp));
    return m.Append(CellBlock(block)).Take();
}

Bytes MotionRejected(const ObjectLook& own) {
    MessageBuilder m(MSG_MOTION_REPLY, MOTION_REJECTED);
    // The player's form is written without asking IsPlayer(), so the layout stays the same for any
    // id.
    m.U16(own.id).U16(static_cast<uint16_t>(own.x)).U16(static_cast<uint16_t>(own.y)).U16(own.type).U8(own.dir);
    m.Text("", 10);
    for (uint16_t a : own.appr) m.U16(a);
    m.U32(own.colour).U32(own.status);
    return m.Take();
}

Bytes MotionAcknowledged() { return MessageBuilder(MSG_MOTION_REPLY, MOTION_ACKNOWLEDGED).Take(); }

Bytes ChatLine(uint16_t senderId, int x, int y, const std::string& name, int type, const std::string& text) {
    // The sender's id travels in the head's command field. The text at the end runs to its closing
    // zero, so the message length varies with it.
    MessageBuilder m(MSG_CHAT, senderId);
    m.U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).Text(name, 10).U8(static_cast<uint8_t>(type));
    m.Text(text, text.size() + 1);
    return m.Take();
}

Bytes Int32s(std::initializer_list<int> values) {
    MessageBuilder m;
    for (int v : values) m.U32(static_cast<uint32_t>(v));
    return m.Take();
}

// The caller picks the message id, so different lists can share this layout: a 32-bit count, then
// 26 bytes for each place.
Bytes TravelDestinations(uint32_t msgId, const std::vector<DestinationEntry>& list) {
    MessageBuilder m(msgId, MSGTYPE_CONFIRM);
    m.U32(static_cast<uint32_t>(list.size()));
    for (const DestinationEntry& d : list) {
        m.U32(static_cast<uint32_t>(d.id)).Text(d.map, 10);
        m.U32(static_cast<uint32_t>(d.x)).U32(static_cast<uint32_t>(d.y)).U32(static_cast<uint32_t>(d.cost));
    }
    return m.Take();
}

Bytes TravelRefused(int reason) {
    return MessageBuilder(MSG_TRAVEL_REFUSED, MSGTYPE_CONFIRM).U16(static_cast<uint16_t>(reason)).Take();
}

Bytes WorldEvent(uint16_t subCode, int x, int y, int v1, int v2, int v3, int v4) {
    MessageBuilder m(MSG_WORLD_EVENT, subCode);
    for (int v : {x, y, v1, v2, v3, v4}) m.U16(static_cast<uint16_t>(v));
    return m.Take();
}

Bytes WarehouseWithdrawReply(bool refused, int warehouseSlot, int bagSlot) {
    MessageBuilder m(MSG_WAREHOUSE_WITHDRAW_REPLY, refused ? MSGTYPE_REJECT : MSGTYPE_CONFIRM);
    // Both slots are sent on refusal too; only the head's command tells the outcomes apart.
    return m.U8(static_cast<uint8_t>(warehouseSlot)).U8(static_cast<uint8_t>(bagSlot)).Take();
}

Bytes Notify(uint16_t noteId, const Bytes& body) { return MessageBuilder(MSG_NOTIFY, noteId).Append(body).Take(); }

Bytes BagRecordBody(const ItemFields& item) {
    MessageBuilder m;
    m.U8(0);
    PutItemHead(m, item, true);
    return m.Take();
}

Bytes WarehouseRecordBody(const ItemFields& item) {
    MessageBuilder m;
    // The equipped byte is written here, though the warehouse list in InventoryData leaves it out,
    // so the two records are not interchangeable.
    PutItemHead(m, item, true);
    return m.Take();
}

Bytes ExchangeItemBody(int index, const ItemFields& item, int maxEndurance, const std::string& owner) {
    MessageBuilder m;
    // The exchange window gives every item sent with a durability a purity or completion line, read
    // 100 above the bag's special value; an item that does not wear out (a maximum of 1: goods,
    // food, potions, materials) goes with durability -1, so that it shows no such line, unless a
    // player made it (a made bar shows its purity there too).
    const bool wears = maxEndurance > 1 || (item.attribute & kMadeByPlayer) != 0;
    m.U16(static_cast<uint16_t>(index)).U16(item.sprite).U16(item.frame).U32(item.count).U8(item.colour);
    m.U16(wears ? item.endurance : static_cast<uint16_t>(-1)).U16(static_cast<uint16_t>(maxEndurance));
    // The special value is signed and is widened before the addition: 20 goes as 120 and -5 as 95.
    // An item that does not wear sends 0.
    m.U16(static_cast<uint16_t>(wears ? item.specialValue + 100 : 0));
    m.Text(item.name, 20).Text(owner, 10).U32(item.attribute);
    return m.Take();
}

Bytes PartyStatusBody(int kind, int flag, const std::vector<std::string>& names) {
    MessageBuilder m;
    const bool list = kind == 5;
    m.U16(static_cast<uint32_t>(kind)).U16(static_cast<uint32_t>(flag)).U16(list ? static_cast<uint32_t>(names.size()) : 0);
    if (list) {
        // Each listed name takes 11 bytes, the last one zero. For the other kinds the count field
        // stays 0, and kind 4 or 6 without a name ends after these three fields.
        for (const std::string& name : names) m.Text(name, 10).U8(0);
    } else if ((kind == 4 || kind == 6) && !names.empty()) {
        m.Text(names[0], 10);
    }
    return m.Take();
}

}  // namespace world
