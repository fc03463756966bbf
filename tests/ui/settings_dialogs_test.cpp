// The settings dialog, the server panel, their pixel widgets and the system menu, driven by the
// scripted mouse through the dialog press protocol; options read back from the file on disk and
// requests from the fake game connection.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/in_game_fixture.h"
#include "core/message_ids.h"
#include "core/settings.h"
#include "host/local_time.h"
#include "host/profile.h"
#include "kit/payload.h"
#include "ui/dialog_widgets.h"
#include "world/notify_ids.h"
#include "world/notify_tables.h"

namespace {

// Drives the dialogs with clicks relative to their corner and checks three results: the option
// globals, the options file and the requests sent. The options and the info panel tables are
// globals outside the game object, so SetUp puts them in a known state for each test and TearDown
// clears the panel and the pending display change again.
class SettingsDialogsTest : public InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        game->PlacePanelDialogs();
        game->gameFrameTime = host::timeGetTime();
        // The tests use 0 for full screen, 1 for borderless and 2 for windowed, so each test
        // starts windowed.
        optDisplayMode = 2;
        optSmoothing = 0;
        optModernFont = 0;
        optHpBars = optTargetBar = optTargetCircle = optEffectTimers = optMinimapIcons = optGrid = optShowFps = 0;
        displayChangePending = 0;
        ClearPanel();
    }
    void TearDown() override {
        ClearPanel();
        displayChangePending = 0;
        InGameTest::TearDown();
    }
    // Clears the title, the count and the three per-line tables together; a kind or command left
    // behind would otherwise show up under the next test's lines.
    static void ClearPanel() {
        std::memset(infoPanelTitle, 0, sizeof infoPanelTitle);
        infoPanelLineCount = 0;
        std::memset(infoPanelLineKind, 0, sizeof infoPanelLineKind);
        std::memset(infoPanelLabel, 0, sizeof infoPanelLabel);
        std::memset(infoPanelValue, 0, sizeof infoPanelValue);
    }
    void Open(int id) { game->OpenDialog(id, 0, 0, 0, nullptr); }
    // An empty file counts as missing too, because only the text read back is looked at.
    static bool OptionsFileExists() { return !qvtest::ReadTestFile("QVOpciones.cfg").empty(); }
    // The default of -7 is a value no test expects, so a key that was never written cannot pass
    // for an option that is 0.
    static int Option(const char* section, const char* key) {
        return static_cast<int>(host::GetPrivateProfileInt(section, key, -7, OPTIONS_FILE));
    }
    // How many pixels of the rectangle hold exactly this colour.
    int CountColour(int x1, int y1, int x2, int y2, uint16_t colour) {
        // Both corners belong to the rectangle: 10, 20 to 14, 23 covers 5 columns and 4 rows.
        int n = 0;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == colour;
        }
        return n;
    }
    // Keeps only the chat requests, whose text is read from offset 21. Requests already returned
    // do not come back on the next call: the panel test reads the tab commands first and then
    // expects just the line commands.
    std::vector<std::string> ChatSent() {
        std::vector<std::string> out;
        for (const Request& r : Sent()) {
            if (r.id == MSG_CHAT) out.push_back(r.TextAt(21, 100));
        }
        return out;
    }
};

TEST_F(SettingsDialogsTest, WidgetsPlotTheirPixels) {
    FillBack(0);
    DrawRectOutline(game->display, 10, 20, 14, 23, 255, 0, 0);
    const uint16_t red = Rgb565(255, 0, 0);
    EXPECT_EQ(CountColour(10, 20, 14, 23, red), 14);  // 5 + 5 + 2 + 2
    EXPECT_EQ(Pixel(12, 21), 0);
    // The left and top edges lie at -5 and must be clipped, while the right edge at x = 3 and the
    // bottom edge at y = 3 still reach the screen.
    DrawRectOutline(game->display, -5, -5, 3, 3, 255, 0, 0);  // partly off the screen
    EXPECT_EQ(Pixel(3, 0), red);
    EXPECT_EQ(Pixel(0, 3), red);

    // The switch fills 30 by 12 pixels, 100..129 by 100..111, inside a dark border. When on, the
    // light knob takes columns 118..127 and rows 102..109, so 117 and row 110 already show the
    // amber track.
    DrawToggleSwitch(game->display, 100, 100, 1);
    EXPECT_EQ(Pixel(100, 100), Rgb565(25, 15, 8));
    EXPECT_EQ(Pixel(129, 111), Rgb565(25, 15, 8));
    EXPECT_EQ(Pixel(101, 101), Rgb565(225, 170, 70));
    EXPECT_EQ(Pixel(118, 102), Rgb565(245, 235, 215));
    EXPECT_EQ(Pixel(127, 109), Rgb565(245, 235, 215));
    EXPECT_EQ(Pixel(117, 105), Rgb565(225, 170, 70));
    EXPECT_EQ(Pixel(118, 110), Rgb565(225, 170, 70));
    // When off, the knob sits at the left, columns 102..111, and the track from 112 on is brown.
    DrawToggleSwitch(game->display, 100, 200, 0);
    EXPECT_EQ(Pixel(102, 202), Rgb565(245, 235, 215));
    EXPECT_EQ(Pixel(111, 209), Rgb565(245, 235, 215));
    EXPECT_EQ(Pixel(112, 205), Rgb565(70, 55, 45));
    EXPECT_EQ(Pixel(120, 205), Rgb565(70, 55, 45));
}

TEST_F(SettingsDialogsTest, WindowModeWritesOnlyWhenItChanges) {
    Open(DLG_SETTINGS);
    // Choosing the mode already in use must not create the file, which is why its absence is
    // checked before any real change.
    ClickIn(DLG_SETTINGS, 270, 55);  // "Windowed" while windowed
    EXPECT_FALSE(OptionsFileExists());
    EXPECT_EQ(displayChangePending, 0);

    optDisplayMode = 0;
    ClickIn(DLG_SETTINGS, 191, 50);  // "Borderless" from full screen
    EXPECT_EQ(optDisplayMode, 1);
    // The click only marks the display change as pending; the test never carries it out.
    EXPECT_EQ(displayChangePending, 1);
    EXPECT_EQ(Option("Pantalla", "Modo"), 1);
    // The file did not exist before this click, so reading 0 and not -7 shows that an option of
    // another section was written along with the mode.
    EXPECT_EQ(Option("Interfaz", "BarrasHP"), 0);
    EXPECT_EQ(game->dialogEnabled[DLG_SETTINGS], 1);

    ClickIn(DLG_SETTINGS, 186, 55);  // the gap between two choices
    EXPECT_EQ(optDisplayMode, 1);
    ClickIn(DLG_SETTINGS, 333, 67);
    EXPECT_EQ(optDisplayMode, 2);
    EXPECT_EQ(Option("Pantalla", "Modo"), 2);
}

TEST_F(SettingsDialogsTest, ScalingAlwaysWritesAndFontOnlyOnAChange) {
    Open(DLG_SETTINGS);
    // The option is already 0, so the click changes no option, yet it must write the file and
    // bring the display back to 0.
    game->display.smoothing = 1;  // out of step with the option
    ClickIn(DLG_SETTINGS, 120, 75);  // "Sharp" while sharp
    EXPECT_EQ(Option("Pantalla", "Suavizado"), 0);
    EXPECT_EQ(game->display.smoothing, 0);
    ClickIn(DLG_SETTINGS, 200, 87);
    EXPECT_EQ(optSmoothing, 1);
    EXPECT_EQ(Option("Pantalla", "Suavizado"), 1);
    EXPECT_EQ(game->display.smoothing, 1);
    game->display.smoothing = 0;
    ClickIn(DLG_SETTINGS, 300, 80);  // elsewhere in the row: only the copy into the display
    EXPECT_EQ(game->display.smoothing, 1);

    // The scaling clicks above created the file. It has to go first, or the next check could not
    // tell whether the font click wrote it.
    std::remove("QVOpciones.cfg");
    ClickIn(DLG_SETTINGS, 130, 95);  // "Classic" while classic
    EXPECT_FALSE(OptionsFileExists());
    ClickIn(DLG_SETTINGS, 260, 107);
    EXPECT_EQ(optModernFont, 1);
    EXPECT_EQ(Option("Pantalla", "FuenteModerna"), 1);
}

TEST_F(SettingsDialogsTest, SwitchRowsInvertTheirOptionAndShowFpsFollowsTheGame) {
    Open(DLG_SETTINGS);
    struct Row {
        int* option;
        const char* key;
    } rows[] = {{&optHpBars, "BarrasHP"},         {&optTargetBar, "BarraObjetivo"},
                {&optTargetCircle, "CirculoObjetivo"}, {&optEffectTimers, "TimersEfectos"},
                {&optMinimapIcons, "IconosMinimapa"},  {&optShowFps, "MostrarFPS"},
                {&optGrid, "Cuadricula"}};
    // Row i starts at y = 134 + 20 * i and is 18 pixels high. Even rows are clicked on their first
    // pixel row and odd ones on their last: row 1 gets y = 134 + 20 + 17 = 171. The x also moves,
    // from 10 to 190, as the whole row reacts and not just its switch.
    for (int i = 0; i < 7; ++i) {
        ClickIn(DLG_SETTINGS, 10 + 30 * i, 134 + 20 * i + (i % 2 ? 17 : 0));
        EXPECT_EQ(*rows[i].option, 1) << rows[i].key;
        EXPECT_EQ(Option("Interfaz", rows[i].key), 1) << rows[i].key;
    }
    EXPECT_EQ(game->showFps, 1);
    // Row 0 ends at 151 and row 1 starts at 154, so 152 belongs to neither.
    ClickIn(DLG_SETTINGS, 100, 152);  // the gap between the first two rows
    ClickIn(DLG_SETTINGS, 330, 140);  // right of the rows
    EXPECT_EQ(optHpBars, 1);

    // The chat command turned the display off; the switch shows that and the click turns it on.
    game->showFps = 0;
    const CDialogBox& box = game->dialogs[DLG_SETTINGS];
    // The frame-rate row has index 5, so its switch is drawn at 138 + 100 from the top. The knob
    // covers offsets 2..11 when off and 18..27 when on, which is what the pixels at + 2 and + 20
    // tell apart.
    const int knobX = box.x + box.width - 60, knobY = box.y + 138 + 20 * 5;
    game->DrawDialogs(0, 0, 0, 0);
    EXPECT_EQ(Pixel(knobX + 2, knobY + 4), Rgb565(245, 235, 215));
    // optShowFps is still 1 here while showFps is 0. Inverting the option would give 0, so the
    // click has to invert the state of the game and copy that into the option.
    ClickIn(DLG_SETTINGS, 50, 236);
    EXPECT_EQ(game->showFps, 1);
    EXPECT_EQ(optShowFps, 1);
    game->DrawDialogs(0, 0, 0, 0);
    EXPECT_EQ(Pixel(knobX + 20, knobY + 4), Rgb565(245, 235, 215));
}

TEST_F(SettingsDialogsTest, CloseButtonClosesAndWritesNothing) {
    Open(DLG_SETTINGS);
    const CDialogBox& box = game->dialogs[DLG_SETTINGS];
    ClickIn(DLG_SETTINGS, box.width / 2 + 39, box.height - 12);
    EXPECT_EQ(game->dialogEnabled[DLG_SETTINGS], 0);
    EXPECT_FALSE(OptionsFileExists());
}

TEST_F(SettingsDialogsTest, ScalingLabelIsGreyOutsideBorderlessMode) {
    Open(DLG_SETTINGS);
    const CDialogBox& box = game->dialogs[DLG_SETTINGS];
    // Clears the screen, draws the dialogs and counts label pixels of one exact grey. The label is
    // 120 when scaling has no effect on the mode and 230 in borderless mode; each check also asks
    // that the other grey is absent.
    auto labelPixels = [&](int grey) {
        FillBack(0);
        game->DrawDialogs(0, 0, 0, 0);
        return CountColour(box.x + 22, box.y + 72, box.x + 80, box.y + 87, Rgb565(grey, grey, grey));
    };
    EXPECT_GT(labelPixels(120), 0);
    EXPECT_EQ(labelPixels(230), 0);
    optDisplayMode = 1;
    EXPECT_GT(labelPixels(230), 0);
    EXPECT_EQ(labelPixels(120), 0);
}

TEST_F(SettingsDialogsTest, PanelTabsAndLinesSendTheirCommands) {
    // The panel as the server builds it: a title, five lines (line 2 without a command), show.
    auto panel = [&](const std::string& text) {
        // Six bytes of head, the text and its closing zero. The first letter of the text tells
        // what it is: T sets the title, L adds a line and S shows the panel.
        kit::Payload p(static_cast<size_t>(6 + text.size() + 1));
        p.Head(MSG_NOTIFY, NOTE_INFO_PANEL).Str(6, text.c_str());
        game->Notify_InfoPanel(p.Data(), p.Length());
    };
    panel("TBoard");
    for (int j = 0; j < 5; ++j) {
        const std::string value = "line " + std::to_string(j);
        panel(std::string("L") + "cdgry"[j] + (j != 2 ? "/cmd" + std::to_string(j) + "\t" : "") + value);
    }
    panel("S");
    ASSERT_EQ(game->dialogEnabled[DLG_SERVER_PANEL], 1);
    EXPECT_EQ(game->dialogs[DLG_SERVER_PANEL].height, 155) << "70 and 17 a line";

    // Three clicks land on tabs and the fourth in a gap, so three commands are expected in the
    // order of the clicks.
    ClickIn(DLG_SERVER_PANEL, 10, 30);
    ClickIn(DLG_SERVER_PANEL, 185, 47);
    ClickIn(DLG_SERVER_PANEL, 200, 40);
    ClickIn(DLG_SERVER_PANEL, 96, 40);  // between two tabs
    EXPECT_EQ(ChatSent(), (std::vector<std::string>{"/glory", "/contracts", "/shop"}));

    const int w = game->dialogs[DLG_SERVER_PANEL].width;
    ClickIn(DLG_SERVER_PANEL, 8, 59);           // line 0
    ClickIn(DLG_SERVER_PANEL, 20, 59 + 34 + 5);  // line 2 has no command
    ClickIn(DLG_SERVER_PANEL, w - 9, 143);      // line 4's last row
    ClickIn(DLG_SERVER_PANEL, 20, 144);
    ClickIn(DLG_SERVER_PANEL, w - 8, 80);
    EXPECT_EQ(ChatSent(), (std::vector<std::string>{"/cmd0", "/cmd4"}));
    EXPECT_EQ(game->dialogEnabled[DLG_SERVER_PANEL], 1);
}

TEST_F(SettingsDialogsTest, PanelDrawsLinesInTheirColoursAndHoldsTheCount) {
    std::strcpy(infoPanelTitle, "Glory board");
    infoPanelLineCount = 2;
    infoPanelLineKind[0] = 'g';
    std::strcpy(infoPanelValue[0], "HHHH");
    infoPanelLineKind[1] = 'r';
    std::strcpy(infoPanelValue[1], "HHHH");
    std::strcpy(infoPanelLabel[1], "/x");
    Open(DLG_SERVER_PANEL);
    CDialogBox& box = game->dialogs[DLG_SERVER_PANEL];
    // The lines were put straight into the tables and not sent as notices, so the height for two
    // lines, 70 + 34 = 104, is set by hand.
    box.height = 70 + 17 * 2;
    FillBack(0);
    game->DrawDialogs(0, 0, 0, 0);
    EXPECT_GT(CountColour(box.x + 16, box.y + 60, box.x + 60, box.y + 75, Rgb565(120, 230, 120)), 0);
    EXPECT_GT(CountColour(box.x + 16, box.y + 77, box.x + 60, box.y + 92, Rgb565(240, 110, 100)), 0);
    // Hovered, the commanded line turns white in a box.
    FillBack(0);
    game->DrawDialogs(box.x + 20, box.y + 80, 0, 0);
    EXPECT_EQ(CountColour(box.x + 16, box.y + 77, box.x + 60, box.y + 92, Rgb565(240, 110, 100)), 0);
    EXPECT_EQ(Pixel(box.x + 8, box.y + 75), Rgb565(225, 170, 70));

    // A count beyond the table and texts without their zero stay inside the tables.
    infoPanelLineCount = 1000;
    // Every byte is filled, leaving no closing zero in any entry, so drawing and sending have to
    // stop at the size of each entry.
    std::memset(infoPanelValue, 'A', sizeof infoPanelValue);
    std::memset(infoPanelLabel, 'B', sizeof infoPanelLabel);
    std::memset(infoPanelTitle, 'C', sizeof infoPanelTitle);
    game->DrawDialogs(box.x + 20, box.y + 80, 0, 0);
    ClickIn(DLG_SERVER_PANEL, 20, 80);
    std::vector<std::string> sent = ChatSent();
    ASSERT_EQ(sent.size(), 1u);
    // Only the first 24 characters are compared; the exact length at which the command is cut is
    // left open.
    EXPECT_EQ(sent[0].substr(0, 24), std::string(24, 'B'));
    // A negative count must draw as no lines; getting through the draw is the whole check.
    infoPanelLineCount = -3;
    game->DrawDialogs(0, 0, 0, 0);
}

// Opens the system menu for a living character with both volumes at 100 and no sound device. Tests
// that need a dead character or a device change hp or soundAvailable themselves.
class SystemMenuTest : public SettingsDialogsTest {
protected:
    void SetUp() override {
        SettingsDialogsTest::SetUp();
        game->soundAvailable = 0;
        game->soundVolume = 100;
        game->musicVolume = 100;
        game->hp = 10;
        Open(DLG_SYSTEM_MENU);
    }
    // One drawn frame with the left button held at a point relative to the menu.
    void HoldAt(int cx, int cy) {
        const CDialogBox& box = game->dialogs[DLG_SYSTEM_MENU];
        game->DrawDialogs(box.x + cx, box.y + cy, 0, 1);
    }
};

TEST_F(SystemMenuTest, SlidersSetAndWriteTheVolumesHeldToTheirRange) {
    // The volume is the column less 127, held to 0..100: 238 gives 111 and is cut to 100, 127
    // gives 0 and 177 gives 50.
    HoldAt(238, 130);  // the first movement writes although the value stays 100
    EXPECT_EQ(game->soundVolume, 100);
    EXPECT_EQ(Option("Sonido", "Efectos"), 100);
    HoldAt(127, 122);
    EXPECT_EQ(game->soundVolume, 0);
    EXPECT_EQ(Option("Sonido", "Efectos"), 0);
    HoldAt(177, 155);
    EXPECT_EQ(game->musicVolume, 50);
    EXPECT_EQ(Option("Sonido", "Musica"), 50);
    // Both points miss the music slider by one pixel or so and must leave 50 in the game and in
    // the file.
    HoldAt(126, 150);  // left of the slider
    HoldAt(200, 156);  // below it
    EXPECT_EQ(game->musicVolume, 50);
    EXPECT_EQ(ReadVolumeOption("Musica"), 50);

    // Not the top dialog, or the button up: nothing moves and the grab is let go.
    game->dialogs[DLG_SYSTEM_MENU].scrollGrab = 1;
    // The settings dialog now lies on top of the menu. Column 200 would otherwise set the sound
    // volume to 73.
    Open(DLG_SETTINGS);
    HoldAt(200, 130);
    EXPECT_EQ(game->soundVolume, 0);
    EXPECT_EQ(game->dialogs[DLG_SYSTEM_MENU].scrollGrab, 0);
}

TEST_F(SystemMenuTest, PressOnTheSliderThenHoldMovesIt) {
    const CDialogBox& box = game->dialogs[DLG_SYSTEM_MENU];
    // The press goes through the dialog press protocol and only takes hold of the slider; the
    // drawn frame after it sets the volume, 150 - 127 = 23.
    Step(box.x + 150, box.y + 130, true);
    EXPECT_EQ(box.scrollGrab, 1);
    game->DrawDialogs(box.x + 150, box.y + 130, 0, 1);
    EXPECT_EQ(game->soundVolume, 23);
    Step(box.x + 150, box.y + 130, false);
    // A frame drawn with the button up lets go of the slider.
    game->DrawDialogs(box.x + 150, box.y + 130, 0, 0);
    EXPECT_EQ(box.scrollGrab, 0);
}

TEST_F(SystemMenuTest, SwitchesAndTheirMessages) {
    struct Case {
        int cx, cy;
        std::string line;
    } cases[] = {
        {120, 63, "Detail Level : Low"}, {200, 74, "Detail Level : Medium"}, {234, 70, "Detail Level : High"},
        {23, 108, "Unable to listen to whispers."}, {108, 119, "Enable to listen to whispers."},
        {123, 110, "Unable to chat in public."}, {203, 119, "Enable to chat in public."},
    };
    // Both switches start on, so the "Unable" clicks really turn them off and the "Enable" clicks
    // after them turn them on again.
    game->whispersOn = 1;
    game->publicChatOn = 1;
    for (const Case& c : cases) {
        ClickIn(DLG_SYSTEM_MENU, c.cx, c.cy);
        EXPECT_EQ(LowerLine(), c.line);
    }
    // The state left by the last click of each group: detail level High is 2, and whispers and
    // public chat are back on.
    EXPECT_EQ(game->detailLevel, 2);
    EXPECT_EQ(game->whispersOn, 1);
    EXPECT_EQ(game->publicChatOn, 1);

    // Without a sound device the sound and music switches do nothing.
    game->soundEnabled = 1;
    // The sound and music switches both check for a device first; soundEnabled must keep its 1.
    ClickIn(DLG_SYSTEM_MENU, 50, 90);
    ClickIn(DLG_SYSTEM_MENU, 150, 90);
    EXPECT_EQ(game->soundEnabled, 1);
    game->soundAvailable = 1;
    ClickIn(DLG_SYSTEM_MENU, 50, 90);
    EXPECT_EQ(game->soundEnabled, 0);
    EXPECT_EQ(LowerLine(), "Sound Off");
    ClickIn(DLG_SYSTEM_MENU, 115, 81);
    EXPECT_EQ(game->soundEnabled, 1);
    EXPECT_EQ(LowerLine(), "Sound On");

    ClickIn(DLG_SYSTEM_MENU, 28, 156);
    EXPECT_EQ(game->transparentDialogs, 1);
    // The guide map and settings entries toggle: the first click opens the dialog and the second
    // closes it.
    ClickIn(DLG_SYSTEM_MENU, 127, 193);
    EXPECT_EQ(game->dialogEnabled[DLG_GUIDE_MAP], 1);
    ClickIn(DLG_SYSTEM_MENU, 28, 178);
    EXPECT_EQ(game->dialogEnabled[DLG_GUIDE_MAP], 0);
    ClickIn(DLG_SYSTEM_MENU, 150, 202);
    EXPECT_EQ(game->dialogEnabled[DLG_SETTINGS], 1);
    ClickIn(DLG_SYSTEM_MENU, 240, 218);
    EXPECT_EQ(game->dialogEnabled[DLG_SETTINGS], 0);
    EXPECT_FALSE(OptionsFileExists());  // none of these switches is written
}

TEST_F(SystemMenuTest, LogoutAndRestartCountdowns) {
    // The first click starts the count at 11 and leaves the menu open. A second click while it
    // runs stops it, which sets it back to -1, the idle value, and closes the menu.
    ClickIn(DLG_SYSTEM_MENU, 30, 225);
    EXPECT_EQ(game->logoutCountdown, 11);
    EXPECT_EQ(game->dialogEnabled[DLG_SYSTEM_MENU], 1);
    ClickIn(DLG_SYSTEM_MENU, 104, 245);
    EXPECT_EQ(game->logoutCountdown, -1);
    EXPECT_EQ(LowerLine(), "Logout count stopped.");
    EXPECT_EQ(game->dialogEnabled[DLG_SYSTEM_MENU], 0);

    // Alive: the restart button is neither drawn nor clickable.
    Open(DLG_SYSTEM_MENU);
    ClickIn(DLG_SYSTEM_MENU, 160, 230);
    EXPECT_EQ(game->restartCountdown, -1);
    game->hp = 0;
    game->forcedLogout = 1;
    // During a forced logout neither button may start a count, even though the character is dead
    // and the restart button would otherwise work.
    ClickIn(DLG_SYSTEM_MENU, 160, 230);
    ClickIn(DLG_SYSTEM_MENU, 40, 230);
    EXPECT_EQ(game->restartCountdown, -1);
    EXPECT_EQ(game->logoutCountdown, -1);
    game->forcedLogout = 0;
    // Read before the click and compared for equality with restartTickTime, so the clock must not
    // move on in between.
    const uint32_t now = host::timeGetTime();
    ClickIn(DLG_SYSTEM_MENU, 228, 245);
    EXPECT_EQ(game->restartCountdown, 5);
    EXPECT_EQ(game->restartTickTime, now);
    EXPECT_EQ(game->dialogEnabled[DLG_SYSTEM_MENU], 0);
    EXPECT_EQ(LowerLine(), "Restarting game....5");
}

TEST_F(SystemMenuTest, RestartButtonDrawnOnlyAfterDeath) {
    // Forty frames are needed because the buttons are told apart by frame number, up to 37 for the
    // restart button under the cursor.
    PutSprite(71, 40, 60, 15);
    const CDialogBox& box = game->dialogs[DLG_SYSTEM_MENU];
    FillBack(0);
    game->DrawDialogs(0, 0, 0, 0);
    EXPECT_TRUE(Shows(71, 8, box.x + 40, box.y + 230));
    // The background was filled with 0, so an untouched pixel shows that no restart button was
    // drawn for a living character.
    EXPECT_EQ(Pixel(box.x + 160, box.y + 230), 0);
    game->hp = 0;
    game->DrawDialogs(box.x + 160, box.y + 230, 0, 0);
    EXPECT_TRUE(Shows(71, 37, box.x + 160, box.y + 230));
    // With a count running and the cursor on the logout button, frame 7 takes the place of frame
    // 8.
    game->logoutCountdown = 4;
    game->DrawDialogs(box.x + 40, box.y + 230, 0, 0);
    EXPECT_TRUE(Shows(71, 7, box.x + 40, box.y + 230));
}

}  // namespace
