// Mouse events and drawing routed to the dialogs: the hit tests, the left and right press, the
// click, double click and item drop, the drawing pass and the special-attack counter.
#include <cstdio>
#include "core/game.h"
#include "platform/sprite.h"
#include "ui/dialog_routes.h"

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

constexpr uint32_t RIGHT_PRESS_INTERVAL = 300;
constexpr int SUPER_ATTACK_SPRITE = 64;
constexpr int FULL_MASTERY = 100;

// The top-most dialog under the point: draw-order entries 60 down to 0, so the two panels come
// first. The left press tests the rectangle inclusively, everything else strictly.
int FindDialogAt(const CGame& g, int px, int py, bool inclusive) {
    for (int i = DIALOG_COUNT - 1; i >= 0; --i) {
        const int id = g.dialogOrder[i];
        if (id <= 0 || id >= DIALOG_COUNT) continue;
        const CDialogBox& b = g.dialogs[id];
        const int right = b.x + b.width, bottom = b.y + b.height;
        const bool inside = inclusive ? b.x <= px && px <= right && b.y <= py && py <= bottom
                                      : b.x < px && px < right && b.y < py && py < bottom;
        if (inside) return id;
    }
    return 0;
}

bool InScrollStrip(const CDialogBox& box, const DialogRoute& route, int px, int py) {
    if (route.stripsOnlyInMode0 && box.mode != 0) return false;
    for (int i = 0; i < route.stripCount; ++i) {
        const ScrollStrip& s = route.strips[i];
        if (px >= box.x + s.left && px <= box.x + s.right && py >= box.y + s.top && py <= box.y + s.bottom) return true;
    }
    return false;
}

void Draw(CGame& g, const DialogDrawer& drawer, int x, int y, int wheel, int button) {
    std::visit(Overloaded{[](std::monostate) {},
                          [&](DrawPlain d) { (g.*d.handler)(); },
                          [&](DrawAtCursor d) { (g.*d.handler)(x, y); },
                          [&](DrawWithWheel d) { (g.*d.handler)(x, y, wheel); },
                          [&](DrawWithButton d) { (g.*d.handler)(x, y, button); },
                          [&](DrawWithWheelAndButton d) { (g.*d.handler)(x, y, wheel, button); }},
               drawer);
}

void Drop(CGame& g, const DialogDropper& dropper, int x, int y) {
    std::visit(Overloaded{[](std::monostate) {},
                          [&](DropPlain d) { (g.*d.handler)(); },
                          [&](DropAtCursor d) { (g.*d.handler)(x, y); },
                          [&](DropAtCursorX d) { (g.*d.handler)(x); }},
               dropper);
}

// A click or double click on the top-most dialog under the point, through the route's handler
// of that kind; 1 when a dialog was there, with or without a handler.
using ReleaseHandler = void (CGame::*)(int, int);
int DispatchRelease(CGame& g, int x, int y, ReleaseHandler DialogRoute::*kind) {
    const int id = FindDialogAt(g, x, y, false);
    if (id == 0) return 0;
    const ReleaseHandler handler = DialogRouteFor(id).*kind;
    if (handler) (g.*handler)(x, y);
    return 1;
}

// The count of special attacks over the icon bar: outlined in white, with the glow while Alt is
// held, when the weapon's skill is mastered; plain otherwise.
void DrawSuperAttackCounter(CGame& g) {
    if (g.superAttacks <= 0) return;
    const int skill = g.SkillForWeapon();
    const int mastery = skill >= 0 && skill < MAX_SKILLS ? g.skillMastery[skill] : 0;
    char count[16];
    std::snprintf(count, sizeof count, "%d", g.superAttacks);
    if (mastery == FULL_MASTERY) {
        CSprite* glow = g.sprites[SUPER_ATTACK_SPRITE];
        if (g.altHeld && glow) glow->Blit_Additive100(455, 560, 3, g.gameFrameTime);
        g.DrawBitmapTextOutlined(465, 574, count, 255, 255, 255);
    } else {
        g.DrawBitmapText(465, 574, count, 10, 10, 10);
    }
}

}  // namespace

void CGame::DrawDialogs(int mouseX, int mouseY, int wheel, int leftButton) {
    if (observerMode) return;
    mouseInput.wheelDelta = 0;
    for (int i = 0; i < DIALOG_COUNT; ++i) {
        const int id = dialogOrder[i];
        if (id <= 0 || id >= DIALOG_COUNT) continue;
        Draw(*this, DialogRouteFor(id).draw, mouseX, mouseY, wheel, leftButton);
    }
    DrawSuperAttackCounter(*this);
}

int CGame::DialogMouseDown(int mouseX, int mouseY, int button) {
    if (button == 2) {
        if (gameFrameTime - lastDialogRightPress < RIGHT_PRESS_INTERVAL) return 0;
        const int id = FindDialogAt(*this, mouseX, mouseY, false);
        if (id == 0) return 0;
        if (RightPressCloses(DialogRouteFor(id), dialogs[id].mode)) CloseDialog(id);
        lastDialogRightPress = gameFrameTime;
        return 1;
    }
    if (button != 1) return 0;

    const int id = FindDialogAt(*this, mouseX, mouseY, true);
    if (id == 0) return 0;
    OpenDialog(id, 0, 0, 0, nullptr);
    CDialogBox& box = dialogs[id];
    pressX = static_cast<int16_t>(mouseX);
    pressY = static_cast<int16_t>(mouseY);
    grabOffsetX = static_cast<int16_t>(mouseX - box.x);
    grabOffsetY = static_cast<int16_t>(mouseY - box.y);

    const DialogRoute& route = DialogRouteFor(id);
    if (route.press && (this->*route.press)(mouseX, mouseY) != 0) return 1;
    if (route.stripCount > 0) {
        if (InScrollStrip(box, route, mouseX, mouseY)) {
            box.scrollGrab = 1;
            return -1;
        }
        if (box.scrollGrab != 0) return -1;
    }
    if (!route.drags) {
        // Nothing to drag: an earlier press's dialog must not move with this one.
        dragKind = 0;
        dragId = 0;
        return 1;
    }
    dragKind = 1;
    dragId = static_cast<int16_t>(id);
    return 1;
}

int CGame::DispatchDialogClick(int mouseX, int mouseY) {
    mouseInput.wheelDelta = 0;
    return DispatchRelease(*this, mouseX, mouseY, &DialogRoute::click);
}

int CGame::DispatchDialogDblClick(int mouseX, int mouseY) {
    return DispatchRelease(*this, mouseX, mouseY, &DialogRoute::dblClick);
}

int CGame::DispatchDialogItemDrop(int mouseX, int mouseY) {
    const int id = FindDialogAt(*this, mouseX, mouseY, false);
    if (id == 0) {
        DropItemOnWorld(dragId, mouseX, mouseY);
        return 0;
    }
    OpenDialog(id, 0, 0, 0, nullptr);
    Drop(*this, DialogRouteFor(id).drop, mouseX, mouseY);
    return 1;
}
