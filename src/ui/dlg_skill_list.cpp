// The skill list: the 60 skills with their mastery bars, recent gains and progress, the marker
// of the skill in use, scrolling by bar and wheel, and the use and select requests.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/message_ids.h"
#include "core/skill.h"
#include "platform/interface_sprites.h"
#include "platform/sprite.h"
#include "ui/dialog_widgets.h"
#include "world/notify_tables.h"

namespace {

// Draws 17 rows of the skill table from box.view on, and handles a row's two click areas: the name
// uses the skill, the marker selects it. Both handlers map row i to skill box.view + i and skip
// empty slots, and this mapping must stay the same in both. The scroll bar and wheel are read
// after the rows are drawn, so a scroll shows on the next draw. Sending a use or select request
// sets usingSkill or box.v[17], which holds off a second one.
constexpr int SLOT_MARKER = 27;
constexpr int SLOT_FRAME = 61;
constexpr int SLOT_TITLES = 70;
constexpr int VISIBLE_ROWS = 17;
constexpr uint32_t GAIN_SHOW_MS = 8000;
constexpr int8_t LINE_KIND = 10;

// Rows are 15 pixels apart and tested from r to r + 14 inclusive, so they meet without gap or
// overlap; row 16 starts at 285.
int RowY(int i) { return 45 + 15 * i; }

// The mastery bar's colour by mastery percent.
void BarColour(int mastery, int* r, int* g, int* b) {
    if (mastery >= 100) *r = 230, *g = 180, *b = 40;
    else if (mastery >= 70) *r = 60, *g = 170, *b = 60;
    else if (mastery >= 30) *r = 190, *g = 160, *b = 40;
    else *r = 170, *g = 60, *b = 40;
}

}  // namespace

int CGame::CountPresentSkills() {
    int n = 0;
    for (CSkill* skill : skillConfigs) {
        if (skill) ++n;
    }
    return n;
}

void CGame::DlgBoxDraw_SkillListDlg(int mouseX, int mouseY, int wheel, int leftButton) {
    CDialogBox& box = dialogs[DLG_SKILL_LIST];
    const int x = box.x;
    const int y = box.y;
    DrawInterfaceSprite(SLOT_FRAME, x, y, 0, 0, 0);
    DrawInterfaceSprite(SLOT_TITLES, x, y, 1, 0, 0);

    int tooltipSkill = -1;
    for (int i = 0; i < VISIBLE_ROWS; ++i) {
        const int k = box.view + i;
        if (k < 0 || k >= MAX_SKILLS || !skillConfigs[k]) continue;
        const CSkill& skill = *skillConfigs[k];
        const int r = y + RowY(i);
        const int mastery = skill.mastery;
        const bool usable = skill.usable == 1 && mastery != 0;
        const bool hovered = mouseX >= x + 25 && mouseX <= x + 212 && mouseY >= r && mouseY <= r + 14;

        BlendFillRect(&display, x + 26, r, x + 212, r + 13, 0, 0, 0, hovered ? 120 : 80);
        if (mastery > 0) {
            // The bar is 186 pixels wide at 100%, so mastery 50 gives 93. Higher values are cut to
            // 100 to stay inside the row, as in the progress strip below.
            const int m = mastery > 100 ? 100 : mastery;
            int cr, cg, cb;
            BarColour(mastery, &cr, &cg, &cb);
            BlendFillRect(&display, x + 26, r, x + 26 + 186 * m / 100, r + 10, cr, cg, cb, usable ? 170 : 70);
        }
        const int next = skillProgress[k];
        if (usable && mastery < 100 && next > 0) {
            const int n = next > 100 ? 100 : next;
            BlendFillRect(&display, x + 26, r + 11, x + 26 + 186 * n / 100, r + 13, 120, 220, 255, 220);
        }
        // Unsigned subtraction keeps the age right when the millisecond clock wraps. A gain time
        // of 0 means there is no gain to show, hence the separate test.
        const uint32_t age = gameFrameTime - ::skillGainTime[k];
        const bool gaining = ::skillGainTime[k] != 0 && age < GAIN_SHOW_MS;
        if (gaining) {
            const int t = static_cast<int>(age);
            // The strength fades from 200 to 0 over eight seconds, with 40 added in every other
            // quarter second as a flicker: 240 at the start, 140 at 4000 ms. It never passes 240,
            // so e / 2 + 120 fits the outline's byte.
            int e = (1600000 - 200 * t) / 8000;
            if ((t / 250) % 2 == 0) e += 40;
            DrawRectOutline(display, x + 25, r - 1, x + 213, r + 14, static_cast<uint8_t>(e / 2 + 120), 255, 120);
            BlendFillRect(&display, x + 26, r, x + 212, r + 13, 120, 255, 120, e / 3);
        }

        uint32_t colour;
        if (!usable) colour = RGB(120, 110, 100);
        else if (gaining) colour = RGB(170, 255, 170);
        else if (hovered) colour = RGB(255, 255, 255);
        else colour = RGB(235, 225, 205);
        // The name may fill its field without a terminator, so the print is bounded by the field's
        // size and the copy has one byte more.
        char name[sizeof skill.name + 1];
        std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof skill.name), skill.name);
        for (char* c = name; *c; ++c) {
            if (*c == '-') *c = ' ';
        }
        char figure[16];
        std::snprintf(figure, sizeof figure, "%3d%%", mastery);
        DrawUiTextStyled(x + 30, r, name, colour, 0, 1, 0);
        DrawUiTextStyled(x + 176, r, figure, colour, 0, 1, 0);
        // A longer name would run into the gain at x + 145. The percentage is already drawn, so
        // figure can be reused.
        if (gaining && skillGainSum[k] > 0 && std::strlen(name) <= 14) {
            std::snprintf(figure, sizeof figure, "+%d", skillGainSum[k]);
            DrawUiTextStyled(x + 145, r, figure, RGB(120, 255, 120), 0, 1, 0);
        }

        if (k == activeSkill) {
            if (sprites[SLOT_MARKER]) sprites[SLOT_MARKER]->Blit_AdditiveTinted(x + 215, r + 2, 21, 50, 50, 50, frameTime);
        } else {
            DrawInterfaceSprite(SLOT_MARKER, x + 215, r + 2, 20, 0, 0);
        }
        // Only noted here and drawn after the loop, so that later rows cannot paint over the tip.
        if (hovered && usable && mastery < 100) tooltipSkill = k;
    }

    if (tooltipSkill >= 0) {
        BlendFillRect(&display, mouseX + 10, mouseY + 16, mouseX + 104, mouseY + 32, 0, 0, 0, 170);
        char tip[32];
        std::snprintf(tip, sizeof tip, "Next %%: %d%%", skillProgress[tooltipSkill]);
        DrawUiTextStyled(mouseX + 14, mouseY + 18, tip, RGB(255, 255, 255), 0, 1, 0);
    }

    const int n = CountPresentSkills();
    const int range = n - VISIBLE_ROWS;
    if (range > 0) {
        DrawInterfaceSprite(SLOT_FRAME, x, y, 1, 0, 0);
        DrawInterfaceSprite(SLOT_FRAME, x + 242, y + 35 + static_cast<int>(box.view * 274.0 / range), 7, 0, 0);
    }
    const bool top = GetTopDialog() == DLG_SKILL_LIST;
    if (leftButton && range > 0 && top && mouseX >= x + 240 && mouseX <= x + 260 && mouseY >= y + 30 &&
        mouseY <= y + 320) {
        // With 60 skills the range is 43, and a mouse 172 below the top gives 137 * 43 / 274 + 0.5
        // = 22. The upper limit is applied before narrowing to int16_t.
        const int view = static_cast<int>((mouseY - y - 35) * range / 274.0 + 0.5);
        box.view = static_cast<int16_t>(view < range ? view : range);
    }
    if (!leftButton || range <= 0) box.scrollGrab = 0;
    if (top && wheel != 0) {
        // One row per draw, whatever the size of the turn.
        box.view = static_cast<int16_t>(box.view + (wheel > 0 ? -1 : 1));
        mouseInput.wheelDelta = 0;
    }
    if (box.view < 0) box.view = 0;
    if (range > 0 && box.view > range) box.view = static_cast<int16_t>(range);
}

void CGame::DlgBoxClick_SkillListDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_SKILL_LIST];
    const int x = box.x;
    const int y = box.y;
    for (int i = 0; i < VISIBLE_ROWS; ++i) {
        const int k = box.view + i;
        if (k < 0 || k >= MAX_SKILLS || !skillConfigs[k]) continue;
        const CSkill& skill = *skillConfigs[k];
        const int r = y + RowY(i);
        if (mouseY < r || mouseY > r + 14) continue;
        if (mouseX >= x + 44 && mouseX <= x + 179) {
            if (skill.usable != 1 || skill.mastery == 0) return;
            // The first refusal that fits prints its line. If neither fits but targetMode is 1, or
            // configByte is neither 0 nor 2, the click ends with nothing sent or printed.
            if (usingSkill == 1) {
                PushEventLine("You are already using other skill.", LINE_KIND, 1);
            } else if (commandReady == 0 || hp <= 0) {
                PushEventLine("You can't use a skill while you are moving.", LINE_KIND, 1);
            } else if (targetMode != 1 && (skill.configByte == 0 || skill.configByte == 2)) {
                SendRequest(MSG_COMMAND, CMD_USE_SKILL, 0, k, 0, 0, nullptr, 0);
                // Set without waiting for an answer, so that another click is refused at once.
                usingSkill = 1;
                CloseDialog(DLG_SKILL_LIST);
                PlaySoundEffect('E', 14, 5, 0);
            }
            return;
        }
        if (mouseX >= x + 215 && mouseX <= x + 240) {
            // A nonzero v[17] means a select request has gone out; further marker clicks are then
            // dropped silently.
            if (box.v[17] == 0) {
                SendRequest(MSG_COMMAND, CMD_SELECT_SKILL, 0, k, 0, 0, nullptr, 0);
                PlaySoundEffect('E', 14, 5, 0);
                box.v[17] = 1;
            }
            return;
        }
    }
}
