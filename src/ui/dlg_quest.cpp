// The quest dialog: the player's current quest as the server last reported it, or the notice that
// it was cancelled.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

constexpr COLORREF kText = RGB(55, 25, 25);
constexpr int QUEST_HUNT = 1;
constexpr int QUEST_OBSERVE = 7;
constexpr int CITY_HALL_CLIENT = 4;

// The side edges count and the top and bottom rows do not. Drawing and clicking share this test,
// so the button closes the dialog exactly where it is shown lit.
bool OverClose(int x, int y, int mx, int my) { return In(mx, x + 154, x + 228) && Inside(my, y + 292, y + 312); }

// The lines of a monster hunt or an observation quest, from y + 50 down.
void DrawQuest(CGame& g, const CDialogBox& box) {
    const int x = box.x, y = box.y, r = box.x + box.width;
    // The caller lets only hunts and observation quests through, so everything that is not a hunt
    // is treated as an observation below.
    const bool hunt = g.questType == QUEST_HUNT;
    // Each line is built here in turn, and snprintf cuts a longer one at 127 characters.
    char line[128];
    if (hunt) {
        Centred(g, x, r, y + 50,
                g.questCompleted ? "You accomplished the monster conquering quest."
                                 : "You are on a monster conquering quest.",
                kText);
        std::snprintf(line, sizeof line, "Rest Monster : %d", g.questRemaining);
        Centred(g, x, r, y + 70, line, kText);
    } else {
        Centred(g, x, r, y + 50,
                g.questCompleted ? "You accomplished observation quest." : "You are on an observation quest", kText);
    }
    // Only one client code has a name; for any other the line ends after \"Client: \".
    std::snprintf(line, sizeof line, "Client: %s", g.questClient == CITY_HALL_CLIENT ? "Cityhall Officer" : "");
    Centred(g, x, r, y + 95, line, kText);
    if (hunt) {
        char target[CGame::OWNER_TYPE_NAME_SIZE] = {};
        g.GetOwnerTypeName(g.questTargetType, target);
        std::snprintf(line, sizeof line, "Objective: slay %d %s", g.questTargetCount, target);
        Centred(g, x, r, y + 110, line, kText);
    } else {
        Centred(g, x, r, y + 110, "Objective: Observe the enemy", kText);
    }
    // The extra zeroed byte ends the name even when it fills its field, which strcmp and the
    // lookup below rely on.
    char map[sizeof g.questMapName + 1] = {};
    std::memcpy(map, g.questMapName, sizeof g.questMapName);
    // The word NONE stands in the map field when the quest is not tied to a map; no display name
    // is looked up then and no position is shown.
    const bool anywhere = std::strcmp(map, "NONE") == 0;
    if (anywhere) {
        Centred(g, x, r, y + 125, "Location : Anywhere", kText);
    } else {
        char name[CGame::MAP_DISPLAY_NAME_SIZE] = {};
        g.GetMapDisplayName(map, name, sizeof name);
        std::snprintf(line, sizeof line, "Map : %s", name);
        Centred(g, x, r, y + 125, line, kText);
        // An X of 0 means that no position was given, so the line is left out whatever Y and the
        // range hold.
        if (g.questX != 0) {
            std::snprintf(line, sizeof line, "Position: %d, %d Range: %d block", g.questX, g.questY, g.questRange);
            Centred(g, x, r, y + 140, line, kText);
        }
    }
    std::snprintf(line, sizeof line, "Contribution: %d", g.questContribution);
    Centred(g, x, r, y + 155, line, kText);
}

}  // namespace

void CGame::DlgBoxDraw_QuestDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_QUEST];
    const int x = box.x, y = box.y;
    DrawInterfaceSprite(61, x, y, 2, 0, 0);
    DrawInterfaceSprite(70, x, y, 4, 0, 0);
    if (box.mode == 1) {
        // A quest type other than 0, 1 or 7 prints neither the quest nor the notice, and only the
        // window and its button appear.
        if (questType == QUEST_HUNT || questType == QUEST_OBSERVE) DrawQuest(*this, box);
        else if (questType == 0) Centred(*this, x, x + box.width, y + 135, " You are not on a quest.", kText);
    } else if (box.mode == 2) {
        Centred(*this, x, x + box.width, y + 135, "Your quest has been cancelled.", kText);
    }
    DrawInterfaceSprite(71, x + 154, y + 292, OverClose(x, y, mouseX, mouseY) ? 1 : 0, 0, 0);
}

// Closing is the dialog's one action. It sends nothing and leaves the quest fields alone, so the
// same quest can be shown again.
void CGame::DlgBoxClick_QuestDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_QUEST];
    if (!OverClose(box.x, box.y, mouseX, mouseY)) return;
    CloseDialog(DLG_QUEST);
    ClickSound(*this);
}
