// Visual effects: the sprite pass after the map objects and the light pass before them. Each
// type has a fixed effect sprite, frame rule, blitter and offset.
#include "core/game.h"
#include "platform/sprite.h"
#include "render/effect.h"
#include "render/effect_table.h"

namespace {

// Draws the active visual effects in two passes over the effects array, one for light on the
// ground and one for the effect pictures. Both passes turn world pixels into screen pixels by
// subtracting the view origin, then choose sprite, frame and blitter by effect type and draw
// through a Pen. A type may appear in one pass or in both. Neither pass changes an effect record,
// but the flickering types draw random numbers, so their picture differs between two draws of the
// same frame.
int R(int n) { return EffectRandom(n); }

// Draws of one effect sprite (null or missing frames draw nothing); every blit takes the
// in-game frame time as its use stamp.
struct Pen {
    // Borrowed for the length of one drawing call; a Pen owns nothing.
    CGame& game;
    // The range check comes before the array access, so a sprite number outside the table gives
    // null and the draw is skipped.
    CSprite* Spr(int k) const { return k >= 0 && k < SPRITE_EFFECT_COUNT ? game.effectSprites[k] : nullptr; }
    uint32_t t() const { return game.gameFrameTime; }
    void Keyed(int k, int x, int y, int f) const { if (CSprite* s = Spr(k)) s->Blit_Keyed(x, y, f, t()); }
    void Add100(int k, int x, int y, int f) const { if (CSprite* s = Spr(k)) s->Blit_Additive100(x, y, f, t()); }
    void Add100NK(int k, int x, int y, int f) const { if (CSprite* s = Spr(k)) s->Blit_Additive100NoKey(x, y, f, t()); }
    void Add70NK(int k, int x, int y, int f) const { if (CSprite* s = Spr(k)) s->Blit_Additive70NoKey(x, y, f, t()); }
    void Add50(int k, int x, int y, int f) const { if (CSprite* s = Spr(k)) s->Blit_Additive50(x, y, f, t()); }
    void Add50NK(int k, int x, int y, int f) const { if (CSprite* s = Spr(k)) s->Blit_Additive50NoKey(x, y, f, t()); }
    void Add25(int k, int x, int y, int f) const { if (CSprite* s = Spr(k)) s->Blit_Additive25(x, y, f, t()); }
    void Add25NK(int k, int x, int y, int f) const { if (CSprite* s = Spr(k)) s->Blit_Additive25NoKey(x, y, f, t()); }
    void Alpha50(int k, int x, int y, int f) const { if (CSprite* s = Spr(k)) s->Blit_Alpha50(x, y, f, t()); }
    void Dark(int k, int x, int y, int f) const { if (CSprite* s = Spr(k)) s->Blit_DarkSilhouette(x, y, f, t()); }
    void Tinted(int k, int x, int y, int f, int d) const {
        // One offset serves all three colour channels, so it changes brightness and not hue.
        if (CSprite* s = Spr(k)) s->Blit_AdditiveTinted(x, y, f, d, d, d, t());
    }
    void Sub(int k, int x, int y, int f, int level) const {
        // The blitter takes the time before the level, the reverse of what the other argument
        // lists might suggest.
        if (CSprite* s = Spr(k)) s->Blit_Subtractive(x, y, f, t(), level);
    }
    // Bright up to a frame, then fading with the tint offset.
    void Fade(int k, int x, int y, int f, bool bright, int d) const {
        // The offset is ignored while bright is true, so callers may pass a formula that only
        // makes sense once the fade has begun.
        if (bright) Add100NK(k, x, y, f);
        else Tinted(k, x, y, f, d);
    }
};

}  // namespace

// Slots can be empty anywhere in the array, so the whole array is walked. Slot order is also
// drawing order, which puts a later slot on top of an earlier one.
void CGame::DrawEffectSprites() {
    const Pen p{*this};
    for (CEffect* e : effects) {
        // A negative frame is a start delay; skipping it here means the cases below can use f as a
        // picture index without checking its sign.
        if (!e || e->frame < 0) continue;
        const int f = e->frame;
        const int x = e->x - viewX;
        const int y = e->y - viewY;
        // The target is read as a cell of 32 pixels, so dstX 10 lies at world pixel 320. Only
        // types whose third and fourth arguments are cells may use tx and ty.
        const int tx = e->dstX * 32 - viewX;
        const int ty = e->dstY * 32 - viewY;
        switch (e->type) {
            case 1: p.Add100NK(8, x, y, f); break;
            // Each direction uses every second picture: direction 1 gives 0 and direction 8 gives
            // 14. Direction 0 would give -2, so it is skipped.
            case 2: if (e->dir != 0) p.Keyed(7, x, y, 2 * e->dir - 2); break;
            // Nothing shows for the first nine frames; frame 9 starts the sprite at picture 0.
            case 4: if (f >= 9) p.Keyed(1, x, y - 40, f - 9); break;
            // Frames 0 to 6 are bright, then the offset falls by 5 a frame: 5 at frame 7, 0 at
            // frame 8, -5 at frame 9.
            case 5: p.Fade(3, x, y, f, f < 7, 40 - 5 * f); break;
            case 6: case 10: p.Fade(6, x, y, f, f < 6, 42 - 6 * f); break;
            case 7: p.Fade(6, x, y, f, f < 4, 12 - 3 * f); break;
            // The pictures run backwards, from 4 at frame 0 to 0 at frame 4, and later frames draw
            // nothing.
            case 8: if (f <= 4) p.Add100NK(11, x, y, 4 - f); break;
            // The picture is chosen afresh on every draw and does not follow the effect's frame,
            // which makes the particle flicker.
            case 9: p.Add100NK(11, x, y, R(5)); break;
            case 11: p.Alpha50(11, x, y, 5 + R(5)); break;
            case 12: p.Add100(11, x, y, 10 + R(6)); break;
            // Each of the pictures 25 to 27 covers up to five frames, frame 12 still giving 27;
            // from frame 13 on the pictures advance singly, starting at 21.
            case 13: p.Add100NK(11, x, y, f < 13 ? f / 5 + 25 : f + 8); break;
            case 14: p.Add50NK(11, x, y, f + 28); break;
            case 15: p.Add50NK(11, x, y, f + 33); break;
            case 16: case 100: p.Add100NK(0, x, y, 0); break;
            case 17: {
                // One random picture is chosen for both draws, so the weaker copy at the previous
                // position looks like a trail of the same spark.
                const int b = 39 + 3 * R(3) + R(3);
                p.Add100NK(11, x, y, b);
                p.Add50NK(11, e->prevX - viewX, e->prevY - viewY, b);
                break;
            }
            case 18: p.Add70NK(18, x, y, f); break;
            case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27: p.Add100NK(8, x, y, 1); break;
            case 30: p.Add100NK(14, x, y, f); break;
            case 31: p.Add100NK(15, x, y, f); break;
            case 32: p.Add100NK(11, x, y, f + 20); break;
            case 33: p.Tinted(19, x, y, f, 0); break;
            case 35: p.Add100NK(6, x - 30, y - 18, f); break;
            case 36: p.Add100NK(97, x, y, f); break;
            case 40: p.Add50NK(20, x, y, f); break;
            case 41: case 42: case 43: case 44: case 45: case 46: {
                // Each of the six types owns a row of eight pictures, so type 43 starts at 16.
                // Picture 48, just after the six rows, is the dark shape drawn at the spawn point.
                const int g = 8 * (e->type - 41);
                p.Dark(21, e->srcX - viewX, e->srcY - viewY, 48);
                // The object brightens as it comes in, from offset -48 at frame 0 to 0 at frame 6.
                // It then turns solid: frames 7 to 12 show row pictures 2 to 7, and frame 13
                // starts the row again at 0.
                if (f < 7) p.Tinted(21, x, y, g + f, 8 * f - 48);
                else if (f <= 12) p.Keyed(21, x, y, g + f - 5);
                else p.Keyed(21, x, y, g + f - 13);
                break;
            }
            case 47: case 48: case 49: {
                // Each type has its own sprite, 46 to 48, whose picture 0 serves as the shadow, so
                // the animation uses 1 to 8. After the fade-in the remainder loops it: frame 8
                // shows 1, frame 15 shows 8 and frame 16 shows 1 again.
                const int k = e->type - 1;
                p.Sub(k, e->srcX - viewX, e->srcY - viewY, 0, 0);
                if (f < 7) p.Tinted(k, x, y, f + 1, 8 * f - 48);
                else if (f == 7) p.Keyed(k, x, y, 8);
                else p.Keyed(k, x, y, f % 8 + 1);
                break;
            }
            // After frame 6 the last picture is held and darkened, with offset -5 at frame 7 and
            // -10 at frame 8.
            case 50: if (f <= 6) p.Tinted(22, x, y, f, 0); else p.Tinted(22, x, y, 6, 30 - 5 * f); break;
            case 51: p.Add25(28, x, y, f + 11); break;
            case 53: p.Add100NK(25, x, y, f); break;
            case 54: p.Add100(28, x, y, f); break;
            // This type stores a screen position, so the view origin is not subtracted.
            case 55: p.Add100NK(28, e->x, e->y, f); break;
            case 56: p.Add50NK(29, x, y, f); break;
            case 60: case 181: {
                // The first five pictures run at full speed, then each lasts four frames: frame 4
                // shows 4, frame 5 drops back to 1 and frame 8 shows 2. The solid picture lies 15
                // after its glow.
                const int g = f <= 4 ? f : f / 4;
                p.Keyed(31, x, y, g + 15);
                p.Add100(31, x, y, g);
                break;
            }
            case 61: p.Add100NK(32, x, y, f); break;
            // The level rises by one every three frames, so frame 7 uses picture 26 at level 2.
            // Frame 0 draws nothing.
            case 62: if (f >= 1) p.Sub(31, x, y, f + 19, (f - 1) / 3); break;
            case 63: p.Add100NK(33, x, y, f); break;
            case 64: p.Add100NK(34, x, y, f); break;
            // A picture lasts six frames and a level four pictures: frame 30 gives picture 25 at
            // level 1.
            case 65: p.Sub(31, x, y, f / 6 + 20, f / 6 / 4); break;
            case 66: p.Sub(39, x, y, f, 0); p.Add100NK(39, x, y, f); break;
            case 67:
                // The light strength is picked at random on each draw, which makes the fire's glow
                // flicker on the ground.
                switch (R(3)) {
                    case 0: p.Add25NK(0, x, y + 20, 1); break;
                    case 1: p.Add50NK(0, x, y + 20, 1); break;
                    default: p.Add70NK(0, x, y + 20, 1); break;
                }
                p.Add70NK(35, x, y, f / 3);
                break;
            case 68:
                // Four layers run together up to frame 11. The last solid picture then stands
                // alone for frames 12 to 14 and fades through 70, 50 and 25 percent at frames 15,
                // 16 and 17; from 18 on nothing is drawn.
                if (f <= 11) {
                    p.Keyed(40, x, y, f);
                    p.Add50NK(41, x, y, f);
                    p.Sub(44, x - 2, y - 3, f, 0);
                    p.Add100NK(44, x - 4, y - 3, f);
                } else if (f <= 14) {
                    p.Keyed(40, x, y, 11);
                } else if (f == 15) {
                    p.Add70NK(40, x, y, 11);
                } else if (f == 16) {
                    p.Add50NK(40, x, y, 11);
                } else if (f == 17) {
                    p.Add25NK(40, x, y, 11);
                }
                break;
            case 69: p.Add100NK(42, x, y, f); break;
            case 70: p.Add100NK(43, x, y, f); break;
            case 72: if (f <= 8) p.Tinted(51, x, y, f, 0); else p.Tinted(51, x, y, 8, 8 - f); break;
            case 80: case 196: p.Keyed(91, x, y, f); p.Add100(92, x, y, f); break;
            case 81: p.Add100NK(100, x + 70, y + 70, f); break;
            // A fixed screen point, unaffected by the effect's position or the view.
            case 82: p.Add100NK(101, 320, 480, f); break;
            case 101: case 121: p.Add100NK(50, tx, ty, f); break;
            case 102: case 124: case 125: case 126: case 127: case 133: case 134: case 135: case 136: case 142:
            case 152: case 153: case 162: case 171:
                // The fade starts at offset 0 on frame 5 and reaches -5 on frame 6, so the change
                // from the bright blit begins gently.
                p.Fade(4, tx, ty, f, f < 5, 25 - 5 * f);
                break;
            case 110: p.Add100NK(0, x, y, 2 + R(4)); break;
            case 111: p.Add100NK(49, tx, ty, f); break;
            case 112: case 131: case 132: p.Add100NK(52, tx, ty, f); break;
            case 113: p.Fade(62, tx, ty, f, f < 6, 25 - 5 * f); break;
            case 120: case 130: case 161: case 251: {
                // Four pictures per direction: direction 3 picks among 8 to 11. Direction 0 gives
                // a negative number and draws nothing.
                const int c = 4 * e->dir - 4 + R(4);
                if (c >= 0) p.Add100NK(5, x, y, c);
                break;
            }
            case 123: case 128: p.Add100NK(56, tx, ty, f); break;
            case 137: DrawComet(e); break;
            case 143:
                // The bolt falls from 800 pixels above the target cell. Three strands with
                // slightly different jitter share both end points, and only the first is drawn
                // with kind 1.
                DrawLightningBolt(tx, ty - 800, tx, ty, e->velX, e->velY, 1);
                DrawLightningBolt(tx, ty - 800, tx, ty, e->velX + 4, e->velY + 2, 2);
                DrawLightningBolt(tx, ty - 800, tx, ty, e->velX - 2, e->velY - 2, 2);
                break;
            case 151:
                // Unlike the falling bolt, this one starts from the effect's own position.
                DrawLightningBolt(x, y, tx, ty, e->velX, e->velY, 1);
                DrawLightningBolt(x, y, tx, ty, e->velX + 2, e->velY - 2, 2);
                DrawLightningBolt(x, y, tx, ty, e->velX - 2, e->velY - 2, 2);
                break;
            case 144: p.Fade(63, tx, ty, f, f <= 8, 25 - 5 * f); break;
            case 165: p.Add100NK(53, tx, ty, f); break;
            case 166: p.Sub(55, tx, ty + 35, f, 0); p.Add50(54, tx, ty, f); break;
            case 176: p.Add100NK(90, tx + 50, ty + 85, f); break;
            case 177: case 180: p.Fade(60, tx, ty, f, f <= 8, 15 - 3 * f); break;
            case 182: p.Add100(98, x, y, f); break;
            case 183: p.Fade(94, tx, ty + 40, f, f <= 8, 15 - 3 * f); break;
            case 190: case 195: p.Fade(61, tx, ty, f, f <= 8, 15 - 3 * f); break;
            case 194: p.Add100(99, tx, ty, f); break;
            // Consecutive types map to consecutive sprites, so 201 uses 134. Positions are screen
            // pixels here too.
            case 200: case 201: case 202: p.Add100NK(133 + e->type - 200, e->x, e->y, R(15)); break;
            case 203: p.Add100NK(136, e->x, e->y, R(18)); break;
            case 204: case 205: p.Add100NK(137 + e->type - 204, e->x, e->y, R(12)); break;
            case 206: p.Add100NK(139, e->x, e->y, R(20)); break;
            case 242: p.Add100NK(87, tx + 50, ty + 57, f); break;
            case 243: p.Add100NK(88, tx + 65, ty + 80, f); break;
            case 244: p.Add100(96, x, y, f); break;
            case 250: p.Add100NK(103, x, y, R(3)); break;
            case 252: p.Add100NK(104, x, y, R(3)); break;
            default: break;
        }
    }
}

// The comet's tail: five parts stepped back from its head along the line to its last position.
void CGame::DrawComet(const CEffect* e) {
    const Pen p{*this};
    const int x = e->x - viewX;
    const int y = e->y - viewY;
    const int px = e->prevX - viewX;
    const int py = e->prevY - viewY;
    int points[5][2];
    // The error term must carry over from step to step or the points would stray from the line. It
    // is local, so the stepper state kept in the effect is left untouched.
    int32_t error = 0;
    int32_t qx = x, qy = y;
    for (int i = 0; i < 5; ++i) {
        // Each step continues from the last point, so points[0] lies nearest the head and
        // points[4] farthest back. With no movement since the last frame step, start and goal are
        // the same point.
        misc.StepAlongLine(qx, qy, px, py, &qx, &qy, &error, 15);
        points[i][0] = qx;
        points[i][1] = qy;
    }
    // Tail end first, the head last; a negative frame stops the rest.
    for (int part = 0; part < 6; ++part) {
        // Every part picks its own picture within the direction's four, so the tail shimmers. The
        // direction is the same for all parts, so direction 0 returns before anything is drawn.
        const int c = 4 * e->dir - 4 + R(4);
        if (c < 0) return;
        switch (part) {
            // Strength grows towards the head, 25, 25, 50, 50, 70 and then 100 percent, and the
            // strongest part is drawn last so that it lies on top.
            case 0: p.Add25NK(10, points[4][0], points[4][1], c); break;
            case 1: p.Add25NK(10, points[3][0], points[3][1], c); break;
            case 2: p.Add50NK(10, points[2][0], points[2][1], c); break;
            case 3: p.Add50NK(10, points[1][0], points[1][1], c); break;
            case 4: p.Add70NK(10, points[0][0], points[0][1], c); break;
            default: p.Add100(10, x, y, c); break;
        }
    }
}

// Many of these lights use picture 1 of effect sprite 0, placed 30 pixels below the effect so that
// it falls on the ground beneath it.
void CGame::DrawEffectLights() {
    const Pen p{*this};
    for (CEffect* e : effects) {
        // The limits match the lowest and highest type handled below, so a new light outside 5 to
        // 195 needs them widened. Delayed effects are not filtered here, so a case that depends on
        // f has to check its sign itself.
        if (!e || e->type < 5 || e->type > 195) continue;
        const int f = e->frame;
        const int x = e->x - viewX;
        const int y = e->y - viewY;
        const int tx = e->dstX * 32 - viewX;
        const int ty = e->dstY * 32 - viewY;
        switch (e->type) {
            // The glow stays at full strength through frame 5, then the offset drops by one a
            // frame: 1 at frame 6, 0 at frame 7, -1 at frame 8.
            case 5: if (f >= 0) p.Fade(0, x, y + 30, 1, f < 6, 7 - f); break;
            case 6: case 10: if (f >= 0) p.Fade(0, x, y + 30, 1, f < 8, 9 - f); break;
            case 7: if (f >= 0) p.Fade(0, x, y + 30, 1, f < 2, 2 - f); break;
            // A steady, slightly dimmed light that does not depend on the frame.
            case 16: case 61: case 66: case 100: case 110: case 120: case 130: case 137:
                p.Tinted(0, x, y + 30, 1, -5);
                break;
            case 69: case 70: p.Add25(0, x, y + 30, 1); break;
            case 40: case 56:
                if (f >= 0) {
                    if (f < 6) p.Add100(0, x, y, 1);
                    else p.Tinted(0, x, y, 1, 7 - f);
                }
                break;
            case 52: if (f >= 0) p.Add100NK(24, x, y, f); break;
            case 57: if (f >= 0) p.Add100NK(30, x, y, f); break;
            case 73: p.Add100(74, x, y - 34, f); break;
            case 74: p.Add100(75, x, y + 35, f); break;
            // The third and fourth spawn arguments are a drift per frame: dstX 2 at frame 5 shifts
            // the picture 10 pixels right. The stored position does not change.
            case 75: case 76: case 77: p.Add25(e->type + 1, x + e->dstX * f, y + e->dstY * f, f); break;
            case 150: p.Add100NK(58, tx, ty, f); break;
            // These types also have a case in the sprite pass, so this picture forms the lower
            // layer and the other is drawn over the map objects.
            case 180: case 190: p.Add100NK(59, tx, ty, f); break;
            case 177: case 195: p.Add100NK(102, tx, ty + 30, f); break;
            case 183: p.Add100NK(95, tx, ty + 40, f); break;
            default: break;
        }
    }
}
