/*
 * Checks that settings survive storage: the display options and volumes in QVOpciones.cfg, and the
 * last spell and hotkeys in a registry key kept as a text file. The tests write file contents, run
 * a reader and compare the result, or set values, run a writer and compare the exact text. Options
 * live in global opt* variables, which keep their values from one test to the next, so each test
 * sets or reads them first. The registry is read while a CGame is being constructed, so its file
 * has to be ready before that, and it is written by an explicit WriteRegistrySettings call.
 */
#include "core/settings.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>
#include "core/game.h"
#include "core/options.h"
#include "kit/temp_dir.h"

namespace {

constexpr const char* kKeyFile = "quorvalen/registry/Software/Calvimoret/Quorvalen/Settings.reg";

class SettingsTest : public qvtest::TempDirTest {};

// The fields are filled by position, both in Options and in the case tables, so their order must
// stay the same in all of these places.
struct OptionState {
    int mode, smoothing, modernFont, hpBars, targetBar, targetCircle, effectTimers, minimapIcons, grid, showFps;
    bool operator==(const OptionState&) const = default;
};

OptionState Options() {
    return {optDisplayMode, optSmoothing,   optModernFont,   optHpBars, optTargetBar,
            optTargetCircle, optEffectTimers, optMinimapIcons, optGrid,   optShowFps};
}

// GoogleTest finds this by its name and argument type and uses it in failure messages. The
// defaults print as "1 01 1111100".
void PrintTo(const OptionState& s, std::ostream* os) {
    *os << s.mode << " " << s.smoothing << s.modernFont << " " << s.hpBars << s.targetBar << s.targetCircle
        << s.effectTimers << s.minimapIcons << s.grid << s.showFps;
}

TEST_F(SettingsTest, OptionsFileReads) {
    struct Case {
        const char* file;  // null: no file
        OptionState expected;
    };
    // The mode accepts 0 to 2 as shown, and 7 or -1 give the default 1. The switches take any
    // number and turn a non-zero one into 1, so 3, 5 and -2 all read as 1.
    const Case cases[] = {
        {nullptr, {1, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
        {"[Pantalla]\r\nModo=7\r\n", {1, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
        {"[Pantalla]\r\nModo=-1\r\n", {1, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
        {"[Pantalla]\r\nModo=0\r\n", {0, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
        {"[Pantalla]\r\nModo=2\r\nSuavizado=3\r\n[Interfaz]\r\nCuadricula=5\r\nMostrarFPS=-2\r\n",
         {2, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"[Pantalla]\r\nModo=0\r\nSuavizado=0\r\nFuenteModerna=0\r\n[Interfaz]\r\nBarrasHP=0\r\nBarraObjetivo=0\r\n"
         "CirculoObjetivo=0\r\nTimersEfectos=0\r\nIconosMinimapa=0\r\nCuadricula=0\r\nMostrarFPS=0\r\n",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Broken files: what cannot be read takes the default.
        {"[pantalla]\nmodo=abc\n[INTERFAZ]\nbarrashp=\n", {1, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
        {"\x01\x02\xFF garbage [[[ ===\n\0\0", {1, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // The previous case's file has to go, otherwise the case without a file would read it.
        std::remove("QVOpciones.cfg");
        if (c.file) WriteFile("QVOpciones.cfg", c.file);
        // No case expects 9, so an option that the reader fails to assign shows up in the
        // comparison.
        optDisplayMode = optSmoothing = optModernFont = optHpBars = optGrid = 9;
        ReadOptionsFile();
        EXPECT_EQ(Options(), c.expected) << (c.file ? c.file : "(no file)");
    }
}

TEST_F(SettingsTest, OptionsFileWritesInOrderAndKeepsTheRest) {
    optDisplayMode = 2;
    optSmoothing = 1;
    optModernFont = 0;
    optHpBars = 1;
    optTargetBar = 0;
    optTargetCircle = 1;
    optEffectTimers = 0;
    optMinimapIcons = 1;
    // A switch is stored as 0 or 1, so this 5 must appear in the file as Cuadricula=1.
    optGrid = 5;
    optShowFps = 0;
    WriteOptionsFile();
    EXPECT_EQ(ReadFile("QVOpciones.cfg"),
              "[Pantalla]\r\nModo=2\r\nRev=2\r\nSuavizado=1\r\nFuenteModerna=0\r\n\r\n"
              "[Interfaz]\r\nBarrasHP=1\r\nBarraObjetivo=0\r\nCirculoObjetivo=1\r\nTimersEfectos=0\r\n"
              "IconosMinimapa=1\r\nCuadricula=1\r\nMostrarFPS=0\r\n");

    // The volumes and any other keys stay; "Cuadricula" 5 comes back as 1 and is written as "1".
    WriteFile("QVOpciones.cfg", "[Sonido]\r\nEfectos=40\r\n[Interfaz]\r\nCuadricula=5\r\nOtra=x\r\n");
    // Keys absent from the file return to their defaults, so the values set above are lost:
    // BarraObjetivo was 0 and is written as 1 below.
    ReadOptionsFile();
    EXPECT_EQ(optGrid, 1);
    // Known keys are changed where they stand, missing ones go to the end of their section, and a
    // missing section is added after a blank line at the end.
    WriteOptionsFile();
    EXPECT_EQ(ReadFile("QVOpciones.cfg"),
              "[Sonido]\r\nEfectos=40\r\n"
              "[Interfaz]\r\nCuadricula=1\r\nOtra=x\r\nBarrasHP=1\r\nBarraObjetivo=1\r\nCirculoObjetivo=1\r\n"
              "TimersEfectos=1\r\nIconosMinimapa=1\r\nMostrarFPS=0\r\n\r\n"
              "[Pantalla]\r\nModo=1\r\nRev=2\r\nSuavizado=0\r\nFuenteModerna=1\r\n");
    EXPECT_EQ(ReadVolumeOption("Efectos"), 40);
}

TEST_F(SettingsTest, VolumesAreHeldToTheirRangeBeforeNarrowing) {
    struct Case {
        const char* value;  // null: no key
        int volume;
    };
    // A value outside 0..100 is replaced by the default 100, not moved to the nearest limit: -5
    // gives 100 and not 0.
    const Case cases[] = {
        {nullptr, 100}, {"0", 0}, {"100", 100}, {"55", 55}, {"-5", 100},
        {"250", 100}, {"300", 100},  // not its low 8 bits (44)
        {"101", 100}, {"abc", 100},
    };
    for (const Case& c : cases) {
        std::remove("QVOpciones.cfg");
        if (c.value) WriteFile("QVOpciones.cfg", std::string("[Sonido]\r\nMusica=") + c.value + "\r\n");
        EXPECT_EQ(ReadVolumeOption("Musica"), c.volume) << (c.value ? c.value : "(missing)");
        // The file holds at most the Musica key, so the other volume must still be the default.
        EXPECT_EQ(ReadVolumeOption("Efectos"), 100);
    }
    WriteVolumeOption("Efectos", 35);
    EXPECT_EQ(ReadVolumeOption("Efectos"), 35);
    EXPECT_NE(ReadFile("QVOpciones.cfg").find("Efectos=35\r\n"), std::string::npos);
}

// Stored numbers are the index plus one, leaving 0 for an empty entry. Spells use 1..100 for
// 0..99. Hotkeys use 1..50 for 0..49 and 101..200 for 100..199, and whatever lies between or
// beyond reads as -1.
TEST(RegistryNumbers, Conversions) {
    struct Case {
        uint32_t stored;
        int spell, hotkey;
    };
    const Case cases[] = {
        {0, -1, -1},   {1, 0, 0},     {50, 49, 49},   {51, 50, -1},   // entries 50..99 are neither
        {100, 99, -1}, {101, -1, 100}, {150, -1, 149}, {200, -1, 199}, {201, -1, -1},
        {0xFFFFFFFF, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpellFromRegistry(c.stored), c.spell) << c.stored;
        EXPECT_EQ(HotkeyFromRegistry(c.stored), c.hotkey) << c.stored;
    }
    EXPECT_EQ(SpellToRegistry(-1), 0u);
    EXPECT_EQ(SpellToRegistry(0), 1u);
    EXPECT_EQ(SpellToRegistry(99), 100u);
    EXPECT_EQ(SpellToRegistry(100), 0u);
    EXPECT_EQ(HotkeyToRegistry(-1), 0u);
    EXPECT_EQ(HotkeyToRegistry(49), 50u);
    // Index 75 lies in the gap of the hotkey ranges, so it is stored as empty, not as 76.
    EXPECT_EQ(HotkeyToRegistry(75), 0u);
    EXPECT_EQ(HotkeyToRegistry(149), 150u);
    EXPECT_EQ(HotkeyToRegistry(200), 0u);
}

// Builds one line of the key file, with the value as eight hex digits: Magic 12 becomes
// "Magic"=dword:0000000c. The 64 bytes are ample for the names used here; a much longer one would
// be cut.
std::string Dword(const char* name, uint32_t value) {
    char line[64];
    std::snprintf(line, sizeof line, "\"%s\"=dword:%08x\n", name, value);
    return line;
}

struct RegistryState {
    int lastSpell;
    int hotkeys[5];
};

// The constructor does the reading. The values are copied out because the game is destroyed on
// return.
RegistryState ReadWithNewGame() {
    std::unique_ptr<CGame> game(new CGame);
    RegistryState s{game->lastSpell, {}};
    for (int i = 0; i < 5; ++i) s.hotkeys[i] = game->hotkeys[i];
    EXPECT_EQ(game->lastAction, -1);
    return s;
}

// Compares as many slots as are listed, so the list must not exceed the five that RegistryState
// holds.
void ExpectState(const RegistryState& s, int spell, std::initializer_list<int> hotkeys) {
    EXPECT_EQ(s.lastSpell, spell);
    int i = 0;
    for (int h : hotkeys) {
        EXPECT_EQ(s.hotkeys[i], h) << "slot " << i;
        ++i;
    }
}

TEST_F(SettingsTest, RegistryReadAtConstruction) {
    ExpectState(ReadWithNewGame(), -1, {-1, -1, -1, -1, -1});
    EXPECT_TRUE(Exists(kKeyFile));  // the key is created when missing

    // Expected are 12-1=11, 3-1=2, 101-1=100, 150-1=149 and 200-1=199. The 60 would be index 59,
    // which is no valid hotkey, yet it empties only its own slot and the reading goes on.
    WriteFile(kKeyFile, Dword("Magic", 12) + Dword("ShortCut0", 3) + Dword("ShortCut1", 101) +
                            Dword("ShortCut2", 150) + Dword("ShortCut3", 60) + Dword("ShortCut4", 200));
    ExpectState(ReadWithNewGame(), 11, {2, 100, 149, -1, 199});

    // A spell value that is present but means none, 0 or the too large 101, does not stop the
    // reading: ShortCut0 still yields 0.
    WriteFile(kKeyFile, Dword("Magic", 0) + Dword("ShortCut0", 1));
    ExpectState(ReadWithNewGame(), -1, {0, -1, -1, -1, -1});
    WriteFile(kKeyFile, Dword("Magic", 101) + Dword("ShortCut0", 1));
    ExpectState(ReadWithNewGame(), -1, {0, -1, -1, -1, -1});

    // A missing value ends the reading: the later slots stay empty though they exist.
    WriteFile(kKeyFile, Dword("Magic", 1) + Dword("ShortCut0", 5) + Dword("ShortCut2", 5) + Dword("ShortCut3", 5) +
                            Dword("ShortCut4", 5));
    ExpectState(ReadWithNewGame(), 0, {4, -1, -1, -1, -1});
    // The spell is read first, so without it not even the existing ShortCut0 is taken.
    WriteFile(kKeyFile, Dword("ShortCut0", 5));
    ExpectState(ReadWithNewGame(), -1, {-1, -1, -1, -1, -1});
    // So does a value larger than 4 bytes.
    WriteFile(kKeyFile, Dword("Magic", 1) + "\"ShortCut0\"=hex:01,00,00,00,00\n" + Dword("ShortCut1", 5));
    ExpectState(ReadWithNewGame(), 0, {-1, -1, -1, -1, -1});
}

TEST_F(SettingsTest, RegistryWrittenAtShutdownAndReadBack) {
    {
        std::unique_ptr<CGame> game(new CGame);
        game->lastSpell = 5;
        // The 75 is there to be lost: it is written as 0 and comes back as -1, while the other
        // four return unchanged.
        const int16_t hotkeys[5] = {-1, 3, 149, 75, 199};
        for (int i = 0; i < 5; ++i) game->hotkeys[i] = hotkeys[i];
        game->WriteRegistrySettings();
    }
    EXPECT_EQ(ReadFile(kKeyFile), Dword("Magic", 6) + Dword("ShortCut0", 0) + Dword("ShortCut1", 4) +
                                      Dword("ShortCut2", 150) + Dword("ShortCut3", 0) + Dword("ShortCut4", 200));
    ExpectState(ReadWithNewGame(), 5, {-1, 3, 149, -1, 199});
}

TEST_F(SettingsTest, BrokenRegistryStoreGivesEmptySlots) {
    // The length 32 is given because the text contains a zero byte, at which a plain C string
    // would end. Neither entry is complete: one has no digits, the other no closing quote.
    WriteFile(kKeyFile, std::string("\xFF\xFE\0\"Magic\"=dword:\n\"ShortCut0\"=\"x", 32));
    ExpectState(ReadWithNewGame(), -1, {-1, -1, -1, -1, -1});

    // A folder where the key's file should be: nothing is read and the write is silent.
    std::remove((Dir() + "/" + kKeyFile).c_str());
    // Writing a file below the key's path turns that path into a folder, which is why the key file
    // was removed first.
    WriteFile(std::string(kKeyFile) + "/stray", "");
    // The game is kept here instead of using ReadWithNewGame, because the same object has to
    // attempt the write afterwards.
    std::unique_ptr<CGame> game(new CGame);
    ExpectState(RegistryState{game->lastSpell, {game->hotkeys[0], game->hotkeys[1], game->hotkeys[2],
                                                game->hotkeys[3], game->hotkeys[4]}},
                -1, {-1, -1, -1, -1, -1});
    game->lastSpell = 3;
    game->WriteRegistrySettings();
    // The stray file must still exist, which shows that the failed write did not replace the
    // folder.
    EXPECT_TRUE(Exists(std::string(kKeyFile) + "/stray"));
}

}  // namespace
