// The notification dispatcher: sub-types outside the catalogue, the notices handled in full by
// the dispatcher (lines, banners, stored values, sounds), the home-town rule, and notices cut
// short at every length.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "kit/fake_sockets.h"
#include "notice_fixture.h"
#include "world/notify_tables.h"

namespace {

using Texts = std::vector<std::string>;

using NotifyDispatchTest = qvtest::NoticeTest;

// Unknown sub-types are held to the strictest test, a byte-for-byte comparison of the whole game
// object. Data reached through its pointers is not part of that copy; only the pointers themselves
// are compared.
TEST_F(NotifyDispatchTest, SubTypesOutsideTheCatalogueChangeNothing) {
    // Below and above the range, inside it but not listed, and a message too short for a sub-type.
    const uint16_t ignored[] = {0x0A05, 0x0C04, 0x0A0A, 0x0B00, 0x0B04, 0x0BF7, 0xFFFF, 0};
    auto before = std::make_unique<unsigned char[]>(sizeof(CGame));
    for (uint16_t subType : ignored) {
        SCOPED_TRACE(subType);
        // Taken afresh for each sub-type, so a difference belongs to the one named in the trace.
        std::memcpy(before.get(), static_cast<void*>(game), sizeof(CGame));
        Dispatch(Notice(subType, 40));
        EXPECT_EQ(std::memcmp(before.get(), static_cast<void*>(game), sizeof(CGame)), 0);
    }
    const kit::Payload head = Notice(NOTE_BAG_FULL);
    // Five bytes end in the middle of the sub-type. Had it been read anyway, the full-bag notice
    // would have printed its two lines. DispatchNotify is called directly because the length given
    // here is shorter than the payload.
    game->DispatchNotify(head.Data(), 5);
    EXPECT_TRUE(Lines().empty());
}

// These notices need no fields beyond the sub-type. Each must produce exactly its own lines, in
// the lower list, and leave the upper list empty.
TEST_F(NotifyDispatchTest, FixedLineNotices) {
    const struct {
        uint16_t subType;
        Texts lines;
    } cases[] = {
        {NOTE_BAG_FULL, {"You can't carry anymore items.", " Your bag is full."}},
        {NOTE_WAREHOUSE_FULL, {"You cannot deposit items any more."}},
        {NOTE_TRAVELER_LEVEL_CAP, {"Travelers cannot level up to 20. Become a citizen."}},
        {NOTE_FORCED_RECALL, {"Time has run out, you are forced to recall"}},
        {NOTE_STAFF_COMMAND_REFUSED, {"You can't use the administrative command."}},
        {NOTE_ALCHEMY_BAD_INGREDIENTS, {"Incorrect ingredients to mix the potion."}},
        {NOTE_ALCHEMY_LEVEL_TOO_LOW, {"Your alchemy level is too low to mix the potion."}},
        {NOTE_ALCHEMY_FAILED, {"You failed on mixing a potion."}},
        {NOTE_ALCHEMY_SUCCESS, {"You successfully mixed a potion!"}},
        {NOTE_FLAG_PLACE_REFUSED, {"You can't place flags here!"}},
        {NOTE_GUILDMASTER_ONLY, {"You don't have rights to use guildmaster command."}},
        {NOTE_GUILDSMAN_BANISHED, {"You succeeded in banishing guildsman."}},
        {NOTE_NOT_GUILD_MEMBER, {"He is not your guild member."}},
        {NOTE_FARMING_LIMIT, {"You cannot farm any more."}},
        {NOTE_FARMING_SKILL_TOO_LOW, {"Farming is not possible with your current farming skill."}},
        {NOTE_NOT_FARMING_AREA, {"This is not an area to farm."}},
        {NOTE_SLATE_COMPLETED, {"The ancient prophecy slate is completed."}},
        {NOTE_SLATES_BROKEN, {"The slates are broken with a sharp clink."}},
        {NOTE_RECALL_FORBIDDEN, {"You can not recall in this map."}},
        {NOTE_EVENT_FORCED_RECALL, {"You are recalled by force, because the Glimmerton is started."}},
        {NOTE_DRAW_BLANK, {"You draw a blank. Please try again next time.."}},
        {NOTE_ANGEL_RECEIVED, {"You have received the Tutelary Angel."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subType);
        ClearLines();
        Dispatch(c.subType);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_TRUE(UpperLines().empty());
        // The last row is the newest one. For a notice of two lines this looks at the second.
        EXPECT_EQ(game->bottomEventLines[EVENT_LINES_PER_LIST - 1].colour, 10);
    }
}

TEST_F(NotifyDispatchTest, FixedBannerNotices) {
    const struct {
        uint16_t subType;
        std::string text;
    } cases[] = {
        {NOTE_PORTAL_OPENED, "The portal to the Glimmerton is opened."},
        {NOTE_PORTAL_CLOSED, "The portal to the Glimmerton is closed."},
        {NOTE_HOLY_WAR_TELEPORT_OPEN,
         "Teleport to Sunderwar field is available from now. Magic casting is forbidden until real battle."},
        {NOTE_HOLY_WAR_CLOSED, "Sunderwar holy war has been closed."},
        {NOTE_HOLY_WAR_RECALL, "Characters will be recalled by force as Sunderwar begins."},
        {NOTE_HOLY_WAR_BATTLE_STARTED, "Sunderwar real battle has been started form now on."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subType);
        // Wiped before each notice, so that a banner left from the previous case cannot pass for
        // the new one.
        std::memset(game->topMessage, 0, sizeof game->topMessage);
        Dispatch(c.subType);
        // The banner's field keeps what fits of the text.
        EXPECT_EQ(std::string(game->topMessage), c.text.substr(0, sizeof game->topMessage - 1));
        // These banners stay for 10 seconds, while the crusade alert further down gets 5. A banner
        // adds no event line.
        EXPECT_EQ(game->topMessageSeconds, 10);
        EXPECT_TRUE(Lines().empty());
    }
}

// One notice handled by the dispatcher: the state before, the notice, and what must follow.
struct StoredCase {
    // Shown with a failure, as the cases run in one loop and share the same checks.
    const char* name;
    // May be empty when the starting state does not matter; the loop tests it before calling.
    std::function<void(CGame&)> before;
    // A function rather than a finished payload, so the notice is built only when its case runs.
    std::function<kit::Payload()> notice;
    // Empty for notices whose whole effect is their line.
    std::function<void(CGame&)> check;
    // Compared as a complete list, so an empty one demands that nothing is said.
    Texts lines;
};

// One game object goes through all cases in order and only the event lines are cleared between
// them. A value left by one case is still there in the next, so a case that relies on a starting
// value has to set it in its own preparation. The timed effects live in a table outside the game
// object and carry over in the same way.
TEST_F(NotifyDispatchTest, NoticesThatStoreValuesOrAnswerInOneLine) {
    // The recall countdown shows its value divided by 20 without the remainder: 39 gives 1 minute
    // and 100 gives 5, while 19 gives 0 and -25 gives -1, both of which switch to the line without
    // a number. The name in the boss notice ends after ten characters, so the percent signs behind
    // ABCDEFGHIJ never reach the text.
    const StoredCase cases[] = {
        {"bag full ends the pending withdrawal", [](CGame& g) { g.dialogs[DLG_WAREHOUSE].mode = 3; },
         [] { return Notice(NOTE_BAG_FULL); }, [](CGame& g) { EXPECT_EQ(g.dialogs[DLG_WAREHOUSE].mode, 0); },
         {"You can't carry anymore items.", " Your bag is full."}},
        {"not enough gold releases the slot",
         [](CGame& g) {
             // The dialog is opened first because the notice has two effects, closing it and
             // releasing the slot named by the byte at 6.
             g.OpenDialog(DLG_SELL_REPAIR, 1, 0, 0, nullptr);
             g.itemInUse[7] = 1;
         },
         [] { return Notice(NOTE_NOT_ENOUGH_GOLD).U8(6, 7); },
         [](CGame& g) {
             EXPECT_EQ(g.dialogEnabled[DLG_SELL_REPAIR], 0);
             EXPECT_EQ(g.itemInUse[7], 0);
         },
         {"Not enough Gold."}},
        {"not enough gold with slot -1",
         [](CGame& g) {
             g.OpenDialog(DLG_SELL_REPAIR, 1, 0, 0, nullptr);
             // All marks are set, so a release of any slot would show. The byte 0xFF means slot
             // -1, no slot at all: the dialog still closes, but no mark may change. The case with
             // slot 50 uses the same trick for the first number past the bag.
             for (int32_t& mark : g.itemInUse) mark = 1;
         },
         [] { return Notice(NOTE_NOT_ENOUGH_GOLD).U8(6, 0xFF); },
         [](CGame& g) {
             EXPECT_EQ(g.dialogEnabled[DLG_SELL_REPAIR], 0);
             for (int32_t mark : g.itemInUse) EXPECT_EQ(mark, 1);
         },
         {"Not enough Gold."}},
        {"not enough gold with a slot past the bag", [](CGame& g) { for (int32_t& mark : g.itemInUse) mark = 1; },
         [] { return Notice(NOTE_NOT_ENOUGH_GOLD).U8(6, 50); },
         [](CGame& g) { for (int32_t mark : g.itemInUse) EXPECT_EQ(mark, 1); }, {"Not enough Gold."}},
        {"player count", nullptr, [] { return Notice(NOTE_PLAYER_COUNT).U16(6, 65535); }, nullptr,
         {"Total players connected: 65535."}},
        {"close trade confirm", [](CGame& g) { g.OpenDialog(DLG_SELL_REPAIR, 2, 0, 0, nullptr); },
         [] { return Notice(NOTE_CLOSE_TRADE_CONFIRM); },
         [](CGame& g) { EXPECT_EQ(g.dialogEnabled[DLG_SELL_REPAIR], 0); }, {}},
        {"repair done closes the sale dialog first",
         [](CGame& g) { g.OpenDialog(DLG_SELL_REPAIR, 2, 0, 0, nullptr); },
         [] { return Notice(NOTE_REPAIR_DONE).U32(6, 3).U16(10, 40); },
         [](CGame& g) { EXPECT_EQ(g.dialogEnabled[DLG_SELL_REPAIR], 0); }, {}},
        {"prize gold", nullptr, [] { return Notice(NOTE_PRIZE_GOLD).U32(6, 0xFFFFFFFB); },
         [](CGame& g) { EXPECT_EQ(g.rewardGold, -5); }, {}},
        {"super attacks widen with their sign", nullptr, [] { return Notice(NOTE_SUPER_ATTACK_COUNT).U16(6, 0xFFFE); },
         [](CGame& g) { EXPECT_EQ(g.superAttacks, -2); }, {}},
        {"enemy kills", nullptr, [] { return Notice(NOTE_ENEMY_KILL_COUNT).U32(6, 1234); },
         [](CGame& g) { EXPECT_EQ(g.enemyKills, 1234); }, {}},
        {"quest count", nullptr, [] { return Notice(NOTE_QUEST_COUNT).U16(6, 0xFFFD); },
         [](CGame& g) { EXPECT_EQ(g.questRemaining, -3); }, {}},
        {"monsters remaining", nullptr, [] { return Notice(NOTE_MONSTERS_REMAINING).U16(6, 42); }, nullptr,
         {"Rest Monster :42"}},
        {"knockback", nullptr, [] { return Notice(NOTE_KNOCKBACK).U16(6, 3).U16(8, 12); },
         [](CGame& g) {
             // A direction of 3 is stored as sent. The case after this one sends 9, which is no
             // direction and is stored as 0 instead, replacing the 4 set beforehand.
             EXPECT_EQ(g.knockbackDir, 3);
             EXPECT_EQ(g.knockbackDamage, 12);
         },
         {}},
        {"knockback toward no direction", [](CGame& g) { g.knockbackDir = 4; },
         [] { return Notice(NOTE_KNOCKBACK).U16(6, 9).U16(8, 12); }, [](CGame& g) { EXPECT_EQ(g.knockbackDir, 0); },
         {}},
        {"angel bonus", nullptr,
         [] { return Notice(NOTE_ANGEL_BONUS).U32(6, 1).U32(10, 2).U32(14, 3).U32(18, 0xFFFFFFFF); },
         [](CGame& g) {
             EXPECT_EQ(g.angelStr, 1);
             EXPECT_EQ(g.angelInt, 2);
             EXPECT_EQ(g.angelDex, 3);
             // The four bonuses are signed 32-bit fields at 6, 10, 14 and 18, so 0xFFFFFFFF
             // arrives as -1.
             EXPECT_EQ(g.angelMag, -1);
         },
         {}},
        {"angel refused 1", nullptr, [] { return Notice(NOTE_ANGEL_REFUSED).U32(6, 1); }, nullptr,
         {"Impossible to get a Tutelary Angel."}},
        {"angel refused 2", nullptr, [] { return Notice(NOTE_ANGEL_REFUSED).U32(6, 2); }, nullptr,
         {"You need additional Majesty Points."}},
        {"angel refused 3", nullptr, [] { return Notice(NOTE_ANGEL_REFUSED).U32(6, 3); }, nullptr,
         {"Only Majesty characters can receive Tutelary Angel"}},
        {"angel refused 4", nullptr, [] { return Notice(NOTE_ANGEL_REFUSED).U32(6, 4); }, nullptr, {}},
        {"angel refused 0", nullptr, [] { return Notice(NOTE_ANGEL_REFUSED).U32(6, 0); }, nullptr, {}},
        {"countdown of 39", nullptr, [] { return Notice(NOTE_FORCED_RECALL_COUNTDOWN).U16(6, 39); }, nullptr,
         {"You have 1 minutes to get forced recall. Recall is not available in the opposite town."}},
        {"countdown of 100", nullptr, [] { return Notice(NOTE_FORCED_RECALL_COUNTDOWN).U16(6, 100); }, nullptr,
         {"You have 5 minutes to get forced recall. Recall is not available in the opposite town."}},
        {"countdown of 19", nullptr, [] { return Notice(NOTE_FORCED_RECALL_COUNTDOWN).U16(6, 19); }, nullptr,
         {"You'll be forced to recall soon."}},
        {"countdown of -25", nullptr, [] { return Notice(NOTE_FORCED_RECALL_COUNTDOWN).U16(6, 0xFFE7); }, nullptr,
         {"You'll be forced to recall soon."}},
        {"boss destroyed", nullptr, [] { return Notice(NOTE_BOSS_DESTROYED).Str(6, "Slayer"); }, nullptr,
         {"Vorhall is destroyed by Slayer"}},
        {"boss destroyed by a full name", nullptr,
         [] { return Notice(NOTE_BOSS_DESTROYED).Str(6, "ABCDEFGHIJ%s%n"); }, nullptr,
         {"Vorhall is destroyed by ABCDEFGHIJ"}},
        {"resurrection offer", nullptr, [] { return Notice(NOTE_RESURRECTION_OFFER); },
         [](CGame& g) {
             EXPECT_EQ(g.dialogEnabled[DLG_RESURRECT], 1);
             // The offer opens the dialog in mode 0 and prints nothing; the player's answer is a
             // separate matter.
             EXPECT_EQ(g.dialogs[DLG_RESURRECT].mode, 0);
         },
         {}},
        {"holy war result clears the counts",
         [](CGame& g) { g.torvaleBuildings = g.kessraBuildings = g.torvaleFlags = g.kessraFlags = 4; },
         [] { return Notice(NOTE_HOLY_WAR_RESULT).U16(6, 1); },
         [](CGame& g) {
             // The counts go to -1 and not to 0, which keeps a cleared count apart from a real
             // count of none. All four start at 4, so each of them must have been written.
             EXPECT_EQ(g.torvaleBuildings, -1);
             EXPECT_EQ(g.kessraBuildings, -1);
             EXPECT_EQ(g.torvaleFlags, -1);
             EXPECT_EQ(g.kessraFlags, -1);
         },
         {}},
        {"effect ended clears its timed entry first", [](CGame&) { timedEffectExpiry[17] = 5000; },
         [] { return Notice(NOTE_EFFECT_ENDED).U16(6, 17).U16(8, 1); },
         [](CGame&) { EXPECT_EQ(timedEffectExpiry[17], 0u); }, {}},
        {"effect ended of a type past the table", [](CGame&) { timedEffectExpiry[63] = 5000; },
         [] { return Notice(NOTE_EFFECT_ENDED).U16(6, 64); },
         [](CGame&) { EXPECT_EQ(timedEffectExpiry[63], 5000u); }, {}},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLines();
        // The lines are cleared before this step, so anything the preparation printed would be
        // counted as well and fail the case.
        if (c.before) c.before(*game);
        Dispatch(c.notice());
        if (c.check) c.check(*game);
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(NotifyDispatchTest, DebugValuesGoToTheUpperList) {
    // Five signed 32-bit values, four bytes apart from offset 6. The second one, 0xFFFFFFFE, must
    // print as -2.
    Dispatch(Notice(NOTE_DEBUG_VALUES).U32(6, 1).U32(10, 0xFFFFFFFE).U32(14, 3).U32(18, 4).U32(22, 5));
    EXPECT_EQ(UpperLines(), Texts{"1 -2 3 4 5"});
    EXPECT_EQ(game->topEventLines[EVENT_LINES_PER_LIST - 1].colour, 0);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(NotifyDispatchTest, SafeAttackModeTellsOnlyAChange) {
    // Only 0 and 1 are accepted, so 2 and 0xFF leave the mode alone without a word. A line appears
    // only when the mode really switches; the 5 shows that any mode other than 0 counts as
    // switched on.
    const struct {
        int32_t mode;
        uint8_t value;
        int32_t after;
        Texts lines;
    } cases[] = {
        {0, 1, 1, {"Safe attack mode activated."}},
        {1, 1, 1, {}},
        {1, 0, 0, {"Safe attack mode inactivated."}},
        {5, 0, 0, {"Safe attack mode inactivated."}},
        {0, 0, 0, {}},
        {1, 2, 1, {}},
        {0, 0xFF, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " then " + std::to_string(c.value));
        ClearLines();
        // Set directly, because going through a notice would print a line of its own.
        game->safeAttackMode = c.mode;
        Dispatch(Notice(NOTE_SAFE_ATTACK_MODE).U8(6, c.value));
        EXPECT_EQ(game->safeAttackMode, c.after);
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(NotifyDispatchTest, CrusadeBannersAndNoticesPlayTheirSound) {
    EnableSound();
    // The alert takes its banner from game message 12 instead of a fixed text, so the message must
    // exist first.
    SetMessage(12, "The enemy is coming!");
    Dispatch(NOTE_CRUSADE_ALERT);
    EXPECT_STREQ(game->topMessage, "The enemy is coming!");
    EXPECT_EQ(game->topMessageSeconds, 5);
    EXPECT_EQ(Sounds(), Texts{"E25"});
    // Reading Sounds() above emptied the list, so each of the three checks sees exactly the one
    // E25 of its own notice.
    Dispatch(Notice(NOTE_CRUSADE_NOTICE).U16(6, 1));
    EXPECT_EQ(Sounds(), Texts{"E25"});
    Dispatch(Notice(NOTE_CRUSADE_LOCATION_NOTICE).U16(6, 2));
    EXPECT_EQ(Sounds(), Texts{"E25"});
    // Without the game message the banner is empty, and nothing else breaks.
    delete game->gameMessages[12];
    // Set to null after the delete, because the dispatcher looks the message up again and must
    // find it absent, not freed.
    game->gameMessages[12] = nullptr;
    Dispatch(NOTE_CRUSADE_ALERT);
    EXPECT_STREQ(game->topMessage, "");
}

TEST_F(NotifyDispatchTest, HomeTownRuleComparesEachTownOverItsLength) {
    // A name is compared with each town over that town's length only, so torvaleXYZ still matches
    // torvale, while tor is too short and Torvale differs in its first letter. The two hunter
    // names count as citizens and hunters at once. Whatever matches nothing becomes no citizen, a
    // hunter, on side 1; both Kessra names give side 0.
    const struct {
        const char* town;
        int32_t citizen, hunter, side;
    } cases[] = {
        {"torvale", 1, 0, 1},   {"torvaleXYZ", 1, 0, 1}, {"torhunter", 1, 1, 1}, {"kessra", 1, 0, 0},
        {"kessraland", 1, 0, 0}, {"keshunter", 1, 1, 0}, {"", 0, 1, 1},          {"tor", 0, 1, 1},
        {"Torvale", 0, 1, 1},   {"elsewhere", 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.town);
        ClearLines();
        // 7 is a result the rule never gives, so every one of the three values must have been
        // written by the notice.
        game->isCitizen = game->isHunter = game->townSide = 7;
        // The name field is ten bytes long, from 6 to the end at 16.
        Dispatch(Notice(NOTE_PLAY_MODE_CHANGED, 16).Str(6, c.town));
        EXPECT_STREQ(game->townName, c.town);
        EXPECT_EQ(game->isCitizen, c.citizen);
        EXPECT_EQ(game->isHunter, c.hunter);
        EXPECT_EQ(game->townSide, c.side);
        EXPECT_EQ(Lines(), Texts{"Play mode has been changed."});
    }
    // A full field carries no terminator: ten bytes are taken.
    Dispatch(Notice(NOTE_PLAY_MODE_CHANGED).Str(6, "keshunterXYZ"));
    // Twelve letters were sent and ten kept. The X behind the nine letters of keshunter does not
    // matter to the comparison, so the hunter is still recognised.
    EXPECT_STREQ(game->townName, "keshunterX");
    EXPECT_EQ(game->isHunter, 1);
}

TEST_F(NotifyDispatchTest, ShortNoticesReadMissingFieldsAsZero) {
    // The safe attack mode's value is missing: it reads 0 and turns the mode off.
    game->safeAttackMode = 1;
    Dispatch(Notice(NOTE_SAFE_ATTACK_MODE));
    EXPECT_EQ(game->safeAttackMode, 0);
    // Half a countdown reads 0.
    ClearLines();
    // One byte of a two-byte field is not used at all. If it were, 100 would be read and the line
    // would promise 5 minutes.
    Dispatch(Notice(NOTE_FORCED_RECALL_COUNTDOWN).U8(6, 100));
    EXPECT_EQ(Lines(), Texts{"You'll be forced to recall soon."});
    // Half of an int32 reads 0.
    game->rewardGold = 9;
    kit::Payload gold = Notice(NOTE_PRIZE_GOLD).U32(6, 77);
    // Nine bytes hold three of the four bytes at 6, among them the 77. The result must be 0, not
    // 77, and the earlier 9 must be overwritten. The call skips Dispatch to state a length shorter
    // than the payload.
    game->DispatchGameMessage(gold.Data(), 9);
    EXPECT_EQ(game->rewardGold, 0);
    // A name cut by the end of the notice stops there.
    ClearLines();
    kit::Payload boss = Notice(NOTE_BOSS_DESTROYED).Str(6, "Slayer");
    // Nine bytes leave three letters of the name. Text is the exception to the rule above: the
    // part that arrived is used.
    game->DispatchGameMessage(boss.Data(), 9);
    EXPECT_EQ(Lines(), Texts{"Vorhall is destroyed by Sla"});
}

// Every sub-type of the range, cut at every length up to a long record of arbitrary bytes, and
// filled with bytes that make every count, index and text as large as it can be.
TEST_F(NotifyDispatchTest, EverySubTypeAtEveryLengthStaysInsideItsTables) {
    kit::FakeSockets sockets;  // a server transfer connects nowhere
    EnableSound();
    // 0xFF gives -1 in signed fields and the maximum in unsigned ones, 0x7F gives large positive
    // numbers such as 32639 in 16 bits, and 0x5A is the letter Z, which makes texts without a
    // terminator.
    for (const uint8_t fill : {uint8_t{0xFF}, uint8_t{0x7F}, uint8_t{0x5A}}) {
        // Starts one below the first sub-type and ends one above the last, so both edges of the
        // range check are crossed.
        for (uint32_t subType = NOTE_FIRST - 1; subType <= NOTE_LAST + 1u; ++subType) {
            kit::Payload full(600);
            for (uint8_t& b : full.bytes) b = fill;
            // Written after the fill, which would otherwise replace the message id and the
            // sub-type.
            full.Head(MSG_NOTIFY, static_cast<uint16_t>(subType));
            // The first lengths cut the sub-type away or in half, the next ones cut the leading
            // fields, and the long ones reach into records and lists.
            for (int length : {4, 5, 6, 7, 8, 10, 12, 16, 20, 30, 50, 110, 170, 600}) {
                game->DispatchGameMessage(full.Data(), length);
            }
        }
    }
    // None of the fill bytes is 0, so a copy that used the whole field would have lost the
    // terminator in its last byte.
    EXPECT_EQ(game->logResponseCode[sizeof game->logResponseCode - 1], 0);
}

}  // namespace
