// The bag dialog and item use: the gate every use, drop or hand-over of a bag item passes first.
#include "core/game.h"
#include "core/item.h"

namespace {
// The dialogs of an unfinished item transaction.
constexpr int TRANSACTION_DIALOGS[] = {DLG_QUANTITY, DLG_NPC_ACTION, DLG_SELL_REPAIR, DLG_SKILL,
                                       DLG_EXCHANGE, DLG_SELL_LIST, DLG_ITEM_DROP_CONFIRM};
constexpr int PROPHECY_SLATE_FRAME = 155;
}  // namespace

int CGame::CanUseBagItem(int bagIndex) {
    if (bagIndex < 0 || bagIndex >= MAX_BAG_ITEMS || !bagItems[bagIndex]) return 0;
    if (motionCommand < 0 || teleportPending == 1 || itemInUse[bagIndex]) return 0;
    if (bagItems[bagIndex]->frame == PROPHECY_SLATE_FRAME && slateActive == 1) {
        bool slateMap = mapIndex == 35 || mapIndex == 36 || mapIndex == 37;
        PushEventLine(slateMap ? "You cannot use it right here." : "You're already using another slate.", 10, 1);
        return 0;
    }
    for (int id : TRANSACTION_DIALOGS) {
        if (dialogEnabled[id]) {
            PushEventLine("Item transaction not finished.", 10, 1);
            return 0;
        }
    }
    return 1;
}
