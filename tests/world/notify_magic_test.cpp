// Notices about spells, skills, magic effects and special abilities, fed through the
// game-message dispatcher.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/dialog_box.h"
#include "core/skill.h"
#include "host/clock.h"
#include "notice_fixture.h"
#include "world/notify_tables.h"

namespace {

using Texts = std::vector<std::string>;

// The helpers each build one notice from field offsets and send it through Dispatch, so a test
// reads like the list of messages a server would send. Results are then read back from three
// places: the fields of game, the loose tables such as skillProgress, and the logged chat lines
// and sounds. The two logs behave differently: Sounds empties its log when read, while lines pile
// up until ClearLines, so a test that skips either step sees leftovers from earlier notices.
class MagicNoticeTest : public qvtest::NoticeTest {
protected:
    // The base set-up has to run first. The tables below are not reached through game, so they are
    // zeroed here; otherwise a gain sum or an expiry left by one test would change what the next
    // one expects, such as the first gain giving a sum of exactly 1.
    void SetUp() override {
        NoticeTest::SetUp();
        EnableSound();
        std::memset(skillProgress, 0, sizeof skillProgress);
        std::memset(skillGainSum, 0, sizeof skillGainSum);
        std::memset(::skillGainTime, 0, sizeof ::skillGainTime);
        std::memset(timedEffectExpiry, 0, sizeof timedEffectExpiry);
        std::memset(timedEffectLevel, 0, sizeof timedEffectLevel);
    }
    // Fills one skill slot in both places the handlers update: the CSkill behind skillConfigs and
    // the byte in skillMastery. The slot owns the object, so filling the same number again deletes
    // the earlier one and leaves any reference returned for it dangling. The number must lie
    // inside the table, and the name with its terminator must fit CSkill's array, as strcpy checks
    // neither.
    CSkill& PutSkill(int number, const char* name, int mastery) {
        delete game->skillConfigs[number];
        auto* skill = new CSkill;
        std::strcpy(skill->name, name);
        skill->mastery = mastery;
        game->skillConfigs[number] = skill;
        game->skillMastery[number] = static_cast<uint8_t>(mastery);
        return *skill;
    }
    // The second field is the new mastery itself, not the gain; the handler works out the
    // difference from what the skill held before.
    void Mastery(int skill, int mastery) {
        Dispatch(Notice(NOTE_SKILL_MASTERY_CHANGED, 10).U16(6, skill).U16(8, mastery));
    }
    // Serves both the start and the end of an effect, which share one layout. The object id at
    // offset 12 matters for the illusion effect and is left at 0 elsewhere.
    void Effect(uint16_t subType, int type, int level, int objectId = 0) {
        Dispatch(Notice(subType, 14).U16(6, type).U16(8, level).U16(12, objectId));
    }
    // The kind picks the event: 1 is a use, 2 a newly set ability, 3 one that has run out, 4 a
    // release. The meaning of the seconds follows from it.
    void Ability(int kind, int ability, int seconds) {
        Dispatch(Notice(NOTE_SPECIAL_ABILITY_STATUS, 12).U16(6, kind).U16(8, ability).U16(10, seconds));
    }
    // Takes the first text found in the pool without looking at whose it is, so it is the player's
    // text only as long as nothing else in the test has one. An empty result means no text is
    // held.
    std::string PlayerText() const {
        for (const CMsg* m : game->floatingTexts) {
            if (m && m->text) return m->text;
        }
        return "";
    }
};

TEST_F(MagicNoticeTest, SpellsLearnedAndRefused) {
    // The name is 30 letters long and starts at offset 7, so it ends on the last of the 37 bytes
    // with no terminator after it. The handler has to stop at the end of the field by itself.
    Dispatch(Notice(NOTE_SPELL_LEARNED, 37).U8(6, 99).Str(7, "Abcdefghijklmnopqrstuvwxyz0123"));
    EXPECT_EQ(game->spellLearned[99], 1);
    EXPECT_EQ(Lines(), Texts{"Magic(Abcdefghijklmnopqrstuvwxyz0123): learned!"});
    EXPECT_EQ(Sounds(), Texts{"E23"});

    // A number outside the spell table (100 and up read as negative bytes) is ignored.
    ClearLines();
    Dispatch(Notice(NOTE_SPELL_LEARNED, 37).U8(6, 100).Str(7, "Far"));
    Dispatch(Notice(NOTE_SPELL_LEARNED, 37).U8(6, 0xFF).Str(7, "Far"));
    EXPECT_TRUE(Lines().empty());

    // The value at offset 38 picks the wording. With 1 a single line blames gold or Int and the 50
    // goes unused; with 0 a second line names the 50 as the INT to exceed.
    Dispatch(Notice(NOTE_SPELL_LEARN_FAILED, 46).Str(8, "Fire").U32(38, 1).U32(42, 50));
    Dispatch(Notice(NOTE_SPELL_LEARN_FAILED, 46).Str(8, "Ice").U32(38, 0).U32(42, 50));
    EXPECT_EQ(Lines(), (Texts{"Magic (Fire) :You failed learning magic! Insufficient Gold or Int .",
                              "Magic (Ice): You failed learning!", "INT must be more than 50 to learn."}));
}

TEST_F(MagicNoticeTest, SkillLearnedSetsBothMasteries) {
    CSkill& mining = PutSkill(5, "Mining", 0);
    // The new level must reach both the CSkill and the skillMastery byte, which start at 0 here so
    // that a missed one shows.
    Dispatch(Notice(NOTE_SKILL_LEARNED, 8).U8(6, 5).U8(7, 20));
    EXPECT_EQ(mining.mastery, 20);
    EXPECT_EQ(game->skillMastery[5], 20);
    EXPECT_EQ(Lines(), Texts{"Skill(Mining): You have learned a new ability! The ability level is 20%."});
    EXPECT_EQ(Sounds(), Texts{"E23"});

    ClearLines();
    // Skill 59 is the last slot, so 60 is the first number past the end. 0xFF is outside whether
    // the byte is read as 255 or as -1.
    Dispatch(Notice(NOTE_SKILL_LEARNED, 8).U8(6, 60).U8(7, 20));
    Dispatch(Notice(NOTE_SKILL_LEARNED, 8).U8(6, 0xFF).U8(7, 20));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(MagicNoticeTest, MasteryGainsAddUpWithinABurst) {
    // The floating text is kept only when a map cell holds the player, so without this PlayerText
    // would stay empty.
    PlaceObject(game->playerObjectId, 99, 117);
    CSkill& fencing = PutSkill(12, "Fencing", 30);
    const uint32_t start = 1000000;
    game->gameFrameTime = start;
    Mastery(12, 31);
    EXPECT_EQ(skillGainSum[12], 1);
    EXPECT_EQ(Lines(), Texts{"Skill Fencing: increased by 1%."});
    EXPECT_EQ(Sounds(), Texts{"E23"});
    EXPECT_EQ(PlayerText(), "Fencing +1%");
    EXPECT_EQ(fencing.mastery, 31);
    EXPECT_EQ(game->skillMastery[12], 31);

    // A gain in mastery clears the progress towards the next one; 70 makes that reset visible.
    skillProgress[12] = 70;
    game->gameFrameTime = start + 5000;
    Mastery(12, 32);
    // This gain comes 5000 ms after the first, so it joins the burst: 1 + 1 = 2. It also moves
    // skillGainTime forward, so the wait is counted from the latest gain, not from the first.
    EXPECT_EQ(skillGainSum[12], 2);
    EXPECT_EQ(skillProgress[12], 0);
    EXPECT_EQ(::skillGainTime[12], start + 5000);
    // Now 10000 ms have passed since the gain at start + 5000. That is long enough to end the
    // burst, and the sum starts over at 1 instead of reaching 3.
    game->gameFrameTime = start + 15000;
    Mastery(12, 33);
    EXPECT_EQ(skillGainSum[12], 1);

    // A fall shows its size; the burst is left alone.
    fencing.mastery = 40;
    ClearLines();
    // Read only to drop the sounds of the two gains above, so that the fall is checked alone.
    Sounds();
    // Only the CSkill was raised to 40; skillMastery still holds 33. A fall of 3 therefore shows
    // that the difference is taken from the CSkill, since against 33 the same notice would be a
    // rise of 4.
    Mastery(12, 37);
    EXPECT_EQ(Lines(), Texts{"Skill Fencing: decreased by 3%."});
    EXPECT_EQ(Sounds(), (Texts{"E24"}));
    EXPECT_EQ(PlayerText(), "Fencing -3%");
    EXPECT_EQ(skillGainSum[12], 1);
    EXPECT_EQ(game->skillMastery[12], 37);

    // The same value: nothing but the player's texts removed.
    ClearLines();
    Mastery(12, 37);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(PlayerText(), "");

    // Skills outside the table only remove the texts.
    Mastery(60, 5);
    Mastery(0xFFFF, 5);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(MagicNoticeTest, ProgressTablesAndTimedEffects) {
    // Percentages are clamped to 0..100 before they are stored, with 150 becoming 100 and -5
    // becoming 0. Slot 59 checks that the last entry is still accepted.
    const struct {
        int skill;
        int32_t percent;
        int stored;
    } progress[] = {{3, 150, 100}, {3, -5, 0}, {59, 42, 42}};
    for (const auto& p : progress) {
        Dispatch(Notice(NOTE_SKILL_PROGRESS, 12).U16(6, p.skill).U32(8, static_cast<uint32_t>(p.percent)));
        EXPECT_EQ(skillProgress[p.skill], p.stored) << p.percent;
    }
    // Nothing is compared after these two. They pass by not writing outside the 60 entries, which
    // a sanitizer build would report.
    Dispatch(Notice(NOTE_SKILL_PROGRESS, 12).U16(6, 60).U32(8, 9));
    Dispatch(Notice(NOTE_SKILL_PROGRESS, 12).U16(6, 0xFFFF).U32(8, 9));

    host::SetClock(500000);
    Dispatch(Notice(NOTE_TIMED_EFFECT, 12).U16(6, 17).U16(8, 2).U16(10, 30));
    // The duration arrives in seconds and is stored as an absolute time in milliseconds: 500000 +
    // 30 * 1000 = 530000.
    EXPECT_EQ(timedEffectExpiry[17], 530000u);
    EXPECT_EQ(timedEffectLevel[17], 2);
    Dispatch(Notice(NOTE_TIMED_EFFECT, 12).U16(6, 64).U16(8, 2).U16(10, 30));
    // Slot 63 is the last one, and 64 above is ignored. The longest duration must be read as
    // unsigned: as -1 it would give an expiry of 499000, already in the past.
    Dispatch(Notice(NOTE_TIMED_EFFECT, 12).U16(6, 63).U16(8, 1).U16(10, 0xFFFF));
    EXPECT_EQ(timedEffectExpiry[63], 500000u + 65535u * 1000u);

    PutSkill(7, "Fishing", 1);
    kit::Payload tables = Notice(NOTE_MAGIC_SKILL_TABLES, 166);
    // After the 6-byte head come 100 spell bytes and then 60 skill bytes, 166 in all, so skill n
    // sits at 106 + n.
    tables.U8(6 + 4, 1).U8(6 + 99, 1).U8(106 + 7, 0xC8).U8(106 + 59, 44);
    Dispatch(tables);
    EXPECT_EQ(game->spellLearned[4], 1);
    EXPECT_EQ(game->spellLearned[99], 1);
    EXPECT_EQ(game->spellLearned[5], 0);
    EXPECT_EQ(game->skillMastery[7], 0xC8);
    // The same byte 0xC8 is 200 in the unsigned skillMastery, but the CSkill keeps it in a signed
    // byte, where it reads 200 - 256 = -56.
    EXPECT_EQ(game->skillConfigs[7]->mastery, -56);
    EXPECT_EQ(game->skillMastery[59], 44);
    // Tables cut short are not applied.
    tables.U8(6 + 4, 0);
    // One byte short of the 166 needed. Spell 4 was switched to 0 in the payload first, so its
    // staying 1 in game shows that not even the part that did arrive was applied.
    tables.bytes.resize(165);
    Dispatch(tables);
    EXPECT_EQ(game->spellLearned[4], 1);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(MagicNoticeTest, EffectsStartAndEnd) {
    // Each row is a type and level pair with both its lines and, where the client keeps one, the
    // state flag it switches. Several pairs can share a flag: Hold Person and Paralysis both use
    // movementHeld. A null flag means the row checks only lines and timer.
    const struct {
        int type;
        int level;
        const char* started;
        const char* ended;
        int CGame::*flag;
    } effects[] = {
        {11, 1, "You are completely protected from arrows!", "Protection from arrows has vanished.", nullptr},
        {11, 2, "You are protected from magic!", "Protection from magic has vanished.", nullptr},
        {11, 3, "Defense ratio increased by a magic shield!", "Defense shield effect has vanished.", nullptr},
        {11, 4, "Defense ratio increased by a magic shield!", "Defense shield effect has vanished.", nullptr},
        {11, 5, "You are completely protected from magic!", "Absolute Magic Protection has been vanished.", nullptr},
        {12, 1, "You were bounded by a Hold Person spell! Unable to move!", "Hold person magic effect has vanished.",
         &CGame::movementHeld},
        {12, 2, "You were bounded by a Paralysis spell! Unable to move!", "Paralysis magic effect has vanished.",
         &CGame::movementHeld},
        {13, 1, "You are now invisible, no one can see you!", "Invisibility magic effect has vanished.", nullptr},
        {16, 1, "No one understands you because of language confusion magic!",
         "Language confuse magic effect has vanished.", nullptr},
        {16, 2, "Confusion magic casted, impossible to determine player allegience.", "Confusion magic has vanished.",
         &CGame::allegianceHidden},
        {16, 4, "You are thrown into confusion, and you are flustered yourself.", "At last, you gather your senses.",
         &CGame::confused},
        {17, 9, "You were poisoned!", "Poisoning cured!", &CGame::poisoned},
        {18, 1, "Berserk Magic Casted!", "Berserk mode released.", nullptr},
        {20, 1, "Transformation magic effect, you have been transformed as a monster",
         "Transformation magic effect released.", nullptr},
        {23, 7, "You have been frozen! Your movement decreases to 50%.", "Freeze effect released.", nullptr},
    };
    for (const auto& e : effects) {
        ClearLines();
        // A marker value: the start of an effect must leave the timer alone, as NOTE_TIMED_EFFECT
        // sets it separately, while the end must zero it.
        timedEffectExpiry[e.type] = 123;
        Effect(NOTE_EFFECT_STARTED, e.type, e.level);
        if (e.flag) {
            EXPECT_EQ(game->*e.flag, 1) << e.started;
        }
        EXPECT_EQ(timedEffectExpiry[e.type], 123u);
        Effect(NOTE_EFFECT_ENDED, e.type, e.level);
        if (e.flag) {
            EXPECT_EQ(game->*e.flag, 0) << e.ended;
        }
        EXPECT_EQ(timedEffectExpiry[e.type], 0u);
        EXPECT_EQ(Lines(), (Texts{e.started, e.ended}));
    }

    // Pairs outside the table change nothing but the ended effect's timer.
    ClearLines();
    // Set beforehand to show that ending type 12 at the unlisted level 3 does not free the player,
    // although timer 12 is still cleared. Type 0xFFFF must not be used as an index into the
    // timers.
    game->movementHeld = 1;
    timedEffectExpiry[12] = 5;
    Effect(NOTE_EFFECT_STARTED, 12, 3);
    Effect(NOTE_EFFECT_ENDED, 12, 3);
    Effect(NOTE_EFFECT_STARTED, 0xFFFF, 1);
    Effect(NOTE_EFFECT_ENDED, 0xFFFF, 1);
    EXPECT_EQ(game->movementHeld, 1);
    EXPECT_EQ(timedEffectExpiry[12], 0u);
    // The end of a poisoning the client did not know of says nothing.
    game->poisoned = 0;
    Effect(NOTE_EFFECT_ENDED, 17, 1);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(MagicNoticeTest, IllusionCapturesTheCastersLook) {
    PlaceObject(4321, 100, 118);
    // illusionActive holds the caster's object id instead of a plain 1. The caster is placed on
    // the map first so that there is a look to copy; the ending notice below carries id 0 and
    // still clears it.
    Effect(NOTE_EFFECT_STARTED, 16, 3, 4321);
    EXPECT_EQ(Lines(), Texts{"Illusion magic casted, impossible to tell who is who!"});
    EXPECT_EQ(game->illusionActive, 4321);
    EXPECT_STREQ(game->illusionName, "Someone");
    Effect(NOTE_EFFECT_ENDED, 16, 3);
    EXPECT_EQ(game->illusionActive, 0);
    EXPECT_EQ(Lines().back(), "Illusion magic has vanished.");
}

TEST_F(MagicNoticeTest, SkillUseAndSkillInUse) {
    const struct {
        int result;
        Texts lines;
    } results[] = {{1, {"You succeeded in using the ability!"}}, {0, {"You failed the ability attempt."}}, {2, {}}};
    for (const auto& r : results) {
        ClearLines();
        // Raised before every result, since each answer must release it, even the unknown result 2
        // that prints nothing. Otherwise the client would go on believing a skill is in use.
        game->usingSkill = 1;
        Dispatch(Notice(NOTE_SKILL_USE_RESULT, 8).U16(6, r.result));
        EXPECT_EQ(Lines(), r.lines);
        EXPECT_EQ(game->usingSkill, 0);
    }
    game->dialogs[DLG_SKILL_LIST].v[17] = 1;
    // The skill number is read as signed, so 0xFFFF becomes -1, no active skill. The same notice
    // clears v[17] of the skill list.
    Dispatch(Notice(NOTE_SKILL_IN_USE, 8).U16(6, 0xFFFF));
    EXPECT_EQ(game->activeSkill, -1);
    EXPECT_EQ(game->dialogs[DLG_SKILL_LIST].v[17], 0);
}

TEST_F(MagicNoticeTest, SpecialAbilityReadyAndUsed) {
    game->specialAbilityReady = 0;
    Dispatch(NOTE_SPECIAL_ABILITY_READY);
    // The second notice finds specialAbilityReady already 1 and stays quiet, hence one line and
    // one sound for two notices.
    Dispatch(NOTE_SPECIAL_ABILITY_READY);
    EXPECT_EQ(Lines(), Texts{"You can now use a special ability!"});
    EXPECT_EQ(Sounds(), Texts{"E30"});
    EXPECT_EQ(game->specialAbilityReady, 1);

    // Every use gives the general line, followed by one for the ability if it has its own; 6 has
    // none. Ability 55 switches units: 90 is told in seconds, 120 as 120 / 60 = 2 minutes. Seconds
    // are signed here, so 0xFFFF shows as -1.
    const struct {
        int ability;
        int seconds;
        Texts lines;
    } used[] = {
        {1, 10, {"Use special ability!", "Decrease enemy's HP by 50%! Lasts 10 seconds!"}},
        {5, 3, {"Use special ability!", "Earn same HP as you decrease enemy's HP! During 3Sec!"}},
        {52, 7, {"Use special ability!", "You are untouchable for 7 seconds!"}},
        {55, 90, {"Use special ability!", "You cast a powerfull incantation, you can't use it again before 90 seconds."}},
        {55, 120, {"Use special ability!", "You cast a powerfull incantation, you can't use it again before 2 minutes."}},
        {6, 10, {"Use special ability!"}},
        {2, 0xFFFF, {"Use special ability!", "Freeze enemy! Lasts -1 seconds!"}},
    };
    for (const auto& u : used) {
        ClearLines();
        Ability(1, u.ability, u.seconds);
        EXPECT_EQ(Lines(), u.lines) << u.ability;
        EXPECT_EQ(Sounds(), Texts{"E35"});
    }
}

TEST_F(MagicNoticeTest, SpecialAbilitySetRunOutReleased) {
    host::SetClock(777000);
    game->specialAbilityType = 0;
    // The type was 0, so 3 is a change and is announced. The wait of 120 seconds is told as 2Min,
    // while the 59 used further down stays in seconds. The moment is taken from the host clock.
    Ability(2, 3, 120);
    EXPECT_EQ(Lines(), (Texts{"Special ability has been set!", "Ability that paralyzes enemy: Can use after 2Min"}));
    EXPECT_EQ(Sounds(), Texts{"E34"});
    EXPECT_EQ(game->specialAbilityType, 3);
    EXPECT_EQ(game->specialAbilitySeconds, 120);
    EXPECT_EQ(game->specialAbilityTime, 777000u);

    // The same ability again: stored quietly.
    ClearLines();
    host::SetClock(778000);
    // Only the announcement depends on a change of type; the seconds and the time are refreshed in
    // any case.
    Ability(2, 3, 59);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(game->specialAbilitySeconds, 59);
    EXPECT_EQ(game->specialAbilityTime, 778000u);

    Ability(2, 50, 59);
    // Ability 55 differs from 50, so the general line appears again, but it has no description
    // line to follow.
    Ability(2, 55, 300);
    EXPECT_EQ(Lines(), (Texts{"Special ability has been set!", "Ability that exhausts enemy's weapon: Can use after 59Sec",
                              "Special ability has been set!"}));

    // Zero seconds stands for the default of 1200, told as 20 minutes. Up to 90 the wait is told
    // in seconds; from 91 in whole minutes, rounded down, so 91 / 60 gives 1.
    const struct {
        int seconds;
        int stored;
        const char* line;
    } runOut[] = {
        {0, 1200, "Special ability has run out! Will be available in 20 minutes."},
        {90, 90, "Special ability has run out! Will be available in 90 seconds."},
        {91, 91, "Special ability has run out! Will be available in 1 minutes."},
    };
    for (const auto& r : runOut) {
        ClearLines();
        game->specialAbilityReady = 1;
        Ability(3, 0, r.seconds);
        EXPECT_EQ(Lines(), Texts{r.line});
        EXPECT_EQ(game->specialAbilityReady, 0);
        EXPECT_EQ(game->specialAbilitySeconds, r.stored);
    }

    ClearLines();
    Sounds();
    Ability(4, 0, 0);
    EXPECT_EQ(game->specialAbilityType, 0);
    // Kinds 5 and 6 must add neither a line nor a sound: the three calls together leave a single
    // release message and a single E52.
    Ability(5, 0, 0);
    Ability(6, 1, 1);
    EXPECT_EQ(Lines(), Texts{"Special ability has been released."});
    EXPECT_EQ(Sounds(), Texts{"E52"});
}

// Notices cut anywhere read nothing past their end.
TEST_F(MagicNoticeTest, ShortNoticesAreHarmless) {
    const uint16_t subTypes[] = {NOTE_SPELL_LEARNED,      NOTE_SPELL_LEARN_FAILED,     NOTE_SKILL_LEARNED,
                                 NOTE_SKILL_MASTERY_CHANGED, NOTE_EFFECT_STARTED,      NOTE_EFFECT_ENDED,
                                 NOTE_SKILL_USE_RESULT,   NOTE_SKILL_IN_USE,           NOTE_SPECIAL_ABILITY_STATUS,
                                 NOTE_MAGIC_SKILL_TABLES, NOTE_TIMED_EFFECT,           NOTE_SKILL_PROGRESS};
    for (uint16_t subType : subTypes) {
        // Cut inside the head: read without reaching past it (the sanitizer build sees it).
        for (size_t length = 4; length < 6; ++length) Dispatch(Notice(subType, length));
        // Cut inside the fields: every missing field reads as zero, so the notice says what the
        // same notice with zero fields says.
        for (size_t length = 6; length < 12; ++length) {
            SCOPED_TRACE(std::to_string(subType) + " cut at " + std::to_string(length));
            ClearLines();
            Dispatch(Notice(subType, length));
            const auto cut = Lines();
            ClearLines();
            // This one is long enough to hold the fields of the other subtypes, but not the 166
            // bytes of NOTE_MAGIC_SKILL_TABLES, which must stay silent at both lengths. It runs
            // after the cut notice on the same game, so the comparison relies on the first one not
            // changing what the second says.
            Dispatch(Notice(subType, 64));
            EXPECT_EQ(cut, Lines());
        }
    }
}

}  // namespace
