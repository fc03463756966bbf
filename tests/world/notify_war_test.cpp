// Notification handlers of war events.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>
#include "core/dialog_box.h"
#include "core/xsocket.h"
#include "kit/fake_sockets.h"
#include "kit/ready_connection.h"
#include "kit/sent_request.h"
#include "notice_fixture.h"
#include "render/effect.h"

namespace {

using Texts = std::vector<std::string>;

// Builds war notices by hand, passes them to the game through Dispatch, and compares the resulting
// fields, text dialog, banner, sounds and outgoing requests with expected values. SetUp leaves a
// Kessra citizen with an open game connection and numbered messages, and a test changes the town
// or crusade fields where its case needs it. State and Points lay out the two most used payloads,
// while TextLines and Report give two lists of equal length to compare. Sounds() hands over what
// has played since its last call, so a step's sounds must be read before the next step's are
// judged.
class NotifyWarTest : public qvtest::NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        // Each message text names its own index, so an expected "msg35" shows exactly which entry
        // of the message table a handler picked.
        for (int k = 0; k < 100; ++k) SetMessage(k, ("msg" + std::to_string(k)).c_str());
        game->ApplyHomeTown("kessra");
        game->hp = 10;
        EnableSound();
    }
    // Four 32-bit fields after the six-byte head fill the 22 bytes exactly. A -1 for reward or
    // winner travels as its bit pattern and is read back as signed.
    static kit::Payload State(int running, int duty, int reward, int winner) {
        return Notice(NOTE_CRUSADE_STATE, 22).U32(6, running).U32(10, duty).U32(14, reward).U32(18, winner);
    }
    // The third field is a quiet flag: when it is not zero the two totals are stored without a
    // banner or a sound.
    static kit::Payload Points(int c, int w, int quiet) {
        return Notice(NOTE_CRUSADE_POINTS, 12).U16(6, c).U16(8, w).U16(10, quiet);
    }
    // The text dialog's lines 0..17, a missing line as "-".
    Texts TextLines() const {
        Texts out;
        // An empty slot has to look different from a blank line, which is stored as " ", because
        // the handlers leave both kinds in one report.
        for (int k = 0; k < 18; ++k) out.push_back(game->textLines[k] ? game->textLines[k]->text : "-");
        return out;
    }
    // Pads the given lines to the dialog's 18: "-" up to blankFrom, then " " to the end.
    // Report({}, 8) gives eight "-" and ten " ", while a list already as long as blankFrom gets no
    // "-" at all.
    static Texts Report(std::initializer_list<const char*> lines, int blankFrom) {
        Texts out(lines.begin(), lines.end());
        while (static_cast<int>(out.size()) < blankFrom) out.push_back("-");
        while (out.size() < 18) out.push_back(" ");
        return out;
    }
    std::vector<qvtest::SentRequest> Sent() { return qvtest::TakeSentRequests(sockets, game->gameSocket); }
    // Built with the fixture object, before SetUp runs, so the connection opened there already
    // meets the fake sockets.
    kit::FakeSockets sockets;
};

TEST_F(NotifyWarTest, ACrusadeBeginsForAKessraCitizen) {
    // The start is recognised by crusadeMode going from 0 to 1. The same notice during a running
    // crusade just compares the duty.
    Dispatch(State(1, 2, 0, -1));
    EXPECT_EQ(game->crusadeMode, 1);
    EXPECT_EQ(game->crusadeDuty, 2);
    const auto sent = Sent();
    // Stops the test when no request was sent, since the lines below index the first element.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_CRUSADE_STRUCTURES);
    EXPECT_EQ(sent[0].Value(2), 3);
    EXPECT_EQ(sent[0].Text(), "centrevale");
    EXPECT_EQ(game->dialogEnabled[DLG_CRUSADE_ROLE], 1);
    EXPECT_EQ(game->dialogs[DLG_CRUSADE_ROLE].mode, 2);
    EXPECT_STREQ(game->topMessage, "msg9");
    EXPECT_EQ(game->topMessageSeconds, 10);
    // The zero-reward report follows the start, with its sound.
    EXPECT_EQ(Sounds(), (Texts{"E25", "E25"}));
    EXPECT_EQ(TextLines(), Report({"msg50", "msg51", "msg52", " ", "msg53", "msg54", "msg55", "msg56"}, 8));
    EXPECT_EQ(game->dialogEnabled[DLG_TEXT], 1);
}

TEST_F(NotifyWarTest, ACommanderOrATravellerAsksForNoStructures) {
    Dispatch(State(1, 3, 0, 0));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(game->crusadeDuty, 3);
    // Without this reset the next notice would be a change of duty from 3 to 1 inside a running
    // crusade, not a second start.
    game->crusadeMode = 0;
    game->ApplyHomeTown("nowhere");
    Dispatch(State(1, 1, 0, 0));
    EXPECT_TRUE(Sent().empty());
    // A player whose town is neither side gets this fixed text in place of msg9.
    EXPECT_STREQ(game->topMessage, "Beginners cannot go to the town during all-out battle.");
}

TEST_F(NotifyWarTest, CrusadeEndShowsTheResultAndDutyChangesReopenTheRole) {
    game->crusadeMode = 1;
    game->crusadeDuty = 3;
    // Mode and duty both match what the game already holds, so a repeated notice must neither play
    // a sound nor open the role dialog again.
    Dispatch(State(1, 3, 0, 2));
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(game->dialogEnabled[DLG_CRUSADE_ROLE], 0);

    // The crusade goes on but the duty falls from 3 to 1, and that alone reopens the role dialog
    // and plays one sound.
    Dispatch(State(1, 1, 0, 2));
    EXPECT_EQ(game->crusadeDuty, 1);
    EXPECT_EQ(game->dialogs[DLG_CRUSADE_ROLE].mode, 2);
    EXPECT_EQ(Sounds(), Texts{"E25"});

    // Opened beforehand so that the check further down can show that the end of the crusade closes
    // it.
    game->OpenDialog(DLG_SOLDIER, 0, 0, 0, nullptr);
    Dispatch(State(0, 0, 0, 1));
    EXPECT_EQ(game->crusadeMode, 0);
    EXPECT_EQ(game->crusadeDuty, 0);
    // Torvale won against this Kessra citizen.
    EXPECT_EQ(TextLines(), Report({"msg35", "msg38", "msg39", " ", "msg46", "msg47", "msg48", "msg49"}, 8));
    EXPECT_EQ(Sounds(), (Texts{"E24", "C12", "C13"}));
    EXPECT_EQ(game->dialogEnabled[DLG_SOLDIER], 0);
    EXPECT_STREQ(game->topMessage, "msg57");
    EXPECT_EQ(game->topMessageSeconds, 8);
}

TEST_F(NotifyWarTest, CrusadeResultByPlayerAndWinner) {
    struct Case {
        const char* town;
        int winner;
        Texts lines;
        Texts sounds;
    };
    const Case cases[] = {
        {"nowhere", 0, Report({"msg35", "msg36", "msg37", " "}, 4), {"E25"}},
        {"nowhere", 2, Report({"msg35", "msg40", "msg41", " "}, 4), {"E25"}},
        {"nowhere", 7, Report({}, 4), {}},
        {"kessra", 0, Report({"msg35", "msg36", "msg37", " "}, 4), {"E25"}},
        {"kessra", 2, Report({"msg35", "msg40", "msg41", " ", "msg42", "msg43", "msg44", "msg45"}, 8),
         {"E23", "C21", "C22"}},
        {"torvale", 2, Report({"msg35", "msg40", "msg41", " ", "msg46", "msg47", "msg48", "msg49"}, 8),
         {"E24", "C12", "C13"}},
        {"torvale", 5, Report({}, 8), {"E24", "C12", "C13"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.town) + " " + std::to_string(c.winner));
        game->ApplyHomeTown(c.town);
        // The previous case ended the crusade and left the mode at 0, so it has to be running
        // again before it can end.
        game->crusadeMode = 1;
        Sounds();
        Dispatch(State(0, 0, 0, c.winner));
        // Also proves that old lines are dropped: the case with winner 7 expects "-" in slots that
        // the case before it had filled.
        EXPECT_EQ(TextLines(), c.lines);
        EXPECT_EQ(Sounds(), c.sounds);
    }
}

TEST_F(NotifyWarTest, CrusadeRewardReports) {
    // No crusade is running before or after this notice, so the report comes from the reward field
    // alone. A positive amount is printed into the ninth line, and -1 further down selects the
    // other set of messages.
    Dispatch(State(0, 0, 1500, 0));
    EXPECT_EQ(TextLines(), Report({"msg22", "msg23", " ", "msg24", "msg25", "msg26", " ", "msg27", "+1500Exp Points!"},
                                  9));
    EXPECT_EQ(Sounds(), (Texts{"E23", "C21", "C22"}));
    Dispatch(State(0, 0, -1, 0));
    EXPECT_EQ(TextLines(),
              Report({"msg28", "msg29", " ", "msg30", "msg31", "msg32", " ", "msg33", "msg34"}, 9));
    EXPECT_EQ(Sounds(), (Texts{"E24", "C12", "C13"}));
    EXPECT_EQ(game->crusadeMode, 0);
}

// A gain in both totals is joined into one banner, even for duty 1. A change of the construction
// points alone shows for duty 3 but not for duty 1: 10 to 15 with contribution still at 20 gives
// "msg13 +5" for the former and an empty banner for the latter. A drop of the contribution from 20
// to 18 shows for both duties.
TEST_F(NotifyWarTest, CrusadePointsBanners) {
    struct Case {
        int duty, c0, w0, c, w;
        const char* banner;
        Texts sounds;
    };
    const Case cases[] = {
        {1, 10, 20, 15, 27, "msg13 +5, msg21 +7", {"E23"}},
        {3, 10, 20, 15, 20, "msg13 +5", {"E23"}},
        {1, 10, 20, 15, 20, "", {}},
        {1, 10, 20, 10, 22, "msg21 +2", {"E23"}},
        {3, 10, 20, 4, 20, "msg13 -6", {"E25"}},
        {1, 10, 20, 4, 18, "msg21 -2", {"E24"}},
        // Both banners of a commander's loss play; the later one stays.
        {3, 10, 20, 4, 18, "msg21 -2", {"E25", "E24"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        game->crusadeDuty = c.duty;
        game->constructionPoints = c.c0;
        game->warContribution = c.w0;
        // Emptied so that a case expecting "" proves that nothing was written, and not that an
        // earlier banner happened to survive.
        std::memset(game->topMessage, 0, sizeof game->topMessage);
        Dispatch(Points(c.c, c.w, 0));
        EXPECT_STREQ(game->topMessage, c.banner);
        EXPECT_EQ(Sounds(), c.sounds);
        // Both totals are stored whether or not a banner appeared, because the next notice's
        // difference is taken from them.
        EXPECT_EQ(game->constructionPoints, c.c);
        EXPECT_EQ(game->warContribution, c.w);
    }
    // The banner checked next is still the one from the last case of the table.
    Dispatch(Points(100, 200, 1));
    EXPECT_STREQ(game->topMessage, "msg21 -2");
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(game->constructionPoints, 100);
    EXPECT_EQ(game->warContribution, 200);
}

TEST_F(NotifyWarTest, CrusadeLocationsAndTheEventGate) {
    // Both map names have ten characters and fill their fields completely, with no terminating
    // zero in the notice, so the handler has to end its copies itself. 0xFFFE is read as a signed
    // 16-bit -2.
    Dispatch(Notice(NOTE_CRUSADE_LOCATIONS, 34)
                 .U16(6, 100)
                 .U16(8, 0xFFFE)
                 .Str(10, "centrevale")
                 .U16(20, 55)
                 .U16(22, 66)
                 .Str(24, "bigmap"));
    EXPECT_EQ(game->warTeleportX, 100);
    EXPECT_EQ(game->warTeleportY, -2);
    EXPECT_STREQ(game->warTeleportMap, "centrevale");
    EXPECT_EQ(game->warBuildX, 55);
    EXPECT_EQ(game->warBuildY, 66);
    EXPECT_STREQ(game->warBuildMap, "bigmap");

    // 70000 does not fit 16 bits and would turn into 4464 if it were narrowed. Ten characters of
    // the name are kept.
    Dispatch(Notice(NOTE_PORTAL_POSITION, 24).U32(6, 70000).U32(10, 12).Str(14, "gatemap123XYZ"));
    EXPECT_EQ(game->gateX, 70000);
    EXPECT_EQ(game->gateY, 12);
    EXPECT_STREQ(game->gateMapName, "gatemap123");
    // The second pass removes a portal that is already gone and must leave the same values.
    for (int k = 0; k < 2; ++k) {
        Dispatch(NOTE_PORTAL_REMOVED);
        EXPECT_EQ(game->gateX, -1);
        EXPECT_EQ(game->gateY, -1);
        EXPECT_STREQ(game->gateMapName, "");
    }
}

TEST_F(NotifyWarTest, StructureListsFillTheTableWithinItsBounds) {
    // Lays out the map name at 6, the first table index at 16, the count at 18, then six-byte
    // entries from 19: kind, x, y and side. Entry k carries x 100 + k, so a stored x tells which
    // entry landed in a slot.
    auto list = [](uint16_t subType, int first, int count) {
        kit::Payload p = Notice(subType, 19).Str(6, "centrevale").U16(16, first).U8(18, count);
        for (int k = 0; k < count; ++k) {
            p.U8(19 + 6 * k, 3).U16(20 + 6 * k, 100 + k).U16(22 + 6 * k, 200 + k).U8(24 + 6 * k, 2);
        }
        return p;
    };
    // Ones everywhere make clearing visible: SET from index 10 with five entries keeps slot 9,
    // fills 10 to 14 and zeroes the rest of the table.
    for (CCrusadeStructure& s : game->crusadeStructures) s = CCrusadeStructure{1, 1, 1, 1};
    Dispatch(list(NOTE_CRUSADE_STRUCTURES_SET, 10, 5));
    EXPECT_STREQ(game->crusadeStructureMap, "centrevale");
    EXPECT_EQ(game->crusadeStructures[9].x, 1);
    EXPECT_EQ(game->crusadeStructures[10].x, 100);
    EXPECT_EQ(game->crusadeStructures[14].x, 104);
    EXPECT_EQ(game->crusadeStructures[14].y, 204);
    EXPECT_EQ(game->crusadeStructures[14].kind, 3);
    EXPECT_EQ(game->crusadeStructures[14].side, 2);
    for (int k = 15; k < MAX_CRUSADE_STRUCTURES; ++k) EXPECT_EQ(game->crusadeStructures[k].x, 0) << k;

    // ADD, unlike SET, clears nothing, so slot 10 from the previous list is still there.
    Dispatch(list(NOTE_CRUSADE_STRUCTURES_ADD, 0, 2));
    EXPECT_EQ(game->crusadeStructures[1].x, 101);
    EXPECT_EQ(game->crusadeStructures[10].x, 100);

    // Indexes past the end or before the start of the table, and entries the message does not
    // carry whole, are left out; nothing beside the table is written.
    const std::string mapBefore = game->crusadeStructureMap;
    const int constructionBefore = game->constructionPoints = 41;
    // Entries 0 and 1 land in slots 298 and 299; the other three would fall past the table.
    Dispatch(list(NOTE_CRUSADE_STRUCTURES_ADD, 298, 5));
    EXPECT_EQ(game->crusadeStructures[299].x, 101);
    EXPECT_EQ(game->constructionPoints, constructionBefore);
    // Entries 0 to 2 would go to indexes -3 to -1 and are skipped. Entry 3 lands in slot 0 with x
    // 103, and slot 1, which held 101, is cleared as part of the rest.
    Dispatch(list(NOTE_CRUSADE_STRUCTURES_SET, -3, 4));
    EXPECT_EQ(game->crusadeStructures[0].x, 103);
    EXPECT_EQ(game->crusadeStructures[1].x, 0);
    kit::Payload cut = list(NOTE_CRUSADE_STRUCTURES_ADD, 50, 100);
    // The count still says 100, but the bytes hold two whole entries and half of a third, so slots
    // 50 and 51 are filled and 52 stays zero.
    cut.bytes.resize(19 + 6 * 2 + 3);
    Dispatch(cut);
    EXPECT_EQ(game->crusadeStructures[51].x, 101);
    EXPECT_EQ(game->crusadeStructures[52].x, 0);
    EXPECT_EQ(game->crusadeStructureMap, mapBefore);
}

TEST_F(NotifyWarTest, EnergySphereNotices) {
    game->contribution = 4;
    game->craftContributionCost = 9;
    Dispatch(Notice(NOTE_ENERGY_SPHERE_DROPPED, 10).U16(6, 120).U16(8, 0xFFFF));
    EXPECT_EQ(Lines(), (Texts{"Energy sphere was dropped in (120, -1) of centrevale!",
                              "A player who push energy sphere to the portal of his city will earn Contribution."}));
    ClearLines();
    // The fields are a signed amount (0xFFF6 is -10), the pusher's side, the portal's number and
    // the name. Equal numbers mean the wrong portal. 4 - 10 would be -6, and the contribution
    // stops at 0.
    const kit::Payload ownGoal = Notice(NOTE_ENERGY_SPHERE_GOAL, 32).U16(6, 0xFFF6).U16(8, 1).U16(10, 1).Str(12, "Hero");
    Dispatch(ownGoal);
    EXPECT_EQ(game->contribution, 0);
    EXPECT_EQ(game->craftContributionCost, 0);
    EXPECT_EQ(Sounds(), Texts{"E24"});
    Dispatch(Notice(NOTE_ENERGY_SPHERE_GOAL, 32).U16(8, 2).U16(10, 2).Str(12, "Enemy"));
    // The amount field is left at zero here, so the five points earned come from the handler
    // itself.
    Dispatch(Notice(NOTE_ENERGY_SPHERE_GOAL, 32).U16(8, 1).U16(10, 2).Str(12, "Hero"));
    EXPECT_EQ(game->contribution, 5);
    EXPECT_EQ(Sounds(), (Texts{"E24", "E23", "C21"}));
    Dispatch(Notice(NOTE_ENERGY_SPHERE_GOAL, 32).U16(8, 2).U16(10, 1).Str(12, "Runner"));
    Dispatch(Notice(NOTE_ENERGY_SPHERE_GOAL, 32).U16(8, 1).U16(10, 2).Str(12, "Runner"));
    // Portal 3 belongs to neither side and yields no chat line, which is why seven goal notices
    // give six lines.
    Dispatch(Notice(NOTE_ENERGY_SPHERE_GOAL, 32).U16(8, 1).U16(10, 3).Str(12, "Runner"));
    // A pusher whose name only begins like the player's is somebody else.
    Dispatch(Notice(NOTE_ENERGY_SPHERE_GOAL, 32).U16(8, 1).U16(10, 2).Str(12, "HeroOfOld"));
    EXPECT_EQ(game->contribution, 5);
    EXPECT_EQ(Lines(), (Texts{"You pushed energy sphere to enemy's portal! Contribution decreased by 10 points.",
                              "Enemy(Kessra) pushed energy sphere to enemy's portal!!...",
                              "Congulaturations! You brought energy sphere to portal and earned Contribution!",
                              "Kessra Runner : Goal in!", "Torvale Runner : Goal in!", "Torvale HeroOfOld : Goal in!"}));
}

// Adding 5 to the largest value or taking 10 from one near the smallest would overflow a 32-bit
// integer. The first stays at the maximum and the second ends at 0.
TEST_F(NotifyWarTest, EnergySphereContributionStaysInRange) {
    game->contribution = INT32_MAX;
    Dispatch(Notice(NOTE_ENERGY_SPHERE_GOAL, 32).U16(8, 1).U16(10, 2).Str(12, "Hero"));
    EXPECT_EQ(game->contribution, INT32_MAX);
    game->contribution = INT32_MIN + 3;  // far below, as a server may send it
    Dispatch(Notice(NOTE_ENERGY_SPHERE_GOAL, 32).U16(6, 0xFFF6).U16(8, 1).U16(10, 1).Str(12, "Hero"));
    EXPECT_EQ(game->contribution, 0);
}

TEST_F(NotifyWarTest, MoveRestrictionBannerKeepsToTheBannerField) {
    Dispatch(Notice(NOTE_MOVE_RESTRICTED, 18).U16(6, 30).Str(8, "centrevale"));
    // The text is longer than the field, so it has to fill it up to the last byte, which holds the
    // terminating zero.
    EXPECT_EQ(std::strlen(game->topMessage), sizeof game->topMessage - 1);
    // rfind with position 0 can match at the very start alone, so this is a test for the prefix.
    EXPECT_EQ(std::string(game->topMessage).rfind("You can't move to other position for 30 seconds", 0), 0u);
    EXPECT_EQ(game->topMessageSeconds, 10);
    EXPECT_EQ(Sounds(), Texts{"E25"});
}

TEST_F(NotifyWarTest, MeteorStrikeSpawnsThirtySixMeteorsInTheView) {
    game->viewX = 3200;
    game->viewY = 1600;
    Dispatch(NOTE_METEOR_STRIKE);
    EXPECT_STREQ(game->topMessage, "msg17");
    int meteors = 0;
    // Empty slots of the effect table are null, and the condition adds 1 for each live effect of
    // this type.
    for (const CEffect* e : game->effects) meteors += e && e->type == 60;
    EXPECT_EQ(meteors, 36);
}

TEST_F(NotifyWarTest, HolyWarCountsAndResult) {
    Dispatch(Notice(NOTE_HOLY_WAR_VALUES, 14).U16(6, 3).U16(8, 0xFFFF).U16(10, 7).U16(12, 0));
    EXPECT_EQ(game->torvaleBuildings, 3);
    EXPECT_EQ(game->kessraBuildings, -1);
    EXPECT_EQ(game->torvaleFlags, 7);
    EXPECT_EQ(game->kessraFlags, 0);
    Dispatch(Notice(NOTE_HOLY_WAR_RESULT, 8).U16(6, 1));
    // The result notice replaces the earlier counts 3, 7 and 0 with -1, the same value that 0xFFFF
    // was read as above.
    EXPECT_EQ(game->torvaleBuildings, -1);
    EXPECT_EQ(game->torvaleFlags, -1);
    EXPECT_EQ(game->kessraFlags, -1);
}

// None of these notices has a body, so every field is beyond the end and must read as zero. That
// gives gateX 0, which differs from the -1 left by a removed portal.
TEST_F(NotifyWarTest, HeadOnlyNoticesReadZeros) {
    for (uint16_t subType : {NOTE_ENERGY_SPHERE_DROPPED, NOTE_ENERGY_SPHERE_GOAL, NOTE_CRUSADE_STATE,
                             NOTE_MOVE_RESTRICTED, NOTE_CRUSADE_STRUCTURES_ADD, NOTE_CRUSADE_STRUCTURES_SET,
                             NOTE_CRUSADE_POINTS, NOTE_CRUSADE_LOCATIONS, NOTE_PORTAL_POSITION, NOTE_HOLY_WAR_VALUES}) {
        Dispatch(subType);
    }
    EXPECT_EQ(game->crusadeMode, 0);
    EXPECT_EQ(game->gateX, 0);
    EXPECT_EQ(game->torvaleBuildings, 0);
    EXPECT_EQ(game->crusadeStructures[0].x, 0);
}

}  // namespace
