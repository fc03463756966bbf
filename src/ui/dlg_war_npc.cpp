// The war NPC's menu: travel to a battle field, hiring soldiers with summon points, flags for
// enemy kills and the tutelary-angel pendant for majesty points.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/message_ids.h"
#include "ui/destination_list.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

// Shows one of five pages chosen by box.mode and turns clicks on their rows into server requests.
// The menu click selects the page, and for the battle fields it also asks for the list that page
// draws. Row positions are computed separately in the draw and click handlers, so a change to an
// offset or a row height has to be made in both. Points are checked here before a hiring or angel
// request is sent, and rows the player cannot afford do not light up.
constexpr COLORREF kGrey = RGB(65, 65, 65);
constexpr COLORREF kYellow = RGB(250, 250, 0);
constexpr const char* NPC_NAME = "Vesk";
constexpr int FLAG_KILLS = 3;
constexpr int ANGEL_POINTS = 5;

// The order after MENU must follow kMenuRows, because the click handler computes the page as
// BATTLE_FIELDS + row.
enum Page { MENU = 0, BATTLE_FIELDS = 1, HIRING = 2, FLAGS = 3, ANGEL = 4 };

// A row hot while the cursor lies strictly inside x + 35 .. x + 220 and its 25-pixel band.
bool OverRow(int x, int top, int mx, int my) { return Inside(mx, x + 35, x + 220) && Inside(my, top, top + 25); }

constexpr const char* kMenuRows[4] = {"Teleport to Battle Field", "Hire a soldier", "Taking Flags",
                                      "Receive a Tutelary Angel"};

// The label carries the price as plain text, while price is the number compared with the player's
// points, so both need editing together. code is what the request sends to name the soldier.
struct Soldier {
    const char* label;
    int price;
    uint16_t code;
};
constexpr Soldier kSoldiers[6] = {
    {"Sorceress             2000 Point", 2000, 875},   {"Ancient Temple Knight 3000 Point", 3000, 876},
    {"Elf Master            1500 Point", 1500, 877},   {"Dark Shadow Knight    3000 Point", 3000, 878},
    {"Heavy Battle Tank     4000 Point", 4000, 879},   {"Barbarian             3000 Point", 3000, 880},
};

// The order matters: the row number plus one is sent as the player's choice.
constexpr const char* kAngelRows[4] = {
    "Tutelary Angel (STR) will be handed out.", "Tutelary Angel (DEX) will be handed out.",
    "Tutelary Angel (INT) will be handed out.", "Tutelary Angel (MAG) will be handed out."};

// Decides both the row colour and whether a click counts. With 2000 points and crusadeMode 0, only
// the Sorceress (2000) and the Elf Master (1500) can be hired; any other crusadeMode closes all
// six rows.
bool CanHire(const CGame& g, int row) { return g.constructionPoints >= kSoldiers[row].price && g.crusadeMode == 0; }

// The hot band is 14 pixels high on rows 15 apart, so neighbours never share a pixel: row 0 covers
// offsets 130 to 144 and row 1 begins at 145.
bool OverBattleField(int x, int top, int mx, int my) { return In(mx, x + 30, x + 228) && In(my, top, top + 14); }
bool OverFlag(int x, int y, int mx, int my) { return In(mx, x + 35, x + 220) && In(my, y + 140, y + 165); }

}  // namespace

void CGame::DlgBoxDraw_WarNpcDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_WAR_NPC];
    const int x = box.x, y = box.y, r = box.x + box.width;
    DrawInterfaceSprite(61, x, y, 2, 0, 0);
    char line[128];
    switch (box.mode) {
        case MENU:
            for (int row = 0; row < 4; ++row) {
                const int top = y + 70 + 25 * row;
                Centred(*this, x, r, top, kMenuRows[row], OverRow(x, top, mouseX, mouseY) ? kWhite : kInk);
            }
            break;
        case BATTLE_FIELDS:
            // Covers both -1, set by the menu click while the list is awaited, and 0. The count is
            // passed on, so the two cases can be told apart there.
            if (teleportListCount < 1) {
                ui::DrawDestinationWait(*this, box, teleportListCount);
                break;
            }
            DrawUiTextShadowed(x + 35, y + 250, "Civilians cannot go some area.", 55, 25, 25);
            // The second bound keeps the index inside teleportList even if the count is larger
            // than the array.
            for (int i = 0; i < teleportListCount && i < MAX_TELEPORT_DESTS; ++i) {
                char name[MAP_DISPLAY_NAME_SIZE + 12];
                ui::DestinationMapName(*this, teleportList[i], name, sizeof name);
                std::snprintf(line, sizeof line, "Map Name:%s Cost : %d", name, teleportList[i].cost);
                const int top = y + 130 + 15 * i;
                Centred(*this, x, r, top, line, OverBattleField(x, top, mouseX, mouseY) ? kWhite : kYellow);
            }
            break;
        case HIRING:
            Centred(*this, x, r, y + 45, "You will hire a soldier by summon points", kWhite);
            for (int row = 0; row < 6; ++row) {
                const int top = y + 70 + 25 * row;
                COLORREF c = kGrey;
                // An unaffordable row stays grey under the cursor too, showing that a click on it
                // will do nothing.
                if (CanHire(*this, row)) c = OverRow(x, top, mouseX, mouseY) ? kWhite : kInk;
                Centred(*this, x, r, top, kSoldiers[row].label, c);
            }
            Centred(*this, x, r, y + 220, "You should join a guild to hire soldiers.", kInk);
            std::snprintf(line, sizeof line, "Summon points : %d", constructionPoints);
            Centred(*this, x, r, y + 250, line, kInk);
            Centred(*this, x, r, y + 280, "Maximum summon points : 12000 points.", kInk);
            Centred(*this, x, r, y + 300, "Maximum hiring number : 5 ", kInk);
            break;
        case FLAGS:
            Centred(*this, x, r, y + 45, "You may acquire Flags with EK points.", kInk);
            Centred(*this, x, r, y + 70, "Price is 10 EK per Flag.", kInk);
            Centred(*this, x, r, y + 140, "Take a Flag", OverFlag(x, y, mouseX, mouseY) ? kWhite : kYellow);
            break;
        case ANGEL:
            Centred(*this, x, r, y + 45, "5 magesty points will be deducted", kInk);
            Centred(*this, x, r, y + 80, "upon receiving the Pendant of Tutelary Angel.", kInk);
            Centred(*this, x, r, y + 105, "Would you like to receive the Tutelary Angel?", kInk);
            std::snprintf(line, sizeof line, "Item upgrade point : %d", upgradePoints);
            Centred(*this, x, r, y + 140, line, kBlack);
            for (int row = 0; row < 4; ++row) {
                const int top = y + 175 + 25 * row;
                const bool lit = upgradePoints >= ANGEL_POINTS && OverRow(x, top, mouseX, mouseY);
                Centred(*this, x, r, top, kAngelRows[row], lit ? kWhite : kYellow);
            }
            break;
        default:
            break;
    }
}

void CGame::DlgBoxClick_WarNpcDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_WAR_NPC];
    const int x = box.x, y = box.y;
    switch (box.mode) {
        case MENU:
            for (int row = 0; row < 4; ++row) {
                if (!OverRow(x, y + 70 + 25 * row, mouseX, mouseY)) continue;
                box.mode = static_cast<int8_t>(BATTLE_FIELDS + row);
                if (row == 0) {
                    // Set before the request goes out, so that the page shows the waiting text and
                    // the click loop finds no rows, instead of both working on a list from an
                    // earlier visit.
                    teleportListCount = -1;
                    SendRequest(MSG_BATTLEFIELD_LIST_REQUEST, 0, 0, 0, 0, 0, nullptr, 0);
                }
                ClickSound(*this);
                return;
            }
            return;
        case BATTLE_FIELDS:
            for (int i = 0; i < teleportListCount && i < MAX_TELEPORT_DESTS; ++i) {
                if (!OverBattleField(x, y + 130 + 15 * i, mouseX, mouseY)) continue;
                // The destination's own id is sent, not its position in the list.
                SendRequest(MSG_BATTLEFIELD_TRAVEL_REQUEST, 0, 0, teleportList[i].id, 0, 0, nullptr, 0);
                CloseDialog(DLG_WAR_NPC);
                return;
            }
            return;
        case HIRING:
            for (int row = 0; row < 6; ++row) {
                const int top = y + 70 + 25 * row;
                // Being unable to hire is treated like a miss, so nothing is sent. After a
                // successful hire the page stays open and another click can hire again.
                if (!In(mouseX, x + 35, x + 220) || !Inside(mouseY, top, top + 25) || !CanHire(*this, row)) continue;
                SendRequest(MSG_HIRE_SOLDIER, kSoldiers[row].code, 0, 0, 0, 0, NPC_NAME, 0);
                ClickSound(*this);
                return;
            }
            return;
        case FLAGS:
            if (OverFlag(x, y, mouseX, mouseY) && enemyKills >= FLAG_KILLS) {
                SendRequest(MSG_COMMAND, CMD_TAKE_FLAG, 0, 0, 0, 0, nullptr, 0);
                ClickSound(*this);
            }
            return;
        case ANGEL:
            // Without enough points the rows are not examined at all, matching the draw handler,
            // which never highlights them in that case.
            if (upgradePoints < ANGEL_POINTS) return;
            for (int row = 0; row < 4; ++row) {
                if (!OverRow(x, y + 175 + 25 * row, mouseX, mouseY)) continue;
                // Sends 1 to 4 for STR, DEX, INT and MAG, so the MAG row, index 3, goes out as 4.
                SendRequest(MSG_TUTELARY_ANGEL_REQUEST, 0, 0, row + 1, 0, 0, NPC_NAME, 0);
                ClickSound(*this);
                return;
            }
            return;
        default:
            return;
    }
}
