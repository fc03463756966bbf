// The mouse command processor: observer-mode edge scrolling, the dialog press protocol, and the
// world command the buttons ask for (walk, run, turn, attack, dash, pick up, cast target, NPC
// menus), which the motion commands then pace, send and apply.
#include <algorithm>
#include "world/owner_types.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "core/dialog_box.h"
#include "core/game.h"
#include "core/message_ids.h"
#include "host/clock.h"
#include "host/keys.h"
#include "ui/dialog_mouse.h"
#include "world/map_data.h"

namespace {

// Turns the cursor and button state of one call into a dialog action, an observer scroll or a
// world command. ProcessMouseCommands settles observer mode first, then the dialogs, and passes
// what is left to MouseCommands::World. A click there looks up the object in the focus cell, and
// the rules below set motionCommand, the destination and the attack kind, which
// ExecuteMotionCommand takes up at the end. A focus coordinate of 0 stands for no object under the
// cursor.
constexpr int8_t LINE_KIND = 10;
constexpr int MAX_PENDING_MOTIONS = 6;
constexpr uint32_t STATUS_INVISIBLE = 0x10;

// The icon-bar spot that starts the restart countdown or opens the level-up dialog.
constexpr int SPOT_LEFT = 726, SPOT_RIGHT = 784, SPOT_TOP = 511, SPOT_BOTTOM = 524;
constexpr int RESTART_SECONDS = 5;

// Observer-mode view limits (pixels of the view target).
constexpr int OBSERVER_MARGIN_X = 832;
constexpr int OBSERVER_MARGIN_Y = 640;

// The NPC menus of a plain left click: the NPC action dialog's mode and its two values, whether
// the menu needs peace mode, a guard's friendly relation, or fills the NPC context record.
struct NpcMenu {
    int ownerType;
    int8_t mode;
    int value1;
    int value2;
    bool peaceOnly;
    bool friendlyGuard;
    // Also records the NPC's type, object id and cell in the DLG_NPC_CONTEXT dialog.
    bool context;
};
// Searched by type for a plain left click. A type without a row goes on to the relation and attack
// rules.
constexpr NpcMenu kNpcMenus[] = {
    {OWNER_SHOP_KEEPER, 5, 11, 1, false, false, false},
    {OWNER_SORCERER, 0, 16, 0, false, false, false},
    {OWNER_WAREHOUSE_KEEPER, 0, 14, 0, false, false, true},
    {OWNER_GUARD, 4, 0, 0, true, true, false},
    {OWNER_BLACKSMITH_KEEPER, 5, 11, 2, false, false, true},
    {OWNER_CITYHALL_OFFICER, 0, 13, 0, false, false, false},
    {OWNER_GUILDHALL_OFFICER, 0, 7, 0, false, false, false},
    {OWNER_UNICORN, 4, 0, 0, true, false, false},
    {OWNER_TALK_NPC1, 4, 0, 0, true, false, false},
    {OWNER_TALK_NPC1 + 1, 4, 0, 0, true, false, false},
    {OWNER_TALK_NPC3, 4, 0, 0, true, false, false},
    {OWNER_STAFF_OFFICER, 6, 0, 0, false, false, false},
};

// What a click falls back to when the target is out of the weapon's reach.
enum class Click { Plain, Ctrl, Right };

bool IsHumanBody(int ownerType) { return ownerType >= 1 && ownerType <= 6; }
// These owners can be hit from two cells away with whatever weapon is held.
bool IsLargeOwner(int t) { return t == OWNER_WYVERN || t == OWNER_FIRE_WYVERN || t == OWNER_VORHALL || t == OWNER_GATE; }
bool IsTradingNpc(int t) { return t == OWNER_SHOP_KEEPER || t == OWNER_WAREHOUSE_KEEPER || t == OWNER_BLACKSMITH_KEEPER; }

// The object the click aims at, as CMapData::GetObjectAt reports it.
struct Target {
    int16_t type = 0;
    uint32_t status = 0;
};

// Created anew for each ProcessMouseCommands call, so the attack kind starts at 0 and cannot carry
// over from an earlier click. Lasting state is kept in the CGame it refers to.
class MouseCommands {
public:
    explicit MouseCommands(CGame& g) : g_(g) {}

    // Observer-mode scroll direction of the cursor at a screen edge, 0 none.
    int ObserverDirection(int x, int y) const {
        const int sizeX = g_.mapData ? g_.mapData->sizeX : 0;
        const int sizeY = g_.mapData ? g_.mapData->sizeY : 0;
        // The view target is held 26 cells from the left and right map edges: on a map 200 cells
        // wide the limits are 832 and 5568.
        const int xl = OBSERVER_MARGIN_X, xr = sizeX * 32 - OBSERVER_MARGIN_X;
        const int yt = OBSERVER_MARGIN_Y, yb = sizeY * 32 - OBSERVER_MARGIN_Y;
        const int vx = g_.viewTargetX, vy = g_.viewTargetY;
        // Corners are tested before the edges, whose tests they would also match. At one limit the
        // view slides along the other axis: in this corner, a view at the left limit still scrolls
        // north until it reaches the top one.
        if (x == 0 && y == 0) {
            if (vx <= xl) return vy > yt ? DIR_N : 0;
            return vy <= yt ? DIR_W : DIR_NW;
        }
        if (x == 0 && y == 599) return DIR_SW;
        if (x == 0) return vx > xl ? DIR_W : 0;
        if (x == 799 && y == 0) {
            if (vx >= xr) return vy > yt ? DIR_N : 0;
            return vy <= yt ? DIR_E : DIR_NE;
        }
        if (x == 799 && y == 599) {
            if (vx >= xr) return vy < yb ? DIR_S : 0;
            return vy >= yb ? DIR_E : DIR_SE;
        }
        if (x == 799) return vx < xr ? DIR_E : 0;
        if (y == 0) return vy > yt ? DIR_N : 0;
        if (y == 599) return vy < yb ? DIR_S : 0;
        return 0;
    }

    // The restart countdown or the level-up dialog from the icon-bar spot.
    void IconBarSpot() {
        if (g_.hp <= 0) {
            // Starts from -1 only, so another click does not set a running countdown back to five
            // seconds.
            if (g_.restartCountdown == -1) {
                g_.restartCountdown = RESTART_SECONDS;
                g_.restartTickTime = host::timeGetTime();
                char line[64];
                std::snprintf(line, sizeof line, "Restarting game....%d", RESTART_SECONDS);
                g_.PushEventLine(line, LINE_KIND, 1);
                g_.PlaySoundEffect('E', 14, 5, 0);
            }
        } else if (!g_.dialogEnabled[DLG_LEVEL_UP] && g_.statPoints > 0) {
            g_.OpenDialog(DLG_LEVEL_UP, 0, 0, 0, nullptr);
            g_.PlaySoundEffect('E', 14, 5, 0);
        }
        g_.leftButtonState = 0;
    }

    // World commands; the attack kind chosen goes to the execution.
    void World(int mouseX, int mouseY, int cellX, int cellY, bool left, bool right) {
        if (g_.commandReady != 1) return;
        if (g_.hp <= 0) return;
        // A push-back goes before the click. ExecuteMotionCommand returns at once when
        // motionCommand is 0, so a command has to be set here; the destination is worked out
        // there.
        if (g_.knockbackDir != 0) {
            g_.motionCommand = MOTION_KNOCKBACK;
            g_.ExecuteMotionCommand(0);
            return;
        }
        // Waits until no motion is pending, so the request does not overtake steps still awaiting
        // their reply.
        if (g_.mapData && g_.mapData->IsTeleportCell(g_.playerX, g_.playerY) && g_.pendingMotions == 0) {
            g_.BeginTeleport();
        }
        if (left) {
            if (!LeftClick(mouseX, mouseY, cellX, cellY)) return;
        } else if (right) {
            RightClick(cellX, cellY);
        }
        // Reached with no button down as well, which is how a walk begun by an earlier click keeps
        // going.
        g_.ExecuteMotionCommand(attackKind_);
    }

private:
    // false when the call ends without execution.
    bool LeftClick(int mouseX, int mouseY, int cellX, int cellY) {
        // The click names a target for the spell being cast. The focused object's cell wins over
        // the plain cell under the cursor, and returning false keeps World from executing a
        // motion.
        if (g_.targetMode == 1) {
            if (g_.focusCellX != 0 || g_.focusCellY != 0) {
                g_.ApplySelectionAt(g_.focusCellX, g_.focusCellY, -1);
            } else {
                g_.ApplySelectionAt(cellX, cellY, -1);
            }
            g_.commandReady = 0;
            g_.targetMode = 0;
            return false;
        }
        if (std::strncmp(g_.focusName, g_.playerName, 10) == 0) {
            const Target north = Lookup(g_.focusCellX, g_.focusCellY - 1);
            const CTile* own = g_.mapData ? g_.mapData->WindowCell(g_.playerX, g_.playerY) : nullptr;
            // A click on the own figure may be meant for what stands behind it. It picks up when
            // the northern cell holds nothing or a human body, or when an item lies underfoot;
            // otherwise the focus moves up one row, from (100, 100) to (100, 99), and the click is
            // handled there.
            if (north.type <= 6 || (own && own->itemSprite != 0)) {
                if (IsHumanBody(g_.playerType)) {
                    g_.motionCommand = MOTION_PICK_UP;
                    g_.destX = static_cast<int16_t>(g_.playerX);
                    g_.destY = static_cast<int16_t>(g_.playerY);
                }
                return true;
            }
            --g_.focusCellY;
        }
        if (g_.focusCellX == 0 || g_.focusCellY == 0) {
            WalkToward(cellX, cellY);
            return true;
        }
        const Target t = Lookup(g_.focusCellX, g_.focusCellY);
        // Ctrl forces an attack without asking for relation, autoAttack or NPC menus; invisible
        // objects and trading NPCs stay exempt. Returning true lets an earlier motion go on.
        if (g_.ctrlHeld) {
            if ((t.status & STATUS_INVISIBLE) || IsTradingNpc(t.type)) return true;
            g_.cursorFrame = 3;
            Attack(t, Click::Ctrl);
            return true;
        }
        // Leaves types such as 0 and 7 to 9, which are neither player bodies nor anything to talk
        // to or attack: the click just walks there.
        if (t.type < 10 && !IsHumanBody(t.type)) {
            WalkToward(g_.focusCellX, g_.focusCellY);
            return true;
        }
        for (const NpcMenu& menu : kNpcMenus) {
            if (menu.ownerType != t.type) continue;
            // A refused menu ends the click here, so the NPC is not attacked instead.
            if (menu.peaceOnly && g_.combatMode != 0) return true;
            if (menu.friendlyGuard && g_.RelationTo(t.status) < 0) return true;
            OpenNpcMenu(menu, mouseX, mouseY);
            return true;
        }
        // A plain click attacks only on a negative relation, and a human body only with autoAttack
        // on.
        if (g_.RelationTo(t.status) >= 0) return true;
        if (IsHumanBody(t.type) && !g_.autoAttack) return true;
        Attack(t, Click::Plain);
        return true;
    }

    void RightClick(int cellX, int cellY) {
        // A right click stops the current walk first. Unless an attack is chosen below, the
        // execution that follows finds no command.
        g_.motionCommand = 0;
        if (g_.targetMode) {
            g_.targetMode = 0;
            g_.PushEventLine("Canceled", LINE_KIND, 1);
        }
        // Checked again here because Turn sends its request directly, without
        // ExecuteMotionCommand's pacing.
        if (g_.commandReady != 1 || g_.pendingMotions >= MAX_PENDING_MOTIONS) return;
        if (g_.focusCellX == 0 || g_.focusCellY == 0) {
            Turn(cellX, cellY);
            return;
        }
        if (g_.playerX == g_.focusCellX && g_.playerY == g_.focusCellY) return;
        const Target t = Lookup(g_.focusCellX, g_.focusCellY);
        if (g_.ctrlHeld) {
            if ((t.status & STATUS_INVISIBLE) || IsTradingNpc(t.type)) return;
        } else {
            if (t.type < 10 && !IsHumanBody(t.type)) return;
            if (IsTradingNpc(t.type) || t.type == OWNER_SORCERER || t.type == OWNER_CITYHALL_OFFICER ||
                t.type == OWNER_GUILDHALL_OFFICER) {
                return;
            }
            if (g_.RelationTo(t.status) >= 0) return;
            if (IsHumanBody(t.type) && !g_.autoAttack) return;
        }
        // A right click attacks within reach but does not walk closer: Fallback has no branch for
        // it.
        Attack(t, Click::Right);
    }

    // Turning in place toward the clicked cell.
    void Turn(int cellX, int cellY) {
        const int direction = g_.misc.GetDirection(g_.playerX, g_.playerY, cellX, cellY);
        // Facing the clicked cell already, or clicking the own cell, sends nothing.
        if (g_.hp <= 0 || direction == 0 || direction == g_.playerDir) return;
        g_.StopSkillUse();
        g_.playerDir = static_cast<int8_t>(direction);
        g_.SendRequest(MSG_MOTION, MOTION_STAND, direction, 0, 0, 0, nullptr, g_.targetObjectId);
        // motionCommand is 0 by now, as RightClick cleared it before calling.
        g_.ReapplyOwnObject(g_.motionCommand, 0, 0, 0, 10);
        g_.commandReady = 0;
    }

    // Every look-up refreshes the target id, so no request carries an earlier cell's object.
    Target Lookup(int x, int y) {
        Target t;
        char name[12] = {};
        uint16_t id = 0;
        if (g_.mapData) g_.mapData->GetObjectAt(x, y, name, &t.type, &t.status, &id);
        g_.targetObjectId = id;
        return t;
    }

    void OpenNpcMenu(const NpcMenu& menu, int mouseX, int mouseY) {
        // An open menu would keep the page of the NPC it was opened for; closed first, the menu
        // opens on this NPC's own page.
        g_.CloseDialog(DLG_NPC_ACTION);
        g_.OpenDialog(DLG_NPC_ACTION, menu.mode, menu.value1, menu.value2, nullptr);
        CDialogBox& box = g_.dialogs[DLG_NPC_ACTION];
        box.v[2] = menu.ownerType;
        // Opens around the cursor but held on the screen: mouse x 50 gives 0, 400 gives 283 and
        // 799 gives 564.
        box.x = static_cast<int16_t>(std::min(std::max(mouseX - 117, 0), 564));
        box.y = static_cast<int16_t>(std::min(std::max(mouseY - 50, 0), 499));
        if (menu.context) {
            CDialogBox& context = g_.dialogs[DLG_NPC_CONTEXT];
            context.v[2] = menu.ownerType;
            // Lookup has just set this id from the same focus cell, so id and cell belong
            // together.
            context.v[3] = g_.targetObjectId;
            context.v[4] = g_.focusCellX;
            context.v[5] = g_.focusCellY;
        }
    }

    bool RunWanted() const { return g_.shiftHeld || g_.runMode; }

    void WalkToward(int x, int y) {
        // Running needs sp left and a human body as well as the key or run mode; otherwise the
        // same click walks.
        const bool run = RunWanted() && g_.sp > 0 && IsHumanBody(g_.playerType);
        g_.motionCommand = run ? MOTION_RUN : MOTION_WALK;
        g_.destX = static_cast<int16_t>(x);
        g_.destY = static_cast<int16_t>(y);
        // Must follow the destination, since the simulated routes lead to destX and destY.
        g_.ChooseTurnSide();
    }

    void AttackFocus() {
        g_.motionCommand = MOTION_ATTACK;
        g_.destX = static_cast<int16_t>(g_.focusCellX);
        g_.destY = static_cast<int16_t>(g_.focusCellY);
        attackKind_ = static_cast<uint16_t>(g_.AttackKindForWeapon());
    }

    // A Ctrl click two cells away in a straight or diagonal line dashes with a mastered weapon.
    void DashRule(int dx, int dy, int weaponClass) {
        // The distances are absolute, so (2, 2), (0, 2) and (2, 0) cover all eight directions. A
        // target at (2, 1) is walked to instead.
        const bool straight = (dx == 2 && dy == 2) || (dx == 0 && dy == 2) || (dx == 2 && dy == 0);
        if (!straight) {
            WalkToward(g_.focusCellX, g_.focusCellY);
            return;
        }
        if (!RunWanted() || g_.sp <= 0) {
            g_.motionCommand = MOTION_WALK;
            g_.destX = static_cast<int16_t>(g_.focusCellX);
            g_.destY = static_cast<int16_t>(g_.focusCellY);
            g_.ChooseTurnSide();
        } else if (weaponClass >= 0 && weaponClass < MAX_SKILLS && g_.skillMastery[weaponClass] == 100) {
            g_.motionCommand = MOTION_DASH_ATTACK;
            g_.destX = static_cast<int16_t>(g_.focusCellX);
            g_.destY = static_cast<int16_t>(g_.focusCellY);
            attackKind_ = static_cast<uint16_t>(g_.AttackKindForWeapon());
        } else {
            g_.motionCommand = MOTION_RUN;
            g_.destX = static_cast<int16_t>(g_.focusCellX);
            g_.destY = static_cast<int16_t>(g_.focusCellY);
            g_.ChooseTurnSide();
        }
    }

    void Fallback(Click click, int dx, int dy, int weaponClass) {
        if (click == Click::Plain) WalkToward(g_.focusCellX, g_.focusCellY);
        if (click == Click::Ctrl) DashRule(dx, dy, weaponClass);
    }

    // Attack within reach of the weapon class of a super-attack weapon (reach 4 or 2).
    void ReachWeapon(Click click, int dx, int dy, int weaponClass, int reach, bool superReady) {
        if (click == Click::Ctrl) {
            // With reach 4, a target 5 columns away is walked to. One at (3, 5) or without a ready
            // super attack goes on to the dash rule, which dashes only at exactly two cells.
            if (dx > reach) {
                WalkToward(g_.focusCellX, g_.focusCellY);
            } else if (superReady && dy <= reach) {
                AttackFocus();
            } else {
                DashRule(dx, dy, weaponClass);
            }
            return;
        }
        // Plain and right clicks attack from a distance only with a super attack ready; otherwise
        // the plain click walks closer and the right click does nothing.
        if (superReady && dx <= reach && dy <= reach) {
            AttackFocus();
        } else {
            Fallback(click, dx, dy, weaponClass);
        }
    }

    void Attack(const Target& t, Click click) {
        const int dx = std::abs(g_.playerX - g_.focusCellX);
        const int dy = std::abs(g_.playerY - g_.focusCellY);
        // Adjacent cells, diagonals included, are in reach of every weapon, so the class does not
        // matter yet.
        if (dx <= 1 && dy <= 1) return AttackFocus();
        if (dx <= 2 && dy <= 2 && IsLargeOwner(t.type)) return AttackFocus();
        const int weaponClass = static_cast<int>(g_.SkillForWeapon());
        // Needs both a stored super attack and Alt held; altHeld is refreshed earlier in the same
        // call.
        const bool superReady = g_.superAttacks > 0 && g_.altHeld == 1;
        switch (weaponClass) {
            case 5:
            case 7:
                return Fallback(click, dx, dy, weaponClass);
            // Class 6 attacks at whatever distance the target could be clicked.
            case 6:
                return AttackFocus();
            case 8: {
                const int kind = g_.AttackKindForWeapon();
                // Class 8 reaches 3 cells with a super attack, or 5 when its kind is 30. Kind 5
                // reaches 3 without one.
                if ((superReady && dx <= 3 && dy <= 3 && kind != 30) || (superReady && dx <= 5 && dy <= 5 && kind == 30) ||
                    (dx <= 3 && dy <= 3 && kind == 5)) {
                    return AttackFocus();
                }
                return Fallback(click, dx, dy, weaponClass);
            }
            case 9:
                return ReachWeapon(click, dx, dy, weaponClass, 4, superReady);
            case 10:
            case 14:
            case 21:
                return ReachWeapon(click, dx, dy, weaponClass, 2, superReady);
            default:
                // Other classes do nothing beyond adjacent range, and motionCommand stays as it
                // was.
                return;
        }
    }

    CGame& g_;
    uint16_t attackKind_ = 0;
};

}  // namespace

void CGame::ProcessMouseCommands(int16_t mouseX, int16_t mouseY, int16_t cellX, int16_t cellY, uint8_t leftDown,
                                 uint8_t rightDown) {
    MouseCommands commands(*this);
    // While a scroll request is unanswered, observer mode ignores the mouse. Outside observer mode
    // the flag does not block normal commands.
    if (observerMovePending) {
        if (observerMode) return;
    } else if (observerMode) {
        const int direction = commands.ObserverDirection(mouseX, mouseY);
        if (direction != 0) {
            SendRequest(MSG_OBSERVER_MOVE, 0, direction, 0, 0, 0, nullptr, 0);
            // Set right after sending, so holding the cursor at the edge gives one request per
            // reply; OnObserverMove clears it.
            observerMovePending = 1;
            menuKey = 0;
        }
        return;
    }

    // The high bit tells that the key is down now. Read before World, whose attack rules depend on
    // it.
    altHeld = (host::GetAsyncKeyState(VK_MENU) & 0x8000) ? 1 : 0;

    const int heldGoesToWorld =
        mapData && mapData->IsTeleportCell(playerX, playerY) && pendingMotions == 0 ? 1 : 0;
    switch (HandleDialogMouse(mouseX, mouseY, leftDown, rightDown, heldGoesToWorld)) {
        case DIALOG_MOUSE_DONE:
            return;
        case DIALOG_MOUSE_HELD:
            // A held button only continues a walk or run under way; no new click is interpreted.
            if (motionCommand == MOTION_WALK || motionCommand == MOTION_RUN) ExecuteMotionCommand(0);
            return;
        case DIALOG_MOUSE_PRESSED_OUTSIDE:
            // The bounds are inclusive, and the spot counts only for a press that
            // HandleDialogMouse reports as outside the dialogs. It uses up the click, so the
            // player does not also walk.
            if (mouseX >= SPOT_LEFT && mouseX <= SPOT_RIGHT && mouseY >= SPOT_TOP && mouseY <= SPOT_BOTTOM) {
                commands.IconBarSpot();
                return;
            }
            break;
        default:
            break;
    }
    commands.World(mouseX, mouseY, cellX, cellY, leftDown != 0, rightDown != 0);
}
