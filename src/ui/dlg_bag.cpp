// The bag dialog: the item pictures, the upgrade and manufacture buttons, item use by double
// click, placing an item by dropping it, and the gate every use, drop or hand-over passes first.
#include <cstring>
#include "world/owner_types.h"
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "platform/sprite.h"
#include "ui/item_picture.h"

namespace {
// The dialogs of an unfinished item transaction.
constexpr int TRANSACTION_DIALOGS[] = {DLG_QUANTITY, DLG_NPC_ACTION, DLG_SELL_REPAIR, DLG_SKILL,
                                       DLG_EXCHANGE, DLG_SELL_LIST, DLG_ITEM_DROP_CONFIRM};
constexpr int PROPHECY_SLATE_FRAME = 155;
constexpr int BAG_SPRITE = 67;
// Added to an item's sprite number to find its picture: sprite 6 is looked up in slot 306.
constexpr int ITEM_PICTURE_BASE = 300;
constexpr int AREA_X = 32;  // the item area's origin in the dialog
constexpr int AREA_Y = 44;
constexpr int SKILL_ALCHEMY = 12;
constexpr int SKILL_MANUFACTURING = 13;
constexpr int ANVIL_FRAME = 113;
// In milliseconds, matching the 10 seconds named in the refusal.
constexpr uint32_t SCROLL_DAMAGE_DELAY = 10000;

// The edges count as inside, so x from 23 to 76 covers 54 pixels.
bool Inside(int px, int py, int x1, int y1, int x2, int y2) { return px >= x1 && px <= x2 && py >= y1 && py <= y2; }
// The two button rectangles are relative to the dialog's corner and serve both the highlight and
// the click. The drawing code repeats their left and top values, so a button that moves has to be
// changed there as well.
bool OnUpgradeButton(int rx, int ry) { return Inside(rx, ry, 23, 172, 76, 184); }
bool OnManufactureButton(int rx, int ry) { return Inside(rx, ry, 140, 172, 212, 184); }

bool UsesWeaponTables(const CItem& item) {
    return item.equipPos == EQUIP_SHIELD || item.equipPos == EQUIP_WEAPON || item.equipPos == EQUIP_TWO_HANDED;
}
bool IsStack(const CItem& item) { return item.kind == ITEMKIND_STACK || item.kind == ITEMKIND_STACK_USE; }
bool IsScroll(const CItem& item) { return item.sprite == 6 && (item.frame == 9 || item.frame == 89); }

void ClickSound(CGame& game) { game.PlaySoundEffect('E', 14, 5, 0); }

// The common refusals of items that need free hands and no skill action; true when refused.
bool RefusedBusy(CGame& game) {
    if (game.HandsBusy()) {
        ui::DialogLine(game, "Your hands should be free to use this item.");
        return true;
    }
    if (game.usingSkill == 1) {
        ui::DialogLine(game, "You are already using another skill.");
        return true;
    }
    return false;
}
}  // namespace

// Returns 1 when the item may be used. The index and null tests must come first, because the frame
// is read through the pointer afterwards. The first two lines refuse silently; the later refusals
// tell the player why.
int CGame::CanUseBagItem(int bagIndex) {
    if (bagIndex < 0 || bagIndex >= MAX_BAG_ITEMS || !bagItems[bagIndex]) return 0;
    if (motionCommand < 0 || teleportPending == 1 || itemInUse[bagIndex]) return 0;
    if (bagItems[bagIndex]->frame == PROPHECY_SLATE_FRAME && slateActive == 1) {
        // The map only selects the wording; the slate is refused either way.
        bool slateMap = mapIndex == 35 || mapIndex == 36 || mapIndex == 37;
        PushEventLine(slateMap ? "You cannot use it right here." : "You're already using another slate.", 10, 1);
        return 0;
    }
    // One open dialog from the list is enough to refuse, whether or not it holds this item.
    for (int id : TRANSACTION_DIALOGS) {
        if (dialogEnabled[id]) {
            PushEventLine("Item transaction not finished.", 10, 1);
            return 0;
        }
    }
    return 1;
}

void CGame::DlgBoxDraw_InventoryDlg(int mouseX, int mouseY) {
    const int x = dialogs[DLG_INVENTORY].x, y = dialogs[DLG_INVENTORY].y;
    DrawInterfaceSprite(BAG_SPRITE, x, y, 0, 0, 0);
    // Later entries are painted over earlier ones. The double click walks the same array
    // backwards, so it finds the item that lies on top.
    for (uint8_t index : bagDrawOrder) {
        // An entry of MAX_BAG_ITEMS or more names no slot, and a valid one may name an empty slot;
        // both are skipped before the other arrays are indexed.
        if (index >= MAX_BAG_ITEMS || !bagItems[index]) continue;
        // dragKind 2 means that dragId is a bag index; the item being dragged is not painted in
        // its old place.
        if (dragKind == 2 && dragId == index) continue;
        if (itemEquipped[index]) continue;
        const CItem& item = *bagItems[index];
        CSprite** slot = SpriteSlot(ITEM_PICTURE_BASE + item.sprite);
        ui::DrawItemPicture(*this, slot ? *slot : nullptr, x + AREA_X + item.bagX, y + AREA_Y + item.bagY, item.frame,
                            itemInUse[index] != 0, item.colour, UsesWeaponTables(item));
        if (IsStack(item)) {
            FormatThousands(item.count);
            // FormatThousands leaves its text in textBuffer. 39 and 51 are the item area's origin
            // plus 7, so the count starts 7 pixels right of and below the item's position.
            DrawUiTextShadowed(x + 39 + item.bagX, y + 51 + item.bagY, textBuffer, 200, 200, 200);
        }
    }
    if (OnUpgradeButton(mouseX - x, mouseY - y)) DrawInterfaceSprite(BAG_SPRITE, x + 23, y + 172, 1, 0, 0);
    if (OnManufactureButton(mouseX - x, mouseY - y)) DrawInterfaceSprite(BAG_SPRITE, x + 140, y + 172, 2, 0, 0);
}

void CGame::DlgBoxClick_InventoryDlg(int mouseX, int mouseY) {
    // With the dialog at (400, 200), a click at (430, 378) becomes (30, 178), which lies in 23..76
    // by 172..184 and so opens the upgrade dialog.
    const int rx = mouseX - dialogs[DLG_INVENTORY].x, ry = mouseY - dialogs[DLG_INVENTORY].y;
    if (OnUpgradeButton(rx, ry)) {
        OpenDialog(DLG_ITEM_UPGRADE, 5, 0, 0, nullptr);
        ClickSound(*this);
        return;
    }
    if (!OnManufactureButton(rx, ry)) return;
    if (skillMastery[SKILL_MANUFACTURING] == 0) {
        ui::DialogLine(*this, "To manufacture item, skill of manufacturing weapon-armor need to be learned.");
        ui::DialogLine(*this, "The manufacturing manual is purchasable in Blacksmith.");
        ClickSound(*this);
        return;
    }
    // The button asks about the skill in use before the hands, unlike the tools.
    if (usingSkill == 1) {
        ui::DialogLine(*this, "You are already using another skill.");
        return;
    }
    if (HandsBusy()) {
        ui::DialogLine(*this, "Your hands should be free to use this item.");
        return;
    }
    bool anvil = false;
    // One anvil with endurance left is enough. The anvil is looked for across the whole bag, since
    // the button, unlike a double click on the tool, names no item.
    for (const CItem* item : bagItems) {
        if (item && item->kind == ITEMKIND_TOOL && item->frame == ANVIL_FRAME && item->endurance > 0) anvil = true;
    }
    if (anvil) {
        // Mode 3 is the recipe page, the same one a double click on the anvil opens.
        OpenDialog(DLG_SKILL, 3, 0, 0, nullptr);
        ui::DialogLine(*this, "Using a manufacturing skill...");
    } else {
        ui::DialogLine(*this, "You need Smiths Anvil to manufacture item. It is purchasable in Blacksmith.");
    }
    ClickSound(*this);
}

void CGame::DlgBoxDblClick_InventoryDlg(int mouseX, int mouseY) {
    // Set below when an item that must be waited for is used; until it is cleared, a double click
    // does nothing but show this line.
    if (itemUsePending == 1) {
        ui::DialogLine(*this, "You can use after using the other item.");
        return;
    }
    const int x = dialogs[DLG_INVENTORY].x, y = dialogs[DLG_INVENTORY].y;
    int index = -1;
    // Goes from the topmost item down and stops at the first hit, because index is then no longer
    // negative.
    for (int k = MAX_BAG_ITEMS - 1; k >= 0 && index < 0; --k) {
        const uint8_t i = bagDrawOrder[k];
        if (i >= MAX_BAG_ITEMS || !bagItems[i] || itemInUse[i] || itemEquipped[i]) continue;
        CSprite** slot = SpriteSlot(ITEM_PICTURE_BASE + bagItems[i]->sprite);
        if (!slot || !*slot) continue;
        CSprite& s = **slot;
        const int frame = bagItems[i]->frame;
        // The frame is checked before ComputeFrameRect is asked for it; an item without a loaded
        // picture or with a frame outside it cannot be hit.
        if (frame < 0 || frame >= s.frameCount) continue;
        s.ComputeFrameRect(x + AREA_X + bagItems[i]->bagX, y + AREA_Y + bagItems[i]->bagY, frame);
        const RECT& r = s.lastRect;
        // The edges do not count: a rectangle from 100 to 132 is hit from 101 to 131.
        if (mouseX > r.left && mouseX < r.right && mouseY > r.top && mouseY < r.bottom) index = i;
    }
    if (index < 0) return;
    RaiseBagItem(index);
    CItem* item = bagItems[index];
    char name[ITEM_TEXT_SIZE];
    ui::ItemDisplayName(*this, item, name);

    // With a blacksmith's shop open and the sell and repair dialog closed, a double click on
    // equipment asks about its repair. The return below keeps the same click from also putting the
    // item on.
    if (dialogEnabled[DLG_SHOP] && !dialogEnabled[DLG_SELL_REPAIR] &&
        dialogs[DLG_NPC_CONTEXT].v[2] == OWNER_BLACKSMITH_KEEPER && item->equipPos != EQUIP_NONE) {
        SendRequest(MSG_COMMAND, CMD_REPAIR_QUERY, 0, index, OWNER_BLACKSMITH_KEEPER, 0, item->name,
                    dialogs[DLG_NPC_CONTEXT].v[3]);
        return;
    }

    switch (item->kind) {
        case ITEMKIND_USE:
        case ITEMKIND_USE_NOW:
        case ITEMKIND_STACK_USE:
        case ITEMKIND_EAT:
            if (!CanUseBagItem(index)) return;
            // Damage at 50000 and a click at 57000 leave 7000, which is below 10000 and refused;
            // from 60000 on the scroll works.
            if (IsScroll(*item) && gameFrameTime - lastDamageTime < SCROLL_DAMAGE_DELAY) {
                ui::DialogLine(*this, "Item %s: Scrolls cannot be used until 10 seconds after taking damage.", item);
                return;
            }
            SendRequest(MSG_COMMAND, CMD_USE_ITEM, 0, index, 0, 0, nullptr, 0);
            // These two kinds lock the item and hold back further double clicks. The other two
            // kinds of this case set neither flag, so they can be used again at once.
            if (item->kind == ITEMKIND_USE || item->kind == ITEMKIND_EAT) {
                itemInUse[index] = 1;
                itemUsePending = 1;
            }
            break;
        case ITEMKIND_USE_AT_CELL:
        case ITEMKIND_USE_ON_ITEM:
            if (RefusedBusy(*this)) return;
            if (item->endurance == 0) {
                ui::DialogLine(*this, "You can't use this item because it is exhausted.");
            } else {
                // Nothing is sent yet: the bag index waits in targetAction until the player has
                // picked a target.
                targetMode = 1;
                targetAction = index;
                ui::DialogLine(*this,
                               item->kind == ITEMKIND_USE_AT_CELL ? "Item %s: Select a position which you want to use."
                                                                  : "Item %s: Select an item which you want to use.",
                               item);
            }
            break;
        case ITEMKIND_TOOL:
            if (RefusedBusy(*this)) return;
            if (item->endurance == 0) {
                ui::DialogLine(*this, "You can't use this item because it is exhausted.");
            } else if (item->frame == 0) {
                OpenDialog(DLG_SKILL, 7, 0, 0, nullptr);
                ui::DialogLine(*this, "Initiating item Crafting...");
            } else if (item->frame == 55) {
                if (skillMastery[SKILL_ALCHEMY]) {
                    OpenDialog(DLG_SKILL, 1, 0, 0, nullptr);
                    ui::DialogLine(*this, "Using alchemy skill...");
                } else {
                    ui::DialogLine(*this, "You should learn alchemy skill to use this item.");
                }
            } else if (item->frame == ANVIL_FRAME) {
                if (skillMastery[SKILL_MANUFACTURING]) {
                    OpenDialog(DLG_SKILL, 3, 0, 0, nullptr);
                    ui::DialogLine(*this, "Using a manufacturing skill...");
                } else {
                    ui::DialogLine(*this, "You should learn manufacturing skill to use this item..");
                }
            } else if (item->frame >= 151 && item->frame <= 154) {
                OpenDialog(DLG_SLATE_COMBINE, 1, 0, 0, nullptr);
            }
            break;
        default:
            break;
    }

    // An open crafting dialog takes the item as if it were dropped on it.
    for (int mode : {1, 4, 7}) {
        if (dialogEnabled[DLG_SKILL] && dialogs[DLG_SKILL].mode == mode) {
            // The drop handler takes no arguments and learns the item from dragKind and dragId.
            // They are lent to it and then put back, so that a drag in progress is not lost.
            const uint8_t keptKind = dragKind;
            const int16_t keptId = dragId;
            dragKind = 2;
            dragId = static_cast<int16_t>(index);
            DlgBoxDrop_SkillDlg();
            dragKind = keptKind;
            dragId = keptId;
        }
    }

    // The slot is read and tested again, since a drop handler may have run in between. Equipment
    // is put on by the character dialog's drop handler, as if it had been dragged there.
    if (bagItems[index] && bagItems[index]->kind == ITEMKIND_EQUIP) {
        dragKind = 2;
        dragId = static_cast<int16_t>(index);
        DlgBoxDrop_CharacterDlg();
        dragKind = 0;
        dragId = 0;
    }
}

void CGame::DlgBoxDrop_InventoryDlg(int mouseX, int mouseY) {
    const int i = dragId;
    if (motionCommand < 0 || i < 0 || i >= MAX_BAG_ITEMS || !bagItems[i]) return;
    // Dropping a worn item into the bag takes it off, which is refused while a skill is in use.
    if (itemEquipped[i] && usingSkill == 1) {
        ui::DialogLine(*this, "You can't release equipment while using current skill.");
        return;
    }
    if (itemInUse[i]) return;
    CItem& held = *bagItems[i];
    // Subtracting the grab offset keeps the item under the cursor where it was gripped. With the
    // mouse at 500, the dialog at 400 and a grab offset of 10, bx is 500 - 400 - 10 - 32 = 58.
    int bx = mouseX - dialogs[DLG_INVENTORY].x - grabOffsetX - AREA_X;
    int by = mouseY - dialogs[DLG_INVENTORY].y - grabOffsetY - AREA_Y;
    // Held to 0..170 across and -10..95 down, so an item dropped at the rim stays within reach: a
    // bx of 200 becomes 170.
    bx = bx < 0 ? 0 : bx > 170 ? 170 : bx;
    by = by < -10 ? -10 : by > 95 ? 95 : by;
    held.bagX = static_cast<int16_t>(bx);
    held.bagY = static_cast<int16_t>(by);
    if (shiftHeld) {
        char heldName[ITEM_NAME_SIZE];
        std::memcpy(heldName, held.name, sizeof heldName);
        // With shift held, the items of the same name are gathered at the drop point, with one
        // message for each. The held item matches its own name and is sent here too, so the single
        // message is left to the other branch.
        for (int k = MAX_BAG_ITEMS - 1; k >= 0; --k) {
            const uint8_t j = bagDrawOrder[k];
            if (j >= MAX_BAG_ITEMS || !bagItems[j]) continue;
            if (std::strncmp(bagItems[j]->name, heldName, 20) != 0) continue;
            bagItems[j]->bagX = held.bagX;
            bagItems[j]->bagY = held.bagY;
            SendRequest(MSG_ITEM_POSITION, 0, j, bx, by, 0, nullptr, 0);
        }
    } else {
        SendRequest(MSG_ITEM_POSITION, 0, i, bx, by, 0, nullptr, 0);
    }
    // Comes after the new position is stored, because the bag does not draw a worn item; once
    // released, it appears where it was dropped.
    if (itemEquipped[i]) ReleaseEquippedItem(i);
}
