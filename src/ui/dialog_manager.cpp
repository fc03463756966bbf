// The dialog manager: opening and closing dialogs, the draw order and the top dialog.
#include <cstring>
#include "core/game.h"
#include "ui/dialog_setup.h"

namespace {

constexpr int MAGIC_SKILL = 4;
// Without magic mastery the magic shop opens the sorcerer's talk instead (page 480 + 20).
constexpr int SORCERER_TALK_VALUE = 480;

// Empties every open-dialog entry (0..58) holding the id, then closes the gap with one pass that
// moves each entry down one place whenever the entry below it is empty.
void RemoveFromOrder(uint8_t* order, int id) {
    for (int i = 0; i <= DIALOG_ORDER_OPEN_LAST; ++i) {
        if (order[i] == id) order[i] = 0;
    }
    for (int i = 1; i <= DIALOG_ORDER_OPEN_LAST; ++i) {
        if (order[i - 1] == 0) {
            order[i - 1] = order[i];
            order[i] = 0;
        }
    }
}

// The id goes into the first empty entry, the top; with none empty it is not placed.
void PlaceOnTop(uint8_t* order, int id) {
    RemoveFromOrder(order, id);
    for (int i = 0; i <= DIALOG_ORDER_OPEN_LAST; ++i) {
        if (order[i] == 0) {
            order[i] = static_cast<uint8_t>(id);
            return;
        }
    }
}

// A closed dialog reopens where it was left, pulled back when it lies off the screen.
void PullOntoScreen(CDialogBox& box) {
    if (box.y > 520) box.y = 530;
    if (box.x > 720) box.x = 720;
    if (box.x + box.width < 10) box.x = static_cast<int16_t>(box.x + 20);
    if (box.y + box.height < 10) box.y = static_cast<int16_t>(box.y + 20);
}

}  // namespace

void CGame::OpenDialog(int id, int32_t mode, int value1, int value2, const char* text) {
    if (id <= 0 || id >= DIALOG_COUNT) return;
    // The crusade duty dialog is only for a living citizen.
    if (id == DLG_CRUSADE_ROLE && (hp <= 0 || isCitizen == 0)) return;
    if (id == DLG_MAGIC_SHOP && !dialogEnabled[id] && skillMastery[MAGIC_SKILL] == 0) {
        CloseDialog(DLG_MAGIC_SHOP);
        OpenDialog(DLG_NPC_TALK, 0, SORCERER_TALK_VALUE, 0, nullptr);
        return;
    }
    const bool closed = dialogEnabled[id] == 0;
    RunDialogSetup(*this, id, mode, value1, value2);
    CDialogBox& box = dialogs[id];
    if (closed && id != DLG_ICON_PANEL) PullOntoScreen(box);
    dialogEnabled[id] = 1;
    if (text) {
        std::strncpy(box.text, text, sizeof box.text - 1);
        box.text[sizeof box.text - 1] = 0;
    }
    PlaceOnTop(dialogOrder, id);
}

void CGame::CloseDialog(int id) {
    if (id <= 0 || id >= DIALOG_COUNT) return;
    // A pending warehouse withdrawal keeps the warehouse open until it is answered.
    if (id == DLG_WAREHOUSE && dialogs[id].mode < 0) return;
    RunDialogRelease(*this, id);
    dialogEnabled[id] = 0;
    RemoveFromOrder(dialogOrder, id);
}

int CGame::GetTopDialog() {
    for (int i = DIALOG_ORDER_OPEN_LAST; i >= 0; --i) {
        if (dialogOrder[i] != 0) return dialogOrder[i];
    }
    return 0;
}
