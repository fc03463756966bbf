// The item upgrade dialog: a menu of the normal upgrade (paid with stones), the majestic upgrade
// (paid with upgrade points) and the fusion, the item dropped in, five seconds of work and the
// server's verdict.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "host/clock.h"
#include "host/random.h"
#include "platform/sprite.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

// Runs the upgrade as a set of pages selected by box.mode, with the draw and click handlers both
// switching on it. A menu click picks the page, a drop stores the bag index in box.v[0], and the
// Upgrade button moves to WORKING and stamps the clock in box.v[14]. The draw handler, not the
// click, sends the request once the wait is over. box.v[1] and box.v[2] carry the stone counts
// from the menu click to the NORMAL page. The remaining pages report a result and close with OK.
constexpr COLORREF kRedText = RGB(195, 25, 25);
constexpr uint32_t UPGRADE_MS = 5000;
// A stone is recognised by its sprite and frame numbers together, not by its name.
constexpr int STONE_PICTURE = 6;
constexpr int WEAPON_STONE_FRAME = 128;
constexpr int ARMOUR_STONE_FRAME = 129;

// These values are stored in box.mode. The click handler tests LOST to NO_POINTS as one range, so
// those four must stay contiguous.
enum Page { MAJESTIC = 1, WORKING = 2, SUCCEEDED = 3, FAILED = 4, MENU = 5, NORMAL = 6, LOST = 7,
            NO_MORE = 8, NOT_POSSIBLE = 9, NO_POINTS = 10 };

// The draw and click handlers share these three tests, so a button lights up exactly where it
// reacts.
bool OverUpgrade(int x, int y, int mx, int my) { return In(mx, x + 30, x + 104) && In(my, y + 292, y + 312); }
bool OverCancel(int x, int y, int mx, int my) { return In(mx, x + 154, x + 228) && In(my, y + 292, y + 312); }
bool OverOk(int x, int y, int mx, int my) { return In(mx, x + 154, x + 228) && Inside(my, y + 292, y + 312); }

// The three entries of the menu page and the band each is hot in.
struct MenuEntry {
    int top;
    const char* text;
};
constexpr MenuEntry kMenu[3] = {{100, "Normal item upgrade"}, {120, "Majestic item upgrade"},
                                {138, "Item Fusion (stat tiers)"}};
// Returns the index into kMenu, or -1 when no entry is hit. The bands (100 to 115, 120 to 135, 138
// to 153) do not overlap, so the first match is the only one. Both the help texts and the click
// switch depend on this index, so reordering kMenu means reordering them too.
int MenuEntryAt(int x, int y, int mx, int my) {
    if (!Inside(mx, x + 24, x + 248)) return -1;
    for (int i = 0; i < 3; ++i) {
        if (Inside(my, y + kMenu[i].top, y + kMenu[i].top + 15)) return i;
    }
    return -1;
}

struct Explanation {
    int top;
    const char* text;
};
constexpr Explanation kNormalHelp[] = {
    {150, "Upgrading a normal item."}, {165, "With upgrading weapon"},    {180, "items, Stone of Tessik"},
    {195, "is needed. With upgrading"}, {210, "armor items, Stone of"},  {225, "Dalvor is needed."},
    {255, "* Majestic items cannot be"}, {270, "upgraded with this performance."}};
constexpr Explanation kMajesticHelp[] = {
    {150, "Upgrading majestic items."}, {165, "In order to upgrade majestic items,"},
    {180, "enough upgrade points for"}, {195, "majestic items are required."},
    {225, "* Normal items cannot be"},  {240, "upgraded with this performance."}};
constexpr Explanation kFusionHelp[] = {
    {165, "Feed items to raise the tier"}, {180, "of their stats. The main item"},
    {195, "is never lost. Costs gold only."}};

// The array length is deduced from the argument, which lets the tables of eight, six and three
// lines share one function without an end marker.
template <size_t N>
void DrawExplanation(CGame& g, int x, int y, const Explanation (&lines)[N], COLORREF c) {
    for (const Explanation& l : lines) Centred(g, x + 24, x + 248, y + l.top, l.text, c);
}

constexpr const char* kAngelicPendants[] = {"AngelicPandent(STR)", "AngelicPandent(DEX)", "AngelicPandent(INT)",
                                            "AngelicPandent(MAG)"};
// Indexed by the item's present upgrade level, 0 to 9.
constexpr int kAngelicPoints[10] = {10, 11, 13, 16, 20, 25, 31, 38, 46, 55};

bool IsAngelicPendant(const CItem& item) {
    if (item.kind != ITEMKIND_EQUIP || item.equipPos <= 10) return false;
    for (const char* prefix : kAngelicPendants) {
        // Only the prefix is compared, so a name that carries further text after it still counts
        // as a pendant.
        if (std::strncmp(item.name, prefix, std::strlen(prefix)) == 0) return true;
    }
    return false;
}

// The upgrade points an item of its present upgrade level needs.
int NeededPoints(const CItem& item) {
    const int level = ItemAttrUpgradeLevel(item.attribute);
    // The level is checked against the table size before it is used as an index, so a level of 10
    // or more does not read past the end.
    if (IsAngelicPendant(item)) return level < 10 ? kAngelicPoints[level] : level;
    // Integer arithmetic, multiplied before it is divided: level 0 needs 2 points, level 3 needs
    // 27 / 8 + 2 = 5, and level 10 needs 160 / 8 + 2 = 22.
    return (level + 6) * level / 8 + 2;
}

// The item in the dialog: its frame, its tinted picture and its three description lines.
void DrawTheItem(CGame& g, const CDialogBox& box, const CItem& item) {
    const int x = box.x, y = box.y;
    g.DrawInterfaceSprite(62, x, y, 3, 0, 0);
    g.DrawItemPicture(&item, x + 134, y + 182, 1);
    // Zeroed first, so each buffer is a valid empty string before DescribeItem is handed it.
    char lines[3][CGame::ITEM_TEXT_SIZE] = {};
    g.DescribeItem(&item, lines[0], lines[1], lines[2]);
    for (int i = 0; i < 3; ++i) Centred(g, x + 24, x + 248, y + 250 + 15 * i, lines[i], kBlack);
}

void DrawLine(CGame& g, const CDialogBox& box, int top, const char* text, COLORREF c = kBlack) {
    Centred(g, box.x + 24, box.x + 248, box.y + top, text, c);
}

// Common start for the normal and the majestic page. It only changes the page and stamps the time;
// nothing is sent to the server here.
void StartUpgrade(CGame& g, CDialogBox& box) {
    ClickSound(g);
    g.PlaySoundEffect('E', 44, 0, 0);
    box.mode = WORKING;
    // 0 marks no upgrade running, so a start at clock 0 is stamped 1.
    const uint32_t now = host::timeGetTime();
    box.v[14] = static_cast<int32_t>(now ? now : 1);
}

}  // namespace

void CGame::DlgBoxDraw_ItemUpgradeDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_ITEM_UPGRADE];
    const int x = box.x, y = box.y;
    DrawInterfaceSprite(61, x, y, 0, 0, 0);
    DrawInterfaceSprite(70, x, y, 5, 0, 0);
    // Looked up afresh from the stored index on each frame. The result can be null, either before
    // a drop or after the item has gone, so the pages test it before use.
    const CItem* item = BagItem(*this, box.v[0]);
    char line[96];
    bool okButton = false;
    switch (box.mode) {
        case MAJESTIC: {
            DrawInterfaceSprite(62, x, y, 3, 0, 0);
            DrawLine(*this, box, 50, "Drag item needed to be upgraded");
            DrawLine(*this, box, 65, "from the inventory. Then press");
            DrawLine(*this, box, 80, "'Upgrade' button.");
            std::snprintf(line, sizeof line, "Item upgrade point : %d", upgradePoints);
            DrawLine(*this, box, 100, line);
            bool enough = false;
            if (item) {
                const int needed = NeededPoints(*item);
                // Stays false without an item, which keeps the button dark. The click handler
                // repeats the same comparison, so the two must change together.
                enough = upgradePoints >= needed;
                std::snprintf(line, sizeof line, "Needed upgrade point : %d", needed);
                DrawLine(*this, box, 115, line, enough ? kBlack : kRedText);
                DrawTheItem(*this, box, *item);
            }
            const bool lit = item && enough && OverUpgrade(x, y, mouseX, mouseY);
            DrawInterfaceSprite(71, x + 30, y + 292, lit ? 47 : 46, 0, 0);
            DrawInterfaceSprite(71, x + 154, y + 292, OverCancel(x, y, mouseX, mouseY) ? 17 : 16, 0, 0);
            break;
        }
        case WORKING:
            DrawLine(*this, box, 80, "Item upgrade is in process now.");
            DrawLine(*this, box, 95, "Wait a moment...");
            if (item) {
                DrawTheItem(*this, box, *item);
                CSprite* s = ItemPictureSprite(*this, item);
                // The glow is drawn on a random choice of frames, about one in five, which makes
                // the picture flicker while the work goes on.
                if (s && host::rand() % 5 == 0) s->Blit_Additive25(x + 134, y + 182, item->frame, frameTime);
            }
            // A request the client holds back (a teleport pending) goes on the next frame it can.
            if (box.v[14] != 0 && host::timeGetTime() - static_cast<uint32_t>(box.v[14]) >= UPGRADE_MS &&
                SendRequest(MSG_COMMAND, CMD_UPGRADE_ITEM, 0, box.v[0], 0, 0, nullptr, 0)) {
                // Reached only when SendRequest has returned true, so clearing the stamp stops the
                // request from going out again on each later frame. The elapsed time is an
                // unsigned difference and survives a clock wrap: a start at 4294966296 and a
                // present time of 4000 still give 5000.
                box.v[14] = 0;
            }
            break;
        case SUCCEEDED:
            DrawLine(*this, box, 80, "Congratulation! item upgrade");
            DrawLine(*this, box, 95, "has been succeeded.");
            if (item) DrawTheItem(*this, box, *item);
            okButton = true;
            break;
        case FAILED:
            if (!item) {
                // The item was destroyed by the failure.
                PlaySoundEffect('E', 24, 0, 0);
                // The page change makes the sound play once instead of on every frame. This frame
                // ends without a message or an OK button; the LOST page draws both from the next
                // one.
                box.mode = LOST;
                break;
            }
            DrawLine(*this, box, 80, "Item upgrade has failed.");
            DrawTheItem(*this, box, *item);
            okButton = true;
            break;
        case MENU: {
            DrawLine(*this, box, 65, "Select which kind of items to upgrade.");
            // With -1 no entry is highlighted and none of the three help texts is drawn.
            const int hot = MenuEntryAt(x, y, mouseX, mouseY);
            for (int i = 0; i < 3; ++i) DrawLine(*this, box, kMenu[i].top, kMenu[i].text, hot == i ? kWhite : kInk);
            if (hot == 0) DrawExplanation(*this, x, y, kNormalHelp, kBlack);
            else if (hot == 1) DrawExplanation(*this, x, y, kMajesticHelp, kBlack);
            else if (hot == 2) DrawExplanation(*this, x, y, kFusionHelp, kInk);
            DrawInterfaceSprite(71, x + 154, y + 292, OverCancel(x, y, mouseX, mouseY) ? 17 : 16, 0, 0);
            break;
        }
        case NORMAL:
            DrawInterfaceSprite(62, x, y, 3, 0, 0);
            DrawLine(*this, box, 50, "After bring a normal item to");
            DrawLine(*this, box, 65, "upgrade from the inventory,");
            DrawLine(*this, box, 80, "press the 'Upgrade' button.");
            // The counts date from the menu click and are not refreshed here. A zero count swaps
            // its line for a red notice naming the other kind of item, the one that still has
            // stones.
            if (box.v[1] != 0) {
                std::snprintf(line, sizeof line, "The number of upgrade(weapon): %d", box.v[1]);
                DrawLine(*this, box, 100, line);
            } else {
                DrawLine(*this, box, 100, "You can upgrade only armor.", kRedText);
            }
            if (box.v[2] != 0) {
                std::snprintf(line, sizeof line, "The number of upgrade(armor): %d", box.v[2]);
                DrawLine(*this, box, 115, line);
            } else {
                DrawLine(*this, box, 115, "You can upgrade only weapon.", kRedText);
            }
            DrawInterfaceSprite(71, x + 30, y + 292, item && OverUpgrade(x, y, mouseX, mouseY) ? 47 : 46, 0, 0);
            if (item) DrawTheItem(*this, box, *item);
            DrawInterfaceSprite(71, x + 154, y + 292, OverCancel(x, y, mouseX, mouseY) ? 17 : 16, 0, 0);
            break;
        case LOST:
            DrawLine(*this, box, 150, "Due to the failure of upgrade, the");
            DrawLine(*this, box, 165, "item is gone. Try next time!");
            okButton = true;
            break;
        case NO_MORE:
            DrawLine(*this, box, 150, "Upgrading the item is not possible any more.");
            okButton = true;
            break;
        case NOT_POSSIBLE:
            DrawLine(*this, box, 150, "Upgrading the item is not possible.");
            okButton = true;
            break;
        case NO_POINTS:
            DrawLine(*this, box, 150, "A point to upgrade items is not present");
            okButton = true;
            break;
        default:
            break;
    }
    // Drawn in one place for all the pages that set the flag. The click handler keeps its own list
    // of pages with an OK button, so a new result page has to be added there as well.
    if (okButton) DrawInterfaceSprite(71, x + 154, y + 292, OverOk(x, y, mouseX, mouseY) ? 1 : 0, 0, 0);
}

void CGame::DlgBoxClick_ItemUpgradeDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_ITEM_UPGRADE];
    const int x = box.x, y = box.y, page = box.mode;
    const CItem* item = BagItem(*this, box.v[0]);
    if (page == MAJESTIC || page == NORMAL) {
        // The points are compared only on the majestic page, since the test for NORMAL
        // short-circuits it. The item check comes first because NeededPoints dereferences the
        // pointer.
        if (OverUpgrade(x, y, mouseX, mouseY) && item && (page == NORMAL || upgradePoints >= NeededPoints(*item))) {
            StartUpgrade(*this, box);
            return;
        }
    }
    // WORKING is absent here and from the OK test below, so no click in this handler can leave
    // that page.
    if ((page == MAJESTIC || page == MENU || page == NORMAL) && OverCancel(x, y, mouseX, mouseY)) {
        ClickSound(*this);
        CloseDialog(DLG_ITEM_UPGRADE);
        return;
    }
    if (page == MENU) {
        switch (MenuEntryAt(x, y, mouseX, mouseY)) {
            case 0: {
                ClickSound(*this);
                int weapon = 0, armour = 0;
                for (const CItem* stone : bagItems) {
                    if (!stone || stone->sprite != STONE_PICTURE) continue;
                    // Each comparison adds 0 or 1, so the totals count bag slots holding a stone;
                    // the item's own count field is not consulted.
                    weapon += stone->frame == WEAPON_STONE_FRAME;
                    armour += stone->frame == ARMOUR_STONE_FRAME;
                }
                // With no stones at all the dialog stays on the menu. One kind is enough to go on,
                // and the NORMAL page then tells the player which kind is lacking.
                if (weapon == 0 && armour == 0) {
                    PushEventLine("Stone of Tessik or Dalvor is not present.", TRADE_LINE_KIND, 1);
                    return;
                }
                box.mode = NORMAL;
                box.v[1] = weapon;
                box.v[2] = armour;
                return;
            }
            case 1:
                box.mode = MAJESTIC;
                ClickSound(*this);
                return;
            case 2:
                ClickSound(*this);
                CloseDialog(DLG_ITEM_UPGRADE);
                OpenDialog(DLG_ITEM_FUSION, 0, 0, 0, nullptr);
                return;
            default:
                return;
        }
    }
    const bool hasOk = page == SUCCEEDED || page == FAILED || (page >= LOST && page <= NO_POINTS) || page == 12;
    if (hasOk && OverOk(x, y, mouseX, mouseY)) {
        ClickSound(*this);
        CloseDialog(DLG_ITEM_UPGRADE);
    }
}

void CGame::DlgBoxDrop_ItemUpgradeDlg() {
    CDialogBox& box = dialogs[DLG_ITEM_UPGRADE];
    const int index = dragId;
    const CItem* item = BagItem(*this, index);
    // itemInUse is read only after BagItem has returned an item for the index. An item already
    // marked is refused, which also covers dropping the same item twice.
    if (!item || itemInUse[index] || motionCommand < 0 || item->equipPos == EQUIP_NONE) return;
    if (box.mode != MAJESTIC && box.mode != NORMAL) return;
    // The previous item has to be dealt with before box.v[0] is overwritten, because its index is
    // kept nowhere else in this dialog.
    Lock(*this, box.v[0], 0);
    box.v[0] = index;
    itemInUse[index] = 1;
    PlaySoundEffect('E', 29, 0, 0);
}
