// The war report pages: a strike on one of the towns and the end of the holy war, written into
// the text window with the sounds that tell good news from bad at once.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "core/game.h"
#include "platform/msg.h"

namespace {

// Builds two reports in textLines and opens the text dialog on them. Each handler first deletes
// the old lines, then fills rows through SetLine, and opens the dialog last. The strike report
// takes most of its wording from the loaded game messages, the holy war result from fixed strings.
// In both, the player's citizenship and townSide decide the sounds and the closing lines.
constexpr int REPORT_LINES = 18;
// Covers the longest closing text of the strike report, messages 83 to 90.
constexpr int LAST_STRIKE_MESSAGE = 91;

struct Sound {
    char table;
    int number;
};
void PlaySounds(CGame& game, std::initializer_list<Sound> sounds) {
    for (const Sound& s : sounds) game.PlaySoundEffect(s.table, s.number, 0, 0);
}

// Setting each pointer to null matters: SetLine deletes whatever its row holds before it writes.
void DeleteTextLines(CGame& game) {
    for (CMsg*& line : game.textLines) {
        delete line;
        line = nullptr;
    }
}

// Line k of the report; an empty text is an empty row.
void SetLine(CGame& game, int k, const char* text) {
    // The array owns its lines, so the old one is released first; deleting a null row does
    // nothing. The row number is not checked and must lie within textLines.
    delete game.textLines[k];
    game.textLines[k] = new CMsg(0, text && text[0] ? text : " ", 0);
}

void BlankLines(CGame& game, int from, int to) {
    for (int k = from; k <= to; ++k) SetLine(game, k, " ");
}

// Game message lines first..first + count - 1 as report lines from line `at`.
void MessageLines(CGame& game, int at, int first, int count) {
    for (int i = 0; i < count; ++i) SetLine(game, at + i, game.GameMessageLine(first + i));
}

void ValueLine(CGame& game, int k, int message, int value) {
    char line[160];
    std::snprintf(line, sizeof line, "%s %d", game.GameMessageLine(message), value);
    SetLine(game, k, line);
}

}  // namespace

void CGame::Notify_StrikeDamageReport(const char* sideName, int value1, int value2, int value3, int value4,
                                      const int* durability) {
    DeleteTextLines(*this);
    // One message that is not loaded ends the report before anything is written. The old lines are
    // gone by then, and the dialog is not opened.
    for (int k = 0; k <= LAST_STRIKE_MESSAGE; ++k) {
        if (!gameMessages[k]) return;
    }
    const bool torvale = sideName && std::strcmp(sideName, "torvale") == 0;
    const bool kessra = sideName && std::strcmp(sideName, "kessra") == 0;
    if (torvale || kessra) {
        // The heading is messages 2 and 3 for torvale, 7 and 8 for kessra.
        MessageLines(*this, 0, torvale ? 2 : 7, 2);
        SetLine(*this, 2, " ");
        ValueLine(*this, 3, 4, value1);
        ValueLine(*this, 4, 5, value2);
        ValueLine(*this, 5, 6, value3);
        ValueLine(*this, 6, 58, value4);
        SetLine(*this, 7, " ");
        char line[160];
        // Four values are read here, so the caller must supply at least that many whenever a town
        // is named.
        std::snprintf(line, sizeof line, "%s %d %d %d %d", "Building durability :", durability[0], durability[1],
                      durability[2], durability[3]);
        SetLine(*this, 8, line);
        SetLine(*this, 9, " ");
        if (isCitizen == 0) {
            PlaySounds(*this, {{'E', 25}});
        } else {
            // True when the struck town is the player's own; townSide 1 stands for torvale and 0
            // for kessra.
            const bool own = (torvale && townSide == 1) || (kessra && townSide == 0);
            int first = 0, count = 0;
            // value2 is tested before value1, so a strike with both at zero gets the texts of this
            // branch.
            if (value2 == 0) {
                PlaySounds(*this, {{'E', 25}});
                first = own ? 69 : 59;
                count = own ? 6 : 4;
            } else if (value1 == 0) {
                PlaySounds(*this, {{'E', own ? 24 : 23}});
                first = own ? 83 : 66;
                count = own ? 8 : 3;
            } else if (own) {
                PlaySounds(*this, {{'E', 24}, {'C', 12}, {'C', 13}});
                first = 75;
                count = 8;
            } else {
                PlaySounds(*this, {{'E', 23}, {'C', 21}, {'C', 22}});
                first = 63;
                count = 3;
            }
            MessageLines(*this, 10, first, count);
            // Clears the rows the closing text leaves over: a count of 3 blanks rows 13 to 17,
            // while a count of 8 fills up to row 17 and the loop does not run.
            BlankLines(*this, 10 + count, REPORT_LINES - 1);
        }
    }
    OpenDialog(DLG_TEXT, 0, 0, 0, nullptr);
}

void CGame::Notify_HolyWarResult(int result) {
    CloseDialog(DLG_TEXT);
    DeleteTextLines(*this);
    // Brings the player's side into the numbering of result, so the two can be compared directly.
    // A citizen with townSide 0 becomes 2, which wins on result 2 and loses on result 1; 0 marks a
    // player without citizenship.
    const int side = isCitizen == 0 ? 0 : townSide == 1 ? 1 : 2;
    constexpr const char* OUTCOMES[] = {"in a tie.", "in favor of Torvale.", "in favor of Kessra."};
    // The range test also guards the index into OUTCOMES.
    if (result >= 0 && result <= 2) {
        PlaySounds(*this, {{'E', 25}});
        SetLine(*this, 0, "Sunderwar holy war has been closed!");
        SetLine(*this, 1, " ");
        SetLine(*this, 2, "Sunderwar Holy war ended");
        SetLine(*this, 3, OUTCOMES[result]);
    }
    SetLine(*this, 4, " ");
    if (side != 0 && result != 0 && result == side) {
        PlaySounds(*this, {{'E', 23}, {'C', 21}, {'C', 22}});
        SetLine(*this, 5, "Congratulation.");
        SetLine(*this, 6, "As cityzen of victory,");
        SetLine(*this, 7, "You will recieve a reward.");
    } else if (side != 0 && result != 0) {
        // Reached only when the winning side is not the player's, as the branch above took the
        // equal case.
        PlaySounds(*this, {{'E', 24}, {'C', 12}, {'C', 13}});
        SetLine(*this, 5, "To our regret");
        SetLine(*this, 6, "As cityzen of defeat,");
        SetLine(*this, 7, "You cannot recieve any reward.");
    } else {
        PlaySounds(*this, {{'E', 25}});
        BlankLines(*this, 5, 7);
    }
    BlankLines(*this, 8, REPORT_LINES - 1);
    OpenDialog(DLG_TEXT, 0, 0, 0, nullptr);
    CloseDialog(DLG_COMMANDER);
    CloseDialog(DLG_CONSTRUCTOR);
    CloseDialog(DLG_SOLDIER);
}
