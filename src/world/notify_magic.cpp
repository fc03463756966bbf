// Notification handlers of magic, skills and special abilities: learned spells and skills,
// mastery changes, magic effects that start and end on the player, timed effects and the
// special ability of the equipped item.
#include <cstdio>
#include <cstring>
#include "core/dialog_box.h"
#include "core/game.h"
#include "core/message_reader.h"
#include "core/skill.h"
#include "platform/msg.h"
#include "world/notify_tables.h"

namespace {

// Counts the terminating zero, so a line holds up to 159 characters and anything longer is cut
// off.
constexpr int LINE_SIZE = 160;
// Width of the name field in the messages. Buffers for it are one larger, for the terminating
// zero.
constexpr int SPELL_NAME_CHARS = 30;
// A gain burst goes on while gains come less than this far apart (game frame time, ms).
constexpr uint32_t GAIN_BURST_MS = 8000;
// Value slot of the skill-list dialog that marks a skill request waiting for its answer.
constexpr int SKILL_REQUEST_SLOT = 17;
// Has no row in SPECIAL_ABILITIES. Its use is worded separately in Notify_SpecialAbilityStatus,
// and when it is set only the general line appears.
constexpr int ABILITY_INCANTATION = 55;
// Equals the 20 minutes that the run-out line names in fixed text, so the two must be changed
// together.
constexpr int ABILITY_RUN_OUT_SECONDS = 1200;

// Formats and shows one event line. The format may come from a table at run time, so the arguments
// must match its placeholders, and a percent sign meant as text must be doubled.
template <typename... Args>
void Line(CGame& game, const char* format, Args... args) {
    char line[LINE_SIZE];
    std::snprintf(line, sizeof line, format, args...);
    game.NoticeLine(line);
}

// The skill's record, or null for a number outside the table or without a record.
CSkill* SkillConfig(CGame& game, int skill) {
    // The range is tested before the array is touched, so callers may pass a number straight from
    // a message.
    return skill >= 0 && skill < MAX_SKILLS ? game.skillConfigs[skill] : nullptr;
}

// Gives an empty string when there is no record, so that the %s in the callers' formats does not
// get a null pointer.
const char* SkillName(CGame& game, int skill) {
    const CSkill* config = SkillConfig(game, skill);
    return config ? config->name : "";
}

// Mastery is kept twice, in skillMastery and in the skill's record, and both must agree because
// later changes are measured against the record. The caller must have checked the skill number:
// the first write is not guarded.
void SetMastery(CGame& game, int skill, int mastery) {
    game.skillMastery[skill] = static_cast<uint8_t>(mastery);
    if (CSkill* config = SkillConfig(game, skill)) config->mastery = mastery;
}

// What a magic effect does to the player when it starts and when it ends.
enum class EffectFlag { None, MovementHeld, AllegianceHidden, Illusion, Confused, Poisoned };

// One effect, found by type and level. The same row serves the start and the end, so both messages
// are sure to touch the same flag.
struct MagicEffect {
    int type;
    int level;  // 0 = any level
    // Passed to NoticeLine as it stands and not through Line, so a percent sign is written once
    // here.
    const char* started;
    const char* ended;
    EffectFlag flag;
};

// FindEffect returns the first match, so a row with level 0 must stand behind rows of the same
// type with a definite level. Types 17 and 23 use level 0 and match at any level.
constexpr MagicEffect MAGIC_EFFECTS[] = {
    {11, 1, "You are completely protected from arrows!", "Protection from arrows has vanished.", EffectFlag::None},
    {11, 2, "You are protected from magic!", "Protection from magic has vanished.", EffectFlag::None},
    {11, 3, "Defense ratio increased by a magic shield!", "Defense shield effect has vanished.", EffectFlag::None},
    {11, 4, "Defense ratio increased by a magic shield!", "Defense shield effect has vanished.", EffectFlag::None},
    {11, 5, "You are completely protected from magic!", "Absolute Magic Protection has been vanished.",
     EffectFlag::None},
    {12, 1, "You were bounded by a Hold Person spell! Unable to move!", "Hold person magic effect has vanished.",
     EffectFlag::MovementHeld},
    {12, 2, "You were bounded by a Paralysis spell! Unable to move!", "Paralysis magic effect has vanished.",
     EffectFlag::MovementHeld},
    {13, 1, "You are now invisible, no one can see you!", "Invisibility magic effect has vanished.",
     EffectFlag::None},
    {16, 1, "No one understands you because of language confusion magic!", "Language confuse magic effect has vanished.",
     EffectFlag::None},
    {16, 2, "Confusion magic casted, impossible to determine player allegience.", "Confusion magic has vanished.",
     EffectFlag::AllegianceHidden},
    {16, 3, "Illusion magic casted, impossible to tell who is who!", "Illusion magic has vanished.",
     EffectFlag::Illusion},
    {16, 4, "You are thrown into confusion, and you are flustered yourself.", "At last, you gather your senses.",
     EffectFlag::Confused},
    {17, 0, "You were poisoned!", "Poisoning cured!", EffectFlag::Poisoned},
    {18, 1, "Berserk Magic Casted!", "Berserk mode released.", EffectFlag::None},
    {20, 1, "Transformation magic effect, you have been transformed as a monster",
     "Transformation magic effect released.", EffectFlag::None},
    {23, 0, "You have been frozen! Your movement decreases to 50%.", "Freeze effect released.", EffectFlag::None},
};

// The player's flag that an effect sets while it lasts, null for none.
int* EffectFlagField(CGame& game, EffectFlag flag) {
    // Lists every enumerator and has no default, so that a compiler can warn when a new flag is
    // added without a field.
    switch (flag) {
        case EffectFlag::MovementHeld:
            return &game.movementHeld;
        case EffectFlag::AllegianceHidden:
            return &game.allegianceHidden;
        case EffectFlag::Illusion:
            return &game.illusionActive;
        case EffectFlag::Confused:
            return &game.confused;
        case EffectFlag::Poisoned:
            return &game.poisoned;
        case EffectFlag::None:
            break;
    }
    return nullptr;
}

// Null means that the effect is unknown, and the callers then do nothing at all. Type 11 with
// level 6, for example, matches no row.
const MagicEffect* FindEffect(int type, int level) {
    for (const MagicEffect& effect : MAGIC_EFFECTS) {
        if (effect.type == type && (effect.level == 0 || effect.level == level)) return &effect;
    }
    return nullptr;
}

// The special abilities of equipped items: the line when used and the two lines when set.
struct SpecialAbility {
    // The number that the status message carries; FindAbility compares it exactly.
    int ability;
    // This and the two texts below are formats for Line. Each takes exactly one whole number, and
    // a literal percent sign is doubled.
    const char* used;
    const char* setMinutes;
    const char* setSeconds;
};

constexpr SpecialAbility SPECIAL_ABILITIES[] = {
    {1, "Decrease enemy's HP by 50%%! Lasts %d seconds!", "Ability that decreases enemy's HP by 50%%: Can use after %dMin",
     "Ability that decreases enemy's HP by 50%%: Can use after %dSec"},
    {2, "Freeze enemy! Lasts %d seconds!", "Ability that freezes enemy: Can use after %dMin",
     "Ability that freezes enemy: Can use after %dSec"},
    {3, "Paralyze enemy! Lasts %d seconds!", "Ability that paralyzes enemy: Can use after %dMin",
     "Ability that paralyzes enemy: Can use after %dSec"},
    {4, "Kill enemy at once! Lasts %d seconds!", "Ability that kills enemy at one time: Can use after %dMin",
     "Ability that kills enemy at one time: Can use after %dSec"},
    {5, "Earn same HP as you decrease enemy's HP! During %dSec!",
     "Ability that earns same HP as you decrease enemy's HP: Can use after %dMin",
     "Ability that earns same HP as you decrease enemy's HP: Can use after %dSec"},
    {50, "Exhaust enemy's weapon! Lasts %d seconds!", "Ability that exhausts enemy's weapon: Can use after %dMin",
     "Ability that exhausts enemy's weapon: Can use after %dSec"},
    {51, "Protect from physical attack! Lasts %d seconds!",
     "Ability that protects from physical attack: Can use after %dMin",
     "Ability that protects from physical attack: Can use after %dSec"},
    {52, "You are untouchable for %d seconds!", "Ability that makes character untouchable: Can use after %dMin",
     "Ability that makes character untouchable: Can use after %dSec"},
};

// Null for a number without a row; the caller then leaves out the line that describes the ability.
const SpecialAbility* FindAbility(int ability) {
    for (const SpecialAbility& entry : SPECIAL_ABILITIES) {
        if (entry.ability == ability) return &entry;
    }
    return nullptr;
}

}  // namespace

// The spell number is one signed byte at 6 and the name follows at 7. A number outside the table
// ends the handler before anything is stored, shown or played.
void CGame::Notify_SpellLearned(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int spell = notice.I8(6);
    if (spell < 0 || spell >= MAX_MAGIC) return;
    char name[SPELL_NAME_CHARS + 1];
    notice.Text(7, SPELL_NAME_CHARS, name, sizeof name);
    spellLearned[spell] = 1;
    Line(*this, "Magic(%s): learned!", name);
    PlaySoundEffect('E', 23, 0, 0);
}

// The name starts at 8 here, not at 7 as for a learned spell, and its 30 characters end where the
// 32-bit value at 38 begins.
void CGame::Notify_SpellLearnFailed(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    char name[SPELL_NAME_CHARS + 1];
    notice.Text(8, SPELL_NAME_CHARS, name, sizeof name);
    // A positive value selects the line about Gold or Int. Zero or less selects the two lines that
    // name the INT limit, which is read from offset 42.
    if (notice.I32(38) > 0) {
        Line(*this, "Magic (%s) :You failed learning magic! Insufficient Gold or Int .", name);
    } else {
        Line(*this, "Magic (%s): You failed learning!", name);
        Line(*this, "INT must be more than %d to learn.", notice.I32(42));
    }
}

// Number and mastery are a signed byte each. The skill is checked before SetMastery, which relies
// on it.
void CGame::Notify_SkillLearned(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int skill = notice.I8(6);
    const int mastery = notice.I8(7);
    if (skill < 0 || skill >= MAX_SKILLS) return;
    Line(*this, "Skill(%s): You have learned a new ability! The ability level is %d%%.", SkillName(*this, skill),
         mastery);
    SetMastery(*this, skill, mastery);
    PlaySoundEffect('E', 23, 0, 0);
}

// Compares the new mastery with the known one to decide between gain, loss and no change. With no
// change there is no line and no sound, but the player's old floating texts are still removed.
void CGame::Notify_SkillMasteryChanged(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int skill = notice.U16(6);
    const int mastery = notice.U16(8);
    RemoveFloatingTexts(playerObjectId);
    // The number is unsigned, so only the upper bound needs a test.
    if (skill >= MAX_SKILLS) return;

    const CSkill* config = SkillConfig(*this, skill);
    // Must be read before SetMastery overwrites it at the end. The skill's record is preferred,
    // and the plain table stands in when there is none.
    const int before = config ? config->mastery : skillMastery[skill];
    if (mastery > before) {
        // A gap of exactly 8000 ms still continues the burst.
        const bool burstGoesOn = gameFrameTime - ::skillGainTime[skill] <= GAIN_BURST_MS;
        // Adds up the gains of one burst. From 40 to 42 after a long pause gives 2; a rise to 43
        // five seconds later gives 3; the next gain after more than 8 seconds starts again from
        // its own amount.
        skillGainSum[skill] = (burstGoesOn ? skillGainSum[skill] : 0) + (mastery - before);
        ::skillGainTime[skill] = gameFrameTime;
        // A gain starts the progress towards the next one at zero; a loss leaves it alone.
        skillProgress[skill] = 0;
    }

    const char* name = SkillName(*this, skill);
    char text[LINE_SIZE];
    if (mastery > before) {
        Line(*this, "Skill %s: increased by %d%%.", name, mastery - before);
        PlaySoundEffect('E', 23, 0, 0);
        std::snprintf(text, sizeof text, "%s +%d%%", name, mastery - before);
        ShowPlayerFloatingText(MSGKIND_SKILL_CHANGE, text);
    } else if (mastery < before) {
        Line(*this, "Skill %s: decreased by %d%%.", name, before - mastery);
        PlaySoundEffect('E', 24, 0, 0);
        std::snprintf(text, sizeof text, "%s -%d%%", name, before - mastery);
        ShowPlayerFloatingText(MSGKIND_SKILL_CHANGE, text);
    }
    SetMastery(*this, skill, mastery);
}

// Sets the flag that belongs to the effect, if it has one, and shows its line. Effects without a
// flag only show the line.
void CGame::Notify_EffectStarted(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const MagicEffect* effect = FindEffect(notice.I16(6), notice.U16(8));
    if (!effect) return;
    // The illusion's flag is the object id, which the capture of its look sets.
    if (int* flag = EffectFlagField(*this, effect->flag); flag && effect->flag != EffectFlag::Illusion) *flag = 1;
    NoticeLine(effect->started);
    // The object id at offset 12 is read for the illusion only.
    if (effect->flag == EffectFlag::Illusion) CaptureIllusionLook(notice.U16(12));
}

// Finds the same row as the start did and undoes its flag. The illusion's flag is cleared here
// like the others, although the start does not set it directly.
void CGame::Notify_EffectEnded(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const MagicEffect* effect = FindEffect(notice.I16(6), notice.U16(8));
    if (!effect) return;
    // Only a poisoning that the client knew of is reported cured.
    if (effect->flag == EffectFlag::Poisoned && !poisoned) return;
    if (int* flag = EffectFlagField(*this, effect->flag)) *flag = 0;
    NoticeLine(effect->ended);
}

void CGame::Notify_SkillUseResult(const uint8_t* payload, int length) {
    switch (CMessageReader(payload, length).U16(6)) {
        case 1:
            NoticeLine("You succeeded in using the ability!");
            break;
        case 0:
            NoticeLine("You failed the ability attempt.");
            break;
        default:
            break;
    }
    // Cleared for any result, including unknown ones, so the client does not stay in the state of
    // using a skill.
    usingSkill = 0;
}

void CGame::Notify_SkillInUse(const uint8_t* payload, int length) {
    activeSkill = CMessageReader(payload, length).I16(6);
    // The answer has arrived, so the mark is taken away and the dialog no longer counts as
    // waiting.
    dialogs[DLG_SKILL_LIST].v[SKILL_REQUEST_SLOT] = 0;
}

void CGame::Notify_SpecialAbilityReady(const uint8_t*, int) {
    // Sound and line come only on the change from 0. Repeated messages are silent until the
    // run-out status has set the flag back to 0.
    if (specialAbilityReady == 0) {
        PlaySoundEffect('E', 30, 5, 0);
        NoticeLine("You can now use a special ability!");
    }
    specialAbilityReady = 1;
}

// One message with five states, chosen by the value at 6: used, set, run out, released, and one
// that only plays a sound. The ability at 8 and the seconds at 10 are read for all, though not
// every state uses them.
void CGame::Notify_SpecialAbilityStatus(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int ability = notice.U16(8);
    const int seconds = notice.I16(10);
    switch (notice.U16(6)) {
        case 1: {
            PlaySoundEffect('E', 35, 0, 0);
            NoticeLine("Use special ability!");
            if (ability == ABILITY_INCANTATION) {
                // Whole minutes are shown only above 90 seconds: 90 appears as "90 seconds", 150
                // as "2 minutes".
                if (seconds > 90) {
                    Line(*this, "You cast a powerfull incantation, you can't use it again before %d minutes.",
                         seconds / 60);
                } else {
                    Line(*this, "You cast a powerfull incantation, you can't use it again before %d seconds.", seconds);
                }
            } else if (const SpecialAbility* entry = FindAbility(ability)) {
                Line(*this, entry->used, seconds);
            }
            break;
        }
        case 2:
            // Compared before the new type is stored below. The same ability reported again
            // updates time and seconds without sound or text.
            if (ability != specialAbilityType) {
                PlaySoundEffect('E', 34, 0, 0);
                NoticeLine("Special ability has been set!");
                if (const SpecialAbility* entry = FindAbility(ability)) {
                    // The limit is 60 here and not 90 as in the other lines, so 60 seconds appear
                    // as 1Min and 59 as 59Sec.
                    if (seconds >= 60) {
                        Line(*this, entry->setMinutes, seconds / 60);
                    } else {
                        Line(*this, entry->setSeconds, seconds);
                    }
                }
            }
            // The seconds count from the arrival of this notice, so time and duration are stored
            // together.
            specialAbilityTime = notifyTime;
            specialAbilityType = ability;
            specialAbilitySeconds = seconds;
            break;
        case 3:
            specialAbilityReady = 0;
            specialAbilityTime = notifyTime;
            // Zero stands for the standard wait of 20 minutes; any other value is taken as the
            // wait itself.
            if (seconds == 0) {
                specialAbilitySeconds = ABILITY_RUN_OUT_SECONDS;
                NoticeLine("Special ability has run out! Will be available in 20 minutes.");
            } else {
                specialAbilitySeconds = seconds;
                if (seconds > 90) {
                    Line(*this, "Special ability has run out! Will be available in %d minutes.", seconds / 60);
                } else {
                    Line(*this, "Special ability has run out! Will be available in %d seconds.", seconds);
                }
            }
            break;
        case 4:
            NoticeLine("Special ability has been released.");
            // Type 0 means no ability, so setting the same one again later counts as a change and
            // is announced.
            specialAbilityType = 0;
            break;
        case 5:
            PlaySoundEffect('E', 52, 0, 0);
            break;
        default:
            break;
    }
}

// Replaces the learned spells and all masteries at once, without lines or sounds. The length is
// checked for both tables first, so a short message cannot leave one new and the other old.
void CGame::Notify_MagicSkillTables(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    // Tables that did not arrive whole are not applied.
    if (!notice.Contains(6, MAX_MAGIC + MAX_SKILLS)) return;
    notice.Bytes(6, MAX_MAGIC, spellLearned);
    for (int skill = 0; skill < MAX_SKILLS; ++skill) {
        // The masteries lie behind the spell bytes: 106 is 6 plus 100, so the offset must move if
        // the spell table changes its size.
        const uint8_t mastery = notice.U8(106 + skill);
        skillMastery[skill] = mastery;
        if (CSkill* config = SkillConfig(*this, skill)) config->mastery = static_cast<int8_t>(mastery);
    }
}

// Stores when the effect runs out, not how long it lasts; EffectEnded sets the expiry back to 0.
void CGame::Notify_TimedEffect(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int type = notice.U16(6);
    if (type >= TIMED_EFFECT_COUNT) return;
    // The duration comes in seconds and the clock runs in milliseconds: 30 seconds add 30000. The
    // largest 16-bit duration gives 65535000, which fits in 32 bits.
    timedEffectExpiry[type] = notifyTime + static_cast<uint32_t>(notice.U16(10)) * 1000u;
    timedEffectLevel[type] = static_cast<int16_t>(notice.U16(8));
}

void CGame::Notify_SkillProgress(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int skill = notice.I16(6);
    if (skill < 0 || skill >= MAX_SKILLS) return;
    const int32_t percent = notice.I32(8);
    // Limited to 0..100 before it is narrowed to a byte; without that, 300 would be stored as 44.
    skillProgress[skill] = static_cast<uint8_t>(percent < 0 ? 0 : (percent > 100 ? 100 : percent));
}
