// The party dialog: a page machine moved by the player's clicks and the server's party
// notifications; the requests carry the decisions.
#include <cstring>
#include "core/game.h"
#include "core/message_ids.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

constexpr COLORREF kGrey = RGB(65, 65, 65);

// One page of the dialog, picked from kPages with box.mode as the index, so the order of the table
// must match the page numbers set by the click handler.
struct PartyPage {
    // Entries left out of an initialiser are null, and the first null ends the drawing. A line
    // with %s is used as a print format with the box's name as its one argument, so it must hold
    // no other conversion.
    const char* lines[6];
    // The frame numbers are those of the unlit buttons; the lit picture is the next frame, so 18
    // becomes 19 under the pointer.
    int leftFrame;   // -1 none
    int rightFrame;  // -1 none
};

// Lines at y+95 onward in steps of 15; pages 1, 8 and 9 put their last line lower (below).
const PartyPage kPages[12] = {
    {{}, -1, 0},
    {{"%s offered you to", "join the party. You can", "share the experience by", "the ratio of level if",
      "you join the party."},
     18, 2},
    {{"Click the character which", "you want to join. Press", "cancel button to cancel", "joining the party."},
     -1, 16},
    {{"You asked %s to", "join party. Please wait", "until he responds. Press", "cancel button to cancel",
      "making party."},
     -1, 16},
    {{"The character name", "of your party."}, -1, 0},
    {{"withdrawing from the party.", "Please wait a moment."}, -1, -1},
    {{"You withdrew from the party."}, -1, 0},
    {{"Failed in withdrawing from the party.", "If you fail repeatedly, you", "can withdraw from the party",
      "by logging out."},
     -1, 0},
    {{"You joined the party.", "You can share the experience", "with your party. And you don't",
      "have to set the safe attack", "mode with your party. So you"},
     -1, 0},
    {{"Failed in joining the", "party. Maybe the player", "rejected or the case you", "offered to enemy or you",
      "offered to player who is"},
     -1, 0},
    {{"Your party has been dismissed.", "If the number of members is 1", "the party dismisses automatically."},
     -1, 0},
    {{"Would you like to withdraw from the party?"}, 18, 2},
};

const char* const kMenu[3] = {"Join a party.", "Withdraw from the party.", "See the list of party members."};

// The menu entry whose band (strict) holds the point, or -1.
int MenuEntryAt(int mx, int my) {
    if (!Inside(mx, 80, 195)) return -1;
    // The bands touch at 100 and 120, and both ends are left out, so a point on exactly 100
    // belongs to neither the first nor the second entry and gives -1.
    for (int i = 0; i < 3; ++i)
        if (Inside(my, 80 + 20 * i, 100 + 20 * i)) return i;
    return -1;
}

// Joining needs a partyState of 0 and the two other entries need anything else. Drawing and
// clicking both ask here, so an entry shown grey is also one that ignores clicks.
bool MenuEnabled(const CGame& g, int entry) { return entry == 0 ? g.partyState == 0 : g.partyState != 0; }

// Answers about the player named in the box's text: 1 and 0 are the yes and no of page 1, and 2 is
// the cancel of page 3. Both callers send the answer before they close the dialog.
void PartyAnswer(CGame& g, int value) {
    char name[sizeof g.dialogs[0].text];
    std::memcpy(name, g.dialogs[DLG_PARTY].text, sizeof name);
    // The last byte is overwritten, so a text that fills the whole field without a zero loses its
    // final character but still ends.
    name[sizeof name - 1] = 0;
    g.SendRequest(MSG_COMMAND, CMD_PARTY_ANSWER, 0, value, 0, 0, name, 0);
}

// Sends a request with focusName: value 0 confirms the withdrawal on page 11 and value 2 goes out
// when the member list is opened.
void PartyRequest(CGame& g, int value) {
    // One byte longer than the field and zeroed first, so a name that fills focusName completely
    // keeps every character and still ends in a zero.
    char name[sizeof g.focusName + 1] = {};
    std::memcpy(name, g.focusName, sizeof g.focusName);
    g.SendRequest(MSG_COMMAND, CMD_PARTY_REQUEST, 0, value, 0, 0, name, 0);
}

}  // namespace

// Draws the lines of the current page from the table, then the parts that a fixed table cannot
// hold, such as the menu and the member names, and last the buttons. It changes no state; the page
// moves elsewhere.
void CGame::DlgBoxDraw_PartyDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_PARTY];
    const int x = box.x, y = box.y, w = box.width, mx = mouseX - x, my = mouseY - y;
    DrawInterfaceSprite(61, x, y, 0, 0, 0);
    DrawInterfaceSprite(70, x, y, 3, 0, 0);
    const int page = box.mode;
    // The page is used as an index into twelve entries, so any other mode stops here with just the
    // window drawn.
    if (page < 0 || page > 11) return;
    char name[sizeof box.text];
    std::memcpy(name, box.text, sizeof name);
    name[sizeof name - 1] = 0;
    const PartyPage& p = kPages[page];
    // The fixed words around the name take at most 15 characters (\" offered you to\"), so the 32
    // extra bytes hold them and the zero.
    char line[sizeof name + 32];
    for (int i = 0; i < 6 && p.lines[i]; ++i) {
        const char* text = p.lines[i];
        if (std::strstr(text, "%s")) {
            std::snprintf(line, sizeof line, text, name);
            text = line;
        }
        Centred(*this, x, x + w, y + 95 + 15 * i, text, kBlack);
    }
    if (page == 0) {
        for (int i = 0; i < 3; ++i) {
            COLORREF c = kGrey;
            // White marks the entry under the pointer, and the hover test is made only for enabled
            // entries, so a disabled one stays grey.
            if (MenuEnabled(*this, i)) c = MenuEntryAt(mx, my) == i ? kWhite : kInk;
            Centred(*this, x, x + w, y + 85 + 20 * i, kMenu[i], c);
        }
        const char* const alone[] = {"You are not in a party.", "You can make a party with", "other players."};
        const char* const member[] = {"You are in a party. You can", "withdraw from the party or",
                                      "see the list of party members."};
        for (int i = 0; i < 3; ++i)
            Centred(*this, x, x + w, y + 155 + 15 * i, partyState == 0 ? alone[i] : member[i], kBlack);
    } else if (page == 1) {
        Centred(*this, x, x + w, y + 175, "Would you like to join party?", kBlack);
    } else if (page == 4) {
        // Counts the names drawn rather than the slots passed, so empty slots leave no gaps: with
        // only slots 0 and 2 filled, the names stand at y + 140 and y + 155.
        int k = 0;
        for (const char* member : partyMemberNames) {
            if (!member[0]) continue;
            char text[sizeof partyMemberNames[0] + 1] = {};
            std::memcpy(text, member, sizeof partyMemberNames[0]);
            Centred(*this, x + 17, x + 270, y + 140 + 15 * k++, text, kBlack);
        }
    } else if (page == 8) {
        Centred(*this, x, x + w, y + 170, "can play efficiently.", kBlack);
    } else if (page == 9) {
        Centred(*this, x, x + w, y + 170, "not in peace mode.", kBlack);
    }
    if (p.leftFrame >= 0) {
        const bool on = In(mx, 30, 104) && In(my, 292, 312);
        DrawInterfaceSprite(71, x + 30, y + 292, p.leftFrame + (on ? 1 : 0), 0, 0);
    }
    if (p.rightFrame >= 0) {
        // The no button takes the row's ends; the single buttons do not.
        const bool row = p.rightFrame == 2 ? In(my, 292, 312) : Inside(my, 292, 312);
        DrawInterfaceSprite(71, x + 154, y + 292, p.rightFrame + (row && In(mx, 154, 228) ? 1 : 0), 0, 0);
    }
}

// Moves the page machine. From the menu the player goes to page 2, 4 or 11, and page 11 leads to 5
// or back to 0; pages 1 and 3 answer and close. No branch here leads to pages 1, 3 or 6 to 10, so
// they have to be set from outside this handler.
void CGame::DlgBoxClick_PartyDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_PARTY];
    const int mx = mouseX - box.x, my = mouseY - box.y;
    const bool yes = In(mx, 30, 104) && In(my, 292, 312);
    const bool no = In(mx, 154, 228) && In(my, 292, 312);
    // The same area as the no button without its top and bottom rows: at a height of exactly 292
    // no holds and single does not. This matches the rule by which the buttons light up.
    const bool single = In(mx, 154, 228) && Inside(my, 292, 312);
    switch (box.mode) {
        case 0: {
            const int entry = MenuEntryAt(mx, my);
            if (entry >= 0 && MenuEnabled(*this, entry)) {
                if (entry == 0) {
                    // Joining needs a character to be picked in the game view, so this step only
                    // sets the page and the target fields and sends no request.
                    box.mode = 2;
                    targetMode = 1;
                    targetAction = 200;
                } else if (entry == 1) {
                    box.mode = 11;
                } else {
                    // The list page opens at once without waiting for a reply. It reads
                    // partyMemberNames on each draw, so names that arrive later appear without
                    // another click.
                    PartyRequest(*this, 2);
                    box.mode = 4;
                }
                ClickSound(*this);
            } else if (single) {
                CloseDialog(DLG_PARTY);
            }
            break;
        }
        case 1:
            if (yes || no) {
                PartyAnswer(*this, yes ? 1 : 0);
                CloseDialog(DLG_PARTY);
                ClickSound(*this);
            }
            break;
        case 3:
            if (single) {
                // The page goes back to the menu before the dialog closes, so the waiting page is
                // not left behind in box.mode.
                box.mode = 0;
                PartyAnswer(*this, 2);
                CloseDialog(DLG_PARTY);
                ClickSound(*this);
            }
            break;
        case 11:
            if (yes) {
                // The withdrawal is sent only after this second question. Page 5 has no buttons
                // and falls to the default case here, so clicks do nothing until the mode is
                // changed from elsewhere.
                PartyRequest(*this, 0);
                box.mode = 5;
                ClickSound(*this);
            } else if (no) {
                box.mode = 0;
                ClickSound(*this);
            }
            break;
        // All of these pages carry one button, which leads back to the menu without sending a
        // request.
        case 2:
        case 4:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
            if (single) {
                box.mode = 0;
                ClickSound(*this);
            }
            break;
        default:
            break;
    }
}
