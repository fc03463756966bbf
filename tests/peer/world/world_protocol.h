// The world server's side of the game protocol: builders of every message it sends (byte for byte
// what the client reads) and the reader of the client's requests.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace world {

using Bytes = std::vector<uint8_t>;

// The slots of a bag, as the client numbers them.
constexpr int kBagSlots = 50;

// Little-endian appends and writes at offsets into a growing message.
class MessageBuilder {
public:
    MessageBuilder() = default;
    MessageBuilder(uint32_t msgId, uint16_t command) { U32(msgId).U16(command); }
    MessageBuilder& U8(uint32_t v) {
        bytes_.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    MessageBuilder& U16(uint32_t v) { return U8(v & 0xFF).U8(v >> 8 & 0xFF); }
    MessageBuilder& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    // A char[width] field: the text cut to width, the rest zero.
    MessageBuilder& Text(const std::string& text, size_t width);
    MessageBuilder& Append(const Bytes& more);
    size_t Size() const { return bytes_.size(); }
    const Bytes& Data() const { return bytes_; }
    Bytes Take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

// How an object looks and where it stands, as every object record carries it.
struct ObjectLook {
    uint16_t id = 0;
    uint16_t type = 0;
    int x = 0, y = 0;
    uint8_t dir = 5;
    std::array<uint16_t, 4> appr{};
    uint32_t colour = 0;
    uint32_t status = 0;
    std::string name;
    bool IsPlayer() const { return id < 10000; }
};

// One entry of a cell block: what stands on cell (ox + dx, oy + dy).
struct CellEntry {
    int dx = 0, dy = 0;
    bool hasLiving = false;
    ObjectLook living;
    bool hasCorpse = false;
    ObjectLook corpse;
    bool hasItem = false;
    uint16_t itemSprite = 0, itemFrame = 0;
    uint8_t itemColour = 0;
};

Bytes CellBlock(const std::vector<CellEntry>& entries);

// The reply to the enter-world request.
Bytes EnterWorldReply(bool accepted);

struct MapEntryFields {
    ObjectLook own;
    int pivotX = 0, pivotY = 0;
    std::string mapName;
    std::string location;
    int day = 1;
    int weather = 0;
    int contribution = 0;
    int hp = 0;
    int priceAdjust = 0;
};
Bytes MapEntry(const MapEntryFields& f, const std::vector<CellEntry>& block);

struct ProfileFields {
    int hp = 0, mp = 0, sp = 0;
    int level = 1;
    std::array<int, 6> stats{};  // strength, intelligence, vitality, dexterity, magic, charisma
    int statPoints = 0;
    int experience = 0;
    int enemyKills = 0;
    int pkCount = 0;
    int rewardGold = 0;
    std::string town = "NONE";
    std::string guild = "NONE";
    int guildRank = -1;
    int superAttacks = 0;
    int arena = 0;  // the guild's booked arena (negative: its tickets taken)
    int maxStat = 0;
    int capacityPercent = 100;  // the carrying capacity in percent of the normal limit
};
constexpr int kNormalCapacityPercent = 100;
Bytes PlayerProfile(const ProfileFields& f);

// The attribute word's mark of an item a player made: its texts show its purity or completion.
constexpr uint32_t kMadeByPlayer = 1;

// One item of the bag or the warehouse as the wire carries it.
struct ItemFields {
    std::string name;
    uint32_t count = 1;
    uint8_t kind = 0;
    uint8_t equipPos = 0;
    bool equipped = false;
    uint16_t level = 0;
    uint8_t genderLimit = 0;
    uint16_t endurance = 0;
    uint16_t weight = 0;
    uint16_t sprite = 0;
    uint16_t frame = 0;
    uint8_t colour = 0;
    int8_t specialValue = 0;
    uint32_t attribute = 0;
};
Bytes InventoryData(const std::vector<ItemFields>& bag, const std::vector<ItemFields>& warehouse,
                    const std::array<uint8_t, 100>& spells, const std::array<uint8_t, 60>& skills);

// Objects in view: enter (or leave) and the long and short motion forms.
Bytes ObjectEnterLeave(const ObjectLook& o, bool enter);
Bytes ObjectMotionLong(const ObjectLook& o, int action, bool dead);
// The short form: for attack v1, v2, v3; for cast v1 spell; damaged v1, v2, damage; dying v1, v2,
// x, y, damage.
Bytes ObjectMotionShort(uint16_t id, uint8_t dir, int action, int v1, int v2, int v3, int x, int y, int damage);

// Motion replies.
Bytes MotionAccepted(int originX, int originY, int scrollDir, int spCost, int hp, const std::vector<CellEntry>& block);
Bytes MotionRejected(const ObjectLook& own);
Bytes MotionAcknowledged();

// Chat line types: said to those near, shouted to everyone, whispered to one.
constexpr int CHAT_TALK = 0;
constexpr int CHAT_SHOUT = 2;
constexpr int CHAT_WHISPER = 20;
Bytes ChatLine(uint16_t senderId, int x, int y, const std::string& name, int type, const std::string& text);
// A world event: an item dropped or set, a spell effect.
Bytes WorldEvent(uint16_t subCode, int x, int y, int v1, int v2, int v3, int v4);
Bytes WarehouseWithdrawReply(bool refused, int warehouseSlot, int bagSlot);
// A list of places to travel to (the city hall's or the war officer's): id, map, cell and cost each.
struct DestinationEntry {
    int id;
    std::string map;
    int x, y;
    int cost;
};
Bytes TravelDestinations(uint32_t msgId, const std::vector<DestinationEntry>& list);
Bytes TravelRefused(int reason);

// A notification: its sub-type and the bytes that follow the head.
Bytes Notify(uint16_t noteId, const Bytes& body = {});
// A notification body of int32 values.
Bytes Int32s(std::initializer_list<int> values);
// The bag item record of the item notifications (acquired: special value and attribute follow;
// bought: the price in their place).
Bytes BagRecordBody(const ItemFields& item);
Bytes WarehouseRecordBody(const ItemFields& item);
// The item record of the exchange notices: index 1000 + bag slot for the receiver's own item, the
// owner's bag slot for the partner's; item.count is the count offered. Only an item that wears out
// (maxEndurance above 1) carries its durability.
Bytes ExchangeItemBody(int index, const ItemFields& item, int maxEndurance, const std::string& owner);
// The party record: kinds 4 and 6 name one member, kind 5 lists them all.
Bytes PartyStatusBody(int kind, int flag, const std::vector<std::string>& names);

}  // namespace world
