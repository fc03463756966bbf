// The drawers of hit, knocked-back and dying figures and of corpses.
#include <cstring>
#include "core/game.h"
#include "host/random.h"
#include "platform/sprite.h"
#include "render/character_draw.h"
#include "render/draw_object.h"
#include "world/map_data.h"

namespace {

// Draws figures that are hit, knocked back, dying or lying dead, all from the shared drawObject.
// The first three go through DrawHurtFigure, which turns the frame counter into a motion and body
// frame, composes the layers, draws them with their overlays and returns whether the mouse is over
// the body. Corpses take their own path, with a fixed pose that is first drawn dressed and then
// fades. The knock-back turns the object's direction round while it draws and must put it back,
// whereas the corpse drawer leaves its changes to direction and frame in place.
enum class Hurt { Damaged, Pushed, Dying };

bool IsSiegeEngine(int type) { return type == 86 || type == 87 || type == 89; }
// A range test, so the talking NPC owner types must stay consecutive.
bool IsTalkNpc(int type) { return type >= OWNER_TALK_NPC1 && type <= OWNER_TALK_NPC3; }

// The fixed pose frame that a non-zero appearance word 2 names: its low byte less one.
int FixedPoseFrame(uint16_t word2) { return static_cast<int8_t>((word2 & 0xFF) - 1); }

// Monster motion and body frame of the hit, knocked-back and dying pictures.
void MonsterPicture(Hurt kind, int type, uint16_t word2, int f, int* motion, int* bodyFrame) {
    // Hit and dying pictures run in two halves of which the second restarts at 0: frame 6 shows
    // picture 2. A knock-back keeps counting, so its frame 6 stays 6.
    const bool late = f >= 4;
    *bodyFrame = kind != Hurt::Pushed && late ? f - 4 : f;
    // Decided before word 2 is looked at, so a fixed pose does not apply to a knock-back.
    if (kind == Hurt::Pushed) {
        *motion = type == OWNER_WYVERN || type == OWNER_FIRE_WYVERN ? 0 : IsSiegeEngine(type) ? 2 : 3;
        return;
    }
    // A fixed pose overrides the type's own motion: word 2 of 3 shows picture 2 of motion 4.
    if (word2 != 0) {
        *motion = 4;
        *bodyFrame = FixedPoseFrame(word2);
    } else if (kind == Hurt::Damaged) {
        if (type == OWNER_VORHALL || IsSiegeEngine(type)) *motion = 2;
        else if (type == OWNER_WYVERN || type == OWNER_FIRE_WYVERN || IsTalkNpc(type)) *motion = 0;
        else if (type == OWNER_GATE) *motion = late ? 1 : 0;
        else *motion = late ? 3 : 0;
        // Leaves here so that the rules for falling structures below touch only dying figures and
        // fixed poses.
        return;
    } else if (type == OWNER_WYVERN || type == OWNER_FIRE_WYVERN || type == OWNER_GATE) {
        *motion = 2;
    } else if (type == OWNER_VORHALL || IsSiegeEngine(type)) {
        *motion = 3;
    } else {
        *motion = late ? 4 : 0;
    }
    // Structures stand still while they start to fall; the catapult keeps its first picture.
    if (!late) {
        if (type >= 36 && type <= 42 && word2 == 0) *bodyFrame = 0;
        // Comes after the fixed pose was chosen and overrides it; the pose of a catapult shows
        // only from frame 4 on.
        if (type == OWNER_CATAPULT) *bodyFrame = 0;
    } else if (type == OWNER_CATAPULT) {
        *bodyFrame = word2 == 0 ? 0 : FixedPoseFrame(word2);
    }
}

// The large owner types' dying pictures in place of the body.
void DrawLargeDying(CGame& game, const CDrawObject& o, int x, int y, int bodyFrame, uint32_t t) {
    if (o.ownerType == OWNER_FIRE_WYVERN) {
        // Directions 2..7 have sprites 142..147; 1, 8 and invalid values share 141.
        const int k = o.dir >= 2 && o.dir <= 7 ? 140 + o.dir : 141;
        DrawEffectAt(game, k, x, y, bodyFrame + 8, t, false);
        return;
    }
    // These loops run on effectFrame, not on the body frame, so they keep their own pace while the
    // body falls.
    const int a = o.effectFrame % 27;
    DrawEffectAt(game, 152, x - 80, y - 15, a, t, false);
    DrawEffectAt(game, 152, x, y - 15, a, t, false);
    DrawEffectAt(game, 152, x - 40, y, a, t, false);
    // Each row is an effect sprite and its x and y offset from the figure.
    static const int SPARKS[7][3] = {{163, -90, -80}, {160, -60, -50}, {161, -30, -20}, {162, 0, -100},
                                     {163, 30, -30},  {162, 60, -90},  {163, 90, -50}};
    const int b = o.effectFrame % 12;
    for (const auto& s : SPARKS) DrawEffectAt(game, s[0], x + s[1], y + s[2], b, t, false);
    // Directions 1..8 map to sprites 140..147, one lower than for the fire wyvern's directions
    // 2..7. Drawn last, the body lies over the effects.
    DrawEffectAt(game, 140 + o.dir - 1, x, y, bodyFrame, t, false);
}

// Monster motion and body frame of a lying corpse.
void CorpsePicture(int type, int* motion, int* bodyFrame) {
    *motion = 4;
    // The numeric ranges are tested before the named types, so a named type whose value lay inside
    // them would get that frame with motion 4 and never reach its own branch.
    if ((type >= 28 && type <= 31) || type == 63) *bodyFrame = 5;
    else if (type == 32 || type == 33 || (type >= 43 && type <= 50) || (type >= 53 && type <= 62) || type == 64 ||
             type == 65 || (type >= 70 && type <= 72) || (type >= 74 && type <= 80) || (type >= 82 && type <= 85) ||
             type == 88)
        *bodyFrame = 7;
    else if (type == OWNER_CATAPULT) *bodyFrame = 0;
    else if (type == 52) *bodyFrame = 11;
    else if (IsSiegeEngine(type)) *motion = 3, *bodyFrame = 7;
    else if (type == OWNER_GATE) *motion = 2, *bodyFrame = 5;
    else if (type == OWNER_FIRE_WYVERN) *motion = 2, *bodyFrame = 7;
    else if (type == OWNER_VORHALL) *motion = 3, *bodyFrame = 0;
    else *bodyFrame = 3;
}

}  // namespace

// One call of the hit, knocked-back and dying drawers; (x, y) the cell point.
static int DrawHurtFigure(CGame& game, Hurt kind, int cellX, int cellY, int x, int y, int captionPass, int time,
                          int mouseX, int mouseY, int frameToggle) {
    CDrawObject& o = game.drawObject;
    const uint32_t t = static_cast<uint32_t>(time);
    const int type = o.ownerType;
    const bool human = type >= 1 && type <= 6;
    const int f = o.frame;
    const uint16_t word2 = static_cast<uint16_t>(o.appr[1]);
    // The cell point is kept because a knock-back moves x and y; shadow clipping, the sphere's
    // glow and the boss parts still need it.
    const int x0 = x, y0 = y;

    // A dying figure skips the visibility test, so even an invisible one is shown, and opaque.
    bool translucent = false;
    if (kind != Hurt::Dying) {
        translucent = type == OWNER_ENERGY_SPHERE || (kind == Hurt::Damaged && type == OWNER_VORHALL);
        if (!FigureShown(game, o, &translucent)) return 0;
    }
    if (kind == Hurt::Pushed && (IsTalkNpc(type) || type == OWNER_VORHALL)) return 0;

    // The knocked-back figure faces away from its way and slides back into the new cell.
    const int8_t storedDir = o.dir;
    if (kind == Hurt::Pushed) {
        int sx, sy;
        DirectionStep(storedDir, &sx, &sy);
        // The distance shrinks by 4 a frame, and the toggle adds the half step between: frame 0
        // gives 30, frame 0 with toggle 1 gives 28, frame 3 with toggle 1 gives 16.
        const int k = 30 - 4 * f - 2 * frameToggle;
        x += k * sx;
        y += k * sy;
        // Turns to the opposite direction (1 to 5, 8 to 4). This must precede the composition,
        // which picks the sprites by o.dir.
        if (storedDir >= 1 && storedDir <= 8) o.dir = static_cast<int8_t>(storedDir <= 4 ? storedDir + 4 : storedDir - 4);
    }

    int bodyMotion = 0, weaponMotion = 0, monsterMotion = 0, bodyFrame = f, framesPerDir = 8;
    if (human) {
        const bool armed = IsArmed(o);
        // A hit human stands for frames 0..3 and flinches from frame 4, so frame 5 shows picture 1
        // of the damaged motion. That motion holds 4 frames per direction instead of 8; a wrong
        // count would index into another direction's pictures.
        if (kind == Hurt::Damaged && f <= 3) {
            bodyMotion = armed ? BMOTION_STAND_ARMED : BMOTION_STAND;
            weaponMotion = armed ? 1 : 0;
        } else if (kind != Hurt::Dying) {
            bodyMotion = BMOTION_DAMAGED;
            weaponMotion = 5;
            framesPerDir = 4;
            if (kind == Hurt::Damaged) bodyFrame = f - 4;
        } else if (f <= 5) {
            // The dying human stands through frame 5 and then falls from picture 0: frame 8 shows
            // picture 2.
            bodyMotion = BMOTION_STAND;
        } else {
            bodyMotion = BMOTION_DYING;
            bodyFrame = f - 6;
        }
    } else {
        MonsterPicture(kind, type, word2, f, &monsterMotion, &bodyFrame);
    }
    CharacterLayers layers;
    ComposeCharacterLayers(o, bodyMotion, weaponMotion, monsterMotion, framesPerDir, bodyFrame, &layers);
    // Must follow the composition, which fills these slots.
    if (kind == Hurt::Dying) layers.weapon = layers.shield = -1;

    game.DrawFocusMarker(x, y, bodyFrame);
    DrawAttachedEffect(game, o, x, y, t);
    if (captionPass) {
        DrawObjectCaption(game, o, x, y);
    } else {
        if (kind != Hurt::Dying) game.DrawStatusAuras(static_cast<int16_t>(x), static_cast<int16_t>(y), t);
        FigureStyle style;
        style.useColours = game.detailLevel != 0;
        // Tested on the cell point, so that the clipping does not switch in the middle of a
        // knock-back slide.
        style.shadowClipped = x0 < 50 ? 1 : 0;
        if (kind == Hurt::Dying) {
            style.mantleTable = mantleLayerAfterHelm;
            style.shadow = game.detailLevel >= 1 && CastsShadow(type) && type != OWNER_WYVERN &&
                           type != OWNER_FIRE_WYVERN;
            // The additive blend takes precedence, so a frozen wyvern dies without the frozen
            // tint.
            if (type == OWNER_WYVERN) style.bodyBlend = BodyBlend::Additive100;
            else if (o.status & STATUS_FROZEN) style.bodyBlend = BodyBlend::Frozen;
        } else {
            style.mantleTable = mantleLayerByDir;
            style.shadow = !translucent && game.detailLevel >= 1 && CastsShadow(type);
            style.glare = 1;
            style.weaponGlare = (static_cast<uint16_t>(o.appr[3]) & APPR4_WEAPON_GLARE) >> 2;
            style.shieldGlare = static_cast<uint16_t>(o.appr[3]) & APPR4_SHIELD_GLARE;
            style.underwearAlpha = kind == Hurt::Pushed && translucent;
            style.sphereLight = type == OWNER_ENERGY_SPHERE;
            style.sphereX = x0;  // the glow stays at the cell point of a knocked-back sphere
            style.sphereY = y0;
            // Translucency wins over the frozen tint here as well.
            if (translucent) style.bodyBlend = BodyBlend::Additive100;
            else if (o.status & STATUS_FROZEN) style.bodyBlend = BodyBlend::Frozen;
        }
        if (kind == Hurt::Dying && (type == OWNER_FIRE_WYVERN || type == OWNER_VORHALL)) {
            DrawLargeDying(game, o, x, y, bodyFrame, t);
        } else {
            DrawComposedFigure(game, layers, x, y, t, style);
        }
        game.bodyRect = BodyRectOf(game, layers.body);
        if (o.status & STATUS_BERSERK) DrawBerserkOverlay(game, layers.body, x, y, bodyFrame, t);
        const int d = o.dir - 1;
        switch (kind) {
            // Angel poses 16..23 serve hit and knocked-back figures, 24..31 dying ones: direction
            // 3 when hit is pose 18. For a knock-back, d comes from the reversed direction, so the
            // angel turns with the figure.
            case Hurt::Damaged: game.DrawCompanionAngel(16 + d, x + 20, y - 20, static_cast<int8_t>(bodyFrame % 4), t); break;
            case Hurt::Pushed: game.DrawCompanionAngel(16 + d, x + 20, y - 20, static_cast<int8_t>(f % 4), t); break;
            case Hurt::Dying: game.DrawCompanionAngel(24 + d, x + 20, y - 20, static_cast<int8_t>(f), t); break;
        }
        game.DrawFrontAura(static_cast<int16_t>(x), static_cast<int16_t>(y), t);
    }
    // Runs in both passes, after the slide has been applied, so the text moves with the figure.
    FollowFloatingText(game, o, cellX, cellY, x, y, false);
    if (kind == Hurt::Damaged && type == OWNER_VORHALL) DrawBossExtras(game, o, x0, y0, o.frame % 12, t);
    // Any return added between the reversal and this line would leave the shared object facing
    // backwards.
    o.dir = storedDir;
    return MouseInRect(BodyRectOf(game, layers.body), mouseX, mouseY);
}

int CGame::DrawMotion_Damaged(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY) {
    // The toggle of 0 has no effect, as only the knock-back reads it.
    return DrawHurtFigure(*this, Hurt::Damaged, cellX, cellY, x, y, captionPass, time, mouseX, mouseY, 0);
}

int CGame::DrawMotion_DamagedPushed(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX,
                                    int mouseY, int frameToggle) {
    return DrawHurtFigure(*this, Hurt::Pushed, cellX, cellY, x, y, captionPass, time, mouseX, mouseY, frameToggle);
}

int CGame::DrawMotion_Dying(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY) {
    return DrawHurtFigure(*this, Hurt::Dying, cellX, cellY, x, y, captionPass, time, mouseX, mouseY, 0);
}

int CGame::DrawMotion_Corpse(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY) {
    CDrawObject& o = drawObject;
    const uint32_t t = static_cast<uint32_t>(time);
    const int type = o.ownerType;
    if (type == OWNER_WYVERN) return 0;
    const bool human = type >= 1 && type <= 6;
    // Without a valid direction the composition would leave every slot absent and the corpse would
    // not appear.
    if (o.dir < 1 || o.dir > 8) o.dir = 1;

    int motion = BMOTION_DYING, bodyFrame = 7;
    if (!human) CorpsePicture(type, &motion, &bodyFrame);
    // Humans have 15 motions of 8 directions per type, monsters 7: type 1 dying starts at 380 + 8
    // * 26 = 588, type 28 with motion 4 at 16440 + 1568 + 32 = 18040.
    const int firstSlot = human ? SPR_BODY + 8 * (15 * type + motion) : SPR_MONSTER + 56 * type + 8 * motion;
    // 24992 is the last start whose eight direction slots end before the tile sprites at 25000.
    if (type < 0 || firstSlot < 0 || firstSlot > 24992) return 0;
    CharacterLayers layers;
    ComposeCharacterLayers(o, motion, 0, motion, 8, bodyFrame, &layers);
    layers.weapon = layers.shield = -1;
    CSprite* body = SpriteAtSlot(*this, layers.body);
    if (!body) return 0;

    const bool noBody = type == OWNER_FIRE_WYVERN || type == OWNER_VORHALL;
    if (!captionPass) {
        if (noBody) {
            DrawObjectCaption(*this, o, x, y);  // these corpses show their name without the cursor
        } else if (o.frame < 0) {
            // Lying still: the dying pose one frame past the dying drawer's last, dressed.
            o.frame = 7;
            // Shadow and glares stay at their defaults, which are off.
            FigureStyle style;
            style.mantleTable = mantleLayerAfterHelm;
            style.useColours = detailLevel != 0;
            if (o.status & STATUS_FROZEN) style.bodyBlend = BodyBlend::Frozen;
            DrawComposedFigure(*this, layers, x, y, t, style);
            bodyRect = body->lastRect;
        } else {
            // Decaying: the bare body fades by 2 channel units a step.
            const int d = o.frame;
            // At step 3 a plain corpse is shifted by -6 in each channel, a berserk one by -1, -11,
            // -11, which keeps its red cast while it darkens.
            if (o.status & STATUS_BERSERK) body->Blit_AdditiveTinted(x, y, bodyFrame, 5 - 2 * d, -5 - 2 * d, -5 - 2 * d, t);
            else body->Blit_AdditiveTinted(x, y, bodyFrame, -2 * d, -2 * d, -2 * d, t);
        }
    } else {
        DrawObjectCaption(*this, o, x, y);
    }
    // The corpse flag means that an unsuitable text is only detached, not deleted.
    FollowFloatingText(*this, o, cellX, cellY, x, y, true);
    if (type == OWNER_VORHALL) DrawLightningBurst(x, y);
    else if (type == OWNER_FIRE_WYVERN) DrawEffectAt(*this, 35, x + 20, y - 15, host::rand() % 10, t, false);
    // The body was checked for null above, so its rectangle can be read directly.
    return MouseInRect(body->lastRect, mouseX, mouseY);
}
