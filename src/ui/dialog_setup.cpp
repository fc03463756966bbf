// What opening and closing do for each dialog: the set-up of a dialog that opens, and the
// release of one that closes, including the bag items it held.
#include "ui/dialog_setup.h"
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "ui/dialog_routes.h"

namespace {

// Text input positions and lengths of the guild-name and quantity entries.
constexpr int GUILD_INPUT_X = 75;
constexpr int GUILD_INPUT_Y = 140;
constexpr uint8_t GUILD_INPUT_LENGTH = 21;
constexpr int QUANTITY_INPUT_X = 40;
constexpr int QUANTITY_INPUT_Y = 57;
constexpr uint8_t QUANTITY_INPUT_LENGTH = 11;
// NPC-talk pages are the opener's value plus this.
constexpr int NPC_TALK_PAGE_BASE = 20;
// NPC_TALK_PAGE_BASE is already part of this number: an opener's value of 480 gives page 480 + 20
// = 500, the page whose closing sends CMD_SORCERER_TALK_DONE.
constexpr int SORCERER_TALK_PAGE = 500;

// Callers may pass -1 for an empty slot or a stale number. An index outside 0..MAX_BAG_ITEMS - 1
// is ignored instead of writing past itemInUse.
void UnlockBagItem(CGame& g, int index) {
    if (index >= 0 && index < MAX_BAG_ITEMS) g.itemInUse[index] = 0;
}

// Both bounds are included, so 0 and 5 write six values.
void SetSlots(CDialogBox& box, int first, int last, int value) {
    for (int i = first; i <= last; ++i) box.v[i] = value;
}

// Places the box offset pixels right of and below the character window: with that window at (30,
// 40), an offset of 20 gives (50, 60).
void NearCharacterWindow(CGame& g, CDialogBox& box, int offset) {
    box.x = static_cast<int16_t>(g.dialogs[DLG_CHARACTER].x + offset);
    box.y = static_cast<int16_t>(g.dialogs[DLG_CHARACTER].y + offset);
}

// Closing runs the release steps, which unlock a bag item that the quantity, NPC action or
// crafting dialog still holds. Crafting is optional because closing DLG_SKILL also sets usingSkill
// to 0, which must not happen while crafting itself is being set up.
void CloseTradeDialogs(CGame& g, bool withCrafting) {
    g.CloseDialog(DLG_QUANTITY);
    g.CloseDialog(DLG_NPC_ACTION);
    g.CloseDialog(DLG_SELL_REPAIR);
    if (withCrafting) g.CloseDialog(DLG_SKILL);
}

// The crafting dialog: pages 1, 2, 7 and 8 hold ingredients, 3 lists the recipes, 6 the result.
void SetUpCrafting(CGame& g, CDialogBox& box, int8_t mode, int value1, int value2) {
    switch (mode) {
        case 1:
        case 2:
        case 7:
        case 8:
            // -1 marks an ingredient slot as empty. The release of DLG_SKILL unlocks whatever
            // other index it finds here, so numbers left from an earlier session must go before
            // the dialog opens.
            SetSlots(box, 0, 5, -1);
            box.text[0] = 0;
            if (mode >= 7) box.text[1] = 0;
            box.width = 195;
            box.height = 215;
            break;
        case 3:
            box.view = 0;
            box.text[0] = box.text[1] = box.text[4] = 0;
            SetSlots(box, 0, 5, -1);
            g.RebuildCraftableList();
            box.width = 270;
            box.height = 381;
            break;
        case 6:
            // The two result values arrive in the opener's arguments and are kept as single bytes:
            // 300 would be stored as 300 & 0xFF = 44. This page leaves v[0] to v[5] as they were.
            box.text[2] = static_cast<char>(value1 & 0xFF);
            box.text[3] = static_cast<char>(value2 & 0xFF);
            g.RebuildCraftableList();
            box.width = 270;
            box.height = 381;
            break;
        default:
            // Another mode, such as 4 or 5, leaves at once: the record keeps its old mode,
            // usingSkill does not change and no trade dialog is closed.
            return;
    }
    box.mode = mode;
    // Stays set until the release of DLG_SKILL clears it; meanwhile the bag refuses its tools and
    // the manufacture button.
    g.usingSkill = 1;
    CloseTradeDialogs(g, false);
}

// The steps marked "always" run for an open dialog too; the rest only when it was closed.
void RunOwnSetup(CGame& g, int id, bool closed, int32_t mode, int value1, int value2) {
    CDialogBox& box = g.dialogs[id];
    switch (id) {
        case DLG_GUILD_HALL:
            // Looks at the mode already in the record, not at the mode argument. In mode 1 the
            // name entry is begun again, so that the input sits at the dialog's present position.
            if (box.mode == 1) {
                g.FinishTextInput();
                BeginGuildNameInput(g);
            }
            break;
        case DLG_SHOP:
            // Here mode is the number of the contents to load, so it goes to v[0] while the
            // dialog's own mode starts at 0. With mode 0 nothing is loaded and the record stays as
            // it was.
            if (closed && mode != 0) {
                g.LoadShopContents(mode);
                box.v[0] = mode;
                box.mode = 0;
                box.view = 0;
                box.v[2] = 1;
                box.v[17] = 1;
            }
            break;
        case DLG_LEVEL_UP:
            if (closed) {
                NearCharacterWindow(g, box, 20);
                // A copy taken at opening; later changes of statPoints do not reach it by
                // themselves.
                box.v[0] = g.statPoints;
            }
            break;
        case DLG_WAREHOUSE:
            g.FinishTextInput();
            if (closed) {
                // This nested call runs the opening of the bag, its set-up included, before the
                // warehouse itself is placed.
                g.OpenDialog(DLG_INVENTORY, 0, 0, 0, nullptr);
                box.view = 0;
                box.mode = 0;
            }
            break;
        case DLG_MAGIC_SHOP:
            if (closed) {
                box.mode = 0;
                box.view = 0;
            }
            break;
        case DLG_QUANTITY:
            if (closed) {
                box.mode = 1;
                // The opener passes a bag index as mode. It is kept in view, where the release of
                // this dialog finds the item to unlock.
                box.view = mode;
                g.FinishTextInput();
                std::memset(g.quantityText, 0, sizeof g.quantityText);
                // The entry starts out filled with value1, so 25 shows as "25". snprintf cuts what
                // does not fit and still ends the text with a zero.
                std::snprintf(g.quantityText, sizeof g.quantityText, "%d", value1);
                BeginQuantityInput(g);
            } else if (box.mode == 1) {
                // Already open in mode 1: the input is begun again at the dialog's position, and
                // quantityText is not refilled from value1.
                g.FinishTextInput();
                BeginQuantityInput(g);
            }
            break;
        case DLG_TEXT:
            if (closed) {
                if (mode != 0) g.LoadTextDlgContents(mode);
                box.mode = 0;
                box.view = 0;
            }
            break;
        case DLG_NPC_ACTION:
            // The item offered on the previous page is let go; a closed dialog holds none.
            if (g.dialogEnabled[id] && box.mode >= 1 && box.mode <= 3) UnlockBagItem(g, box.v[0]);
            if (closed) {
                box.mode = mode;
                box.view = 0;
                box.v[0] = value1;
                box.v[1] = value2;
                // Zeroes the first six values of the shop's record, among them v[0] and v[2],
                // which the shop's own set-up writes.
                SetSlots(g.dialogs[DLG_SHOP], 0, 5, 0);
            }
            break;
        case DLG_NPC_TALK:
            if (closed) {
                // Wraps rather than overflows for any value the opener passes.
                const int32_t page = static_cast<int32_t>(static_cast<uint32_t>(value1) + NPC_TALK_PAGE_BASE);
                box.mode = mode;
                box.view = 0;
                // The page is kept because the release compares it with SORCERER_TALK_PAGE; v[0]
                // takes what the loader returns.
                box.v[1] = page;
                box.v[0] = g.LoadNpcTalkDlgContents(page);
            }
            break;
        case DLG_AREA_MAP:
            if (closed) {
                box.v[0] = value1;
                box.v[1] = value2;
                box.width = box.height = 290;
            }
            break;
        case DLG_SELL_REPAIR:
            if (closed) {
                box.v[0] = value1;
                box.v[1] = value2;
                box.mode = mode;
                // In mode 2 the dialog takes over the shop's corner and so appears in the same
                // place.
                if (mode == 2) {
                    box.x = g.dialogs[DLG_SHOP].x;
                    box.y = g.dialogs[DLG_SHOP].y;
                }
            }
            break;
        case DLG_FISHING:
        case DLG_SHUTDOWN_NOTICE:
            if (closed) {
                box.mode = mode;
                box.v[0] = value1;
                box.v[1] = value2;
                // Fishing shares these steps with the shutdown notice, but it alone marks a skill
                // as in use; its release clears the mark.
                if (id == DLG_FISHING) g.usingSkill = 1;
            }
            break;
        case DLG_SKILL:
            if (closed) SetUpCrafting(g, box, mode, value1, value2);
            break;
        case DLG_EXCHANGE:
            if (closed) {
                box.mode = mode;
                EmptyExchangeSlots(g);
                // Offers of an earlier exchange are forgotten, so that closing this one releases
                // only the items offered in it.
                for (CExchangeSlot& s : g.exchangeSlots) s.bagIndex = -1;
                // Crafting is closed as well, which unlocks its ingredients and ends the skill
                // before the exchange starts.
                CloseTradeDialogs(g, true);
            }
            break;
        case DLG_QUEST:
        case DLG_PARTY:
            if (closed) {
                box.mode = mode;
                NearCharacterWindow(g, box, 20);
            }
            break;
        case DLG_CRUSADE_ROLE:
            if (closed) {
                box.mode = mode;
                box.x = 440;
                box.y = 125;
                box.v[0] = value1;
            }
            break;
        case DLG_ITEM_UPGRADE:
            if (closed) {
                box.mode = mode;
                // -1 means that no item has been put in yet; the release tests for it before
                // unlocking.
                box.v[0] = -1;
                box.v[14] = 0;
            }
            break;
        case DLG_SLATE_COMBINE:
            if (closed) {
                box.mode = mode;
                box.width = 180;
                box.height = 183;
                box.view = 0;
                SetSlots(box, 0, 5, -1);
                box.text[0] = box.text[1] = box.text[4] = 0;
                CloseTradeDialogs(g, true);
            }
            break;
        case DLG_MAJESTIC_STAT:
            if (closed) {
                box.x = static_cast<int16_t>(g.dialogs[DLG_LEVEL_UP].x + 10);
                box.y = static_cast<int16_t>(g.dialogs[DLG_LEVEL_UP].y + 10);
                box.mode = 0;
                box.view = 0;
                g.usingSkill = 0;
            }
            break;
        case DLG_RESURRECT:
            if (closed) {
                box.x = 185;
                box.y = 100;
                box.mode = 0;
                box.view = 0;
                g.usingSkill = 0;
            }
            break;
        default:
            break;
    }
}

}  // namespace

// With the guild hall at (100, 50) the input begins at (175, 190). The position is worked out at
// the time of the call, so after the dialog has moved the input has to be begun again.
void BeginGuildNameInput(CGame& g) {
    const CDialogBox& box = g.dialogs[DLG_GUILD_HALL];
    g.BeginTextInput(box.x + GUILD_INPUT_X, box.y + GUILD_INPUT_Y, GUILD_INPUT_LENGTH, g.guildName);
}

void BeginQuantityInput(CGame& g) {
    const CDialogBox& box = g.dialogs[DLG_QUANTITY];
    g.BeginTextInput(box.x + QUANTITY_INPUT_X, box.y + QUANTITY_INPUT_Y, QUANTITY_INPUT_LENGTH, g.quantityText);
}

// bagIndex is left alone because the release of DLG_EXCHANGE empties the slots first and then
// still needs the indices to unlock the offered items. A caller that wants them forgotten resets
// them itself, as the exchange set-up does.
void EmptyExchangeSlots(CGame& g) {
    for (CExchangeSlot& s : g.exchangeSlots) {
        s.sprite = s.frame = s.count = s.colour = -1;
        s.endurance = s.maxEndurance = s.specialValue = -1;
        s.attribute = 0;
        std::memset(s.itemName, 0, sizeof s.itemName);
        std::memset(s.ownerName, 0, sizeof s.ownerName);
    }
}

void RunDialogSetup(CGame& g, int id, int32_t mode, int value1, int value2) {
    CDialogBox& box = g.dialogs[id];
    // Read before the steps run and handed on, so that the whole set-up works from one answer even
    // where a step opens or closes other dialogs.
    const bool closed = g.dialogEnabled[id] == 0;
    switch (DialogRouteFor(id).setup) {
        case DialogSetup::Reset:
            g.FinishTextInput();
            if (closed) {
                box.mode = 0;
                box.view = 0;
            }
            break;
        case DialogSetup::ViewFromMode:
            if (closed) box.view = mode;
            break;
        case DialogSetup::Own:
            RunOwnSetup(g, id, closed, mode, value1, value2);
            break;
        case DialogSetup::None:
            break;
    }
}

// The bag items a dialog holds are released only while it is open: a closed record keeps stale
// indices, which may by now name items that another dialog or request holds.
void RunDialogRelease(CGame& g, int id) {
    CDialogBox& box = g.dialogs[id];
    const bool open = g.dialogEnabled[id] != 0;
    switch (id) {
        case DLG_ITEM_DROP_CONFIRM:
        case DLG_SPARE_NOTICE:
            // These two dialogs keep the bag index of their item in view.
            if (open) UnlockBagItem(g, box.view);
            break;
        case DLG_GUILD_HALL:
            if (open && box.mode == 1) g.FinishTextInput();
            // Cleared for a closed dialog too, so that the next opening does not find mode 1 and
            // begin a name entry.
            box.mode = 0;
            break;
        case DLG_SHOP:
            // The loop variable is a reference to the pointer, so setting it to null reaches the
            // array. Without that, a second close would delete the same items twice; deleting null
            // does nothing.
            for (CItem*& item : g.shopItems) {
                delete item;
                item = nullptr;
            }
            // The bag reads v[2] and v[3] of this record for its repair query, so the shop's
            // keeper must not linger there once the shop is closed.
            SetSlots(g.dialogs[DLG_NPC_CONTEXT], 2, 5, 0);
            break;
        case DLG_QUANTITY:
            if (open && box.mode == 1) {
                g.FinishTextInput();
                UnlockBagItem(g, box.view);
            }
            break;
        case DLG_NPC_ACTION:
            if (open && box.mode >= 1 && box.mode <= 3) UnlockBagItem(g, box.v[0]);
            break;
        case DLG_NPC_TALK:
            if (box.v[1] == SORCERER_TALK_PAGE) {
                g.SendRequest(MSG_COMMAND, CMD_SORCERER_TALK_DONE, 0, 0, 0, 0, nullptr, 0);
            }
            break;
        case DLG_FISHING:
            g.usingSkill = 0;
            break;
        case DLG_SKILL:
            if (open) {
                for (int i = 0; i <= 5; ++i) {
                    if (box.v[i] != -1) UnlockBagItem(g, box.v[i]);
                }
            }
            // Outside the test for an open dialog, so the skill ends even when the record was
            // already closed.
            g.usingSkill = 0;
            break;
        case DLG_EXCHANGE:
            EmptyExchangeSlots(g);
            if (open) {
                for (const CExchangeSlot& s : g.exchangeSlots) {
                    if (s.bagIndex >= 0 && s.bagIndex < MAX_BAG_ITEMS && g.itemInUse[s.bagIndex]) {
                        UnlockBagItem(g, s.bagIndex);
                    }
                }
            }
            break;
        case DLG_SELL_LIST:
            for (CSellEntry& e : g.sellList) {
                // This runs for a closed list too. It can be repeated because the entry is set to
                // -1 right after, so a second release finds nothing to unlock.
                if (e.bagIndex != -1) UnlockBagItem(g, e.bagIndex);
                e.bagIndex = -1;
                e.amount = 0;
            }
            break;
        case DLG_ITEM_UPGRADE:
            if (open && box.v[0] != -1) UnlockBagItem(g, box.v[0]);
            break;
        case DLG_SLATE_COMBINE:
            for (int i = 0; i <= 3; ++i) {
                if (box.v[i] != -1) UnlockBagItem(g, box.v[i]);
            }
            std::memset(box.text, 0, sizeof box.text);
            // The indices are wiped after unlocking. This release does not ask whether the dialog
            // is open, so a second run has to find -1 rather than items that may be in use
            // elsewhere by then.
            SetSlots(box, 0, 5, -1);
            SetSlots(box, 8, 13, -1);
            box.v[14] = box.v[15] = 0;
            break;
        case DLG_MAJESTIC_STAT:
            for (int& choice : g.majesticStatChoices) choice = 0;
            break;
        case DLG_ITEM_FUSION:
            // -1 needs no test here, since UnlockBagItem ignores it.
            UnlockBagItem(g, box.v[0]);
            UnlockBagItem(g, box.v[1]);
            box.v[0] = box.v[1] = -1;
            box.mode = 0;
            break;
        default:
            break;
    }
}
