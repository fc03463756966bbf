// The route table of the dialogs: handlers, set-up kind, press and right-press rules by id.
#include "ui/dialog_routes.h"
#include <array>

namespace {

using G = CGame;
using S = DialogSetup;
using R = RightPress;

// Left, right, top and bottom in pixels from the dialog's corner, edges included. For a dialog at
// 100,50 the strip covers x 340 to 360 and y 90 to 370. The warehouse, skill list, text and NPC
// talk rows share it, so a change here moves the grab area of them all.
constexpr ScrollStrip LIST_STRIP = {240, 260, 40, 320};

// Row order is free, since RoutesById places rows by id, but the fields inside a row must follow
// their declaration order in DialogRoute, and a field left out takes its default there. Keep
// stripCount equal to the strips listed, because the hit test loops up to it. On a left press the
// press handler runs first, and a nonzero result skips both the strips and the drag. A row with
// drags set to false still takes presses and clicks; it just cannot be moved. A draw handler's
// wrapper type decides which of cursor, wheel and button it receives, so the wrapper must match
// the method's parameters.
const DialogRoute kRoutes[] = {
    {.id = DLG_CHARACTER,
     .draw = DrawAtCursor{&G::DlgBoxDraw_CharacterDlg},
     .click = &G::DlgBoxClick_CharacterDlg,
     .dblClick = &G::DlgBoxDblClick_CharacterDlg,
     .drop = DropPlain{&G::DlgBoxDrop_CharacterDlg},
     .press = &G::DlgBoxPress_CharacterDlg},
    {.id = DLG_INVENTORY,
     .draw = DrawAtCursor{&G::DlgBoxDraw_InventoryDlg},
     .click = &G::DlgBoxClick_InventoryDlg,
     .dblClick = &G::DlgBoxDblClick_InventoryDlg,
     .drop = DropAtCursor{&G::DlgBoxDrop_InventoryDlg},
     .press = &G::DlgBoxPress_InventoryDlg},
    {.id = DLG_MAGIC, .draw = DrawWithWheel{&G::DlgBoxDraw_MagicDlg}, .click = &G::DlgBoxClick_MagicDlg, .setup = S::None},
    {.id = DLG_ITEM_DROP_CONFIRM,
     .draw = DrawAtCursor{&G::DlgBoxDraw_ItemDropConfirmDlg},
     .click = &G::DlgBoxClick_ItemDropConfirmDlg,
     .setup = S::ViewFromMode},
    {.id = DLG_SPARE_NOTICE, .click = &G::DlgBoxClick_SpareNoticeDlg, .setup = S::ViewFromMode, .rightPress = R::Stays},
    {.id = DLG_BATTLE_AREA,
     .draw = DrawAtCursor{&G::DlgBoxDraw_BattleAreaDlg},
     .click = &G::DlgBoxClick_BattleAreaDlg,
     .setup = S::ViewFromMode,
     .rightPress = R::Stays},
    {.id = DLG_GUILD_HALL,
     .draw = DrawAtCursor{&G::DlgBoxDraw_GuildHallDlg},
     .click = &G::DlgBoxClick_GuildHallDlg,
     .setup = S::Own},
    {.id = DLG_GUILD_NOTICE,
     .draw = DrawAtCursor{&G::DlgBoxDraw_GuildNoticeDlg},
     .click = &G::DlgBoxClick_GuildNoticeDlg,
     .rightPress = R::Stays},
    {.id = DLG_GUIDE_MAP, .draw = DrawWithButton{&G::DlgBoxDraw_GuideMapDlg}, .dblClick = &G::DlgBoxDblClick_GuideMapDlg},
    {.id = DLG_CHAT_LOG,
     .draw = DrawWithWheelAndButton{&G::DlgBoxDraw_ChatLogDlg},
     .stripCount = 1,
     .strips = {{340, 360, 22, 138}}},
    {.id = DLG_SHOP,
     .draw = DrawWithWheelAndButton{&G::DlgBoxDraw_ShopDlg},
     .click = &G::DlgBoxClick_ShopDlg,
     .setup = S::Own,
     .stripCount = 1,
     .strips = {{240, 260, 20, 330}},
     .stripsOnlyInMode0 = true},
    {.id = DLG_LEVEL_UP,
     .draw = DrawAtCursor{&G::DlgBoxDraw_LevelUpDlg},
     .click = &G::DlgBoxClick_LevelUpDlg,
     .setup = S::Own,
     .rightPress = R::Stays},
    {.id = DLG_CITY_HALL, .draw = DrawAtCursor{&G::DlgBoxDraw_CityHallDlg}, .click = &G::DlgBoxClick_CityHallDlg},
    {.id = DLG_WAREHOUSE,
     .draw = DrawWithWheelAndButton{&G::DlgBoxDraw_WarehouseDlg},
     .click = &G::DlgBoxClick_WarehouseDlg,
     .drop = DropAtCursor{&G::DlgBoxDrop_WarehouseDlg},
     .setup = S::Own,
     .stripCount = 1,
     .strips = {LIST_STRIP}},
    {.id = DLG_SKILL_LIST,
     .draw = DrawWithWheelAndButton{&G::DlgBoxDraw_SkillListDlg},
     .click = &G::DlgBoxClick_SkillListDlg,
     .setup = S::None,
     .stripCount = 1,
     .strips = {LIST_STRIP}},
    {.id = DLG_MAGIC_SHOP,
     .draw = DrawWithWheel{&G::DlgBoxDraw_MagicShopDlg},
     .click = &G::DlgBoxClick_MagicShopDlg,
     .setup = S::Own},
    {.id = DLG_QUANTITY, .draw = DrawPlain{&G::DlgBoxDraw_QuantityDlg}, .setup = S::Own},
    {.id = DLG_TEXT,
     .draw = DrawWithWheelAndButton{&G::DlgBoxDraw_TextDlg},
     .click = &G::DlgBoxClick_TextDlg,
     .setup = S::Own,
     .stripCount = 1,
     .strips = {LIST_STRIP}},
    {.id = DLG_SYSTEM_MENU,
     .draw = DrawWithButton{&G::DlgBoxDraw_SystemMenuDlg},
     .click = &G::DlgBoxClick_SystemMenuDlg,
     .setup = S::None,
     .stripCount = 2,
     .strips = {{126, 238, 122, 138}, {126, 238, 139, 155}}},
    {.id = DLG_NPC_ACTION,
     .draw = DrawAtCursor{&G::DlgBoxDraw_NpcActionDlg},
     .click = &G::DlgBoxClick_NpcActionDlg,
     .setup = S::Own},
    {.id = DLG_NPC_TALK,
     .draw = DrawWithButton{&G::DlgBoxDraw_NpcTalkDlg},
     .click = &G::DlgBoxClick_NpcTalkDlg,
     .setup = S::Own,
     .stripCount = 1,
     .strips = {LIST_STRIP}},
    {.id = DLG_AREA_MAP, .draw = DrawPlain{&G::DlgBoxDraw_AreaMapDlg}, .setup = S::Own},
    {.id = DLG_SELL_REPAIR,
     .draw = DrawAtCursor{&G::DlgBoxDraw_SellRepairDlg},
     .click = &G::DlgBoxClick_SellRepairDlg,
     .setup = S::Own,
     .rightPress = R::StaysFromMode3},
    {.id = DLG_FISHING,
     .draw = DrawAtCursor{&G::DlgBoxDraw_FishingDlg},
     .click = &G::DlgBoxClick_FishingDlg,
     .setup = S::Own,
     .rightPress = R::Stays},
    {.id = DLG_SHUTDOWN_NOTICE,
     .draw = DrawAtCursor{&G::DlgBoxDraw_ShutdownNoticeDlg},
     .click = &G::DlgBoxClick_ShutdownNoticeDlg,
     .setup = S::Own},
    {.id = DLG_SKILL,
     .draw = DrawWithWheelAndButton{&G::DlgBoxDraw_SkillDlg},
     .click = &G::DlgBoxClick_SkillDlg,
     .drop = DropPlain{&G::DlgBoxDrop_SkillDlg},
     .press = &G::DlgBoxPress_SkillDlg,
     .setup = S::Own},
    {.id = DLG_EXCHANGE,
     .draw = DrawAtCursor{&G::DlgBoxDraw_ExchangeDlg},
     .click = &G::DlgBoxClick_ExchangeDlg,
     .drop = DropAtCursor{&G::DlgBoxDrop_ExchangeDlg},
     .setup = S::Own,
     .rightPress = R::Stays},
    {.id = DLG_QUEST, .draw = DrawAtCursor{&G::DlgBoxDraw_QuestDlg}, .click = &G::DlgBoxClick_QuestDlg, .setup = S::Own},
    {.id = DLG_GAUGE_PANEL, .draw = DrawPlain{&G::DlgBoxDraw_GaugePanelDlg}},
    {.id = DLG_ICON_PANEL,
     .draw = DrawAtCursor{&G::DlgBoxDraw_IconPanelDlg},
     .click = &G::DlgBoxClick_IconPanelDlg,
     .drop = DropAtCursor{&G::DlgBoxDrop_IconPanelDlg}},
    {.id = DLG_SELL_LIST,
     .draw = DrawAtCursor{&G::DlgBoxDraw_SellListDlg},
     .click = &G::DlgBoxClick_SellListDlg,
     .drop = DropAtCursor{&G::DlgBoxDrop_SellListDlg}},
    {.id = DLG_PARTY,
     .draw = DrawAtCursor{&G::DlgBoxDraw_PartyDlg},
     .click = &G::DlgBoxClick_PartyDlg,
     .setup = S::Own,
     .rightPress = R::StaysInModes1And3},
    {.id = DLG_CRUSADE_ROLE,
     .draw = DrawAtCursor{&G::DlgBoxDraw_CrusadeRoleDlg},
     .click = &G::DlgBoxClick_CrusadeRoleDlg,
     .setup = S::Own,
     .rightPress = R::Stays},
    {.id = DLG_ITEM_UPGRADE,
     .draw = DrawAtCursor{&G::DlgBoxDraw_ItemUpgradeDlg},
     .click = &G::DlgBoxClick_ItemUpgradeDlg,
     .drop = DropPlain{&G::DlgBoxDrop_ItemUpgradeDlg},
     .setup = S::Own,
     // The page that waits for the server's verdict has no button: the right press leaves it.
     .rightPress = R::ClosesOnlyInMode2},
    {.id = DLG_HELP_MENU, .draw = DrawAtCursor{&G::DlgBoxDraw_HelpMenuDlg}, .click = &G::DlgBoxClick_HelpMenuDlg},
    {.id = DLG_COMMANDER, .draw = DrawAtCursor{&G::DlgBoxDraw_CommanderDlg}, .click = &G::DlgBoxClick_CommanderDlg},
    {.id = DLG_CONSTRUCTOR,
     .draw = DrawAtCursor{&G::DlgBoxDraw_ConstructorDlg},
     .click = &G::DlgBoxClick_ConstructorDlg},
    {.id = DLG_SOLDIER, .draw = DrawAtCursor{&G::DlgBoxDraw_SoldierDlg}, .click = &G::DlgBoxClick_SoldierDlg},
    {.id = DLG_NPC_CONTEXT, .drags = false},
    {.id = DLG_SLATE_COMBINE,
     .draw = DrawAtCursor{&G::DlgBoxDraw_SlateCombineDlg},
     .click = &G::DlgBoxClick_SlateCombineDlg,
     .drop = DropPlain{&G::DlgBoxDrop_SlateCombineDlg},
     .setup = S::Own},
    {.id = DLG_EXCHANGE_CONFIRM,
     .draw = DrawAtCursor{&G::DlgBoxDraw_ExchangeConfirmDlg},
     .click = &G::DlgBoxClick_ExchangeConfirmDlg,
     .setup = S::None},
    {.id = DLG_MAJESTIC_STAT,
     .draw = DrawAtCursor{&G::DlgBoxDraw_MajesticStatDlg},
     .click = &G::DlgBoxClick_MajesticStatDlg,
     .setup = S::Own},
    {.id = DLG_RESURRECT,
     .draw = DrawAtCursor{&G::DlgBoxDraw_ResurrectDlg},
     .click = &G::DlgBoxClick_ResurrectDlg,
     .setup = S::Own},
    {.id = DLG_WAR_NPC, .draw = DrawAtCursor{&G::DlgBoxDraw_WarNpcDlg}, .click = &G::DlgBoxClick_WarNpcDlg},
    {.id = DLG_SETTINGS,
     .draw = DrawAtCursor{&G::DlgBoxDraw_SettingsDlg},
     .click = &G::DlgBoxClick_SettingsDlg,
     .drags = false},
    {.id = DLG_ITEM_FUSION,
     .draw = DrawAtCursor{&G::DlgBoxDraw_ItemFusionDlg},
     .click = &G::DlgBoxClick_ItemFusionDlg,
     .drop = DropAtCursorX{&G::DlgBoxDrop_ItemFusionDlg},
     .drags = false},
    {.id = DLG_SERVER_PANEL,
     .draw = DrawAtCursor{&G::DlgBoxDraw_ServerPanelDlg},
     .click = &G::DlgBoxClick_ServerPanelDlg,
     .drags = false},
};

// Rows by id; ids without a row have no handlers and never drag.
const std::array<DialogRoute, DIALOG_COUNT>& RoutesById() {
    // The lambda runs once, on the first call, and later calls return the same array. References
    // handed out by DialogRouteFor therefore stay valid while the program runs, and a lookup is a
    // plain index instead of a search through kRoutes.
    static const std::array<DialogRoute, DIALOG_COUNT> table = [] {
        std::array<DialogRoute, DIALOG_COUNT> byId{};
        for (int id = 0; id < DIALOG_COUNT; ++id) {
            byId[id].id = static_cast<uint8_t>(id);
            // Set before the rows are copied in, so it lasts only for ids without a row. A left
            // press on such a dialog still brings it to the front and is taken, but
            // DialogMouseDown then clears the drag fields instead of starting a drag.
            byId[id].drags = false;
        }
        // The copy replaces the whole entry, including the drags value set above, so a row that
        // leaves drags out gets the default of DialogRoute and not false. If two rows had the same
        // id, the later one would win without any message. The index is not checked, so each row's
        // id must be below DIALOG_COUNT.
        for (const DialogRoute& row : kRoutes) byId[row.id] = row;
        return byId;
    }();
    return table;
}

}  // namespace

// Returns a reference for any id, so callers need no null check on the route itself. They still
// have to test the handlers, as a dialog may lack a click, double click or press.
const DialogRoute& DialogRouteFor(int id) {
    const auto& table = RoutesById();
    // Zero, negative ids and ids from DIALOG_COUNT up all share entry 0, which keeps the index
    // inside the array. OpenDialog refuses those ids, so no open dialog depends on that entry.
    return id > 0 && id < DIALOG_COUNT ? table[id] : table[0];
}

// DialogMouseDown asks this with the dialog's mode at the moment of the right press. The answer
// only decides whether CloseDialog is called: the press is used up either way and does not reach
// the world. CloseDialog can still refuse, as it does for a warehouse whose mode is negative.
bool RightPressCloses(const DialogRoute& route, int8_t mode) {
    switch (route.rightPress) {
        case RightPress::Stays:
            return false;
        case RightPress::StaysFromMode3:
            // Modes 0 to 2 close and 3 and above stay. The mode is signed, so a negative one
            // closes as well.
            return mode < 3;
        case RightPress::StaysInModes1And3:
            // Modes 0 and 2 close, for example, while 1 and 3 keep the dialog open until something
            // else closes it.
            return mode != 1 && mode != 3;
        case RightPress::ClosesOnlyInMode2:
            // The reverse of the cases above: a mode not named here stays open, so a new page of
            // such a dialog ignores the right press unless it is added.
            return mode == 2;
        // Closing is also the fallback, so a RightPress value added without its own case here
        // behaves like Closes.
        case RightPress::Closes:
        default:
            return true;
    }
}
