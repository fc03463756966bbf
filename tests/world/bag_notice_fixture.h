// Notices about bag items on a player with a fake game connection: items put into bag slots and
// the requests the client sent, read back from the connection.
#pragma once
#include <cstring>
#include <vector>
#include "core/item.h"
#include "core/xsocket.h"
#include "kit/fake_sockets.h"
#include "kit/ready_connection.h"
#include "kit/sent_request.h"
#include "notice_fixture.h"

namespace qvtest {

class BagNoticeTest : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        sockets.ClearSent(game->gameSocket->socketHandle);
        for (int16_t& s : game->equipSlots) s = -1;
        std::memset(game->bagDrawOrder, 255, sizeof game->bagDrawOrder);
        game->hp = 30;
        EnableSound();
    }
    std::vector<SentRequest> Sent() { return TakeSentRequests(sockets, game->gameSocket); }

    CItem& PutItem(int slot, const char* name, uint8_t kind = ITEMKIND_EQUIP, int32_t count = 1) {
        delete game->bagItems[slot];
        auto* item = new CItem;
        std::strncpy(item->name, name, sizeof item->name - 1);
        item->kind = kind;
        item->count = count;
        item->endurance = 100;
        game->bagItems[slot] = item;
        return *item;
    }
    CItem& WearItem(int slot, const char* name, uint8_t equipPos) {
        CItem& item = PutItem(slot, name);
        item.equipPos = equipPos;
        game->itemEquipped[slot] = 1;
        game->equipSlots[equipPos] = static_cast<int16_t>(slot);
        return item;
    }

    kit::FakeSockets sockets;
};

}  // namespace qvtest
