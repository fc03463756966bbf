// Notification handlers of the player's numbers: hit, mana and stamina points, experience, level
// and stats, charisma, hunger, the kill counts and the glory total.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/message_reader.h"
#include "core/saturate.h"
#include "core/skill.h"
#include "host/clock.h"
#include "platform/msg.h"
#include "world/notify_tables.h"

namespace {

// Turns server notices about the player's numbers into updated CGame fields, notice lines, sounds
// and floating text. Handlers that report a change keep the old value until the difference is
// taken, because the store overwrites it. Single values pass through TellChange, whose ChangeLines
// tables choose wording, threshold and sound. The level and stat handlers share helpers that store
// the fields, drop the pending stat choices and derive the free points again; the derivation has
// to follow the store.
constexpr int LINE_SIZE = 160;

// The seven values of the level and stats notices, in their wire order from offset 6.
void StoreLevelAndStats(CGame& game, const CMessageReader& notice) {
    game.level = notice.I32(6);
    game.strength = notice.I32(10);
    game.vitality = notice.I32(14);
    game.dexterity = notice.I32(18);
    game.intelligence = notice.I32(22);
    game.magic = notice.I32(26);
    game.charisma = notice.I32(30);
}

// Free stat points: level x 3 - the six stats + 67, held to the range of the field.
void RecomputeFreePoints(CGame& game) {
    // Widening before the arithmetic keeps extreme server values from overflowing; only the final
    // result is clamped. At level 1 with stats that total 70 the sum is 3 - 70 + 67 = 0, and at
    // level 10 with the same stats it is 27.
    const int64_t points = static_cast<int64_t>(game.level) * 3 -
                           (static_cast<int64_t>(game.strength) + game.vitality + game.dexterity + game.intelligence +
                            game.magic + game.charisma) +
                           67;
    game.statPoints = SaturateInt32(points);
}

// The size comes from the member itself, so pendingStats must stay an array: with a pointer,
// sizeof would cover only the pointer. Where the pending points are to be added to the stats, this
// must run after the addition.
void ClearPendingStats(CGame& game) { std::memset(game.pendingStats, 0, sizeof game.pendingStats); }

// A line with one number; the differences are taken wide so that no value from the server
// overflows them.
void NumberLine(CGame& game, const char* format, long long value) {
    char line[LINE_SIZE];
    // The format must hold exactly one %lld, since the argument is a long long. A longer text is
    // cut to 159 characters and still terminated.
    std::snprintf(line, sizeof line, format, value);
    game.NoticeLine(line);
}

// The lines of a value that rose or fell by at least the threshold (1: any change).
struct ChangeLines {
    const char* rise;
    const char* fall;
    long long threshold;
    bool riseSound;
};

// Callers store the new value first, so a change too small to print still takes effect. With a
// threshold of 10, going from 95 to 104 is silent, while 95 to 105 prints 10. The threshold must
// be at least 1, or equal values would be told as a rise of 0.
void TellChange(CGame& game, long long before, long long after, const ChangeLines& lines) {
    if (after - before >= lines.threshold) {
        NumberLine(game, lines.rise, after - before);
        if (lines.riseSound) game.PlaySoundEffect('E', 21, 0, 0);
    } else if (before - after >= lines.threshold) {
        NumberLine(game, lines.fall, before - after);
    }
}

constexpr ChangeLines MP_LINES = {"Your MP has been increased by %lld points.",
                                  "Your MP has been decreased by %lld points.", 10, true};
constexpr ChangeLines SP_LINES = {"SP has been increased by %lld points.", "SP has been decreased by %lld points.", 10,
                                  true};
constexpr ChangeLines EXP_LINES = {"Exp has been increased by %lldpoints.", "Exp has been decreased by %lldpoints.",
                                   1, false};
constexpr ChangeLines CHR_LINES = {"CHR has been increased by %lldpoints.", "CHR has been decreased by %lldpoints.",
                                   1, true};

// The hunger lines by range; values in no range show nothing.
struct HungerLine {
    int low;
    int high;
    const char* text;
};
// Both ends of a range are included and the ranges do not overlap, so a value yields at most one
// line. 28 falls between two ranges and prints nothing.
constexpr HungerLine HUNGER_LINES[] = {
    {31, 40, "You are feeling hunger..."}, {21, 25, "You are hungry..."},
    {16, 20, "You are very hungry..."},    {11, 15, "You are starving..."},
    {0, 10, "You are starving to death!!!"},
};

// Glory reasons: the suffix of the glory line, and whether the gain plays the success sound.
struct GloryReason {
    uint16_t reason;
    const char* suffix;
    bool sound;
};
constexpr GloryReason GLORY_REASONS[] = {
    {1, " (hunting)", false},     {2, " (boss)", true},         {3, " (PvP)", false},
    {4, " (achievement)", true},  {5, " (event)", false},       {7, " (play time)", false},
    {8, " (daily login)", false}, {9, " (contract)", false},    {10, " (shop)", false},
};
constexpr uint16_t GLORY_ALREADY_DEFEATED = 6;

}  // namespace

// Stores both HP and MP but reports only HP. A fall of any size renews lastDamageTime and can
// cancel a logout countdown, whereas the number line needs 10 points: from 25 to 18 the low-HP
// warning appears without a number line.
void CGame::Notify_HpChanged(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const long long before = hp;
    hp = notice.I32(6);
    mp = notice.I32(10);
    if (hp > before) {
        if (hp - before >= 10) {
            NumberLine(*this, "HP has been increased by %lldpoints.", hp - before);
            PlaySoundEffect('E', 21, 0, 0);
        }
        return;
    }
    if (hp == before) return;
    // A forced logout keeps counting; only a countdown that is running and not forced is set to
    // -1.
    if (logoutCountdown > 0 && forcedLogout == 0) {
        logoutCountdown = -1;
        NoticeLine("Logout count cancels if HP decreases during the countdown.");
    }
    lastDamageTime = host::timeGetTime();
    if (hp < 20) NoticeLine("Warning! HP is very low. Danger!!");
    if (before - hp >= 10) NumberLine(*this, "HP has been decreased by %lldpoints.", before - hp);
}

void CGame::Notify_MpChanged(const uint8_t* payload, int length) {
    const long long before = mp;
    mp = CMessageReader(payload, length).I32(6);
    TellChange(*this, before, mp, MP_LINES);
}

void CGame::Notify_SpChanged(const uint8_t* payload, int length) {
    const long long before = sp;
    sp = CMessageReader(payload, length).I32(6);
    TellChange(*this, before, sp, SP_LINES);
}

void CGame::Notify_ExpChanged(const uint8_t* payload, int length) {
    // Experience compares as an unsigned number.
    const long long before = static_cast<uint32_t>(experience);
    // Both totals are held as unsigned values in a long long, so the difference stays exact when
    // the stored field turns negative: from 2147483647 to 2147483657 it is 10.
    const uint32_t after = CMessageReader(payload, length).U32(6);
    experience = static_cast<int32_t>(after);
    TellChange(*this, before, after, EXP_LINES);
}

void CGame::Notify_CharismaChanged(const uint8_t* payload, int length) {
    const long long before = charisma;
    charisma = CMessageReader(payload, length).I32(6);
    TellChange(*this, before, charisma, CHR_LINES);
}

void CGame::Notify_HungerLevel(const uint8_t* payload, int length) {
    hunger = CMessageReader(payload, length).I8(6);
    for (const HungerLine& line : HUNGER_LINES) {
        if (hunger >= line.low && hunger <= line.high) NoticeLine(line.text);
    }
}

// HP is zeroed directly and not through Notify_HpChanged, so death prints none of that handler's
// damage lines.
void CGame::Notify_PlayerDied() {
    commandReady = 0;
    hp = 0;
    motionCommand = -1;
    itemUsePending = 0;
    StopSkillUse();
    NoticeLine("You have died!  Click the restart button in system menu ");
    NoticeLine("to start again, or click the Log Out button to exit.");
}

void CGame::Notify_LevelGained(const uint8_t* payload, int length) {
    StoreLevelAndStats(*this, CMessageReader(payload, length));
    RecomputeFreePoints(*this);
    ClearPendingStats(*this);
    NumberLine(*this, "Level up!!! Level %lld!", level);
    PlaySuccessVoice();
    ShowPlayerFloatingText(MSGKIND_DAMAGE_LARGE, "Level up!");
}

void CGame::Notify_StatsChanged(const uint8_t* payload, int length) {
    StoreLevelAndStats(*this, CMessageReader(payload, length));
    NoticeLine("Your stat has been changed.");
    ClearPendingStats(*this);
    RecomputeFreePoints(*this);
}

// The payload is not read: the stats stand as they were, so dropping the pending choices and
// deriving the points again gives back the full number of free points.
void CGame::Notify_StatPointsRefused(const uint8_t*, int) {
    NoticeLine("Your stat has not been changed.");
    ClearPendingStats(*this);
    RecomputeFreePoints(*this);
}

// No stats are read from the notice; the new ones are computed from pendingStats, which must still
// hold what was requested. It is cleared only after being added, so that a repeated notice adds
// nothing.
void CGame::Notify_StatPointsApplied(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    notice.Bytes(6, MAX_MAGIC, spellLearned);
    notice.Bytes(106, MAX_SKILLS, skillMastery);
    for (int k = 0; k < MAX_SKILLS; ++k) {
        if (skillConfigs[k]) skillConfigs[k]->mastery = static_cast<int8_t>(skillMastery[k]);
    }
    // The order has to match the indexes of pendingStats: element 0 goes to strength and element 5
    // to charisma.
    int32_t* const stats[6] = {&strength, &vitality, &dexterity, &intelligence, &magic, &charisma};
    for (int k = 0; k < 6; ++k) *stats[k] = static_cast<int32_t>(static_cast<int64_t>(*stats[k]) + pendingStats[k]);
    RecomputeFreePoints(*this);
    ClearPendingStats(*this);
    NoticeLine("Your stat has been changed.");
}

void CGame::Notify_InnocentKillPenalty(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int32_t count = notice.I32(34);
    NumberLine(*this, "You received a PK penalty because you killed an innocent player! PK-Count(%lld)", count);
    const uint32_t newExperience = notice.U32(6);
    // The old experience is needed here, so the field is overwritten only further down. Both sides
    // are unsigned, which keeps totals above 2147483647 in the right order.
    if (static_cast<uint32_t>(experience) > newExperience) {
        NumberLine(*this, "Exp has been decreased by %lld points!",
                   static_cast<long long>(static_cast<uint32_t>(experience)) - newExperience);
    }
    strength = notice.I32(10);
    vitality = notice.I32(14);
    dexterity = notice.I32(18);
    intelligence = notice.I32(22);
    magic = notice.I32(26);
    charisma = notice.I32(30);
    experience = static_cast<int32_t>(newExperience);
    pkCount = count;
}

void CGame::Notify_CriminalDefeated(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    char name[11];
    notice.Text(10, 10, name, sizeof name);
    char line[LINE_SIZE];
    std::snprintf(line, sizeof line, "Level %d win in a battle against the Criminal %s(%d)!", notice.U16(8), name,
                  notice.U16(6));
    NoticeLine(line);
    // The notice carries no prize amount: the prize line shows the experience gained as well.
    const long long gained = static_cast<long long>(notice.I32(24)) - experience;
    NumberLine(*this, "Exp has been increased by %lldpoints.", gained);
    NumberLine(*this, "You can receive %lld prize gold.", gained);
}

void CGame::Notify_EnemyDefeated(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    char line[LINE_SIZE];
    const int16_t contribution = notice.I16(46);
    // Only a rise shows the banner, but the store below follows a fall as well, so the next rise
    // is measured from the latest value. From 40 to 52 the banner ends in +12!
    if (contribution > warContribution) {
        std::snprintf(line, sizeof line, "%s +%lld!", GameMessageLine(21),
                      static_cast<long long>(contribution) - warContribution);
        ShowTopBanner(line, 5);
    }
    warContribution = contribution;

    char enemy[11];
    notice.Text(14, 10, enemy, sizeof enemy);
    if (notice.U16(44) == 0xFFFF) {
        std::snprintf(line, sizeof line, "You killed the enemy %s!", enemy);
    } else {
        char guild[21];
        notice.Text(24, 20, guild, sizeof guild);
        std::snprintf(line, sizeof line, "You killed the enemy %s of %s guild!", enemy, guild);
    }
    NoticeLine(line);

    const int32_t count = notice.I32(10);
    if (count < enemyKills) {
        NumberLine(*this, "Enemy-Kill-Count has been decreased by %lldpoints.",
                   static_cast<long long>(enemyKills) - count);
    } else if (count > enemyKills) {
        NumberLine(*this, "Enemy-Kill-Count has been increased by %lldpoints.",
                   static_cast<long long>(count) - enemyKills);
    }
    experience = notice.I32(6);
    // A negative count is not stored; the previous number of kills stays.
    if (count >= 0) enemyKills = count;
    PlaySoundEffect('E', 23, 0, 0);
    ShowPlayerFloatingText(MSGKIND_DAMAGE_LARGE, "Enemy Kill!");
    SaveScreenshot();
}

void CGame::Notify_GloryPoints(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const uint16_t reason = notice.U16(6);
    if (reason == GLORY_ALREADY_DEFEATED) {
        NoticeLine("No EK or Glory: you already defeated this player in the last hour.");
        return;
    }
    gloryPoints = notice.I32(8);
    const int32_t change = notice.I32(16);
    // The total has already been stored, so a notice without a change refreshes it silently.
    if (change == 0) return;
    const GloryReason* known = nullptr;
    for (const GloryReason& r : GLORY_REASONS) {
        if (r.reason == reason) known = &r;
    }
    char line[LINE_SIZE];
    // A loss brings its own minus sign, so only a gain needs the plus. Reason 2 with change 5 and
    // total 40 gives "+5 Glory Points (boss). Glory: 40"; an unlisted reason has no suffix and no
    // sound.
    std::snprintf(line, sizeof line, "%s%d Glory Points%s. Glory: %d", change > 0 ? "+" : "", change,
                  known ? known->suffix : "", gloryPoints);
    NoticeLine(line);
    if (known && known->sound) PlaySoundEffect('E', 23, 0, 0);
}
