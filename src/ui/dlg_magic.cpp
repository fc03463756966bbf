// The spell book: the learned spells of one circle with their mana cost, the estimated casting
// probability of that circle, the circle tabs and the alchemy button.
#include <cstdio>
#include "core/game.h"
#include "core/item.h"
#include "core/magic.h"

namespace {

constexpr int SLOT_TABS = 22;
constexpr int SLOT_FRAME = 60;
constexpr int SLOT_TITLES = 70;
constexpr int SLOT_BUTTONS = 71;
constexpr int MAGIC_SKILL = 4;
constexpr int ALCHEMY_SKILL = 12;
constexpr int ALCHEMY_BOWL_FRAME = 55;
constexpr int PRIMARY_KIND_CASTING = 10;
constexpr int8_t LINE_KIND = 10;
// Pages are zero-based while circles are named from one, so page 0 is Circle One. The page number
// indexes the tables below, which therefore need PAGE_COUNT entries.
constexpr int PAGE_COUNT = 10;
// Spell indexes step by ten from page to page but nine rows are listed, so an index ending in 9
// does not appear in the book.
constexpr int ROWS_PER_PAGE = 9;

const char* const kCircleTitles[PAGE_COUNT] = {"Circle One", "Circle Two",   "Circle Three", "Circle Four",
                                               "Circle Five", "Circle Six",  "Circle Seven", "Circle Eight",
                                               "Circle Nine", "Circle Ten"};
// Base probability and level penalty of circles 1 to 10.
constexpr int kCircleBase[PAGE_COUNT] = {300, 250, 200, 150, 100, 80, 70, 60, 50, 40};
constexpr int kCirclePenalty[PAGE_COUNT] = {5, 5, 8, 8, 10, 14, 28, 32, 36, 40};
// Where the highlighted tab of each page is drawn, and the x ranges a click picks it by.
constexpr int kTabX[PAGE_COUNT] = {30, 43, 61, 86, 106, 121, 142, 169, 202, 222};
// Both ends are inclusive and the ranges join without gaps: 16 to 38, then 39 to 56, up to 239. An
// x offset from 16 to 239 therefore picks exactly one tab.
constexpr int kTabClickLeft[PAGE_COUNT] = {16, 39, 57, 82, 102, 117, 138, 166, 198, 218};
constexpr int kTabClickRight[PAGE_COUNT] = {38, 56, 81, 101, 116, 137, 165, 197, 217, 239};

// Falls back to page 0 when the stored view is out of range, so the result can index the page
// tables directly.
int PageOf(const CDialogBox& box) {
    return box.view >= 0 && box.view < PAGE_COUNT ? box.view : 0;
}

}  // namespace

// Serves both the spell book and the magic shop. The dialog reacts only while it is on top. A
// positive wheel value goes back one page, and both ends wrap: from page 0 back to 9, from page 9
// on to 0. A stored view far out of range also ends up on page 0 or 9.
void CGame::TurnSpellPage(int id, int wheel) {
    if (wheel == 0 || GetTopDialog() != id) return;
    CDialogBox& box = dialogs[id];
    int page = box.view + (wheel > 0 ? -1 : 1);
    if (page < 0) page = PAGE_COUNT - 1;
    if (page >= PAGE_COUNT) page = 0;
    box.view = static_cast<int16_t>(page);
    // The wheel value came in as a copy, so the shared delta is cleared here; otherwise the same
    // wheel movement could be read again.
    mouseInput.wheelDelta = 0;
}

// Draws with the bitmap font if the name is plain seven-bit text, and with the interface font
// otherwise. It works on a local copy, because hyphens are replaced and the configured name must
// stay as it is.
void CGame::DrawSpellRowText(int x, int y, const char* name, int state) {
    // Offsets of the bitmap font and colours of the interface font for unavailable, under the
    // cursor and normal.
    static constexpr int16_t kOffsets[3][3] = {{5, 5, 5}, {250, 250, 250}, {1, 1, 8}};
    static constexpr uint8_t kColours[3][3] = {{41, 16, 41}, {255, 255, 255}, {8, 0, 66}};
    // The state indexes the three-row tables above, so an unknown value has to be replaced before
    // it is used.
    if (state < 0 || state > 2) state = SPELL_ROW_NORMAL;
    // A name fills its field of 31 without a terminator at most.
    char shown[32];
    // The precision limits how much of the name is read. The buffer size alone would limit the
    // output, but snprintf would still read on in search of a terminator.
    std::snprintf(shown, sizeof shown, "%.*s", static_cast<int>(sizeof shown - 1), name);
    for (char* c = shown; *c; ++c) {
        if (*c == '-') *c = ' ';
    }
    if (misc.IsSevenBitAscii(shown)) {
        DrawBitmapText(x, y, shown, kOffsets[state][0], kOffsets[state][1], kOffsets[state][2]);
    } else {
        const uint32_t colour = RGB(kColours[state][0], kColours[state][1], kColours[state][2]);
        // Drawing twice, one pixel apart, makes the strokes look bold.
        DrawUiText(x, y + 3, shown, colour);
        DrawUiText(x + 1, y + 3, shown, colour);
    }
}

void CGame::DrawSpellRowNumber(int x, int y, int value, int state) {
    static constexpr int16_t kOffsets[3][3] = {{5, 5, 5}, {250, 250, 250}, {1, 1, 8}};
    if (state < 0 || state > 2) state = SPELL_ROW_NORMAL;
    char text[16];
    // Pads to three characters, so 7 becomes two spaces and a 7. Longer numbers are not cut.
    std::snprintf(text, sizeof text, "%3d", value);
    DrawBitmapText(x, y, text, kOffsets[state][0], kOffsets[state][1], kOffsets[state][2]);
}

// Writes the spell indexes of a page without gaps and returns how many there are; the caller's
// array needs ROWS_PER_PAGE entries. With spells 21 and 25 learned, page 2 gives rows 0 and 1.
// Drawing and clicking both call this, which keeps a row on screen tied to the same spell.
int CGame::ListSpellBookPage(int page, int* spells) {
    int count = 0;
    if (page < 0 || page >= PAGE_COUNT) return 0;
    for (int i = 0; i < ROWS_PER_PAGE; ++i) {
        const int s = page * 10 + i;
        // The configuration must exist as well, because the drawing code reads the name through
        // this pointer.
        if (spellLearned[s] != 0 && magicConfigs[s]) spells[count++] = s;
    }
    return count;
}

// Starts from base and mastery, then applies INT, level, weather and equipment in that order. The
// order matters because the weather takes a share of the sum so far. The result lies between 1 and
// 100; an invalid page gives 1.
int32_t CGame::CastingProbability(int page) {
    if (page < 0 || page >= PAGE_COUNT) return 1;
    const int circle = page + 1;
    // Mastery 0 counts as 1.
    const int mastery = skillMastery[MAGIC_SKILL] == 0 ? 1 : skillMastery[MAGIC_SKILL];
    // Mastery is a percentage of the base: circle five with mastery 40 gives 100 * 0.4 = 40. The
    // fraction is dropped.
    int64_t p = static_cast<int64_t>(kCircleBase[page] * (mastery / 100.0));
    const int64_t intel = static_cast<int64_t>(intelligence) + angelInt;
    // Two full points of INT above 50 add one: 61 gives (61 - 50) / 2 = 5.
    if (intel > 50) p += (intel - 50) / 2;
    // Ten levels correspond to one circle, so level 35 is on a par with circle 3 and gets neither
    // penalty nor bonus there.
    const int tens = level / 10;
    if (circle > tens) {
        const int d = circle - tens;
        const int pen = kCirclePenalty[page];
        const int r = level - 10 * tens;
        // Wide: a level from the server far below the circle makes d large.
        const int64_t spread = static_cast<int64_t>(d) * pen;
        // The levels already gained towards the next ten soften the penalty. Level 25 casting
        // circle 4 has d = 2, r = 5 and spread = 2 * 8 = 16; a quarter of that, 4, is taken off,
        // leaving q = 12.
        const int64_t q = spread - static_cast<int64_t>(r / (d * 10.0) * static_cast<double>(spread));
        p -= q < 0 ? -q : q;
    } else if (circle < tens) {
        // Level 63 casting circle 4 gains 5 * (6 - 4) = 10.
        p += 5 * static_cast<int64_t>(tens - circle);
    }
    // The loss is taken before the cap at 100, so a surplus helps against bad weather: 120 under
    // status 3 becomes 96, not 80.
    switch (weatherStatus) {
        case 1: p -= p / 24; break;
        case 2: p -= p / 12; break;
        case 3: p -= p / 5; break;
        default: break;
    }
    // The first equipped item of this kind counts and ends the search, so several of them do not
    // add up.
    for (int i = 0; i < MAX_BAG_ITEMS; ++i) {
        if (!bagItems[i] || itemEquipped[i] == 0) continue;
        if (ItemAttrPrimaryKind(bagItems[i]->attribute) == PRIMARY_KIND_CASTING) {
            p += 3 * ItemAttrPrimaryTier(bagItems[i]->attribute);
            break;
        }
    }
    // Capping comes before the cut for empty sp, so with sp below 1 the result cannot exceed 90.
    if (p > 100) p = 100;
    if (sp < 1) p = p * 9 / 10;
    return p < 1 ? 1 : static_cast<int32_t>(p);
}

void CGame::DlgBoxDraw_MagicDlg(int mouseX, int mouseY, int wheel) {
    CDialogBox& box = dialogs[DLG_MAGIC];
    const int x = box.x;
    const int y = box.y;
    const int clear = transparentDialogs ? 1 : 0;
    DrawInterfaceSprite(SLOT_FRAME, x, y, 1, 0, clear);
    DrawInterfaceSprite(SLOT_TITLES, x, y, 7, 0, clear);
    // Must run before the page is read, so that title, rows, tab and probability show the new page
    // in the same frame.
    TurnSpellPage(DLG_MAGIC, wheel);
    const int page = PageOf(box);
    DrawUiTextCentred(x + 3, x + 256, y + 50, kCircleTitles[page], 0, 0, 0);
    DrawUiTextCentred(x + 4, x + 257, y + 50, kCircleTitles[page], 0, 0, 0);

    int spells[ROWS_PER_PAGE];
    const int count = ListSpellBookPage(page, spells);
    for (int k = 0; k < count; ++k) {
        const int s = spells[k];
        const int rowY = y + 70 + 18 * k;
        const int cost = SpellManaCost(s);
        int state = SPELL_ROW_NORMAL;
        // Lack of mana takes precedence over the cursor, so a spell that costs too much is not
        // highlighted.
        if (mp < cost) state = SPELL_ROW_UNAVAILABLE;
        else if (mouseX >= x + 30 && mouseX <= x + 240 && mouseY >= rowY && mouseY <= rowY + 14) state = SPELL_ROW_HOVER;
        DrawSpellRowText(x + 30, rowY, magicConfigs[s]->name, state);
        DrawSpellRowNumber(x + 206, rowY, cost, state);
    }
    if (count == 0) {
        DrawUiTextCentred(x + 3, x + 256, y + 100, "You have not learned any magic.", 0, 0, 0);
        DrawUiTextCentred(x + 3, x + 256, y + 115, "You can learn magic at the Wizard", 0, 0, 0);
        DrawUiTextCentred(x + 3, x + 256, y + 130, "Tower in town. To learn a spell", 0, 0, 0);
        DrawUiTextCentred(x + 3, x + 256, y + 145, "you need sufficient gold and INT.", 0, 0, 0);
        DrawUiTextCentred(x + 3, x + 256, y + 160, "  ", 0, 0, 0);
    }

    // The full tab strip goes first and the highlighted tab of the current page, sprites 20 to 29,
    // is drawn over it.
    DrawInterfaceSprite(SLOT_TABS, x + 30, y + 250, 19, 0, 0);
    DrawInterfaceSprite(SLOT_TABS, x + kTabX[page], y + 250, 20 + page, 0, 0);

    char line[48];
    std::snprintf(line, sizeof line, "Casting Probability: %d%%", CastingProbability(page));
    DrawUiTextCentred(x, x + 256, y + 267, line, 0, 0, 0);
    DrawUiTextCentred(x + 1, x + 257, y + 267, line, 0, 0, 0);

    const bool onButton = mouseX >= x + 154 && mouseX <= x + 228 && mouseY >= y + 285 && mouseY <= y + 305;
    DrawInterfaceSprite(SLOT_BUTTONS, x + 154, y + 285, onButton ? 49 : 48, 0, clear);
}

// Tests the rows, then the tabs, then the alchemy button, and stops at the first row or tab hit.
// The list is built anew, so row k is the spell drawn at that place.
void CGame::DlgBoxClick_MagicDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_MAGIC];
    const int x = box.x;
    const int y = box.y;
    const int page = PageOf(box);

    int spells[ROWS_PER_PAGE];
    const int count = ListSpellBookPage(page, spells);
    for (int k = 0; k < count; ++k) {
        const int rowY = y + 70 + 18 * k;
        // The ranges are 18 high with both ends included, so neighbours share a line: offset 88
        // belongs to rows 0 and 1, and the upper row wins because it is tested first.
        if (mouseX >= x + 30 && mouseX <= x + 240 && mouseY >= rowY && mouseY <= rowY + 18) {
            BeginSpellCast(spells[k]);
            PlaySoundEffect('E', 14, 5, 0);
            return;
        }
    }

    if (mouseY >= y + 240 && mouseY <= y + 268) {
        for (int i = 0; i < PAGE_COUNT; ++i) {
            if (mouseX >= x + kTabClickLeft[i] && mouseX <= x + kTabClickRight[i]) {
                dialogs[DLG_MAGIC].view = static_cast<int16_t>(i);
                return;
            }
        }
    }

    if (mouseX >= x + 154 && mouseX <= x + 228 && mouseY >= y + 285 && mouseY <= y + 305) {
        if (skillMastery[ALCHEMY_SKILL] == 0) {
            PushEventLine("You should learn alchemy skill to use alchemy skill. Alchemy manual is purchasable in Shop.",
                          LINE_KIND, 1);
        } else {
            bool bowl = false;
            // The bowl may lie in any bag slot and need not be equipped. Empty slots are null and
            // are skipped.
            for (CItem* item : bagItems) {
                if (item && item->kind == ITEMKIND_TOOL && item->frame == ALCHEMY_BOWL_FRAME) bowl = true;
            }
            if (bowl) {
                OpenDialog(DLG_SKILL, 1, 0, 0, nullptr);
                PushEventLine("Using alchemy skill...", LINE_KIND, 1);
            } else {
                PushEventLine("You need Alchemy Bowl to alchemy. It is purchasable in Shop.", LINE_KIND, 1);
            }
        }
        // The click sounds whether the skill dialog opened or a requirement was missing.
        PlaySoundEffect('E', 14, 5, 0);
    }
}
