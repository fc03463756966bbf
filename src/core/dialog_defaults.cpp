// The default rectangles and value slots of the dialog records.
#include <cstring>
#include "core/game.h"

// Ids not listed (0, 43..49, 52..54, 58..60) are unused; their records stay zero.
const DialogDefault kDialogDefaults[] = {
    {DLG_CHARACTER, 110, 90, 270, 376},
    {DLG_INVENTORY, 460, 270, 225, 185},
    {DLG_MAGIC, 417, 117, 258, 328},
    {DLG_ITEM_DROP_CONFIRM, 80, 60, 270, 105},
    {DLG_SPARE_NOTICE, 80, 60, 310, 170},
    {DLG_BATTLE_AREA, 80, 60, 310, 170},
    {DLG_GUILD_HALL, 417, 117, 258, 339},
    {DLG_GUILD_NOTICE, 417, 117, 295, 346},
    {DLG_GUIDE_MAP, 671, 0, 128, 128},
    {DLG_CHAT_LOG, 215, 393, 364, 162},
    {DLG_SHOP, 150, 110, 258, 339},
    {DLG_LEVEL_UP, 80, 60, 258, 339},
    {DLG_CITY_HALL, 417, 117, 258, 339},
    {DLG_WAREHOUSE, 140, 110, 258, 339},
    {DLG_SKILL_LIST, 417, 117, 258, 339},
    {DLG_MAGIC_SHOP, 110, 90, 304, 328},
    {DLG_QUANTITY, 80, 60, 215, 87},
    {DLG_TEXT, 100, 125, 258, 339},
    {DLG_SYSTEM_MENU, 417, 167, 258, 268},
    {DLG_NPC_ACTION, 317, 117, 252, 87},
    {DLG_NPC_TALK, 417, 117, 258, 339},
    {DLG_AREA_MAP, 416, 148, 270, 346},
    {DLG_SELL_REPAIR, 417, 117, 258, 339},
    {DLG_FISHING, 273, 301, 263, 100},
    {DLG_SHUTDOWN_NOTICE, 242, 100, 315, 171},
    {DLG_SKILL, 180, 120, 258, 339},
    {DLG_EXCHANGE, 180, 90, 520, 357},
    {DLG_QUEST, 80, 60, 258, 339},
    {DLG_GAUGE_PANEL, 0, 434, 157, 53},
    {DLG_ICON_PANEL, 0, 548, 799, 52},
    {DLG_SELL_LIST, 250, 130, 258, 339},
    {DLG_PARTY, 80, 60, 258, 339},
    {DLG_CRUSADE_ROLE, 440, 125, 258, 339},
    {DLG_ITEM_UPGRADE, 140, 110, 258, 339},
    {DLG_HELP_MENU, 438, 125, 258, 339},
    {DLG_COMMANDER, 100, 80, 310, 386},
    {DLG_CONSTRUCTOR, 100, 80, 310, 386},
    {DLG_SOLDIER, 100, 80, 310, 386},
    {DLG_NPC_CONTEXT, 80, 60, 291, 413},
    {DLG_SLATE_COMBINE, 180, 120, 258, 339},
    {DLG_EXCHANGE_CONFIRM, 365, 260, 270, 105},
    {DLG_MAJESTIC_STAT, 80, 60, 258, 339},
    {DLG_RESURRECT, 265, 160, 270, 105},
    {DLG_WAR_NPC, 417, 117, 258, 339},
    {DLG_SETTINGS, 310, 140, 340, 320},
    {DLG_ITEM_FUSION, 310, 120, 340, 300},
    {DLG_SERVER_PANEL, 280, 110, 400, 200},
};
// The header declares the table without a size, so the row count is worked out here, where sizeof
// sees the whole array of 47 rows.
const int kDialogDefaultCount = static_cast<int>(sizeof kDialogDefaults / sizeof kDialogDefaults[0]);

// Runs from the constructor and counts on CGame's zero-filled allocation for the fields it does
// not write. It clears the whole draw order, the two panel entries included, so PlacePanelDialogs
// has to come after it.
void CGame::InitDialogDefaults() {
    std::memset(dialogOrder, 0, sizeof dialogOrder);
    for (const DialogDefault& d : kDialogDefaults) {
        // The row's id picks the record, not its place in the table, so rows can be reordered
        // freely, but an id must stay within the dialogs array.
        CDialogBox& box = dialogs[d.id];
        box.x = d.x;
        box.y = d.y;
        box.width = d.width;
        box.height = d.height;
    }
    // ResetSession clears v[17], view and scrollGrab but not this slot, so a value changed later
    // is not put back by a session reset.
    dialogs[DLG_WAREHOUSE].v[0] = 13;
    // Both item slots of the fusion dialog start empty.
    dialogs[DLG_ITEM_FUSION].v[0] = -1;
    dialogs[DLG_ITEM_FUSION].v[1] = -1;
}

// These two entries lie above the range 0 to 58 that ResetSession clears, so the panels, once
// placed, stay in the draw order through a reset.
void CGame::PlacePanelDialogs() {
    dialogOrder[DIALOG_ORDER_ICON_PANEL] = DLG_ICON_PANEL;
    dialogOrder[DIALOG_ORDER_GAUGE_PANEL] = DLG_GAUGE_PANEL;
}
