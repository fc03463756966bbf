// The dialog records of the in-game interface and their ids.
#pragma once
#include <cstdint>

// One dialog's record; every dialog gives the value slots its own meaning (-1 marks an empty
// item slot in the dialogs that hold items).
struct CDialogBox {
    int32_t v[18];
    int16_t x;
    int16_t y;
    int16_t width;   // of the area that catches the mouse
    int16_t height;
    int16_t view;    // scroll row, page or held item; 0 when a closed dialog is opened
    char text[128];  // handed to the dialog when it is opened
    int8_t mode;     // sub-page or state
    int32_t scrollGrab;  // 1 while the scroll bar is held
};

// Record k belongs to dialog id k; id 0 is never used.
constexpr int DIALOG_COUNT = 61;
// Draw-order entries 0..58 hold the open dialogs; 59 and 60 the two panels.
constexpr int DIALOG_ORDER_OPEN_LAST = 58;
constexpr int DIALOG_ORDER_ICON_PANEL = 59;
constexpr int DIALOG_ORDER_GAUGE_PANEL = 60;

constexpr int DLG_CHARACTER = 1;
constexpr int DLG_INVENTORY = 2;
constexpr int DLG_MAGIC = 3;
constexpr int DLG_ITEM_DROP_CONFIRM = 4;
constexpr int DLG_SPARE_NOTICE = 5;
constexpr int DLG_BATTLE_AREA = 6;
constexpr int DLG_GUILD_HALL = 7;
constexpr int DLG_GUILD_NOTICE = 8;
constexpr int DLG_GUIDE_MAP = 9;
constexpr int DLG_CHAT_LOG = 10;
constexpr int DLG_SHOP = 11;
constexpr int DLG_LEVEL_UP = 12;
constexpr int DLG_CITY_HALL = 13;
constexpr int DLG_WAREHOUSE = 14;
constexpr int DLG_SKILL_LIST = 15;
constexpr int DLG_MAGIC_SHOP = 16;
constexpr int DLG_QUANTITY = 17;
constexpr int DLG_TEXT = 18;
constexpr int DLG_SYSTEM_MENU = 19;
constexpr int DLG_NPC_ACTION = 20;
constexpr int DLG_NPC_TALK = 21;
constexpr int DLG_AREA_MAP = 22;
constexpr int DLG_SELL_REPAIR = 23;
constexpr int DLG_FISHING = 24;
constexpr int DLG_SHUTDOWN_NOTICE = 25;
constexpr int DLG_SKILL = 26;
constexpr int DLG_EXCHANGE = 27;
constexpr int DLG_QUEST = 28;
constexpr int DLG_GAUGE_PANEL = 29;
constexpr int DLG_ICON_PANEL = 30;
constexpr int DLG_SELL_LIST = 31;
constexpr int DLG_PARTY = 32;
constexpr int DLG_CRUSADE_ROLE = 33;
constexpr int DLG_ITEM_UPGRADE = 34;
constexpr int DLG_HELP_MENU = 35;
constexpr int DLG_COMMANDER = 36;
constexpr int DLG_CONSTRUCTOR = 37;
constexpr int DLG_SOLDIER = 38;
constexpr int DLG_NPC_CONTEXT = 39;
constexpr int DLG_SLATE_COMBINE = 40;
constexpr int DLG_EXCHANGE_CONFIRM = 41;
constexpr int DLG_MAJESTIC_STAT = 42;
constexpr int DLG_RESURRECT = 50;
constexpr int DLG_WAR_NPC = 51;
constexpr int DLG_SETTINGS = 55;
constexpr int DLG_ITEM_FUSION = 56;
constexpr int DLG_SERVER_PANEL = 57;

// The default rectangle of one dialog, as the game object's constructor writes it.
struct DialogDefault {
    uint8_t id;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
};
extern const DialogDefault kDialogDefaults[];
extern const int kDialogDefaultCount;
