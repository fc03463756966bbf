// What the crafting and slate dialogs share: the shaken origin of their animations and the test
// for an item transaction that keeps new ingredients out.
#pragma once
#include "core/game.h"
#include "host/random.h"
#include "ui/trade_dialogs.h"

namespace ui {

// The origin shaken by an amplitude above 0, fresh each frame; unchanged for 0.
inline void ShakeOrigin(int amplitude, int* x, int* y) {
    if (amplitude <= 0) return;
    *x = *x + 5 + amplitude - host::rand() % (2 * amplitude);
    *y = *y + 8 + amplitude - host::rand() % (2 * amplitude);
}

// The animations take one step per second of game time and end at their fifth step.
constexpr uint32_t ANIMATION_STEP_MS = 1000;
constexpr int ANIMATION_LAST_STEP = 5;

// Advances the step counter when more than a second passed since the step time in v[16]; true
// when a step was taken.
inline bool AnimationStep(const CGame& g, CDialogBox& box, char& counter) {
    if (g.gameFrameTime - static_cast<uint32_t>(box.v[16]) <= ANIMATION_STEP_MS) return false;
    counter = static_cast<char>(counter + 1);
    box.v[16] = static_cast<int32_t>(g.gameFrameTime);
    return true;
}

// Steps the animation up to its last step; true from then on, so that a request the client held
// back (a teleport pending) is tried again each frame until it leaves.
inline bool AnimationEnded(const CGame& g, CDialogBox& box, char& counter) {
    if (counter < ANIMATION_LAST_STEP) AnimationStep(g, box, counter);
    return counter >= ANIMATION_LAST_STEP;
}

// A quantity, an NPC offer (action menu pages 1 and 2) or a sale or repair quote is open.
inline bool ItemTransactionOpen(const CGame& g) {
    return g.dialogEnabled[DLG_QUANTITY] || g.dialogEnabled[DLG_SELL_REPAIR] ||
           (g.dialogEnabled[DLG_NPC_ACTION] && (g.dialogs[DLG_NPC_ACTION].mode == 1 || g.dialogs[DLG_NPC_ACTION].mode == 2));
}

// The held bag item that a drop on the crafting or slate dialog may take: none while the player
// is dead, for an empty or locked slot, or while another item transaction runs (with its line).
inline const CItem* DroppedIngredient(CGame& g) {
    const int index = g.dragId;
    const CItem* item = trade::BagItem(g, index);
    if (g.motionCommand < 0 || !item || g.itemInUse[index]) return nullptr;
    if (ItemTransactionOpen(g)) {
        g.PushEventLine("Item transaction not finished.", TRADE_LINE_KIND, 1);
        return nullptr;
    }
    return item;
}

}  // namespace ui
