// Shared set-up of the figure-drawer tests: a map model for the floating texts, the player's
// name, low detail, a fresh draw record and the reference blits.
#pragma once
#include <cstring>
#include <functional>
#include "platform/msg.h"
#include "platform/sprite.h"
#include "render/character_draw.h"
#include "render_fixture.h"
#include "world/map_data.h"

class FigureFixture : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        game->mapData = new CMapData(game);
        game->mapData->pivotX = game->mapData->pivotY = 0;
        std::strcpy(game->playerName, "Hero");
        game->detailLevel = 0;  // no shadow, no tints unless a test asks
        game->glarePulse = 0;
        game->drawObject = CDrawObject{};
        game->drawObject.objectId = 7;
        game->drawObject.ownerType = 1;
    }
    void TearDown() override {
        delete game->mapData;
        game->mapData = nullptr;
        RenderTest::TearDown();
    }
    CDrawObject& Obj() { return game->drawObject; }
    // Every pixel of the back buffer in one colour, so that additive blends show.
    void Fill(uint16_t colour) {
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                game->display.backBufferPixels[static_cast<ptrdiff_t>(y) * game->display.pitchPixels + x] = colour;
    }
    // What the blits give at (x, y) on the background; the buffer is black afterwards.
    uint16_t Expected(const std::function<void()>& blit, int x = 400, int y = 300, uint16_t background = 0) {
        Fill(background);
        blit();
        const uint16_t p = Pixel(x, y);
        Fill(0);
        return p;
    }
    static int Body(int type, int motion, int dir) { return SPR_BODY + 8 * (15 * type + motion) + dir - 1; }
    static int Monster(int type, int motion, int dir) { return SPR_MONSTER + 56 * type + 8 * motion + dir - 1; }
};
