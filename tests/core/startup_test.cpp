// The start-up sequence on the demo data: the ready client, and one failure box per broken file.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "core/command_line.h"
#include "core/entry.h"
#include "core/game_monitor.h"
#include "host/window.h"
#include "demo_data.h"
#include "kit/game_fixture.h"
#include "platform/sprite.h"
#include "world/map_data.h"

namespace {

namespace fs = std::filesystem;

class StartUpTest : public qvtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::string error;
        // The data goes into the current folder, which is why the tests below can name its files
        // by relative paths such as contents/badword.txt.
        ASSERT_TRUE(tools::WriteDemoData(".", tools::LoginConfigRecord{}, &error)) << error;
    }
    // Makes a new game and a new window on each call and returns the result of StartUp: the tests
    // expect 1 for a ready client and 0 after a failure box. A test that calls it in a loop has to
    // destroy the window and delete the game between calls.
    int Start(const char* commandLine = "") {
        MakeGame();
        OpenMainWindow();
        return game->StartUp(g_mainWindow, nullptr, commandLine);
    }
};

TEST_F(StartUpTest, DemoDataStartsWithoutABox) {
    // The readable copies of the scrambled lists go to the private temporary folder.
    fs::create_directory("tmp");
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied into a string because setenv may invalidate the pointer getenv gave. The pointer
    // itself is later only compared with null, to tell an unset variable from one to restore.
    const std::string keptTmp = oldTmp ? oldTmp : "";
    setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
    const int started = Start("Hero");
    // The variable is put back before the first ASSERT, since a failed ASSERT leaves the function
    // and later tests in this process would keep the changed folder.
    if (oldTmp) setenv("TMPDIR", keptTmp.c_str(), 1);
    else unsetenv("TMPDIR");
    ASSERT_EQ(started, 1);
    EXPECT_TRUE(Host().MessageBoxes().empty());
    EXPECT_STREQ(commandTokens[0], "Hero");
    EXPECT_EQ(game->commandReady, 1);
    EXPECT_NE(game->mapData, nullptr);
    EXPECT_EQ(game->mapData->game, game);
    EXPECT_NE(game->gameMonitor, nullptr);
    EXPECT_EQ(game->dialogOrder[59], DLG_ICON_PANEL);
    EXPECT_EQ(game->dialogOrder[60], DLG_GAUGE_PANEL);
    EXPECT_EQ(game->playerType, 2);
    EXPECT_EQ(game->previewDirection, 4);
    for (int slot : {51, 27, 28, 29, 30, 31, 32}) EXPECT_NE(game->sprites[slot], nullptr) << slot;
    EXPECT_EQ(game->sprites[0], nullptr) << "the loading screen fills the rest";
    EXPECT_EQ(game->soundVolume, 100);
    EXPECT_EQ(game->gameMode, MODE_LOADING);
    // Both lists were read from their plain copies, and the copies are gone again.
    ASSERT_NE(game->gameMonitor, nullptr);
    EXPECT_NE(game->gameMonitor->words[0], nullptr);
    // Together with the filled word list this shows that the plain copies were made, read and
    // removed, and not merely left out.
    EXPECT_TRUE(fs::is_empty("tmp"));
}

TEST_F(StartUpTest, EveryBrokenFileShowsItsOwnBox) {
    // One row per file: the file to take away, then the text and the caption of the box its
    // absence must bring.
    struct Case {
        const char* remove;
        const char* text;
        const char* caption;
    } cases[] = {
        {"contents/badword.txt", "File checksum error! Get Update again please!", "ERROR1"},
        {"sprites/Trees1.pak", "File checksum error! Get Update again please!", "ERROR1"},
        {"contents/BItemcfg.txt", "File checksum error! Get Update again please!", "ERROR2"},
        {"contents/ItemName.cfg", "ItemName.cfg file contains wrong infomation.", "ERROR"},
        {"contents/magiccfg.txt", "MAGICCFG.TXT file contains wrong infomation.", "ERROR"},
        {"contents/Skillcfg.txt", "SKILLCFG.TXT file contains wrong infomation.", "ERROR"},
        {"contents/Curse.txt", "CURSE.TXT file contains wrong infomation.", "ERROR"},
    };
    for (const Case& c : cases) {
        // The file is moved aside instead of deleted, so it can be put back and each row runs with
        // exactly one file missing.
        std::string backup = std::string(c.remove) + ".bak";
        fs::rename(c.remove, backup);
        // Boxes add up in the host, so they are cleared for the count of one below to hold for
        // this row alone.
        Host().ClearMessageBoxes();
        EXPECT_EQ(Start(), 0) << c.remove;
        ASSERT_EQ(Host().MessageBoxes().size(), 1u) << c.remove;
        EXPECT_EQ(Host().MessageBoxes()[0].text, c.text) << c.remove;
        EXPECT_EQ(Host().MessageBoxes()[0].caption, c.caption) << c.remove;
        EXPECT_EQ(Host().MessageBoxes()[0].flags & MB_ICONWARNING, MB_ICONWARNING);
        fs::rename(backup, c.remove);
        // The next row's Start makes its own window and game, so this row's pair is taken down
        // here and both game pointers are set to null.
        host::DestroyWindow(g_mainWindow);
        delete game;
        game = nullptr;
        g_game = nullptr;
    }
}

TEST_F(StartUpTest, ABrokenScrambledNameListShowsTheBadwordBox) {
    qvtest::WriteTestFile("contents/badword.txt", "x");  // present for the data-file test, unreadable as a list
    EXPECT_EQ(Start(), 0);
    ASSERT_EQ(Host().MessageBoxes().size(), 1u);
    EXPECT_EQ(Host().MessageBoxes()[0].text, "BADWORD.TXT file contains wrong infomation.");
}

TEST_F(StartUpTest, MissingSoundFontsAndSecondPacksAreNoFailure) {
    fs::remove("sprites/sprfonts.pak");
    fs::remove_all("FONTS");
    ASSERT_EQ(Start(), 1);
    EXPECT_TRUE(Host().MessageBoxes().empty());
    // The absent font pack leaves its slots null while start-up still succeeds, so code that draws
    // with these slots has to expect null.
    EXPECT_EQ(game->sprites[30], nullptr);
    EXPECT_EQ(game->sprites[31], nullptr);
}

TEST_F(StartUpTest, VolumesOutsideThePercentRangeStartAtFull) {
    struct Case {
        const char* effects;
        const char* music;
        // Each row gives the two texts in the settings file and the volumes they lead to. -5 and
        // 250 lie outside 0 to 100 and become 100, 0 is in range and stays 0, and x is no number
        // and also gives 100.
        int effectVolume, musicVolume;
    } cases[] = {{"-5", "250", 100, 100}, {"0", "100", 0, 100}, {"37", "x", 37, 100}};
    for (const Case& c : cases) {
        // Written before Start, because the volumes are checked straight after start-up and must
        // come from this row's file.
        qvtest::WriteTestFile("QVOpciones.cfg",
                              std::string("[Sonido]\nEfectos=") + c.effects + "\nMusica=" + c.music + "\n");
        ASSERT_EQ(Start(), 1);
        EXPECT_EQ(game->soundVolume, c.effectVolume) << c.effects;
        EXPECT_EQ(game->musicVolume, c.musicVolume) << c.music;
        host::DestroyWindow(g_mainWindow);
        delete game;
        game = nullptr;
        g_game = nullptr;
    }
}

TEST_F(StartUpTest, LoadingTakesTwentySixStepsAndOpensTheMainMenu) {
    ASSERT_EQ(Start(), 1);
    // Each call adds 4 to the progress: 4 after the first and 100 after the twenty-fifth, still in
    // the loading mode. The twenty-sixth call changes the mode and leaves the progress at 100.
    for (int call = 0; call < 25; ++call) {
        // The argument alternates between 0 and 1 to show that progress does not depend on it.
        game->Screen_Loading(call % 2);
        EXPECT_EQ(game->gameMode, MODE_LOADING) << call;
        EXPECT_EQ(game->loadingProgress, (call + 1) * 4);
    }
    game->Screen_Loading(0);
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
    EXPECT_EQ(game->loadingProgress, 100);
    // A few slots of the table, by their test colours.
    for (int slot : {0, 22, 54, 420, 451, 1400, 3064, 3320, 5624, 16514, 18400, 18439}) {
        EXPECT_NE(game->sprites[slot], nullptr) << slot;
    }
    EXPECT_NE(game->tileSprites[51], nullptr);
    EXPECT_NE(game->effectSprites[133], nullptr);
    // Loading also leaves gaps in the tables, so a null slot after it is a normal state.
    EXPECT_EQ(game->sprites[12830], nullptr);
    EXPECT_EQ(game->sprites[452], nullptr);
    EXPECT_EQ(game->effectSprites[24]->followsDayNight, 0);
    EXPECT_EQ(game->sprites[500]->followsDayNight, 1);
    // The sound slots are checked only where sound is available, so the test also passes on a
    // machine without it.
    if (game->soundAvailable) {
        EXPECT_NE(game->characterSounds[24], nullptr);
        EXPECT_EQ(game->characterSounds[0], nullptr);
        EXPECT_NE(game->monsterSounds[156], nullptr);
        EXPECT_NE(game->effectSounds[53], nullptr);
    }
}

TEST_F(StartUpTest, CreateNewAccMissingFallsBackToNewDialog) {
    fs::remove("sprites/CreateNewAcc.pak");
    ASSERT_EQ(Start(), 1);
    // One call is enough here, as the first loading step already fills slot 54.
    game->Screen_Loading(0);
    ASSERT_NE(game->sprites[54], nullptr);
    // The pack name tells which file filled the slot, which a check for non-null alone would not
    // show.
    EXPECT_STREQ(game->sprites[54]->packName, "New-Dialog");
    fs::remove("sprites/Telescope.pak");
    // Setting the progress back to 0 makes the next call run the first step again. Slot 420 is
    // deleted and nulled before it, so a null afterwards means that the step found no pack for it
    // and did not just keep the old sprite.
    game->loadingProgress = 0;
    delete game->sprites[420];
    game->sprites[420] = nullptr;
    game->Screen_Loading(0);
    EXPECT_EQ(game->sprites[420], nullptr);
    EXPECT_TRUE(Host().MessageBoxes().empty());
}

}  // namespace
