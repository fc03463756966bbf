// The press protocol of the dialogs: press, click or double click on release, dialog drags and
// the release of a held bag item, run once per frame on CGame::leftButtonState.
#include <cstdlib>
#include "core/game.h"
#include "host/clock.h"
#include "ui/dialog_mouse.h"
#include "ui/dialog_setup.h"

namespace {

// Values of CGame::leftButtonState, which carries one press across frames. A press moves IDLE to
// one of the two PRESSED states, and only PRESSED_ON_DIALOG can become DRAGGING. Releasing the
// button leads back to IDLE from each of them.
enum : int { IDLE = 0, PRESSED_OUTSIDE = 1, PRESSED_ON_DIALOG = 2, DRAGGING = 3 };
enum : int { HOLDS_DIALOG = 1, HOLDS_ITEM = 2 };

constexpr int DRAG_THRESHOLD = 3;
constexpr uint32_t DOUBLE_CLICK_INTERVAL = 300;
constexpr int DRAG_MODE = 20;

// The range check matters because the callers use dragId as an index into dialogs.
bool HoldsDialog(const CGame& g) { return g.dragKind == HOLDS_DIALOG && g.dragId > 0 && g.dragId < DIALOG_COUNT; }

// The stat dialogs take every release as a click, so their buttons can be pressed quickly.
bool EveryReleaseClicks(const CGame& g) {
    return (g.dragId == DLG_LEVEL_UP && g.dialogEnabled[DLG_LEVEL_UP]) ||
           (g.dragId == DLG_MAJESTIC_STAT && g.dialogEnabled[DLG_MAJESTIC_STAT]);
}

// Runs when the button comes up before the cursor has left the drag threshold. The time is stored
// after a double click too, but the position only after a single one, so a third quick release on
// the same spot counts as another double click.
void ReleaseOnDialog(CGame& g, int x, int y) {
    const uint32_t now = host::timeGetTime();
    const bool doubleClick = !EveryReleaseClicks(g) && now - g.lastClickTime < DOUBLE_CLICK_INTERVAL &&
                             x == g.lastClickX && y == g.lastClickY;
    if (doubleClick) {
        g.DispatchDialogDblClick(x, y);
    } else {
        g.DispatchDialogClick(x, y);
        g.lastClickX = static_cast<int16_t>(x);
        g.lastClickY = static_cast<int16_t>(y);
    }
    g.lastClickTime = now;
    g.leftButtonState = IDLE;
    // An item picked up by this press is dropped even though no drag began. The drag fields are
    // cleared only afterwards, because the drop reads dragId when no dialog lies under the point.
    if (g.dragKind == HOLDS_ITEM) {
        g.DispatchDialogItemDrop(x, y);
        g.dragKind = 0;
        g.dragId = 0;
    }
}

// A drag begins: the icon bar is never moved, and the text entries pause while dragged.
void StartDrag(CGame& g, int x, int y) {
    g.leftButtonState = DRAGGING;
    g.pressX = static_cast<int16_t>(x);
    g.pressY = static_cast<int16_t>(y);
    if (!HoldsDialog(g)) return;
    if (g.dragId == DLG_ICON_PANEL) {
        // With the button still down, the next frame treats this as a new press.
        g.leftButtonState = IDLE;
        return;
    }
    if (g.dragId == DLG_GUILD_HALL || g.dragId == DLG_QUANTITY) {
        CDialogBox& box = g.dialogs[g.dragId];
        // Mode 1 is the text entry. DRAG_MODE marks it as paused, so EndDrag restarts the input
        // only for a dialog that was paused here.
        if (box.mode == 1) {
            g.FinishTextInput();
            box.mode = DRAG_MODE;
        }
    }
}

void EndDrag(CGame& g, int x, int y) {
    if (g.dragKind == HOLDS_ITEM) {
        g.DispatchDialogItemDrop(x, y);
    } else if (HoldsDialog(g)) {
        CDialogBox& box = g.dialogs[g.dragId];
        if (g.dragId == DLG_GUILD_HALL && box.mode == DRAG_MODE) {
            BeginGuildNameInput(g);
            box.mode = 1;
        } else if (g.dragId == DLG_QUANTITY && box.mode == DRAG_MODE) {
            BeginQuantityInput(g);
            box.mode = 1;
        } else if (g.dragId == DLG_GUIDE_MAP) {
            // The guide map snaps to the screen edges of the cursor's half.
            box.x = static_cast<int16_t>(x < 400 ? 0 : 799 - box.width);
            // With a height of 128, a release at y 300 puts the top at 419, and one at y 200 puts
            // it at 0.
            box.y = static_cast<int16_t>(y < 273 ? 0 : 547 - box.height);
        }
    }
    g.leftButtonState = IDLE;
    g.dragKind = 0;
    g.dragId = 0;
}

}  // namespace

// Call once per frame with the current button states; the result is one of the DIALOG_MOUSE
// values. With heldGoesToWorld set, a held button is passed on to the world, but its release is
// still handled here.
int CGame::HandleDialogMouse(int mouseX, int mouseY, int leftDown, int rightDown, int heldGoesToWorld) {
    switch (leftButtonState) {
        case IDLE:
            if (leftDown) {
                const int taken = DialogMouseDown(mouseX, mouseY, 1);
                if (taken == 1) {
                    leftButtonState = PRESSED_ON_DIALOG;
                    return DIALOG_MOUSE_DONE;
                }
                // The state stays IDLE, so DialogMouseDown runs again each frame and the scroll
                // bar keeps following the cursor until release.
                if (taken == -1) return DIALOG_MOUSE_DONE;  // a scroll bar is held
                leftButtonState = PRESSED_OUTSIDE;
                return DIALOG_MOUSE_PRESSED_OUTSIDE;
            }
            if (rightDown) return DialogMouseDown(mouseX, mouseY, 2) == 1 ? DIALOG_MOUSE_DONE : DIALOG_MOUSE_WORLD;
            return DIALOG_MOUSE_WORLD;
        // The whole press belongs to the world until release, so moving onto a dialog with the
        // button down does not grab it.
        case PRESSED_OUTSIDE:
            if (!leftDown) leftButtonState = IDLE;
            return DIALOG_MOUSE_WORLD;
        case PRESSED_ON_DIALOG:
            if (!leftDown) {
                ReleaseOnDialog(*this, mouseX, mouseY);
                return DIALOG_MOUSE_DONE;
            }
            if (heldGoesToWorld) return DIALOG_MOUSE_WORLD;
            // Pressed at 100,100, the cursor at 103,97 still counts as held, while 104,100 starts
            // a drag.
            if (std::abs(mouseX - pressX) <= DRAG_THRESHOLD && std::abs(mouseY - pressY) <= DRAG_THRESHOLD) {
                return DIALOG_MOUSE_HELD;
            }
            StartDrag(*this, mouseX, mouseY);
            return DIALOG_MOUSE_DONE;
        case DRAGGING:
            if (!leftDown) {
                EndDrag(*this, mouseX, mouseY);
                return DIALOG_MOUSE_DONE;
            }
            if (heldGoesToWorld) return DIALOG_MOUSE_WORLD;
            if (HoldsDialog(*this)) {
                // The grab offset dates from the press: a box at x 200 pressed at 230 has offset
                // 30, so a cursor at 250 puts it at 220.
                dialogs[dragId].x = static_cast<int16_t>(mouseX - grabOffsetX);
                dialogs[dragId].y = static_cast<int16_t>(mouseY - grabOffsetY);
            }
            pressX = static_cast<int16_t>(mouseX);
            pressY = static_cast<int16_t>(mouseY);
            return DIALOG_MOUSE_HELD;
        default:
            return DIALOG_MOUSE_WORLD;
    }
}
