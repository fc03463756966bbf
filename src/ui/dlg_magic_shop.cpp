// The magic shop: the spells on sale of one circle with their INT requirement and gold cost;
// a click on one not learned yet asks the server to teach it.
#include <cstdio>
#include "core/game.h"
#include "core/magic.h"
#include "core/message_ids.h"

namespace {

constexpr int SLOT_TABS = 22;
constexpr int SLOT_FRAME = 63;
constexpr int SLOT_TITLES = 70;
constexpr int PAGE_COUNT = 10;
constexpr int ROWS_PER_PAGE = 9;

constexpr int kTabX[PAGE_COUNT] = {55, 68, 86, 111, 131, 146, 167, 194, 227, 247};
// Unlike a continuous strip, these ranges leave gaps: x offsets 62 to 65 lie between the first two
// tabs and select nothing.
constexpr int kTabClickLeft[PAGE_COUNT] = {53, 66, 84, 109, 129, 144, 165, 192, 225, 245};
constexpr int kTabClickRight[PAGE_COUNT] = {61, 79, 104, 124, 140, 161, 188, 221, 241, 256};

// Keeps the page within 0 to 9 even if the stored view is not, since it indexes kTabX and selects
// the spell range.
int PageOf(const CDialogBox& box) {
    return box.view >= 0 && box.view < PAGE_COUNT ? box.view : 0;
}

}  // namespace

// Lists the spells of a page that are marked for sale, learned or not, and closes the gaps between
// them. The caller provides room for ROWS_PER_PAGE indexes. An invalid page yields an empty list.
int CGame::ListMagicShopPage(int page, int* spells) {
    int count = 0;
    if (page < 0 || page >= PAGE_COUNT) return 0;
    for (int i = 0; i < ROWS_PER_PAGE; ++i) {
        const int s = page * 10 + i;
        // The null test comes first because not every index needs a configuration; it also lets
        // both callers use the listed pointers unchecked.
        if (magicConfigs[s] && magicConfigs[s]->inShop == 1) spells[count++] = s;
    }
    return count;
}

void CGame::DlgBoxDraw_MagicShopDlg(int mouseX, int mouseY, int wheel) {
    CDialogBox& box = dialogs[DLG_MAGIC_SHOP];
    const int x = box.x;
    const int y = box.y;
    DrawInterfaceSprite(SLOT_FRAME, x, y, 1, 0, 0);
    DrawInterfaceSprite(SLOT_TITLES, x, y, 14, 0, 0);
    // Turning the page before PageOf reads it makes the wheel take effect in this frame.
    TurnSpellPage(DLG_MAGIC_SHOP, wheel);
    const int page = PageOf(box);

    const uint32_t head = RGB(45, 25, 25);
    DrawUiText(x + 23, y + 55, "Spell Name", head);
    DrawUiText(x + 192, y + 55, "Int", head);
    DrawUiText(x + 250, y + 55, "Cost", head);

    int spells[ROWS_PER_PAGE];
    const int count = ListMagicShopPage(page, spells);
    for (int k = 0; k < count; ++k) {
        const CMagic& spell = *magicConfigs[spells[k]];
        const int rowY = y + 70 + 18 * k;
        int state = SPELL_ROW_NORMAL;
        // Here unavailable means already learned, and it outranks the cursor highlight. INT and
        // gold are shown but not compared with the player's own.
        if (spellLearned[spells[k]] != 0) state = SPELL_ROW_UNAVAILABLE;
        else if (mouseX >= x + 24 && mouseX <= x + 159 && mouseY >= rowY && mouseY <= rowY + 14) state = SPELL_ROW_HOVER;
        DrawSpellRowText(x + 24, rowY, spell.name, state);
        DrawSpellRowNumber(x + 200, rowY, spell.intRequired, state);
        DrawSpellRowNumber(x + 241, rowY, spell.goldCost, state);
    }

    DrawInterfaceSprite(SLOT_TABS, x + 55, y + 250, 19, 0, 0);
    DrawInterfaceSprite(SLOT_TABS, x + kTabX[page], y + 250, 20 + page, 0, 0);
    DrawUiTextCentred(x, x + box.width, y + 275, "Select a magic which you want to learn.", 45, 25, 25);
}

// Rebuilds the list that was drawn, so the row position leads back to the same spell. The name
// column reacts, not the INT or cost columns.
void CGame::DlgBoxClick_MagicShopDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_MAGIC_SHOP];
    const int x = box.x;
    const int y = box.y;
    const int page = PageOf(box);

    int spells[ROWS_PER_PAGE];
    const int count = ListMagicShopPage(page, spells);
    for (int k = 0; k < count; ++k) {
        const int rowY = y + 70 + 18 * k;
        if (mouseX >= x + 24 && mouseX <= x + 159 && mouseY >= rowY && mouseY <= rowY + 14) {
            if (spellLearned[spells[k]] == 0) {
                // The spell is identified by its name. Nothing is marked as learned here; the row
                // keeps its look until spellLearned changes.
                SendRequest(MSG_COMMAND, CMD_LEARN_SPELL, 0, 0, 0, 0, magicConfigs[spells[k]]->name, 0);
                PlaySoundEffect('E', 14, 5, 0);
            }
            // A click on a learned spell also ends here, without a request or a sound.
            return;
        }
    }

    // A click in this band that falls between two tabs leaves the page unchanged.
    if (mouseY >= y + 248 && mouseY <= y + 260) {
        for (int i = 0; i < PAGE_COUNT; ++i) {
            if (mouseX >= x + kTabClickLeft[i] && mouseX <= x + kTabClickRight[i]) {
                dialogs[DLG_MAGIC_SHOP].view = static_cast<int16_t>(i);
                return;
            }
        }
    }
}
