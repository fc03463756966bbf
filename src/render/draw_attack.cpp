// The drawers of the attacking, casting, picking-up and dashing figures.
#include <cstring>
#include "core/game.h"
#include "platform/sprite.h"
#include "render/character_draw.h"
#include "render/draw_object.h"
#include "world/map_data.h"

namespace {

enum class Act { Attack, Dash, Cast, PickUp };

// Body motion of an attacking human: bare-handed, melee or bow (kinds above 59 swing as melee).
int AttackBodyMotion(const CDrawObject& o) {
    if (!IsArmed(o)) return BMOTION_ATTACK;
    const int w = (static_cast<uint16_t>(o.appr[1]) & APPR2_WEAPON) >> 4;
    return w >= 40 && w <= 59 ? BMOTION_ATTACK_BOW : BMOTION_ATTACK_MELEE;
}

// Monster motion of the attack drawer; may write the dying-pose frame back.
int AttackMonsterMotion(CDrawObject& o) {
    const uint16_t word2 = static_cast<uint16_t>(o.appr[1]);
    if (word2 != 0) {
        o.frame = static_cast<int8_t>(word2 - 1);
        return 4;
    }
    switch (o.ownerType) {
        case OWNER_WYVERN: case OWNER_FIRE_WYVERN: return 0;
        case 86: case 87: case 89: return 1;  // heavy battle tank, crossbow turret, ancient giant cannon
        default: return 2;
    }
}

// Dash frames 4..12 hold the last four pictures: 4..9 show 4, then 5, 6, 7.
int DashFrame(int f) {
    if (f >= 4 && f <= 9) return 4;
    if (f >= 10 && f <= 12) return f - 5;
    return f;
}

// Slide k, bob and afterimage distance a (0: none) of a dash frame.
void DashSlide(int f, int* k, int* bob, int* a) {
    static const int K[4] = {32, 26, 16, 0}, BOB[4] = {0, 1, 2, 1}, A[4] = {0, 0, 26, 16};
    if (f >= 4) {
        *k = *bob = *a = 0;
        return;
    }
    const int i = f < 0 ? 0 : f;
    *k = K[i];
    *bob = BOB[i];
    *a = A[i];
}

}  // namespace

// One call of the four drawers; (x, y) the cell point.
static int DrawActionFigure(CGame& game, Act act, int cellX, int cellY, int x, int y, int captionPass, int time,
                            int mouseX, int mouseY) {
    CDrawObject& o = game.drawObject;
    const uint32_t t = static_cast<uint32_t>(time);
    const int type = o.ownerType;
    const bool human = type >= 1 && type <= 6;
    const int x0 = x, y0 = y;

    // Casting figures hide even from friends: only the player sees its own invisible cast.
    bool translucent = type == OWNER_ENERGY_SPHERE ||
                       (type == OWNER_VORHALL && (act == Act::Attack || act == Act::Dash));
    if (o.status & STATUS_INVISIBLE) {
        const bool own = std::strncmp(o.name, game.playerName, 10) == 0;
        if (own || (act != Act::Cast && game.RelationTo(o.status) == 1)) {
            translucent = true;
        } else {
            if (act == Act::Cast) FollowFloatingText(game, o, cellX, cellY, x, y, false);
            return 0;
        }
    }

    int ax = 0, ay = 0, afterimage = 0;
    if (act == Act::Dash) {
        o.frame = static_cast<int8_t>(DashFrame(o.frame));
        int k, bob, a;
        DashSlide(o.frame, &k, &bob, &a);
        int sx, sy;
        DirectionStep(o.dir, &sx, &sy);  // the back vector is the reverse of the step
        x -= k * sx;
        y -= k * sy - bob;
        ax = -a * sx;
        ay = -a * sy;
        afterimage = a != 0;
    }

    CharacterLayers layers;
    const bool armed = IsArmed(o);
    switch (act) {
        case Act::Attack:
        case Act::Dash: {
            const int motion = human ? AttackBodyMotion(o) : act == Act::Dash ? 2 : AttackMonsterMotion(o);
            ComposeCharacterLayers(o, motion, 4, motion, 8, o.frame, &layers);
            if (!armed) layers.weapon = layers.shield = -1;
            break;
        }
        // Other owner types show their attack picture while casting or picking up.
        case Act::Cast: ComposeCharacterLayers(o, BMOTION_CAST, 0, 2, 16, o.frame, &layers); break;
        case Act::PickUp: ComposeCharacterLayers(o, BMOTION_PICKUP, 0, 2, 4, o.frame, &layers); break;
    }
    if (act == Act::Cast || act == Act::PickUp) layers.weapon = layers.shield = -1;

    game.DrawFocusMarker(x, y, o.frame);
    DrawAttachedEffect(game, o, x, y, t);
    if (captionPass) {
        if (act != Act::PickUp) DrawObjectCaption(game, o, x, y);
    } else {
        game.DrawStatusAuras(static_cast<int16_t>(x), static_cast<int16_t>(y), t);
        FigureStyle style;
        style.mantleTable = act == Act::Cast || act == Act::PickUp ? mantleLayerAfterHelm : mantleLayerByDir;
        style.shadow = !translucent && game.detailLevel >= 1 && CastsShadow(type);
        style.shadowClipped = x0 < 50 ? 1 : 0;
        style.useColours = game.detailLevel != 0;
        style.translucent = act == Act::PickUp && translucent;
        if (translucent) style.bodyBlend = act == Act::PickUp ? BodyBlend::Alpha50 : BodyBlend::Additive100;
        else if (o.status & STATUS_FROZEN) style.bodyBlend = BodyBlend::Frozen;
        style.glare = 1;
        style.weaponGlare = (static_cast<uint16_t>(o.appr[3]) & APPR4_WEAPON_GLARE) >> 2;
        style.shieldGlare = static_cast<uint16_t>(o.appr[3]) & APPR4_SHIELD_GLARE;
        style.swingAfterimage = o.frame == 3;
        style.sphereLight = act == Act::Attack && type == OWNER_ENERGY_SPHERE;
        style.sphereX = x;
        style.sphereY = y;
        // A shield of kind 8 with glare 1 flashes in place of the shield behind the figure.
        if (act == Act::Attack && o.dir >= 0 && o.dir <= 8 && weaponBehindByDir[static_cast<int>(o.dir)] &&
            (static_cast<uint16_t>(o.appr[1]) & APPR2_SHIELD) == 8 && style.shieldGlare == 1) {
            style.shieldFlash = 1;
        }
        DrawComposedFigure(game, layers, x, y, t, style);
        game.bodyRect = BodyRectOf(game, layers.body);
        if (o.status & STATUS_BERSERK) DrawBerserkOverlay(game, layers.body, x, y, layers.bodyFrame, t);
        const int d = o.dir - 1;
        switch (act) {
            case Act::Attack: game.DrawCompanionAngel(d, x + 20, y - 20, static_cast<int8_t>(o.frame % 8), t); break;
            case Act::Dash: game.DrawCompanionAngel(8 + d, x + 20, y - 20, static_cast<int8_t>(o.frame % 8), t); break;
            case Act::Cast: game.DrawCompanionAngel(32 + d, x + 20, y - 20, static_cast<int8_t>(o.frame % 16), t); break;
            case Act::PickUp: game.DrawCompanionAngel(40 + d, x + 20, y - 20, static_cast<int8_t>(o.frame % 4), t); break;
        }
        game.DrawFrontAura(static_cast<int16_t>(x), static_cast<int16_t>(y), t);

        // The dash leaves a tinted copy of the body, weapon and shield behind it.
        if (afterimage) {
            int dR, dG, dB;
            SwingOffsets(game, &dR, &dG, &dB);
            auto ghost = [&](int slot, int frame) {
                if (CSprite* s = SpriteAtSlot(game, slot)) s->Blit_AdditiveTinted(x0 + ax, y0 + ay, frame, dR, dG, dB, t);
            };
            ghost(layers.body, layers.bodyFrame);
            ghost(layers.weapon, layers.bodyFrame);
            ghost(layers.shield, layers.layerFrame);
        }
    }
    FollowFloatingText(game, o, cellX, cellY, x, y, false);
    if (act == Act::Attack && type == OWNER_VORHALL) DrawBossExtras(game, o, x0, y0, o.frame % 12, t);
    return MouseInRect(BodyRectOf(game, layers.body), mouseX, mouseY);
}

int CGame::DrawMotion_Attack(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY) {
    return DrawActionFigure(*this, Act::Attack, cellX, cellY, x, y, captionPass, time, mouseX, mouseY);
}

int CGame::DrawMotion_DashAttack(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX,
                                 int mouseY) {
    return DrawActionFigure(*this, Act::Dash, cellX, cellY, x, y, captionPass, time, mouseX, mouseY);
}

int CGame::DrawMotion_Cast(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY) {
    return DrawActionFigure(*this, Act::Cast, cellX, cellY, x, y, captionPass, time, mouseX, mouseY);
}

int CGame::DrawMotion_PickUp(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY) {
    return DrawActionFigure(*this, Act::PickUp, cellX, cellY, x, y, captionPass, time, mouseX, mouseY);
}
