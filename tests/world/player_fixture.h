// A player in game on a fake game connection: bag items, spells and the requests sent, read back
// from the connection.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/item.h"
#include "core/magic.h"
#include "core/message_ids.h"
#include "core/xsocket.h"
#include "host/clock.h"
#include "kit/fake_sockets.h"
#include "kit/game_fixture.h"
#include "kit/sent_request.h"

namespace qvtest {

// Puts a game straight into play on a fake connection. The helpers write the game's fields
// directly, with no server message in between, so a test arranges state first, then calls a game
// method and checks its result, Sent() or the event lines.
class PlayerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeGame();
        game->SetGameMode(MODE_IN_GAME);
        game->frameTime = game->gameFrameTime = host::timeGetTime();
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        // Drops whatever opening the connection put on it, so the first Sent() holds only what the
        // test itself caused.
        sockets.ClearSent(game->gameSocket->socketHandle);
        std::strcpy(game->playerName, "Hero");
        game->playerType = 1;
        game->hp = 30;
        game->mp = 100;
        game->strength = 20;
        game->level = 10;
        game->targetAction = -1;
        game->lastAction = -1;
        game->lastSpell = -1;
        for (int16_t& h : game->hotkeys) h = -1;
        // -1 means nothing worn, because 0 is a real bag slot that WearItem may store here.
        for (int16_t& s : game->equipSlots) s = -1;
    }

    std::vector<SentRequest> Sent() { return TakeSentRequests(sockets, game->gameSocket); }

    // The lines of the lower event list, oldest first, and the newest one.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        // Unused lines are skipped, so the result's indices need not match those of the array.
        for (const CEventLine& l : game->bottomEventLines) {
            if (l.text[0]) out.push_back(l.text);
        }
        return out;
    }
    std::string LastLine() const { return game->bottomEventLines[EVENT_LINES_PER_LIST - 1].text; }
    void ClearLines() { std::memset(game->bottomEventLines, 0, sizeof game->bottomEventLines); }

    // Frees the slot's earlier item, so a reference returned before for the same slot must not be
    // used again. The worn flag is left as it was.
    CItem& PutItem(int slot, const char* name, uint8_t kind = ITEMKIND_EQUIP, uint8_t equipPos = EQUIP_NONE) {
        delete game->bagItems[slot];
        auto* item = new CItem;
        std::memcpy(item->name, name, strnlen(name, sizeof item->name - 1));
        item->kind = kind;
        item->equipPos = equipPos;
        item->count = 1;
        item->endurance = 100;
        item->maxEndurance = 100;
        game->bagItems[slot] = item;
        return *item;
    }
    // An item already worn at its position.
    CItem& WearItem(int slot, const char* name, uint8_t equipPos, uint8_t kind = ITEMKIND_EQUIP) {
        // A worn item needs the bag entry, its flag and the position's slot number to agree. The
        // weapon code is separate: call SetWeaponCode as well.
        CItem& item = PutItem(slot, name, kind, equipPos);
        game->itemEquipped[slot] = 1;
        game->equipSlots[equipPos] = static_cast<int16_t>(slot);
        return item;
    }
    CMagic& PutSpell(int number, const char* name, int manaCost) {
        delete game->magicConfigs[number];
        auto* spell = new CMagic;
        std::memcpy(spell->name, name, strnlen(name, sizeof spell->name - 1));
        spell->manaCost = manaCost;
        game->magicConfigs[number] = spell;
        game->spellLearned[number] = 1;
        return *spell;
    }
    void SetWeaponCode(int code) {
        // The code fills bits 4 to 11 and the other bits stay: code 15 gives 0x00F0. It must lie
        // within 0 to 255, or it spills into the top four bits.
        game->playerAppr[1] = static_cast<int16_t>((game->playerAppr[1] & ~0x0FF0) | (code << 4));
    }

    kit::FakeSockets sockets;
};

}  // namespace qvtest
