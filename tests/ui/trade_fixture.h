// Shared set-up of the trade dialog tests: the game in the world on the headless host with a
// ready game connection on the in-process sockets, bag and warehouse items, the requests the
// client sent and the event lines it showed.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "core/item.h"
#include "core/lobby_fixture.h"
#include "core/message_ids.h"
#include "ui/trade_dialogs.h"

// Puts a game in the world for the trade dialog tests, gives it items and reads back what it did.
// SetUp builds on the lobby fixture and discards whatever opening the connection sent, so a test
// sees its own requests alone. The Put helpers hand new items to the game's slots and free what
// lay there before. Sent and LastLine consume what they return, so a test must keep the result if
// it needs it twice.
class TradeTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        game->PlacePanelDialogs();
        game->SetGameMode(MODE_IN_GAME);
        game->frameTime = game->gameFrameTime = host::timeGetTime();
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        sockets.ClearSent(game->gameSocket->socketHandle);
        game->playerX = 100;
        game->playerY = 100;
        game->hp = 30;
        game->strength = 20;
        game->level = 10;
        game->charisma = 10;
        for (CSellEntry& e : game->sellList) e = {-1, 0};  // as the world entry leaves it
        for (CExchangeSlot& s : game->exchangeSlots) s.sprite = -1;
    }

    // The caller owns the new item; PutBag and PutWarehouse pass that ownership to a slot.
    static CItem* MakeItem(const char* name, int kind = ITEMKIND_EQUIP, int count = 1) {
        auto* item = new CItem;
        std::strncpy(item->name, name, ITEM_NAME_SIZE - 1);
        item->kind = static_cast<uint8_t>(kind);
        item->count = count;
        item->endurance = 100;
        item->price = 1000;
        return item;
    }
    // Deleting the old item makes any pointer an earlier call returned for this slot dangle. The
    // index is not checked.
    CItem* PutBag(int index, const char* name, int kind = ITEMKIND_EQUIP, int count = 1) {
        delete game->bagItems[index];
        return game->bagItems[index] = MakeItem(name, kind, count);
    }
    // Looks at the first count slots and fills just the empty ones, so items a test placed earlier
    // stay.
    void FillBag(int count) {
        for (int i = 0; i < count; ++i) {
            if (!game->bagItems[i]) PutBag(i, "Filler");
        }
    }
    CItem* PutWarehouse(int index, const char* name) {
        delete game->warehouseItems[index];
        return game->warehouseItems[index] = MakeItem(name);
    }

    // One request the client sent, read by the MSG_COMMAND layout.
    struct Request {
        uint32_t id = 0;
        int command = 0;
        std::vector<uint8_t> p;
        // A read past the end gives -1 instead of failing, so a short request shows up as a
        // mismatch in the test.
        int U8(int at) const { return at < int(p.size()) ? p[at] : -1; }
        int32_t U32(int at) const {
            if (at + 4 > int(p.size())) return -1;
            // Little-endian: 67 00 00 00 gives 103. The top byte is shifted unsigned, so a stored
            // -1 comes back as -1, the same as a read past the end.
            return int32_t(p[at] | p[at + 1] << 8 | p[at + 2] << 16 | uint32_t(p[at + 3]) << 24);
        }
        int value1() const { return U8(10); }
        int value2() const { return U32(11); }
        int value3() const { return U32(15); }
        int value4() const { return U32(19); }
        // The text field takes bytes 23 to 52 and is read up to its first zero; value5 follows at
        // 53.
        std::string text() const { return p.size() >= 53 ? std::string(reinterpret_cast<const char*>(&p[23])) : ""; }
        int value5() const { return U32(53); }
    };
    std::vector<Request> Sent() {
        std::vector<Request> out;
        for (const kit::SentFrame& f : sockets.SentFrames(game->gameSocket->socketHandle)) {
            Request r;
            r.p = f.payload;
            if (r.p.size() >= 6) {
                r.id = r.p[0] | r.p[1] << 8 | r.p[2] << 16 | uint32_t(r.p[3]) << 24;
                r.command = r.p[4] | r.p[5] << 8;
            }
            // A frame under six bytes is still listed, with id and command 0, so the count of
            // requests stays true.
            out.push_back(r);
        }
        sockets.ClearSent(game->gameSocket->socketHandle);
        return out;
    }
    // The newest line of the lower event list (kind 10), then cleared.
    std::string LastLine() {
        CEventLine& line = game->bottomEventLines[EVENT_LINES_PER_LIST - 1];
        std::string text = line.text;
        // Without this a later check could pass on an old line; now a second call gives "" until
        // another line is shown.
        std::memset(line.text, 0, sizeof line.text);
        return text;
    }
    void Place(int id, int x, int y) {
        game->dialogs[id].x = static_cast<int16_t>(x);
        game->dialogs[id].y = static_cast<int16_t>(y);
    }
    void ClearScreen() {
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                game->display.backBufferPixels[static_cast<ptrdiff_t>(y) * game->display.pitchPixels + x] = 0;
    }
    bool Open(int id) const { return game->dialogEnabled[id] != 0; }
};
