/*
 * Checks the bytes of a server message against the layout its id selects, and collects a line of
 * text for what is missing, out of range or badly padded. CheckServerMessage reads the 6-byte head
 * (id, then command) and picks a checker; notifications are driven by the Notes table, the other
 * ids by code. The checkers read through one Reader, which bounds the reads and appends to a
 * shared fault list, so checking can go on after a fault. CheckServerStream and FieldWatch run
 * this over many messages and number the faults by message.
 */
#include "kit/server_fields.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace kit {
namespace {

// ---- Field types of the layout tables ----
enum class Kind { Int, Chars, Bytes, Skip, Text };
// How one field is stored. The width is in bytes, and sign matters only for Kind::Int, where it
// decides whether the top bit makes the value negative. Bytes and Skip are checked alike, for
// presence only; Skip marks the bytes that the table calls not read.
struct Type {
    Kind kind;
    int width;
    bool sign;
};
// The names give the width in bits, the values in bytes: U16 is {Int, 2, false}.
constexpr Type I8{Kind::Int, 1, true}, U8{Kind::Int, 1, false}, I16{Kind::Int, 2, true}, U16{Kind::Int, 2, false},
    I32{Kind::Int, 4, true}, U32{Kind::Int, 4, false};
constexpr Type Chars(int n) { return {Kind::Chars, n, false}; }
constexpr Type Bytes(int n) { return {Kind::Bytes, n, false}; }
constexpr Type Skip(int n) { return {Kind::Skip, n, false}; }
// A text has no fixed width, so it is 0 here, and the end check is left to Reader::Text, which
// wants the NUL to be the last byte. A Text field therefore has to be the last field of its
// notification.
constexpr Type Text() { return {Kind::Text, 0, false}; }

// One row of a layout. The offset counts from the start of the message, so the first payload field
// is at 6, behind the 4-byte id and the 2-byte command. The name goes into the fault lines and
// also selects a range through NamedRange, so renaming a field can add or drop a check.
struct Field {
    int offset;
    Type type;
    const char* name;
};

// What follows the fixed fields of a notification: nothing (the message ends with the last
// field), anything, or one of the repeated records.
enum class Tail { Fixed, Any, BagPositions, Structures, Party, SpawnIcons, MapLabels };

// One notification sub-type, which travels as the command word. For a Fixed message the end of the
// last listed field is taken as the message length, so the fields must stand in offset order, and
// unread bytes at the end would need a Skip entry.
struct Note {
    uint16_t sub;
    const char* name;
    std::vector<Field> fields;
    Tail tail = Tail::Fixed;
};

// The record of a new bag item from its name to its colour, at offset o.
#define BAG_RECORD(o)                                                                                                \
    {o, Chars(20), "item name"}, {o + 20, I32, "count"}, {o + 24, U8, "kind"}, {o + 25, U8, "equip position"},       \
        {o + 26, Skip(1), "not read"}, {o + 27, U16, "level"}, {o + 29, U8, "gender limit"},                          \
        {o + 30, U16, "durability"}, {o + 32, U16, "weight"}, {o + 34, U16, "sprite"}, {o + 36, U16, "frame"},        \
        {o + 38, U8, "colour"}
// Fills bytes 6 to 33, so a message made of this record alone is 34 bytes long. Sub-types 0x0B16
// and 0x0BB3 share it.
#define LEVEL_RECORD                                                                                                  \
    {6, I32, "level"}, {10, I32, "STR"}, {14, I32, "VIT"}, {18, I32, "DEX"}, {22, I32, "INT"}, {26, I32, "MAG"},     \
        {30, I32, "CHR"}
// The 2-byte slot puts the three 4-byte fields at 8, 12 and 16, and the message ends at 20.
#define UPGRADE_RECORD {6, I16, "bag slot"}, {8, U32, "attribute"}, {12, I32, "value"}, {16, I32, "special value"}
// The layout is packed: the one-byte colour at 16 pushes the fields behind it to odd offsets. The
// name fills 23 to 42, the owner 43 to 52 and the attribute word 53 to 56, which makes 57 bytes.
#define EXCHANGE_RECORD                                                                                               \
    {6, I16, "item index"}, {8, I16, "sprite"}, {10, I16, "frame"}, {12, I32, "count"}, {16, I8, "colour"},          \
        {17, I16, "durability"}, {19, I16, "maximum durability"}, {21, I16, "special value"},                        \
        {23, Chars(20), "item name"}, {43, Chars(10), "owner"}, {53, U32, "attribute word"}
// Covers bytes 6 to 18; the records of Tail::Structures begin right behind it, at 19. The tail
// check reads the count again at 18 and the first entry at 16, so an offset changed here has to
// change there too.
#define STRUCTURE_HEAD {6, Chars(10), "map name"}, {16, I16, "first entry"}, {18, I8, "count"}

// Every notification sub-type the client handles, with the fields of its payload.
const std::vector<Note>& Notes() {
    // Built once, on first use, and never changed; Notification relies on that, since it keeps
    // pointers to the entries. A macro expands to several fields: BAG_RECORD(7) puts the name at 7
    // and the count at 27 and ends at 46, where the special value of an acquired item or the price
    // of a bought one follows. NoteRanges names fields by these offsets, so a field that moves
    // needs its range moved as well.
    static const std::vector<Note> notes = {
    {0x0A06, "NOTE_GUILD_JOIN_APPROVED", {{6, Chars(20), "guild name"}, {26, I16, "guild rank"}}},
    {0x0A07, "NOTE_GUILD_JOIN_REFUSED", {{6, Chars(20), "guild name"}}},
    {0x0A08, "NOTE_GUILD_LEAVE_APPROVED", {{6, Chars(20), "guild name"}, {26, Skip(2), "not read"}, {28, Chars(10), "home town"}}},
    {0x0A09, "NOTE_GUILD_LEAVE_REFUSED", {{6, Chars(20), "guild name"}}},
    {0x0B01, "NOTE_ITEM_ACQUIRED", {{6, Skip(1), "not read"}, BAG_RECORD(7), {46, I8, "special value"}, {47, U32, "attribute word"}}},
    {0x0B02, "NOTE_GUILD_JOIN_REQUEST", {{6, Chars(10), "applicant"}}},
    {0x0B03, "NOTE_GUILD_LEAVE_REQUEST", {{6, Chars(10), "member"}}},
    {0x0B05, "NOTE_BAG_FULL", {}},
    {0x0B06, "NOTE_ITEM_BOUGHT", {{6, Skip(1), "not read"}, BAG_RECORD(7), {46, U16, "price"}}},
    {0x0B07, "NOTE_HP_CHANGED", {{6, I32, "hit points"}, {10, I32, "mana points"}}},
    {0x0B08, "NOTE_NOT_ENOUGH_GOLD", {{6, I8, "bag slot"}}},
    {0x0B09, "NOTE_PLAYER_DIED", {}},
    {0x0B0A, "NOTE_EXP_CHANGED", {{6, I32, "experience"}}},
    {0x0B0B, "NOTE_GUILD_DISSOLVED", {{6, Chars(20), "guild name"}, {26, Chars(10), "home town"}}},
    {0x0B0D, "NOTE_GUILD_FULL", {{6, Chars(10), "applicant"}}},
    {0x0B0E, "NOTE_GUILD_MEMBER_JOINED", {{6, Chars(10), "member"}}},
    {0x0B0F, "NOTE_GUILD_MEMBER_LEFT", {{6, Chars(10), "member"}}},
    {0x0B10, "NOTE_SPELL_LEARNED", {{6, I8, "spell number"}, {7, Chars(30), "spell name"}}},
    {0x0B11, "NOTE_SPELL_LEARN_FAILED", {{6, Skip(2), "not read"}, {8, Chars(30), "spell name"}, {38, I32, "reason"}, {42, I32, "INT required"}}},
    {0x0B12, "NOTE_SKILL_LEARNED", {{6, I8, "skill number"}, {7, I8, "mastery"}}},
    {0x0B14, "NOTE_MP_CHANGED", {{6, I32, "mana points"}}},
    {0x0B15, "NOTE_SP_CHANGED", {{6, I32, "stamina points"}}},
    {0x0B16, "NOTE_LEVEL_GAINED", {LEVEL_RECORD}},
    {0x0B17, "NOTE_ITEM_WORN_OUT", {{6, Skip(2), "not read"}, {8, I16, "bag slot"}}},
    {0x0B19, "NOTE_ITEM_STORED", {{6, I8, "warehouse slot"}, {7, Skip(1), "not read"}, {8, Chars(20), "item name"}, {28, I32, "count"},
        {32, U8, "kind"}, {33, U8, "equip position"}, {34, Skip(1), "not read"}, {35, U16, "level"}, {37, U8, "gender limit"},
        {38, U16, "durability"}, {40, U16, "weight"}, {42, U16, "sprite"}, {44, U16, "frame"}, {46, U8, "colour"},
        {47, U16, "value"}, {49, U32, "attribute word"}, {53, I8, "special value"}}},
    {0x0B1A, "NOTE_INNOCENT_KILL_PENALTY", {{6, I32, "experience"}, {10, I32, "STR"}, {14, I32, "VIT"}, {18, I32, "DEX"}, {22, I32, "INT"}, {26, I32, "MAG"}, {30, I32, "CHR"}, {34, I32, "PK count"}}},
    {0x0B1B, "NOTE_CRIMINAL_DEFEATED", {{6, U16, "criminal's number"}, {8, U16, "level"}, {10, Chars(10), "criminal"}, {20, Skip(4), "not read"}, {24, I32, "experience"}}},
    {0x0B1C, "NOTE_ENEMY_DEFEATED", {{6, I32, "experience"}, {10, I32, "enemy-kill count"}, {14, Chars(10), "enemy"}, {24, Chars(20), "enemy's guild"}, {44, U16, "guild flag (0xFFFF = no guild)"}, {46, I16, "war contribution"}}},
    {0x0B1D, "NOTE_ITEM_GIVEN_TO_NPC", {{6, U16, "bag slot"}, {8, I32, "count"}, {12, Chars(20), "receiver"}}},
    {0x0B1F, "NOTE_ITEM_DROPPED", {{6, I16, "bag slot"}, {8, I32, "count"}}},
    {0x0B20, "NOTE_ITEM_CONSUMED", {{6, U16, "bag slot"}, {8, I8, "used-by-player flag"}}},
    {0x0B23, "NOTE_SKILL_MASTERY_CHANGED", {{6, U16, "skill number"}, {8, U16, "mastery"}}},
    {0x0B24, "NOTE_SERVER_TRANSFER", {{6, Chars(10), "map name"}, {16, Chars(15), "address"}, {31, I32, "port"}}},
    {0x0B25, "NOTE_ITEM_COUNT_UPDATE", {{6, I16, "bag slot"}, {8, I32, "count"}, {12, U8, "release flag"}}},
    {0x0B26, "NOTE_WAREHOUSE_FULL", {}},
    {0x0B27, "NOTE_EFFECT_STARTED", {{6, I16, "effect type"}, {8, U16, "level"}, {10, U16, "not read"}, {12, U16, "object id"}}},
    {0x0B28, "NOTE_EFFECT_ENDED", {{6, I16, "effect type"}, {8, U16, "level"}}},
    {0x0B29, "NOTE_PLAYER_COUNT", {{6, U16, "count"}}},
    {0x0B2A, "NOTE_SKILL_USE_RESULT", {{6, U16, "result"}}},
    {0x0B2B, "NOTE_AREA_MAP", {{6, U16, "map value"}, {8, U16, "map number + 1 (0 = none)"}}},
    {0x0B2C, "NOTE_SELL_REFUSED", {{6, U16, "bag slot"}, {8, U16, "reason"}}},
    {0x0B2D, "NOTE_SELL_QUOTE", {{6, I32, "bag slot"}, {10, I32, "price"}, {14, I32, ""}, {18, I32, ""}}},
    {0x0B2E, "NOTE_REPAIR_REFUSED", {{6, U16, "bag slot"}, {8, U16, "reason"}}},
    {0x0B2F, "NOTE_REPAIR_QUOTE", {{6, I32, "bag slot"}, {10, I32, "cost"}, {14, I32, ""}}},
    {0x0B30, "NOTE_REPAIR_DONE", {{6, I32, "bag slot"}, {10, U16, "durability"}}},
    {0x0B31, "NOTE_CLOSE_TRADE_CONFIRM", {}},
    {0x0B32, "NOTE_CHARISMA_CHANGED", {{6, I32, "CHR"}}},
    {0x0B33, "NOTE_PLAYER_FOUND", {{6, Chars(10), "name"}, {16, Chars(10), "map name"}, {26, U16, "x"}, {28, U16, "y"}}},
    {0x0B34, "NOTE_PLAYER_NOT_FOUND", {{6, Chars(10), "name"}}},
    {0x0B35, "NOTE_WHISPER_ON", {{6, Chars(10), "partner"}}},
    {0x0B36, "NOTE_WHISPER_OFF", {}, Tail::Any},
    {0x0B37, "NOTE_SERVER_TEXT", {{6, Text(), "text"}}},
    {0x0B38, "NOTE_TRAVELER_LEVEL_CAP", {}},
    {0x0B39, "NOTE_HUNGER_LEVEL", {{6, I8, "hunger"}}},
    {0x0B40, "NOTE_FORCED_RECALL", {}},
    {0x0B41, "NOTE_DAY_NIGHT", {{6, I8, "day/night value"}}},
    {0x0B42, "NOTE_CHAT_BAN", {{6, U16, "seconds"}, {8, Chars(10), "name"}}},
    {0x0B43, "NOTE_STAFF_COMMAND_REFUSED", {}},
    {0x0B44, "NOTE_EVALUATION_REFUSED", {{6, U16, "value"}}},
    {0x0B45, "NOTE_EVALUATION", {{6, I8, "kind (1 = good)"}, {7, Chars(10), "name"}}},
    {0x0B46, "NOTE_SERVER_ANNOUNCEMENT", {{6, Text(), "text"}}},
    {0x0B47, "NOTE_FISHING_STARTED", {{6, U16, "value"}, {8, I16, ""}, {10, I16, ""}, {12, Chars(20), "fish name"}}},
    {0x0B48, "NOTE_FISHING_ODDS", {{6, U16, "chance"}}},
    {0x0B4A, "NOTE_FISHING_SUCCESS", {}},
    {0x0B4B, "NOTE_FISHING_FAILED", {}},
    {0x0B4C, "NOTE_FISHING_INTERRUPTED", {{6, U16, "reason"}}},
    {0x0B4D, "NOTE_WEATHER", {{6, U8, "weather"}}},
    {0x0B4E, "NOTE_SERVER_SHUTDOWN", {{6, I8, "stage"}}},
    {0x0B4F, "NOTE_PRIZE_GOLD", {{6, I32, "gold"}}},
    {0x0B50, "NOTE_EVENT_TEXT", {{6, Text(), "text"}}},
    {0x0B51, "NOTE_SAFE_ATTACK_MODE", {{6, I8, "(1 on, 0 off)"}}},
    {0x0B52, "NOTE_SUPER_ATTACK_COUNT", {{6, I16, "count"}}},
    {0x0B53, "NOTE_ALCHEMY_BAD_INGREDIENTS", {}},
    {0x0B54, "NOTE_ALCHEMY_LEVEL_TOO_LOW", {}},
    {0x0B55, "NOTE_ALCHEMY_FAILED", {}},
    {0x0B56, "NOTE_ALCHEMY_SUCCESS", {}},
    {0x0B57, "NOTE_QUEST_OFFER", {{6, I16, "text page"}, {8, I16, "quest type"}, {10, Skip(2), "not read"}, {12, I16, "contribution"},
        {14, U16, "target owner type"}, {16, I16, "number to slay"}, {18, I16, "x"}, {20, I16, "y"}, {22, I16, "range"},
        {24, Skip(20), "not read"}, {44, Chars(20), "map name"}}},
    {0x0B58, "NOTE_DEBUG_VALUES", {{6, I32, "value 1"}, {10, I32, "value 2"}, {14, I32, "value 3"}, {18, I32, "value 4"}, {22, I32, "value 5"}}},
    {0x0B59, "NOTE_SKILL_IN_USE", {{6, I16, "skill number"}}},
    {0x0B5A, "NOTE_ENEMY_KILL_COUNT", {{6, I32, "count"}}},
    {0x0B5B, "NOTE_BAG_POSITIONS", {}, Tail::BagPositions},
    {0x0B5C, "NOTE_EQUIP_RELEASED", {{6, Skip(2), "not read"}, {8, I16, "bag slot"}}},
    {0x0B5D, "NOTE_FLAG_PLACE_REFUSED", {}},
    {0x0B5E, "NOTE_EXCHANGE_OPENED", {EXCHANGE_RECORD}},
    {0x0B5F, "NOTE_EXCHANGE_ITEM_ADDED", {EXCHANGE_RECORD}},
    {0x0B60, "NOTE_EXCHANGE_CANCELLED", {}},
    {0x0B61, "NOTE_EXCHANGE_DONE", {}},
    {0x0B62, "NOTE_GIVE_FAILED_DROPPED", {{6, U16, "bag slot"}, {8, I32, "count"}, {12, Chars(20), "receiver"}}},
    {0x0B63, "NOTE_ITEM_GIVEN_TO_PLAYER", {{6, U16, "bag slot"}, {8, I32, "count"}, {12, Chars(20), "receiver"}}},
    {0x0B64, "NOTE_ITEMS_THROWN_AWAY", {{6, U16, "bag slot"}, {8, I32, "count"}}},
    {0x0B65, "NOTE_ITEM_DYED", {{6, I16, "bag slot"}, {8, U16, "colour (0xFFFF = cannot be dyed)"}}},
    {0x0B66, "NOTE_QUEST_STATE", {{6, U16, "client"}, {8, U16, "type"}, {10, U16, "contribution"}, {12, U16, "target owner type"},
        {14, U16, "target count"}, {16, U16, "x"}, {18, U16, "y"}, {20, U16, "range"}, {22, I16, "completed flag"}, {24, Chars(20), "map name"}}},
    {0x0B67, "NOTE_QUEST_CANCELLED", {}},
    {0x0B68, "NOTE_QUEST_COMPLETED", {}},
    {0x0B69, "NOTE_QUEST_OUTCOME", {{6, I16, "quest type"}, {8, U16, "outcome"}, {10, I32, "prize amount"}, {14, Chars(20), "prize name"},
        {34, I32, "contribution"}}},
    {0x0B70, "NOTE_MANUFACTURE_SUCCESS", {{6, I16, "quality"}, {8, I16, "result item"}}},
    {0x0B71, "NOTE_MANUFACTURE_FAILED", {}},
    {0x0B72, "NOTE_OBSERVER_MODE", {{6, U16, "(1 = on)"}}},
    {0x0B73, "NOTE_ATTACK_PROHIBITION", {{6, I8, "(0 = enabled, 1 = released)"}}},
    {0x0B74, "NOTE_KNOCKBACK", {{6, U16, "direction 1..8"}, {8, U16, "damage"}}},
    {0x0B75, "NOTE_FORCED_LOGOUT", {}, Tail::Any},
    {0x0B76, "NOTE_ARENA_RESERVATION", {{6, I32, "code"}}},
    {0x0B77, "NOTE_GUILDMASTER_ONLY", {}},
    {0x0B78, "NOTE_GUILDSMAN_BANISHED", {}},
    {0x0B79, "NOTE_NOT_GUILD_MEMBER", {}},
    {0x0B80, "NOTE_PARTY_DIALOG_STATE", {{6, U16, "value"}}},
    {0x0B81, "NOTE_PARTY_INVITATION", {{6, Text(), "inviter"}}},
    {0x0B90, "NOTE_ENERGY_SPHERE_DROPPED", {{6, I16, "x"}, {8, I16, "y"}}},
    {0x0B91, "NOTE_ENERGY_SPHERE_GOAL", {{6, I16, "contribution change"}, {8, U16, "first side value"}, {10, U16, "second side value"}, {12, Chars(20), "pusher"}}},
    {0x0B92, "NOTE_SPECIAL_ABILITY_READY", {}},
    {0x0B93, "NOTE_SPECIAL_ABILITY_STATUS", {{6, U16, "kind"}, {8, U16, "ability"}, {10, U16, "seconds"}}},
    {0x0B94, "NOTE_CRUSADE_STATE", {{6, I32, "running flag"}, {10, I32, "duty"}, {14, I32, "reward"}, {18, I32, "winner (-1 = none)"}}},
    {0x0B95, "NOTE_MOVE_RESTRICTED", {{6, I16, "seconds"}, {8, Chars(10), "map name"}}},
    {0x0B97, "NOTE_CRUSADE_STRUCTURES_ADD", {STRUCTURE_HEAD}, Tail::Structures},
    {0x0B98, "NOTE_CRUSADE_STRUCTURES_SET", {STRUCTURE_HEAD}, Tail::Structures},
    {0x0B9B, "NOTE_CRUSADE_NOTICE", {{6, I16, "kind"}}},
    {0x0B9C, "NOTE_METEOR_STRIKE", {}},
    {0x0B9D, "NOTE_STRIKE_DAMAGE_REPORT", {{6, U16, "first number"}, {8, U16, "second number"}, {10, U16, "third number"},
        {12, Chars(10), "side or map name"}, {22, U16, "fourth number"}, {24, U16, "building count"}, {26, U16, "durability 1"},
        {28, U16, "durability 2"}, {30, U16, "durability 3"}, {32, U16, "durability 4"}}},
    {0x0B9E, "NOTE_CRUSADE_ALERT", {}},
    {0x0B9F, "NOTE_CRUSADE_POINTS", {{6, I16, "construction points"}, {8, I16, "war contribution"}, {10, U16, "quiet flag"}}},
    {0x0BA0, "NOTE_CRUSADE_LOCATIONS", {{6, I16, "x"}, {8, I16, "y"}, {10, Chars(10), "map (teleport position)"}, {20, I16, "x"}, {22, I16, "y"}, {24, Chars(10), "map (construction position)"}}},
    {0x0BA1, "NOTE_CRUSADE_LOCATION_NOTICE", {{6, I16, "kind"}}},
    {0x0BA2, "NOTE_PARTY_STATUS", {{6, U16, "kind"}, {8, U16, "flag"}, {10, U16, "count"}}, Tail::Party},
    {0x0BA3, "NOTE_ITEM_UPGRADE_RESULT", {UPGRADE_RECORD}},
    {0x0BA4, "NOTE_ITEM_UPGRADE_POSSIBLE", {{6, I16, "upgrade points"}, {8, I32, "flag"}}},
    {0x0BA5, "NOTE_ITEM_RECORD_SET", {{6, I16, "bag slot"}, {8, U8, "kind"}, {9, U16, "durability"}, {11, U16, "sprite"},
        {13, U16, "frame"}, {15, U8, "colour"}, {16, I8, "special value"}, {17, U32, "attribute word"}, {21, Chars(20), "item name"}}},
    {0x0BA6, "NOTE_GUILD_NAME_INFO", {{6, I16, "rank"}, {8, I16, "cache entry"}, {10, Chars(20), "guild name"}}},
    {0x0BA7, "NOTE_FORCED_RECALL_COUNTDOWN", {{6, I16, "value"}}},
    {0x0BA8, "NOTE_ITEM_UPGRADE_FAILED", {{6, I16, "reason"}}},
    {0x0BA9, "NOTE_PLAY_MODE_CHANGED", {{6, Chars(10), "home town"}}},
    {0x0BAA, "NOTE_MAP_MARKER", {{6, I8, "frame"}, {7, U16, "x"}, {9, U16, "y"}}},
    {0x0BB0, "NOTE_FARMING_LIMIT", {}},
    {0x0BB1, "NOTE_FARMING_SKILL_TOO_LOW", {}},
    {0x0BB2, "NOTE_NOT_FARMING_AREA", {}},
    {0x0BB3, "NOTE_STATS_CHANGED", {LEVEL_RECORD}},
    {0x0BB4, "NOTE_STAT_POINTS_REFUSED", {}},
    {0x0BB5, "NOTE_STAT_POINTS_APPLIED", {{6, Bytes(100), "spells learned"}, {106, Bytes(60), "skill mastery"}}},
    {0x0BB6, "NOTE_STAT_POINTS_REFUSED_ALT", {}},
    {0x0BC0, "NOTE_ITEM_UPGRADE_RESULT_ALT", {UPGRADE_RECORD}},
    {0x0BC1, "NOTE_SLATE_COMPLETED", {}},
    {0x0BC2, "NOTE_SLATES_BROKEN", {}},
    {0x0BD1, "NOTE_RECALL_FORBIDDEN", {}},
    {0x0BD2, "NOTE_PORTAL_OPENED", {}},
    {0x0BD3, "NOTE_PORTAL_CLOSED", {}},
    {0x0BD4, "NOTE_PORTAL_POSITION", {{6, I32, "x"}, {10, I32, "y"}, {14, Chars(10), "map name"}}},
    {0x0BD5, "NOTE_PORTAL_REMOVED", {}},
    {0x0BD6, "NOTE_BOSS_DESTROYED", {{6, Chars(10), "name"}}},
    {0x0BD7, "NOTE_EVENT_FORCED_RECALL", {}},
    {0x0BD8, "NOTE_SLATE_INVINCIBLE", {}},
    {0x0BD9, "NOTE_SLATE_MANA", {}},
    {0x0BE0, "NOTE_SLATE_EXPERIENCE", {}},
    {0x0BE1, "NOTE_SLATE_EFFECT_ENDED", {}},
    {0x0BE2, "NOTE_QUEST_COUNT", {{6, I16, "count"}}},
    {0x0BE3, "NOTE_MONSTERS_REMAINING", {{6, I16, "count"}}},
    {0x0BE6, "NOTE_HOLY_WAR_TELEPORT_OPEN", {}},
    {0x0BE7, "NOTE_HOLY_WAR_CLOSED", {}},
    {0x0BE8, "NOTE_HOLY_WAR_RECALL", {}},
    {0x0BE9, "NOTE_RESURRECTION_OFFER", {}},
    {0x0BEA, "NOTE_HOLY_WAR_BATTLE_STARTED", {}},
    {0x0BEB, "NOTE_HOLY_WAR_RESULT", {{6, U16, "result"}}},
    {0x0BEC, "NOTE_HOLY_WAR_VALUES", {{6, I16, "value 1"}, {8, I16, "value 2"}, {10, I16, "value 3"}, {12, I16, "value 4"}}},
    {0x0BED, "NOTE_SLATE_BERSERK", {}},
    {0x0BEE, "NOTE_DRAW_BLANK", {}},
    {0x0BF0, "NOTE_CRAFT_SUCCESS", {}},
    {0x0BF1, "NOTE_CRAFT_FAILED", {{6, I32, "reason"}}},
    {0x0BF2, "NOTE_ANGEL_BONUS", {{6, I32, "STR"}, {10, I32, "INT"}, {14, I32, "DEX"}, {18, I32, "MAG"}}},
    {0x0BF3, "NOTE_RELEASE_REFUSED", {{6, U8, "bag slot"}}},
    {0x0BF4, "NOTE_ANGEL_REFUSED", {{6, I32, "reason"}}},
    {0x0BF5, "NOTE_ANGEL_RECEIVED", {}},
    {0x0BF6, "NOTE_MAGIC_SKILL_TABLES", {{6, Bytes(100), "spells learned"}, {106, Bytes(60), "skill mastery"}}},
    {0x0BFA, "NOTE_MONSTER_HP", {{6, U16, "object id"}, {8, U8, "HP percent"}}},
    {0x0BFB, "NOTE_TIMED_EFFECT", {{6, U16, "effect type"}, {8, U16, "level"}, {10, U16, "seconds"}}},
    {0x0BFC, "NOTE_MAP_SPAWN_ICONS", {{6, U16, "count"}}, Tail::SpawnIcons},
    {0x0BFD, "NOTE_FUSION_RESULT", {{6, I16, "index"}, {8, I32, "attribute"}, {12, I32, "value"}, {16, I32, "result"}}},
    {0x0BFE, "NOTE_REPAIR_ALL_RESULT", {{6, I16, "count"}, {8, U32, "gold"}, {12, I32, "result"}}},
    {0x0BFF, "NOTE_SKILL_PROGRESS", {{6, I16, "skill number"}, {8, I32, "percent"}}},
    {0x0C01, "NOTE_GLORY_POINTS", {{6, U16, "reason"}, {8, I32, "glory total"}, {12, Skip(4), "not read"}, {16, I32, "change"}}},
    {0x0C02, "NOTE_INFO_PANEL", {{6, Text(), "line"}}},
    {0x0C03, "NOTE_MAP_LABELS", {{6, U16, "count"}}, Tail::MapLabels},
    };
    return notes;
}

#undef BAG_RECORD
#undef LEVEL_RECORD
#undef UPGRADE_RECORD
#undef EXCHANGE_RECORD
#undef STRUCTURE_HEAD

// Both bounds are inclusive, and 64 bits wide so that they compare directly with what Reader::Int
// returns for signed and unsigned fields.
struct Range {
    int64_t lo, hi;
};

// Ranges of notification fields by sub-type and offset, where the client's handlers hold the
// value to a table or give it a meaning only inside a range.
const std::map<std::pair<uint16_t, int>, Range>& NoteRanges() {
    // The key is the sub-type and the field's offset in the message: {0x0B01, 27} is the count of
    // an acquired item, because its record starts at 7 and holds the count 20 bytes further on. An
    // entry here wins over the range by name, which is how 0x0B08 may carry -1 as its bag slot. An
    // entry whose offset matches no integer field of the sub-type has no effect.
    static const std::map<std::pair<uint16_t, int>, Range> ranges = {
        {{0x0B07, 6}, {0, INT32_MAX}},        // hit points
        {{0x0B07, 10}, {0, INT32_MAX}},       // mana points
        {{0x0B08, 6}, {-1, 49}},              // bag slot, -1 for none
        {{0x0B0A, 6}, {0, INT32_MAX}},        // experience
        {{0x0B12, 7}, {0, 100}},              // mastery
        {{0x0B14, 6}, {0, INT32_MAX}},        // mana points
        {{0x0B15, 6}, {0, INT32_MAX}},        // stamina points
        {{0x0B16, 6}, {1, INT32_MAX}},        // level
        {{0x0BB3, 6}, {1, INT32_MAX}},        // level
        {{0x0B1D, 8}, {1, INT32_MAX}},        // count given
        {{0x0B1F, 8}, {1, INT32_MAX}},        // count dropped
        {{0x0B20, 8}, {0, 1}},                // used-by-player flag
        {{0x0B23, 8}, {0, 100}},              // mastery
        {{0x0B25, 8}, {1, INT32_MAX}},        // count
        {{0x0B25, 12}, {0, 1}},               // release flag
        {{0x0B27, 6}, {0, 63}},               // effect type
        {{0x0B28, 6}, {0, 63}},               // effect type
        {{0x0BFB, 6}, {0, 63}},               // effect type
        {{0x0B39, 6}, {0, 100}},              // hunger
        {{0x0B41, 6}, {1, 3}},                // day or night
        {{0x0B51, 6}, {0, 1}},                // safe attack mode
        {{0x0B59, 6}, {-1, 59}},              // skill in use, -1 for none
        {{0x0B57, 6}, {0, 100}},              // text page of a quest offer (0: the greeting alone)
        {{0x0B74, 6}, {1, 8}},                // knock-back direction
        {{0x0BA2, 6}, {1, 8}},                // party record kind
        {{0x0BA6, 8}, {0, 99}},               // guild-name cache entry
        {{0x0BFA, 6}, {10000, 29999}},        // monster object id
        {{0x0BFA, 8}, {0, 100}},              // HP percent
        {{0x0B9D, 24}, {0, 4}},               // building values
        {{0x0B01, 27}, {1, INT32_MAX}},       // count acquired
        {{0x0B06, 27}, {1, INT32_MAX}},       // count bought
        {{0x0B19, 28}, {1, INT32_MAX}},       // count stored
        {{0x0B01, 32}, {0, 14}},              // equip position
        {{0x0B06, 32}, {0, 14}},              // equip position
        {{0x0B19, 33}, {0, 14}},              // equip position
    };
    return ranges;
}

// Ranges by the field's name, for the indexes every handler holds to its table.
const Range* NamedRange(const std::string& name) {
    // Matched on the exact wording of the table's field names. The slots agree with the limits in
    // InventoryData: 0 to 49 for at most 50 bag items, 0 to 120 for at most 121 in the warehouse.
    static const std::map<std::string, Range> named = {
        {"bag slot", {0, 49}},
        {"warehouse slot", {0, 120}},
        {"spell number", {0, 99}},
        {"skill number", {0, 59}},
    };
    // Null means that the name has no range. Any other pointer stays valid, because the map is
    // static and const.
    const auto it = named.find(name);
    return it == named.end() ? nullptr : &it->second;
}

// The prefix, up to eight digits and the NUL need 11 characters at most, so 16 are enough for any
// 32-bit value. There is no zero padding: 2566 gives 0xA06.
std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

// One message under inspection: bounded reads that note every field out of place.
class Reader {
public:
    // Neither the bytes nor the fault list is copied, so both must outlive the Reader.
    Reader(const uint8_t* data, size_t size, std::vector<std::string>& faults) : data_(data), size_(size), faults_(faults) {}

    // Sets the prefix for the faults noted from here on; lines already in the list keep theirs.
    // MotionReply uses this to put a more exact name in place of the general one once it knows the
    // code.
    void Name(std::string name) { name_ = std::move(name); }
    size_t Size() const { return size_; }

    void Fault(const std::string& what) { faults_.push_back(name_ + ": " + what); }

    // Negative arguments are refused before the casts. Otherwise an offset of -1 would become the
    // largest size_t, and adding a width of 1 would wrap to 0 and pass. A field that ends exactly
    // at the size fits: offset 4 and width 2 in a 6-byte message.
    bool Has(int offset, int width) const { return offset >= 0 && width >= 0 && static_cast<size_t>(offset) + static_cast<size_t>(width) <= size_; }

    // An integer field; a field past the end is a fault and reads as 0.
    int64_t Int(int offset, Type t, const char* field) {
        // The fault does not stop the checker. Because a missing count reads as 0, the loops that
        // depend on it do not run.
        if (!Has(offset, t.width)) {
            Fault(std::string(field) + " at +" + std::to_string(offset) + " lies past the end (" + std::to_string(size_) + " bytes)");
            return 0;
        }
        uint32_t v = 0;
        // Little-endian, so the highest byte is taken first and shifted up: the bytes 2C 01 give
        // 1, then 1 * 256 + 0x2C = 300.
        for (int i = t.width - 1; i >= 0; --i) v = v << 8 | data_[offset + i];
        // The 64-bit result keeps an unsigned 0xFFFFFFFF as 4294967295. For signed types the casts
        // below extend the sign from the field's own width, so an I8 of 0xFF becomes -1 and not
        // 255.
        if (!t.sign) return v;
        if (t.width == 1) return static_cast<int8_t>(v);
        if (t.width == 2) return static_cast<int16_t>(v);
        return static_cast<int32_t>(v);
    }
    int64_t In(int offset, Type t, const char* field, int64_t lo, int64_t hi) {
        const int64_t v = Int(offset, t, field);
        // Int has already noted a missing field; without the Has test its 0 would be reported a
        // second time wherever the range excludes 0. A value outside the range is still returned,
        // so callers that use it as a count have to cope with it.
        if (Has(offset, t.width) && (v < lo || v > hi))
            Fault(std::string(field) + " at +" + std::to_string(offset) + " is " + std::to_string(v) + ", outside " +
                  std::to_string(lo) + ".." + std::to_string(hi));
        return v;
    }
    // In's counterpart for codes with gaps between them, which a lower and an upper bound could
    // not describe. A missing field again gives one fault, not two.
    int64_t OneOf(int offset, Type t, const char* field, std::initializer_list<int64_t> allowed) {
        const int64_t v = Int(offset, t, field);
        if (Has(offset, t.width) && std::find(allowed.begin(), allowed.end(), v) == allowed.end())
            Fault(std::string(field) + " at +" + std::to_string(offset) + " is " + std::to_string(v) + ", not one the client knows");
        return v;
    }
    // A char[n] field: NUL-padded, no control characters.
    std::string Chars(int offset, int width, const char* field) {
        if (!Has(offset, width)) {
            Fault(std::string(field) + " (char[" + std::to_string(width) + "]) at +" + std::to_string(offset) + " lies past the end");
            return {};
        }
        std::string text;
        bool ended = false;
        // A name that fills the whole field needs no NUL: ten letters in a char[10] pass. Ten
        // zeros pass as well and return an empty text. Bytes from 0x20 up are taken as they are,
        // those above 0x7F included.
        for (int i = 0; i < width; ++i) {
            const uint8_t c = data_[offset + i];
            // Tested before the control characters, so whatever follows the first NUL counts as
            // one padding fault: for 'A', 0, 'B' the loop stops at the third byte and returns "A".
            if (ended && c != 0) {
                Fault(std::string(field) + " at +" + std::to_string(offset) + " is not NUL-padded");
                break;
            }
            if (c == 0) {
                ended = true;
            } else if (c < 0x20) {
                Fault(std::string(field) + " at +" + std::to_string(offset) + " holds control character " + std::to_string(c));
                break;
            } else {
                text += static_cast<char>(c);
            }
        }
        return text;
    }
    // A text from offset to its NUL, which must be the message's last byte.
    void Text(int offset, const char* field) {
        // Leaves at least one byte for memchr; with an offset beyond the end, size_ - offset would
        // wrap to a huge length.
        if (!Has(offset, 1)) return Fault(std::string(field) + " at +" + std::to_string(offset) + " is missing");
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data_ + offset, 0, size_ - offset));
        if (!end) return Fault(std::string(field) + " at +" + std::to_string(offset) + " has no terminating NUL");
        // The search finds the first NUL, so one in the middle of a text counts as its end. In a
        // 10-byte message with a text at 6 and a NUL at 7, 10 - 7 - 1 = 2 bytes are left over and
        // reported.
        if (static_cast<size_t>(end - data_) + 1 != size_)
            Fault(std::string(field) + " at +" + std::to_string(offset) + " ends " + std::to_string(size_ - (end - data_) - 1) +
                  " bytes before the message does");
    }
    // The message ends where its layout does.
    void Ends(size_t expected) {
        // Bytes too many are a fault just as bytes too few. A message cut short can give this line
        // on top of those for its missing fields.
        if (size_ != expected) Fault("is " + std::to_string(size_) + " bytes, its layout " + std::to_string(expected));
    }

private:
    const uint8_t* data_;
    size_t size_;
    std::vector<std::string>& faults_;
    // Empty until Name is called. CheckServerMessage reads the head before that, which can give no
    // fault because it has made sure of six bytes.
    std::string name_;
};

// ---- Object records ----

constexpr int64_t kLastPlayerId = 9999, kFirstOtherId = 10000, kLastOtherId = 29999;

// The record of a living object or corpse of a cell block from offset; returns its length.
int CellRecord(Reader& r, int at, const char* what) {
    // The id decides the length. Up to 9999 the record has four appearance words and a
    // 10-character name: 5 + 8 + 4 + 4 + 10 = 31 bytes. Above that it has one word and a
    // 5-character name: 5 + 2 + 4 + 5 = 16. An id of 0, whether read or missing, gives a fault and
    // is measured as the long form.
    const int64_t id = r.In(at, U16, what, 1, kLastOtherId);
    r.In(at + 2, U16, "owner type", 1, 0xFFFF);
    r.In(at + 4, U8, "direction", 1, 8);
    if (id <= kLastPlayerId) {
        for (int k = 0; k < 4; ++k) r.Int(at + 5 + 2 * k, U16, "appearance word");
        r.Int(at + 13, U32, "colour");
        r.Int(at + 17, U32, "status");
        r.Chars(at + 21, 10, "name");
        return 31;
    }
    r.Int(at + 5, U16, "appearance word 2");
    r.Int(at + 7, U32, "status");
    r.Chars(at + 11, 5, "name");
    return 16;
}

// A cell block from offset to the end of the message.
void CellBlock(Reader& r, int at) {
    // At most 60 * 55 = 3300 entries. A count outside the range is noted but still used: a
    // negative one skips the loop, and one that is too large runs until the Has test below stops
    // it, since each entry moves p on by at least 5 bytes.
    const int64_t count = r.In(at, I16, "cell-block entry count", 0, 60 * 55);
    int p = at + 2;
    for (int64_t e = 0; e < count; ++e) {
        // An entry starts with 5 bytes: dx, dy and the flags. Returning here keeps a wrong count
        // from adding faults for every entry after this one, and leaves out the length check, as
        // the block's end is not known.
        if (!r.Has(p, 5)) return r.Fault("cell block ends before entry " + std::to_string(e) + " of " + std::to_string(count));
        r.Int(p, I16, "dx");
        r.Int(p + 2, I16, "dy");
        const int64_t flags = r.In(p + 4, U8, "entry flags", 0, 15);
        p += 5;
        // The flags say which parts follow, in the fixed order living object, corpse, ground item,
        // cell object. Each part has to move p on by its full length, or the next one is read from
        // the wrong place. Flags of 5 with object 10000 make an entry of 5 + 16 + 5 = 26 bytes.
        if (flags & 1) p += CellRecord(r, p, "living object id");
        if (flags & 2) p += CellRecord(r, p, "corpse id");
        if (flags & 4) {
            r.Int(p, U16, "ground item sprite");
            r.Int(p + 2, U16, "ground item frame");
            r.Int(p + 4, U8, "ground item colour");
            p += 5;
        }
        if (flags & 8) {
            // The part is 4 bytes long, but only its second word is read.
            r.Int(p + 2, U16, "cell-object kind");
            p += 4;
        }
    }
    // The block runs to the end of the message, so this also checks the length for the callers;
    // nothing may follow a cell block.
    r.Ends(static_cast<size_t>(p));
}

// The object record of the enter/leave and long motion messages; returns where it ends.
int ObjectRecord(Reader& r) {
    // Split by id like CellRecord, but in another order: the position follows the id, and the name
    // stands before the appearance words. The result is an offset from the start of the message,
    // not a length: 41 for ids up to 9999, 26 above.
    const int64_t id = r.In(6, U16, "object id", 1, kLastOtherId);
    r.Int(8, U16, "x");
    r.Int(10, U16, "y");
    r.In(12, U16, "owner type", 1, 0xFFFF);
    r.In(14, U8, "direction", 1, 8);
    if (id <= kLastPlayerId) {
        r.Chars(15, 10, "name");
        for (int k = 0; k < 4; ++k) r.Int(25 + 2 * k, U16, "appearance word");
        r.Int(33, U32, "colour");
        r.Int(37, U32, "status");
        return 41;
    }
    r.Chars(15, 5, "name");
    r.Int(20, U16, "appearance word 2");
    r.Int(22, U32, "status");
    return 26;
}

// ---- The messages ----

void MapEntry(Reader& r) {
    r.In(6, U16, "own object id", 1, kLastPlayerId);
    r.Int(8, U16, "pivot x");
    r.Int(10, U16, "pivot y");
    r.In(12, U16, "own owner type", 1, 0xFFFF);
    for (int k = 0; k < 4; ++k) r.Int(14 + 2 * k, U16, "own appearance word");
    r.Int(22, U32, "own colour");
    r.Int(26, U32, "own status");
    r.Chars(30, 10, "map name");
    r.Chars(40, 10, "location name");
    r.In(50, I8, "day or night", 1, 3);
    r.In(51, I8, "weather code", 0, 127);
    r.Int(52, I32, "contribution");
    // Equal bounds demand exactly 0. The next field checked is at 61; bytes 57 to 60 are not
    // looked at.
    r.In(56, U8, "own object not placed", 0, 0);
    r.In(61, I32, "hit points", 0, INT32_MAX);
    r.Int(65, I8, "price adjustment");
    // Has to come last, because it checks the message length too. The entry count takes bytes 66
    // and 67, and the first entry starts at 68.
    CellBlock(r, 66);
}

void PlayerProfile(Reader& r) {
    // Bytes 18 to 25, 56 to 60 and 118 to 121 are not looked at, but they count towards the fixed
    // length of 124.
    r.In(6, I32, "hit points", 0, INT32_MAX);
    r.In(10, I32, "mana points", 0, INT32_MAX);
    r.In(14, I32, "stamina points", 0, INT32_MAX);
    r.In(26, I32, "level", 1, INT32_MAX);
    static const char* const stats[] = {"strength", "intelligence", "vitality", "dexterity", "magic", "charisma"};
    // The six values lie at 30, 34 and so on up to 50, in the order of the names above. That order
    // differs from LEVEL_RECORD, where VIT and DEX come before INT.
    for (int k = 0; k < 6; ++k) r.In(30 + 4 * k, I32, stats[k], 1, INT32_MAX);
    r.In(54, U16, "stat-point value", 3, 0xFFFF);
    r.In(61, I32, "experience", 0, INT32_MAX);
    r.In(65, I32, "enemy kills", 0, INT32_MAX);
    r.In(69, I32, "player kills", 0, INT32_MAX);
    r.In(73, I32, "prize gold", 0, INT32_MAX);
    r.Chars(77, 10, "home town");
    const std::string guild = r.Chars(87, 20, "guild name");
    // The guild name read above decides what the rank may be: with NONE it must be exactly -1,
    // with any other name, an empty one included, 0 or more.
    r.In(107, I32, "guild rank", guild == "NONE" ? -1 : 0, guild == "NONE" ? -1 : INT32_MAX);
    r.In(111, I8, "super attacks", 0, 127);
    r.Int(112, I32, "booked arena");
    r.In(116, I16, "largest value of one stat", 1, 0x7FFF);
    r.In(122, I16, "carrying-capacity percentage", 50, 1000);
    r.Ends(124);
}

// One item of the item list (44 bytes in the bag, 43 without the equipped byte in the warehouse).
int ListItem(Reader& r, int at, bool bag) {
    r.Chars(at, 20, "item name");
    // Read as unsigned and held to INT32_MAX, so a count with the top bit set is reported as a
    // large number, not as a negative one.
    r.In(at + 20, U32, "count", 1, INT32_MAX);
    r.Int(at + 24, U8, "kind");
    r.In(at + 25, U8, "equip position", 0, 14);
    // The equipped byte stands inside the record, not at its end, so every later offset shifts by
    // k: the level is at 27 in a bag item and at 26 in a warehouse item. The attribute word ends
    // at 39 + k + 4, which is the length returned.
    const int k = bag ? 1 : 0;
    if (bag) r.In(at + 26, U8, "equipped", 0, 1);
    r.Int(at + 26 + k, U16, "level");
    r.Int(at + 28 + k, U8, "gender limit");
    r.Int(at + 29 + k, U16, "endurance");
    r.Int(at + 31 + k, U16, "weight");
    r.Int(at + 33 + k, U16, "sprite");
    r.Int(at + 35 + k, U16, "frame");
    r.Int(at + 37 + k, U8, "colour");
    r.Int(at + 38 + k, I8, "special value");
    r.Int(at + 39 + k, U32, "attribute word");
    return 43 + k;
}

void InventoryData(Reader& r) {
    int p = 6;
    // Nothing behind the first count has a fixed place, so p adds up the lengths. With one bag
    // item and an empty warehouse, the item takes bytes 7 to 50, the warehouse count is at 51, the
    // spells start at 52, the masteries at 152, and the message ends at 212.
    const int64_t bag = r.In(p++, I8, "bag count", 0, 50);
    for (int64_t i = 0; i < bag; ++i) p += ListItem(r, p, true);
    const int64_t warehouse = r.In(p++, I8, "warehouse count", 0, 121);
    for (int64_t i = 0; i < warehouse; ++i) p += ListItem(r, p, false);
    // These 160 bytes are required however many items came before, so with both lists empty the
    // message is 8 + 160 = 168 bytes long.
    for (int s = 0; s < 100; ++s) r.In(p + s, U8, "spell learned", 0, 1);
    for (int s = 0; s < 60; ++s) r.In(p + 100 + s, U8, "skill mastery", 0, 100);
    r.Ends(static_cast<size_t>(p + 160));
}

void ObjectMotion(Reader& r, uint16_t action) {
    // The id alone tells two layouts apart. Below 30000 a whole object record follows and then one
    // dead-flag byte, 42 bytes for ids up to 9999 and 27 above. From 30000 up the id has 30000
    // added to it, so 30005 means object 5, and a short form follows that depends on the action.
    const int64_t id = r.Int(6, U16, "object id");
    if (id < 30000) {
        r.In(14, U8, "direction", 1, 8);
        r.In(ObjectRecord(r), I8, "dead flag", 0, 1);
        r.Ends(static_cast<size_t>(ObjectRecord(r) + 1));
        return;
    }
    // The range starts at 30001, since 30000 would mean object 0, and ends at 59999 for the last
    // id, 29999.
    r.In(6, U16, "object id + 30000", 30001, 30000 + kLastOtherId);
    r.In(8, U8, "direction", 1, 8);
    // The short forms share bytes 0 to 8 and differ behind them. Each has an exact length, and an
    // action without fields of its own ends at 9.
    switch (action) {
        case 3:
            r.Int(9, I8, "value 1");
            r.Int(10, I8, "value 2");
            r.Int(11, U16, "value 3");
            return r.Ends(13);
        case 4:
            r.In(9, I8, "spell number", 0, 99);
            r.Int(10, I8, "value 2");
            return r.Ends(11);
        case 6:
        case 7: {
            // Value 1 of 0 is a miss; a blow that lands carries its damage.
            const int64_t v1 = r.Int(9, I8, "value 1");
            r.Int(10, I8, "value 2");
            // The damage is judged only for a blow that lands, but its two bytes count towards the
            // length in both cases, so a miss is 17 bytes long as well. Bytes 11 to 14 are not
            // looked at.
            if (v1 != 0) r.In(15, U16, "damage", 1, 0x7FFF);
            return r.Ends(17);
        }
        case 10:
            r.Int(9, I8, "value 1");
            r.Int(10, I8, "value 2");
            r.Int(11, U16, "x");
            r.Int(13, U16, "y");
            r.In(15, U16, "damage of the killing blow", 1, 0x7FFF);
            return r.Ends(17);
        default: return r.Ends(9);
    }
}

void MotionReply(Reader& r, uint16_t code) {
    switch (code) {
        // Byte 12 is not looked at. The cell block starts right behind the hit points, which take
        // 13 to 16, and checks the length itself.
        case 0x03E9:
            r.Name("MSG_MOTION_REPLY MOTION_ACCEPTED");
            r.Int(6, U16, "origin x");
            r.Int(8, U16, "origin y");
            r.In(10, U8, "scroll direction", 1, 8);
            r.In(11, I8, "SP cost", 0, 127);
            r.In(13, I32, "hit points", 0, INT32_MAX);
            return CellBlock(r, 17);
        // Uses the offsets of ObjectRecord's long form and the same length of 41, but leaves out
        // bytes 15 to 24, where that form has the name.
        case 0x03F2:
            r.Name("MSG_MOTION_REPLY MOTION_REJECTED");
            r.In(6, U16, "object id", 1, kLastPlayerId);
            r.Int(8, U16, "cell x");
            r.Int(10, U16, "cell y");
            r.In(12, U16, "owner type", 1, 0xFFFF);
            r.In(14, U8, "direction", 1, 8);
            for (int k = 0; k < 4; ++k) r.Int(25 + 2 * k, U16, "appearance word");
            r.Int(33, I32, "colour");
            r.Int(37, I32, "status");
            return r.Ends(41);
        case 0x03FC:
        case 0x0406: r.Name("MSG_MOTION_REPLY MOTION_ACKNOWLEDGED"); return r.Ends(6);
        case 0x0410:
            r.Name("MSG_MOTION_REPLY MOTION_POSITION_RESET");
            r.Int(6, U16, "cell x");
            r.Int(8, U16, "cell y");
            return r.Ends(10);
        // With an unknown code there is no layout to compare, so the length is not checked and
        // this stays the only fault.
        default: r.Fault("code " + Hex(code) + " is not one the client knows");
    }
}

void TravelDestinations(Reader& r) {
    const int64_t count = r.In(6, I32, "count", 0, 20);
    for (int64_t k = 0; k < count; ++k) {
        // A destination takes 4 + 10 + 4 + 4 + 4 = 26 bytes, so the first starts at 10 and the
        // second at 36.
        const int at = 10 + 26 * static_cast<int>(k);
        r.Int(at, I32, "destination id");
        r.Chars(at + 4, 10, "map name");
        r.Int(at + 14, I32, "x");
        r.Int(at + 18, I32, "y");
        r.In(at + 22, I32, "cost", 0, INT32_MAX);
    }
    // A negative count has been noted already; max keeps it from pulling the expected length below
    // the 10 bytes in front of the list. Two destinations give 10 + 52 = 62.
    r.Ends(static_cast<size_t>(10 + 26 * std::max<int64_t>(count, 0)));
}

void Notification(Reader& r, uint16_t sub) {
    // An index by sub-type, built on the first call. It points into the vector of Notes, which is
    // static and const, so the pointers stay valid. If two entries had the same sub-type, the
    // later one would replace the earlier here.
    static const std::map<uint16_t, const Note*> bySub = [] {
        std::map<uint16_t, const Note*> m;
        for (const Note& n : Notes()) m[n.sub] = &n;
        return m;
    }();
    const auto it = bySub.find(sub);
    if (it == bySub.end()) {
        r.Name("MSG_NOTIFY " + Hex(sub));
        return r.Fault("not a notification the client handles");
    }
    const Note& note = *it->second;
    r.Name(std::string("MSG_NOTIFY ") + note.name);
    // The length of the bare head, which is what a Fixed notification without fields must have.
    int end = 6;
    bool text = false;
    for (const Field& f : note.fields) {
        const auto range = NoteRanges().find({sub, f.offset});
        const Range* named = NamedRange(f.name);
        switch (f.type.kind) {
            case Kind::Int:
                // The range for this exact field goes first, then the one for its name; with
                // neither, the field only has to be present. The order matters for 0x0B59, whose
                // skill number may be -1 although the name alone allows only 0 to 59.
                if (range != NoteRanges().end()) r.In(f.offset, f.type, f.name, range->second.lo, range->second.hi);
                else if (named) r.In(f.offset, f.type, f.name, named->lo, named->hi);
                else r.Int(f.offset, f.type, f.name);
                break;
            case Kind::Chars: r.Chars(f.offset, f.type.width, f.name); break;
            case Kind::Bytes:
            case Kind::Skip:
                if (!r.Has(f.offset, f.type.width)) r.Fault(std::string(f.name) + " at +" + std::to_string(f.offset) + " lies past the end");
                break;
            case Kind::Text:
                r.Text(f.offset, f.name);
                text = true;
                break;
        }
        // Overwritten by each field, so the last one decides: in 0x0B07 that is 4 bytes at 10,
        // which makes 14.
        end = f.offset + f.type.width;
    }
    switch (note.tail) {
        case Tail::Fixed:
            // A text has had its end checked by Reader::Text, and with its width of 0 the value in
            // end would be where the text starts.
            if (!text) r.Ends(static_cast<size_t>(end));
            return;
        case Tail::Any: return;
        case Tail::BagPositions:
            // The message carries no count, so 50 pairs of 4 bytes are required: 6 + 200 = 206.
            for (int k = 0; k < 50; ++k) {
                r.Int(6 + 4 * k, I16, "x");
                r.Int(8 + 4 * k, I16, "y");
            }
            return r.Ends(206);
        case Tail::Structures: {
            // The field loop has only checked that this byte is present; here it is read again for
            // its range and its value. A negative count is noted and then taken as 0, so the
            // expected length is at least the 19 bytes of the head. Two records of 6 bytes make
            // 31.
            const int64_t n = std::max<int64_t>(0, r.In(18, I8, "count", 0, 127));
            r.In(16, I16, "first entry", 0, 299);
            for (int64_t k = 0; k < n; ++k) {
                const int at = 19 + 6 * static_cast<int>(k);
                r.Int(at, U8, "kind");
                r.Int(at + 1, U16, "x");
                r.Int(at + 3, U16, "y");
                r.Int(at + 5, U8, "side");
            }
            return r.Ends(static_cast<size_t>(19 + 6 * n));
        }
        case Tail::Party: {
            const int64_t kind = r.Int(6, U16, "kind");
            // The kind decides what follows the count. Kind 5 has a list of names 11 bytes apart,
            // of which 10 are checked, so two members make 12 + 22 = 34 bytes. Kinds 4 and 6 have
            // one name at 12 and end at 22. The others end at 12, right behind the count.
            if (kind == 5) {
                const int64_t n = r.In(10, U16, "count", 0, 8);
                for (int64_t k = 0; k < n; ++k) r.Chars(12 + 11 * static_cast<int>(k), 10, "member name");
                return r.Ends(static_cast<size_t>(12 + 11 * n));
            }
            if (kind == 4 || kind == 6) {
                r.Chars(12, 10, "member name");
                return r.Ends(22);
            }
            return r.Ends(12);
        }
        case Tail::SpawnIcons: {
            const int64_t n = r.Int(6, U16, "count");
            for (int64_t k = 0; k < n; ++k) {
                // Three 2-byte fields per icon, starting behind the count, so three icons make 8 +
                // 18 = 26 bytes.
                const int at = 8 + 6 * static_cast<int>(k);
                r.Int(at, U16, "x");
                r.Int(at + 2, U16, "y");
                r.In(at + 4, U16, "owner type", 1, 0xFFFF);
            }
            return r.Ends(static_cast<size_t>(8 + 6 * n));
        }
        case Tail::MapLabels: {
            const int64_t n = r.Int(6, U16, "count");
            for (int64_t k = 0; k < n; ++k) {
                // Labels are 15 bytes apart, but the two coordinates and the text cover 14; the
                // last byte is not looked at. One label makes a message of 23 bytes.
                const int at = 8 + 15 * static_cast<int>(k);
                r.Int(at, U16, "x");
                r.Int(at + 2, U16, "y");
                r.Chars(at + 4, 10, "label");
            }
            return r.Ends(static_cast<size_t>(8 + 15 * n));
        }
    }
}

// The command words of a confirm-or-reject reply. Which of them brings further data depends on the
// message: arena bookings and the news text carry theirs with kReject.
constexpr uint16_t kConfirm = 0x0F14, kReject = 0x0F15;

void ConfirmOrReject(Reader& r, uint16_t command) {
    // A third value is noted but does not stop the caller, whose later tests against kReject then
    // treat it like a confirmation.
    if (command != kConfirm && command != kReject) r.Fault("command " + Hex(command) + " is neither confirm nor reject");
}

}  // namespace

// An empty result means that no rule was broken. The bytes are only read during the call, and the
// returned lines are in the order in which the checks ran.
std::vector<std::string> CheckServerMessage(const uint8_t* data, size_t size) {
    std::vector<std::string> faults;
    Reader r(data, size, faults);
    // Comes before any read, so an empty message, even one with a null pointer, ends here with a
    // single fault.
    if (size < 6) {
        r.Name("message");
        r.Fault("shorter than its 6-byte head");
        return faults;
    }
    const uint32_t id = static_cast<uint32_t>(r.Int(0, U32, "message id"));
    const uint16_t command = static_cast<uint16_t>(r.Int(4, U16, "command"));
    switch (id) {
        case 0x03203204:
            r.Name("MSG_CHAT");
            r.Int(6, U16, "sender x");
            r.Int(8, U16, "sender y");
            r.Chars(10, 10, "sender name");
            r.OneOf(20, U8, "chat type", {0, 2, 3, 20});
            // The text runs from 21 to the end, so the shortest chat message is 22 bytes: an empty
            // text and its NUL.
            r.Text(21, "text");
            break;
        case 0x05040206:
            r.Name("MSG_ENTER_WORLD_REPLY");
            ConfirmOrReject(r, command);
            r.Ends(6);
            break;
        case 0x05080405: r.Name("MSG_MAP_ENTRY"); MapEntry(r); break;
        case 0x0DF30752:
            r.Name("MSG_WAREHOUSE_WITHDRAW_REPLY");
            // Every command but a reject is expected to carry the two slots, warehouse first. A
            // rejected withdrawal has no length check.
            if (command != kReject) {
                r.In(6, I8, "warehouse slot", 0, 120);
                r.In(7, I8, "bag slot", 0, 49);
                r.Ends(8);
            }
            break;
        case 0x0EA03203: r.Name("MSG_TRAVEL_DESTINATIONS"); TravelDestinations(r); break;
        case 0x0EA03207: r.Name("MSG_BATTLEFIELD_DESTINATIONS"); TravelDestinations(r); break;
        case 0x0EA03205:
            r.Name("MSG_TRAVEL_REFUSED");
            r.In(6, I16, "reason", 1, 6);
            r.Ends(8);
            break;
        case 0x0FA314D0: Notification(r, command); break;
        case 0x0FA314D6: r.Name("MSG_MOTION_REPLY"); MotionReply(r, command); break;
        case 0x0FA314D7:
            r.Name("MSG_OBJECT_MOTION action " + std::to_string(command));
            // Reads the command a second time, now as a field under the message's name, so that an
            // unknown action is reported. ObjectMotion runs in either case.
            r.OneOf(4, U16, "action", {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 100});
            ObjectMotion(r, command);
            break;
        case 0x0FA314D8:
            // Any command other than a confirm is named a leave here; ConfirmOrReject then notes
            // one that is neither.
            r.Name(command == kConfirm ? "MSG_OBJECT_ENTER_LEAVE enter" : "MSG_OBJECT_ENTER_LEAVE leave");
            ConfirmOrReject(r, command);
            r.Ends(static_cast<size_t>(ObjectRecord(r)));
            break;
        case 0x0FA314DB:
            r.Name("MSG_WORLD_EVENT " + Hex(command));
            r.OneOf(4, U16, "sub-code", {0x0A01, 0x0A0C, 0x0A0D, 0x0A25});
            // Only the sub-code and the total length are checked, not the 12 bytes between them.
            r.Ends(18);
            break;
        case 0x0FA314DD: r.Name("MSG_INVENTORY_DATA"); InventoryData(r); break;
        case 0x0FA40000: r.Name("MSG_PLAYER_PROFILE"); PlayerProfile(r); break;
        // For this reply and the disband reply below only the command is checked; bytes behind the
        // head are accepted.
        case 0x0FC94209: r.Name("MSG_GUILD_CREATE_REPLY"); ConfirmOrReject(r, command); break;
        case 0x0FC9420B: r.Name("MSG_GUILD_DISBAND_REPLY"); ConfirmOrReject(r, command); break;
        case 0x0FC9420F:
            r.Name("MSG_CITIZENSHIP_REPLY");
            r.OneOf(4, U16, "command", {0, 1});
            // Only command 1 brings a home town, which makes 6 + 10 = 16 bytes. With any other
            // command the length is left open.
            if (command == 1) {
                r.Chars(6, 10, "home town");
                r.Ends(16);
            }
            break;
        case 0x12A01001:
            r.Name("MSG_CELL_OBJECT");
            ConfirmOrReject(r, command);
            r.Int(6, U16, "x");
            r.Int(8, U16, "y");
            r.Int(10, U16, "cell-object kind");
            r.Ends(12);
            break;
        case 0x12A01008:
            r.Name("MSG_ARENA_BOOKING_REPLY");
            ConfirmOrReject(r, command);
            // The reason and the length of 10 are checked for a refused booking only.
            if (command == kReject) {
                r.In(6, I32, "reason", -4, 0);
                r.Ends(10);
            }
            break;
        case 0x220B2F01:
            r.Name("MSG_NEWS_TEXT");
            if (command == kReject) r.Text(6, "news text");
            else r.Ends(6);
            break;
        case 0x27B314D1:
            r.Name("MSG_OBSERVER_MOVE_REPLY");
            r.Int(6, U16, "origin x");
            r.Int(8, U16, "origin y");
            r.In(10, I8, "direction", 1, 8);
            // The entry count sits at 11, right behind the one-byte direction, and the entries
            // start at 13.
            CellBlock(r, 11);
            break;
        default:
            r.Name("message " + Hex(id));
            r.Fault("not a message id the client handles");
    }
    return faults;
}

std::vector<std::string> CheckServerStream(const std::vector<std::vector<uint8_t>>& messages) {
    std::vector<std::string> faults;
    // The number is the message's place in the list, counted from 0, and messages without faults
    // count too, so "#3" is the fourth message. One message can add several lines.
    for (size_t k = 0; k < messages.size(); ++k)
        for (const std::string& fault : CheckServerMessage(messages[k])) faults.push_back("#" + std::to_string(k) + " " + fault);
    return faults;
}

void FieldWatch::See(const std::vector<uint8_t>& message) {
    // The number is used before it is raised, so the first message is #0, as in CheckServerStream.
    // Raising it for messages without faults too keeps the numbers in step with the stream.
    for (const std::string& fault : CheckServerMessage(message)) faults_.push_back("#" + std::to_string(seen_) + " " + fault);
    ++seen_;
}

std::string FieldWatch::Report() const {
    std::string all = std::to_string(faults_.size()) + " fields out of place in " + std::to_string(seen_) + " messages:\n";
    // The heading gives the full number of faults, but only the first 20 are listed, which keeps
    // one wrong layout from flooding the test output.
    for (size_t k = 0; k < faults_.size() && k < 20; ++k) all += faults_[k] + "\n";
    return all;
}

}  // namespace kit
