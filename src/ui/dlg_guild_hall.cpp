// The guild hall dialog: the menu of guild business, the guild name entry, the tickets and the
// arena reservation, with the pages on which the server's answers are shown.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/message_ids.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

// Runs the guild hall dialog as a set of numbered pages, with box.mode holding the current page.
// Page 0 is the menu, and its clicks lead to name entry (1), disbanding (5), the two paper
// purchases (9 and 11) and arena booking (13). Sending a create, disband or booking request
// switches to a waiting page without buttons (2, 6 or 18), which stays until box.mode is changed
// from outside the click handler. The draw and click handlers share the same menu table, hit tests
// and eligibility checks. Drawing is not purely passive: page 19 sends the ticket request from the
// draw handler.
constexpr COLORREF kStatus = RGB(55, 25, 25);
constexpr COLORREF kGrey = RGB(65, 65, 65);
constexpr COLORREF kRule = RGB(25, 35, 25);
constexpr COLORREF kName = RGB(35, 35, 35);
const char* const kRuleText = "____________________";

// One centred line of a page, dy pixels below the top of the dialog.
struct HallLine {
    int dy;
    COLORREF colour;
    const char* text;  // nullptr ends the page; "" stands for the guild name
};

// The plain text pages; the buttons follow from the page (HallButtons).
struct HallPage {
    int page;
    // The longest pages use seven lines, so the zero-filled remainder always ends the list with a
    // null text.
    HallLine lines[8];
};

// Looked up by the page field, not by position, so gaps in the numbering are harmless. Pages 0, 1,
// 19 and 20 have no entry because the draw handler deals with them itself.
const HallPage kHallPages[] = {
    {2, {{140, kStatus, "Making a new guild..."}}},
    {3, {{125, kStatus, "A new guild was made."}, {140, kStatus, ""}, {144, kRule, kRuleText},
         {160, kStatus, "You are a GuildMaster."}}},
    {4, {{135, kStatus, "Failed on making a new guild."}, {150, kStatus, "Guild name already exists."}}},
    {5, {{90, kBlack, "Guild dismission:"}, {105, kName, ""}, {109, kBlack, kRuleText},
         {130, kBlack, "Break up your guild. Your auth- "}, {145, kBlack, "orization as a GuildMaster will"},
         {160, kBlack, "be lost. And your guild members"}, {185, kStatus, "will be dismissed automatically."}}},
    {6, {{140, kStatus, "Breaking up the guild..."}}},
    {7, {{140, kStatus, "Your guild has been dismissed"}}},
    {8, {{140, kStatus, "Failed on dismission of guild."}}},
    {9, {{90, kBlack, "The price for the guild joining paper"}, {105, kBlack, "paper is 50Gold. Give it to the master"},
         {120, kBlack, "of the guild you want to join. He will"}, {135, kBlack, "decide to your joining."},
         {160, kBlack, "Do you want to buy?"}}},
    {10, {{140, kStatus, "You bought the guild joining paper."}}},
    {11, {{90, kBlack, "The price for the guild secession"}, {105, kBlack, "paper is 50Gold. Give it to the master"},
          {120, kBlack, "of the guild you want to join. He will"}, {135, kBlack, "to your secession."},
          {160, kBlack, "Do you want to buy?"}}},
    {12, {{140, kStatus, "You bought a guild secession paper."}}},
    {13, {{70, kBlack, "It takes 1500gold to make"}, {85, kBlack, "a reservation of arena."},
          {100, kBlack, "Click the arena that you"}, {115, kBlack, "want to reserve. You will"},
          {130, kBlack, "be able to get 50 tickets,"}, {145, kBlack, "and you can use arena for"},
          {160, kBlack, "2 hours."}}},
    {14, {{130, kStatus, "You reserved the arena."}, {145, kStatus, "You can not reserve other"},
          {160, kStatus, "arena."}}},
    {15, {{135, kStatus, "This is not the available time for reserving.."}, {150, kStatus, "Please try it again later."}}},
    {16, {{135, kStatus, "Selected arena is already reserved."}, {150, kStatus, "Please select other one.."}}},
    {17, {{140, kStatus, "You don't have enough gold for reservation."}}},
    {18, {{140, kStatus, "Reserving an arena..."}}},
    {21, {{125, kStatus, "This arena is not available today."}, {140, kStatus, "Please try other one.."},
          {165, kStatus, "Torvale can use 2 4 6 8 arena in even"}, {180, kStatus, "number day. Kessra can use 1 3 5 7."},
          {195, kStatus, "in odd number day."}}},
    {22, {{140, kStatus, "You already reserved other arena."}}},
};

// The result pages closed by their OK button.
bool IsResultPage(int page) {
    // The waiting pages 2, 6 and 18 are left out on purpose of the test: they get no OK button,
    // and clicks on them do nothing.
    switch (page) {
        case 3: case 4: case 7: case 8: case 10: case 12: case 14: case 15: case 16: case 17: case 21: case 22:
            return true;
        default:
            return false;
    }
}

// One menu row: textY places the caption, and the other four bound the area that reacts to the
// mouse, all relative to the dialog.
struct MenuEntry {
    int textY, left, right, top, bottom;
};
// The row order is shared with the enabled and texts arrays in the draw handler and with the
// branches of the click handler, so all of them must change together.
const MenuEntry kMenu[5] = {{95, 67, 197, 93, 108},
                            {115, 59, 209, 112, 129},
                            {135, 48, 213, 133, 150},
                            {155, 47, 214, 153, 169},
                            {175, 59, 215, 173, 199}};

// The right edge is passed separately because the last row is highlighted over a narrower width
// while it shows the ticket caption.
bool InBand(int mx, int my, const MenuEntry& e, int right) {
    return Inside(mx, e.left, right) && Inside(my, e.top, e.bottom);
}

// Founding needs a player without a guild (rank -1) and at least 20 in both charisma and level.
bool CanMakeGuild(const CGame& g) { return g.guildRank == -1 && g.charisma >= 20 && g.level >= 20; }
// Only the guildmaster may use the arena entry. A reservation value of 0 leads to booking, a
// positive one to tickets, and a negative one disables the row.
bool ArenaEnabled(const CGame& g) { return g.guildRank == 0 && g.arenaReservation >= 0; }
// Rejects an empty name and the word "NONE". The comparison is case-sensitive and works on a
// terminated copy.
bool NameSendable(const CGame& g) {
    char name[sizeof g.guildName + 1] = {};
    std::memcpy(name, g.guildName, sizeof g.guildName);
    return name[0] != 0 && std::strcmp(name, "NONE") != 0;
}

// The arena cell 1..8 under the point, or 0.
int ArenaAt(int mx, int my) {
    // Rows are 20 pixels apart, with odd arenas on the left and even ones on the right. The point
    // (150, 245) lies in row 2, which spans 238 to 255, and in the right column, so the result is
    // 2 + 2 * 2 = 6.
    for (int row = 0; row < 4; ++row) {
        if (!Inside(my, 198 + 20 * row, 215 + 20 * row)) continue;
        if (Inside(mx, 52, 124)) return 1 + 2 * row;
        if (Inside(mx, 137, 209)) return 2 + 2 * row;
    }
    // Points in the gaps between rows or columns belong to no arena.
    return 0;
}

// The caller's buffer must hold one byte more than guildName, for the terminator added here.
void GuildNameText(const CGame& g, char* out) {
    std::memcpy(out, g.guildName, sizeof g.guildName);
    out[sizeof g.guildName] = 0;
}

}  // namespace

void CGame::DlgBoxDraw_GuildHallDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_GUILD_HALL];
    const int x = box.x, y = box.y, w = box.width, mx = mouseX - x, my = mouseY - y;
    DrawInterfaceSprite(61, x, y, 2, 0, 0);
    DrawInterfaceSprite(70, x, y, 19, 0, 0);
    const int page = box.mode;
    char name[sizeof guildName + 1];
    GuildNameText(*this, name);
    const bool leftOn = In(mx, 30, 104) && In(my, 292, 312);
    const bool rightOn = In(mx, 154, 228) && In(my, 292, 312);
    const bool okOn = In(mx, 154, 228) && Inside(my, 292, 312);
    if (page == 0) {
        // In menu order. The two paper purchases are open to everyone, whatever their rank.
        const bool enabled[5] = {CanMakeGuild(*this), guildRank == 0, true, true, ArenaEnabled(*this)};
        // Enabled, a held reservation offers the tickets; disabled, only a refused one does.
        const bool ticket = enabled[4] ? arenaReservation > 0 : arenaReservation < 0;
        const char* arena = ticket ? "Get an entrance ticket" : "Reserve the arena";
        const char* texts[5] = {"Make a new guild", "Break up your guild", "Buy a guild admission ticket",
                                "Buy a guild withdrawal ticket", arena};
        for (int i = 0; i < 5; ++i) {
            // The ticket caption uses 203 as its right edge here instead of the table's 215.
            const int right = i == 4 && ticket ? 203 : kMenu[i].right;
            // A disabled entry stays grey even under the cursor; only enabled ones light up.
            COLORREF c = kGrey;
            if (enabled[i]) c = InBand(mx, my, kMenu[i], right) ? kWhite : kInk;
            Centred(*this, x, x + w, y + kMenu[i].textY, texts[i], c);
        }
        Centred(*this, x, x + w, y + 235, "* Select an Item you want.", kBlack);
        return;
    }
    if (page == 1 || page == 20) {
        Centred(*this, x + 24, x + 239, y + 125, "Enter a new guild name", kStatus);
        DrawUiText(x + 75, y + 144, kRuleText, kRule);
        // Page 20 always draws the name. Page 1 draws it only while another dialog is on top, at
        // the same position the click handler gives to BeginTextInput.
        if (page == 20) DrawUiTextStyled(x + 75, y + 140, name, kWhite, 0, 2, 0);
        else if (GetTopDialog() != DLG_GUILD_HALL) DrawUiTextStyled(x + 75, y + 140, name, kWhite, 1, 2, 0);
        // On page 1 the left button lights up only when the name could be sent, matching the check
        // made on the click.
        const bool lit = page == 20 ? leftOn : leftOn && NameSendable(*this);
        DrawInterfaceSprite(71, x + 30, y + 292, lit ? 25 : 24, 0, 0);
        DrawInterfaceSprite(71, x + 154, y + 292, rightOn ? 17 : 16, 0, 0);
        return;
    }
    // A step that lasts one draw call: it requests the tickets if a reservation is held and
    // returns to the menu at once, so that the next frame does not send the request again.
    if (page == 19) {
        if (arenaReservation > 0) SendRequest(MSG_COMMAND, CMD_ARENA_TICKETS, 0, 0, 0, 0, nullptr, 0);
        box.mode = 0;
        return;
    }
    for (const HallPage& p : kHallPages) {
        if (p.page != page) continue;
        for (const HallLine& l : p.lines) {
            if (!l.text) break;
            // An empty text is replaced by the guild name, which is how pages 3 and 5 show it.
            Centred(*this, x, x + w, y + l.dy, l.text[0] ? l.text : name, l.colour);
        }
    }
    if (page == 13) {
        static const char* const labels[8] = {"Arena 1", "Arena 2", "Arena 3", "Arena 4",
                                               "Arena 5", "Arena 6", "Arena 7", "Arena 8"};
        // The click handler uses the same lookup, so the highlighted arena is the one that would
        // be booked.
        const int hot = ArenaAt(mx, my);
        for (int n = 1; n <= 8; ++n) {
            // Two arenas share a row: number 6 gives row 2, drawn in the right column at y + 240.
            const int row = (n - 1) / 2;
            DrawUiText(x + (n % 2 ? 54 : 139), y + 200 + 20 * row, labels[n - 1], hot == n ? kWhite : kInk);
        }
        DrawInterfaceSprite(71, x + 154, y + 292, rightOn ? 17 : 16, 0, 0);
    } else if (page == 5) {
        DrawInterfaceSprite(71, x + 30, y + 292, leftOn ? 19 : 18, 0, 0);
        DrawInterfaceSprite(71, x + 154, y + 292, rightOn ? 3 : 2, 0, 0);
    } else if (page == 9 || page == 11) {
        DrawInterfaceSprite(71, x + 30, y + 292, leftOn ? 31 : 30, 0, 0);
        DrawInterfaceSprite(71, x + 154, y + 292, rightOn ? 17 : 16, 0, 0);
    } else if (IsResultPage(page)) {
        DrawInterfaceSprite(71, x + 154, y + 292, okOn ? 1 : 0, 0, 0);
    }
}

void CGame::DlgBoxClick_GuildHallDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_GUILD_HALL];
    const int x = box.x, y = box.y, mx = mouseX - x, my = mouseY - y;
    const bool left = In(mx, 30, 104) && In(my, 292, 312);
    const bool right = In(mx, 154, 228) && In(my, 292, 312);
    const bool ok = In(mx, 154, 228) && Inside(my, 292, 312);
    const int page = box.mode;
    switch (page) {
        case 0:
            if (InBand(mx, my, kMenu[0], kMenu[0].right)) {
                // Refusals return before the click sound, so a disabled entry gives no response.
                // Founding and disbanding are also blocked while crusadeMode is set.
                if (!CanMakeGuild(*this) || crusadeMode != 0) return;
                // Any text entry still running is ended before the guild name takes over the
                // input.
                FinishTextInput();
                BeginTextInput(x + 75, y + 140, 21, guildName);
                box.mode = 1;
            } else if (InBand(mx, my, kMenu[1], kMenu[1].right)) {
                if (guildRank != 0 || crusadeMode != 0) return;
                box.mode = 5;
            } else if (InBand(mx, my, kMenu[2], kMenu[2].right)) {
                box.mode = 9;
            } else if (InBand(mx, my, kMenu[3], kMenu[3].right)) {
                box.mode = 11;
            } else if (InBand(mx, my, kMenu[4], kMenu[4].right)) {
                if (!ArenaEnabled(*this)) return;
                // A held reservation goes to the ticket step; with none, the player chooses an
                // arena.
                box.mode = arenaReservation > 0 ? 19 : 13;
            } else {
                return;
            }
            ClickSound(*this);
            break;
        case 1:
            if (left) {
                // An unusable name leaves the page and the running text entry as they are, so the
                // player can go on typing.
                if (!NameSendable(*this)) return;
                SendRequest(MSG_GUILD_CREATE, MSGTYPE_CONFIRM, 0, 0, 0, 0, nullptr, 0);
                box.mode = 2;
                FinishTextInput();
                ClickSound(*this);
            } else if (right) {
                box.mode = 0;
                FinishTextInput();
                ClickSound(*this);
            }
            break;
        case 5:
            if (left) {
                // Nothing about the guild changes here. The name and rank are cleared by
                // OnGuildDisbandReply once the server confirms.
                SendRequest(MSG_GUILD_DISBAND, MSGTYPE_CONFIRM, 0, 0, 0, 0, nullptr, 0);
                box.mode = 6;
                ClickSound(*this);
            } else if (right) {
                box.mode = 0;
                ClickSound(*this);
            }
            break;
        case 9:
        // Both paper pages work alike and differ only in the item name sent.
        case 11:
            if (left) {
                SendRequest(MSG_COMMAND, CMD_BUY_ITEM, 0, 1, 0, 0,
                            page == 9 ? "GuildAdmissionTicket" : "GuildSecessionTicket", 0);
            }
            // Buying and cancelling both return to the menu, without waiting for an answer to the
            // purchase.
            if (left || right) {
                box.mode = 0;
                ClickSound(*this);
            }
            break;
        case 13: {
            const int arena = ArenaAt(mx, my);
            // ArenaAt returns 0 when no arena was hit, and only then is the button tested.
            if (arena) {
                SendRequest(MSG_ARENA_BOOKING, 0, 0, arena, 0, 0, nullptr, 0);
                box.mode = 18;
                // Keeps the number of the requested arena after the page has moved on to waiting.
                arenaRequest = arena;
                ClickSound(*this);
            } else if (ok) {
                box.mode = 0;
                ClickSound(*this);
            }
            break;
        }
        default:
            // Pages without an OK button ignore the click.
            if (IsResultPage(page) && ok) {
                box.mode = 0;
                ClickSound(*this);
            }
            break;
    }
}
