// The in-game frame on the headless host: what runs in a frame that follows a change of the
// world and in one that does not, the fade-in, the cursor, the frame rate, the camera shake and
// the logout and restart countdowns on the injected clock.
#include "core/message_ids.h"
#include "in_game_fixture.h"

namespace {

constexpr int kGateSlot = 26000 + 101;
// Where the event gate at cell (10, 10) is drawn with the view at (0, 0).
constexpr int kGateX = (10 - 3) * 32, kGateY = 10 * 32 - 69;

class InGameFrameTest : public InGameTest {
protected:
    void PutGate() {
        PutSprite(kGateSlot, 30);
        game->gateX = game->gateY = 10;
        game->viewX = game->viewY = 0;
    }
    int TextPixels(int x1, int y1, int x2, int y2) { return CountOther(x1, y1, x2, y2, 0); }
};

TEST_F(InGameFrameTest, DrawnAndUndrawnFrames) {
    PutGate();
    SettleIn();
    std::strcpy(game->locationName, "BtField1");
    game->torvaleBuildings = 3;
    serverBannerTime = host::timeGetTime() - 13000;  // expired: cleared by the next drawn frame
    game->ShowTopBanner("banner", 1);

    // Without a change: the top banner and the cursor run, nothing else is drawn and nothing is
    // presented; the additive gate is not blended onto the kept picture.
    FillBack(0);
    const int presented = Presented();
    const int counted = frameCounter;
    UndrawnFrame();
    EXPECT_EQ(Presented(), presented);
    EXPECT_EQ(Pixel(kGateX, kGateY), 0);
    EXPECT_EQ(TextPixels(10, 180, 300, 196), 0);  // no holy-war counts
    EXPECT_NE(serverBannerTime, 0u);
    EXPECT_EQ(frameCounter, counted);
    EXPECT_NE(game->topMessage[0], 0);
    Advance(1001);
    UndrawnFrame();
    EXPECT_EQ(game->topMessage[0], 0);  // the top banner expires in every frame

    // After a change: everything is drawn and presented.
    FillBack(0);
    const int countedNow = frameCounter;
    DrawnFrame();
    EXPECT_EQ(Presented(), presented + 1);
    // The gate's frame is the effect counter of the last cell the world pass filled.
    EXPECT_EQ(Shown(kGateX, kGateY), Colour(kGateSlot, game->drawObject.effectFrame % 30));
    EXPECT_GT(TextPixels(10, 180, 300, 196), 0);
    EXPECT_EQ(serverBannerTime, 0u);
    EXPECT_EQ(frameCounter, countedNow + 1);
}

TEST_F(InGameFrameTest, AChangeOfTheWorldDrawsTheNextFrame) {
    // With nothing moving the animation step reports a change once more than 40 ms have passed.
    Frame();
    Advance(41);
    Frame();
    const int presented = Presented();
    Frame();
    EXPECT_EQ(Presented(), presented + 1);
    Frame();
    Advance(40);
    Frame();
    EXPECT_EQ(Presented(), presented + 1);
    Advance(1);
    Frame();  // this step reports the change ...
    EXPECT_EQ(Presented(), presented + 1);
    Frame();  // ... and this frame draws it
    EXPECT_EQ(Presented(), presented + 2);
}

TEST_F(InGameFrameTest, FirstFrameClearsAndFadesIn) {
    PutGate();
    FillBack(0xFFFF);
    FillGround(0);
    const uint16_t gate = Colour(kGateSlot, 0);
    DrawnFrame();
    EXPECT_EQ(Shown(400, 400), 0);  // cleared
    EXPECT_EQ(Shown(kGateX, kGateY), Darkened(gate, 2));
    EXPECT_EQ(game->stallCheckTime, host::timeGetTime());
    EXPECT_EQ(game->fpsTime, host::timeGetTime());
    for (int frame = 2; frame <= 7; ++frame) {
        game->display.ClearBackBuffer();
        DrawnFrame();
        EXPECT_EQ(Shown(kGateX, kGateY), frame < 6 ? Darkened(gate) : gate) << "frame " << frame;
    }
    EXPECT_EQ(game->screenStep, 7);
}

TEST_F(InGameFrameTest, CursorAndObserverCross) {
    PutSprite(0, 3);
    SettleIn();
    Host().mouse.Move(300 - game->mouseInput.cursorX, 200 - game->mouseInput.cursorY);
    FillBack(0);
    DrawnFrame();
    // The world pass chose frame 0: nothing lies under the cursor.
    EXPECT_EQ(Shown(300, 200), Colour(0, 0));
    EXPECT_EQ(Shown(304, 204), Colour(0, 0));

    game->observerMode = 1;
    FillBack(0);
    DrawnFrame();
    for (auto [x, y] : {std::pair{300, 200}, {301, 200}, {299, 200}, {300, 201}, {300, 199}}) {
        EXPECT_EQ(Shown(x, y), 0xFFFF) << x << "," << y;
    }
    EXPECT_EQ(Shown(301, 201), 0);
    EXPECT_EQ(Shown(304, 204), 0);
}

TEST_F(InGameFrameTest, FrameRateCountsDrawnFrames) {
    DrawnFrame();
    DrawnFrame();
    UndrawnFrame();
    DrawnFrame();
    UndrawnFrame();
    Advance(999);
    UndrawnFrame();
    EXPECT_EQ(game->fps, 0);
    Advance(1);
    UndrawnFrame();
    EXPECT_EQ(game->fps, 3);
    EXPECT_EQ(frameCounter, 0);
    EXPECT_EQ(game->fpsTime, host::timeGetTime());
}

TEST_F(InGameFrameTest, CameraShakeServesOneDrawnFrame) {
    SettleIn();
    game->viewX = 640;
    game->viewY = 480;
    game->screenShake = 3;
    UndrawnFrame();
    EXPECT_EQ(game->screenShake, 3);
    for (int expected : {2, 1, 0, 0}) {
        DrawnFrame();
        EXPECT_EQ(game->screenShake, expected);
        EXPECT_EQ(game->viewX, 640);
        EXPECT_EQ(game->viewY, 480);
    }
}

TEST_F(InGameFrameTest, LogoutCountsDownOncePerSecond) {
    struct Case {
        const char* token;
        int8_t mode;
    } cases[] = {{"", MODE_MAIN_MENU}, {"launcher", MODE_QUIT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        if (!game->gameSocket) game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        EnterMode(MODE_IN_GAME);
        std::strcpy(commandTokens[0], c.token);
        game->logoutCountdown = 11;
        game->logoutTickTime = host::timeGetTime();
        game->escPressed = 1;
        Advance(1000);
        UndrawnFrame();
        EXPECT_EQ(game->logoutCountdown, 11);  // a second has not yet passed
        for (int left = 10; left >= 0; --left) {
            Advance(1001);
            UndrawnFrame();
            EXPECT_EQ(LowerLine(), "Logging out..." + std::to_string(left));
            EXPECT_EQ(game->gameMode, left > 0 ? MODE_IN_GAME : c.mode);
        }
        EXPECT_EQ(game->gameSocket, nullptr);
        EXPECT_EQ(game->escPressed, 0);
        EXPECT_EQ(game->logoutCountdown, 0);
    }
}

TEST_F(InGameFrameTest, RestartCountdownSendsTheRestartAndEndsTheFrame) {
    SettleIn();
    game->restartCountdown = 2;
    game->restartTickTime = host::timeGetTime();
    Advance(1001);
    DrawnFrame();
    EXPECT_EQ(LowerLine(), "Restarting game...1");
    EXPECT_TRUE(Sent().empty());

    const int presented = Presented();
    game->viewX = 320;
    game->viewY = 320;
    game->screenShake = 4;
    Advance(1001);
    DrawnFrame();
    EXPECT_EQ(LowerLine(), "Restarting game...0");
    EXPECT_EQ(game->restartCountdown, -1);
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_RESTART);
    EXPECT_EQ(Presented(), presented);  // the frame ended before its presentation
    EXPECT_EQ(game->viewX, 320);         // without keeping the shake
    EXPECT_EQ(game->viewY, 320);

    Advance(5000);
    DrawnFrame();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Presented(), presented + 1);
}

}  // namespace
