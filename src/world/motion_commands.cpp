// Motion commands: the pacing of motion requests, the request itself, the own object moved or
// animated at once in the map model, the step search around blocked cells, and the server's
// motion replies that confirm, reject or correct the client's steps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "core/game.h"
#include "core/magic.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "core/saturate.h"
#include "host/clock.h"
#include "platform/msg.h"
#include "world/anim_timing.h"
#include "world/map_data.h"

namespace {

// Turns the wanted motionCommand and its destination into a server request and shows the result at
// once, before the server has answered. ExecuteMotionCommand checks the pacing, picks a direction,
// sends the request and reapplies the own object in the map model. OnMotionReply later lowers
// pendingMotions, or puts the player back on the server's cell. The turn side, the last cell
// entered and the moveRejected flag link the replies to the next step search.
constexpr int8_t LINE_KIND = 10;
constexpr int MAX_PENDING_MOTIONS = 6;
// One below the limit: at 5 pending motions the player is warned, at 6 nothing more is sent.
constexpr int PACING_WARNING_AT = 5;
constexpr const char* PACING_LINE = "Network Traffic/Lag. Please wait a moment!";
constexpr int MAX_TURN_SIMULATION = 30;
// The view origin of a cell: the player at the centre of the 800 x 600 picture.
constexpr int VIEW_OFFSET_X = 416;
constexpr int VIEW_OFFSET_Y = 288;
constexpr int START_FRAME_REJECTED = 7;

// Brings a direction back into 1..8 after adding or subtracting turns: 9 becomes 1, 0 becomes 8,
// and the opposite of 6 is 10, which becomes 2.
int WrapDirection(int d) {
    while (d > 8) d -= 8;
    while (d < 1) d += 8;
    return d;
}

// Places a text in the first free floating-text slot 1..499 and binds it to the own object; the
// text is dropped when no slot is free or the object is not in the window.
void FloatOverOwnObject(CGame& g, uint8_t kind, const char* text, uint32_t time) {
    for (int slot = 1; slot < MAX_FLOATING_TEXTS; ++slot) {
        if (g.floatingTexts[slot]) continue;
        auto* msg = new CMsg(kind, text, time);
        msg->objectId = g.playerObjectId;
        g.floatingTexts[slot] = msg;
        // The text must sit in its slot before the attach, which receives the slot number. If the
        // attach fails, the slot is emptied again so that it can be reused.
        if (!g.mapData || !g.mapData->AttachChatToObject(g.playerObjectId, -10, -10, slot)) {
            delete msg;
            g.floatingTexts[slot] = nullptr;
        }
        return;
    }
}

// Damage class of a floating damage text.
uint8_t DamageKind(int damage) {
    // 11 is still small, 12 to 39 medium, 40 and up large. A negative value matches neither range
    // and also ends as large.
    if (damage >= 0 && damage <= 11) return MSGKIND_DAMAGE_SMALL;
    if (damage >= 12 && damage <= 39) return MSGKIND_DAMAGE_MEDIUM;
    return MSGKIND_DAMAGE_LARGE;
}

// A cell within `reach` cells of the player on both axes.
bool Within(const CGame& g, int x, int y, int reach) {
    return std::abs(x - g.playerX) <= reach && std::abs(y - g.playerY) <= reach;
}

// Type 0 means an empty cell. Without map data the cell counts as empty.
bool HoldsObject(CGame& g, int x, int y) {
    if (!g.mapData) return false;
    char name[12] = {};
    int16_t type = 0;
    uint32_t status = 0;
    uint16_t id = 0;
    g.mapData->GetObjectAt(x, y, name, &type, &status, &id);
    return type != 0;
}

// Looks at the loaded map's own walkable flag and not at objects standing there. A cell that
// cannot be found counts as blocked.
bool StaticWalkable(CGame& g, int x, int y) {
    const CTileSpr* cell = g.mapData ? g.mapData->StaticCell(x, y) : nullptr;
    return cell && cell->walkable != 0;
}

// Server coordinates are 16-bit and can exceed the grid, so the replies check them here before the
// player is moved.
bool ValidMapCell(int x, int y) { return x >= 0 && x < MAP_GRID_SIZE && y >= 0 && y < MAP_GRID_SIZE; }

}  // namespace

// Draws on the current cell, direction, appearance and status, so callers update those fields
// first. The action values are cut to 16 bits.
void CGame::ReapplyOwnObject(int action, int value1, int value2, int value3, int8_t startFrame) {
    if (!mapData) return;
    char name[12] = {};
    std::memcpy(name, playerName, sizeof name - 1);
    mapData->ApplyObjectEvent(playerObjectId, playerX, playerY, playerType, playerDir, playerAppr[0], playerAppr[1],
                              playerAppr[2], playerAppr[3], playerApprColour, playerStatus, name,
                              static_cast<int16_t>(action), static_cast<int16_t>(value1), static_cast<int16_t>(value2),
                              static_cast<int16_t>(value3), 0, startFrame);
}

static int SendMotion(CGame& g, int command, int value1, int value2 = 0, int value3 = 0, int value4 = 0) {
    return g.SendRequest(MSG_MOTION, static_cast<uint16_t>(command), value1, value2, value3, value4, nullptr,
                         g.targetObjectId);
}

// One step of the own object: the request from the current cell, then the cell moves.
static void StepOwnObject(CGame& g, int command, int direction, int value2, int value3, int value4) {
    g.playerDir = static_cast<int8_t>(direction);
    SendMotion(g, command, direction, value2, value3, value4);
    int dx = 0, dy = 0;
    DirectionStep(direction, &dx, &dy);
    g.playerX += dx;
    g.playerY += dy;
}

// Carries out the wanted command if pacing allows. Walk and run keep motionCommand after a step,
// so later calls go on toward the destination; the other commands are cleared once handled. A call
// that comes too early returns with the command still set.
void CGame::ExecuteMotionCommand(uint16_t attackKind) {
    if (motionCommand == 0 || hp <= 0) return;

    // Compared with the newest bottom line, because this runs again while the count stays at 5 and
    // would otherwise repeat the warning.
    if (pendingMotions == PACING_WARNING_AT &&
        std::strcmp(bottomEventLines[EVENT_LINES_PER_LIST - 1].text, PACING_LINE) != 0) {
        PushEventLine(PACING_LINE, LINE_KIND, 0);
    }
    if (commandReady != 1 || pendingMotions >= MAX_PENDING_MOTIONS) return;

    // Types above 6 cannot run, cast or pick up. The command is dropped without returning, since a
    // pending push-back below may still replace it.
    if (playerType > 6 && (motionCommand == MOTION_RUN || motionCommand == MOTION_CAST ||
                           motionCommand == MOTION_PICK_UP)) {
        motionCommand = 0;
    }

    // A skill in use is stopped and clears the command; a pending push-back still goes now.
    StopSkillUse();

    if (knockbackDir != 0) {
        int dx = 0, dy = 0;
        DirectionStep(knockbackDir, &dx, &dy);
        // Confusion mirrors the push here, which is why the step search further down does not
        // reverse a push-back a second time.
        if (confused == 1) dx = -dx, dy = -dy;
        motionCommand = MOTION_KNOCKBACK;
        destX = static_cast<int16_t>(playerX + dx);
        destY = static_cast<int16_t>(playerY + dy);
        char text[32];
        if (knockbackDamage > 0) {
            std::snprintf(text, sizeof text, "-%dPts", knockbackDamage);
        } else {
            std::snprintf(text, sizeof text, "Critical!");
        }
        FloatOverOwnObject(*this, DamageKind(knockbackDamage), text, gameFrameTime);
        // The push is now an ordinary command; clearing the direction keeps the text and the push
        // from being made again on the next call.
        knockbackDir = 0;
    }

    switch (motionCommand) {
        case MOTION_WALK:
        case MOTION_RUN:
        case MOTION_KNOCKBACK: {
            // Returns with the command kept, so the step can go out once movement is released.
            if (movementHeld) return;
            // Walking ends on arrival, next to an occupied destination, or within two cells of an
            // unwalkable one. From (100, 100) a walk to a wall at (102, 101) stops here rather
            // than circling it.
            if ((playerX == destX && playerY == destY) || (Within(*this, destX, destY, 1) && HoldsObject(*this, destX, destY)) ||
                (Within(*this, destX, destY, 2) && !StaticWalkable(*this, destX, destY))) {
                motionCommand = 0;
                return;
            }
            const bool runKey = runMode != 0 || shiftHeld != 0;
            if (motionCommand == MOTION_WALK && runKey) motionCommand = MOTION_RUN;
            // Runs after the upgrade above, so with the run key held but sp at 0 a walk becomes a
            // run and then a walk again.
            if (motionCommand == MOTION_RUN && (!runKey || sp < 1)) motionCommand = MOTION_WALK;

            int direction = PickStepDirection(static_cast<int16_t>(playerX), static_cast<int16_t>(playerY), destX,
                                              destY, 1, 0);
            // A confused player steps away from the destination: the second search replaces the
            // first result.
            if (confused == 1 && motionCommand != MOTION_KNOCKBACK) {
                direction = PickStepDirection(static_cast<int16_t>(playerX), static_cast<int16_t>(playerY), destX,
                                              destY, 1, 1);
            }
            if (direction != 0) {
                StepOwnObject(*this, motionCommand, direction, 0, 0, 0);
                ReapplyOwnObject(motionCommand, 0, 0, 0, 0);
                commandReady = 0;
                // Taken after the step, so this is the cell just entered. If the server rejects
                // the step, it is the cell that PickStepDirection avoids next.
                prevCellX = playerX;
                prevCellY = playerY;
            }
            // Outside the direction test on purpose: a push with no free cell is dropped as well.
            if (motionCommand == MOTION_KNOCKBACK) {
                CancelSelectionOnHit();
                motionCommand = 0;
            }
            return;
        }
        case MOTION_ATTACK: {
            int direction = misc.GetDirection(playerX, playerY, destX, destY);
            // A confused attack faces the opposite way, 3 turning into 7, while the target cell
            // sent stays the same.
            if (direction != 0 && confused == 1) direction = WrapDirection(direction + 4);
            if (direction == 0) {
                motionCommand = 0;
                return;
            }
            // Comes before the super-attack count, so kind 25 without arrows turns into 0 and does
            // not use one up.
            if ((attackKind == 2 || attackKind == 25) && HasArrows() == 0) attackKind = 0;
            if (attackKind >= 20 && superAttacks > 0) --superAttacks;
            playerDir = static_cast<int8_t>(direction);
            SendMotion(*this, MOTION_ATTACK, direction, destX, destY, attackKind);
            // The model gets the target as an offset: player (101, 100) and target (103, 98) give
            // 2 and -2.
            ReapplyOwnObject(ACT_ATTACK, destX - playerX, destY - playerY, attackKind, 0);
            commandReady = 0;
            motionCommand = 0;
            return;
        }
        case MOTION_CAST: {
            SendMotion(*this, MOTION_CAST, playerDir, castSpell);
            ReapplyOwnObject(ACT_CAST, castSpell, 0, 0, 0);
            commandReady = 0;
            // From now on the next left click goes to ApplySelectionAt as the choice of target
            // instead of walking or attacking.
            targetMode = 1;
            motionCommand = 0;
            RemoveFloatingTexts(playerObjectId);
            // The index is checked before the table is read. A spell without a configuration is
            // still sent; just its floating name is left out.
            if (castSpell >= 0 && castSpell < MAX_MAGIC && magicConfigs[castSpell]) {
                char text[40];
                std::snprintf(text, sizeof text, "%s!", magicConfigs[castSpell]->name);
                FloatOverOwnObject(*this, MSGKIND_SPELL_NAME, text, host::timeGetTime());
            }
            return;
        }
        case MOTION_PICK_UP:
            SendMotion(*this, MOTION_PICK_UP, playerDir);
            ReapplyOwnObject(ACT_PICKUP, 0, 0, 0, 0);
            commandReady = 0;
            motionCommand = 0;
            return;
        case MOTION_DASH_ATTACK: {
            if (movementHeld) return;
            if ((playerX == destX && playerY == destY) ||
                (Within(*this, destX, destY, 1) && HoldsObject(*this, destX, destY))) {
                motionCommand = 0;
                return;
            }
            const int direction = PickStepDirection(static_cast<int16_t>(playerX), static_cast<int16_t>(playerY),
                                                    destX, destY, 1, confused == 1 ? 1 : 0);
            // Cleared before the direction is tested, so a dash with no free cell is given up
            // rather than retried.
            motionCommand = 0;
            if (direction == 0) return;
            StepOwnObject(*this, MOTION_DASH_ATTACK, direction, destX, destY, attackKind);
            // Measured from the new cell: a dash from (100, 100) at a target on (102, 100) steps
            // to (101, 100) and attacks at offset 1, 0.
            ReapplyOwnObject(ACT_ATTACK_MOVE, destX - playerX, destY - playerY, attackKind, 0);
            commandReady = 0;
            prevCellX = playerX;
            prevCellY = playerY;
            return;
        }
        default:
            return;
    }
}

// Tries the direct direction and then two further turns to the preferred side. With direct
// direction 1, preference 1 tries 1, 8, 7 and preference 0 tries 1, 2, 3. The result is 0 at the
// target, without map data, or when none of the three can be entered.
int8_t CGame::PickStepDirection(int16_t x, int16_t y, int16_t targetX, int16_t targetY, int32_t mode,
                                int32_t reversed) {
    if (x == targetX && y == targetY) return 0;
    // Swapping the two cells gives the direction that leads away from the target.
    const int base = reversed ? misc.GetDirection(targetX, targetY, x, y) : misc.GetDirection(x, y, targetX, targetY);
    if (base < 1 || base > 8) return 0;
    const int turn = turnPreference == 1 ? -1 : 1;
    for (int i = 0; i < 3; ++i) {
        const int direction = WrapDirection(base + turn * i);
        int dx = 0, dy = 0;
        DirectionStep(direction, &dx, &dy);
        const int cx = x + dx, cy = y + dy;
        // For real steps (mode 1) the cell the server refused is passed over once, then the flag
        // is cleared. The simulation uses mode 0 and so does not consume the flag.
        if (mode == 1 && moveRejected == 1 && cx == prevCellX && cy == prevCellY) {
            moveRejected = 0;
            continue;
        }
        if (mapData && mapData->CanStandAt(cx, cy)) return static_cast<int8_t>(direction);
    }
    return 0;
}

// Walks both turn sides in thought from the player's cell to the destination and keeps the side
// that made more steps, with ties going to 1: counts 4 and 9 choose 1, counts 31 and 7 choose 0.
// turnPreference is overwritten during the trial because PickStepDirection reads it.
void CGame::ChooseTurnSide() {
    int counts[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        turnPreference = side;
        int16_t x = static_cast<int16_t>(playerX), y = static_cast<int16_t>(playerY);
        int steps = 0;
        // The bound ends a route that circles; it lets at most 31 steps be counted.
        while (steps <= MAX_TURN_SIMULATION) {
            const int direction = PickStepDirection(x, y, destX, destY, 0, 0);
            if (direction == 0) break;
            int dx = 0, dy = 0;
            DirectionStep(direction, &dx, &dy);
            x = static_cast<int16_t>(x + dx);
            y = static_cast<int16_t>(y + dy);
            ++steps;
        }
        counts[side] = steps;
    }
    turnPreference = counts[1] >= counts[0] ? 1 : 0;
}

// The view centred on a cell, at once and as the easing's target.
static void CentreViewOn(CGame& g, int x, int y) {
    // Cell (100, 100) gives view (2784, 2912).
    g.viewX = g.viewTargetX = static_cast<int16_t>(x * 32 - VIEW_OFFSET_X);
    g.viewY = g.viewTargetY = static_cast<int16_t>(y * 32 - VIEW_OFFSET_Y);
}

void CGame::OnMotionReply(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    switch (r.Command()) {
        case MOTION_ACCEPTED: {
            // Worked wide: the server's numbers may lie anywhere in 32 bits.
            sp = SaturateInt32(int64_t{sp} - r.I8(11));
            // The cost is a signed byte; 1 sp less a cost of 3 would be -2 and is held at 0.
            if (sp < 0) sp = 0;
            const int32_t newHp = r.I32(13);
            // Widened before subtracting, so neither the difference nor its negation below can
            // overflow. It must be taken before hp is replaced.
            const long long change = static_cast<long long>(newHp) - hp;
            char line[96];
            if (change < 0) {
                std::snprintf(line, sizeof line, "HP has been decreased by %lldpoints.", -change);
                PushEventLine(line, LINE_KIND, 1);
                lastDamageTime = host::timeGetTime();
                // Losing HP cancels a running logout countdown unless the logout is forced.
                if (logoutCountdown > 0 && forcedLogout == 0) {
                    logoutCountdown = -1;
                    PushEventLine("Logout count cancels if HP decreases while logout count.", LINE_KIND, 1);
                }
            } else if (change > 0) {
                std::snprintf(line, sizeof line, "HP has been increased by %lldpoints.", change);
                PushEventLine(line, LINE_KIND, 1);
            }
            hp = newHp;
            // A scroll direction outside 1..8 would empty the window: the window stays as it is.
            const int direction = r.U8(10);
            if (mapData && direction >= 1 && direction <= 8) mapData->ScrollWindow(direction);
            const CMessageReader block = r.From(17);
            ReadCellBlock(r.U16(6), r.U16(8), reinterpret_cast<const uint8_t*>(block.Data()), block.Length());
            // Guarded because a rejection or position reset sets the count to 0, and a later reply
            // must not take it below that.
            if (pendingMotions > 0) --pendingMotions;
            groundCacheDirty = 1;
            return;
        }
        case MOTION_REJECTED: {
            if (hp <= 0 || r.U16(6) != playerObjectId) return;
            const int x = r.U16(8), y = r.U16(10);
            // Checked before the first assignment, so a reply with an impossible cell changes
            // nothing.
            if (!ValidMapCell(x, y)) return;
            playerX = x;
            playerY = y;
            const int type = r.U16(12);
            // A type outside the timing tables' range is ignored and the old one kept.
            if (type >= 1 && type < TIMING_OWNER_TYPES) playerType = type;
            const int direction = r.U8(14);
            if (direction >= 1 && direction <= 8) playerDir = static_cast<int8_t>(direction);
            for (int i = 0; i < 4; ++i) playerAppr[i] = r.I16(25 + 2 * i);
            playerApprColour = r.I32(33);
            playerStatus = r.I32(37);
            motionCommand = 0;
            destX = static_cast<int16_t>(x);
            destY = static_cast<int16_t>(y);
            ReapplyOwnObject(ACT_STAND, 0, 0, 0, START_FRAME_REJECTED);
            CentreViewOn(*this, x, y);
            // The rejection cancels everything outstanding, so counting starts afresh from the
            // corrected cell.
            pendingMotions = 0;
            targetMode = 0;
            moveRejected = 1;
            if (playerType >= 1 && playerType <= 3) PlaySoundEffect('C', 12, 0, 0);
            if (playerType >= 4 && playerType <= 6) PlaySoundEffect('C', 13, 0, 0);
            return;
        }
        case MOTION_ACKNOWLEDGED:
        case MOTION_ACKNOWLEDGED_ALT:
            if (pendingMotions > 0) --pendingMotions;
            return;
        // Moves the player like a rejection, but keeps type, direction and appearance and does not
        // set moveRejected, so the next step search avoids no cell.
        case MOTION_POSITION_RESET: {
            if (hp <= 0) return;
            const int x = r.U16(6), y = r.U16(8);
            if (!ValidMapCell(x, y)) return;
            playerX = x;
            playerY = y;
            destX = static_cast<int16_t>(x);
            destY = static_cast<int16_t>(y);
            motionCommand = 0;
            ReapplyOwnObject(ACT_STAND, 0, 0, 0, 0);
            CentreViewOn(*this, x, y);
            pendingMotions = 0;
            targetMode = 0;
            groundCacheDirty = 1;
            return;
        }
        default:
            return;
    }
}

