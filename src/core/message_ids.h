// Message ids of the client's requests and the servers' replies, and the values that stand in the
// command field of the message head (sub-types, confirm and reject, request commands).
#pragma once
#include <cstdint>

// ---- Requests to the login server ----
constexpr uint32_t MSG_LOGIN = 0x0FC94201;
constexpr uint32_t MSG_CREATE_ACCOUNT = 0x0FC94202;
constexpr uint32_t MSG_CREATE_CHARACTER = 0x0FC94204;
constexpr uint32_t MSG_ENTER_GAME = 0x0FC94205;
constexpr uint32_t MSG_DELETE_CHARACTER = 0x0FC94207;
constexpr uint32_t MSG_CHANGE_PASSWORD = 0x0FC94210;

// True for the six requests that go to the login server.
constexpr bool IsLoginRequest(uint32_t msgId) {
    // SendRequest picks loginSocket or gameSocket by this test, so a login request left out here
    // would go out on the game connection. The ids are compared one by one because the number
    // range is shared: MSG_GUILD_CREATE, 0x0FC94208, lies between two login ids yet belongs to the
    // game server.
    return msgId == MSG_LOGIN || msgId == MSG_CREATE_ACCOUNT || msgId == MSG_CREATE_CHARACTER ||
           msgId == MSG_ENTER_GAME || msgId == MSG_DELETE_CHARACTER || msgId == MSG_CHANGE_PASSWORD;
}

// ---- Requests to the game server ----
constexpr uint32_t MSG_KEEPALIVE = 0x03203203;
// Goes out unscrambled. While teleportPending is 1, SendRequest drops it, as it does MSG_COMMAND
// and MSG_MOTION; nothing is queued for later.
constexpr uint32_t MSG_CHAT = 0x03203204;
constexpr uint32_t MSG_ENTER_WORLD = 0x05040205;
// Shares one 58-byte layout with MSG_ENTER_WORLD, so a change to that case in SendRequest alters
// both.
constexpr uint32_t MSG_MAP_ENTRY_REQUEST = 0x05080404;
constexpr uint32_t MSG_WAREHOUSE_WITHDRAW = 0x0DF30751;
// The command field holds an object id here, not a sub-type, and the request is the bare six-byte
// head.
constexpr uint32_t MSG_OBJECT_DATA_REQUEST = 0x0DF40000;
// Once this request is sent or queued, teleportPending becomes 1 and holds back chat, commands and
// motions.
constexpr uint32_t MSG_TELEPORT_REQUEST = 0x0EA03201;
constexpr uint32_t MSG_TRAVEL_LIST_REQUEST = 0x0EA03202;
constexpr uint32_t MSG_TRAVEL_REQUEST = 0x0EA03204;
constexpr uint32_t MSG_BATTLEFIELD_LIST_REQUEST = 0x0EA03206;
constexpr uint32_t MSG_BATTLEFIELD_TRAVEL_REQUEST = 0x0EA03208;
// The command field takes a MOTION_ value. A motion that is sent or queued raises pendingMotions
// by one.
constexpr uint32_t MSG_MOTION = 0x0FA314D5;
// The command field takes a CMD_ sub-code, which also decides the layout after the first eleven
// bytes.
constexpr uint32_t MSG_COMMAND = 0x0FA314DC;
constexpr uint32_t MSG_GUILD_CREATE = 0x0FC94208;
constexpr uint32_t MSG_GUILD_DISBAND = 0x0FC9420A;
constexpr uint32_t MSG_CITIZENSHIP_REQUEST = 0x0FC9420E;
constexpr uint32_t MSG_RESURRECT_ACCEPT = 0x0FC94214;
constexpr uint32_t MSG_RESURRECT_DECLINE = 0x0FC94215;
constexpr uint32_t MSG_TUTELARY_ANGEL_REQUEST = 0x0FC9421E;
constexpr uint32_t MSG_STAT_POINTS = 0x11A01000;
constexpr uint32_t MSG_MAJESTIC_STATS = 0x11A01001;
constexpr uint32_t MSG_ARENA_BOOKING = 0x12A01007;
constexpr uint32_t MSG_ITEM_POSITION = 0x180ACE0A;
constexpr uint32_t MSG_NEWS_REQUEST = 0x220B2F00;
constexpr uint32_t MSG_OBSERVER_MOVE = 0x27B314D0;
constexpr uint32_t MSG_RESTART = 0x28010EEE;
constexpr uint32_t MSG_SELL_LIST = 0x2900AD30;
// The caller's command value travels in the body at offset 26; the command field of the head stays
// zero.
constexpr uint32_t MSG_HIRE_SOLDIER = 0x3D001244;

// ---- Messages of the game server ----
constexpr uint32_t MSG_ENTER_WORLD_REPLY = 0x05040206;
// Many replies are numbered one above their request, as this one is above MSG_MAP_ENTRY_REQUEST,
// 0x05080404. That cannot be used to compute ids: MSG_NOTIFY, for one, has no request just below
// it.
constexpr uint32_t MSG_MAP_ENTRY = 0x05080405;
constexpr uint32_t MSG_WAREHOUSE_WITHDRAW_REPLY = 0x0DF30752;
constexpr uint32_t MSG_TRAVEL_DESTINATIONS = 0x0EA03203;
constexpr uint32_t MSG_TRAVEL_REFUSED = 0x0EA03205;
constexpr uint32_t MSG_BATTLEFIELD_DESTINATIONS = 0x0EA03207;
constexpr uint32_t MSG_NOTIFY = 0x0FA314D0;
constexpr uint32_t MSG_MOTION_REPLY = 0x0FA314D6;
constexpr uint32_t MSG_OBJECT_MOTION = 0x0FA314D7;
constexpr uint32_t MSG_OBJECT_ENTER_LEAVE = 0x0FA314D8;
constexpr uint32_t MSG_WORLD_EVENT = 0x0FA314DB;
constexpr uint32_t MSG_INVENTORY_DATA = 0x0FA314DD;
constexpr uint32_t MSG_PLAYER_PROFILE = 0x0FA40000;
constexpr uint32_t MSG_GUILD_CREATE_REPLY = 0x0FC94209;
constexpr uint32_t MSG_GUILD_DISBAND_REPLY = 0x0FC9420B;
constexpr uint32_t MSG_CITIZENSHIP_REPLY = 0x0FC9420F;
constexpr uint32_t MSG_CELL_OBJECT = 0x12A01001;
constexpr uint32_t MSG_ARENA_BOOKING_REPLY = 0x12A01008;
constexpr uint32_t MSG_NEWS_TEXT = 0x220B2F01;
constexpr uint32_t MSG_OBSERVER_MOVE_REPLY = 0x27B314D1;

// ---- Confirm and reject in the command field ----
constexpr uint16_t MSGTYPE_CONFIRM = 0x0F14;
// Confirm and reject share their numbers, 0x0F14 and 0x0F15, with LOGRES_CHARACTER_LIST and
// LOGRES_ACCOUNT_BLOCKED, so a command value has a meaning only together with its message.
constexpr uint16_t MSGTYPE_REJECT = 0x0F15;

// ---- Sub-types of the enter-game request ----
constexpr uint16_t LOGREQ_ENTER_GAME = 0x0F1C;
// SendRequest takes the enter-game sub-type from loginRequestArg, not from its command argument,
// so that field must be set before MSG_ENTER_GAME is requested.
constexpr uint16_t LOGREQ_ENTER_GAME_OVERRIDE = 0x0F1D;
// The same number means different things by direction: 0x0F1F is a transfer going out and
// LOGRES_CHARACTER_DELETED coming in.
constexpr uint16_t LOGREQ_ENTER_GAME_TRANSFER = 0x0F1F;

// ---- Sub-types of the login server's replies ----
constexpr uint16_t LOGRES_PASSWORD_CHANGED = 0x0A00;
// The 0x0A00 block overlaps the CMD_ sub-codes: 0x0A01 is also CMD_ITEM_DROP. The two sets cannot
// be told apart by the command field alone.
constexpr uint16_t LOGRES_PASSWORD_CHANGE_FAILED = 0x0A01;
constexpr uint16_t LOGRES_WORLD_SERVER_INACTIVE = 0x0A02;
constexpr uint16_t LOGRES_NO_ACTION = 0x0A04;
constexpr uint16_t LOGRES_PASSWORD_EXPIRED = 0x0A05;
constexpr uint16_t LOGRES_EMPTY_NOTICE_1A = 0x0A06;
constexpr uint16_t LOGRES_EMPTY_NOTICE_1B = 0x0A07;
constexpr uint16_t LOGRES_CHARACTER_LIST = 0x0F14;
constexpr uint16_t LOGRES_ACCOUNT_BLOCKED = 0x0F15;
constexpr uint16_t LOGRES_WRONG_PASSWORD = 0x0F16;
constexpr uint16_t LOGRES_NO_SUCH_ACCOUNT = 0x0F17;
constexpr uint16_t LOGRES_ACCOUNT_CREATED = 0x0F18;
constexpr uint16_t LOGRES_ACCOUNT_CREATE_FAILED = 0x0F19;
constexpr uint16_t LOGRES_ACCOUNT_EXISTS = 0x0F1A;
constexpr uint16_t LOGRES_NO_SUCH_CHARACTER = 0x0F1B;
constexpr uint16_t LOGRES_CHARACTER_CREATED = 0x0F1C;
constexpr uint16_t LOGRES_CHARACTER_CREATE_FAILED = 0x0F1D;
constexpr uint16_t LOGRES_CHARACTER_EXISTS = 0x0F1E;
constexpr uint16_t LOGRES_CHARACTER_DELETED = 0x0F1F;
constexpr uint16_t LOGRES_CHARACTER_IN_USE = 0x0F20;
constexpr uint16_t LOGRES_ENTER_GAME_REFUSED = 0x0F21;
constexpr uint16_t LOGRES_GAME_SERVER_ADDRESS = 0x0F22;
constexpr uint16_t LOGRES_ACCOUNT_LOGGING_OUT = 0x0F23;
constexpr uint16_t LOGRES_EMPTY_NOTICE_7K = 0x0F31;
constexpr uint16_t LOGRES_EMPTY_NOTICE_7L = 0x0F32;

// ---- Sub-codes of MSG_COMMAND ----
constexpr uint16_t CMD_ITEM_DROP = 0x0A01;
// Sub-codes without a case of their own in SendRequest take its default layout: value1 as a byte,
// value2 to value4 as 32-bit numbers, then either the text and value5 or the clock.
constexpr uint16_t CMD_EQUIP_ITEM = 0x0A02;
constexpr uint16_t CMD_BUY_ITEM = 0x0A04;
constexpr uint16_t CMD_GIVE_ITEM = 0x0A05;
constexpr uint16_t CMD_GUILD_JOIN_APPROVE = 0x0A06;
constexpr uint16_t CMD_GUILD_JOIN_REFUSE = 0x0A07;
constexpr uint16_t CMD_GUILD_LEAVE_APPROVE = 0x0A08;
constexpr uint16_t CMD_GUILD_LEAVE_REFUSE = 0x0A09;
constexpr uint16_t CMD_RELEASE_ITEM = 0x0A0A;
constexpr uint16_t CMD_TOGGLE_COMBAT_MODE = 0x0A0B;
constexpr uint16_t CMD_CAST_SPELL = 0x0A0D;
constexpr uint16_t CMD_LEARN_SPELL = 0x0A0E;
constexpr uint16_t CMD_TAKE_PRIZE_GOLD = 0x0A10;
constexpr uint16_t CMD_USE_ITEM = 0x0A11;
constexpr uint16_t CMD_USE_SKILL = 0x0A12;
constexpr uint16_t CMD_SELL_QUERY = 0x0A13;
constexpr uint16_t CMD_REPAIR_QUERY = 0x0A14;
constexpr uint16_t CMD_SELL_CONFIRM = 0x0A15;
constexpr uint16_t CMD_REPAIR_CONFIRM = 0x0A16;
constexpr uint16_t CMD_FISH = 0x0A17;
constexpr uint16_t CMD_HOME_KEY = 0x0A18;
// Like CMD_MANUFACTURE, CMD_CRAFT and CMD_COMBINE_SLATES, this carries six ingredient bytes from a
// dialog instead of value2 to value4.
constexpr uint16_t CMD_ALCHEMY = 0x0A19;
constexpr uint16_t CMD_NPC_TALK = 0x0A1A;
constexpr uint16_t CMD_SELECT_SKILL = 0x0A1B;
constexpr uint16_t CMD_TAKE_FLAG = 0x0A1C;
constexpr uint16_t CMD_TAKE_HERO_ITEM = 0x0A1D;
constexpr uint16_t CMD_EXCHANGE_REQUEST = 0x0A1E;
constexpr uint16_t CMD_EXCHANGE_ADD_ITEM = 0x0A1F;
constexpr uint16_t CMD_EXCHANGE_CONFIRM = 0x0A20;
constexpr uint16_t CMD_EXCHANGE_CANCEL = 0x0A21;
constexpr uint16_t CMD_QUEST_ACCEPT = 0x0A22;
constexpr uint16_t CMD_MANUFACTURE = 0x0A23;
constexpr uint16_t CMD_SORCERER_TALK_DONE = 0x0A24;
constexpr uint16_t CMD_ARENA_TICKETS = 0x0A25;
constexpr uint16_t CMD_CRAFT = 0x0A28;
constexpr uint16_t CMD_PARTY_ANSWER = 0x0A30;
constexpr uint16_t CMD_PARTY_REQUEST = 0x0A31;
constexpr uint16_t CMD_USE_SPECIAL_ABILITY = 0x0A40;
constexpr uint16_t CMD_CANCEL_QUEST = 0x0A50;
constexpr uint16_t CMD_CRUSADE_DUTY = 0x0A51;
constexpr uint16_t CMD_CRUSADE_STRUCTURES = 0x0A52;
constexpr uint16_t CMD_CRUSADE_SET_TELEPORT = 0x0A54;
constexpr uint16_t CMD_CRUSADE_TELEPORT = 0x0A55;
constexpr uint16_t CMD_CRUSADE_SUMMON = 0x0A56;
constexpr uint16_t CMD_CRUSADE_SET_BUILD_SITE = 0x0A57;
constexpr uint16_t CMD_UPGRADE_ITEM = 0x0A58;
constexpr uint16_t CMD_GUILD_NAME_QUERY = 0x0A59;
constexpr uint16_t CMD_CHANGE_PLAY_MODE = 0x0A60;
constexpr uint16_t CMD_COMBINE_SLATES = 0x0A61;
constexpr uint16_t CMD_FUSE_ITEMS = 0x0A70;
constexpr uint16_t CMD_REPAIR_ALL = 0x0A71;

// ---- Motion commands (the command field of MSG_MOTION) ----
constexpr uint16_t MOTION_STAND = 0;
constexpr uint16_t MOTION_WALK = 1;
constexpr uint16_t MOTION_RUN = 2;
// An attack or a dash attack carries the target object id before the clock, which makes 23 bytes
// in place of 21.
constexpr uint16_t MOTION_ATTACK = 3;
constexpr uint16_t MOTION_CAST = 4;
constexpr uint16_t MOTION_PICK_UP = 5;
constexpr uint16_t MOTION_KNOCKBACK = 7;
constexpr uint16_t MOTION_DASH_ATTACK = 8;

// ---- Codes of MSG_MOTION_REPLY ----
constexpr uint16_t MOTION_ACCEPTED = 0x03E9;
constexpr uint16_t MOTION_REJECTED = 0x03F2;
constexpr uint16_t MOTION_ACKNOWLEDGED = 0x03FC;
constexpr uint16_t MOTION_ACKNOWLEDGED_ALT = 0x0406;
constexpr uint16_t MOTION_POSITION_RESET = 0x0410;

// ---- Sub-codes of MSG_WORLD_EVENT besides CMD_ITEM_DROP and CMD_CAST_SPELL ----
constexpr uint16_t CMD_GROUND_ITEM_SET = 0x0A0C;
// Has the same number as CMD_ARENA_TICKETS, which the client sends in MSG_COMMAND; the message id
// tells them apart.
constexpr uint16_t CMD_NAME_CACHE_RESET = 0x0A25;
