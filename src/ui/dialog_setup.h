// The per-id steps of opening and closing a dialog, run by CGame::OpenDialog and
// CGame::CloseDialog.
#pragma once
#include <cstdint>

class CGame;

// The set-up of dialog id (1..60) before it is placed; mode, value1 and value2 are the opener's.
void RunDialogSetup(CGame& game, int id, int32_t mode, int value1, int value2);
// The release of dialog id (1..60) before it leaves the draw order.
void RunDialogRelease(CGame& game, int id);
// Empties the eight exchange slots; their bag indices are kept.
void EmptyExchangeSlots(CGame& game);
// Begins the text input of the guild-name entry of the guild hall and of the quantity entry at
// their places in the dialog.
void BeginGuildNameInput(CGame& game);
void BeginQuantityInput(CGame& game);
