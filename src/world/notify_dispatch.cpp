// The notification dispatcher: one game message with 179 kinds told apart by the sub-type after
// the message id. A dense table over the sub-type range picks the handler; the notices whose
// whole handling is a line, a banner or one stored value are handled here.
#include <array>
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/message_reader.h"
#include "host/clock.h"
#include "world/notify_ids.h"
#include "world/notify_tables.h"

namespace {

using NoticeHandler = void (*)(CGame&, const uint8_t*, int);

// Wraps a CGame member function as a plain function with the NoticeHandler signature. The method
// is a template argument, so each one gets its own instantiation whose address is a compile-time
// constant. That lets members, free functions and captureless lambdas share one constexpr table.
template <void (CGame::*Method)(const uint8_t*, int)>
void Call(CGame& game, const uint8_t* payload, int length) {
    (game.*Method)(payload, length);
}

// Notices that only show fixed lines (the second may be empty).
struct FixedLines {
    // Compared with the sub-type of the arriving message. It must also have a row in ROUTES that
    // leads to ShowFixedLines, or the text is not shown.
    uint16_t subType;
    const char* first;
    // Null when the notice has one line; ShowFixedLines tests it before showing a second.
    const char* second;
};
// The row for NOTE_BAG_FULL is reached through BagFull, which calls ShowFixedLines itself; the
// other rows are routed to ShowFixedLines directly. Adding a notice of this sort takes a row here
// and a row in ROUTES.
constexpr FixedLines FIXED_LINES[] = {
    {NOTE_BAG_FULL, "You can't carry anymore items.", " Your bag is full."},
    {NOTE_WAREHOUSE_FULL, "You cannot deposit items any more.", nullptr},
    {NOTE_TRAVELER_LEVEL_CAP, "Travelers cannot level up to 20. Become a citizen.", nullptr},
    {NOTE_FORCED_RECALL, "Time has run out, you are forced to recall", nullptr},
    {NOTE_STAFF_COMMAND_REFUSED, "You can't use the administrative command.", nullptr},
    {NOTE_ALCHEMY_BAD_INGREDIENTS, "Incorrect ingredients to mix the potion.", nullptr},
    {NOTE_ALCHEMY_LEVEL_TOO_LOW, "Your alchemy level is too low to mix the potion.", nullptr},
    {NOTE_ALCHEMY_FAILED, "You failed on mixing a potion.", nullptr},
    {NOTE_ALCHEMY_SUCCESS, "You successfully mixed a potion!", nullptr},
    {NOTE_FLAG_PLACE_REFUSED, "You can't place flags here!", nullptr},
    {NOTE_GUILDMASTER_ONLY, "You don't have rights to use guildmaster command.", nullptr},
    {NOTE_GUILDSMAN_BANISHED, "You succeeded in banishing guildsman.", nullptr},
    {NOTE_NOT_GUILD_MEMBER, "He is not your guild member.", nullptr},
    {NOTE_FARMING_LIMIT, "You cannot farm any more.", nullptr},
    {NOTE_FARMING_SKILL_TOO_LOW, "Farming is not possible with your current farming skill.", nullptr},
    {NOTE_NOT_FARMING_AREA, "This is not an area to farm.", nullptr},
    {NOTE_SLATE_COMPLETED, "The ancient prophecy slate is completed.", nullptr},
    {NOTE_SLATES_BROKEN, "The slates are broken with a sharp clink.", nullptr},
    {NOTE_RECALL_FORBIDDEN, "You can not recall in this map.", nullptr},
    {NOTE_EVENT_FORCED_RECALL, "You are recalled by force, because the Glimmerton is started.", nullptr},
    {NOTE_DRAW_BLANK, "You draw a blank. Please try again next time..", nullptr},
    {NOTE_ANGEL_RECEIVED, "You have received the Tutelary Angel.", nullptr},
};

// Notices that only show a fixed top banner for 10 seconds.
struct FixedBanner {
    // As with the fixed lines, a row here takes effect only if ROUTES sends the same sub-type to
    // ShowFixedBanner.
    uint16_t subType;
    const char* text;
};
// Searched from top to bottom by ShowFixedBanner, so the order of the rows has no effect as long
// as the sub-types differ.
constexpr FixedBanner FIXED_BANNERS[] = {
    {NOTE_PORTAL_OPENED, "The portal to the Glimmerton is opened."},
    {NOTE_PORTAL_CLOSED, "The portal to the Glimmerton is closed."},
    {NOTE_HOLY_WAR_TELEPORT_OPEN,
     "Teleport to Sunderwar field is available from now. Magic casting is forbidden until real battle."},
    {NOTE_HOLY_WAR_CLOSED, "Sunderwar holy war has been closed."},
    {NOTE_HOLY_WAR_RECALL, "Characters will be recalled by force as Sunderwar begins."},
    {NOTE_HOLY_WAR_BATTLE_STARTED, "Sunderwar real battle has been started form now on."},
};
constexpr int FIXED_BANNER_SECONDS = 10;

// Indexed by the refusal reason minus one: reason 1 gives the first text and reason 3 the last.
// AngelRefused holds the matching range check, so a new text needs that upper bound raised too.
constexpr const char* ANGEL_REFUSALS[] = {
    "Impossible to get a Tutelary Angel.",
    "You need additional Majesty Points.",
    "Only Majesty characters can receive Tutelary Angel",
};

// One handler serves many sub-types, and the table passes it no hint of which one arrived, so it
// reads the sub-type from the message again and looks up the text. A sub-type without a row shows
// nothing.
void ShowFixedLines(CGame& game, const uint8_t* payload, int length) {
    const uint16_t subType = CMessageReader(payload, length).Command();
    for (const FixedLines& entry : FIXED_LINES) {
        // The search goes on after a match, so two rows with the same sub-type would both be
        // shown, in table order.
        if (entry.subType != subType) continue;
        game.NoticeLine(entry.first);
        if (entry.second) game.NoticeLine(entry.second);
    }
}

// The banner counterpart of ShowFixedLines: it finds the text by the sub-type read again from the
// message and shows nothing when no row matches.
void ShowFixedBanner(CGame& game, const uint8_t* payload, int length) {
    const uint16_t subType = CMessageReader(payload, length).Command();
    for (const FixedBanner& entry : FIXED_BANNERS) {
        if (entry.subType == subType) game.ShowTopBanner(entry.text, FIXED_BANNER_SECONDS);
    }
}

// Takes its two lines from FIXED_LINES instead of repeating them, then adds the one side effect
// that a table row cannot express.
void BagFull(CGame& game, const uint8_t* payload, int length) {
    ShowFixedLines(game, payload, length);
    // Ends the warehouse dialog's withdrawal-pending state.
    game.dialogs[DLG_WAREHOUSE].mode = 0;
}

// The message names the bag slot of the refused trade. The dialog is closed and the line shown
// whatever the slot is; only the release of the item depends on a valid slot.
void NotEnoughGold(CGame& game, const uint8_t* payload, int length) {
    // Read as a signed byte, so 0xFF arrives as -1 and fails the range check below.
    const int slot = CMessageReader(payload, length).I8(6);
    game.CloseDialog(DLG_SELL_REPAIR);
    game.NoticeLine("Not enough Gold.");
    // The slot comes from the message and is used as an array index, hence both bounds are tested.
    // Clearing the mark ends the item's in-use state, which would otherwise outlast the refused
    // trade.
    if (slot >= 0 && slot < MAX_BAG_ITEMS) game.itemInUse[slot] = 0;
}

// Sell and repair share one dialog, so this closes whichever of the two is showing. The payload is
// not read.
void CloseTradeConfirm(CGame& game, const uint8_t*, int) { game.CloseDialog(DLG_SELL_REPAIR); }

// Replaces the stored amount rather than adding to it, and shows no line of its own.
void PrizeGold(CGame& game, const uint8_t* payload, int length) {
    game.rewardGold = CMessageReader(payload, length).I32(6);
}

// The line appears only when the mode really changes, while the value is stored each time. Two
// messages with 1 in a row therefore give one "activated" line, and a 0 after them gives one
// "inactivated" line. Values other than 0 and 1 leave the mode as it is.
void SafeAttackMode(CGame& game, const uint8_t* payload, int length) {
    switch (CMessageReader(payload, length).I8(6)) {
        case 1:
            // Must be tested before the assignment below, since the old value tells whether this
            // is a change.
            if (game.safeAttackMode == 0) game.NoticeLine("Safe attack mode activated.");
            game.safeAttackMode = 1;
            break;
        case 0:
            if (game.safeAttackMode != 0) game.NoticeLine("Safe attack mode inactivated.");
            game.safeAttackMode = 0;
            break;
        default:
            break;
    }
}

// The message carries the full count, so it overwrites the old one; nothing is added up here.
void SuperAttackCount(CGame& game, const uint8_t* payload, int length) {
    game.superAttacks = CMessageReader(payload, length).I16(6);
}

// Also a full count and not a step, but 32 bits wide where the super attacks travel as 16.
void EnemyKillCount(CGame& game, const uint8_t* payload, int length) {
    game.enemyKills = CMessageReader(payload, length).I32(6);
}

// Only stores the push for later use; nothing moves here. Direction and damage are kept
// separately, so a direction that is turned into 0 does not discard the damage.
void Knockback(CGame& game, const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    // Unsigned, so a field of 0xFFFF is 65535 rather than -1; it is outside 1..8 and becomes 0
    // like the rest.
    const int direction = notice.U16(6);
    // A direction outside 1..8 pushes nowhere.
    game.knockbackDir = static_cast<int16_t>(direction >= 1 && direction <= 8 ? direction : 0);
    // Signed 16 bits, directly behind the two bytes of the direction.
    game.knockbackDamage = notice.I16(8);
}

// Unpacks the notice number so that the CGame method gets a plain value, then plays the sound for
// each such message, whatever the number was.
void CrusadeNotice(CGame& game, const uint8_t* payload, int length) {
    game.Notify_CrusadeNotice(CMessageReader(payload, length).I16(6));
    game.PlaySoundEffect('E', 25, 0, 0);
}

// The text comes from the game message list and not from the payload. GameMessageLine answers with
// an empty string when entry 12 is absent, so the banner is never handed a null pointer. It stays
// 5 seconds, half the time of the fixed banners.
void CrusadeAlert(CGame& game, const uint8_t*, int) {
    game.ShowTopBanner(game.GameMessageLine(12), 5);
    game.PlaySoundEffect('E', 25, 0, 0);
}

// Same pattern as CrusadeNotice, with the same sound, for the notices that concern a location.
void CrusadeLocationNotice(CGame& game, const uint8_t* payload, int length) {
    game.Notify_CrusadeLocationNotice(CMessageReader(payload, length).I16(6));
    game.PlaySoundEffect('E', 25, 0, 0);
}

// Unpacks a report of fixed fields followed by a counted list: three 16-bit values at 6, 8 and 10,
// ten characters of text at 12, another 16-bit value at 22, the number of list entries at 24 and
// the entries from 26 on.
void StrikeDamageReport(CGame& game, const uint8_t* payload, int length) {
    const CMessageReader report(payload, length);
    // Ten characters from the message and one more place for the terminating zero.
    char side[11];
    report.Text(12, 10, side, sizeof side);
    // Zeroed first, because the whole array is passed on without a count: entries the message does
    // not carry must read as 0.
    int durability[4] = {};
    const int count = report.U16(24);
    // The count comes from the message, so the loop is also held to the four places of the array.
    // A count of 2 reads offsets 26 and 28 and leaves the last two at 0; a count of 9 reads four
    // entries and ignores the rest.
    for (int k = 0; k < 4 && k < count; ++k) durability[k] = report.I16(26 + 2 * k);
    game.Notify_StrikeDamageReport(side, report.I16(6), report.I16(8), report.I16(10), report.I16(22), durability);
}

// The message counts in units of which 20 make one displayed minute, and the division drops the
// remainder. A value of 100 shows 5 minutes and 39 shows 1, while 19 gives 0 and falls to the
// "soon" line, as zero and negative values do.
void ForcedRecallCountdown(CGame& game, const uint8_t* payload, int length) {
    const int minutes = CMessageReader(payload, length).I16(6) / 20;
    if (minutes > 0) {
        char line[128];
        // Bounded by the buffer size, so a longer wording would be cut off and not written past
        // the end.
        std::snprintf(line, sizeof line,
                      "You have %d minutes to get forced recall. Recall is not available in the opposite town.",
                      minutes);
        game.NoticeLine(line);
    } else {
        game.NoticeLine("You'll be forced to recall soon.");
    }
}

// The new home town arrives as text of at most ten characters. ApplyHomeTown stores it and derives
// citizen, hunter and side from it: "torhunter" gives 1, 1, 1, and a name that matches no town
// gives the traveller's 0, 1, 1. The line is shown even if the town is the same as before.
void PlayModeChanged(CGame& game, const uint8_t* payload, int length) {
    char town[11];
    CMessageReader(payload, length).Text(6, 10, town, sizeof town);
    game.ApplyHomeTown(town);
    game.NoticeLine("Play mode has been changed.");
}

// The name takes at most ten characters. With the 24 characters of fixed text the line stays well
// inside its 64 bytes.
void BossDestroyed(CGame& game, const uint8_t* payload, int length) {
    char name[11];
    CMessageReader(payload, length).Text(6, 10, name, sizeof name);
    char line[64];
    std::snprintf(line, sizeof line, "Vorhall is destroyed by %s", name);
    game.NoticeLine(line);
}

// Stores the new remaining count silently; the old value is not compared.
void QuestCount(CGame& game, const uint8_t* payload, int length) {
    game.questRemaining = CMessageReader(payload, length).I16(6);
}

// The fixed text has 14 characters and a signed 16-bit number at most 6, so 32 bytes hold every
// possible line.
void MonstersRemaining(CGame& game, const uint8_t* payload, int length) {
    char line[32];
    std::snprintf(line, sizeof line, "Rest Monster :%d", CMessageReader(payload, length).I16(6));
    game.NoticeLine(line);
}

// The message is only a signal: its payload is not read and the dialog is opened with zero values
// and no text.
void ResurrectionOffer(CGame& game, const uint8_t*, int) { game.OpenDialog(DLG_RESURRECT, 0, 0, 0, nullptr); }

// The result goes to its handler first, while the four counts still hold their last values; only
// then are they reset.
void HolyWarResult(CGame& game, const uint8_t* payload, int length) {
    game.Notify_HolyWarResult(CMessageReader(payload, length).U16(6));
    // Set to -1 and not 0, so that the reset state differs from a count of zero.
    game.torvaleBuildings = game.kessraBuildings = game.torvaleFlags = game.kessraFlags = -1;
}

// Takes over four 32-bit values that lie one after another from offset 6. They replace the earlier
// bonuses, so a repeated message does not add them twice.
void AngelBonus(CGame& game, const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    game.angelStr = notice.I32(6);
    game.angelInt = notice.I32(10);
    game.angelDex = notice.I32(14);
    game.angelMag = notice.I32(18);
}

void AngelRefused(CGame& game, const uint8_t* payload, int length) {
    const int32_t reason = CMessageReader(payload, length).I32(6);
    // The check keeps the index inside ANGEL_REFUSALS. Reason 0, negative reasons and those above
    // 3 show nothing.
    if (reason >= 1 && reason <= 3) game.NoticeLine(ANGEL_REFUSALS[reason - 1]);
}

// Unpacks the fields here so that Notify_FusionResult works on plain values and need not know the
// message layout.
void FusionResult(CGame& game, const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    // The index travels as 16 bits; 0xFFFF is the -1 that only stores the base cost.
    game.Notify_FusionResult(notice.I16(6), notice.U32(8), notice.I32(12), notice.I32(16));
}

// The dialog is closed before the method runs, and the method gets the untouched payload to read
// its own fields.
void RepairDone(CGame& game, const uint8_t* payload, int length) {
    game.CloseDialog(DLG_SELL_REPAIR);
    game.Notify_RepairDone(payload, length);
}

// An effect can be known in two places: the expiry times that Notify_TimedEffect fills and the
// flags that Notify_EffectStarted sets. Both are ended here. The expiry is cleared even when
// Notify_EffectEnded finds no text for the type and level and returns early.
void EffectEnded(CGame& game, const uint8_t* payload, int length) {
    const uint16_t type = CMessageReader(payload, length).U16(6);
    // The type is unsigned, so the upper bound is enough to keep the index in the array. A type
    // outside it still goes on to Notify_EffectEnded.
    if (type < TIMED_EFFECT_COUNT) timedEffectExpiry[type] = 0;
    game.Notify_EffectEnded(payload, length);
}

// One row of the catalogue. The rows are used at compile time to fill NOTICE_TABLE and to check
// it, so their order has no effect on which handler runs. A new notice needs an id between
// NOTE_FIRST and NOTE_LAST, a row, and the count in EachSubTypeRoutedOnce raised by one.
struct NoticeRoute {
    uint16_t subType;
    // Gets the whole payload including the header, which is why the handlers read their fields
    // from offset 6.
    NoticeHandler handler;
};

// The catalogue: every sub-type with its handler.
constexpr NoticeRoute ROUTES[] = {
    {NOTE_GUILD_JOIN_APPROVED, Call<&CGame::Notify_GuildJoinApproved>},
    {NOTE_GUILD_JOIN_REFUSED, Call<&CGame::Notify_GuildJoinRefused>},
    {NOTE_GUILD_LEAVE_APPROVED, Call<&CGame::Notify_GuildLeaveApproved>},
    {NOTE_GUILD_LEAVE_REFUSED, Call<&CGame::Notify_GuildLeaveRefused>},
    {NOTE_ITEM_ACQUIRED, Call<&CGame::Notify_ItemAcquired>},
    {NOTE_GUILD_JOIN_REQUEST, Call<&CGame::Notify_GuildJoinRequest>},
    {NOTE_GUILD_LEAVE_REQUEST, Call<&CGame::Notify_GuildLeaveRequest>},
    {NOTE_BAG_FULL, BagFull},
    {NOTE_ITEM_BOUGHT, Call<&CGame::Notify_ItemBought>},
    {NOTE_HP_CHANGED, Call<&CGame::Notify_HpChanged>},
    {NOTE_NOT_ENOUGH_GOLD, NotEnoughGold},
    {NOTE_PLAYER_DIED, [](CGame& g, const uint8_t*, int) { g.Notify_PlayerDied(); }},
    {NOTE_EXP_CHANGED, Call<&CGame::Notify_ExpChanged>},
    {NOTE_GUILD_DISSOLVED, Call<&CGame::Notify_GuildDissolved>},
    {NOTE_GUILD_FULL, Call<&CGame::Notify_GuildFull>},
    {NOTE_GUILD_MEMBER_JOINED, Call<&CGame::Notify_GuildMemberJoined>},
    {NOTE_GUILD_MEMBER_LEFT, Call<&CGame::Notify_GuildMemberLeft>},
    {NOTE_SPELL_LEARNED, Call<&CGame::Notify_SpellLearned>},
    {NOTE_SPELL_LEARN_FAILED, Call<&CGame::Notify_SpellLearnFailed>},
    {NOTE_SKILL_LEARNED, Call<&CGame::Notify_SkillLearned>},
    {NOTE_MP_CHANGED, Call<&CGame::Notify_MpChanged>},
    {NOTE_SP_CHANGED, Call<&CGame::Notify_SpChanged>},
    {NOTE_LEVEL_GAINED, Call<&CGame::Notify_LevelGained>},
    {NOTE_ITEM_WORN_OUT, Call<&CGame::Notify_ItemWornOut>},
    {NOTE_ITEM_STORED, Call<&CGame::Notify_ItemStored>},
    {NOTE_INNOCENT_KILL_PENALTY, Call<&CGame::Notify_InnocentKillPenalty>},
    {NOTE_CRIMINAL_DEFEATED, Call<&CGame::Notify_CriminalDefeated>},
    {NOTE_ENEMY_DEFEATED, Call<&CGame::Notify_EnemyDefeated>},
    {NOTE_ITEM_GIVEN_TO_NPC, Call<&CGame::Notify_ItemGivenToNpc>},
    {NOTE_ITEM_DROPPED, Call<&CGame::Notify_ItemDropped>},
    {NOTE_ITEM_CONSUMED, Call<&CGame::Notify_ItemConsumed>},
    {NOTE_SKILL_MASTERY_CHANGED, Call<&CGame::Notify_SkillMasteryChanged>},
    {NOTE_SERVER_TRANSFER, Call<&CGame::Notify_ServerTransfer>},
    {NOTE_ITEM_COUNT_UPDATE, Call<&CGame::Notify_ItemCountUpdate>},
    {NOTE_WAREHOUSE_FULL, ShowFixedLines},
    {NOTE_EFFECT_STARTED, Call<&CGame::Notify_EffectStarted>},
    {NOTE_EFFECT_ENDED, EffectEnded},
    {NOTE_PLAYER_COUNT, Call<&CGame::Notify_PlayerCount>},
    {NOTE_SKILL_USE_RESULT, Call<&CGame::Notify_SkillUseResult>},
    {NOTE_AREA_MAP, Call<&CGame::Notify_AreaMap>},
    {NOTE_SELL_REFUSED, Call<&CGame::Notify_SellRefused>},
    {NOTE_SELL_QUOTE, Call<&CGame::Notify_SellQuote>},
    {NOTE_REPAIR_REFUSED, Call<&CGame::Notify_RepairRefused>},
    {NOTE_REPAIR_QUOTE, Call<&CGame::Notify_RepairQuote>},
    {NOTE_REPAIR_DONE, RepairDone},
    {NOTE_CLOSE_TRADE_CONFIRM, CloseTradeConfirm},
    {NOTE_CHARISMA_CHANGED, Call<&CGame::Notify_CharismaChanged>},
    {NOTE_PLAYER_FOUND, [](CGame& g, const uint8_t* p, int n) { g.Notify_PlayerLocation(1, p, n); }},
    {NOTE_PLAYER_NOT_FOUND, [](CGame& g, const uint8_t* p, int n) { g.Notify_PlayerLocation(0, p, n); }},
    {NOTE_WHISPER_ON, [](CGame& g, const uint8_t* p, int n) { g.Notify_WhisperTarget(1, p, n); }},
    {NOTE_WHISPER_OFF, [](CGame& g, const uint8_t* p, int n) { g.Notify_WhisperTarget(0, p, n); }},
    {NOTE_SERVER_TEXT, Call<&CGame::Notify_ServerText>},
    {NOTE_TRAVELER_LEVEL_CAP, ShowFixedLines},
    {NOTE_HUNGER_LEVEL, Call<&CGame::Notify_HungerLevel>},
    {NOTE_FORCED_RECALL, ShowFixedLines},
    {NOTE_DAY_NIGHT, Call<&CGame::Notify_DayNight>},
    {NOTE_CHAT_BAN, Call<&CGame::Notify_ChatBan>},
    {NOTE_STAFF_COMMAND_REFUSED, ShowFixedLines},
    {NOTE_EVALUATION_REFUSED, Call<&CGame::Notify_EvaluationRefused>},
    {NOTE_EVALUATION, Call<&CGame::Notify_Evaluation>},
    {NOTE_SERVER_ANNOUNCEMENT, Call<&CGame::Notify_ServerAnnouncement>},
    {NOTE_FISHING_STARTED, Call<&CGame::Notify_FishingStarted>},
    {NOTE_FISHING_ODDS, Call<&CGame::Notify_FishingOdds>},
    {NOTE_FISHING_SUCCESS, Call<&CGame::Notify_FishingSuccess>},
    {NOTE_FISHING_FAILED, Call<&CGame::Notify_FishingFailed>},
    {NOTE_FISHING_INTERRUPTED, Call<&CGame::Notify_FishingInterrupted>},
    {NOTE_WEATHER, Call<&CGame::Notify_Weather>},
    {NOTE_SERVER_SHUTDOWN, Call<&CGame::Notify_ServerShutdown>},
    {NOTE_PRIZE_GOLD, PrizeGold},
    {NOTE_EVENT_TEXT, Call<&CGame::Notify_EventText>},
    {NOTE_SAFE_ATTACK_MODE, SafeAttackMode},
    {NOTE_SUPER_ATTACK_COUNT, SuperAttackCount},
    {NOTE_ALCHEMY_BAD_INGREDIENTS, ShowFixedLines},
    {NOTE_ALCHEMY_LEVEL_TOO_LOW, ShowFixedLines},
    {NOTE_ALCHEMY_FAILED, ShowFixedLines},
    {NOTE_ALCHEMY_SUCCESS, ShowFixedLines},
    {NOTE_QUEST_OFFER, Call<&CGame::Notify_QuestOffer>},
    {NOTE_DEBUG_VALUES, Call<&CGame::Notify_DebugValues>},
    {NOTE_SKILL_IN_USE, Call<&CGame::Notify_SkillInUse>},
    {NOTE_ENEMY_KILL_COUNT, EnemyKillCount},
    {NOTE_BAG_POSITIONS, Call<&CGame::Notify_BagPositions>},
    {NOTE_EQUIP_RELEASED, Call<&CGame::Notify_EquipReleased>},
    {NOTE_FLAG_PLACE_REFUSED, ShowFixedLines},
    {NOTE_EXCHANGE_OPENED, Call<&CGame::Notify_ExchangeOpened>},
    {NOTE_EXCHANGE_ITEM_ADDED, Call<&CGame::Notify_ExchangeItemAdded>},
    {NOTE_EXCHANGE_CANCELLED, Call<&CGame::Notify_ExchangeCancelled>},
    {NOTE_EXCHANGE_DONE, Call<&CGame::Notify_ExchangeDone>},
    {NOTE_GIVE_FAILED_DROPPED, Call<&CGame::Notify_GiveFailedDropped>},
    {NOTE_ITEM_GIVEN_TO_PLAYER, Call<&CGame::Notify_ItemGivenToPlayer>},
    {NOTE_ITEMS_THROWN_AWAY, Call<&CGame::Notify_ItemsThrownAway>},
    {NOTE_ITEM_DYED, Call<&CGame::Notify_ItemDyed>},
    {NOTE_QUEST_STATE, Call<&CGame::Notify_QuestState>},
    {NOTE_QUEST_CANCELLED, Call<&CGame::Notify_QuestCancelled>},
    {NOTE_QUEST_COMPLETED, Call<&CGame::Notify_QuestCompleted>},
    {NOTE_QUEST_OUTCOME, Call<&CGame::Notify_QuestOutcome>},
    {NOTE_MANUFACTURE_SUCCESS, Call<&CGame::Notify_ManufactureSuccess>},
    {NOTE_MANUFACTURE_FAILED, Call<&CGame::Notify_ManufactureFailed>},
    {NOTE_OBSERVER_MODE, Call<&CGame::Notify_ObserverMode>},
    {NOTE_ATTACK_PROHIBITION, Call<&CGame::Notify_AttackProhibition>},
    {NOTE_KNOCKBACK, Knockback},
    {NOTE_FORCED_LOGOUT, [](CGame& g, const uint8_t*, int) { g.Notify_ForcedLogout(); }},
    {NOTE_ARENA_RESERVATION, Call<&CGame::Notify_ArenaReservation>},
    {NOTE_GUILDMASTER_ONLY, ShowFixedLines},
    {NOTE_GUILDSMAN_BANISHED, ShowFixedLines},
    {NOTE_NOT_GUILD_MEMBER, ShowFixedLines},
    {NOTE_PARTY_DIALOG_STATE, Call<&CGame::Notify_PartyDialogState>},
    {NOTE_PARTY_INVITATION, Call<&CGame::Notify_PartyInvitation>},
    {NOTE_ENERGY_SPHERE_DROPPED, Call<&CGame::Notify_EnergySphereDropped>},
    {NOTE_ENERGY_SPHERE_GOAL, Call<&CGame::Notify_EnergySphereGoal>},
    {NOTE_SPECIAL_ABILITY_READY, Call<&CGame::Notify_SpecialAbilityReady>},
    {NOTE_SPECIAL_ABILITY_STATUS, Call<&CGame::Notify_SpecialAbilityStatus>},
    {NOTE_CRUSADE_STATE, Call<&CGame::Notify_CrusadeState>},
    {NOTE_MOVE_RESTRICTED, Call<&CGame::Notify_MoveRestricted>},
    {NOTE_CRUSADE_STRUCTURES_ADD, [](CGame& g, const uint8_t* p, int n) { g.Notify_CrusadeStructures(p, n, 0); }},
    {NOTE_CRUSADE_STRUCTURES_SET, [](CGame& g, const uint8_t* p, int n) { g.Notify_CrusadeStructures(p, n, 1); }},
    {NOTE_CRUSADE_NOTICE, CrusadeNotice},
    {NOTE_METEOR_STRIKE, Call<&CGame::Notify_MeteorStrike>},
    {NOTE_STRIKE_DAMAGE_REPORT, StrikeDamageReport},
    {NOTE_CRUSADE_ALERT, CrusadeAlert},
    {NOTE_CRUSADE_POINTS, Call<&CGame::Notify_CrusadePoints>},
    {NOTE_CRUSADE_LOCATIONS, Call<&CGame::Notify_CrusadeLocations>},
    {NOTE_CRUSADE_LOCATION_NOTICE, CrusadeLocationNotice},
    {NOTE_PARTY_STATUS, Call<&CGame::Notify_PartyStatus>},
    {NOTE_ITEM_UPGRADE_RESULT, Call<&CGame::Notify_ItemUpgradeResult>},
    {NOTE_ITEM_UPGRADE_POSSIBLE, Call<&CGame::Notify_ItemUpgradePossible>},
    {NOTE_ITEM_RECORD_SET, Call<&CGame::Notify_ItemRecordSet>},
    {NOTE_GUILD_NAME_INFO, Call<&CGame::Notify_GuildNameInfo>},
    {NOTE_FORCED_RECALL_COUNTDOWN, ForcedRecallCountdown},
    {NOTE_ITEM_UPGRADE_FAILED, Call<&CGame::Notify_ItemUpgradeFailed>},
    {NOTE_PLAY_MODE_CHANGED, PlayModeChanged},
    {NOTE_MAP_MARKER, Call<&CGame::Notify_MapMarker>},
    {NOTE_FARMING_LIMIT, ShowFixedLines},
    {NOTE_FARMING_SKILL_TOO_LOW, ShowFixedLines},
    {NOTE_NOT_FARMING_AREA, ShowFixedLines},
    {NOTE_STATS_CHANGED, Call<&CGame::Notify_StatsChanged>},
    {NOTE_STAT_POINTS_REFUSED, Call<&CGame::Notify_StatPointsRefused>},
    {NOTE_STAT_POINTS_APPLIED, Call<&CGame::Notify_StatPointsApplied>},
    {NOTE_STAT_POINTS_REFUSED_ALT, Call<&CGame::Notify_StatPointsRefused>},
    {NOTE_ITEM_UPGRADE_RESULT_ALT, Call<&CGame::Notify_ItemUpgradeResult>},
    {NOTE_SLATE_COMPLETED, ShowFixedLines},
    {NOTE_SLATES_BROKEN, ShowFixedLines},
    {NOTE_RECALL_FORBIDDEN, ShowFixedLines},
    {NOTE_PORTAL_OPENED, ShowFixedBanner},
    {NOTE_PORTAL_CLOSED, ShowFixedBanner},
    {NOTE_PORTAL_POSITION, Call<&CGame::Notify_PortalPosition>},
    {NOTE_PORTAL_REMOVED, Call<&CGame::Notify_PortalRemoved>},
    {NOTE_BOSS_DESTROYED, BossDestroyed},
    {NOTE_EVENT_FORCED_RECALL, ShowFixedLines},
    {NOTE_SLATE_INVINCIBLE, Call<&CGame::Notify_SlateInvincible>},
    {NOTE_SLATE_MANA, Call<&CGame::Notify_SlateMana>},
    {NOTE_SLATE_EXPERIENCE, Call<&CGame::Notify_SlateExperience>},
    {NOTE_SLATE_EFFECT_ENDED, Call<&CGame::Notify_SlateEffectEnded>},
    {NOTE_QUEST_COUNT, QuestCount},
    {NOTE_MONSTERS_REMAINING, MonstersRemaining},
    {NOTE_HOLY_WAR_TELEPORT_OPEN, ShowFixedBanner},
    {NOTE_HOLY_WAR_CLOSED, ShowFixedBanner},
    {NOTE_HOLY_WAR_RECALL, ShowFixedBanner},
    {NOTE_RESURRECTION_OFFER, ResurrectionOffer},
    {NOTE_HOLY_WAR_BATTLE_STARTED, ShowFixedBanner},
    {NOTE_HOLY_WAR_RESULT, HolyWarResult},
    {NOTE_HOLY_WAR_VALUES, Call<&CGame::Notify_HolyWarValues>},
    {NOTE_SLATE_BERSERK, Call<&CGame::Notify_SlateBerserk>},
    {NOTE_DRAW_BLANK, ShowFixedLines},
    {NOTE_CRAFT_SUCCESS, Call<&CGame::Notify_CraftSuccess>},
    {NOTE_CRAFT_FAILED, Call<&CGame::Notify_CraftFailed>},
    {NOTE_ANGEL_BONUS, AngelBonus},
    {NOTE_RELEASE_REFUSED, Call<&CGame::Notify_ReleaseRefused>},
    {NOTE_ANGEL_REFUSED, AngelRefused},
    {NOTE_ANGEL_RECEIVED, ShowFixedLines},
    {NOTE_MAGIC_SKILL_TABLES, Call<&CGame::Notify_MagicSkillTables>},
    {NOTE_MONSTER_HP, Call<&CGame::Notify_MonsterHp>},
    {NOTE_TIMED_EFFECT, Call<&CGame::Notify_TimedEffect>},
    {NOTE_MAP_SPAWN_ICONS, Call<&CGame::Notify_MapSpawnIcons>},
    {NOTE_FUSION_RESULT, FusionResult},
    {NOTE_REPAIR_ALL_RESULT, Call<&CGame::Notify_RepairAllResult>},
    {NOTE_SKILL_PROGRESS, Call<&CGame::Notify_SkillProgress>},
    {NOTE_GLORY_POINTS, Call<&CGame::Notify_GloryPoints>},
    {NOTE_INFO_PANEL, Call<&CGame::Notify_InfoPanel>},
    {NOTE_MAP_LABELS, Call<&CGame::Notify_MapLabels>},
};

// Both ends belong to the range, hence the one added: ids from 10 to 12 would need three slots.
constexpr int NOTICE_TABLE_SIZE = NOTE_LAST - NOTE_FIRST + 1;

// Spreads the rows over an array indexed by sub-type minus NOTE_FIRST, so that dispatch is one
// lookup instead of a search.
constexpr std::array<NoticeHandler, NOTICE_TABLE_SIZE> BuildNoticeTable() {
    // The empty braces set every slot to null. Ids in the range that have no row keep that null,
    // and DispatchNotify relies on it.
    std::array<NoticeHandler, NOTICE_TABLE_SIZE> table{};
    // If a sub-type had two rows, the later one would silently win here; EachSubTypeRoutedOnce
    // exists to rule that out.
    for (const NoticeRoute& route : ROUTES) table[route.subType - NOTE_FIRST] = route.handler;
    return table;
}
// Being constexpr, the table is complete before the program starts and does not depend on the
// order in which static objects are set up.
constexpr std::array<NoticeHandler, NOTICE_TABLE_SIZE> NOTICE_TABLE = BuildNoticeTable();

// Compares each row with all rows. The quadratic cost falls on the compiler only, since the
// function is used in a static_assert.
constexpr bool EachSubTypeRoutedOnce() {
    for (const NoticeRoute& a : ROUTES) {
        // An id outside the range has no slot in the table.
        if (a.subType < NOTE_FIRST || a.subType > NOTE_LAST) return false;
        int seen = 0;
        // The comparison adds 0 or 1. Each row meets itself once, so 1 means unique and 2 means
        // that another row repeats its sub-type.
        for (const NoticeRoute& b : ROUTES) seen += a.subType == b.subType;
        if (seen != 1) return false;
    }
    // Catches a row that was lost or added without the count being changed, which the test for
    // duplicates cannot see.
    return sizeof ROUTES / sizeof ROUTES[0] == 179;
}
static_assert(EachSubTypeRoutedOnce(), "the 179 notices of the catalogue are routed once each");

}  // namespace

// Entry point for a notification: reads the sub-type, finds its handler and runs it with the same
// payload. A sub-type outside the range or without a handler is dropped silently and leaves
// notifyTime unchanged.
void CGame::DispatchNotify(const uint8_t* payload, int length) {
    const uint16_t subType = CMessageReader(payload, length).Command();
    // Must come before the lookup, because the subtraction below would otherwise give an index
    // outside the table.
    if (subType < NOTE_FIRST || subType > NOTE_LAST) return;
    const NoticeHandler handler = NOTICE_TABLE[subType - NOTE_FIRST];
    if (!handler) return;
    // Set before the handler runs, because handlers use it as the time of arrival:
    // Notify_TimedEffect counts its expiry from it and Notify_SpecialAbilityStatus stores it.
    // Setting it afterwards would give them the time of the previous notice.
    notifyTime = host::timeGetTime();
    handler(*this, payload, length);
}

// The count is unsigned 16 bits, so it never shows as negative, and its five digits at most fit
// the buffer.
void CGame::Notify_PlayerCount(const uint8_t* payload, int length) {
    char line[48];
    std::snprintf(line, sizeof line, "Total players connected: %d.", CMessageReader(payload, length).U16(6));
    NoticeLine(line);
}

// Prints five signed 32-bit values from offsets 6 to 22 without labels. Even at 11 characters each
// with four spaces they take 59 of the 128 bytes. The text goes to NoticeUpperLine, unlike the
// other lines of these handlers.
void CGame::Notify_DebugValues(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    char line[128];
    std::snprintf(line, sizeof line, "%d %d %d %d %d", notice.I32(6), notice.I32(10), notice.I32(14), notice.I32(18),
                  notice.I32(22));
    NoticeUpperLine(line);
}
