// The background music chosen by location, its restart rules, the first in-game frame that
// starts it, and the debug tag file.
#include "core/debug_tag.h"
#include "host/local_time.h"
#include "in_game_fixture.h"
#include "platform/sound_buffer.h"
#include "platform/sound_effects.h"
#include "wav_writer.h"

namespace {

// Gives each test a running game with a created sound device and a volume of 50, then lets it set
// the location and call PlayMapMusic or run a frame. The result is read from the game's music
// buffer and from the plays and samples the host audio records.
class MapMusicTest : public InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without a device.
        ASSERT_TRUE(game->soundDevice.CreateDevice(nullptr));
        game->soundAvailable = 1;
        game->musicVolume = 50;
    }
    // With no buffer this gives an empty string, so a missing track shows as a failed comparison
    // and not as a null access.
    std::string Playing() const { return game->musicBuffer ? game->musicBuffer->fileName : ""; }
    // Only the tests that count plays or listen to the output need a real file. The assertion
    // leaves just this helper; the calling test goes on.
    void WriteMusic(const char* path) {
        tools::WavSpec format;
        format.sampleRate = host::kMixRate;
        std::filesystem::create_directory("music");
        ASSERT_TRUE(tools::WriteWav(path, format, tools::ConstantSamples16(1000, 1000, 1)));
    }
};

// One game runs through all rows, so each call must also replace the track of the row before.
// Names match by their beginning and by case: torvale2 gives the torvale track, while Torvale
// falls back to MainTm.
TEST_F(MapMusicTest, MusicByLocation) {
    struct Case {
        const char* location;
        // Carol needs snow together with weather 4 or 6 in these rows and then wins even over a
        // dungeon. Snow with weather 3, or weather 5 without snow, leaves the location's own
        // track.
        int snow;
        int weather;
        const char* file;
    } cases[] = {
        {"torvale", 0, 0, "music\\torvale.wav"},     {"torvale2", 0, 0, "music\\torvale.wav"},
        {"kessra", 0, 0, "music\\kessra.wav"},       {"dglv3", 0, 0, "music\\dungeon.wav"},
        {"centred1n", 0, 0, "music\\dungeon.wav"},   {"centrevale", 0, 0, "music\\centrevale.wav"},
        {"brumcity", 0, 0, "music\\brumcity.wav"},   {"ashvornA", 0, 0, "music\\centrevale.wav"},
        {"ashvornB", 0, 0, "music\\centrevale.wav"}, {"ashvornC", 0, 0, "music\\MainTm.wav"},
        {"maze", 0, 0, "music\\dungeon.wav"},        {"vorhall", 0, 0, "music\\vorhall.wav"},
        {"", 0, 0, "music\\MainTm.wav"},             {"Torvale", 0, 0, "music\\MainTm.wav"},
        {"torvale", 1, 4, "music\\Carol.wav"},       {"dglv1", 1, 6, "music\\Carol.wav"},
        {"torvale", 1, 3, "music\\torvale.wav"},     {"torvale", 0, 5, "music\\torvale.wav"},
    };
    for (const Case& c : cases) {
        std::strcpy(game->locationName, c.location);
        game->snowSettling = c.snow;
        game->weatherType = c.weather;
        game->PlayMapMusic();
        EXPECT_EQ(Playing(), c.file) << c.location << " " << c.snow << " " << c.weather;
    }
}

TEST_F(MapMusicTest, TheSameFileKeepsPlayingAndAnotherReplacesIt) {
    WriteMusic("music\\torvale.wav");
    std::strcpy(game->locationName, "torvale");
    game->PlayMapMusic();
    CSoundBuffer* first = game->musicBuffer;
    ASSERT_NE(first, nullptr);
    std::vector<host::PlayRecord> plays = Host().audio.Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[0].pan, 0);
    EXPECT_EQ(plays[0].volume, PercentToAttenuation(50));

    // torvale3 maps to the file that is already playing. The play count matters as well as the
    // pointer, because restarting the same buffer would leave the pointer unchanged.
    std::strcpy(game->locationName, "torvale3");
    game->PlayMapMusic();
    EXPECT_EQ(game->musicBuffer, first);
    EXPECT_EQ(Host().audio.Plays().size(), 1u);

    std::strcpy(game->locationName, "kessra");
    game->PlayMapMusic();
    EXPECT_EQ(Playing(), "music\\kessra.wav");

    // Without a sound device the music is dropped.
    game->soundAvailable = 0;
    // The location is still kessra, so only the cleared sound flag can explain the dropped buffer.
    game->PlayMapMusic();
    EXPECT_EQ(game->musicBuffer, nullptr);
}

TEST_F(MapMusicTest, TheFirstFrameStartsTheMusicWhenItIsOn) {
    std::strcpy(game->locationName, "vorhall");
    Frame();
    EXPECT_EQ(game->musicBuffer, nullptr);
    game->musicEnabled = 1;
    // The first frame has already been used up with the music off, so the mode is entered again to
    // get another first frame.
    EnterMode(MODE_IN_GAME);
    Frame();
    EXPECT_EQ(Playing(), "music\\vorhall.wav");
}

TEST_F(MapMusicTest, LogoutStopsTheLoops) {
    WriteMusic("music\\torvale.wav");
    game->musicEnabled = 1;
    std::strcpy(game->locationName, "torvale");
    game->PlayMapMusic();
    ASSERT_EQ(Host().audio.Plays().size(), 1u);
    // Rendering 64 frames gives 128 samples, two for each frame.
    const std::vector<int16_t> silence(128, 0);
    // Shows that the loop is audible before logout; without this the silence checked at the end
    // would prove nothing.
    EXPECT_NE(Host().audio.Render(64), silence);
    // A countdown at zero makes the next frame carry out the logout.
    game->logoutCountdown = 0;
    Frame();
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
    // Stopped, kept for the menu to restart.
    ASSERT_NE(game->musicBuffer, nullptr);
    EXPECT_EQ(Host().audio.Render(64), silence);
}

TEST_F(MapMusicTest, DebugTagLinesAreAppended) {
    host::LocalTime t;
    t.year = 2024;
    t.month = 3;
    t.day = 5;
    t.hour = 7;
    t.minute = 8;
    t.second = 9;
    host::SetManualLocalTime(t);
    WriteDebugTag(nullptr);
    // Only hour and minute change, so the second line shows two-digit values where the first has
    // values padded with a space.
    t.hour = 17;
    t.minute = 30;
    host::SetManualLocalTime(t);
    WriteDebugTag("ignored");
    // The manual time is host-wide state and would otherwise carry over into later tests.
    host::ClearManualLocalTime();
    // Both lines have the same tag text, so neither the null nor the string argument reaches the
    // file.
    EXPECT_EQ(qvtest::ReadTestFile("Debug.txt"),
              "(2024: 3: 5_ 7: 8: 9) - Tag1 DlgBoxClick_SkillDlg\r\n"
              "(2024: 3: 5_17:30: 9) - Tag1 DlgBoxClick_SkillDlg\r\n");
}

}  // namespace
