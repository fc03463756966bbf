// Set-up shared by the bag, character and panel tests: the in-game game object with its display,
// mouse and a ready game connection, helpers that put bag items and item sprites in place and
// read back the requests sent.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/entry.h"
#include "core/game_modes.h"
#include "core/item.h"
#include "core/lobby_fixture.h"
#include "core/message_ids.h"
#include "kit/ready_connection.h"

namespace bagtest {

// One request as the client sent it, with the fields of the common command read out.
struct Request {
    // A frame starts with the id in bytes 0 to 3 and the command in bytes 4 and 5, low byte first.
    uint32_t id = 0;
    uint16_t command = 0;
    // What these hold depends on the id. They stay 0 when the frame has another id or is too short
    // to carry them.
    int v1 = 0, v2 = 0, v3 = 0, v4 = 0, v5 = 0;
    std::string text;
};

class BagTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        game->PlacePanelDialogs();
        game->SetGameMode(MODE_IN_GAME);
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        // Empties the record of sent frames, so that Sent() starts with the first request the test
        // itself causes.
        sockets.ClearSent(game->gameSocket->socketHandle);
        // 255 marks a free entry in the draw order; PutItem looks for the first one.
        std::memset(game->bagDrawOrder, 255, sizeof game->bagDrawOrder);
        for (auto& slot : game->equipSlots) slot = -1;
        game->weightCapacityPercent = 100;
        game->restartCountdown = -1;
        game->gameFrameTime = 100000;
        std::strcpy(game->playerName, "Hero");
    }

    // A bag item at a place in the bag, appended to the draw order.
    CItem* PutItem(int index, const char* name, int kind, int sprite = 1, int frame = 0, int x = 0, int y = 0) {
        // Putting an item at an occupied place frees the old one, so pointers returned earlier for
        // that index become invalid. The index is also added to the draw order a second time.
        delete game->bagItems[index];
        CItem* item = new CItem;
        std::strncpy(item->name, name, sizeof item->name - 1);
        item->kind = static_cast<uint8_t>(kind);
        item->sprite = static_cast<int16_t>(sprite);
        item->frame = static_cast<int16_t>(frame);
        item->bagX = static_cast<int16_t>(x);
        item->bagY = static_cast<int16_t>(y);
        item->count = 1;
        item->endurance = 10;
        game->bagItems[index] = item;
        for (uint8_t& entry : game->bagDrawOrder) {
            if (entry == 255) {
                entry = static_cast<uint8_t>(index);
                break;
            }
        }
        return item;
    }
    // Call PutItem for the index first, since the item is dereferenced here. Worn state lives in
    // three places that must agree: the item's position, the equipped flag and the slot table.
    void Wear(int index, int position) {
        game->bagItems[index]->equipPos = static_cast<uint8_t>(position);
        game->itemEquipped[index] = 1;
        game->equipSlots[position] = static_cast<int16_t>(index);
    }

    // Reading also empties the record, so a second call returns only what was sent in between.
    std::vector<Request> Sent() {
        std::vector<Request> out;
        for (const kit::SentFrame& f : sockets.SentFrames(game->gameSocket->socketHandle)) {
            const std::vector<uint8_t>& p = f.payload;
            if (p.size() < 6) continue;
            Request r;
            r.id = U32(p, 0);
            r.command = static_cast<uint16_t>(p[4] | p[5] << 8);
            if (r.id == MSG_ITEM_POSITION && p.size() >= 11) {
                r.v1 = p[6];
                // The cast to 16 bits keeps the sign: bytes FF FF read as -1, not 65535.
                r.v2 = static_cast<int16_t>(p[7] | p[8] << 8);
                r.v3 = static_cast<int16_t>(p[9] | p[10] << 8);
            } else if (r.id == MSG_COMMAND && p.size() >= 23) {
                // Bytes 6 to 9 of a common command are skipped; v1 is a single byte at 10,
                // followed by three 32-bit values up to byte 22.
                r.v1 = p[10];
                r.v2 = static_cast<int32_t>(U32(p, 11));
                r.v3 = static_cast<int32_t>(U32(p, 15));
                r.v4 = static_cast<int32_t>(U32(p, 19));
                // The long form adds 30 bytes of text at 23 to 52 and v5 at 53 to 56, hence 57.
                // The text may fill its field without a terminator, so its length is capped at 30.
                if (p.size() >= 57) {
                    r.text.assign(reinterpret_cast<const char*>(&p[23]), strnlen(reinterpret_cast<const char*>(&p[23]), 30));
                    r.v5 = static_cast<int32_t>(U32(p, 53));
                }
            }
            out.push_back(r);
        }
        sockets.ClearSent(game->gameSocket->socketHandle);
        return out;
    }
    // Drains the record as Sent() does, so requests with other ids are lost to later calls.
    std::vector<uint16_t> SentCommands() {
        std::vector<uint16_t> out;
        for (const Request& r : Sent()) {
            if (r.id == MSG_COMMAND) out.push_back(r.command);
        }
        return out;
    }
    std::string LowerLine(int back = 0) const { return game->bottomEventLines[EVENT_LINES_PER_LIST - 1 - back].text; }
    void ClearLines() {
        for (auto& line : game->bottomEventLines) line.text[0] = 0;
    }
    void ClearScreen() {
        for (int y = 0; y < 600; ++y) {
            // Rows are pitchPixels apart, which need not equal the visible width of 800.
            for (int x = 0; x < 800; ++x) game->display.backBufferPixels[static_cast<ptrdiff_t>(y) * game->display.pitchPixels + x] = 0;
        }
    }

private:
    static uint32_t U32(const std::vector<uint8_t>& p, size_t at) {
        return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | uint32_t(p[at + 3]) << 24;
    }
};

}  // namespace bagtest
