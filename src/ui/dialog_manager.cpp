// The dialog manager: opening, closing and the draw order of the dialogs.
#include <cstring>
#include "core/game.h"

namespace {
// Entries 0 to 58 of the draw order hold the open dialogs; 59 and 60 the two panels.
constexpr int OPEN_ORDER_ENTRIES = 59;

void RemoveFromOrder(uint8_t* order, int id) {
    int out = 0;
    for (int i = 0; i < OPEN_ORDER_ENTRIES; ++i) {
        if (order[i] != 0 && order[i] != id) order[out++] = order[i];
    }
    while (out < OPEN_ORDER_ENTRIES) order[out++] = 0;
}

void PutOnTop(uint8_t* order, int id) {
    RemoveFromOrder(order, id);
    for (int i = 0; i < OPEN_ORDER_ENTRIES; ++i) {
        if (order[i] == 0) {
            order[i] = static_cast<uint8_t>(id);
            return;
        }
    }
}
}  // namespace

void CGame::OpenDialog(int id, int8_t mode, int value1, int value2, const char* text) {
    if (id <= 0 || id >= DIALOG_COUNT) return;
    if (!dialogEnabled[id]) {
        CDialogBox& box = dialogs[id];
        box.view = 0;
        box.mode = mode;
        dialogEnabled[id] = 1;
        if (text) {
            std::strncpy(box.text, text, sizeof box.text - 1);
            box.text[sizeof box.text - 1] = 0;
        }
    }
    PutOnTop(dialogOrder, id);
}

void CGame::CloseDialog(int id) {
    if (id <= 0 || id >= DIALOG_COUNT || !dialogEnabled[id]) return;
    dialogEnabled[id] = 0;
    RemoveFromOrder(dialogOrder, id);
}

int CGame::GetTopDialog() {
    for (int i = OPEN_ORDER_ENTRIES - 1; i >= 0; --i) {
        if (dialogOrder[i] != 0) return dialogOrder[i];
    }
    return 0;
}

void CGame::DrawDialogs(int, int, int, int) {}
int CGame::DialogMouseDown(int, int, int) { return 0; }
int CGame::DispatchDialogClick(int, int) { return 0; }
int CGame::DispatchDialogDblClick(int, int) { return 0; }
int CGame::DispatchDialogItemDrop(int, int) { return 0; }
