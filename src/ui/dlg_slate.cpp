// The slate combination dialog: the four pieces of a prophecy slate placed, a few seconds of
// shaking, then the request to join them.
#include <cstdio>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "host/random.h"
#include "ui/skill_dialogs.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

// Gathers four pieces in box.v, plays a shaking animation and sends one request naming all four.
// Mode 1 takes the drops and, once all are placed, the click on the caption that leads to mode 2;
// there the draw itself sends the request and closes the dialog. Each of the four slots holds an
// item index or -1 for empty, so they must start at -1.
constexpr int PIECES = 4;
constexpr int FIRST_PIECE_FRAME = 151;

struct Place {
    int frame, x, y;
};
constexpr Place kPieces[PIECES] = {{5, 20, 12}, {6, 20, 87}, {7, 85, 32}, {8, 70, 97}};

bool AllPieces(const CDialogBox& box) {
    for (int i = 0; i < PIECES; ++i) {
        if (box.v[i] == -1) return false;
    }
    return true;
}
bool OverCasting(int x, int y, int mx, int my) { return In(mx, x + 120, x + 180) && In(my, y + 150, y + 165); }

}  // namespace

void CGame::DlgBoxDraw_SlateCombineDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_SLATE_COMBINE];
    int x = box.x, y = box.y;
    if (box.mode == 1) {
        DrawInterfaceSprite(67, x, y, 4, 0, 0);
        for (int i = 0; i < PIECES; ++i) {
            if (box.v[i] != -1) DrawInterfaceSprite(67, x + kPieces[i].x, y + kPieces[i].y, kPieces[i].frame, 0, 0);
        }
        if (!AllPieces(box)) return;
        if (OverCasting(x, y, mouseX, mouseY)) DrawBitmapText(x + 120, y + 150, "Casting", 6, 6, 20);
        else DrawBitmapText(x + 120, y + 150, "Casting", 0, 0, 7);
        return;
    }
    if (box.mode != 2) return;
    PlaySoundEffect('E', 16, 0, 0);
    // Works on the local x and y, so the two sprites shake while the captions, at fixed
    // coordinates, stay still.
    ui::ShakeOrigin(static_cast<int8_t>(box.text[0]), &x, &y);
    DrawInterfaceSprite(67, x, y, 4, 0, 0);
    DrawInterfaceSprite(67, x + 22, y + 14, 3, 0, 0);
    DrawUiTextCentred(199, 438, 201, "KURURURURURURURURU!!!", 220, 140, 160);
    DrawUiTextCentred(200, 439, 200, "KURURURURURURURURU!!!", 90, 220, 200);
    // The order matters: the request is tried only once the animation has ended, and the dialog
    // closes only if the send reports success.
    if (ui::AnimationEnded(*this, box, box.text[0]) &&
        SendRequest(MSG_COMMAND, CMD_COMBINE_SLATES, 0, box.v[0], box.v[1], box.v[2], nullptr, box.v[3])) {
        CloseDialog(DLG_SLATE_COMBINE);
    }
}

void CGame::DlgBoxClick_SlateCombineDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_SLATE_COMBINE];
    if (box.mode != 1 || !AllPieces(box) || !OverCasting(box.x, box.y, mouseX, mouseY)) return;
    box.mode = 2;
    ClickSound(*this);
}

void CGame::DlgBoxDrop_SlateCombineDlg() {
    CDialogBox& box = dialogs[DLG_SLATE_COMBINE];
    const int index = dragId;
    const CItem* item = ui::DroppedIngredient(*this);
    if (!item) return;
    if (box.mode != 1 || item->kind != ITEMKIND_TOOL) return;
    // The item's frame decides its place: 151 to 154 give pieces 0 to 3, so 153 goes to slot 2. A
    // second copy of a piece is turned away because its slot is no longer -1.
    const int piece = item->frame - FIRST_PIECE_FRAME;
    if (piece < 0 || piece >= PIECES || box.v[piece] != -1) return;
    itemInUse[index] = 1;
    box.v[piece] = index;
    char line[32];
    std::snprintf(line, sizeof line, "Item ID : %d", index);
    PushEventLine(line, TRADE_LINE_KIND, 1);
}
