// The start-up sequence: from the freshly constructed game object to a working client before the
// first frame. Each step that can fail shows its box and ends start-up with 0.
#include <cstring>
#include <new>
#include "core/command_line.h"
#include "core/game.h"
#include "core/game_monitor.h"
#include "core/settings.h"
#include "core/options.h"
#include "host/message_box.h"
#include "platform/sprite.h"
#include "world/map_data.h"

namespace {
struct Rgb {
    uint8_t r, g, b;
};

// The 8-bit dye colours and weapon colours of the item colour tables (weapon entries 10 to 15
// have no colour).
constexpr Rgb ITEM_COLOURS[16] = {{100, 100, 100}, {40, 40, 96},  {79, 79, 62},  {135, 104, 30}, {127, 18, 0},
                                  {10, 60, 10},    {40, 40, 40},  {47, 79, 80},  {127, 52, 90},  {90, 60, 90},
                                  {0, 35, 60},     {105, 90, 70}, {94, 91, 53},  {85, 85, 8},    {75, 10, 10},
                                  {48, 48, 48}};
// Entry 0 only keeps the index equal to the weapon colour number; StartUp splits entries 1 to 9.
constexpr Rgb WEAPON_COLOURS[10] = {{0, 0, 0},    {70, 70, 80},    {70, 70, 80},   {70, 70, 80},    {70, 100, 70},
                                    {130, 90, 10}, {42, 53, 111}, {145, 145, 145}, {120, 100, 120}, {75, 10, 10}};

// Red goes into the lowest byte and blue into the third: {40, 40, 96} becomes 0x602828.
constexpr uint32_t ColourWord(const Rgb& c) { return c.r | (c.g << 8) | (c.b << 16); }

// The first sprites, made pack by pack before the loading screen runs; a pack that cannot be
// opened leaves its slots empty.
struct FirstSprite {
    // A sprite of -1 marks an unused place in the pair, and StartUp skips it.
    int sprite;
    int slot;
};
struct FirstPack {
    const char* pack;
    FirstSprite sprites[2];
};
// One row holds two sprites, so "interface2" has two rows and is opened and closed twice.
constexpr FirstPack FIRST_PACKS[] = {
    {"New-Dialog", {{0, 51}, {-1, -1}}},
    {"interface2", {{0, 27}, {3, 32}}},
    {"interface2", {{1, 28}, {2, 29}}},
    {"sprfonts", {{0, 30}, {1, 31}}},
};

// Returns 0 so that a failed step in StartUp can show its box and leave in one statement.
int Fail(HWND window, const char* text, const char* caption) {
    host::MessageBox(window, text, caption, MB_ICONWARNING);
    return 0;
}
}  // namespace

// Returns 1 when every required step succeeded. A failure returns at once and undoes nothing here,
// so what earlier steps created stays in the game object.
int CGame::StartUp(HWND window, HINSTANCE instance, const char* commandLine) {
    // The loop variable is a reference to the pointer, so the table itself is cleared and no slot
    // keeps a deleted sprite.
    for (CSprite*& s : sprites) {
        delete s;
        s = nullptr;
    }
    KeepCommandLine(commandLine);

    mainWindow = window;
    commandReady = 1;
    // Stays null until ReadForbiddenNameList creates a new monitor near the end of start-up.
    delete gameMonitor;
    gameMonitor = nullptr;
    lastActivityTime = frameTime;

    // One result sets all three flags: without a sound device, effects and music are both off and
    // start-up goes on.
    soundAvailable = soundEnabled = musicEnabled = soundDevice.CreateDevice(window) ? 1 : 0;

    if (!CheckDataFiles()) return Fail(window, "File checksum error! Get Update again please!", "ERROR1");
    if (!ReadBuildItemConfig()) return Fail(window, "File checksum error! Get Update again please!", "ERROR2");
    // The result is not tested, so the login configuration cannot end start-up.
    ReadLoginConfig();
    if (!ReadItemNameConfig()) return Fail(window, "ItemName.cfg file contains wrong infomation.", "ERROR");
    if (!ReadMagicConfig()) return Fail(window, "MAGICCFG.TXT file contains wrong infomation.", "ERROR");
    if (!ReadSkillConfig()) return Fail(window, "SKILLCFG.TXT file contains wrong infomation.", "ERROR");
    // The display has to exist before the colour tables are split further down, because that step
    // reads its pixel format.
    if (!display.CreateDisplay(window)) return Fail(window, "This program requires DirectX7.0a!", "ERROR");
    // Uses the option value as it is now, so the options file must have been read before StartUp
    // for its setting to count.
    display.CreateUiFont(optModernFont);
    if (!mouseInput.OpenMouse(window, instance)) return Fail(window, "This program requires DirectX7.0a!", "ERROR");

    for (const FirstPack& p : FIRST_PACKS) {
        // A pack that fails to open is passed over without a box, and only an opened one reaches
        // ClosePackFile.
        if (!OpenPackFile(p.pack)) continue;
        for (const FirstSprite& f : p.sprites) {
            if (f.sprite >= 0) MakeSpritesFromPack(p.pack, f.sprite, 1, f.slot, 0);
        }
        ClosePackFile();
    }

    delete mapData;
    // Plain new reports lack of memory by throwing; catching it here leaves mapData null and lets
    // start-up continue.
    try {
        mapData = new CMapData(this);
    } catch (const std::bad_alloc&) {
        mapData = nullptr;
    }

    std::memset(playerName, 0, sizeof playerName);
    std::memset(accountName, 0, sizeof accountName);
    std::memset(accountPassword, 0, sizeof accountPassword);
    playerType = 2;
    turnPreference = 0;
    PlacePanelDialogs();
    previewDirection = 4;
    previewFrame = 0;

    // Both volumes arrive within 0 to 100, also when the options file is missing.
    soundVolume = ReadVolumeOption("Efectos");
    musicVolume = ReadVolumeOption("Musica");

    // Starts at 1, so entry 0 of the weapon colour arrays is not written here.
    for (int i = 1; i <= 9; ++i)
        misc.SplitColour(display.pixelFormat, ColourWord(WEAPON_COLOURS[i]), &weaponColourR[i], &weaponColourG[i],
                         &weaponColourB[i]);
    for (int i = 0; i < 16; ++i)
        misc.SplitColour(display.pixelFormat, ColourWord(ITEM_COLOURS[i]), &itemColourR[i], &itemColourG[i],
                         &itemColourB[i]);

    // Also replaces the game monitor, so the pointer cleared at the top is set again here.
    if (!ReadForbiddenNameList()) return Fail(window, "BADWORD.TXT file contains wrong infomation.", "ERROR");
    if (!ReadChatWordList()) return Fail(window, "CURSE.TXT file contains wrong infomation.", "ERROR");
    ReadGameMessageList();

    std::memset(worldName, 0, sizeof worldName);
    return 1;
}
