// The crusade duty dialogs: the choice of a duty, and the commander's, constructor's and
// soldier's strategic maps with their buttons, tooltips and requests; and the war notices on the
// top banner.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/message_ids.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

// Draws the duty dialogs of a war and sends what the player chooses in them. The role dialog
// offers duties by guild rank; the other three use box.mode as a small page machine, with 0 as the
// main page and a second click needed before a teleport is requested. Drawing and clicking mostly
// share button tables and hit tests, and a button's place in its table decides what a click on it
// does. The war positions, the structure list and its refresh time live in CGame and are shared by
// the three, with -1 in warTeleportX or warBuildX for a position not set.
constexpr int SLOT_WAR = 72;
constexpr int SLOT_TITLES = 70;
constexpr const char* CENTRAL_MAP = "centrevale";
constexpr uint32_t STRUCTURE_REFRESH_MS = 10000;
// The map is taken as 524 cells wide and high. This one number sets the scale in both directions,
// from screen to cell and back.
constexpr int MAP_CELLS = 524;
// Limits for a cell picked on the map; points nearer to the edge are moved to them, so a chosen
// position keeps clear of the border.
constexpr int CELL_MIN = 30, CELL_MAX = 494;
constexpr int BUTTON_W = 46, BUTTON_H = 52;

// Duties.
constexpr int SOLDIER = 1, CONSTRUCTOR = 2, COMMANDER = 3;

// Frames of slot 72 (the lit frame of a button follows its normal one in the table below).
constexpr int FRAME_DIALOG = 0, FRAME_MAP = 21;
constexpr int MARK_ENEMY_BUILDING = 36, MARK_ENEMY_COLLECTOR = 37, MARK_OWN_BUILDING = 38, MARK_OWN_COLLECTOR = 39;
constexpr int MARK_MANA_STONE = 40, MARK_BUILD_SITE = 41, MARK_TELEPORT = 42, MARK_PLAYER = 43;

// Structure kinds of the list.
constexpr int KIND_MANA_COLLECTOR = 38, KIND_MANA_STONE = 42;

// The click handlers of the three duty dialogs stop here outside a war. Their drawing does not
// ask, so an open dialog stays visible but its buttons do nothing.
bool CrusadeRuns(const CGame& g) { return g.crusadeMode != 0; }

// A button of slot 72 at (x, y) relative to the dialog, with its normal and lit frames.
struct Button {
    int x, y, frame, lit;
    const char* tip;
    // Null when the tooltip has one line.
    const char* tip2;
};
// The hit area has the same size for all buttons and does not depend on the sprite frame.
bool OverButton(const CDialogBox& box, const Button& b, int mx, int my) {
    return In(mx, box.x + b.x, box.x + b.x + BUTTON_W) && In(my, box.y + b.y, box.y + b.y + BUTTON_H);
}
void DrawTooltip(CGame& g, int mx, int my, const char* tip, const char* tip2) {
    g.DrawUiTextShadowed(mx + 20, my + 35, tip, 255, 255, 255);
    if (tip2) g.DrawUiTextShadowed(mx + 20, my + 50, tip2, 255, 255, 255);
}
// Draws the buttons and the tooltip of the one under the cursor.
template <size_t N>
void DrawButtons(CGame& g, const CDialogBox& box, const Button (&buttons)[N], int mx, int my) {
    // The hovered button is remembered and its tooltip drawn after the loop, so that no later
    // button covers the text.
    const Button* hot = nullptr;
    for (const Button& b : buttons) {
        const bool over = OverButton(box, b, mx, my);
        if (over) hot = &b;
        g.DrawInterfaceSprite(SLOT_WAR, box.x + b.x, box.y + b.y, over ? b.lit : b.frame, 0, 0);
    }
    if (hot) DrawTooltip(g, mx, my, hot->tip, hot->tip2);
}
// The index of the button under the cursor, or -1.
template <size_t N>
int ButtonAt(const CDialogBox& box, const Button (&buttons)[N], int mx, int my) {
    // Returns the first hit. Callers switch on this index, so inserting or moving a table entry
    // means changing the cases that use the table.
    for (size_t i = 0; i < N; ++i) {
        if (OverButton(box, buttons[i], mx, my)) return static_cast<int>(i);
    }
    return -1;
}

void Heading(CGame& g, const CDialogBox& box, const char* text) { Centred(g, box.x, box.x + box.width, box.y + 40, text, kBlack); }

// The text dialog is closed before it is opened, so that a help page already on screen gives way
// to the new one.
void OpenHelpPage(CGame& g, int page) {
    g.CloseDialog(DLG_TEXT);
    g.OpenDialog(DLG_TEXT, page, 0, 0, nullptr);
    ClickSound(g);
}

// The strategic map: the area, the cell of a screen point and the screen point of a cell.
bool InMapArea(const CDialogBox& box, int mx, int my) {
    return In(mx, box.x + 15, box.x + 293) && In(my, box.y + 60, box.y + 332);
}
// Keeps a cell within CELL_MIN and CELL_MAX: 9 becomes 30 and 509 becomes 494.
int HeldCell(int v) { return v < CELL_MIN ? CELL_MIN : v > CELL_MAX ? CELL_MAX : v; }
// The 279 is the drawn width of the map in pixels. A point 140 pixels into the map gives 140 * 524
// / 279 = 262.9, cut to cell 262. MapX turns that cell into 139 pixels, so going there and back
// can lose a pixel.
int CellX(const CDialogBox& box, int mx) { return HeldCell(static_cast<int>((mx - box.x - 15) * MAP_CELLS / 279.0)); }
// The height is 280 pixels, one more than the width, so the factors must not be swapped. The area
// ends 272 pixels down, which gives 272 * 524 / 280 = 509 and is then held at 494.
int CellY(const CDialogBox& box, int my) { return HeldCell(static_cast<int>((my - box.y - 60) * MAP_CELLS / 280.0)); }
// Unlike the way from screen to cell, no limit is applied: a structure or player near the border
// is drawn where it stands.
int MapX(const CDialogBox& box, int cx) { return box.x + 15 + static_cast<int>(cx * 279.0 / MAP_CELLS); }
int MapY(const CDialogBox& box, int cy) { return box.y + 60 + static_cast<int>(cy * 280.0 / MAP_CELLS); }

// The comparison stops at the size of the caller's field, so a name that fills it without a
// closing null is not read past its end.
bool IsCentralMap(const char* name, size_t size) { return std::strncmp(name, CENTRAL_MAP, size) == 0; }

void DrawMark(CGame& g, const CDialogBox& box, int cx, int cy, int mark, int translucent) {
    g.DrawInterfaceSprite(SLOT_WAR, MapX(box, cx), MapY(box, cy), mark, 0, translucent);
}

// The structures, the two positions, the player and the cell under the cursor. The structure
// list is drawn only when it is the central map's, the one map the scale fits.
void DrawStrategicMap(CGame& g, const CDialogBox& box, bool commander, bool buildSite, int mx, int my) {
    if (IsCentralMap(g.crusadeStructureMap, sizeof g.crusadeStructureMap)) {
        for (const CCrusadeStructure& s : g.crusadeStructures) {
            if (s.kind == 0) continue;
            // Mana stones are shown to all three duties, while the buildings in the next branch
            // appear for the commander alone.
            if (s.kind == KIND_MANA_STONE) {
                DrawMark(g, box, s.x, s.y, MARK_MANA_STONE, 0);
            } else if (commander && s.kind >= 36 && s.kind <= 39) {
                // A side of 1 picks the own mark and any other value the enemy one. Of the kinds
                // 36 to 39 only the mana collector has a mark of its own; the two guard towers and
                // the detector share the building mark.
                const bool own = s.side == 1;
                const int mark = s.kind == KIND_MANA_COLLECTOR ? (own ? MARK_OWN_COLLECTOR : MARK_ENEMY_COLLECTOR)
                                                               : (own ? MARK_OWN_BUILDING : MARK_ENEMY_BUILDING);
                DrawMark(g, box, s.x, s.y, mark, 1);
            }
        }
    }
    if (g.warTeleportX != -1) DrawMark(g, box, g.warTeleportX, g.warTeleportY, MARK_TELEPORT, 1);
    // The caller hides the build site on the pages about teleporting, so that only the teleport
    // mark is shown there.
    if (buildSite && g.warBuildX != -1) DrawMark(g, box, g.warBuildX, g.warBuildY, MARK_BUILD_SITE, 1);
    // The player's coordinates belong to the current map and would point to a meaningless place
    // here if that is not the central one.
    if (IsCentralMap(g.mapName, sizeof g.mapName)) DrawMark(g, box, g.playerX, g.playerY, MARK_PLAYER, 0);
    if (InMapArea(box, mx, my)) {
        char cell[24];
        // Shows the same converted cell that the commander's click sends, limits included, so the
        // number read beside the cursor is the position that gets set.
        std::snprintf(cell, sizeof cell, "%d,%d", CellX(box, mx), CellY(box, my));
        g.DrawBitmapTextInFont(mx + 10, my - 10, cell, static_cast<int16_t>(g.itemColourR[13] * 4),
                               static_cast<int16_t>(g.itemColourG[13] * 4), static_cast<int16_t>(g.itemColourB[13] * 4),
                               0, 2);
    }
}

// Asks for the structure list every ten seconds while a duty dialog is drawn.
void RefreshStructures(CGame& g, bool commander) {
    // The refresh time is shared by the three dialogs, so having several open does not multiply
    // the requests. A difference of exactly 10000 still waits; asking starts with the next larger
    // one.
    if (g.frameTime - g.crusadeRefreshTime <= STRUCTURE_REFRESH_MS) return;
    // The commander's dialog sends a further request with value 3 before the one that all three
    // duties send.
    if (commander) g.RequestCrusadeStructures(3);
    g.RequestCrusadeStructures(1);
    g.crusadeRefreshTime = g.frameTime;
}

// The frame and title of a duty dialog, translucent with the option.
void DrawDutyFrame(CGame& g, const CDialogBox& box, int title) {
    g.DrawInterfaceSprite(SLOT_WAR, box.x, box.y - 5, FRAME_DIALOG, 0, g.transparentDialogs);
    g.DrawInterfaceSprite(SLOT_TITLES, box.x, box.y, title, 0, g.transparentDialogs);
}
void DrawMapFrame(CGame& g, const CDialogBox& box, int translucent) {
    g.DrawInterfaceSprite(SLOT_WAR, box.x, box.y, FRAME_MAP, 0, translucent);
}

// The teleport buttons of the three dialogs: refused on the banner without a teleport point or
// with one on the player's own map; true when the confirmation page may follow.
bool TeleportAllowed(CGame& g) {
    // -1 in the x coordinate alone stands for no teleport point; the map name and y are not looked
    // at in that case.
    if (g.warTeleportX == -1) {
        g.ShowTopBanner(g.GameMessageLine(15), 5);
        return false;
    }
    if (std::strncmp(g.warTeleportMap, g.mapName, sizeof g.warTeleportMap) == 0) {
        g.ShowTopBanner(g.GameMessageLine(16), 5);
        return false;
    }
    return true;
}

// The request carries no position, so the point shown in the dialog is information for the player
// only. The dialog closes whether or not the send succeeds.
void Teleport(CGame& g, int id) {
    g.SendRequest(MSG_COMMAND, CMD_CRUSADE_TELEPORT, 0, 0, 0, 0, nullptr, 0);
    g.CloseDialog(id);
    ClickSound(g);
}

// The guard or hold choice is read from the commander's dialog whichever dialog calls, as v[12] is
// kept there: 0 for guard and 1 for hold. The id only tells which dialog to close.
void Summon(CGame& g, int ownerType, int id) {
    g.SendRequest(MSG_COMMAND, CMD_CRUSADE_SUMMON, 0, ownerType, 1, g.dialogs[DLG_COMMANDER].v[12], nullptr, 0);
    ClickSound(g);
    g.CloseDialog(id);
}

// Copies at most 15 bytes into a zeroed buffer of 16, so the name is closed by a null even if the
// map field is full. A field of 10 bytes is copied whole, one of 20 is cut at 15. out needs
// MAP_DISPLAY_NAME_SIZE bytes.
void MapDisplayName(CGame& g, const char* map, size_t size, char* out) {
    char name[16] = {};
    std::memcpy(name, map, size < sizeof name - 1 ? size : sizeof name - 1);
    g.GetMapDisplayName(name, out, CGame::MAP_DISPLAY_NAME_SIZE);
}

// ---- The crusade role (33) ----

bool OverRoleRow(const CDialogBox& box, int top, int mx, int my) {
    // Here top is a screen coordinate, while RoleLine and RoleRow take it relative to the dialog.
    // Callers must add box.y, as RoleRow does for its highlight.
    return Inside(mx, box.x + 24, box.x + 246) && Inside(my, top, top + 15);
}
void RoleLine(CGame& g, const CDialogBox& box, int top, const char* text, COLORREF c = kBlack) {
    Centred(g, box.x + 24, box.x + 246, box.y + top, text, c);
}
void RoleRow(CGame& g, const CDialogBox& box, int top, const char* text, int mx, int my) {
    RoleLine(g, box, top, text, OverRoleRow(box, box.y + top, mx, my) ? kWhite : kInk);
}

// top is relative to the dialog; duty is the number sent with the request.
struct DutyRow {
    int top, duty;
    const char* text;
};
// The rows a citizen is offered: a guild master commands, a guild member builds or fights, a
// player without a guild fights.
int DutyRows(const CGame& g, DutyRow* rows) {
    // A rank of 0 is the master, a negative one no guild, and a positive one an ordinary member.
    // The caller provides room for two rows and uses only as many as the result says.
    if (g.guildRank == 0) {
        rows[0] = {150, COMMANDER, "Commander"};
        return 1;
    }
    rows[0] = {150, SOLDIER, "Soldier"};
    // The soldier row is already filled in, so a player without a guild gets that one row.
    if (g.guildRank < 0) return 1;
    rows[1] = {175, CONSTRUCTOR, "Constructor"};
    return 2;
}

// Drawing and clicking both use this test, so the label lights up exactly where it answers.
bool OverRoleHelp(const CDialogBox& box, int mx, int my) {
    return Inside(mx, box.x + 210, box.x + 260) && In(my, box.y + 296, box.y + 316);
}
bool OverRoleClose(const CDialogBox& box, int mx, int my) {
    return In(mx, box.x + 154, box.x + 228) && Inside(my, box.y + 292, box.y + 312);
}

// ---- The commander (36) ----

constexpr Button kCommanderMain[] = {
    {20, 340, 3, 17, "Centrevale teleport position set", nullptr},
    {70, 340, 1, 15, "Teleport to the selected area", nullptr},
    {120, 340, 2, 16, "Recall warfare units", nullptr},
    {170, 340, 30, 24, "Centrevale construction building set", nullptr},
    {244, 340, 4, 18, "Commander's duty help", nullptr},
};
// The click handler also uses this table for the page that sets the build site. Its buttons must
// therefore keep the same places and order as kCommanderBuildSite, from which that page is drawn.
constexpr Button kCommanderSetTeleport[] = {{194, 340, 20, 19, "Returns to commander's main menu", nullptr},
                                            {244, 340, 4, 18, "Teleport location set help", nullptr}};
// The confirmation lies at (70, 340), the place of the teleport button on the main page, so a
// second click without moving the mouse confirms.
constexpr Button kCommanderTeleport[] = {{70, 340, 1, 15, "Teleport confirmation(Click once again)", nullptr},
                                         {194, 340, 20, 19, "Returns to commander's main menu", nullptr},
                                         {244, 340, 4, 18, "Teleport move possibilities help", nullptr}};
constexpr Button kCommanderRecallTorvale[] = {{194, 340, 20, 19, "Returns to the commander's main menu", nullptr},
                                              {244, 340, 4, 18, "Warfare units recall related help", nullptr}};
// Differs from the Torvale table only in one tooltip. Clicks are looked up in the Torvale table
// for both sides, so positions and order have to stay equal.
constexpr Button kCommanderRecallKessra[] = {{194, 340, 20, 19, "Returns to commander's main menu", nullptr},
                                             {244, 340, 4, 18, "Warfare units recall related help", nullptr}};
constexpr Button kCommanderBuildSite[] = {{194, 340, 20, 19, "Returns to commander's main menu", nullptr},
                                          {244, 340, 4, 18, "Construction area set related help", nullptr}};

// The four war units by side (0 Kessra, 1 Torvale): icon, name, owner type and recall points.
struct Unit {
    // points is the number compared with the player's points, and pointsLine the text shown for
    // it; a changed cost has to be written in both.
    int frame, lit;
    const char* name;
    int ownerType, points;
    const char* pointsLine;
};
// The first index is the side and the second the icon from left to right, as IconAt returns it.
// The beetle and the catapult are the same on both sides.
constexpr Unit kUnits[2][4] = {
    {{9, 14, "God's Hand Knight Cavalry", 45, 3000, "Recall point 3000"},
     {8, 13, "God's Hand Knight", 44, 2000, "Recall point 2000"},
     {7, 12, "Light War Beetle", 43, 1000, "Recall point 1000"},
     {35, 29, "Catapult", 51, 1500, "Recall point 1500"}},
    {{6, 11, "Battle Golem", 47, 3000, "Recall point 3000"},
     {5, 10, "Temple Knight", 46, 2000, "Recall point 2000"},
     {7, 12, "Light War Beetle", 43, 1000, "Recall point 1000"},
     {35, 29, "Catapult", 51, 1500, "Recall point 1500"}},
};
constexpr int kIconLeft[4] = {20, 70, 120, 170};
// The right edges leave narrow gaps: the first icon answers from 20 to 66 and the next begins at
// 70, so a click at 68 hits none.
constexpr int kIconRight[4] = {66, 115, 165, 215};
// The recall page and the constructor's building page share this row of four icons. The result
// indexes kUnits on one and kStructures on the other, so both tables need four entries in drawing
// order.
int IconAt(const CDialogBox& box, int mx, int my) {
    if (!In(my, box.y + 220, box.y + 270)) return -1;
    for (int i = 0; i < 4; ++i) {
        if (In(mx, box.x + kIconLeft[i], box.x + kIconRight[i])) return i;
    }
    return -1;
}
// Side 1 is Torvale; any other value falls back to Kessra, so the index stays within the table.
const Unit* Units(const CGame& g) { return kUnits[g.townSide == 1 ? 1 : 0]; }

bool OverGuardRow(const CDialogBox& box, int mx, int my) {
    return In(mx, box.x + 20, box.x + 380) && Inside(my, box.y + 140, box.y + 160);
}
bool OverHoldRow(const CDialogBox& box, int mx, int my) {
    return In(mx, box.x + 20, box.x + 380) && Inside(my, box.y + 160, box.y + 175);
}

void DrawRecallPage(CGame& g, const CDialogBox& box, int mx, int my) {
    const int x = box.x, y = box.y;
    Heading(g, box, "Recall warfare units");
    Centred(g, x, x + 323, y + 80, "Select the unit to recall and select active mode", kBlack);
    Centred(g, x, x + 323, y + 95, "Click the unit icon. More detailed", kBlack);
    Centred(g, x, x + 323, y + 110, "To see the content press help button.", kBlack);
    // White marks the chosen mode, not the row under the cursor; the click handler changes the
    // choice in v[12].
    const bool hold = box.v[12] == 1;
    Centred(g, x, x + 323, y + 140, "Guard Mode", hold ? kInk : kWhite);
    Centred(g, x, x + 323, y + 160, "Hold Mode", hold ? kWhite : kInk);
    char points[48];
    std::snprintf(points, sizeof points, "Actual recall point: %d", g.constructionPoints);
    Centred(g, x, x + 323, y + 190, points, kBlack);
    const Unit* units = Units(g);
    const int hot = IconAt(box, mx, my);
    for (int i = 0; i < 4; ++i) {
        // An icon lights up only when the points suffice, the same condition under which a click
        // recalls the unit. With 1500 points the catapult and the beetle light up, the two dearer
        // units do not. The tooltip with the price appears in either case.
        const bool lit = hot == i && g.constructionPoints >= units[i].points;
        g.DrawInterfaceSprite(SLOT_WAR, x + kIconLeft[i], y + 220, lit ? units[i].lit : units[i].frame, 0, 0);
    }
    if (hot >= 0) DrawTooltip(g, mx, my, units[hot].name, units[hot].pointsLine);
    else if (OverGuardRow(box, mx, my)) DrawTooltip(g, mx, my, "Follows the owner in a safe mode", nullptr);
    else if (OverHoldRow(box, mx, my)) DrawTooltip(g, mx, my, "Self protect location mode", nullptr);
}

// ---- The constructor (37) ----

constexpr Button kConstructorMain[] = {{20, 340, 30, 24, "Select war building", nullptr},
                                       {70, 340, 1, 15, "Commander sets the teleport position", nullptr},
                                       {244, 340, 4, 18, "Constructor's duty help", nullptr}};
// These buttons stand at y 322, 18 pixels higher than those of the other duty pages.
constexpr Button kConstructorBuild[] = {{194, 322, 20, 19, "Back to Construction menu", nullptr},
                                        {244, 322, 4, 18, "Help for construction", nullptr}};
// As in the commander's dialog, the confirmation covers the main page's teleport button, so the
// second click can come at the same place.
constexpr Button kConstructorTeleport[] = {{70, 340, 1, 15, "Confirm teleport(1 more click)", nullptr},
                                           {194, 340, 20, 19, "Back to construction mode", nullptr},
                                           {244, 340, 4, 18, "Help for teleport", nullptr}};
// Holds no price, unlike Unit: the building page makes no check of points before it sends the
// request.
struct Structure {
    int frame, lit;
    const char* name;
    int ownerType;
};
// The owner types 36 to 39 are also the structure kinds that the commander's map marks.
constexpr Structure kStructures[4] = {{33, 27, "Mana Collector", 38},
                                      {34, 28, "Detector", 39},
                                      {32, 26, "Arrow Guard Tower", 36},
                                      {31, 25, "Cannon Guard Tower", 37}};
// Drawn by a loop with a fixed count of six lines; a change in their number has to be made there
// too.
constexpr const char* kBuildHelp[] = {"Constructs the war building here.", "Press the building icon and",
                                      "the base will be formed and slowly finished", "Attack the building with Pickaxe.",
                                      "Building is not activated", "while constructing."};

// ---- The soldier (38) ----

constexpr Button kSoldierMain[] = {{20, 340, 1, 15, "Teleport to position that commander pointed", nullptr},
                                   {244, 340, 4, 18, "Help for soldier", nullptr}};
// The first entry supplies the picture and tooltip of the confirmation, but its click is handled
// by a wider area tested before the table.
constexpr Button kSoldierTeleport[] = {{20, 340, 1, 15, "Confirm teleport(1 more click)", nullptr},
                                       {194, 340, 20, 19, "Back to soldier mode", nullptr},
                                       {244, 340, 4, 18, "Help for teleport", nullptr}};

}  // namespace

// Asks for the war structures of the central map; the answer is a structure-list notice.
void CGame::RequestCrusadeStructures(int value) {
    // The map is fixed to the central one wherever the player stands, because the strategic map
    // can show no other.
    SendRequest(MSG_COMMAND, CMD_CRUSADE_STRUCTURES, 0, value, 0, 0, CENTRAL_MAP, 0);
}

void CGame::DlgBoxDraw_CrusadeRoleDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_CRUSADE_ROLE];
    DrawInterfaceSprite(61, box.x, box.y, 0, 0, 0);
    // Mode 1 offers the duties to choose from and mode 2 tells which one the player has.
    if (box.mode == 1) {
        RoleLine(*this, box, 65, "Decides your assignments while portal war");
        RoleLine(*this, box, 80, "The assignments is indicated");
        RoleLine(*this, box, 95, "at the bottom");
        RoleLine(*this, box, 110, "Click the assignment you want");
        // A player who is no citizen sees the text but no rows, and a click then simply closes the
        // dialog.
        if (isCitizen) {
            DutyRow rows[2];
            const int n = DutyRows(*this, rows);
            for (int i = 0; i < n; ++i) RoleRow(*this, box, rows[i].top, rows[i].text, mouseX, mouseY);
        }
        RoleLine(*this, box, 250, " Click the Help button at the bottom");
        RoleLine(*this, box, 265, "for a detailed assignments.");
        if (OverRoleHelp(box, mouseX, mouseY)) DrawBitmapText(box.x + 210, box.y + 296, "Help", 6, 6, 20);
        else DrawBitmapText(box.x + 210, box.y + 296, "Help", 0, 0, 7);
    } else if (box.mode == 2) {
        RoleLine(*this, box, 110, "While the portal war your assignment");
        static constexpr const char* DUTIES[] = {"will be Soldier.", "will be Constructor.", "will be Commander."};
        // The range test protects the table index, since duty 1 reads entry 0 and a duty of 0
        // would read before the table. An unknown duty leaves the line out.
        if (crusadeDuty >= SOLDIER && crusadeDuty <= COMMANDER) RoleLine(*this, box, 125, DUTIES[crusadeDuty - 1]);
        RoleLine(*this, box, 145, "For a detailed assignment");
        RoleRow(*this, box, 160, "Click here.", mouseX, mouseY);
        RoleLine(*this, box, 175, "If you want another assignment please");
        RoleLine(*this, box, 190, "go to look the cityhall officer.");
        DrawInterfaceSprite(71, box.x + 154, box.y + 292, OverRoleClose(box, mouseX, mouseY) ? 1 : 0, 0, 0);
    }
}

void CGame::DlgBoxClick_CrusadeRoleDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_CRUSADE_ROLE];
    if (box.mode == 1) {
        // Checked before the rows, so no duty can be requested without citizenship; even the help
        // label only closes the dialog then.
        if (!isCitizen) {
            CloseDialog(DLG_CRUSADE_ROLE);
            ClickSound(*this);
            return;
        }
        DutyRow rows[2];
        const int n = DutyRows(*this, rows);
        for (int i = 0; i < n; ++i) {
            // The rows come from the same function as in the drawing, so what is sent is the duty
            // whose text stood under the cursor.
            if (!OverRoleRow(box, box.y + rows[i].top, mouseX, mouseY)) continue;
            SendRequest(MSG_COMMAND, CMD_CRUSADE_DUTY, 0, rows[i].duty, 0, 0, nullptr, 0);
            CloseDialog(DLG_CRUSADE_ROLE);
            ClickSound(*this);
            return;
        }
        if (OverRoleHelp(box, mouseX, mouseY)) OpenHelpPage(*this, 813);
    } else if (box.mode == 2) {
        if (OverRoleRow(box, box.y + 160, mouseX, mouseY)) {
            // In the order soldier, constructor, commander, these are the pages that the help
            // buttons on the main pages of the three duty dialogs open.
            static constexpr int PAGES[] = {803, 805, 808};
            if (crusadeDuty >= SOLDIER && crusadeDuty <= COMMANDER) OpenDialog(DLG_TEXT, PAGES[crusadeDuty - 1], 0, 0, nullptr);
        } else if (OverRoleClose(box, mouseX, mouseY)) {
            CloseDialog(DLG_CRUSADE_ROLE);
            ClickSound(*this);
        }
    } else {
        // A page that offers nothing closes on any click, so the dialog never stays stuck.
        CloseDialog(DLG_CRUSADE_ROLE);
    }
}

void CGame::DlgBoxDraw_CommanderDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_COMMANDER];
    RefreshStructures(*this, true);
    DrawDutyFrame(*this, box, 15);
    const int page = box.mode;
    // The map frame has to be drawn before the marks that lie on it. Page 4 draws it opaque
    // whatever the option says, and page 3 shows the recall list with neither map nor marks.
    if (page == 0 || page == 1 || page == 2) DrawMapFrame(*this, box, transparentDialogs);
    else if (page == 4) DrawMapFrame(*this, box, 0);
    if (page != 3) DrawStrategicMap(*this, box, true, page != 2, mouseX, mouseY);
    switch (page) {
        case 0:
            Heading(*this, box, "Centrevale warfare building structure situation");
            DrawButtons(*this, box, kCommanderMain, mouseX, mouseY);
            break;
        case 1:
            Heading(*this, box, "Click and select the teleport location.");
            // The mark follows the cursor as a preview; the stored position is drawn separately by
            // DrawStrategicMap and changes only when CGame's fields do.
            if (InMapArea(box, mouseX, mouseY)) DrawInterfaceSprite(SLOT_WAR, mouseX, mouseY, MARK_TELEPORT, 0, 1);
            DrawButtons(*this, box, kCommanderSetTeleport, mouseX, mouseY);
            break;
        case 2:
            Heading(*this, box, "Teleport to the selected area");
            DrawButtons(*this, box, kCommanderTeleport, mouseX, mouseY);
            break;
        case 3:
            DrawRecallPage(*this, box, mouseX, mouseY);
            // The side only chooses the tooltip wording here; pictures and positions are the same.
            if (townSide == 1) DrawButtons(*this, box, kCommanderRecallTorvale, mouseX, mouseY);
            else DrawButtons(*this, box, kCommanderRecallKessra, mouseX, mouseY);
            break;
        case 4:
            Heading(*this, box, "Select the construction area and click.");
            if (InMapArea(box, mouseX, mouseY)) DrawInterfaceSprite(SLOT_WAR, mouseX, mouseY, MARK_BUILD_SITE, 0, 1);
            DrawButtons(*this, box, kCommanderBuildSite, mouseX, mouseY);
            break;
        default:
            break;
    }
}

void CGame::DlgBoxClick_CommanderDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_COMMANDER];
    if (!CrusadeRuns(*this)) return;
    switch (box.mode) {
        case 0:
            switch (ButtonAt(box, kCommanderMain, mouseX, mouseY)) {
                case 0: box.mode = 1; ClickSound(*this); break;
                case 1:
                    // If refused, the page stays on the main menu and the banner gives the reason;
                    // the click sound plays in both cases.
                    if (TeleportAllowed(*this)) box.mode = 2;
                    ClickSound(*this);
                    break;
                case 2:
                    box.mode = 3;
                    // Guard mode is chosen anew on each entry to the recall page, so an earlier
                    // hold choice does not carry over unseen.
                    box.v[12] = 0;
                    ClickSound(*this);
                    break;
                case 3: box.mode = 4; ClickSound(*this); break;
                case 4: OpenHelpPage(*this, 808); break;
                default: break;
            }
            return;
        // Both pages pick a cell on the map and differ only in the command and the help page, so
        // they share the whole path.
        case 1:
        case 4: {
            if (InMapArea(box, mouseX, mouseY)) {
                const uint16_t command = box.mode == 1 ? CMD_CRUSADE_SET_TELEPORT : CMD_CRUSADE_SET_BUILD_SITE;
                SendRequest(MSG_COMMAND, command, 0, CellX(box, mouseX), CellY(box, mouseY), 0, CENTRAL_MAP, 0);
                box.mode = 0;
                ClickSound(*this);
                // Asks at once after a position was sent, without waiting for the ten-second
                // refresh. The order puts the new position ahead of the question.
                RequestCrusadeStructures(1);
                return;
            }
            // Reached only for clicks outside the map area, so the map has priority over the
            // buttons.
            const int button = ButtonAt(box, kCommanderSetTeleport, mouseX, mouseY);
            if (button == 0) {
                box.mode = 0;
                ClickSound(*this);
            } else if (button == 1) {
                OpenHelpPage(*this, box.mode == 1 ? 809 : 812);
            }
            return;
        }
        case 2:
            switch (ButtonAt(box, kCommanderTeleport, mouseX, mouseY)) {
                case 0: Teleport(*this, DLG_COMMANDER); break;
                case 1: box.mode = 0; ClickSound(*this); break;
                case 2: OpenHelpPage(*this, 810); break;
                default: break;
            }
            return;
        case 3: {
            const int icon = IconAt(box, mouseX, mouseY);
            if (icon >= 0) {
                const Unit& unit = Units(*this)[icon];
                // Too few points make the click do nothing, without sound or message, and the
                // return keeps it from being tested against the rows and buttons below.
                if (constructionPoints >= unit.points) Summon(*this, unit.ownerType, DLG_COMMANDER);
                return;
            }
            if (OverGuardRow(box, mouseX, mouseY)) {
                box.v[12] = 0;
                ClickSound(*this);
            } else if (OverHoldRow(box, mouseX, mouseY)) {
                box.v[12] = 1;
                ClickSound(*this);
            } else {
                // One table serves both sides because the two recall tables differ in nothing but
                // a tooltip.
                const int button = ButtonAt(box, kCommanderRecallTorvale, mouseX, mouseY);
                if (button == 0) {
                    box.mode = 0;
                    ClickSound(*this);
                } else if (button == 1) {
                    OpenHelpPage(*this, 811);
                }
            }
            return;
        }
        default:
            return;
    }
}

void CGame::DlgBoxDraw_ConstructorDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_CONSTRUCTOR];
    // The commander flag is false, so only the request shared by all duties goes out, and the map
    // below leaves out the enemy's and own buildings.
    RefreshStructures(*this, false);
    DrawDutyFrame(*this, box, 16);
    char line[128];
    switch (box.mode) {
        case 0: {
            if (warBuildX == -1) {
                Heading(*this, box, "Construction unavailable: Unable to construct");
            } else {
                char name[MAP_DISPLAY_NAME_SIZE];
                MapDisplayName(*this, warBuildMap, sizeof warBuildMap, name);
                // The location is named by its display name, since warBuildMap holds the internal
                // map name; a text too long for the line is cut off.
                std::snprintf(line, sizeof line, "Construction location: %s near %d,%d", name, warBuildX, warBuildY);
                Heading(*this, box, line);
            }
            DrawMapFrame(*this, box, transparentDialogs);
            DrawStrategicMap(*this, box, false, true, mouseX, mouseY);
            // The teleport and help tooltips answer from 18 pixels above their buttons.
            const int hot = ButtonAt(box, kConstructorMain, mouseX, mouseY);
            for (int i = 0; i < 3; ++i) {
                // Drawn by hand rather than by DrawButtons, because the tooltips here use another
                // hit area than the lit frames.
                const Button& b = kConstructorMain[i];
                DrawInterfaceSprite(SLOT_WAR, box.x + b.x, box.y + b.y, hot == i ? b.lit : b.frame, 0, 0);
            }
            if (hot == 0) DrawTooltip(*this, mouseX, mouseY, kConstructorMain[0].tip, nullptr);
            for (int i = 1; i < 3; ++i) {
                const Button& b = kConstructorMain[i];
                if (In(mouseX, box.x + b.x, box.x + b.x + BUTTON_W) && In(mouseY, box.y + 322, box.y + 374)) {
                    DrawTooltip(*this, mouseX, mouseY, b.tip, nullptr);
                }
            }
            break;
        }
        case 1: {
            Heading(*this, box, "Select war building");
            for (int i = 0; i < 6; ++i) Centred(*this, box.x, box.x + 323, box.y + 80 + 15 * i, kBuildHelp[i], kBlack);
            // Each building lights up under the cursor regardless of points, in contrast to the
            // commander's units.
            const int hot = IconAt(box, mouseX, mouseY);
            for (int i = 0; i < 4; ++i) {
                const Structure& s = kStructures[i];
                DrawInterfaceSprite(SLOT_WAR, box.x + kIconLeft[i], box.y + 220, hot == i ? s.lit : s.frame, 0, 0);
            }
            if (hot >= 0) DrawTooltip(*this, mouseX, mouseY, kStructures[hot].name, nullptr);
            DrawButtons(*this, box, kConstructorBuild, mouseX, mouseY);
            break;
        }
        case 2:
            Heading(*this, box, "Teleport to position that commander pointed");
            DrawMapFrame(*this, box, transparentDialogs);
            DrawStrategicMap(*this, box, false, false, mouseX, mouseY);
            DrawButtons(*this, box, kConstructorTeleport, mouseX, mouseY);
            break;
        default:
            break;
    }
}

void CGame::DlgBoxClick_ConstructorDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_CONSTRUCTOR];
    if (!CrusadeRuns(*this)) return;
    switch (box.mode) {
        case 0:
            switch (ButtonAt(box, kConstructorMain, mouseX, mouseY)) {
                case 0:
                    // Without a build site from the commander there is no way to the building
                    // page, and the banner says so instead.
                    if (warBuildX == -1) {
                        ShowTopBanner(GameMessageLine(14), 5);
                    } else {
                        box.mode = 1;
                        ClickSound(*this);
                    }
                    break;
                case 1:
                    if (TeleportAllowed(*this)) box.mode = 2;
                    ClickSound(*this);
                    break;
                case 2: OpenHelpPage(*this, 805); break;
                default: break;
            }
            return;
        case 1: {
            const int icon = IconAt(box, mouseX, mouseY);
            if (icon >= 0) {
                // Sends the owner type from the table entry under the icon and closes the dialog,
                // so another building means opening it again.
                Summon(*this, kStructures[icon].ownerType, DLG_CONSTRUCTOR);
                return;
            }
            const int button = ButtonAt(box, kConstructorBuild, mouseX, mouseY);
            if (button == 0) {
                box.mode = 0;
                ClickSound(*this);
            } else if (button == 1) {
                OpenHelpPage(*this, 806);
            }
            return;
        }
        case 2:
            switch (ButtonAt(box, kConstructorTeleport, mouseX, mouseY)) {
                case 0: Teleport(*this, DLG_CONSTRUCTOR); break;
                case 1: box.mode = 0; ClickSound(*this); break;
                case 2: OpenHelpPage(*this, 807); break;
                default: break;
            }
            return;
        default:
            return;
    }
}

void CGame::DlgBoxDraw_SoldierDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_SOLDIER];
    RefreshStructures(*this, false);
    DrawInterfaceSprite(SLOT_WAR, box.x, box.y - 5, FRAME_DIALOG, 0, transparentDialogs);
    DrawMapFrame(*this, box, transparentDialogs);
    DrawInterfaceSprite(SLOT_TITLES, box.x, box.y, 17, 0, transparentDialogs);
    // For an unknown page only the frames remain. The title is drawn after the map frame and so
    // lies over it.
    if (box.mode != 0 && box.mode != 1) return;
    // Both flags are false: a soldier sees mana stones, the teleport point and the own position,
    // but neither buildings nor the build site.
    DrawStrategicMap(*this, box, false, false, mouseX, mouseY);
    if (box.mode == 0) {
        // This is the same test as in TeleportAllowed, so the heading already tells when the
        // teleport button will refuse.
        if (warTeleportX == -1) {
            Heading(*this, box, "Teleport position is not set.");
        } else {
            char name[MAP_DISPLAY_NAME_SIZE];
            MapDisplayName(*this, warTeleportMap, sizeof warTeleportMap, name);
            char line[128];
            std::snprintf(line, sizeof line, "Teleport position: %s near %d, %d", name, warTeleportX, warTeleportY);
            Heading(*this, box, line);
        }
        DrawButtons(*this, box, kSoldierMain, mouseX, mouseY);
    } else {
        Heading(*this, box, "Teleport to position that commander pointed");
        DrawButtons(*this, box, kSoldierTeleport, mouseX, mouseY);
    }
}

void CGame::DlgBoxClick_SoldierDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_SOLDIER];
    if (!CrusadeRuns(*this)) return;
    if (box.mode == 0) {
        const int button = ButtonAt(box, kSoldierMain, mouseX, mouseY);
        if (button == 0) {
            // Refusal leaves the dialog on page 0 with the reason on the banner.
            if (TeleportAllowed(*this)) box.mode = 1;
            ClickSound(*this);
        } else if (button == 1) {
            OpenHelpPage(*this, 803);
        }
    } else if (box.mode == 1) {
        // The confirmation answers on x + 20 .. x + 116 of the button row.
        if (In(mouseX, box.x + 20, box.x + 116) && In(mouseY, box.y + 340, box.y + 392)) {
            Teleport(*this, DLG_SOLDIER);
            return;
        }
        // Index 0 needs no case here, as its button from x + 20 to x + 66 lies inside the area
        // that was handled above.
        const int button = ButtonAt(box, kSoldierTeleport, mouseX, mouseY);
        if (button == 1) {
            box.mode = 0;
            ClickSound(*this);
        } else if (button == 2) {
            OpenHelpPage(*this, 804);
        }
    }
}

// The war notices on the top banner: a line of the game message list for some seconds.
void CGame::Notify_CrusadeNotice(int kind) {
    struct Banner {
        int line, seconds;
    };
    static constexpr Banner BANNERS[] = {{0, 5}, {10, 10}, {91, 5}, {11, 10}};
    // Keeps the index within the four entries; other kinds are ignored.
    if (kind < 1 || kind > 4) return;
    ShowTopBanner(GameMessageLine(BANNERS[kind - 1].line), BANNERS[kind - 1].seconds);
}

void CGame::Notify_CrusadeLocationNotice(int kind) {
    if (kind == 1) {
        ShowTopBanner(GameMessageLine(18), 5);
    } else if (kind == 2) {
        char banner[128];
        // The coordinates come from the stored build site, not from the notice's argument, so they
        // have to be up to date before this is called. A longer text is cut to the buffer.
        std::snprintf(banner, sizeof banner, "%s XY(%d, %d)", GameMessageLine(19), warBuildX, warBuildY);
        ShowTopBanner(banner, 5);
    } else if (kind == 3 || kind == 4) {
        ShowTopBanner(GameMessageLine(20), 5);
    }
}
