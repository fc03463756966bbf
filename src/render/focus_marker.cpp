// The marks under a figure before it is drawn: the war-time highlight of enemies and the ellipse
// under the monster the player targets.
#include <cmath>
#include "core/game.h"
#include "core/options.h"
#include "platform/sprite.h"
#include "render/character_draw.h"
#include "render/draw_object.h"
#include "world/notify_tables.h"

namespace {

// Draws the marks that lie under a figure, working from the object currently held in drawObject.
// DrawFocusMarker decides which marks apply: an additive sprite for enemies in crusade mode, and
// an ellipse for the focused monster, which it leaves to DrawTargetEllipse. The ellipse size
// follows from the owner type through two lists, and the rings are plotted pixel by pixel.
constexpr int ENEMY_HIGHLIGHT_SPRITE = 38;
constexpr int ENEMY_HIGHLIGHT_LAST_FRAME = 4;

// Owner types under the large and the middle ellipse; every other type gets the small one.
constexpr int LARGE_ELLIPSE_TYPES[] = {31, 44, 45, 47, 49, 50, 52, 59, 66, 70, 73, 81};
constexpr int MIDDLE_ELLIPSE_TYPES[] = {28, 29, 30, 54, 71, 72, 75, 76, 77};

// The array length is deduced from the argument, so a list can grow without a count to keep in
// step.
template <std::size_t N>
bool Listed(const int (&types)[N], int type) {
    for (int t : types) {
        if (t == type) return true;
    }
    return false;
}

void EllipseRadii(int type, int* rx, int* ry) {
    // The comma joins both assignments into one statement, so each branch sets both radii without
    // braces.
    if (Listed(LARGE_ELLIPSE_TYPES, type)) *rx = 36, *ry = 18;
    else if (Listed(MIDDLE_ELLIPSE_TYPES, type)) *rx = 28, *ry = 14;
    else *rx = 22, *ry = 11;
}

}  // namespace

void CGame::DrawFocusMarker(int x, int y, int frame) {
    const CDrawObject& o = drawObject;
    if (crusadeMode && frame <= ENEMY_HIGHLIGHT_LAST_FRAME && RelationTo(o.status) < 0) {
        if (CSprite* s = EffectSprite(*this, ENEMY_HIGHLIGHT_SPRITE)) s->Blit_Additive100(x, y, frame, gameFrameTime);
    }
    // The caption pass draws the focused figure a second time; leaving the ellipse out there keeps
    // it from being plotted over the figure. GetFocusedObjectId answers from the previous world
    // pass or the last hit-point report, since the current pass has not yet settled its own focus.
    if (optTargetCircle && !captionPassActive && o.objectId >= MONSTER_ID_FIRST && o.objectId < MONSTER_ID_END &&
        o.ownerType > 6 && GetFocusedObjectId() == o.objectId) {
        DrawTargetEllipse(x, y);
    }
}

void CGame::DrawTargetEllipse(int x, int y) {
    int rx = 0, ry = 0;
    EllipseRadii(drawObject.ownerType, &rx, &ry);
    struct Ring {
        int rx, ry;
        uint8_t r, g, b;
    };
    // A bright outer ring with a dark one a pixel inside it. For radii 28 and 14 the outer ring
    // passes through x + 28 at 0 degrees and y + 14 at 90 degrees.
    const Ring rings[] = {{rx, ry, 255, 40, 30}, {rx - 1, ry - 1, 150, 0, 0}};
    for (const Ring& ring : rings) {
        for (int degrees = 0; degrees < 360; degrees += 2) {
            const double radians = degrees * 3.14159265 / 180;
            const int px = x + static_cast<int>(std::cos(radians) * ring.rx);
            const int py = y + static_cast<int>(std::sin(radians) * ring.ry);
            // Points outside the 800 x 600 screen are dropped one by one, so an ellipse at the
            // edge is drawn in part.
            if (px < 0 || px > 799 || py < 0 || py > 599) continue;
            display.PlotPixel(static_cast<int16_t>(px), static_cast<int16_t>(py), ring.r, ring.g, ring.b);
        }
    }
}
