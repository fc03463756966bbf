// Notification handlers of war events: the crusade with its duties, points, positions, structures
// and reports, the energy-sphere contest, the meteor strike, the event gate and the holy-war counts.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "core/dialog_box.h"
#include "core/game.h"
#include "core/message_reader.h"
#include "core/saturate.h"
#include "host/random.h"
#include "platform/msg.h"

namespace {

// Applies war notifications to the game object and presents them through banners, sounds, notice
// lines and the text dialog. Notify_CrusadeState is the centre: it compares the message with
// crusadeMode and crusadeDuty to detect a start, an end or a change of duty, and calls
// ShowCrusadeReward and ShowCrusadeResult for the reports. Both close the text dialog, empty its
// lines and refill them through WriteReport, in that order. The remaining handlers store points,
// positions, structures and counts, or announce single events such as the meteor strike and the
// energy sphere.
constexpr int MAP_NAME_LENGTH = 10;
constexpr int PUSHER_NAME_LENGTH = 20;
constexpr int EFFECT_METEOR_STRIKE = 60;
constexpr int METEOR_COUNT = 36;
constexpr int REPORT_LINES = 18;
constexpr int STRUCTURE_ENTRY_SIZE = 6;
// Text-dialog contents pages of the crusade start: traveller, Torvale, Kessra.
constexpr int PAGE_CRUSADE_TRAVELLER = 800;
// These pages exceed 127, the largest int8_t value, so they cannot travel through the mode
// argument of OpenDialog.
constexpr int PAGE_CRUSADE_TORVALE = 801;
constexpr int PAGE_CRUSADE_KESSRA = 802;

// Empties the text dialog's lines so that a report can be written from line 0.
void ClearTextLines(CGame& game) {
    // The lines are owned pointers. Setting each to null after deletion keeps a second call
    // harmless and lets WriteReport store new ones.
    for (CMsg*& line : game.textLines) {
        delete line;
        line = nullptr;
    }
}

// Writes the report lines from line 0 (a null entry is a blank line), blank lines from blankFrom
// up to line 17, and shows them in the text dialog.
void WriteReport(CGame& game, const char* const* lines, int count, int blankFrom) {
    for (int k = 0; k < count; ++k) game.textLines[k] = new CMsg(0, lines[k] ? lines[k] : " ", 0);
    for (int k = blankFrom; k < REPORT_LINES; ++k) game.textLines[k] = new CMsg(0, " ", 0);
    game.OpenDialog(DLG_TEXT, 0, 0, 0, nullptr);
}

// One sound of the character ('C') or effect ('E') table, played at distance 0.
struct Sound {
    char table;
    int number;
};

void PlaySounds(CGame& game, std::initializer_list<Sound> sounds) {
    for (const Sound& s : sounds) game.PlaySoundEffect(s.table, s.number, 0, 0);
}

}  // namespace

// The sign of the reward selects the report: positive shows the experience gained, negative a
// second text without the amount, and zero a third. Notify_CrusadeState passes zero when the
// winner field is -1.
void CGame::ShowCrusadeReward(int reward) {
    CloseDialog(DLG_TEXT);
    ClearTextLines(*this);
    if (reward > 0) {
        PlaySounds(*this, {{'E', 23}, {'C', 21}, {'C', 22}});
        char exp[64];
        std::snprintf(exp, sizeof exp, "+%dExp Points!", reward);
        const char* lines[] = {GameMessageLine(22), GameMessageLine(23), nullptr, GameMessageLine(24),
                               GameMessageLine(25), GameMessageLine(26), nullptr, GameMessageLine(27), exp};
        WriteReport(*this, lines, 9, 9);
    } else if (reward < 0) {
        PlaySounds(*this, {{'E', 24}, {'C', 12}, {'C', 13}});
        const char* lines[] = {GameMessageLine(28), GameMessageLine(29), nullptr, GameMessageLine(30),
                               GameMessageLine(31), GameMessageLine(32), nullptr, GameMessageLine(33),
                               GameMessageLine(34)};
        WriteReport(*this, lines, 9, 9);
    } else {
        PlaySounds(*this, {{'E', 25}});
        const char* lines[] = {GameMessageLine(50), GameMessageLine(51), GameMessageLine(52), nullptr,
                               GameMessageLine(53), GameMessageLine(54), GameMessageLine(55), GameMessageLine(56)};
        WriteReport(*this, lines, 8, 8);
    }
}

// Chooses the report by winner (0 draw, 1 or 2 a side) and by the player's standing: non-citizens
// get the neutral sound and the bare result, citizens four more lines for victory or defeat. Any
// other winner value writes no text, only blank lines. The three duty dialogs close in every case.
void CGame::ShowCrusadeResult(int winner) {
    CloseDialog(DLG_TEXT);
    ClearTextLines(*this);
    const bool knownWinner = winner == 1 || winner == 2;
    // These fall back to the side 1 texts for every winner but 2, so they are used only where
    // winner is known to be 1 or 2.
    const char* headline = winner == 2 ? GameMessageLine(40) : GameMessageLine(38);
    const char* detail = winner == 2 ? GameMessageLine(41) : GameMessageLine(39);
    if (winner == 0) {
        // A draw reads the same for everyone.
        PlaySounds(*this, {{'E', 25}});
        const char* lines[] = {GameMessageLine(35), GameMessageLine(36), GameMessageLine(37), nullptr};
        WriteReport(*this, lines, 4, 4);
    } else if (isCitizen == 0) {
        if (knownWinner) {
            PlaySounds(*this, {{'E', 25}});
            const char* lines[] = {GameMessageLine(35), headline, detail, nullptr};
            WriteReport(*this, lines, 4, 4);
        } else {
            WriteReport(*this, nullptr, 0, 4);
        }
    } else {
        // Any town side other than 1 counts as side 2 here. With townSide 1 and winner 2 the
        // player therefore gets the defeat report.
        const int ownSide = townSide == 1 ? 1 : 2;
        if (winner == ownSide) {
            PlaySounds(*this, {{'E', 23}, {'C', 21}, {'C', 22}});
            const char* lines[] = {GameMessageLine(35), headline,           detail,
                                   nullptr,             GameMessageLine(42), GameMessageLine(43),
                                   GameMessageLine(44), GameMessageLine(45)};
            WriteReport(*this, lines, 8, 8);
        } else if (knownWinner) {
            PlaySounds(*this, {{'E', 24}, {'C', 12}, {'C', 13}});
            const char* lines[] = {GameMessageLine(35), headline,           detail,
                                   nullptr,             GameMessageLine(46), GameMessageLine(47),
                                   GameMessageLine(48), GameMessageLine(49)};
            WriteReport(*this, lines, 8, 8);
        } else {
            PlaySounds(*this, {{'E', 24}, {'C', 12}, {'C', 13}});
            WriteReport(*this, nullptr, 0, 8);
        }
    }
    CloseDialog(DLG_COMMANDER);
    CloseDialog(DLG_CONSTRUCTOR);
    CloseDialog(DLG_SOLDIER);
}

void CGame::Notify_CrusadeState(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int32_t running = notice.I32(6);
    const int32_t duty = notice.I32(10);
    const int32_t reward = notice.I32(14);
    const int32_t winner = notice.I32(18);
    // State changes are found by comparing with crusadeMode, so a repeated message with the same
    // running state and duty does not open the dialogs again.
    if (crusadeMode == 0) {
        if (running != 0) {
            crusadeMode = 1;
            crusadeDuty = duty;
            // Structures are requested only for citizens, and not for duty 3.
            if (duty != 3 && isCitizen == 1) RequestCrusadeStructures(3);
            // Duty 0 opens the role dialog on page 1, an assigned duty on page 2 with the duty as
            // an argument.
            OpenDialog(DLG_CRUSADE_ROLE, static_cast<int8_t>(duty != 0 ? 2 : 1), duty, 0, nullptr);
            int page = PAGE_CRUSADE_TRAVELLER;
            if (isCitizen) page = townSide == 1 ? PAGE_CRUSADE_TORVALE : PAGE_CRUSADE_KESSRA;
            // The page number does not fit the dialog's mode byte: load it here, as opening would.
            if (!dialogEnabled[DLG_TEXT]) LoadTextDlgContents(page);
            OpenDialog(DLG_TEXT, 0, 0, 0, nullptr);
            ShowTopBanner(isCitizen ? GameMessageLine(9) : "Beginners cannot go to the town during all-out battle.", 10);
            PlaySoundEffect('E', 25, 0, 0);
        }
        // Outside the start test, so a reward is also reported when no crusade is running. After a
        // start it replaces the opening text just loaded.
        if (reward != 0) ShowCrusadeReward(reward);
    } else if (running == 0) {
        // Mode and duty are reset before the report, and the next running message is then treated
        // as a new start.
        crusadeMode = 0;
        crusadeDuty = 0;
        ShowCrusadeResult(winner);
        // Reached only for a change of duty during a crusade; the opening text and banner are not
        // repeated.
        ShowTopBanner(GameMessageLine(57), 8);
    } else if (duty != crusadeDuty) {
        crusadeDuty = duty;
        OpenDialog(DLG_CRUSADE_ROLE, 2, duty, 0, nullptr);
        PlaySoundEffect('E', 25, 0, 0);
    }
    // Checked last and in every state. If the crusade ends in the same message, this report
    // replaces the lines ShowCrusadeResult has just written.
    if (winner == -1) ShowCrusadeReward(0);
}

// The new totals are absolute, so gains and losses are worked out against the stored values, which
// must not be updated before the banners are built. With 100 points stored and 130 received, the
// banner shows +30.
void CGame::Notify_CrusadePoints(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int c = notice.I16(6);
    const int w = notice.I16(8);
    // A nonzero value here stores the totals without banner or sound.
    if (notice.U16(10) == 0) {
        char banner[128];
        const char* points = GameMessageLine(13);
        const char* war = GameMessageLine(21);
        if (c > constructionPoints && w > warContribution) {
            std::snprintf(banner, sizeof banner, "%s +%d, %s +%d", points, c - constructionPoints, war,
                          w - warContribution);
            ShowTopBanner(banner, 5);
            PlaySoundEffect('E', 23, 0, 0);
        }
        // A change in construction points alone is announced only to duty 3; other duties still
        // get the new total.
        if (c > constructionPoints && w == warContribution && crusadeDuty == 3) {
            std::snprintf(banner, sizeof banner, "%s +%d", points, c - constructionPoints);
            ShowTopBanner(banner, 5);
            PlaySoundEffect('E', 23, 0, 0);
        }
        if (c == constructionPoints && w > warContribution) {
            std::snprintf(banner, sizeof banner, "%s +%d", war, w - warContribution);
            ShowTopBanner(banner, 5);
            PlaySoundEffect('E', 23, 0, 0);
        }
        if (c < constructionPoints && crusadeDuty == 3) {
            std::snprintf(banner, sizeof banner, "%s -%d", points, constructionPoints - c);
            ShowTopBanner(banner, 5);
            PlaySoundEffect('E', 25, 0, 0);
        }
        // Independent of the tests above, so with duty 3 a loss of both totals asks for two
        // banners, points first and war contribution second.
        if (w < warContribution) {
            std::snprintf(banner, sizeof banner, "%s -%d", war, warContribution - w);
            ShowTopBanner(banner, 5);
            PlaySoundEffect('E', 24, 0, 0);
        }
    }
    constructionPoints = c;
    warContribution = w;
}

// Two blocks of the same layout, teleport from byte 6 and building from byte 20, each with x, y
// and a ten-byte map name.
void CGame::Notify_CrusadeLocations(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    warTeleportX = notice.I16(6);
    warTeleportY = notice.I16(8);
    notice.Text(10, MAP_NAME_LENGTH, warTeleportMap, sizeof warTeleportMap);
    warBuildX = notice.I16(20);
    warBuildY = notice.I16(22);
    notice.Text(24, MAP_NAME_LENGTH, warBuildMap, sizeof warBuildMap);
}

// Writes a run of table entries starting at the index in byte 16. With replace set, everything
// behind the run is reset as well; entries before it are kept, so a long list can arrive as one
// replacing message and further ones that add to it.
void CGame::Notify_CrusadeStructures(const uint8_t* payload, int length, int replace) {
    const CMessageReader notice(payload, length);
    notice.Text(6, MAP_NAME_LENGTH, crusadeStructureMap, sizeof crusadeStructureMap);
    const int first = notice.I16(16);
    const int count = notice.I8(18);
    // Entries outside the table, and entries the message does not carry whole, are skipped.
    for (int k = 0; k < count; ++k) {
        const int index = first + k;
        // Entries start at byte 19 and take six bytes: kind, x, y and side. The third entry (k =
        // 2) begins at 31.
        const int at = 19 + STRUCTURE_ENTRY_SIZE * k;
        if (index < 0 || index >= MAX_CRUSADE_STRUCTURES || !notice.Contains(at, STRUCTURE_ENTRY_SIZE)) continue;
        CCrusadeStructure& s = crusadeStructures[index];
        s.kind = notice.U8(at);
        s.x = static_cast<int16_t>(notice.U16(at + 1));
        s.y = static_cast<int16_t>(notice.U16(at + 3));
        s.side = notice.U8(at + 5);
    }
    if (replace == 0) return;
    // A negative count is treated as zero, so clearing starts at first itself. The start may also
    // be negative, hence the check inside the loop.
    for (int index = first + (count > 0 ? count : 0); index < MAX_CRUSADE_STRUCTURES; ++index) {
        if (index >= 0) crusadeStructures[index] = CCrusadeStructure{};
    }
}

// The seconds stand at byte 6 and the excepted map at byte 8; the map name is turned into its
// display form before it goes into the banner.
void CGame::Notify_MoveRestricted(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    char map[MAP_NAME_LENGTH + 1];
    notice.Text(8, MAP_NAME_LENGTH, map, sizeof map);
    char display[MAP_DISPLAY_NAME_SIZE];
    GetMapDisplayName(map, display, sizeof display);
    char banner[160];
    std::snprintf(banner, sizeof banner, "You can't move to other position for %d seconds except %s", notice.I16(6),
                  display);
    ShowTopBanner(banner, 10);
    PlaySoundEffect('E', 25, 0, 0);
}

void CGame::Notify_MeteorStrike(const uint8_t*, int) {
    ShowTopBanner(GameMessageLine(17), 5);
    for (int k = 0; k < METEOR_COUNT; ++k) {
        // The three draws are separate statements so that their order is fixed; as call arguments
        // they could be evaluated in any order.
        const int delay = host::rand() % 80;
        const int y = host::rand() % 599;
        const int x = host::rand() % 799;
        // Positions are offsets of 0 to 798 and 0 to 598 from the view's corner. The delay is
        // passed negated, from 0 down to -79, which fits int8_t.
        SpawnEffect(EFFECT_METEOR_STRIKE, viewX + x, viewY + y, 0, 0, static_cast<int8_t>(-delay), 1);
    }
}

void CGame::Notify_EnergySphereDropped(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    char line[128];
    std::snprintf(line, sizeof line, "Energy sphere was dropped in (%d, %d) of centrevale!", notice.I16(6),
                  notice.I16(8));
    NoticeLine(line);
    NoticeLine("A player who push energy sphere to the portal of his city will earn Contribution.");
}

void CGame::Notify_EnergySphereGoal(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int change = notice.I16(6);
    const int firstSide = notice.U16(8);
    const int secondSide = notice.U16(10);
    char pusher[PUSHER_NAME_LENGTH + 1];
    notice.Text(12, PUSHER_NAME_LENGTH, pusher, sizeof pusher);
    // Compares whole names, as the field is 20 bytes wide and not the ten of a plain character
    // name.
    const bool own = std::strcmp(pusher, playerName) == 0;
    char line[128];
    // Equal sides mean the sphere went into the wrong portal, and unequal sides mean a goal.
    if (firstSide == secondSide) {
        PlaySoundEffect('E', 24, 0, 0);
        if (own) {
            NoticeLine("You pushed energy sphere to enemy's portal! Contribution decreased by 10 points.");
            // The sum is formed in 64 bits and saturated, so it cannot wrap; the check below then
            // keeps the contribution from going under zero.
            contribution = SaturateInt32(int64_t{contribution} + change);
            craftContributionCost = 0;
            if (contribution < 0) contribution = 0;
        } else {
            std::snprintf(line, sizeof line,
                          townSide == 1 ? "%s(Torvale) pushed energy sphere to enemy's portal!!..."
                                        : "%s(Kessra) pushed energy sphere to enemy's portal!!...",
                          pusher);
            NoticeLine(line);
        }
        return;
    }
    PlaySoundEffect('E', 23, 0, 0);
    if (own) {
        PlaySuccessVoice();
        NoticeLine("Congulaturations! You brought energy sphere to portal and earned Contribution!");
        contribution = SaturateInt32(int64_t{contribution} + 5);
        if (contribution < 0) contribution = 0;
    } else if (secondSide == 1 || secondSide == 2) {
        std::snprintf(line, sizeof line, secondSide == 1 ? "Kessra %s : Goal in!" : "Torvale %s : Goal in!", pusher);
        NoticeLine(line);
    }
}

void CGame::Notify_PortalPosition(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    gateX = notice.I32(6);
    gateY = notice.I32(10);
    notice.Text(14, MAP_NAME_LENGTH, gateMapName, sizeof gateMapName);
}

// Coordinates of -1 and an empty map name stand for no gate, until Notify_PortalPosition sets all
// three again.
void CGame::Notify_PortalRemoved(const uint8_t*, int) {
    gateX = -1;
    gateY = -1;
    std::memset(gateMapName, 0, sizeof gateMapName);
}

// Overwrites all four counts with absolute values, buildings first and flags after them, Torvale
// before Kessra in each pair.
void CGame::Notify_HolyWarValues(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    torvaleBuildings = notice.I16(6);
    kessraBuildings = notice.I16(8);
    torvaleFlags = notice.I16(10);
    kessraFlags = notice.I16(12);
}
