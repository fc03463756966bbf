// The options file ".\QVOpciones.cfg" and the registry settings.
#pragma once
#include <cstdint>

constexpr const char* OPTIONS_FILE = ".\\QVOpciones.cfg";
constexpr const char* SETTINGS_REGISTRY_KEY = "Software\\Calvimoret\\Quorvalen\\Settings";
constexpr int HOTKEY_COUNT = 5;

// Reads the "Pantalla" and "Interfaz" keys into the option values (missing keys or file give the
// defaults; "Modo" outside 0..2 becomes 1, every other key 1 when non-zero).
void ReadOptionsFile();
// Writes the "Pantalla" and "Interfaz" keys from the option values; every other line stays.
void WriteOptionsFile();

// A volume of section "Sonido" ("Efectos" or "Musica") in percent: default 100, and a number
// below 0 or above 100 gives 100.
int8_t ReadVolumeOption(const char* key);
// Writes a volume of section "Sonido" as "%d".
void WriteVolumeOption(const char* key, int volume);

// The registry numbers: each game value plus 1, 0 for none. A spell is 0..99; a hotkey entry is
// a bag item 0..49 or 100 + a spell number; anything else is none (-1).
uint32_t SpellToRegistry(int spell);
int16_t SpellFromRegistry(uint32_t stored);
uint32_t HotkeyToRegistry(int entry);
int16_t HotkeyFromRegistry(uint32_t stored);
