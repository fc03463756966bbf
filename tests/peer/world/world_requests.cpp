// The world's request table: every request it serves, by message id and command, with the fewest
// bytes of the client's layout, the state of the session it needs and its handler. A request that
// is not in the table, is cut short or comes too early is refused and logged and changes nothing.
#include <algorithm>
#include <cstdio>
#include <map>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "peer/world/world.h"
#include "world/notify_ids.h"

namespace world {
namespace {

// Lengths of the client's layouts: the head alone, a command with values only (its values and
// the clock) and with a text (its values, text and fifth value), a motion, and a motion that
// names its target.
constexpr int kHead = 6;
// The sum of what Handle reads: the head and four more bytes up to offset 10, one byte, three
// 32-bit values from 11 to 22, then the four bytes of the clock.
constexpr int kCommandValues = 27;
// The 30 bytes of text fill offsets 23 to 52 and the last value starts at 53, which gives 57.
constexpr int kCommandText = 57;
// This layout and the recipe's are shorter than the text form, so their handlers get the raw bytes
// and length and read the fields themselves, not v1 to v5.
constexpr int kCommandIngredients = 18;
constexpr int kCommandRecipe = 37;
constexpr int kMotion = 21;
// Two bytes longer than a plain motion, for the target. A handler may count on these lengths only
// because Handle has compared them before it calls.
constexpr int kMotionTarget = 23;

using N = RequestNeeds;

// Gives the words for the state a session lacks. Handle asks only about Entered, OnMap and Alive;
// Connection needs no text, since every session meets it.
const char* NeedsRefusal(RequestNeeds needs) {
    switch (needs) {
        case N::Entered: return "not in the world";
        case N::OnMap: return "no map entered yet";
        case N::Alive: return "dead";
        default: return "";
    }
}

// Packs both numbers into one map key, the id in the upper half: id 0x10 with command 3 gives
// 0x0000001000000003. The command is made unsigned 32-bit first, because a negative one would
// otherwise be sign-extended over the id.
uint64_t RouteKey(uint32_t msgId, int command) {
    return static_cast<uint64_t>(msgId) << 32 | static_cast<uint32_t>(command);
}

}  // namespace

// Built at the first call and kept for the rest of the program. To serve a new request, add a row:
// id, command or kAnyCommand, fewest bytes, needed state and handler. If two rows have the same id
// and command, the later one wins in FindRoute.
const std::vector<RequestRoute>& World::RequestTable() {
    using Q = const Request&;
    // Handlers that several routes share.
    constexpr auto motion = +[](World& w, Session& s, Q q) { w.OnMotion(s, q.data, q.length); };
    // The four guild answers differ only by their command, so it is passed on and the handler
    // tells approval from refusal and joining from leaving.
    constexpr auto guildAnswer = +[](World& w, Session& s, Q q) { w.OnGuildAnswer(s, q.command, q.text); };
    // The war commands also share one handler that goes by the command. It gets v2 to v4 but
    // neither v1 nor the text, even on the routes that demand the text layout.
    constexpr auto war = +[](World& w, Session& s, Q q) { w.OnWarCommand(s, q.command, q.v2, q.v3, q.v4); };
    // Routes marked true take a bag slot as their second value: out of range, it is refused
    // before the handler sees it.
    static const std::vector<RequestRoute> table = {
        {MSG_ENTER_WORLD, kAnyCommand, 58, N::Connection, [](World& w, Session& s, Q q) { w.OnEnterWorld(s, q.data, q.length); }},
        {MSG_MAP_ENTRY_REQUEST, kAnyCommand, 58, N::Entered, [](World& w, Session& s, Q) { w.OnMapEntryRequest(s); }},
        {MSG_KEEPALIVE, kAnyCommand, 10, N::OnMap, [](World&, Session&, Q) {}},
        {MSG_ITEM_POSITION, kAnyCommand, 11, N::OnMap, [](World& w, Session& s, Q q) { w.OnItemPosition(s, q.data, q.length); }},
        {MSG_SELL_LIST, kAnyCommand, 70, N::OnMap, [](World& w, Session& s, Q q) { w.OnSellList(s, q.data, q.length); }},
        {MSG_NEWS_REQUEST, kAnyCommand, 10, N::OnMap, [](World& w, Session& s, Q) { w.OnNewsRequest(s); }},
        {MSG_CHAT, kAnyCommand, 22, N::OnMap, [](World& w, Session& s, Q q) { w.OnChat(s, q.data, q.length); }},
        {MSG_TELEPORT_REQUEST, kAnyCommand, kHead, N::OnMap, [](World& w, Session& s, Q) { w.OnTeleport(s); }},
        {MSG_STAT_POINTS, kAnyCommand, 18, N::OnMap, [](World& w, Session& s, Q q) { w.OnStatPoints(s, q.data, q.length); }},
        {MSG_MAJESTIC_STATS, kAnyCommand, 12, N::OnMap, [](World& w, Session& s, Q q) { w.OnMajesticStats(s, q.data, q.length); }},
        {MSG_RESTART, kAnyCommand, kHead, N::OnMap, [](World& w, Session& s, Q) { w.OnRestart(s); }},
        {MSG_WAREHOUSE_WITHDRAW, kAnyCommand, 7, N::OnMap, [](World& w, Session& s, Q q) { w.OnWarehouseWithdraw(s, q.data, q.length); }},
        {MSG_CITIZENSHIP_REQUEST, kAnyCommand, kHead, N::OnMap, [](World& w, Session& s, Q) { w.OnCitizenship(s); }},
        {MSG_TRAVEL_LIST_REQUEST, kAnyCommand, 26, N::OnMap, [](World& w, Session& s, Q) { w.OnTravelList(s); }},
        {MSG_TRAVEL_REQUEST, kAnyCommand, 10, N::OnMap, [](World& w, Session& s, Q q) { w.OnTravel(s, q.data, q.length); }},
        {MSG_RESURRECT_ACCEPT, kAnyCommand, kHead, N::OnMap, [](World& w, Session& s, Q) { w.OnResurrectAnswer(s, true); }},
        {MSG_RESURRECT_DECLINE, kAnyCommand, kHead, N::OnMap, [](World& w, Session& s, Q) { w.OnResurrectAnswer(s, false); }},
        {MSG_BATTLEFIELD_LIST_REQUEST, kAnyCommand, 26, N::OnMap, [](World& w, Session& s, Q) { w.OnBattlefieldList(s); }},
        {MSG_BATTLEFIELD_TRAVEL_REQUEST, kAnyCommand, 10, N::OnMap,
         [](World& w, Session& s, Q q) { w.OnBattlefieldTravel(s, q.data, q.length); }},
        {MSG_TUTELARY_ANGEL_REQUEST, kAnyCommand, 30, N::OnMap, [](World& w, Session& s, Q q) { w.OnTutelaryAngel(s, q.data, q.length); }},
        {MSG_GUILD_CREATE, kAnyCommand, 56, N::OnMap, [](World& w, Session& s, Q q) { w.OnGuildCreate(s, q.data, q.length); }},
        {MSG_GUILD_DISBAND, kAnyCommand, 56, N::OnMap, [](World& w, Session& s, Q) { w.OnGuildDisband(s); }},
        {MSG_ARENA_BOOKING, kAnyCommand, 10, N::OnMap, [](World& w, Session& s, Q q) { w.OnArenaBooking(s, q.data, q.length); }},
        {MSG_HIRE_SOLDIER, kAnyCommand, 28, N::OnMap, [](World& w, Session& s, Q q) { w.OnHireSoldier(s, q.data, q.length); }},
        {MSG_OBJECT_DATA_REQUEST, kAnyCommand, kHead, N::OnMap, [](World& w, Session& s, Q q) { w.OnObjectDataRequest(s, q.command); }},

        // Motions: the dead are answered inside (their client waits for the reply).
        {MSG_MOTION, MOTION_STAND, kMotion, N::OnMap, motion},
        {MSG_MOTION, MOTION_WALK, kMotion, N::OnMap, motion},
        {MSG_MOTION, MOTION_RUN, kMotion, N::OnMap, motion},
        {MSG_MOTION, MOTION_ATTACK, kMotionTarget, N::OnMap, motion},
        {MSG_MOTION, MOTION_CAST, kMotion, N::OnMap, motion},
        {MSG_MOTION, MOTION_PICK_UP, kMotion, N::OnMap, motion},
        {MSG_MOTION, MOTION_KNOCKBACK, kMotion, N::OnMap, motion},
        {MSG_MOTION, MOTION_DASH_ATTACK, kMotionTarget, N::OnMap, motion},

        // Commands, served to a living body only.
        {MSG_COMMAND, CMD_EQUIP_ITEM, kCommandValues, N::Alive, [](World& w, Session& s, Q q) { w.EquipItem(s, q.v2); }, true},
        {MSG_COMMAND, CMD_RELEASE_ITEM, kCommandValues, N::Alive, [](World& w, Session& s, Q q) { w.ReleaseItem(s, q.v2); }, true},
        {MSG_COMMAND, CMD_USE_ITEM, kCommandValues, N::Alive, [](World& w, Session& s, Q q) { w.UseItem(s, q.v2); }, true},
        {MSG_COMMAND, CMD_ITEM_DROP, kCommandText, N::Alive, [](World& w, Session& s, Q q) { w.DropItem(s, q.v2, q.v3); }, true},
        {MSG_COMMAND, CMD_TOGGLE_COMBAT_MODE, kCommandValues, N::Alive, [](World& w, Session& s, Q) { w.ToggleCombatMode(s); }},
        {MSG_COMMAND, CMD_BUY_ITEM, kCommandText, N::Alive,
         [](World& w, Session& s, Q q) {
             // Tickets must be picked out by name before the ordinary purchase, or the name would
             // go to BuyItem. The second value is not passed on for a ticket.
             if (IsGuildTicket(q.text)) return w.BuyGuildTicket(s, q.text);
             w.BuyItem(s, q.text, q.v2);
         }},
        // The query carries the amount as its third value, the confirmation as its second.
        {MSG_COMMAND, CMD_SELL_QUERY, kCommandText, N::Alive, [](World& w, Session& s, Q q) { w.SellQuery(s, q.v2, q.v4, false); }, true},
        {MSG_COMMAND, CMD_SELL_CONFIRM, kCommandText, N::Alive, [](World& w, Session& s, Q q) { w.SellQuery(s, q.v2, q.v3, true); }, true},
        {MSG_COMMAND, CMD_REPAIR_QUERY, kCommandText, N::Alive, [](World& w, Session& s, Q q) { w.RepairQuery(s, q.v2, false); }, true},
        {MSG_COMMAND, CMD_REPAIR_CONFIRM, kCommandText, N::Alive, [](World& w, Session& s, Q q) { w.RepairQuery(s, q.v2, true); }, true},
        {MSG_COMMAND, CMD_GIVE_ITEM, kCommandText, N::Alive,
         [](World& w, Session& s, Q q) {
             // Here the bag slot is the first value, while the table's bag slot mark checks the
             // second, so the route does its own check. It only logs the refusal, just as Handle
             // does for a slot out of range.
             if (!ValidBagSlot(q.v1)) return w.LogRefusal(s, q.msgId, "bag slot out of range");
             w.GiveItem(s, q.v1, q.v2, q.v3, q.v4, q.v5);
         }},
        {MSG_COMMAND, CMD_LEARN_SPELL, kCommandText, N::Alive, [](World& w, Session& s, Q q) { w.LearnSpell(s, q.text); }},
        {MSG_COMMAND, CMD_CAST_SPELL, kCommandValues, N::Alive, [](World& w, Session& s, Q q) { w.CastSpell(s, q.v4, q.v2, q.v3); }},
        {MSG_COMMAND, CMD_NPC_TALK, kCommandValues, N::Alive, [](World& w, Session& s, Q q) { w.OnTalk(s, q.v2); }},
        {MSG_COMMAND, CMD_QUEST_ACCEPT, kCommandValues, N::Alive, [](World& w, Session& s, Q) { w.OnQuestAccept(s); }},
        {MSG_COMMAND, CMD_CANCEL_QUEST, kCommandValues, N::Alive, [](World& w, Session& s, Q) { w.OnQuestCancel(s); }},
        {MSG_COMMAND, CMD_TAKE_PRIZE_GOLD, kCommandValues, N::Alive, [](World& w, Session& s, Q) { w.OnTakePrizeGold(s); }},
        {MSG_COMMAND, CMD_CHANGE_PLAY_MODE, kCommandValues, N::Alive, [](World& w, Session& s, Q) { w.OnChangePlayMode(s); }},
        {MSG_COMMAND, CMD_TAKE_HERO_ITEM, kCommandValues, N::Alive, [](World& w, Session& s, Q q) { w.OnTakeHeroItem(s, q.v2); }},
        {MSG_COMMAND, CMD_EXCHANGE_REQUEST, kCommandText, N::Alive,
         [](World& w, Session& s, Q q) { w.OnExchangeRequest(s, q.v1, q.v2, q.text, q.v5); }},
        {MSG_COMMAND, CMD_EXCHANGE_ADD_ITEM, kCommandValues, N::Alive, [](World& w, Session& s, Q q) { w.OnExchangeAdd(s, q.v2, q.v3); }},
        {MSG_COMMAND, CMD_EXCHANGE_CONFIRM, kCommandValues, N::Alive, [](World& w, Session& s, Q) { w.OnExchangeConfirm(s); }},
        {MSG_COMMAND, CMD_EXCHANGE_CANCEL, kCommandValues, N::Alive, [](World& w, Session& s, Q) { w.OnExchangeCancel(s); }},
        {MSG_COMMAND, CMD_PARTY_ANSWER, kCommandText, N::Alive, [](World& w, Session& s, Q q) { w.OnPartyAnswer(s, q.v2, q.text); }},
        {MSG_COMMAND, CMD_PARTY_REQUEST, kCommandText, N::Alive, [](World& w, Session& s, Q q) { w.OnPartyRequest(s, q.v2, q.text); }},
        {MSG_COMMAND, CMD_USE_SKILL, kCommandValues, N::Alive, [](World& w, Session& s, Q q) { w.OnUseSkill(s, q.v2); }},
        {MSG_COMMAND, CMD_SELECT_SKILL, kCommandValues, N::Alive, [](World& w, Session& s, Q q) { w.OnSelectSkill(s, q.v2); }},
        {MSG_COMMAND, CMD_REPAIR_ALL, kCommandValues, N::Alive, [](World& w, Session& s, Q q) { w.OnRepairAll(s, q.v2); }},
        {MSG_COMMAND, CMD_USE_SPECIAL_ABILITY, kCommandValues, N::Alive, [](World& w, Session& s, Q) { w.OnUseSpecialAbility(s); }},
        {MSG_COMMAND, CMD_FISH, kCommandValues, N::Alive, [](World& w, Session& s, Q) { w.OnFish(s); }},
        {MSG_COMMAND, CMD_COMBINE_SLATES, kCommandIngredients, N::Alive,
         [](World& w, Session& s, Q q) { w.OnCombineSlates(s, q.data, q.length); }},
        {MSG_COMMAND, CMD_UPGRADE_ITEM, kCommandValues, N::Alive, [](World& w, Session& s, Q q) { w.OnUpgradeItem(s, q.v2); }},
        {MSG_COMMAND, CMD_FUSE_ITEMS, kCommandValues, N::Alive, [](World& w, Session& s, Q q) { w.OnFuseItems(s, q.v2, q.v3, q.v4 == 1); }},
        {MSG_COMMAND, CMD_ALCHEMY, kCommandIngredients, N::Alive, [](World& w, Session& s, Q q) { w.OnAlchemy(s, q.data, q.length); }},
        {MSG_COMMAND, CMD_MANUFACTURE, kCommandRecipe, N::Alive, [](World& w, Session& s, Q q) { w.OnManufacture(s, q.data, q.length); }},
        {MSG_COMMAND, CMD_CRAFT, kCommandRecipe, N::Alive, [](World& w, Session& s, Q q) { w.OnCraft(s, q.data, q.length); }},
        {MSG_COMMAND, CMD_GUILD_JOIN_APPROVE, kCommandText, N::Alive, guildAnswer},
        {MSG_COMMAND, CMD_GUILD_JOIN_REFUSE, kCommandText, N::Alive, guildAnswer},
        {MSG_COMMAND, CMD_GUILD_LEAVE_APPROVE, kCommandText, N::Alive, guildAnswer},
        {MSG_COMMAND, CMD_GUILD_LEAVE_REFUSE, kCommandText, N::Alive, guildAnswer},
        {MSG_COMMAND, CMD_GUILD_NAME_QUERY, kCommandValues, N::Alive,
         [](World& w, Session& s, Q q) { w.OnGuildNameQuery(s, static_cast<uint16_t>(q.v2), q.v3); }},
        {MSG_COMMAND, CMD_ARENA_TICKETS, kCommandValues, N::Alive, [](World& w, Session& s, Q) { w.OnArenaTickets(s); }},
        {MSG_COMMAND, CMD_CRUSADE_DUTY, kCommandValues, N::Alive, war},
        {MSG_COMMAND, CMD_CRUSADE_STRUCTURES, kCommandText, N::Alive, war},
        {MSG_COMMAND, CMD_CRUSADE_SET_TELEPORT, kCommandText, N::Alive, war},
        {MSG_COMMAND, CMD_CRUSADE_SET_BUILD_SITE, kCommandText, N::Alive, war},
        {MSG_COMMAND, CMD_CRUSADE_TELEPORT, kCommandValues, N::Alive, war},
        {MSG_COMMAND, CMD_CRUSADE_SUMMON, kCommandValues, N::Alive, war},
        {MSG_COMMAND, CMD_TAKE_FLAG, kCommandValues, N::Alive, war},
    };
    // Callers get the one table itself, not a copy; the pointers kept by FindRoute stay valid
    // because it is const and never rebuilt.
    return table;
}

// Finds the route of a request, or null when it is not served. The index by key is filled once, at
// the first call, from the table's rows.
const RequestRoute* World::FindRoute(uint32_t msgId, uint16_t command) {
    static const std::map<uint64_t, const RequestRoute*> byKey = [] {
        std::map<uint64_t, const RequestRoute*> m;
        for (const RequestRoute& route : RequestTable()) m[RouteKey(route.msgId, route.command)] = &route;
        return m;
    }();
    auto it = byKey.find(RouteKey(msgId, command));
    // An exact command goes before the row for any command. A chat line matches whatever its
    // command holds, while a motion with an unlisted command finds nothing, because motions have
    // no such row.
    if (it == byKey.end()) it = byKey.find(RouteKey(msgId, kAnyCommand));
    return it == byKey.end() ? nullptr : it->second;
}

// Tells whether the session has reached the given state. Handle uses it both to admit a request
// and to find which state is missing.
bool World::Meets(const Session& s, RequestNeeds needs) const {
    switch (needs) {
        case N::Connection: return true;
        case N::Entered: return s.entered;
        case N::OnMap: return s.inWorld;
        case N::Alive: {
            // The body is looked up anew each time, so a session whose creature is gone counts as
            // not alive. Being on a map is part of this state as well.
            const Creature* body = FindCreature(s.body);
            return s.inWorld && body && body->alive;
        }
    }
    // Reached only by a value outside the four states, which is then refused.
    return false;
}

// Takes one request from bytes to handler: find the session, log, find the route, check state,
// length and bag slot, then read the common values and serve. The order matters, as each check
// relies on those before it. Any refusal returns before a handler runs.
void World::Handle(int connection, const uint8_t* payload, int length) {
    Session* found = SessionOf(connection);
    if (!found) {
        // A connection's first request creates its session, so the second lookup must find one: it
        // is dereferenced without a further test.
        Connected(connection);
        found = SessionOf(connection);
    }
    Session& s = *found;
    const CMessageReader r(payload, length);
    Request q;
    q.data = payload;
    q.length = r.Length();
    q.msgId = r.MessageId();
    q.command = r.Command();
    char line[160];
    std::snprintf(line, sizeof line, "connection %d: request 0x%08X command 0x%04X, %d bytes", connection,
                  static_cast<unsigned>(q.msgId), q.command, q.length);
    // Logged before any check, so that refused requests leave their trace too.
    Log(line);

    // Below six bytes the id and command are not both there, so no lookup is made and the request
    // counts as not served.
    const RequestRoute* route = q.length >= kHead ? FindRoute(q.msgId, q.command) : nullptr;
    const char* refusal = nullptr;
    bool unreadable = true;  // a request no client sends is only logged
    if (!route) {
        refusal = q.msgId == MSG_COMMAND ? "command not served by the demo world" : "not served by the demo world";
    } else if (!Meets(s, route->needs)) {
        // The first state of the way in that the session lacks.
        for (RequestNeeds needs : {N::Entered, N::OnMap, N::Alive}) {
            // The comparison needs the states declared in rising order, from Connection to Alive.
            // For a command from a session that has entered but is on no map, Entered is met and
            // passed over, OnMap is not, and the answer is "no map entered yet" rather than
            // "dead".
            if (needs > route->needs || Meets(s, needs)) continue;
            refusal = NeedsRefusal(needs);
            // A lack of state can happen to an ordinary client, so this refusal goes through
            // Refuse; an unknown, short or out-of-range request goes through LogRefusal.
            unreadable = false;
            break;
        }
    } else if (q.length < route->minLength) {
        // Only a lower bound: longer requests pass. State is checked first, so a short request
        // that also comes too early is refused for its state.
        refusal = "cut short";
    }
    // Testing for a refusal first also guards the pointer, since a missing route has always set
    // one. The slot lies at offset 11, where v2 is read below, and the length check has shown that
    // it is there.
    if (!refusal && route->bagSlot) {
        if (!ValidBagSlot(r.I32(11))) refusal = "bag slot out of range";
    }
    if (refusal) {
        if (unreadable) LogRefusal(s, q.msgId, refusal);
        else Refuse(s, q.msgId, refusal);
        // A motion's client waits for its reply.
        if (q.msgId == MSG_MOTION && s.inWorld) Send(s, MotionAcknowledged());
        // Left out for unreadable requests. As the session is on a map, the state lacking here can
        // only be a living body.
        if (!unreadable && s.inWorld) EndRefusedWait(s, q.msgId, q.command);
        return;
    }
    // These offsets are those of the command layouts. They are read for every request, but mean
    // nothing for messages laid out otherwise, whose handlers use data and length instead.
    q.v1 = r.U8(10);
    q.v2 = r.I32(11);
    q.v3 = r.I32(15);
    q.v4 = r.I32(19);
    // One byte more than the 30 of the field, for a closing zero.
    char text[31];
    r.Text(23, 30, text, sizeof text);
    q.text = text;
    // Read as 32 bits, of which only the lower 16 are kept: 0x00012345 becomes 0x2345.
    q.v5 = static_cast<uint16_t>(r.U32(53));
    // The handler runs within this call, and q.data still points into the caller's payload, so
    // bytes needed later must be copied. Any reply is the handler's business.
    route->serve(*this, s, q);
}

// The client's sale or repair window cannot be closed while it waits for the outcome of its
// confirmation, so a confirmation refused for the player's state (dead) still ends that wait.
void World::EndRefusedWait(Session& s, uint32_t msgId, uint16_t command) {
    // The message id is tested too, because other messages may hold the same number in their
    // command field. The price queries are not included; for them nothing is sent here.
    if (msgId == MSG_COMMAND && (command == CMD_SELL_CONFIRM || command == CMD_REPAIR_CONFIRM))
        Send(s, Notify(NOTE_CLOSE_TRADE_CONFIRM));
}

// The wanted object's id comes from the head's command field, as the route passes it.
void World::OnObjectDataRequest(Session& s, uint16_t objectId) {
    const Creature* c = FindCreature(objectId);
    const Creature* body = FindCreature(s.body);
    // An object that is unknown, dead or out of the player's view gets no answer and no log line.
    // Otherwise it is sent as if it had just entered view, with its full record.
    if (c && body && c->alive && InView(s, *c)) Send(s, ObjectEnterLeave(LookOf(*c), true));
}

}  // namespace world
