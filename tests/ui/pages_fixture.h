// Shared by the tests of the page dialogs (crafting, city hall, quest, war, upgrade, fusion,
// fishing and slates): the in-game fixture with frame, button and title sprites, bag items with
// pictures, notices fed through the dispatcher and text found by its colour in a band.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "core/item.h"
#include "core/message_ids.h"
#include "kit/payload.h"
#include "platform/msg.h"
#include "ui/dialog_screen_fixture.h"
#include "world/notify_ids.h"

class PagesTest : public DialogScreenTest {
protected:
    static constexpr int PICTURE = 5;  // item pictures live in sprite slot 300 + PICTURE

    void SetUp() override {
        DialogScreenTest::SetUp();
        PutSprite(60, 4, 4, 4);
        PutSprite(62, 4, 4, 4);
        PutSprite(300 + PICTURE, 4, 10, 10);
        game->hp = 30;
        game->playerX = 100;
        game->playerY = 100;
    }

    CItem* PutBag(int index, const char* name, int kind = ITEMKIND_EQUIP, int count = 1, int frame = 0) {
        delete game->bagItems[index];
        auto* item = new CItem;
        std::strncpy(item->name, name, ITEM_NAME_SIZE - 1);
        item->kind = static_cast<uint8_t>(kind);
        item->count = count;
        item->sprite = PICTURE;
        item->frame = static_cast<int16_t>(frame);
        game->bagItems[index] = item;
        return item;
    }
    // Opens a dialog on a page at a known place.
    CDialogBox& OpenAt(int id, int mode, int x, int y) {
        game->OpenDialog(id, mode, 0, 0, nullptr);
        CDialogBox& box = Box(id);
        box.x = static_cast<int16_t>(x);
        box.y = static_cast<int16_t>(y);
        return box;
    }
    bool IsOpen(int id) const { return game->dialogEnabled[id] != 0; }

    static kit::Payload Notice(uint16_t subType, size_t length = 6) {
        kit::Payload p(length);
        p.Head(MSG_NOTIFY, subType);
        return p;
    }
    void Dispatch(const kit::Payload& p) { game->DispatchGameMessage(p.Data(), p.Length()); }
    void SetMessage(int k, const char* text) {
        delete game->gameMessages[k];
        game->gameMessages[k] = new CMsg(0, text, 0);
    }
    // Pixels of a text colour in the band of one text line (top + 2 .. top + 11) across a dialog.
    int TextIn(int id, int top, COLORREF c) {
        const CDialogBox& box = Box(id);
        return CountColour(std::max(0, box.x + 0), box.y + top + 2, std::min(799, box.x + box.width), box.y + top + 11,
                           Rgb565(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
    // Whether the screen shows what the reference drawing paints on a screen of the background
    // colour the dialog was drawn on, pixel for pixel where it paints; the reference must paint
    // something. The screen is left as it was.
    bool ShowsAsDrawn(const std::function<void()>& reference, uint16_t background = 0) {
        const int pitch = game->display.pitchPixels;
        std::vector<uint16_t> shown(static_cast<size_t>(600) * pitch);
        std::copy_n(game->display.backBufferPixels, shown.size(), shown.begin());
        FillBack(background);
        reference();
        int painted = 0;
        bool same = true;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const uint16_t p = Pixel(x, y);
                if (p == background) continue;
                ++painted;
                same = same && shown[static_cast<size_t>(y) * pitch + x] == p;
            }
        }
        std::copy(shown.begin(), shown.end(), game->display.backBufferPixels);
        EXPECT_GT(painted, 0) << "the reference paints nothing";
        return painted > 0 && same;
    }
    // A line of text centred across a dialog's width (or between offsets left and right), as its
    // drawer puts it at the top offset.
    bool ShowsCentred(int id, int top, const char* text, COLORREF c, int left = 0, int right = -1,
                      uint16_t background = 0) {
        const CDialogBox& box = Box(id);
        const int x2 = box.x + (right < 0 ? box.width : right);
        return ShowsAsDrawn(
            [&] {
                game->DrawUiTextCentred(box.x + left, x2, box.y + top, text, GetRValue(c), GetGValue(c), GetBValue(c));
            },
            background);
    }
    std::string TextOf(int line) const {
        const CMsg* m = line >= 0 && line < MAX_TEXT_LINES ? game->textLines[line] : nullptr;
        return m ? m->text : "<none>";
    }
};
