// The companion angel that floats beside a character whose status carries one of the four angels.
#include "core/game.h"
#include "platform/sprite.h"
#include "render/character_draw.h"
#include "render/draw_object.h"

namespace {
constexpr int ANGEL_COUNT = 4;
constexpr int ANGEL_SLOTS = 50;  // pose slots of one angel
}  // namespace

void CGame::DrawCompanionAngel(int poseIndex, int x, int y, int8_t frame, uint32_t time) {
    const CDrawObject& o = drawObject;
    // The pose index comes from the figure's direction; one outside the angel's slots draws nothing.
    if (poseIndex < 0 || poseIndex >= ANGEL_SLOTS) return;
    int angel = 0;
    while (angel < ANGEL_COUNT && !(o.status & (STATUS_ANGEL1 << angel))) ++angel;
    if (angel == ANGEL_COUNT) return;
    CSprite* s = SpriteAtSlot(*this, SPR_ANGEL + ANGEL_SLOTS * angel + poseIndex);
    if (!s) return;
    if (o.dir == 1 || o.dir == 2 || o.dir == 7 || o.dir == 8) x -= 30;
    if (angel >= 2) y -= 15;
    if (o.status & STATUS_INVISIBLE) s->Blit_Additive100(x, y, frame, time);
    else s->Blit_Keyed(x, y, frame, time);
}
