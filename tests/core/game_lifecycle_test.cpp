// CGame construction, mode changes, the one-second tick, the session reset and shutdown.
#include <gtest/gtest.h>
#include <cstring>
#include "core/xsocket.h"
#include "host/clock.h"
#include "kit/game_fixture.h"
#include "platform/msg.h"
#include "platform/sound_buffer.h"
#include "platform/sprite.h"
#include "host/files.h"
#include "host/window.h"
#include "sprite_pack_writer.h"
#include "wav_writer.h"

namespace {

using LifecycleTest = qvtest::GameTest;

// A sprite read from a written pack, its surface loaded.
CSprite* LoadedSprite(CGame& g) {
    // Several sprites can be loaded in one test, so the display is created only for the first of
    // them. The caller owns the sprite returned and puts it in one of the game's slots.
    if (!g.display.ready) g.display.CreateDisplay(host::CreateMainWindow("test", 0, 0, 800, 600));
    host::CreateDirectory("sprites");
    tools::WriteSpritePack("sprites\\idle.pak", {tools::MakeTestSprite(1, 1, 4, 4, 8)});
    FILE* pack = host::OpenFile("sprites\\idle.pak", "rb");
    CSprite* s = new CSprite(pack, &g.display, "idle", 0, 0);
    // The pack is closed before the surface is loaded, so LoadSurface cannot depend on this
    // handle.
    if (pack) std::fclose(pack);
    EXPECT_TRUE(s->LoadSurface());
    return s;
}

TEST_F(LifecycleTest, ConstructorDefaults) {
    CGame& g = MakeGame();
    EXPECT_EQ(g.gameMode, MODE_LOADING);
    EXPECT_EQ(g.screenStep, 0);
    EXPECT_EQ(g.detailLevel, 2);
    EXPECT_EQ(g.guideMapZoomed, 1);
    EXPECT_EQ(g.firstMapEntry, 1);
    EXPECT_EQ(g.whisperCursor, 5);
    EXPECT_EQ(g.gameServerMode, 2);
    EXPECT_EQ(g.whispersOn, 1);
    EXPECT_EQ(g.publicChatOn, 1);
    EXPECT_EQ(g.gameSocket, nullptr);
    EXPECT_EQ(g.mapData, nullptr);
    EXPECT_EQ(g.sprites[0], nullptr);
    EXPECT_EQ(g.housekeepingTime, 0u);
}

TEST_F(LifecycleTest, SetGameModeStampsAndRestartsTheStep) {
    CGame& g = MakeGame();
    g.frameTime = 4321;
    g.screenStep = 9;
    g.SetGameMode(MODE_MAIN_MENU);
    EXPECT_EQ(g.gameMode, MODE_MAIN_MENU);
    EXPECT_EQ(g.screenStep, 0);
    EXPECT_EQ(g.lastActivityTime, 4321u);

    // The array is filled without a terminator, so the name compares equal only if SetGameMode
    // writes one. The check of byte 31 shows that the end of the array is overwritten too.
    std::memset(g.worldName, 'x', sizeof g.worldName);
    g.screenStep = 3;
    // Asking for the world selection leads straight to the log-in screen with the world name
    // filled in.
    g.SetGameMode(MODE_SELECT_WORLD);
    EXPECT_EQ(g.gameMode, MODE_LOGIN);
    EXPECT_STREQ(g.worldName, "WS1");
    EXPECT_EQ(g.worldName[31], 0);
    EXPECT_EQ(g.screenStep, 0);
}

TEST_F(LifecycleTest, RunFrameStampsTheTimeInEveryMode) {
    CGame& g = MakeGame();
    // The range takes in negative numbers as well. Each pass sets its own time, from 1000 for mode
    // -3 to 1024 for mode 21, so a stamp left by the pass before cannot satisfy the check.
    for (int mode = -3; mode <= 21; ++mode) {
        host::SetClock(1000 + mode + 3);
        g.gameMode = static_cast<int8_t>(mode);
        g.RunFrame();
        EXPECT_EQ(g.frameTime, static_cast<uint32_t>(1000 + mode + 3));
    }
}

TEST_F(LifecycleTest, HousekeepingReleasesIdleSpritesAndSounds) {
    CGame& g = MakeGame();
    g.SetGameMode(MODE_MAIN_MENU);
    g.windowActive = 1;
    g.frameTime = 200000;
    // Slot numbers run through the general, tile and effect sprites in turn. For an effect sprite
    // the first two counts are subtracted to get its index. A tile slot must not be passed: it
    // would give a negative index.
    auto sprite = [&](int slot, uint8_t busy, uint32_t lastUse) {
        CSprite* s = LoadedSprite(g);
        s->busy = busy;
        s->lastUse = lastUse;
        (slot < SPRITE_GENERAL_COUNT ? g.sprites[slot] : g.effectSprites[slot - SPRITE_GENERAL_COUNT - SPRITE_TILE_COUNT]) = s;
        return s;
    };
    // At time 200000 this sprite has been unused for 100 seconds and is released, while the next,
    // at 50 seconds, is kept. The third is as old as the first but marked busy, which keeps it
    // loaded.
    CSprite* idle = sprite(10, 0, 100000);
    CSprite* recent = sprite(11, 0, 150000);
    CSprite* busy = sprite(12, 1, 100000);
    CSprite* idleEffect = sprite(SPRITE_SLOT_COUNT - 1, 0, 0);
    ASSERT_TRUE(g.soundDevice.CreateDevice(nullptr));
    qvtest::WriteTestFile("sounds\\C3.wav", tools::BuildWav(tools::WavSpec{}, tools::ConstantSamples16(1, 100, 1)));
    // The entry is taken by reference, so the new sound lands in the game's own array, where the
    // housekeeping looks for it. lastUse is written after Play so that the chosen age stands
    // whatever Play does to it.
    auto sound = [&](CSoundBuffer*& entry, int32_t loop, uint32_t lastUse) {
        entry = new CSoundBuffer(g.soundDevice.device, "sounds\\C3.wav", 0);
        entry->Play(loop, 0, 0);
        entry->lastUse = lastUse;
        return entry;
    };
    CSoundBuffer* quiet = sound(g.characterSounds[3], 0, 100000);
    // A looping sound is kept however long ago it was last used; here lastUse is 0.
    CSoundBuffer* loop = sound(g.effectSounds[38], 1, 0);

    host::SetClock(200000);
    g.OnSecondTick();
    EXPECT_EQ(g.housekeepingTime, 200000u) << "the first tick outside loading runs the housekeeping";
    EXPECT_EQ(idle->notLoaded, 1);
    EXPECT_EQ(recent->notLoaded, 0);
    EXPECT_EQ(busy->notLoaded, 0);
    EXPECT_EQ(idleEffect->notLoaded, 1);
    EXPECT_EQ(quiet->buffers[0], nullptr);
    EXPECT_NE(loop->buffers[0], nullptr);
}

TEST_F(LifecycleTest, NoHousekeepingWhileLoadingNorReleaseWhileInactive) {
    CGame& g = MakeGame();
    CSprite* s = g.sprites[1] = LoadedSprite(g);
    g.frameTime = 500000;
    host::SetClock(500000);
    g.windowActive = 1;
    g.OnSecondTick();
    EXPECT_EQ(g.housekeepingTime, 0u);

    g.SetGameMode(MODE_MAIN_MENU);
    g.windowActive = 0;
    g.OnSecondTick();
    // A tick with the window inactive still stamps the time though it releases nothing, so the
    // next housekeeping has to wait its full interval.
    EXPECT_EQ(g.housekeepingTime, 500000u);
    EXPECT_EQ(s->notLoaded, 0);

    host::AdvanceClock(8000);
    g.windowActive = 1;
    g.OnSecondTick();
    EXPECT_EQ(g.housekeepingTime, 500000u) << "at most once per 8 s";
    // 508000 - 500000 is exactly 8000 and not yet enough; one millisecond more is. The window is
    // active by now, so the sprite is released.
    host::AdvanceClock(1);
    g.OnSecondTick();
    EXPECT_EQ(s->notLoaded, 1);
}

TEST_F(LifecycleTest, StallCheckEndsTheConnectionAfterSevenJammedChecks) {
    CGame& g = MakeGame();
    g.SetGameMode(MODE_IN_GAME);
    g.gameSocket = new XSocket(nullptr);
    // Six unanswered motions count as jammed; five do not, as the next test shows.
    g.pendingMotions = 6;
    // Set after SetGameMode, which stamps this field itself. A check records this time and not the
    // clock, so with it fixed at 1000 the interval has passed at each tick and the count rises
    // once a second. The seventh check, at 17000, ends the connection.
    g.lastActivityTime = 1000;  // the server stays silent
    uint32_t now = 10000;
    for (int tick = 1; tick <= 6; ++tick) {
        host::SetClock(now += 1000);
        g.OnSecondTick();
        EXPECT_EQ(g.stallCount, tick);
        EXPECT_EQ(g.gameMode, MODE_IN_GAME);
    }
    host::SetClock(now += 1000);
    g.OnSecondTick();
    EXPECT_EQ(g.gameMode, MODE_CONNECTION_LOST);
    EXPECT_EQ(g.gameSocket, nullptr);
}

TEST_F(LifecycleTest, StallCountResetsWhenMotionsAreAnswered) {
    CGame& g = MakeGame();
    g.SetGameMode(MODE_IN_GAME);
    g.pendingMotions = 6;
    g.lastActivityTime = 0;
    host::SetClock(10000);
    g.OnSecondTick();
    host::SetClock(11000);
    g.OnSecondTick();
    EXPECT_EQ(g.stallCount, 2);
    // One motion fewer is enough to clear the count at once: it goes from 2 to 0, not down by one.
    g.pendingMotions = 5;
    host::SetClock(12000);
    g.OnSecondTick();
    EXPECT_EQ(g.stallCount, 0);
}

TEST_F(LifecycleTest, StallCheckStampsTheServerActivityNotTheClock) {
    CGame& g = MakeGame();
    g.SetGameMode(MODE_IN_GAME);
    g.pendingMotions = 6;
    host::SetClock(50000);
    g.lastActivityTime = 49500;  // messages keep arriving
    g.OnSecondTick();
    EXPECT_EQ(g.stallCheckTime, 49500u);
    EXPECT_EQ(g.stallCount, 1);
    host::SetClock(51000);
    g.lastActivityTime = 50900;
    g.OnSecondTick();  // 51000 - 49500 = 1500: no check
    EXPECT_EQ(g.stallCount, 1);
    // The check is due only because the first one stamped 49500. Had it stamped the clock, 52000 -
    // 50000 = 2000 would not exceed the interval and the count would stay at 1.
    host::SetClock(52000);
    g.OnSecondTick();  // 52000 - 49500 > 2000
    EXPECT_EQ(g.stallCount, 2);
    EXPECT_EQ(g.stallCheckTime, 50900u);
}

TEST_F(LifecycleTest, CrusadePromptAtMostEveryFiveSeconds) {
    CGame& g = MakeGame();
    g.SetGameMode(MODE_IN_GAME);
    g.crusadeMode = 1;
    g.hp = 10;  // the duty dialog is only for a living citizen
    g.isCitizen = 1;
    host::SetClock(20000);
    g.OnSecondTick();
    EXPECT_EQ(g.dialogEnabled[DLG_CRUSADE_ROLE], 1);
    EXPECT_EQ(g.dialogs[DLG_CRUSADE_ROLE].mode, 1);
    // Closed by hand, so that a new prompt can be told from the first. At 25000 exactly 5000 ms
    // have passed and nothing opens; at 25001 the dialog returns.
    g.CloseDialog(DLG_CRUSADE_ROLE);
    host::SetClock(25000);
    g.OnSecondTick();
    EXPECT_EQ(g.dialogEnabled[DLG_CRUSADE_ROLE], 0);
    host::SetClock(25001);
    g.OnSecondTick();
    EXPECT_EQ(g.dialogEnabled[DLG_CRUSADE_ROLE], 1);
}

TEST_F(LifecycleTest, ResetSessionClosesDialogsAndKeepsThePanels) {
    CGame& g = MakeGame();
    // The panels are put where PlacePanelDialogs puts them, at the end of the draw order, which
    // the reset has to leave alone.
    g.dialogOrder[59] = DLG_ICON_PANEL;
    g.dialogOrder[60] = DLG_GAUGE_PANEL;
    for (int id = 1; id <= 58; ++id) g.OpenDialog(id, 0, 0, 0, nullptr);
    // The game owns these messages once they are stored, and the reset must leave both entries
    // null.
    g.floatingTexts[7] = new CMsg(0, "", 0);
    g.chatHistory[0] = new CMsg(0, "", 0);
    g.dialogs[40].v[17] = 5;
    g.dialogs[41].v[17] = 5;
    // A time other than 0 shows that the reset stamps the lines of both event lists with the
    // current frame time.
    g.frameTime = 777;
    g.ResetSession();
    // The guide map alone is open after a reset. The panels are not marked as enabled either; they
    // stay only through their draw-order entries.
    for (int id = 1; id < DIALOG_COUNT; ++id) EXPECT_EQ(g.dialogEnabled[id], id == DLG_GUIDE_MAP ? 1 : 0) << id;
    EXPECT_EQ(g.dialogOrder[0], DLG_GUIDE_MAP);
    for (int i = 1; i <= 58; ++i) EXPECT_EQ(g.dialogOrder[i], 0) << i;
    EXPECT_EQ(g.dialogOrder[59], DLG_ICON_PANEL);
    EXPECT_EQ(g.dialogOrder[60], DLG_GAUGE_PANEL);
    // Entries 59 and 60 are still filled, yet the guide map at entry 0 is the top dialog, so the
    // panels do not count here.
    EXPECT_EQ(g.GetTopDialog(), DLG_GUIDE_MAP);
    EXPECT_EQ(g.floatingTexts[7], nullptr);
    EXPECT_EQ(g.chatHistory[0], nullptr);
    EXPECT_EQ(g.dialogs[40].v[17], 0);
    EXPECT_EQ(g.dialogs[41].v[17], 5) << "only ids 0 to 40";
    EXPECT_EQ(g.logoutCountdown, -1);
    EXPECT_EQ(g.guildRank, -1);
    EXPECT_EQ(g.targetAction, -1);
    EXPECT_EQ(g.activeSkill, -1);
    EXPECT_EQ(g.prevCellX, -1);
    EXPECT_EQ(g.warBuildX, -1);
    EXPECT_EQ(g.torvaleFlags, -1);
    // Elements far into the arrays are read, so a reset that reached only the first few would
    // fail.
    EXPECT_EQ(g.guildNameCache[99].rank, -1);
    EXPECT_EQ(g.sellList[11].bagIndex, -1);
    EXPECT_EQ(g.topEventLines[5].time, 777u);
    EXPECT_EQ(g.bottomEventLines[0].time, 777u);
}

TEST_F(LifecycleTest, ShutDownDeletesEverythingAndClearsThePointers) {
    CGame& g = MakeGame();
    // Null files and devices are enough here, since the objects only have to exist to be deleted.
    g.sprites[5] = new CSprite(nullptr, &g.display, "test", 0, 0);
    g.effectSprites[299] = new CSprite(nullptr, &g.display, "test", 0, 0);
    g.monsterSounds[199] = new CSoundBuffer(nullptr, "", 0);
    g.textLines[299] = new CMsg(0, "", 0);
    g.gameSocket = new XSocket(nullptr);
    g.loginSocket = new XSocket(nullptr);
    // The fixture's game object outlives this call, so a pointer left set would refer to a deleted
    // object.
    g.ShutDown();
    EXPECT_EQ(g.gameMode, MODE_TERMINATED);
    EXPECT_EQ(g.sprites[5], nullptr);
    EXPECT_EQ(g.effectSprites[299], nullptr);
    EXPECT_EQ(g.monsterSounds[199], nullptr);
    EXPECT_EQ(g.textLines[299], nullptr);
    EXPECT_EQ(g.gameSocket, nullptr);
    EXPECT_EQ(g.loginSocket, nullptr);
}

TEST_F(LifecycleTest, DataFileTestIsAPresenceTest) {
    EXPECT_EQ(CheckDataFiles(), 0);
    // The files are empty, so their contents cannot matter. One alone still gives 0; the result is
    // 1 only once both are there.
    qvtest::WriteTestFile("Contents/BadWord.TXT", "");
    EXPECT_EQ(CheckDataFiles(), 0);
    qvtest::WriteTestFile("sprites/Trees1.pak", "");
    EXPECT_EQ(CheckDataFiles(), 1);
}

}  // namespace
