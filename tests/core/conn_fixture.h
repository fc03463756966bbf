// The shared game fixture with the game object made at once and its frame time stamped.
#pragma once
#include "host/clock.h"
#include "kit/game_fixture.h"

class ConnGameTest : public qvtest::GameTest {
protected:
    void SetUp() override {
        qvtest::GameTest::SetUp();
        MakeGame();
        game->frameTime = host::timeGetTime();
    }
};
