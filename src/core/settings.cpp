// The options file and the registry settings.
#include "core/settings.h"
#include <cstdio>
#include "core/game.h"
#include "core/options.h"
#include "host/profile.h"
#include "host/registry.h"

namespace {
// One flag of the options file with its option value and default, in the order they are written;
// the display flags are written as numbers, the interface flags as "1" or "0".
struct OptionFlag {
    // Reading and writing use the same section and key, so both must name the line exactly as
    // existing options files have it.
    const char* section;
    const char* key;
    // Points at the global option itself, so one table serves both for loading and for saving.
    int* value;
    int defaultValue;
    bool writtenAsNumber;
};

// "Modo" has no row here because it takes three values, while reading reduces each of these flags
// to 0 or 1.
const OptionFlag kFlags[] = {
    {"Pantalla", "Suavizado", &optSmoothing, 0, true},
    {"Pantalla", "FuenteModerna", &optModernFont, 1, true},
    {"Interfaz", "BarrasHP", &optHpBars, 1, false},
    {"Interfaz", "BarraObjetivo", &optTargetBar, 1, false},
    {"Interfaz", "CirculoObjetivo", &optTargetCircle, 1, false},
    {"Interfaz", "TimersEfectos", &optEffectTimers, 1, false},
    {"Interfaz", "IconosMinimapa", &optMinimapIcons, 1, false},
    {"Interfaz", "Cuadricula", &optGrid, 0, false},
    {"Interfaz", "MostrarFPS", &optShowFps, 0, false},
};

// The registry loops index hotkeys and kHotkeyNames with one counter up to HOTKEY_COUNT, so a
// different array size must stop the build.
static_assert(sizeof(CGame::hotkeys) / sizeof(CGame::hotkeys[0]) == HOTKEY_COUNT);

const char* const kHotkeyNames[HOTKEY_COUNT] = {"ShortCut0", "ShortCut1", "ShortCut2", "ShortCut3", "ShortCut4"};

int ReadInt(const char* section, const char* key, int defaultValue) {
    // The cast gives a signed number, which lets callers test for values below zero.
    return static_cast<int>(host::GetPrivateProfileInt(section, key, defaultValue, OPTIONS_FILE));
}

void WriteInt(const char* section, const char* key, int value) {
    // The longest int, -2147483648, needs 11 characters and the terminator, so 16 bytes are
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    host::WritePrivateProfileString(section, key, text, OPTIONS_FILE);
}

// The two ranges leave a gap: 49 is a bag item and 100 is spell 0, but 50 to 99 are neither and
// count as none.
bool IsHotkeyEntry(int entry) { return (entry >= 0 && entry < MAX_BAG_ITEMS) || (entry >= 100 && entry < 200); }
}  // namespace

void ReadOptionsFile() {
    int mode = ReadInt("Pantalla", "Modo", 1);
    // A mode of 3 or -1 falls back to 1, the same value that a missing key gives.
    optDisplayMode = mode < 0 || mode > 2 ? 1 : mode;
    for (const OptionFlag& f : kFlags) *f.value = ReadInt(f.section, f.key, f.defaultValue) != 0 ? 1 : 0;
}

void WriteOptionsFile() {
    WriteInt("Pantalla", "Modo", optDisplayMode);
    host::WritePrivateProfileString("Pantalla", "Rev", "2", OPTIONS_FILE);
    for (const OptionFlag& f : kFlags) {
        if (f.writtenAsNumber) {
            WriteInt(f.section, f.key, *f.value);
        } else {
            host::WritePrivateProfileString(f.section, f.key, *f.value ? "1" : "0", OPTIONS_FILE);
        }
    }
}

int8_t ReadVolumeOption(const char* key) {
    // The number is held to 0..100 before it is narrowed to a byte, so 300 does not become 44.
    int volume = ReadInt("Sonido", key, 100);
    return static_cast<int8_t>(volume < 0 || volume > 100 ? 100 : volume);
}

void WriteVolumeOption(const char* key, int volume) { WriteInt("Sonido", key, volume); }

// The shift by one frees 0 to mean "none": spell 0 is stored as 1 and spell 99 as 100.
uint32_t SpellToRegistry(int spell) { return spell >= 0 && spell < MAX_MAGIC ? static_cast<uint32_t>(spell + 1) : 0; }

// Undoes SpellToRegistry: 100 gives spell 99, while 0 and 101 give -1. The test comes before the
// narrowing, so a huge stored number cannot wrap into a valid spell.
int16_t SpellFromRegistry(uint32_t stored) {
    return stored >= 1 && stored <= MAX_MAGIC ? static_cast<int16_t>(stored - 1) : -1;
}

uint32_t HotkeyToRegistry(int entry) { return IsHotkeyEntry(entry) ? static_cast<uint32_t>(entry + 1) : 0; }

int16_t HotkeyFromRegistry(uint32_t stored) {
    // The upper limit is checked while the number is still unsigned, which keeps the cast below in
    // range. The gap is left to IsHotkeyEntry: 51 passes here, becomes 50 and is then refused.
    if (stored < 1 || stored > 200) return -1;
    int entry = static_cast<int>(stored) - 1;
    return IsHotkeyEntry(entry) ? static_cast<int16_t>(entry) : -1;
}

void CGame::ReadRegistrySettings() {
    // Everything is set to none first, so each early exit below leaves a defined state.
    lastSpell = -1;
    lastAction = -1;
    for (int16_t& h : hotkeys) h = -1;
    host::HKEY key = nullptr;
    if (host::RegCreateKeyEx(host::HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, &key) != host::ERROR_SUCCESS) return;
    // A missing value, or one larger than 4 bytes, ends the reading; the rest stay empty.
    auto read = [key](const char* name, uint32_t* out) {
        // Starting from zero keeps the upper bytes clear when the stored value is shorter than
        // four bytes.
        uint32_t value = 0;
        DWORD size = sizeof value;
        if (host::RegQueryValueEx(key, name, nullptr, &value, &size) != host::ERROR_SUCCESS) return false;
        *out = value;
        return true;
    };
    uint32_t stored = 0;
    // "Magic" is read first and guards the hotkeys. If "ShortCut2" is missing, hotkeys 0 and 1
    // keep what was read and 2 to 4 stay -1.
    if (read("Magic", &stored)) {
        lastSpell = SpellFromRegistry(stored);
        for (int i = 0; i < HOTKEY_COUNT; ++i) {
            if (!read(kHotkeyNames[i], &stored)) break;
            hotkeys[i] = HotkeyFromRegistry(stored);
        }
    }
    host::RegCloseKey(key);
}

void CGame::WriteRegistrySettings() {
    host::HKEY key = nullptr;
    if (host::RegCreateKeyEx(host::HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, &key) != host::ERROR_SUCCESS) return;
    auto write = [key](const char* name, uint32_t value) {
        return host::RegSetValueEx(key, name, host::REG_DWORD, &value, sizeof value) == host::ERROR_SUCCESS;
    };
    // Keeps the order of the reader and stops at the first failed write; the values after it keep
    // what the registry already held.
    if (write("Magic", SpellToRegistry(lastSpell))) {
        for (int i = 0; i < HOTKEY_COUNT; ++i) {
            if (!write(kHotkeyNames[i], HotkeyToRegistry(hotkeys[i]))) break;
        }
    }
    host::RegCloseKey(key);
}
