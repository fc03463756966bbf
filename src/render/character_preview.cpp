// The character figure of the lobby screens: the world's composition in the walking pose at a
// screen position, without the world's overlays.
#include "core/game.h"
#include "platform/msg.h"
#include "platform/sprite.h"
#include "render/character_draw.h"
#include "world/map_data.h"

int CGame::DrawCharacterPreview(int cellX, int cellY, int screenX, int screenY, int, uint32_t time, int mouseX,
                                int mouseY) {
    const CDrawObject& object = drawObject;
    const bool armed = (static_cast<uint16_t>(object.appr[1]) & APPR2_STANCE) != 0;
    CharacterLayers layers;
    ComposeCharacterLayers(object, armed ? BMOTION_WALK_ARMED : BMOTION_WALK, armed ? 3 : 2, 1, 8, object.frame,
                           &layers);
    FigureStyle style;
    style.mantleTable = mantleLayerByDir;
    style.shadow = detailLevel >= 1 && CastsShadow(object.ownerType);
    style.useColours = 1;
    CSprite* body = DrawComposedFigure(*this, layers, screenX, screenY, time, style);

    // The lobby figures carry no chat text; an index left by the world draws that text, and one
    // whose text is gone is dropped from its cell.
    if (object.chatIndex != 0) {
        const int k = object.chatIndex;
        if (k > 0 && k < MAX_FLOATING_TEXTS && floatingTexts[k]) DrawFloatingText(screenX, screenY, k, 0);
        else if (mapData) mapData->DropObjectChat(cellX, cellY);
    }
    if (!body || body->lastRect.top == -1) return 0;
    const RECT& r = body->lastRect;
    return mouseX > r.left && mouseX < r.right && mouseY > r.top && mouseY < r.bottom ? 1 : 0;
}

namespace {
// Colour shifts (red, green, blue) of the hair tints.
constexpr int TINT_OFFSETS[16][3] = {
    {14, -5, -5}, {20, 0, 0},   {22, 13, -10}, {0, 10, 0},  {0, 0, 22},  {-5, -5, 15}, {15, -5, 16}, {-6, -6, -6},
    {10, 3, 10},  {10, 3, -10}, {-10, 3, 10},  {10, 3, 20}, {21, 3, 3},  {3, 3, 25},   {3, 11, 3},   {6, 8, 0},
};
}  // namespace

void GetTintOffsets(int index, int* red, int* green, int* blue) {
    if (index < 0 || index > 15) return;
    *red = TINT_OFFSETS[index][0];
    *green = TINT_OFFSETS[index][1];
    *blue = TINT_OFFSETS[index][2];
}
