// The icon bar along the lower edge: combat mode, war duty, the map name and position, the six
// dialog buttons, the pulsing prompts and the hover texts.
#include <algorithm>
#include <cstdio>
#include "core/game.h"
#include "core/saturate.h"
#include "core/message_ids.h"
#include "host/win_types.h"

namespace {
// Draws the icon bar with its status displays and turns clicks on it into dialogs or requests. The
// draw handler reads the player's state anew on each call, while the click handler changes none of
// it directly: it opens or toggles dialogs, or asks the server to switch combat mode. Bar pieces
// sit at fixed screen positions; only the panel background follows the dialog's own coordinates.
// The hover and click tables are separate but list the six buttons in the same order.
constexpr int PANEL_SPRITE = 65;

// The first two fields are the hover area; frame and x say which highlight is drawn and where.
struct BarButton {
    int left, right;  // cursor x, strict
    int frame, x;
    const char* hover;
};
constexpr BarButton HOVER_BUTTONS[] = {{500, 537, 6, 502, "Character"}, {537, 574, 7, 538, "Inventory"},
                                       {574, 611, 8, 574, "Magics"},    {611, 648, 9, 612, "Skills"},
                                       {648, 685, 10, 648, "Chat Log"}, {685, 721, 11, 686, "System Menu"}};
struct ToggleButton {
    int left, right, dialog;
};
// Edges are strict, so a cursor exactly on a shared edge such as 537 hits neither neighbour.
constexpr ToggleButton TOGGLES[] = {{503, 537, DLG_CHARACTER}, {537, 574, DLG_INVENTORY}, {574, 611, DLG_MAGIC},
                                    {611, 648, DLG_SKILL_LIST}, {648, 685, DLG_CHAT_LOG}, {685, 721, DLG_SYSTEM_MENU}};

constexpr uint32_t HOVER_COLOUR = RGB(250, 250, 220);

// Puts the text 20 pixels above the cursor; a larger dx moves it further left.
void Hover(CGame& game, int mouseX, int mouseY, const char* text, int dx) {
    game.DrawUiText(mouseX - dx, mouseY - 20, text, HOVER_COLOUR);
}
}  // namespace

void CGame::DlgBoxDraw_IconPanelDlg(int mouseX, int mouseY) {
    const CDialogBox& bar = dialogs[DLG_ICON_PANEL];
    DrawInterfaceSprite(PANEL_SPRITE, bar.x, bar.y, 14, 0, 0);

    // Brightness climbs from 0 to 254 and then starts over: a time of 600 gives 200, and 765 gives
    // 0 again.
    const uint8_t pulse = static_cast<uint8_t>((gameFrameTime / 3) % 255);
    // The prompts exclude each other: a living player with points to spend sees the first unless
    // its dialog is open, a dead one sees the second only while no restart countdown runs.
    if (hp > 0 && statPoints > 0 && !dialogEnabled[DLG_LEVEL_UP]) {
        DrawBitmapTextOutlined(725, 510, "Level Up!", pulse, pulse, 0);
    } else if (hp <= 0 && restartCountdown == -1) {
        DrawBitmapTextOutlined(725, 510, "Restart", pulse, pulse, 0);
    }

    // Peace mode draws no icon over the panel; safe attack only counts while combat mode is on.
    if (combatMode && safeAttackMode) DrawInterfaceSprite(PANEL_SPRITE, 456, 560, 4, 0, 0);
    else if (combatMode) DrawInterfaceSprite(PANEL_SPRITE, 457, 560, 5, 0, 0);
    if (mouseX > 452 && mouseX < 494 && mouseY > 554 && mouseY < 595) {
        DrawInterfaceSprite(PANEL_SPRITE, 451, 554, 16, 0, 0);
        Hover(*this, mouseX, mouseY, !combatMode ? "Peace" : safeAttackMode ? "Safe Attack" : "Attack", 10);
    }

    if (crusadeMode && crusadeDuty != 0) {
        const bool hovered = mouseX >= 412 && mouseX <= 445 && mouseY >= 555 && mouseY <= 594;
        if (townSide == 1) {
            if (hovered) DrawInterfaceSprite(PANEL_SPRITE, 413, 554, 1, 0, 0);
            else DrawInterfaceSprite(PANEL_SPRITE, 412, 554, 2, 0, 0);
        } else {
            DrawInterfaceSprite(PANEL_SPRITE, 412, 554, hovered ? 0 : 15, 0, 0);
        }
    }

    char text[96];
    // The addition is done in 64 bits and then clamped, so the highest possible level cannot
    // overflow.
    const int64_t base = ExpToReachLevel(level), next = ExpToReachLevel(SaturateInt32(int64_t{level} + 1));
    if (ctrlHeld && experience < next) {
        // Experience below the level's own threshold counts as that threshold. With thresholds
        // 1000 and 1500, 1200 leaves 300, while 900 shows 500.
        std::snprintf(text, sizeof text, "Rest Exp: %lld", static_cast<long long>(next - std::max<int64_t>(experience, base)));
    } else {
        char mapText[sizeof mapDisplayName + 1] = {};
        // The precision bounds the read, so a map name that fills its field without a terminator
        // is not overrun.
        std::snprintf(mapText, sizeof mapText, "%.*s", static_cast<int>(sizeof mapDisplayName - 1), mapDisplayName);
        std::snprintf(text, sizeof text, "%s (%d,%d)", mapText, playerX, playerY);
    }
    // The black copy, one pixel right and down, is drawn first so that it becomes the shadow of
    // the text above it.
    DrawUiTextCentred(221, 404, 577, text, 0, 0, 0);
    DrawUiTextCentred(220, 403, 576, text, 200, 200, 120);

    if (mouseY > 556 && mouseY < 598) {
        for (const BarButton& b : HOVER_BUTTONS) {
            if (mouseX > b.left && mouseX < b.right) {
                DrawInterfaceSprite(PANEL_SPRITE, b.x, 554, b.frame, 0, 0);
                // The last button gets a larger shift to the left for its text.
                Hover(*this, mouseX, mouseY, b.hover, b.frame == 11 ? 20 : 10);
                return;
            }
        }
    }
    if (mouseX >= 401 && mouseX <= 409 && mouseY >= 553) {
        // The stored value falls as hunger grows: 30 is shown as 70%.
        std::snprintf(text, sizeof text, "Hunger (%d%%)", 100 - hunger);
        Hover(*this, mouseX, mouseY, text, 20);
    }
}

void CGame::DlgBoxClick_IconPanelDlg(int mouseX, int mouseY) {
    if (!(mouseY > 554 && mouseY < 595)) return;
    if (mouseX > 412 && mouseX < 445) {
        if (!crusadeMode) return;
        // The duty decides which crusade dialog opens; any other value opens none.
        if (crusadeDuty == 1) OpenDialog(DLG_SOLDIER, 0, 0, 0, nullptr);
        else if (crusadeDuty == 2) OpenDialog(DLG_CONSTRUCTOR, 0, 0, 0, nullptr);
        else if (crusadeDuty == 3) OpenDialog(DLG_COMMANDER, 0, 0, 0, nullptr);
    } else if (mouseX > 452 && mouseX < 494) {
        // Only a request: combatMode is not touched here, so the icon changes when the field does.
        SendRequest(MSG_COMMAND, CMD_TOGGLE_COMBAT_MODE, 0, 0, 0, 0, nullptr, 0);
    } else {
        const ToggleButton* hit = nullptr;
        for (const ToggleButton& t : TOGGLES) {
            if (mouseX > t.left && mouseX < t.right) hit = &t;
        }
        // A click between or beside the buttons ends here, before the sound.
        if (!hit) return;
        ToggleDialog(hit->dialog);
    }
    PlaySoundEffect('E', 14, 5, 0);
}

// A held item dropped on the icon bar does nothing: it stays where it was.
void CGame::DlgBoxDrop_IconPanelDlg(int, int) {}
