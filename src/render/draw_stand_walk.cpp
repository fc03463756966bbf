// The drawers of the moving-about actions: standing, walking and running figures.
#include <cstring>
#include "core/game.h"
#include "host/random.h"
#include "platform/sprite.h"
#include "render/character_draw.h"
#include "render/draw_object.h"
#include "world/map_data.h"

namespace {

// Draws the figure held in game.drawObject while it stands, walks or runs, and reports whether the
// mouse is over its body. The three CGame methods forward to DrawMovingFigure, which picks the
// picture slots and frame for the action, composes the layers, moves a walking or running figure
// back along its path and then draws either the caption or the figure. The object is shared state:
// its direction and frame are rewritten here before the layers are composed, and the later helpers
// read the new values. The unshifted position and the frame as it came in are therefore saved
// before those changes.
enum class Motion { Stand, Walk, Run };

// Owner types whose walking frame is halved like a standing human's.
bool WalkFrameHalved(int type) {
    // Types 1 to 6 are excluded because the walking step handles humans apart. Gaps in the ranges
    // matter: 64 is halved, while 65 and 66 keep their full frame.
    return (type >= 7 && type <= 27) || (type >= 34 && type <= 42) || type == 51 || type == 64 ||
           (type >= 67 && type <= 69) || type < 1 || type > 90;
}

// Owner types with a light at their feet while standing.
bool HasFeetLight(int type) {
    switch (type) {
        case 15: case 19: case 20: case 24: case 25: case 26: case 51: case 86: case 90: return true;
        default: return false;
    }
}

}  // namespace

// The skeleton shared by the three drawers; frameToggle moves walking and running figures.
static int DrawMovingFigure(CGame& game, Motion motion, int cellX, int cellY, int x, int y, int captionPass,
                            int time, int mouseX, int mouseY, int frameToggle) {
    // A reference, not a copy, so the changes to dir and frame below remain in the shared object
    // after the return.
    CDrawObject& o = game.drawObject;
    const uint32_t t = static_cast<uint32_t>(time);
    const int type = o.ownerType;
    const bool human = type >= 1 && type <= 6;
    const bool armed = IsArmed(o);
    // The position before the walking shift, needed later for the shadow clipping test and the
    // boss extras.
    const int x0 = x, y0 = y;

    // FigureShown receives this flag by address, so the final value is known only after that call.
    bool translucent = type == OWNER_ENERGY_SPHERE || (motion == Motion::Stand && type == OWNER_VORHALL);
    if (!FigureShown(game, o, &translucent)) return 0;

    // Direction fixes of the standing gate and of type 110, written back.
    if (motion == Motion::Stand) {
        // Type 91 stands in one of two directions only: 3 stays 3, while 4 becomes 5.
        if (type == 91) o.dir = static_cast<int8_t>(o.dir > 3 ? 5 : 3);
        else if (type == 110) o.dir = 1;
    }

    // Slots and the frame rule.
    int bodyMotion = 0, weaponMotion = 0, monsterMotion = 0;
    // Saved before any halving, because the distance along the path depends on the full animation
    // frame.
    const int animFrame = o.frame;
    switch (motion) {
        case Motion::Stand:
            bodyMotion = armed ? BMOTION_STAND_ARMED : BMOTION_STAND;
            weaponMotion = armed ? 1 : 0;
            // A human's frame 7 becomes 3. For other types a nonzero appr[1] replaces the running
            // frame with a fixed one, so 3 gives frame 2 in slot 4; with zero, slot 0 and the
            // incoming frame are kept.
            if (human) {
                o.frame = static_cast<int8_t>(o.frame / 2);
            } else if (static_cast<uint16_t>(o.appr[1]) != 0) {
                monsterMotion = 4;
                o.frame = static_cast<int8_t>(static_cast<uint16_t>(o.appr[1]) - 1);
            }
            break;
        case Motion::Walk:
            bodyMotion = armed ? BMOTION_WALK_ARMED : BMOTION_WALK;
            weaponMotion = armed ? 3 : 2;
            monsterMotion = type == 86 ? 0 : 1;
            break;
        case Motion::Run:
            bodyMotion = BMOTION_RUN;
            weaponMotion = 6;
            break;
    }
    CharacterLayers layers;
    if (motion == Motion::Run && !human) {
        // No running pictures exist for other owner types: nothing of the body is drawn.
        CDrawObject none = o;
        // The owner type is changed on a copy, so the helpers below still see the real type.
        // Composing still fills layers, which the body rectangle needs.
        none.ownerType = -1;
        ComposeCharacterLayers(none, 0, 0, 0, 8, o.frame, &layers);
    }

    // Walking and running figures are drawn back along their way into the destination cell.
    if (motion != Motion::Stand) {
        int dx, dy;
        DirectionStep(o.dir, &dx, &dy);
        // The distance still to go, in pixels per axis step: frame 0 with toggle 0 gives 30, frame
        // 3 with toggle 1 gives 16, and frame 7 with toggle 1 gives 0, exactly on the destination.
        // Each toggle unit is half a frame's travel.
        const int m = 30 - 4 * animFrame - 2 * frameToggle;
        x -= m * dx;
        y -= m * dy;
        // Halving comes after the distance is computed and before the layers are composed, so only
        // the picture slows down, not the movement.
        if (motion == Motion::Walk && !human && WalkFrameHalved(type)) o.frame = static_cast<int8_t>(o.frame / 2);
    }
    if (motion != Motion::Run || human) {
        ComposeCharacterLayers(o, bodyMotion, weaponMotion, monsterMotion, 8, o.frame, &layers);
    }

    game.DrawFocusMarker(x, y, o.frame);
    if (motion == Motion::Stand && HasFeetLight(type)) DrawEffectAt(game, 0, x, y, 1, t, true);
    DrawAttachedEffect(game, o, x, y, t);
    if (motion == Motion::Walk && type == 65) DrawEffectAt(game, 76 + host::rand() % 3, x, y, o.frame, t, false);

    // The caption pass draws no body and leaves game.bodyRect alone, but the floating text and the
    // mouse test below run in both passes.
    if (captionPass) {
        DrawObjectCaption(game, o, x, y);
    } else {
        game.DrawStatusAuras(static_cast<int16_t>(x), static_cast<int16_t>(y), t);
        FigureStyle style;
        style.mantleTable = motion == Motion::Run ? mantleLayerByDirRun : mantleLayerByDir;
        style.shadow = !translucent && game.detailLevel >= 1 && CastsShadow(type);
        style.shadowClipped = x0 < 50 ? 1 : 0;
        style.useColours = game.detailLevel != 0;
        style.translucent = translucent;
        style.glare = 1;
        // The shift brings the masked bits down to a small number, so a masked 4 becomes 1.
        style.weaponGlare = (static_cast<uint16_t>(o.appr[3]) & APPR4_WEAPON_GLARE) >> 2;
        style.shieldGlare = static_cast<uint16_t>(o.appr[3]) & APPR4_SHIELD_GLARE;
        style.sphereLight = motion != Motion::Run && type == OWNER_ENERGY_SPHERE;
        style.sphereX = x;
        style.sphereY = y;
        const bool facingBack = o.dir == 1 || o.dir == 7 || o.dir == 8;
        // The first match wins, so a translucent figure that is also frozen gets the translucent
        // blend. With no match the style keeps its default.
        if (type == OWNER_VORHALL && motion == Motion::Stand) style.bodyBlend = BodyBlend::Additive100;
        else if (type == OWNER_VORHALL && motion == Motion::Walk)
            style.bodyBlend = facingBack ? BodyBlend::Additive100 : BodyBlend::Additive70;
        else if (translucent)
            style.bodyBlend = motion == Motion::Run && !facingBack ? BodyBlend::Alpha50 : BodyBlend::Additive100;
        else if (o.status & STATUS_FROZEN) style.bodyBlend = BodyBlend::Frozen;
        DrawComposedFigure(game, layers, x, y, t, style);
        game.bodyRect = BodyRectOf(game, layers.body);

        // The crop glow by growth stage.
        if (motion == Motion::Stand && type == OWNER_CROPS) {
            // The glow repeats every 3000 ms in 25 steps of 120 ms: t = 4500 leaves 1500, which is
            // frame 12.
            const int glowFrame = static_cast<int>((t % 3000) / 120);
            if (o.frame == 0) DrawEffectAt(game, 84, x + 52, y + 54, glowFrame, t, true);
            else if (o.frame == 1) DrawEffectAt(game, 83, x + 53, y + 59, glowFrame, t, true);
            else if (o.frame == 2) DrawEffectAt(game, 82, x + 53, y + 65, glowFrame, t, true);
        }
        if (o.status & STATUS_BERSERK) DrawBerserkOverlay(game, layers.body, x, y, layers.bodyFrame, t);
        game.DrawCompanionAngel(o.dir + 39, x + 20, y - 20, static_cast<int8_t>(o.frame % 4), t);
        game.DrawFrontAura(static_cast<int16_t>(x), static_cast<int16_t>(y), t);
    }
    FollowFloatingText(game, o, cellX, cellY, x, y, false);
    if (type == OWNER_VORHALL && motion != Motion::Run) {
        // The extras are placed at the unshifted position, so during a walk they stay at the
        // destination while the body approaches it.
        DrawBossExtras(game, o, x0, y0, motion == Motion::Stand ? o.frame % 12 : o.effectFrame % 12, t);
    }
    return MouseInRect(BodyRectOf(game, layers.body), mouseX, mouseY);
}

// Standing figures are not shifted, so the toggle passed on is 0.
int CGame::DrawMotion_Stand(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY) {
    return DrawMovingFigure(*this, Motion::Stand, cellX, cellY, x, y, captionPass, time, mouseX, mouseY, 0);
}

int CGame::DrawMotion_Walk(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY,
                           int frameToggle) {
    return DrawMovingFigure(*this, Motion::Walk, cellX, cellY, x, y, captionPass, time, mouseX, mouseY, frameToggle);
}

int CGame::DrawMotion_Run(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY,
                          int frameToggle) {
    return DrawMovingFigure(*this, Motion::Run, cellX, cellY, x, y, captionPass, time, mouseX, mouseY, frameToggle);
}
