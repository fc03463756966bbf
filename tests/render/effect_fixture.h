// Shared set-up of the effect tests: the game object on the headless host with an active window,
// a seeded generator, and helpers to spawn, find and step effects on the injected clock.
#pragma once
#include <gtest/gtest.h>
#include <vector>
#include "host/clock.h"
#include "host/random.h"
#include "kit/game_fixture.h"
#include "render/effect.h"

class EffectTest : public qvtest::GameTest {
protected:
    void SetUp() override {
        qvtest::GameTest::SetUp();
        MakeGame();
        game->windowActive = 1;
        game->detailLevel = 2;
        game->gameFrameTime = host::timeGetTime();
        host::srand(1234);
    }
    // Advances the clock by ms, stamps the in-game frame time and runs one simulation pass.
    int Step(uint32_t ms) {
        host::AdvanceClock(ms);
        game->gameFrameTime = host::timeGetTime();
        return game->UpdateEffects();
    }
    int Count(int type = -1) const {
        int n = 0;
        for (CEffect* e : game->effects) n += e && (type < 0 || e->type == type);
        return n;
    }
    std::vector<CEffect*> OfType(int type) const {
        std::vector<CEffect*> out;
        for (CEffect* e : game->effects) {
            if (e && e->type == type) out.push_back(e);
        }
        return out;
    }
    // The one effect of the type, or null.
    CEffect* One(int type) const {
        auto v = OfType(type);
        return v.size() == 1 ? v[0] : nullptr;
    }
    void Clear() {
        for (CEffect*& e : game->effects) {
            delete e;
            e = nullptr;
        }
    }
    // Fills every slot with plain long-lived effects.
    void FillTable() {
        for (CEffect*& e : game->effects) {
            delete e;
            e = new CEffect;
            e->type = 65;
            e->lastFrame = 30;
            e->frameInterval = 1000000;
            e->frame = 0;
            e->lastFrameTime = game->gameFrameTime;
        }
    }
};
