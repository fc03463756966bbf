// The city hall dialog: citizenship, prize gold, hero items, quest cancellation, the play mode,
// travel and the crusade duty, one page per mode.
#include <cstdio>
#include <cstring>
#include "core/char_info.h"
#include "core/game.h"
#include "core/message_ids.h"
#include "ui/destination_list.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

constexpr COLORREF kText = RGB(55, 25, 25);
constexpr COLORREF kGrey = RGB(65, 65, 65);
constexpr COLORREF kYellow = RGB(250, 250, 0);
constexpr COLORREF kHeading = RGB(200, 200, 25);
constexpr COLORREF kSubHeading = RGB(220, 130, 45);
constexpr uint16_t CITIZENSHIP_COMMAND = 0x0F14;

// The value is kept in box.mode and picks both what is drawn and what a click does. A number
// without a name here, such as 6, draws only the frame and takes no click.
enum Page { MENU = 0, CITIZENSHIP = 1, OFFERING = 2, GRANTED = 3, REFUSED = 4, PRIZE = 5, HERO_LIST = 7,
            CANCEL_QUEST = 8, PLAY_MODE = 9, TRAVEL = 10, HERO_CONFIRM = 11 };

// Which buttons a page shows.
bool HasConfirmAndBack(int page) {
    // Drawing and clicking both ask this, so a button shown is one that acts. OFFERING is in
    // neither this group nor the next: it has no button and ignores clicks.
    return page == CITIZENSHIP || page == PRIZE || page == CANCEL_QUEST || page == PLAY_MODE || page == HERO_CONFIRM;
}
bool HasClose(int page) { return page == GRANTED || page == REFUSED; }

// These rectangles start where the draw function places the button pictures, at x + 30 and x + 154
// and y + 292; move one and the other has to follow.
bool OverConfirm(int x, int y, int mx, int my) { return In(mx, x + 30, x + 104) && In(my, y + 292, y + 312); }
bool OverBack(int x, int y, int mx, int my) { return In(mx, x + 154, x + 228) && In(my, y + 292, y + 312); }
bool OverClose(int x, int y, int mx, int my) { return In(mx, x + 154, x + 228) && Inside(my, y + 292, y + 312); }

bool OverMenuRow(int x, int top, int mx, int my) { return Inside(mx, x + 35, x + 220) && Inside(my, top, top + 25); }

bool Crusade(const CGame& g) { return g.crusadeMode != 0; }

// The seven rows of the main page: whether each is drawn available and whether a click acts.
bool RowAvailable(const CGame& g, int row) {
    switch (row) {
        case 0: return g.isCitizen == 0;
        case 1: return g.rewardGold >= 1;
        case 2: return g.enemyKills >= 100 && g.contribution >= 10;
        case 3: return g.questType != 0;
        // A combatant may switch only below level 100, a civilian at any level; both need
        // citizenship, a zero pkCount and no crusade.
        case 4: return !Crusade(g) && g.isCitizen && g.pkCount == 0 && (g.isHunter == 1 || g.level < 100);
        case 5: return !Crusade(g) && g.isCitizen && g.pkCount == 0;
        default: return Crusade(g) && g.isCitizen;
    }
}
// A click is tested apart from the colour, and the two can differ: the travel row acts for
// everyone, even while it is drawn grey.
bool RowActs(const CGame& g, int row) {
    switch (row) {
        case 0: return g.isCitizen != 1;
        case 1: return g.rewardGold >= 1;
        case 2: return g.enemyKills >= 100;
        case 3: return g.questType != 0;
        case 4: return !Crusade(g) && g.isCitizen && g.pkCount == 0 && (g.level <= 100 || g.isHunter != 0);
        case 5: return true;
        default: return Crusade(g);
    }
}
// The index is the row number used by RowAvailable, RowActs and the click switch, so a new order
// here must be made in all of them.
const char* const kMenuRows[7] = {"Citizenship request.", "Take the Prize Gold.", "Take the HERO's items.",
                                  "Cancel the Quest.", "Change the play mode.", "Travel to other places.",
                                  "Change the part of total war."};

// kills and contribution are minimums, and both must be met for the row to be drawn as available.
// The figures inside label are plain text, so they must be changed by hand along with the numbers.
struct HeroItem {
    const char* label;
    int kills, contribution;
    int16_t ids[2][2];  // [Torvale, Kessra][gender 1, gender 2]
};
constexpr HeroItem kHeroItems[7] = {
    {"Hero's Cape (EK 300)", 300, 0, {{400, 400}, {401, 401}}},
    {"Hero's Helm (EK 150 - Contrib 20)", 150, 20, {{403, 404}, {405, 406}}},
    {"Hero's Cap (EK 100 - Contrib 20)", 100, 20, {{407, 408}, {409, 410}}},
    {"Hero's Armor (EK 300 - Contrib 30)", 300, 30, {{411, 412}, {413, 414}}},
    {"Hero's Robe (EK 200 - Contrib 20)", 200, 20, {{415, 416}, {417, 418}}},
    {"Hero's Hauberk (EK 100 - Contrib 10)", 100, 10, {{419, 420}, {421, 422}}},
    {"Hero's Leggings (EK 150 - Contrib 15)", 150, 15, {{423, 424}, {425, 426}}},
};
// Tops go from 95 to 275 in steps of 30, while the part that takes the cursor is 15 high, leaving
// a gap between rows.
int HeroRowTop(int row) { return 95 + 30 * row; }

// The gender of the player's entry in the character list; a missing entry counts as the first.
int OwnGender(const CGame& g) {
    // menuFocus counts from 1, so 3 reads charSlots[2], while 0 becomes -1 and falls to the
    // default. The result is always 1 or 2, which keeps the index into HeroItem::ids in range.
    const int slot = g.menuFocus - 1;
    if (slot < 0 || slot >= MAX_CHAR_SLOTS || !g.charSlots[slot]) return 1;
    return g.charSlots[slot]->gender == 2 ? 2 : 1;
}

struct TextLine {
    int top;
    const char* text;
};
constexpr TextLine kCitizenshipLines[] = {
    {80, "If you become a citizen, the level"},   {95, "restriction as a traveller is removed."},
    {110, "You can buy and sell almost all items"}, {125, "which are produced in town. Also, by"},
    {140, "repelling enemies of opposing city you"}, {155, "can get prize gold. You can also"},
    {170, "join any guilds."},                    {200, "Would you do your duty"},
    {215, "and responsibility as a"},             {230, "citizen of our town?"}};
constexpr TextLine kRefusedLines[] = {
    {80, "Failed on acquiring citizenship!"}, {100, "Low Level or Criminal Character"}, {115, "can't be a citizen"}};
constexpr TextLine kCancelLines[] = {{125, "Do you want to cancel"}, {140, "current quest?"}};
// The tops leave room at 108 and 177 for the two subheadings, which the draw function adds
// separately.
constexpr TextLine kPlayModeLines[] = {
    {78, "(Civilian mode keeps you safe everywhere.)"}, {125, "You are safe from enemy and"},
    {140, "able to level up in peace."}, {155, ""}, {194, "You're not safe from enemy."},
    {209, "You cannot be protected"}, {224, "in Combatant mode."}, {252, "Would you like to change play mode?"}};

// N is taken from the table itself, so a line can be added to a table without changing a count.
template <size_t N>
void DrawLines(CGame& g, const CDialogBox& box, const TextLine (&lines)[N]) {
    for (const TextLine& l : lines) Centred(g, box.x, box.x + box.width, box.y + l.top, l.text, kText);
}

// What the confirm button of each text page sends, and the page it leads to.
struct ConfirmRequest {
    int page;
    uint32_t msgId;
    uint16_t command;
    int next;
};
// Each page with a confirm button has one row here; a page added to HasConfirmAndBack alone would
// click and send nothing. Only the citizenship request moves to a waiting page, the rest go back
// to the menu at once.
constexpr ConfirmRequest kConfirmRequests[] = {
    {CITIZENSHIP, MSG_CITIZENSHIP_REQUEST, CITIZENSHIP_COMMAND, OFFERING},
    {PRIZE, MSG_COMMAND, CMD_TAKE_PRIZE_GOLD, MENU},
    {CANCEL_QUEST, MSG_COMMAND, CMD_CANCEL_QUEST, MENU},
    {PLAY_MODE, MSG_COMMAND, CMD_CHANGE_PLAY_MODE, MENU},
    {HERO_CONFIRM, MSG_COMMAND, CMD_TAKE_HERO_ITEM, MENU},
};

// Rows are 15 high at a spacing of 16: the first covers y + 100 to y + 115 and the second starts
// at y + 116.
bool OverTravelRow(int x, int top, int mx, int my) { return In(mx, x + 30, x + 228) && In(my, top, top + 15); }

}  // namespace

// Draws the frame, then the page named by box.mode, then the buttons that page has. The click
// handler works out the row positions again with the same formulas, so both have to change
// together.
void CGame::DlgBoxDraw_CityHallDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_CITY_HALL];
    const int x = box.x, y = box.y, w = box.width;
    DrawInterfaceSprite(61, x, y, 2, 0, 0);
    DrawInterfaceSprite(70, x, y, 18, 0, 0);
    char line[128];
    switch (box.mode) {
        case MENU:
            for (int row = 0; row < 7; ++row) {
                const int top = y + 70 + 25 * row;
                COLORREF c = kGrey;
                if (RowAvailable(*this, row)) c = OverMenuRow(x, top, mouseX, mouseY) ? kWhite : kInk;
                Centred(*this, x, x + w, top, kMenuRows[row], c);
            }
            Centred(*this, x, x + w, y + 270, "Select an Item you want.", kBlack);
            break;
        case CITIZENSHIP:
            DrawLines(*this, box, kCitizenshipLines);
            break;
        case OFFERING:
            Centred(*this, x, x + w, y + 140, "Offering Citizenship...", kText);
            break;
        case GRANTED:
            Centred(*this, x, x + w, y + 140, "Congratulations!! You acquired Citizenship", kText);
            break;
        case REFUSED:
            DrawLines(*this, box, kRefusedLines);
            break;
        case PRIZE:
            Centred(*this, x, x + w, y + 125, "The prize gold for your", kText);
            std::snprintf(line, sizeof line, "activities is %d Gold. Do", rewardGold);
            Centred(*this, x, x + w, y + 140, line, kText);
            Centred(*this, x, x + w, y + 155, "you wish to receive this now?", kText);
            break;
        case HERO_LIST:
            Centred(*this, x, x + w, y + 60, "Here are the available HERO's items :", kWhite);
            for (int row = 0; row < 7; ++row) {
                const HeroItem& item = kHeroItems[row];
                const int top = y + HeroRowTop(row);
                COLORREF c = kGrey;
                if (enemyKills >= item.kills && contribution >= item.contribution) {
                    c = Inside(mouseX, x + 35, x + 220) && Inside(mouseY, top, top + 15) ? kWhite : kInk;
                }
                Centred(*this, x, x + w, top, item.label, c);
            }
            break;
        case CANCEL_QUEST:
            DrawLines(*this, box, kCancelLines);
            break;
        case PLAY_MODE:
            Centred(*this, x, x + w, y + 53, isHunter != 0 ? "*You are a civilian now*" : "*You are a combatant now*",
                    kHeading);
            DrawUiText(x + 35, y + 108, "Civilian:", kSubHeading);
            DrawUiText(x + 35, y + 177, "Combatant:", kSubHeading);
            DrawLines(*this, box, kPlayModeLines);
            break;
        case TRAVEL:
            // The menu click sets the count to -1 when it asks for the list, so the wait text
            // stands here until at least one destination is known.
            if (teleportListCount < 1) {
                ui::DrawDestinationWait(*this, box, teleportListCount);
                break;
            }
            Centred(*this, x, x + w, y + 50, "Travel", kText);
            Centred(*this, x, x + w, y + 75, "Click a destination. Cost in gold:", kText);
            // The second test keeps a count larger than the array from reading past teleportList.
            for (int i = 0; i < teleportListCount && i < MAX_TELEPORT_DESTS; ++i) {
                char name[MAP_DISPLAY_NAME_SIZE + 12];
                ui::DestinationMapName(*this, teleportList[i], name, sizeof name);
                std::snprintf(line, sizeof line, "%s  -  %d", name, teleportList[i].cost);
                const int top = y + 100 + 16 * i;
                Centred(*this, x, x + w, top, line, OverTravelRow(x, top, mouseX, mouseY) ? kWhite : kYellow);
            }
            break;
        case HERO_CONFIRM:
            heroItemLabel[sizeof heroItemLabel - 1] = 0;
            // Drawn twice, one pixel apart, which makes the label look bold.
            Centred(*this, x, x + w - 1, y + 125, heroItemLabel, kText);
            Centred(*this, x + 1, x + w, y + 125, heroItemLabel, kText);
            Centred(*this, x, x + w, y + 260, "Would you like to receive this item?", kText);
            break;
        default:
            break;
    }
    if (HasConfirmAndBack(box.mode)) {
        DrawInterfaceSprite(71, x + 30, y + 292, OverConfirm(x, y, mouseX, mouseY) ? 19 : 18, 0, 0);
        DrawInterfaceSprite(71, x + 154, y + 292, OverBack(x, y, mouseX, mouseY) ? 3 : 2, 0, 0);
    } else if (HasClose(box.mode)) {
        DrawInterfaceSprite(71, x + 154, y + 292, OverClose(x, y, mouseX, mouseY) ? 1 : 0, 0, 0);
    }
}

void CGame::DlgBoxClick_CityHallDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_CITY_HALL];
    const int x = box.x, y = box.y;
    // A copy, because box.mode changes below: the confirm loop goes on comparing with the page
    // that was clicked, so just one request is sent.
    const int page = box.mode;
    if (page == MENU) {
        for (int row = 0; row < 7; ++row) {
            if (!OverMenuRow(x, y + 70 + 25 * row, mouseX, mouseY) || !RowActs(*this, row)) continue;
            switch (row) {
                case 0: box.mode = CITIZENSHIP; break;
                case 1: box.mode = PRIZE; break;
                case 2: box.mode = HERO_LIST; break;
                case 3: box.mode = CANCEL_QUEST; break;
                case 4: box.mode = PLAY_MODE; break;
                case 5:
                    // Reset before the request so that destinations from an earlier visit are
                    // neither shown nor clickable while the answer is awaited.
                    teleportListCount = -1;
                    SendRequest(MSG_TRAVEL_LIST_REQUEST, 0, 0, 0, 0, 0, nullptr, 0);
                    box.mode = TRAVEL;
                    break;
                default:
                    OpenDialog(DLG_CRUSADE_ROLE, 1, 0, 0, nullptr);
                    break;
            }
            ClickSound(*this);
            return;
        }
        return;
    }
    if (page == HERO_LIST) {
        for (int row = 0; row < 7; ++row) {
            const int top = y + HeroRowTop(row);
            if (!In(mouseX, x + 35, x + 220) || !In(mouseY, top, top + 15)) continue;
            const int side = townSide == 1 ? 0 : 1;
            // The id waits in box.v[0] until the confirm page sends it. Row 3 for a Kessra player
            // of gender 2 gives 414; a townSide other than 1 counts as Kessra.
            box.v[0] = kHeroItems[row].ids[side][OwnGender(*this) - 1];
            std::snprintf(heroItemLabel, sizeof heroItemLabel, "%s", kHeroItems[row].label);
            box.mode = HERO_CONFIRM;
            ClickSound(*this);
            return;
        }
        return;
    }
    if (page == TRAVEL) {
        for (int i = 0; i < teleportListCount && i < MAX_TELEPORT_DESTS; ++i) {
            if (!OverTravelRow(x, y + 100 + 16 * i, mouseX, mouseY)) continue;
            // The request carries the destination's id, not its row, and the dialog closes without
            // waiting for a reply.
            SendRequest(MSG_TRAVEL_REQUEST, 0, 0, teleportList[i].id, 0, 0, nullptr, 0);
            CloseDialog(DLG_CITY_HALL);
            return;
        }
        return;
    }
    // Close leaves the result page for the menu; the dialog itself stays open.
    if (HasClose(page)) {
        if (OverClose(x, y, mouseX, mouseY)) {
            box.mode = MENU;
            ClickSound(*this);
        }
        return;
    }
    if (!HasConfirmAndBack(page)) return;
    if (OverConfirm(x, y, mouseX, mouseY)) {
        for (const ConfirmRequest& c : kConfirmRequests) {
            if (c.page != page) continue;
            // Only the hero page has a value to send; the others pass 0, since box.v[0] may still
            // hold an id from an earlier pick.
            SendRequest(c.msgId, c.command, 0, page == HERO_CONFIRM ? box.v[0] : 0, 0, 0, nullptr, 0);
            box.mode = static_cast<int8_t>(c.next);
        }
        ClickSound(*this);
    } else if (OverBack(x, y, mouseX, mouseY)) {
        // Back goes one step up: from the hero confirmation to the list, from the other pages to
        // the menu.
        box.mode = page == HERO_CONFIRM ? HERO_LIST : MENU;
        ClickSound(*this);
    }
}
