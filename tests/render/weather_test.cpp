// Rain and snow: the 30 ms step on the injected clock, the particles in use by type, the fall,
// splash and settling, the drawn sprite frames, the settled-snow ring and the rain loop.
#include <filesystem>
#include "host/clock.h"
#include "host/random.h"
#include "platform/sound_buffer.h"
#include "render/render_fixture.h"
#include "wav_writer.h"
#include "world/map_data.h"

namespace {

constexpr int WEATHER_SLOT = 26011;

// The system clock and the frame time start equal, so a test can move one without the other, and
// the fixed seed makes the random restarts and drifts repeat from run to run.
class WeatherTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        game->mapData = new CMapData(game);
        host::SetClock(100000);
        game->gameFrameTime = 100000;
        host::srand(7);
    }
    CWeatherParticle& P(int i) { return game->weatherParticles[i]; }
    // The casts are needed because brace initialisation refuses to narrow an int. A baseX of 0 is
    // what a flake still in the air has; settling stores its screen column there.
    void Place(int i, int x, int y, int frame, int baseX = 0) {
        P(i) = CWeatherParticle{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(baseX),
                                static_cast<int8_t>(frame)};
    }
    // Every particle waits (a frame far below 0) so that only the placed ones move and draw.
    void Park() {
        // A step raises a waiting frame by one, so -100 keeps a particle idle for about a hundred
        // steps.
        for (CWeatherParticle& p : game->weatherParticles) p = CWeatherParticle{5, 5, 5, -100};
    }
    // The next frame, 30 ms on.
    void Step() {
        // The time moves first, since StepWeather does nothing until 30 ms of frame time have
        // passed.
        game->gameFrameTime += 30;
        game->StepWeather();
    }
};

// The last particle is disturbed beforehand so that a reset stopping short of the array's end is
// noticed. The waiting frames are spread over -39..0, and switching off stores type 0 whatever
// type was passed.
TEST_F(WeatherTest, SetWeatherResetsEveryParticleAndClearsOnOff) {
    Place(599, 700, 800, 12, 40);
    game->SetWeather(1, 5);
    EXPECT_EQ(game->weatherActive, 1);
    EXPECT_EQ(game->weatherType, 5);
    for (const CWeatherParticle& p : game->weatherParticles) {
        EXPECT_EQ(p.x, 1);
        EXPECT_EQ(p.y, 1);
        EXPECT_EQ(p.baseX, 1);
        EXPECT_LE(p.frame, 0);
        EXPECT_GT(p.frame, -40);
    }
    game->SetWeather(0, 3);
    EXPECT_EQ(game->weatherActive, 0);
    EXPECT_EQ(game->weatherType, 0);
}

// The frame advances before the fall is taken, and the fall is 40 minus the new frame: 18 becomes
// 19 and moves the drop 21 down. Each falling drop also drifts one pixel left.
TEST_F(WeatherTest, RainFallsSpeedingDownThenSplashesAndRestarts) {
    game->SetWeather(1, 3);
    Park();
    game->mapData->pivotX = 10;
    game->mapData->pivotY = 20;
    Place(0, 500, 500, -1);  // becomes frame 0: falls 40
    Place(1, 500, 500, 18);  // becomes frame 19: falls 21
    Place(2, 500, 500, 21);  // splash: stays
    Place(3, 500, 500, 24);  // frame 25: restarts around the window corner
    Place(4, 500, 500, -3);  // still waiting
    Step();
    EXPECT_EQ(P(0).x, 499);
    EXPECT_EQ(P(0).y, 540);
    EXPECT_EQ(P(1).x, 499);
    EXPECT_EQ(P(1).y, 521);
    EXPECT_EQ(P(2).x, 500);
    EXPECT_EQ(P(2).y, 500);
    EXPECT_EQ(P(2).frame, 22);
    // The pivot cell (10, 20) times 32 gives the corner (320, 640). The restart is random around
    // it, hence ranges: x 420..1359 and y 280..1079.
    EXPECT_GE(P(3).x, 320 + 100);
    EXPECT_LT(P(3).x, 320 + 1040);
    EXPECT_GE(P(3).y, 640 - 360);
    EXPECT_LT(P(3).y, 640 + 440);
    EXPECT_LE(P(3).frame, 0);
    EXPECT_GT(P(3).frame, -10);
    EXPECT_EQ(P(4).frame, -2);
    EXPECT_EQ(P(4).y, 500);
}

TEST_F(WeatherTest, AtMostOneStepPer30msOfFrameTime) {
    game->SetWeather(1, 1);
    Park();
    Place(0, 500, 500, 4);
    Step();
    EXPECT_EQ(P(0).frame, 5);
    game->gameFrameTime += 29;
    game->StepWeather();
    EXPECT_EQ(P(0).frame, 5);
    // Exactly one fall at frame 5 happened, 500 + 40 - 5; a second step would have added 34 more.
    EXPECT_EQ(P(0).y, 535);
    // The system clock moving on does not step; the frame time does.
    host::AdvanceClock(1000);
    game->StepWeather();
    EXPECT_EQ(P(0).frame, 5);
    // 29 + 1 completes the 30 ms, so the limit itself already counts as due.
    game->gameFrameTime += 1;
    game->StepWeather();
    EXPECT_EQ(P(0).frame, 6);
}

TEST_F(WeatherTest, ParticlesInUseFollowTheType) {
    struct Case { int type; int used; };
    for (Case c : {Case{1, 120}, Case{2, 300}, Case{3, 600}, Case{4, 120}, Case{5, 300}, Case{6, 600}, Case{7, 0}}) {
        SCOPED_TRACE(c.type);
        game->SetWeather(1, c.type);
        // Frame 2 turns into 3 only in a particle that is stepped, which marks how far the loop
        // went.
        for (CWeatherParticle& p : game->weatherParticles) p = CWeatherParticle{100, 100, 0, 2};
        Step();
        if (c.used > 0) {
            // The last particle in use must have moved and the next one must not; type 7 uses
            // none.
            EXPECT_EQ(P(c.used - 1).frame, 3);
        }
        if (c.used < WEATHER_PARTICLES) {
            EXPECT_EQ(P(c.used).frame, 2);
        }
    }
}

// Settling turns the world position into a screen one: x 1300 with the view at 1000 is kept as
// baseX 300, and y is pinned at 470 below the view's top.
TEST_F(WeatherTest, SnowSettlesAtTheBottomAndIsDrawnThere) {
    PutSprite(WEATHER_SLOT, 63, 2, 2);
    game->SetWeather(1, 4);
    Park();
    game->viewX = 1000;
    game->viewY = 2000;
    Place(0, 1300, 2000 + 426, 5);  // falls 7: lies 433 below the view's top
    Place(1, 1300, 2000 + 420, 5);  // 427 below: settles too
    Place(2, 1300, 2000 + 410, 5);  // 417: still falling, drifts by 1 - R(3)
    Step();
    EXPECT_EQ(P(0).y, 2000 + 470);
    EXPECT_EQ(P(0).baseX, 300);
    // A settled flake does not advance its frame on every step, so both values are valid.
    EXPECT_TRUE(P(0).frame == 5 || P(0).frame == 6);
    EXPECT_EQ(P(1).y, 2000 + 470);
    EXPECT_EQ(P(2).y, 2000 + 417);
    EXPECT_GE(P(2).x, 1298);
    EXPECT_LE(P(2).x, 1301);
    EXPECT_EQ(P(2).baseX, 0);

    Place(1, 1300, 2000 + 100, -100);
    Place(2, 1300, 2000 + 100, -100);
    game->display.ClearBackBuffer();
    game->DrawWeather();
    // The settled flake is drawn at column baseX and row 426, not at its stored row 470. The other
    // two were parked again, so its 2 by 2 sprite is all that is lit.
    EXPECT_TRUE(Shows(WEATHER_SLOT, 39, 300, 426));
    EXPECT_EQ(CountLit(0, 0, 799, 599), 4);

    // A settled flake keeps its place while its frame creeps on to 80, then restarts.
    for (int i = 0; i < 5000 && P(0).frame < 79; ++i) {
        // How many steps this takes is random; the limit of 5000 only keeps the test from running
        // for ever, and the assertion after the loop catches that case.
        Step();
        EXPECT_EQ(P(0).y, 2000 + 470);
        EXPECT_EQ(P(0).baseX, 300);
    }
    ASSERT_EQ(P(0).frame, 79);
    game->display.ClearBackBuffer();
    game->DrawWeather();
    EXPECT_TRUE(Shows(WEATHER_SLOT, 39 + 21, 300, 426));
    P(0).frame = 79;
    P(0).y = 2000 + 470;
    Step();
    if (P(0).frame == 80) Step();  // held back once more
    // A cleared baseX and a waiting frame mean the flake is back at the start of its cycle.
    EXPECT_EQ(P(0).baseX, 0);
    EXPECT_LE(P(0).frame, 0);
}

TEST_F(WeatherTest, RainDrawsDropAndSplashFramesAndNothingWhenOff) {
    PutSprite(WEATHER_SLOT, 63, 2, 2);
    game->SetWeather(1, 1);
    Park();
    game->viewX = 100;
    game->viewY = 50;
    // The division is whole, 7 / 6 = 1, which gives frame 17. The view origin (100, 50) is
    // subtracted to place it at (100, 100).
    Place(0, 200, 150, 7);   // frame 16 + 7 / 6
    Place(1, 300, 150, 22);  // splash frame 22
    Place(2, 0, 150, 3);     // x 0: not drawn
    Place(3, 400, 150, 25);  // past the splash: not drawn
    game->DrawWeather();
    EXPECT_TRUE(Shows(WEATHER_SLOT, 17, 100, 100));
    EXPECT_TRUE(Shows(WEATHER_SLOT, 22, 200, 100));
    // Two sprites of 2 by 2 pixels, so neither of the undrawn particles left anything.
    EXPECT_EQ(CountLit(0, 0, 799, 599), 8);

    game->SetWeather(0, 1);
    game->display.ClearBackBuffer();
    game->DrawWeather();
    game->StepWeather();
    EXPECT_EQ(CountLit(0, 0, 799, 599), 0);
}

TEST_F(WeatherTest, SettledSnowRingRecordsAtRow425AndWraps) {
    PutSprite(WEATHER_SLOT, 63, 1, 1);
    game->SetWeather(1, 6);
    Park();
    game->snowSettling = 1;
    // 999 is the ring's last index: the flake is stored there and the count returns to 0 instead
    // of running past the arrays.
    game->settledSnowCount = 999;
    Place(0, 123, 425, 15);
    game->DrawWeather();
    EXPECT_EQ(game->settledSnowCount, 0);
    EXPECT_EQ(game->settledSnowX[999], 123);
    EXPECT_GE(game->settledSnowY[999], 425);
    EXPECT_LE(game->settledSnowY[999], 429);
    // Row and frame are picked at random when the flake is recorded, so the stored values are kept
    // for the later drawing check.
    const int frame = game->settledSnowFrame[999];
    EXPECT_GE(frame, 42);
    EXPECT_LE(frame, 44);
    Place(0, 124, 425, 15);
    game->DrawWeather();
    EXPECT_EQ(game->settledSnowCount, 1);
    EXPECT_EQ(game->settledSnowX[0], 124);

    // The ring is drawn while the snow event lasts, even with the weather off.
    game->SetWeather(0, 0);
    game->display.ClearBackBuffer();
    game->DrawWeather();
    // Entry 999 must show although the count is only 1: after a wrap the count is the next place
    // to write, not the number of flakes to draw.
    EXPECT_TRUE(Shows(WEATHER_SLOT, frame, 123, game->settledSnowY[999]));
    game->snowSettling = 0;
    game->display.ClearBackBuffer();
    game->DrawWeather();
    EXPECT_EQ(CountLit(0, 0, 799, 599), 0);
}

TEST_F(WeatherTest, RainLoopStartsAndStopsWithSoundEffectsOn) {
    // The device has to exist before the sound buffer is built on it.
    ASSERT_TRUE(game->soundDevice.CreateDevice(nullptr));
    qvtest::WriteTestFile("sounds\\E38.wav", tools::BuildWav(tools::WavSpec{}, tools::ConstantSamples16(1, 100, 1)));
    game->effectSounds[38] = new CSoundBuffer(game->soundDevice.device, "sounds\\E38.wav", 0);
    host::Mixer& mixer = game->soundDevice.device->GetMixer();
    mixer.RecordPlays(true);
    game->soundAvailable = 1;
    game->soundEnabled = 1;

    game->SetWeather(1, 4);  // snow: silent
    EXPECT_EQ(mixer.PlayingCount(), 0);
    game->SetWeather(1, 2);
    ASSERT_EQ(mixer.PlayingCount(), 1);
    auto plays = host::Headless()->audio.Plays();
    // Calling back() on an empty list is undefined, so the test stops here if no play was
    // recorded.
    ASSERT_FALSE(plays.empty());
    EXPECT_TRUE(plays.back().loop);
    EXPECT_EQ(plays.back().volume, 0);
    EXPECT_EQ(plays.back().pan, 0);
    game->SetWeather(0, 2);
    EXPECT_EQ(mixer.PlayingCount(), 0);

    // The loop is already stopped, so a count of 0 below means that rain did not start it with
    // effects off.
    game->soundEnabled = 0;
    game->SetWeather(1, 3);
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

}  // namespace
