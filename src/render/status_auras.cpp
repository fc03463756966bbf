// The status auras around an object: the effect sprites of its status bits behind the figure,
// and the one aura drawn in front of it.
#include "core/game.h"
#include "platform/sprite.h"
#include "render/character_draw.h"
#include "render/draw_object.h"
#include "render/effect_table.h"

namespace {

// One aura: its status bit, effect sprite, frame count and place; raised places are measured
// from the owner's height above the cell.
struct AuraRow {
    uint32_t bit;
    int sprite;
    int frames;
    int dx;
    int dy;
    bool raised;
    bool half;  // additive 50 % instead of 70 %
};

// The auras behind the figure, in drawing order.
constexpr AuraRow BACK_AURAS[] = {
    {STATUS_AURA25, 80, 17, 75, 107, false, true},   {STATUS_AURA26, 79, 15, 101, 135, false, false},
    {STATUS_AURA27, 72, 30, 0, 35, false, false},    {STATUS_AURA24, 73, 24, 125, 130, true, false},
    {STATUS_CONFUSED, 151, 24, 90, 90, true, false}, {STATUS_AURA22, 149, 15, 90, 120, false, false},
    {STATUS_AURA23, 150, 15, 1, 26, false, false},   {STATUS_AURA16, 148, 23, 0, 32, false, false},
    {STATUS_AURA17, 87, 29, 53, 54, false, false},
};
constexpr AuraRow FRONT_AURA = {STATUS_AURA7, 81, 21, 115, 120, true, false};

void DrawAura(CGame& game, const AuraRow& row, int x, int y, uint32_t time) {
    const CDrawObject& o = game.drawObject;
    if (!(o.status & row.bit)) return;
    CSprite* s = EffectSprite(game, row.sprite);
    if (!s) return;
    const int top = row.raised ? y - OwnerHeight(o.ownerType) : y;
    const int frame = o.effectFrame % row.frames;
    if (row.half) s->Blit_Additive50(x + row.dx, top + row.dy, frame, time);
    else s->Blit_Additive70(x + row.dx, top + row.dy, frame, time);
}

}  // namespace

void CGame::DrawStatusAuras(int16_t x, int16_t y, uint32_t time) {
    for (const AuraRow& row : BACK_AURAS) DrawAura(*this, row, x, y, time);
}

void CGame::DrawFrontAura(int16_t x, int16_t y, uint32_t time) { DrawAura(*this, FRONT_AURA, x, y, time); }
