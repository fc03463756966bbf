// The pictures of the pre-game screens. Every picture is laid out in screen coordinates where the
// screens draw it, so that its buttons and fields fall on the screens' hot rectangles; frames are
// then cut to their painted pixels with the pivot that puts them back in place.
#include <cmath>
#include <string>
#include <tuple>
#include <vector>
#include "art_canvas.h"
#include "art_sheet.h"
#include "demo_art.h"
#include "demo_maps.h"

namespace tools {
namespace {

using tools::ArtCanvas;
using tools::ArtFont;
using tools::ArtFrame;
using tools::ArtPoint;
using tools::Rgb;
using tools::Shade;

// The full pictures are drawn at (80, 60), 640 x 480.
constexpr int kPicX = 80, kPicY = 60, kPicW = 640, kPicH = 480;
// Solid test frames of the interface slots keep their size.
constexpr int kSolid = 32;

const uint32_t kGold = Rgb(226, 186, 96);
const uint32_t kGoldDark = Rgb(128, 92, 40);
const uint32_t kInk = Rgb(44, 30, 18);
const uint32_t kOutline = Rgb(12, 10, 8);
const uint32_t kParchment = Rgb(226, 212, 172);
const uint32_t kParchmentEdge = Rgb(120, 88, 50);
const uint32_t kStone = Rgb(44, 48, 66);
const uint32_t kStoneEdge = Rgb(104, 110, 138);
const uint32_t kCream = Rgb(240, 226, 188);
// The faces of the in-game windows. Their texts mix dark rows, white rows under the cursor,
// grey rows not available and light accents, so most faces are mid-toned hides, each as light
// as lets its own colours read best; texts that are all dark lie on light parchment or paper.
const uint32_t kHideDark = Rgb(146, 114, 77);    // the war duty dialogs
const uint32_t kHide = Rgb(155, 120, 82);        // the system menu, the small boxes and questions
const uint32_t kHideLight = Rgb(162, 126, 86);   // the spell book and the manufacture list
const uint32_t kHidePale = Rgb(171, 132, 90);    // the keepers' windows, the menus, the magic shop
const uint32_t kHidePalest = Rgb(176, 136, 93);  // the large window
// The message box: the lobby writes black on it, the battle-area notice orange, which reads
// best on a face near white.
const uint32_t kNotice = Rgb(253, 251, 245);
// Behind the bitmap-font buttons of the crafting pictures and the slate tray.
const uint32_t kPlate = Rgb(250, 246, 236);

struct Fonts {
    ArtFont title{"DejaVu Serif", 44, true, true};
    ArtFont heading{"DejaVu Serif", 20, true, true};
    ArtFont caption{"DejaVu Sans", 14, true, true};
    ArtFont small{"DejaVu Sans", 13, false, true};
    ArtFont smallBold{"DejaVu Sans", 13, true, true};
    ArtFont symbol{"DejaVu Sans", 14, true, true};
};

ArtCanvas Screen() { return ArtCanvas(800, 600); }

// A frame of a full picture, drawn at (80, 60).
ArtFrame Picture(const ArtCanvas& screen) { return tools::WholeFrame(screen.Cut(kPicX, kPicY, kPicW, kPicH)); }

// ---- Shared shapes ----

void Backdrop(ArtCanvas& c, const Fonts& fonts, const std::string& title, uint32_t seed, bool moon = true) {
    // Dusk sky, stars, a moon, two ridges of mountains and the dark ground.
    c.VerticalGradient(kPicX, kPicY, kPicW, 220, Rgb(12, 16, 38), Rgb(46, 40, 86));
    c.VerticalGradient(kPicX, kPicY + 220, kPicW, 130, Rgb(46, 40, 86), Rgb(150, 92, 74));
    for (int i = 0; i < 90; ++i) {
        uint32_t h = (i + 1) * 2654435761u ^ seed * 40503u;
        int x = kPicX + static_cast<int>(h % kPicW), y = kPicY + static_cast<int>((h >> 12) % 230);
        c.Put(x, y, (h >> 5) % 3 ? Rgb(200, 200, 220) : Rgb(255, 250, 220));
    }
    if (moon) {
        c.FillEllipse(632, 132, 24, 24, Rgb(236, 230, 200));
        c.FillEllipse(640, 126, 6, 5, Rgb(214, 206, 176));
        c.FillEllipse(624, 142, 4, 4, Rgb(214, 206, 176));
    }
    std::vector<ArtPoint> far{{80, 372}, {140, 318}, {190, 340}, {260, 284}, {330, 336}, {390, 300},
                              {470, 346}, {540, 292}, {610, 330}, {680, 304}, {720, 322}, {720, 420}, {80, 420}};
    c.FillPolygon(far, Rgb(34, 34, 58));
    std::vector<ArtPoint> near{{80, 398}, {160, 370}, {240, 388}, {330, 360}, {420, 392},
                               {520, 366}, {600, 390}, {720, 372}, {720, 460}, {80, 460}};
    c.FillPolygon(near, Rgb(22, 26, 36));
    c.VerticalGradient(kPicX, 440, kPicW, 75, Rgb(20, 24, 32), Rgb(12, 14, 18));
    // The footer holds the version mark (grey light at (94, 523)), so it stays dark.
    c.FillRect(kPicX, 515, kPicW, 25, Rgb(8, 9, 12));
    c.FillRect(kPicX, 515, kPicW, 1, kGoldDark);
    c.FrameRect(kPicX, kPicY, kPicW, kPicH, kGoldDark);
    c.FrameRect(kPicX + 2, kPicY + 2, kPicW - 4, kPicH - 4, Rgb(60, 46, 26));
    if (!title.empty()) c.TextOutlinedCentred(kPicX, kPicX + kPicW, 74, title, fonts.title, kGold, kOutline);
}

// A dark stone hall instead of the open sky, for the character screens.
void HallBackdrop(ArtCanvas& c, const Fonts& fonts, const std::string& title) {
    c.VerticalGradient(kPicX, kPicY, kPicW, 455, Rgb(54, 44, 38), Rgb(24, 20, 18));
    for (int y = kPicY + 20; y < 515; y += 24) {
        c.BlendRect(kPicX, y, kPicW, 1, Rgb(10, 8, 6), 120);
        for (int x = kPicX + ((y / 24) % 2) * 24; x < kPicX + kPicW; x += 48) c.BlendRect(x, y, 1, 24, Rgb(10, 8, 6), 90);
    }
    c.Grain(kPicX, kPicY, kPicW, 455, 6, 7);
    c.FillRect(kPicX, 515, kPicW, 25, Rgb(8, 9, 12));
    c.FillRect(kPicX, 515, kPicW, 1, kGoldDark);
    c.FrameRect(kPicX, kPicY, kPicW, kPicH, kGoldDark);
    c.FrameRect(kPicX + 2, kPicY + 2, kPicW - 4, kPicH - 4, Rgb(60, 46, 26));
    if (!title.empty()) c.TextOutlinedCentred(kPicX, kPicX + kPicW, 66, title, fonts.heading, kGold, kOutline);
}

void Parchment(ArtCanvas& c, int x, int y, int w, int h, uint32_t seed, uint32_t face = kParchment) {
    c.FillRoundRect(x, y, w, h, 6, kParchmentEdge);
    c.FillRoundRect(x + 2, y + 2, w - 4, h - 4, 5, face);
    c.Grain(x + 2, y + 2, w - 4, h - 4, 5, seed);
    c.FrameRect(x + 5, y + 5, w - 10, h - 10, Shade(face, -60));
}

void Stone(ArtCanvas& c, int x, int y, int w, int h, uint32_t seed) {
    c.FillRoundRect(x, y, w, h, 5, Rgb(20, 22, 30));
    c.FillRoundRect(x + 1, y + 1, w - 2, h - 2, 4, kStone);
    c.Grain(x + 1, y + 1, w - 2, h - 2, 4, seed);
    c.Bevel(x + 3, y + 3, w - 6, h - 6, kStoneEdge, Rgb(24, 26, 36));
}

// A sunken field where text is typed: dark for light text, light for dark text.
void Field(ArtCanvas& c, int x, int y, int w, int h, bool light) {
    if (light) {
        c.FillRect(x, y, w, h, Rgb(200, 190, 154));
        c.Bevel(x, y, w, h, Rgb(110, 86, 56), Rgb(246, 238, 210));
    } else {
        c.FillRect(x, y, w, h, Rgb(16, 18, 26));
        c.Bevel(x, y, w, h, Rgb(6, 6, 10), Rgb(120, 124, 150));
    }
}

enum class Face { Bronze, Stone };

// A button face with its caption; lit buttons glow gold.
void Button(ArtCanvas& c, const Fonts& fonts, int x, int y, int w, int h, const std::string& caption, bool lit,
            Face face = Face::Bronze) {
    uint32_t top, bottom, text;
    if (lit) {
        top = Rgb(250, 214, 120);
        bottom = Rgb(196, 140, 52);
        text = Rgb(46, 26, 8);
    } else if (face == Face::Stone) {
        top = Rgb(70, 76, 100);
        bottom = Rgb(40, 44, 60);
        text = kCream;
    } else {
        top = Rgb(124, 90, 50);
        bottom = Rgb(70, 48, 26);
        text = kCream;
    }
    c.FillRoundRect(x, y, w, h, 3, Rgb(24, 16, 8));
    c.VerticalGradient(x + 1, y + 1, w - 2, h - 2, top, bottom);
    c.Bevel(x + 1, y + 1, w - 2, h - 2, Shade(top, 70), Shade(bottom, -60));
    const ArtFont& font = h < 18 ? fonts.smallBold : fonts.caption;
    const int ty = y + (h - font.CellHeight()) / 2;
    c.TextOutlinedCentred(x, x + w, ty, caption, font, text, lit ? Rgb(255, 236, 170) : Rgb(20, 12, 4), true);
}

ArtFrame ButtonFrame(const Fonts& fonts, int w, int h, const std::string& caption, bool lit, Face face = Face::Bronze) {
    ArtCanvas c(w, h);
    Button(c, fonts, 0, 0, w, h, caption, lit, face);
    return tools::WholeFrame(std::move(c));
}

// A small arrow or sign button of the create-character form.
void SignButton(ArtCanvas& c, int x, int y, int w, int h, char sign) {
    c.FillRect(x, y, w, h, Rgb(30, 20, 10));
    c.VerticalGradient(x + 1, y + 1, w - 2, h - 2, Rgb(150, 110, 60), Rgb(90, 62, 32));
    c.Bevel(x + 1, y + 1, w - 2, h - 2, Rgb(200, 160, 100), Rgb(50, 34, 16));
    const double cx = x + w / 2.0, cy = y + h / 2.0;
    const uint32_t mark = kCream;
    switch (sign) {
        case '<': c.FillPolygon({{cx + 3, cy - 4}, {cx + 3, cy + 4}, {cx - 4, cy}}, mark); break;
        case '>': c.FillPolygon({{cx - 3, cy - 4}, {cx - 3, cy + 4}, {cx + 4, cy}}, mark); break;
        case '^': c.FillPolygon({{cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 3}}, mark); break;
        case 'v': c.FillPolygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 3}}, mark); break;
        case '+':
            c.FillRect(static_cast<int>(cx) - 4, static_cast<int>(cy) - 1, 9, 2, mark);
            c.FillRect(static_cast<int>(cx) - 1, static_cast<int>(cy) - 4, 2, 9, mark);
            break;
        default: c.FillRect(static_cast<int>(cx) - 4, static_cast<int>(cy) - 1, 9, 2, mark); break;
    }
}

// ---- Slot 0: the cursor ----

ArtCanvas Arrow(uint32_t fill) {
    ArtCanvas c(13, 20);
    const std::vector<ArtPoint> outline{{0, 0}, {0, 17}, {4, 13}, {7, 19.5}, {10, 18}, {7, 12}, {12.5, 12}};
    c.FillPolygon(outline, Rgb(16, 14, 12));
    const std::vector<ArtPoint> inner{{1, 2.5}, {1, 14.5}, {4.3, 11.2}, {7.5, 17.8}, {8.6, 17.3}, {5.6, 10.8}, {10, 10.8}};
    c.FillPolygon(inner, fill);
    return c;
}

ArtCanvas Hourglass() {
    ArtCanvas c(13, 19);
    c.FillRect(0, 0, 13, 3, Rgb(16, 14, 12));
    c.FillRect(0, 16, 13, 3, Rgb(16, 14, 12));
    c.FillPolygon({{1, 3}, {12, 3}, {7.5, 9.5}, {7.5, 9.5}, {12, 16}, {1, 16}, {5.5, 9.5}}, Rgb(16, 14, 12));
    c.FillPolygon({{2.5, 3.5}, {10.5, 3.5}, {6.5, 8.5}}, Rgb(236, 220, 170));
    c.FillPolygon({{6.5, 11}, {10.5, 15.5}, {2.5, 15.5}}, Rgb(226, 186, 96));
    c.FillRect(1, 1, 11, 1, kGold);
    c.FillRect(1, 17, 11, 1, kGold);
    return c;
}

bool Cursor(tools::PackSprite* out) {
    // Frame 0 the arrow, frame 8 the waiting cursor; the in-game frames get arrows of their own tint.
    std::vector<ArtFrame> frames;
    const uint32_t tints[12] = {Rgb(246, 244, 236), Rgb(250, 220, 120), Rgb(140, 220, 140), Rgb(250, 120, 100),
                                Rgb(150, 190, 250), Rgb(230, 160, 240), Rgb(250, 250, 150), Rgb(180, 180, 180),
                                0,                  Rgb(120, 230, 230), Rgb(250, 170, 90),  Rgb(210, 210, 250)};
    for (int i = 0; i < 12; ++i) {
        if (i == 8) frames.push_back(tools::WholeFrame(Hourglass(), -6, -9));
        else frames.push_back(tools::WholeFrame(Arrow(tints[i])));
    }
    *out = tools::BuildArtSprite(0, frames, kSolid, kSolid);
    return true;
}

// ---- Slot 51: the loading picture and its bar ----

bool Loading(const Fonts& fonts, tools::PackSprite* out) {
    ArtCanvas c = Screen();
    Backdrop(c, fonts, "QUORVALEN", 1);
    c.TextOutlinedCentred(kPicX, kPicX + kPicW, 132, "a world of two towns", fonts.heading, Rgb(220, 200, 160), kOutline);
    // The bar grows from (552, 502), 100 x 10, over its trough.
    c.FillRect(549, 499, 106, 16, Rgb(8, 8, 12));
    c.Bevel(549, 499, 106, 16, Rgb(60, 50, 30), kGoldDark);
    c.FillRect(551, 501, 102, 12, Rgb(24, 24, 32));
    c.TextOutlined(466, 498, "Loading...", fonts.caption, kGold, kOutline);
    std::vector<ArtFrame> frames{Picture(c)};
    ArtCanvas bar(100, 10);
    bar.VerticalGradient(0, 0, 100, 10, Rgb(255, 226, 130), Rgb(170, 104, 30));
    bar.FillRect(0, 1, 100, 1, Rgb(255, 246, 200));
    for (int x = 9; x < 100; x += 10) bar.FillRect(x, 0, 1, 10, Rgb(140, 84, 24));
    frames.push_back(tools::WholeFrame(std::move(bar)));
    *out = tools::BuildArtSprite(51, frames, kSolid, kSolid);
    return true;
}

// ---- Slot 52: the main menu and its three lit entries ----

constexpr int kMenuTop[3] = {237, 275, 314};
const char* const kMenuCaptions[3] = {"Log in", "New account", "Quit"};

bool MainMenu(const Fonts& fonts, tools::PackSprite* out) {
    ArtCanvas c = Screen();
    Backdrop(c, fonts, "QUORVALEN", 2);
    Stone(c, 444, 196, 204, 164, 3);
    c.TextOutlinedCentred(444, 648, 206, "Main menu", fonts.heading, kGold, kOutline);
    for (int i = 0; i < 3; ++i) Button(c, fonts, 464, kMenuTop[i], 165, 22, kMenuCaptions[i], false, Face::Stone);
    Parchment(c, 130, 236, 270, 130, 4);
    c.TextCentred(130, 400, 250, "Welcome, traveller!", fonts.heading, kInk);
    c.TextCentred(130, 400, 284, "Log in with the demo account", fonts.small, kInk);
    c.TextCentred(130, 400, 302, "demo  /  quorvalen", fonts.smallBold, Rgb(110, 30, 20));
    c.TextCentred(130, 400, 322, "or make a new account.", fonts.small, kInk);
    c.TextCentred(130, 400, 340, "Arrows and Enter work too.", fonts.small, Rgb(90, 70, 50));
    std::vector<ArtFrame> frames{Picture(c)};
    for (int i = 0; i < 3; ++i) frames.push_back(ButtonFrame(fonts, 165, 22, kMenuCaptions[i], true));
    *out = tools::BuildArtSprite(52, frames, kSolid, kSolid);
    return true;
}

// ---- Slot 53: the log-in picture, its panel and the lit buttons ----

bool Login(const Fonts& fonts, tools::PackSprite* out) {
    ArtCanvas pic = Screen();
    Backdrop(pic, fonts, "QUORVALEN", 3);
    pic.TextOutlinedCentred(460, 720, 300, "Log in to play", fonts.heading, Rgb(220, 200, 160), kOutline);

    // The panel, drawn at (119, 181): fields where the screen types, buttons where it clicks.
    ArtCanvas panel = Screen();
    Stone(panel, 119, 181, 320, 200, 5);
    panel.TextOutlinedCentred(119, 439, 188, "Log in", fonts.heading, kGold, kOutline);
    panel.TextOutlined(174, 221, "Account", fonts.caption, kCream, kOutline, true);
    panel.TextOutlined(174, 244, "Password", fonts.caption, kCream, kOutline, true);
    Field(panel, 255, 217, 162, 21, false);
    Field(panel, 255, 241, 162, 21, false);
    panel.TextCentred(119, 439, 280, "Demo account:  demo", fonts.small, Rgb(200, 190, 150));
    panel.TextCentred(119, 439, 298, "Password:  quorvalen", fonts.small, Rgb(200, 190, 150));
    panel.TextCentred(119, 439, 318, "Tab or the arrows change the field.", fonts.small, Rgb(150, 150, 170));
    Button(panel, fonts, 160, 342, 84, 21, "Log in", false, Face::Stone);
    Button(panel, fonts, 336, 342, 72, 21, "Cancel", false, Face::Stone);

    std::vector<ArtFrame> frames{Picture(pic), ArtFrame{}, tools::CutFrame(panel, 119, 181),
                                 ButtonFrame(fonts, 84, 21, "Log in", true), ButtonFrame(fonts, 72, 21, "Cancel", true)};
    *out = tools::BuildArtSprite(53, frames, kSolid, kSolid);
    return true;
}

// ---- Slot 54: the new-account picture ----

bool NewAccount(const Fonts& fonts, tools::PackSprite* out) {
    ArtCanvas c = Screen();
    Backdrop(c, fonts, "", 6, false);
    c.TextOutlinedCentred(90, 320, 120, "New account", fonts.heading, kGold, kOutline);
    // An emblem on the left: a shield with the town's letter.
    c.FillPolygon({{150, 170}, {260, 170}, {260, 240}, {205, 292}, {150, 240}}, kGoldDark);
    c.FillPolygon({{156, 176}, {254, 176}, {254, 237}, {205, 284}, {156, 237}}, Rgb(70, 40, 90));
    c.TextOutlinedCentred(150, 260, 198, "Q", fonts.title, kGold, kOutline);
    c.TextOutlinedCentred(90, 320, 320, "Choose a name of letters", fonts.small, kCream, kOutline, true);
    c.TextOutlinedCentred(90, 320, 338, "and digits and a password.", fonts.small, kCream, kOutline, true);
    c.TextOutlinedCentred(90, 320, 364, "Every field is needed.", fonts.small, kCream, kOutline, true);

    // The form: labels are written by the screen; the fields lie under its input positions.
    // Near-white paper: the screen writes the labels in a light blue.
    Parchment(c, 330, 116, 338, 378, 8, kNotice);
    c.Text(346, 124, "Account", fonts.smallBold, kInk);
    Field(c, 505, 141, 136, 19, false);
    Field(c, 505, 163, 134, 20, false);
    Field(c, 505, 186, 134, 20, false);
    c.FillRect(346, 222, 306, 1, kParchmentEdge);
    c.Text(346, 230, "Contact and recovery", fonts.smallBold, kInk);
    Field(c, 389, 271, 252, 20, false);
    Field(c, 389, 309, 252, 20, false);
    Field(c, 389, 347, 252, 20, false);
    // The help lines appear here, in black.
    c.FillRect(372, 384, 282, 56, Rgb(240, 230, 196));
    c.FrameRect(372, 384, 282, 56, Rgb(176, 150, 110));
    *out = tools::BuildArtSprite(54, {Picture(c)}, kSolid, kSolid);
    return true;
}

// ---- Slot 55: the closing picture and its panel ----

bool Closing(const Fonts& fonts, tools::PackSprite* out) {
    ArtCanvas c = Screen();
    Backdrop(c, fonts, "QUORVALEN", 9);
    ArtCanvas panel = Screen();
    Parchment(panel, 335, 183, 130, 90, 10);
    panel.TextCentred(335, 465, 200, "Farewell!", fonts.heading, kInk);
    panel.TextCentred(335, 465, 230, "Thank you", fonts.small, kInk);
    panel.TextCentred(335, 465, 246, "for playing.", fonts.small, kInk);
    *out = tools::BuildArtSprite(55, {Picture(c), tools::CutFrame(panel, 335, 183)}, kSolid, kSolid);
    return true;
}

// ---- Slot 57: the character-select picture ----

bool SelectPicture(const Fonts& fonts, tools::PackSprite* out) {
    ArtCanvas c = Screen();
    HallBackdrop(c, fonts, "Select a character");
    *out = tools::BuildArtSprite(57, {Picture(c)}, kSolid, kSolid);
    return true;
}

// ---- Slot 58: the create-character picture ----

bool CreatePicture(const Fonts& fonts, tools::PackSprite* out) {
    ArtCanvas c = Screen();
    HallBackdrop(c, fonts, "Create a character");
    // The walking figure stands at (580, 234) with the derived points below it; the paper doll,
    // drawn at (587, 327), stands where the character window's niche puts it (its head about
    // (497, 137)), so its niche lies left of the figure in the same panel. The help lines follow
    // from y 405, all in the right-hand column.
    Parchment(c, 440, 104, 234, 200, 11);
    c.FillRoundRect(454, 118, 86, 116, 7, Shade(kParchment, -30));
    c.FillRoundRect(456, 120, 82, 112, 6, Shade(kParchment, -12));
    c.FillEllipse(580, 244, 30, 7, Rgb(196, 180, 140));
    c.FillRect(516, 249, 148, 1, kParchmentEdge);
    // Five help lines from y 405; a long one wraps into a sixth.
    Parchment(c, 444, 400, 230, 102, 13);
    // The button row along the bottom.
    c.FillRect(136, 503, 530, 23, Rgb(20, 16, 14));
    c.FrameRect(136, 503, 530, 23, kGoldDark);
    *out = tools::BuildArtSprite(58, {Picture(c)}, kSolid, kSolid);
    return true;
}

// ---- Slot 63: the message boxes, the magic shop's panel and the stat table ----

ArtFrame DialogPanel(int w, int h, uint32_t seed, bool titleBand = true, uint32_t face = kParchment);

void MessageBox(ArtCanvas& c, int x, int y, int w, int h, uint32_t seed, uint32_t face = kParchment) {
    c.FillRoundRect(x, y, w, h, 8, Rgb(40, 26, 12));
    c.FillRoundRect(x + 2, y + 2, w - 4, h - 4, 7, kGoldDark);
    c.FillRoundRect(x + 4, y + 4, w - 8, h - 8, 6, face);
    c.Grain(x + 4, y + 4, w - 8, h - 8, face == kParchment ? 5 : 2, seed);
    c.FrameRect(x + 8, y + 8, w - 16, h - 16, Rgb(190, 164, 120));
    c.FillEllipse(x + w / 2.0, y + 4, 9, 6, kGoldDark);
    c.FillEllipse(x + w / 2.0, y + 4, 6, 4, kGold);
}

bool MessageBoxes(tools::PackSprite* out) {
    std::vector<ArtFrame> frames(8);
    // Frame 0: the change-password box at (233, 172); frame 2: the message box, 316 wide, at
    // (242, 185) and elsewhere; frame 7: the field piece at (390, 281).
    ArtCanvas big(335, 240);
    MessageBox(big, 0, 0, 335, 240, 14);
    frames[0] = tools::WholeFrame(std::move(big));
    ArtCanvas box(316, 150);
    MessageBox(box, 0, 0, 316, 150, 15, kNotice);
    frames[2] = tools::WholeFrame(std::move(box));
    ArtCanvas field(116, 21);
    Field(field, 0, 0, 116, 21, true);
    frames[7] = tools::WholeFrame(std::move(field));
    // Frame 1: the magic shop's panel.
    frames[1] = DialogPanel(304, 328, 16, true, kHidePale);
    // Frame 4: the stat table drawn at (16, 100) of the stat dialogs: a box behind the points
    // left, and the six rows (labels at y 125 + 19 i) with the raise and lower marks at x 195
    // and 210; frames 5 and 6 are those marks lit, drawn at the row's y + 2. The rows are near
    // white, where the red of a changed value reads best beside the dark labels; the points,
    // green or black, lie on a mid-toned box.
    ArtCanvas table(226, 138);
    table.FillRoundRect(50, 0, 40, 18, 4, Rgb(131, 101, 69));
    for (int i = 0; i < 6; ++i) {
        const int top = 22 + 19 * i;
        table.FillRoundRect(0, top, 226, 17, 4, i % 2 ? Rgb(253, 252, 248) : Rgb(249, 247, 242));
        for (int x : {179, 194}) {
            table.FillRect(x, top + 4, 11, 7, Shade(kParchment, -70));
            table.FillRect(x + 1, top + 5, 9, 5, Shade(kParchment, -35));
        }
        table.FillPolygon({{181.0, top + 9.5}, {188.0, top + 9.5}, {184.5, top + 5.5}}, Shade(kParchment, -110));
        table.FillPolygon({{196.0, top + 5.5}, {203.0, top + 5.5}, {199.5, top + 9.5}}, Shade(kParchment, -110));
    }
    frames[4] = tools::WholeFrame(std::move(table));
    for (int f : {5, 6}) {
        ArtCanvas arrow(11, 7);
        arrow.FillRect(0, 0, 11, 7, Rgb(120, 20, 10));
        if (f == 5) arrow.FillPolygon({{2.0, 5.5}, {9.0, 5.5}, {5.5, 1.5}}, Rgb(255, 236, 160));
        else arrow.FillPolygon({{2.0, 1.5}, {9.0, 1.5}, {5.5, 5.5}}, Rgb(255, 236, 160));
        frames[f] = tools::WholeFrame(std::move(arrow));
    }
    *out = tools::BuildArtSprite(63, frames, kSolid, kSolid);
    return true;
}

// ---- Slot 70: the change-password panel (frame 13) ----

ArtFrame PasswordFrame(const Fonts& fonts) {
    ArtCanvas c = Screen();
    c.TextCentred(233, 568, 184, "Change password", fonts.heading, kInk);
    for (int y : {210, 234, 258, 282}) Field(c, 390, y, 116, 21, true);
    c.FillRect(253, 310, 295, 1, Rgb(176, 150, 110));
    c.FillRect(253, 366, 295, 1, Rgb(176, 150, 110));
    return tools::CutFrame(c, 233, 172);
}

// ---- Slot 71: the lobby's button sheet ----

struct SelectButton {
    int top, bottom;
    const char* caption;
};
constexpr SelectButton kSelectButtons[5] = {{343, 375, "Start"},
                                            {376, 405, "New Character"},
                                            {406, 435, "Delete Character"},
                                            {436, 465, "Change Password"},
                                            {466, 495, "Back"}};

ArtFrame CharacterBox(bool selected) {
    // 104 x 192 at (183 + 109 i, 114): the figure walks around (237 + 109 i, 208); the name,
    // level and experience are written from y 240.
    ArtCanvas c(104, 192);
    c.FillRoundRect(0, 0, 104, 192, 6, selected ? Rgb(250, 214, 110) : kParchmentEdge);
    c.FillRoundRect(2, 2, 100, 188, 5, selected ? Rgb(160, 110, 40) : Rgb(90, 64, 36));
    c.FillRoundRect(4, 4, 96, 184, 4, selected ? Rgb(242, 232, 196) : kParchment);
    c.Grain(4, 4, 96, 184, 4, selected ? 16 : 17);
    c.FillEllipse(54, 104, 34, 8, selected ? Rgb(224, 206, 150) : Rgb(204, 188, 146));
    c.FillRect(8, 122, 88, 62, selected ? Rgb(250, 242, 214) : Rgb(234, 222, 186));
    c.FrameRect(8, 122, 88, 62, Rgb(176, 150, 110));
    return tools::WholeFrame(std::move(c));
}

ArtFrame SelectFrame(const Fonts& fonts) {
    ArtCanvas c = Screen();
    // Behind the four character boxes, the help text, the buttons and the world's name.
    Parchment(c, 174, 104, 456, 212, 18, Rgb(196, 176, 134));
    Parchment(c, 174, 336, 264, 166, 19);
    Stone(c, 434, 336, 196, 166, 20);
    Parchment(c, 205, 509, 200, 26, 21);
    return tools::CutFrame(c, kPicX, kPicY);
}

ArtFrame SelectButtonFrame(const Fonts& fonts, const SelectButton& b, bool lit) {
    ArtCanvas c = Screen();
    Button(c, fonts, 440, b.top, 186, b.bottom - b.top + 1, b.caption, lit, Face::Stone);
    return tools::CutFrame(c, kPicX, kPicY);
}

ArtFrame CreateForm(const Fonts& fonts) {
    // Drawn opaque at (80, 60): the name field and the look and stat rows with their buttons.
    ArtCanvas c = Screen();
    Parchment(c, 128, 128, 258, 320, 22);
    Field(c, 273, 167, 88, 21, true);
    for (int row = 0; row < 5; ++row) {
        const int y = 216 + 15 * row;
        SignButton(c, 316, y, 22, 14, '<');
        SignButton(c, 339, y, 22, 14, '>');
    }
    c.FillRect(146, 300, 222, 1, kParchmentEdge);
    c.TextCentred(128, 386, 308, "Starting stats", fonts.smallBold, kInk);
    for (int row = 0; row < 6; ++row) {
        const int y = 336 + 15 * row;
        SignButton(c, 316, y, 22, 14, '+');
        SignButton(c, 339, y, 22, 14, '-');
    }
    return tools::CutFrame(c, kPicX, kPicY);
}

bool ButtonSheet(const Fonts& fonts, tools::PackSprite* out) {
    std::vector<ArtFrame> frames(70);
    struct Pair {
        int frame;
        int w, h;
        const char* caption;
    };
    // The captions follow what the screens and dialogs use each pair for: the character window's
    // quest, level-up and party buttons (4, 10, 44), the system menu's log-out, stop and restart
    // (8, 6, 36), the quest's decline (40) and the spell book's alchemy (48). Pair 20 is both the
    // password screen's confirmation and the stat window's way to the majestic points, which
    // change stats, so it reads "Change" in both and never stands beside a second "OK".
    const Pair pairs[] = {{0, 74, 20, "OK"},      {2, 74, 20, "No"},       {4, 74, 20, "Quest"},
                          {6, 74, 20, "Stop"},    {8, 74, 20, "Log Out"},  {10, 74, 20, "Level Up"},
                          {16, 72, 19, "Cancel"}, {18, 74, 20, "Yes"},     {20, 74, 20, "Change"},
                          {24, 72, 19, "Create"}, {26, 72, 19, "Clear"},   {30, 74, 20, "Purchase"},
                          {32, 74, 20, "Accept"}, {34, 74, 20, "Decline"}, {36, 74, 20, "Restart"},
                          {38, 74, 20, "Sell"},   {40, 74, 20, "Decline"}, {42, 74, 20, "Repair"},
                          {44, 74, 20, "Party"},  {46, 74, 20, "Upgrade"}, {48, 74, 20, "Alchemy"},
                          {63, 72, 16, "Priest"}, {65, 72, 16, "Mage"},    {67, 72, 16, "Warrior"}};
    for (const Pair& p : pairs) {
        frames[p.frame] = ButtonFrame(fonts, p.w, p.h, p.caption, false);
        frames[p.frame + 1] = ButtonFrame(fonts, p.w, p.h, p.caption, true);
    }
    frames[50] = SelectFrame(fonts);
    for (int i = 0; i < 5; ++i) {
        frames[51 + i] = SelectButtonFrame(fonts, kSelectButtons[i], false);
        frames[56 + i] = SelectButtonFrame(fonts, kSelectButtons[i], true);
    }
    frames[61] = CharacterBox(false);
    frames[62] = CharacterBox(true);
    frames[69] = CreateForm(fonts);
    *out = tools::BuildArtSprite(71, frames, kSolid, kSolid);
    return true;
}

// ---- The in-game interface: dialog panels, their widgets, titles, the bag and the icon bar ----

// A dialog panel: parchment in a dark wooden frame, a band for its title at the top.
ArtFrame DialogPanel(int w, int h, uint32_t seed, bool titleBand, uint32_t face) {
    ArtCanvas c(w, h);
    c.FillRoundRect(0, 0, w, h, 7, Rgb(40, 26, 14));
    c.FillRoundRect(2, 2, w - 4, h - 4, 6, Rgb(110, 76, 42));
    c.Grain(2, 2, w - 4, h - 4, 8, seed);
    c.FillRoundRect(6, 6, w - 12, h - 12, 4, face);
    // A finer grain on the mid-toned faces, whose texts have the least contrast to spare.
    c.Grain(6, 6, w - 12, h - 12, face == kParchment ? 5 : 3, seed + 1);
    c.FrameRect(9, 9, w - 18, h - 18, Shade(face, -50));
    if (titleBand && h > 80) {
        c.FillRect(9, 9, w - 18, 22, Shade(face, -22));
        c.FillRect(9, 31, w - 18, 1, Shade(face, -70));
    }
    for (int x : {3, w - 6})
        for (int y : {3, h - 6}) c.FillEllipse(x + 1.5, y + 1.5, 2, 2, kGold);
    return tools::WholeFrame(std::move(c));
}

// A dark see-through panel (the chat log).
ArtFrame DarkPanel(int w, int h, uint32_t seed) {
    ArtCanvas c(w, h);
    c.FillRoundRect(0, 0, w, h, 6, Rgb(16, 18, 26));
    c.FillRoundRect(2, 2, w - 4, h - 4, 5, Rgb(34, 38, 54));
    c.Grain(2, 2, w - 4, h - 4, 3, seed);
    c.Bevel(3, 3, w - 6, h - 6, kStoneEdge, Rgb(12, 12, 18));
    return tools::WholeFrame(std::move(c));
}

// The scroll bar laid over a list dialog: its track down the right edge (keyed elsewhere).
ArtFrame ScrollTrack(int x, int top, int bottom) {
    ArtCanvas c(258, 339);
    c.FillRect(x, top, 12, bottom - top, Rgb(70, 50, 30));
    c.FillRect(x + 1, top + 1, 10, bottom - top - 2, Rgb(190, 170, 130));
    c.FillRect(x + 5, top + 3, 2, bottom - top - 6, Rgb(150, 126, 90));
    return tools::CutFrame(c, 0, 0);
}

ArtFrame Knob(int w, int h, char sign) {
    ArtCanvas c(w, h);
    SignButton(c, 0, 0, w, h, sign);
    return tools::WholeFrame(std::move(c));
}

// Slot 61: the common dialog panels and their widgets.
bool DialogSheet(tools::PackSprite* out) {
    std::vector<ArtFrame> frames(25);
    frames[0] = DialogPanel(258, 339, 301, true, kHidePalest);
    frames[1] = ScrollTrack(240, 33, 325);
    frames[2] = DialogPanel(258, 339, 302, true, kHidePale);
    frames[3] = ScrollTrack(240, 33, 325);
    frames[4] = DarkPanel(364, 162, 303);
    frames[5] = DialogPanel(215, 87, 304, false, kHide);
    frames[6] = DialogPanel(252, 87, 305, false, kHidePale);
    frames[7] = Knob(12, 14, '=');
    frames[8] = Knob(8, 14, '|');
    for (int f = 9; f < 19; ++f) frames[f] = Knob(12, 12, '=');
    frames[19] = Knob(12, 12, '^');
    frames[20] = Knob(12, 12, 'v');
    // The recipe list's scroll arrows.
    frames[23] = Knob(20, 20, '^');
    frames[24] = Knob(20, 20, 'v');
    *out = tools::BuildArtSprite(61, frames, kSolid, kSolid);
    return true;
}

// Slots 60 and 62: the system menu, the confirmation boxes and the crafting panel.
bool SmallDialogSheet(int slot, tools::PackSprite* out) {
    std::vector<ArtFrame> frames(4);
    if (slot == 60) {
        frames[0] = DialogPanel(258, 268, 311, true, kHide);
        // The grooves the two volume knobs slide along (knobs at 130 + volume, y 129 and 145).
        for (int top : {135, 151}) {
            frames[0].picture.FillRect(130, top, 116, 3, Shade(kHide, -90));
            frames[0].picture.FillRect(131, top + 1, 114, 1, Shade(kHide, -40));
        }
        frames[1] = DialogPanel(258, 328, 312, true, kHideLight);
        frames[2] = DialogPanel(270, 105, 313, false, kHide);
        frames[3] = DialogPanel(310, 170, 314, false);
    } else {
        frames[0] = DialogPanel(270, 381, 321, true, kHideLight);  // the crafting dialog's list and detail pages
        frames[1] = DialogPanel(258, 339, 322);
        frames[2] = DialogPanel(258, 339, 323);
        ArtCanvas c(258, 339);
        c.FrameRect(104, 120, 50, 50, kGoldDark);
        c.FrameRect(105, 121, 48, 48, kGold);
        frames[3] = tools::CutFrame(c, 0, 0);
    }
    *out = tools::BuildArtSprite(slot, frames, kSolid, kSolid);
    return true;
}

// Slot 59: the exchange window, the player's four item wells on the left of the divide and the
// partner's four on the right, each round the middle of the picture the window lays there.
bool ExchangeSheet(tools::PackSprite* out) {
    constexpr int kW = 520, kH = 357;
    ArtFrame panel = DialogPanel(kW, kH, 331, false);
    ArtCanvas& c = panel.picture;
    c.FillRect(260, 24, 1, 180, Shade(kParchment, -70));
    c.FillRect(261, 24, 1, 180, Shade(kParchment, 30));
    for (int i = 0; i < 8; ++i) {
        const int cx = 48 + 58 * i + (i >= 4 ? 20 : 0);
        c.FillRect(cx - 24, 96, 48, 70, Shade(kParchment, -14));
        c.FrameRect(cx - 24, 96, 48, 70, Shade(kParchment, -60));
    }
    c.FillRect(16, 206, kW - 32, 1, Shade(kParchment, -50));
    *out = tools::BuildArtSprite(59, {std::move(panel)}, kSolid, kSolid);
    return true;
}

// Slot 22: the spell circles' tabs, I to X: frame 19 the strip of ten, frames 20..29 one tab lit.
// A tab's left edge within the strip (the last entry is the strip's right edge).
constexpr int kCircleTabLeft[11] = {0, 13, 31, 56, 76, 91, 112, 139, 172, 192, 210};
const char* const kCircleNumerals[10] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};

void CircleTab(ArtCanvas& c, const Fonts& fonts, int x, int circle, bool lit) {
    const int w = kCircleTabLeft[circle + 1] - kCircleTabLeft[circle];
    c.FillRoundRect(x, 0, w, 14, 3, Rgb(70, 46, 22));
    c.FillRoundRect(x + 1, 1, w - 2, 13, 2, lit ? Rgb(236, 196, 104) : Rgb(176, 140, 90));
    c.TextCentred(x, x + w, 0, kCircleNumerals[circle], fonts.smallBold, lit ? Rgb(40, 20, 4) : kInk);
}

bool CircleTabs(const Fonts& fonts, tools::PackSprite* out) {
    std::vector<ArtFrame> frames(30);
    ArtCanvas strip(kCircleTabLeft[10], 14);
    for (int k = 0; k < 10; ++k) CircleTab(strip, fonts, kCircleTabLeft[k], k, false);
    frames[19] = tools::WholeFrame(std::move(strip));
    for (int k = 0; k < 10; ++k) {
        ArtCanvas tab(kCircleTabLeft[k + 1] - kCircleTabLeft[k], 14);
        CircleTab(tab, fonts, 0, k, true);
        frames[20 + k] = tools::WholeFrame(std::move(tab));
    }
    *out = tools::BuildArtSprite(22, frames, kSolid, kSolid);
    return true;
}

// The skill list's marker: a ring, and the ring filled for the skill in use (drawn additively).
ArtFrame SkillMarker(bool inUse) {
    ArtCanvas c(11, 11);
    c.FillEllipse(5.5, 5.5, 5.5, 5.5, inUse ? Rgb(150, 120, 40) : Rgb(90, 70, 40));
    c.FillEllipse(5.5, 5.5, 3.5, 3.5, inUse ? Rgb(240, 210, 90) : Rgb(200, 180, 130));
    return tools::WholeFrame(std::move(c));
}

}  // namespace

ArtFrame CraftingPanel(CraftingPicture which) {
    if (which == CraftingPicture::IngredientBox) {
        ArtCanvas box(40, 40);
        box.FillRoundRect(0, 0, 40, 40, 5, kGoldDark);
        box.FillRoundRect(2, 2, 36, 36, 4, Shade(kParchment, -55));
        box.Bevel(3, 3, 34, 34, Shade(kParchment, -80), Shade(kParchment, -20));
        return tools::WholeFrame(std::move(box), -20, -20);
    }
    const bool bench = which == CraftingPicture::Bench;
    const uint32_t wood = Rgb(150, 102, 58), liquid = Rgb(64, 112, 92);
    ArtFrame panel = DialogPanel(195, 215, bench ? 352 : 351, false);
    ArtCanvas& c = panel.picture;
    if (bench) {
        c.FillRoundRect(22, 34, 151, 112, 6, Shade(wood, -45));
        c.FillRoundRect(25, 37, 145, 106, 5, wood);
        c.Grain(25, 37, 145, 106, 9, 353);
        for (int y = 52; y < 140; y += 18) c.FillRect(27, y, 141, 1, Shade(wood, -25));
    } else {
        c.FillEllipse(97, 92, 82, 62, Rgb(96, 88, 110));
        c.FillEllipse(97, 88, 76, 55, Rgb(150, 140, 166));
        c.FillEllipse(97, 90, 66, 44, liquid);
        c.Grain(40, 55, 115, 70, 6, 354);
    }
    // The six places where the dialog draws the ingredients, and the button's plate.
    static const int bowlPlaces[6][2] = {{61, 64}, {106, 64}, {151, 64}, {61, 109}, {106, 109}, {151, 109}};
    static const int benchPlaces[6][2] = {{61, 64}, {116, 49}, {161, 64}, {71, 109}, {116, 124}, {171, 109}};
    for (const auto& place : bench ? benchPlaces : bowlPlaces) {
        c.FillEllipse(place[0], place[1], 15, 12, Shade(bench ? wood : liquid, -30));
        c.FillEllipse(place[0], place[1] - 1, 13, 10, Shade(bench ? wood : liquid, 12));
    }
    c.FillRoundRect(58, 180, 100, 24, 5, Shade(kParchment, -40));
    c.FillRoundRect(60, 182, 96, 20, 4, kPlate);
    return panel;
}

namespace {

// Slot 32: the crafting bench (frame 0).
bool BenchSheet(tools::PackSprite* out) {
    *out = tools::BuildArtSprite(32, {CraftingPanel(CraftingPicture::Bench)}, kSolid, kSolid);
    return true;
}

// Slot 72: the war duty dialogs. Frame 0 the dialog's panel (drawn 5 pixels above the dialog),
// 21 the strategic map's frame around the area 15..293 x 60..332, the buttons and icons as
// 46 x 52 tiles in a normal and a lit frame, and the small marks of the map.
struct WarTile {
    int frame, lit;
    const char* caption;
};
constexpr WarTile kWarTiles[] = {
    {3, 17, "Set TP"}, {1, 15, "Teleport"}, {2, 16, "Recall"},  {30, 24, "Build"},   {4, 18, "Help"},
    {20, 19, "Back"},   {6, 11, "Golem"},    {5, 10, "Templar"}, {7, 12, "Beetle"},  {35, 29, "Catapult"},
    {9, 14, "Cavalry"}, {8, 13, "Knight"},   {33, 27, "Mana"},   {34, 28, "Detector"}, {32, 26, "Arrow"},
    {31, 25, "Cannon"}};

ArtFrame WarTileFrame(const ArtFont& font, const char* caption, bool lit) {
    ArtCanvas c(46, 52);
    c.FillRoundRect(0, 0, 46, 52, 6, Rgb(40, 26, 14));
    c.VerticalGradient(2, 2, 42, 48, lit ? Rgb(250, 214, 120) : Rgb(150, 110, 60), lit ? Rgb(196, 140, 52) : Rgb(90, 62, 32));
    c.Bevel(2, 2, 42, 48, lit ? Rgb(255, 240, 190) : Rgb(200, 160, 100), Rgb(50, 34, 16));
    c.FillEllipse(23, 20, 11, 11, lit ? Rgb(120, 70, 20) : Rgb(60, 40, 20));
    c.FillEllipse(23, 20, 8, 8, lit ? Rgb(255, 236, 160) : Rgb(210, 180, 120));
    c.TextCentred(0, 46, 34, caption, font, lit ? Rgb(46, 26, 8) : kCream);
    return tools::WholeFrame(std::move(c));
}

ArtFrame WarMark(uint32_t colour, int size) {
    ArtCanvas c(size, size);
    c.FillEllipse(size / 2.0, size / 2.0, size / 2.0, size / 2.0, Rgb(20, 16, 12));
    c.FillEllipse(size / 2.0, size / 2.0, size / 2.0 - 1.5, size / 2.0 - 1.5, colour);
    return tools::WholeFrame(std::move(c), -size / 2, -size / 2);
}

bool WarSheet(tools::PackSprite* out) {
    const ArtFont tiny("DejaVu Sans", 9, true, true);
    std::vector<ArtFrame> frames(44);
    frames[0] = DialogPanel(310, 402, 371, true, kHideDark);
    ArtCanvas map(310, 340);
    map.FillRect(11, 56, 287, 281, Rgb(70, 46, 22));
    map.FillRect(15, 60, 279, 273, Rgb(92, 124, 70));
    map.Grain(15, 60, 279, 273, 10, 372);
    // Centrevale as the map's scale shows it (279 x 280 pixels for its 524 cells): woods in the
    // corners, the two lakes, and the road from the entry in the west to Kessra's camp.
    const auto px = [](double cell) { return 15 + cell * 279 / tools::kDemoBattleSize; };
    const auto py = [](double cell) { return 60 + cell * 280 / tools::kDemoBattleSize; };
    const uint32_t wood = Rgb(58, 92, 50);
    map.FillRect(static_cast<int>(px(5)), static_cast<int>(py(5)), 96, 80, wood);
    map.FillRect(static_cast<int>(px(339)), static_cast<int>(py(369)), 96, 80, wood);
    map.FillRect(static_cast<int>(px(339)), static_cast<int>(py(5)), 96, 64, wood);
    map.FillRect(static_cast<int>(px(5)), static_cast<int>(py(399)), 96, 64, wood);
    map.Grain(15, 60, 279, 273, 8, 373);
    const int mid = tools::kDemoBattleSize / 2;
    for (int cy : {mid - 120, mid + 120}) {
        map.FillEllipse(px(mid), py(cy), 34 * 279.0 / tools::kDemoBattleSize, 20 * 280.0 / tools::kDemoBattleSize,
                        Rgb(200, 184, 130));
        map.FillEllipse(px(mid), py(cy), 30 * 279.0 / tools::kDemoBattleSize, 16 * 280.0 / tools::kDemoBattleSize,
                        Rgb(60, 96, 150));
    }
    map.FillRect(static_cast<int>(px(40)), static_cast<int>(py(mid)) - 1, static_cast<int>(px(484) - px(40)), 3,
                 Rgb(150, 130, 90));
    frames[21] = tools::CutFrame(map, 0, 0);
    for (const WarTile& t : kWarTiles) {
        frames[t.frame] = WarTileFrame(tiny, t.caption, false);
        frames[t.lit] = WarTileFrame(tiny, t.caption, true);
    }
    // Structures of the other side and of side 1, mana collectors among them, the mana stone,
    // the construction site, the teleport point and the player.
    const std::pair<int, uint32_t> marks[] = {{36, Rgb(200, 60, 50)}, {37, Rgb(240, 120, 90)}, {38, Rgb(60, 110, 210)},
                                              {39, Rgb(120, 170, 250)}, {40, Rgb(120, 240, 250)}, {41, Rgb(240, 200, 60)},
                                              {42, Rgb(200, 120, 250)}, {43, Rgb(255, 255, 255)}};
    for (const auto& [frame, colour] : marks) frames[frame] = WarMark(colour, frame == 43 ? 7 : 9);
    *out = tools::BuildArtSprite(72, frames, kSolid, kSolid);
    return true;
}

// Slot 70 beyond the password panel: the character sheet (frame 0) and the dialogs' titles.
bool TitleSheet(const Fonts& fonts, tools::PackSprite* out) {
    std::vector<ArtFrame> frames(23);
    {
        // The character sheet: the paper doll's niche on the left, the stat rows on the right.
        ArtFrame sheet = DialogPanel(270, 376, 331);
        ArtCanvas& c = sheet.picture;
        c.FillRoundRect(24, 50, 110, 180, 8, Shade(kParchment, -30));
        c.FillRoundRect(26, 52, 106, 176, 7, Shade(kParchment, -12));
        c.TextCentred(0, 270, 11, "Character", fonts.heading, kInk);
        // Labels beside the numbers the window prints: its rows on the right, the stats below.
        const std::pair<int, const char*> rows[] = {{106, "Level"}, {125, "Exp"},  {142, "Next"},
                                                    {173, "HP"},    {191, "MP"},   {208, "SP"},
                                                    {240, "Weight"}, {257, "Kills"}};
        for (const auto& [top, label] : rows) c.Text(140, top, label, fonts.smallBold, kInk);
        const std::tuple<int, int, const char*> stats[] = {{18, 285, "Str"}, {18, 302, "Dex"}, {104, 285, "Int"},
                                                           {104, 302, "Mag"}, {188, 285, "Vit"}, {188, 302, "Chr"}};
        for (const auto& [left, top, label] : stats) c.Text(left, top, label, fonts.smallBold, kInk);
        frames[0] = std::move(sheet);
    }
    const std::pair<int, const char*> titles[] = {
        {1, "Skills"},      {2, "Level Up"},    {3, "Party"},     {4, "Quest"},       {5, "Upgrade"},
        {6, "System Menu"}, {7, "Spell Book"},  {8, "Manufacture"}, {9, "Notice"},    {10, "Repair"},
        {11, "Trade"},      {12, "Items"},      {14, "Magic Shop"}, {15, "Commander"}, {16, "Constructor"},
        {17, "War"},        {18, "City Hall"},  {19, "Guild"},    {20, "Soldier"},    {21, "Warehouse"},
        {22, "Chat Log"}};
    for (const auto& [frame, text] : titles) {
        ArtCanvas c(258, 34);
        c.TextOutlinedCentred(0, 258, 8, text, fonts.heading, kInk, Rgb(236, 222, 186), true);
        frames[frame] = tools::CutFrame(c, 0, 0);
    }
    frames[13] = PasswordFrame(fonts);
    *out = tools::BuildArtSprite(70, frames, kSolid, kSolid);
    return true;
}

// The slate dialog (180 x 183): a stone tray with the prophecy slate's recess (frame 4), the slate
// joined (frame 3, drawn at (22, 14)) and its four pieces (frames 5..8, each drawn at its place in
// the tray). The pieces are cut from one drawn slate along its cracks, so together they make it.
constexpr int kSlateLeft = 22, kSlateTop = 14, kSlateW = 136, kSlateH = 132;

// The cracks' corners, in the tray's coordinates; each piece lies right of and below its place.
const std::vector<ArtPoint>& SlatePiece(int piece) {
    static const std::vector<ArtPoint> pieces[4] = {
        {{22, 14}, {158, 14}, {158, 32}, {112, 34}, {90, 52}, {87, 90}, {22, 90}},
        {{22, 90}, {87, 90}, {88, 101}, {76, 124}, {80, 146}, {22, 146}},
        {{112, 34}, {158, 32}, {158, 99}, {120, 98}, {88, 101}, {87, 90}, {90, 52}},
        {{88, 101}, {120, 98}, {158, 99}, {158, 146}, {80, 146}, {76, 124}},
    };
    return pieces[piece];
}
// Where the client draws each piece (frames 5..8).
constexpr int kPiecePlaces[4][2] = {{20, 12}, {20, 87}, {85, 32}, {70, 97}};

// The slate in the tray's coordinates, its runes carved (or glowing once it is joined).
ArtCanvas SlatePicture(bool joined) {
    ArtCanvas c(180, 183);
    c.FillRoundRect(kSlateLeft, kSlateTop, kSlateW, kSlateH, 12, kOutline);
    c.FillRoundRect(kSlateLeft + 1, kSlateTop + 1, kSlateW - 2, kSlateH - 2, 11, Rgb(104, 108, 118));
    c.FillRoundRect(kSlateLeft + 6, kSlateTop + 6, kSlateW - 12, kSlateH - 12, 8, Rgb(128, 132, 140));
    c.Grain(kSlateLeft + 1, kSlateTop + 1, kSlateW - 2, kSlateH - 2, 12, 611);
    const uint32_t groove = joined ? Rgb(255, 214, 110) : Rgb(58, 60, 70);
    const uint32_t lip = joined ? Rgb(150, 96, 30) : Rgb(170, 174, 182);
    for (int row = 0; row < 5; ++row) {
        for (int k = 0; k < 5; ++k) {
            const uint32_t h = (static_cast<uint32_t>(row) * 7919u + static_cast<uint32_t>(k) * 104729u) % 97u;
            const int x = kSlateLeft + 16 + k * 22, y = kSlateTop + 14 + row * 22;
            c.Line(x + 1, y + 1, x + 1, y + 13, lip);
            c.Line(x, y, x, y + 12, groove);
            const int dx = static_cast<int>(h % 3) + 3, dy = static_cast<int>(h % 5) + 2;
            c.Line(x + 1, y + dy + 1, x + dx + 1, y + dy - 2, lip);
            c.Line(x, y + dy, x + dx, y + dy - 3, groove);
            if (h % 2) c.Line(x, y + 12, x + dx, y + 9, groove);
        }
    }
    return c;
}

// One piece: the slate's pixels within the piece's outline, moved to the piece's place.
ArtFrame SlatePieceFrame(const ArtCanvas& slate, int piece) {
    ArtCanvas mask(180, 183);
    mask.FillPolygon(SlatePiece(piece), Rgb(255, 255, 255));
    const int ox = kPiecePlaces[piece][0], oy = kPiecePlaces[piece][1];
    ArtCanvas out(180 - ox, 183 - oy);
    for (int y = oy; y < 183; ++y) {
        for (int x = ox; x < 180; ++x) {
            if (!mask.Painted(x, y) || !slate.Painted(x, y)) continue;
            const bool edge = !mask.Painted(x - 1, y) || !mask.Painted(x + 1, y) || !mask.Painted(x, y - 1) || !mask.Painted(x, y + 1);
            out.Put(x - ox, y - oy, edge ? Rgb(40, 40, 46) : Rgb565To24(slate.Pixel565(x, y)));
        }
    }
    return tools::CutFrame(out, 0, 0);
}

// Frame 4: the tray, dark stone with a bevel, the slate's recess with its cracks marked, and a
// light plaque below it.
ArtFrame SlateTray() {
    ArtCanvas c(180, 183);
    c.FillRoundRect(0, 0, 180, 183, 9, kOutline);
    c.FillRoundRect(2, 2, 176, 179, 8, Rgb(70, 66, 74));
    c.Grain(2, 2, 176, 179, 10, 612);
    c.Bevel(4, 4, 172, 175, Rgb(120, 114, 124), Rgb(34, 30, 38));
    c.FillRoundRect(kSlateLeft - 2, kSlateTop - 2, kSlateW + 4, kSlateH + 4, 13, Rgb(28, 26, 32));
    c.FillRoundRect(kSlateLeft, kSlateTop, kSlateW, kSlateH, 12, Rgb(46, 44, 52));
    for (int piece = 0; piece < 4; ++piece) {
        const std::vector<ArtPoint>& p = SlatePiece(piece);
        for (size_t i = 0; i < p.size(); ++i) {
            const ArtPoint& a = p[i];
            const ArtPoint& b = p[(i + 1) % p.size()];
            c.Line(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y), Rgb(64, 62, 72));
        }
    }
    // The plaque under the recess where the dialog writes "Casting" in the dark bitmap font.
    c.FillRoundRect(114, 148, 62, 21, 4, Rgb(34, 30, 38));
    c.FillRoundRect(115, 149, 60, 19, 3, Rgb(200, 196, 204));
    c.Grain(115, 149, 60, 19, 3, 613);
    return tools::WholeFrame(std::move(c));
}

// Slot 67: the bag with its two buttons, and the slate dialog's tray, slate and pieces.
bool BagSheet(const Fonts& fonts, tools::PackSprite* out) {
    std::vector<ArtFrame> frames(9);
    ArtCanvas c(225, 185);
    c.FillRoundRect(0, 0, 225, 185, 10, Rgb(50, 30, 16));
    c.FillRoundRect(3, 3, 219, 179, 9, Rgb(128, 84, 46));
    c.Grain(3, 3, 219, 179, 10, 341);
    c.FillRoundRect(10, 22, 205, 146, 6, Rgb(92, 60, 32));
    c.Grain(10, 22, 205, 146, 6, 342);
    for (int x = 14; x < 211; x += 6) c.Put(x, 18, Rgb(220, 200, 150));  // stitches
    c.TextOutlinedCentred(0, 225, 3, "Bag", fonts.smallBold, kCream, Rgb(30, 18, 8), true);
    Button(c, fonts, 23, 170, 62, 13, "Upgrade", false);
    Button(c, fonts, 140, 170, 62, 13, "Manufacture", false);
    frames[0] = tools::WholeFrame(std::move(c));
    frames[1] = ButtonFrame(fonts, 62, 13, "Upgrade", true);
    frames[2] = ButtonFrame(fonts, 62, 13, "Manufacture", true);
    frames[3] = tools::CutFrame(SlatePicture(true), kSlateLeft, kSlateTop);
    frames[4] = SlateTray();
    const ArtCanvas slate = SlatePicture(false);
    for (int piece = 0; piece < 4; ++piece) frames[5 + static_cast<size_t>(piece)] = SlatePieceFrame(slate, piece);
    *out = tools::BuildArtSprite(67, frames, kSolid, kSolid);
    return true;
}

// A pictograph of an icon-bar button in a 36 x 42 cell at (x, y).
void Pictograph(ArtCanvas& c, int x, int y, int which, bool lit) {
    const uint32_t ink = lit ? Rgb(255, 236, 160) : Rgb(220, 200, 150);
    const double cx = x + 18, cy = y + 21;
    switch (which) {
        case 0:  // character: a bust
            c.FillEllipse(cx, cy - 7, 5, 5, ink);
            c.FillEllipse(cx, cy + 8, 10, 7, ink);
            break;
        case 1:  // bag
            c.FillEllipse(cx, cy + 4, 10, 9, ink);
            c.FillRect(static_cast<int>(cx) - 4, static_cast<int>(cy) - 10, 8, 6, ink);
            break;
        case 2:  // spell book
            c.FillRect(static_cast<int>(cx) - 10, static_cast<int>(cy) - 10, 20, 22, ink);
            c.FillRect(static_cast<int>(cx) - 1, static_cast<int>(cy) - 10, 2, 22, Rgb(60, 40, 20));
            c.FillEllipse(cx + 5, cy, 2.5, 2.5, Rgb(110, 60, 200));
            break;
        case 3:  // skills: a hammer
            c.FillCapsule(cx - 8, cy + 10, cx + 6, cy - 6, 2, ink);
            c.FillRect(static_cast<int>(cx) + 1, static_cast<int>(cy) - 12, 12, 7, ink);
            break;
        case 4:  // chat: a speech bubble
            c.FillEllipse(cx, cy - 2, 12, 8, ink);
            c.FillPolygon({{cx - 6, cy + 4}, {cx - 10, cy + 12}, {cx, cy + 5}}, ink);
            break;
        default:  // system: a cog
            c.FillEllipse(cx, cy, 10, 10, ink);
            for (int k = 0; k < 8; ++k) {
                const double a = k * 3.14159265 / 4;
                c.FillEllipse(cx + 10 * std::cos(a), cy + 10 * std::sin(a), 3, 3, ink);
            }
            c.FillEllipse(cx, cy, 4, 4, Rgb(60, 44, 30));
            break;
    }
}

// Slot 65: the icon bar along the lower edge with its gauges, and its lit buttons and covers.
bool IconBarSheet(const Fonts& fonts, tools::PackSprite* out) {
    std::vector<ArtFrame> frames(19);
    constexpr int kTop = 548;
    ArtCanvas bar(800, 600);
    bar.VerticalGradient(0, kTop, 800, 52, Rgb(70, 58, 44), Rgb(34, 26, 18));
    bar.Grain(0, kTop, 800, 52, 6, 351);
    bar.FillRect(0, kTop, 800, 1, kGold);
    bar.FillRect(0, kTop + 1, 800, 3, Rgb(24, 18, 12));  // the experience bar's groove
    // Hit points and mana, stamina, their labels; the covers darken the spent part.
    auto gauge = [&](int x, int y, int w, int h, uint32_t full, const char* label) {
        bar.FillRect(x - 2, y - 2, w + 4, h + 4, Rgb(16, 12, 8));
        bar.VerticalGradient(x, y, w, h, Shade(full, 50), Shade(full, -40));
        bar.Text(x - 2 - fonts.smallBold.TextWidth(label) - 4, y + (h - fonts.smallBold.CellHeight()) / 2, label,
                 fonts.smallBold, kCream);
    };
    gauge(103, 557, 101, 14, Rgb(200, 40, 40), "HP");
    gauge(103, 579, 101, 14, Rgb(50, 90, 210), "MP");
    gauge(227, 554, 167, 10, Rgb(60, 170, 70), "SP");
    // The hunger flask, the map name plate, the combat mode seat and the six buttons.
    bar.FillRect(399, 556, 14, 39, Rgb(16, 12, 8));
    bar.VerticalGradient(401, 558, 10, 35, Rgb(230, 170, 80), Rgb(150, 90, 30));
    bar.FillRoundRect(220, 570, 184, 22, 4, Rgb(24, 18, 12));
    bar.FillRoundRect(221, 571, 182, 20, 4, Rgb(54, 44, 32));
    bar.FillRoundRect(452, 554, 42, 41, 5, Rgb(24, 18, 12));
    bar.FillRoundRect(454, 556, 38, 37, 4, Rgb(80, 66, 48));
    bar.FillCapsule(462, 584, 484, 564, 1.6, Rgb(200, 200, 210));
    bar.FillCapsule(484, 584, 462, 564, 1.6, Rgb(200, 200, 210));
    const int buttons[6] = {502, 538, 574, 612, 648, 686};
    for (int i = 0; i < 6; ++i) {
        bar.FillRoundRect(buttons[i], 554, 35, 42, 5, Rgb(24, 18, 12));
        bar.VerticalGradient(buttons[i] + 1, 555, 33, 40, Rgb(110, 84, 54), Rgb(60, 44, 28));
        Pictograph(bar, buttons[i], 554, i, false);
    }
    bar.TextOutlined(735, 572, "QV", fonts.heading, kGold, Rgb(20, 12, 4), true);
    frames[14] = tools::CutFrame(bar, 0, kTop);
    for (int i = 0; i < 6; ++i) {
        ArtCanvas lit(36, 42);
        lit.FillRoundRect(0, 0, 35, 42, 5, Rgb(60, 40, 10));
        lit.VerticalGradient(1, 1, 33, 40, Rgb(230, 180, 90), Rgb(150, 100, 40));
        Pictograph(lit, 0, 0, i, true);
        frames[6 + i] = tools::WholeFrame(std::move(lit));
    }
    {
        ArtCanvas lit(44, 42);
        lit.FillRoundRect(0, 0, 44, 42, 5, Rgb(230, 180, 90));
        lit.FillRoundRect(3, 3, 38, 36, 4, Rgb(120, 90, 50));
        lit.FillCapsule(11, 32, 33, 12, 1.8, Rgb(250, 240, 200));
        lit.FillCapsule(33, 32, 11, 12, 1.8, Rgb(250, 240, 200));
        frames[16] = tools::WholeFrame(std::move(lit));
    }
    for (int f : {4, 5}) {  // combat on: the swords in red (safe attack: in gold)
        ArtCanvas m(32, 32);
        const uint32_t c = f == 4 ? Rgb(240, 200, 70) : Rgb(230, 60, 40);
        m.FillCapsule(5, 28, 27, 6, 2, c);
        m.FillCapsule(27, 28, 5, 6, 2, c);
        frames[f] = tools::WholeFrame(std::move(m));
    }
    for (int f : {0, 1, 2, 15}) {  // war duty banners of the two towns
        ArtCanvas m(34, 41);
        const uint32_t cloth = f == 1 || f == 2 ? Rgb(190, 50, 50) : Rgb(60, 90, 190);
        m.FillRect(4, 2, 2, 37, Rgb(120, 90, 60));
        m.FillPolygon({{6, 4}, {30, 4}, {30, 28}, {18, 22}, {6, 28}}, f == 1 || f == 0 ? Shade(cloth, 40) : cloth);
        frames[f] = tools::WholeFrame(std::move(m));
    }
    // The covers of the gauges and of the hunger flask, and the experience bar's fill.
    ArtCanvas hpCover(101, 14), spCover(167, 10), hunger(10, 35), exp(799, 3);
    hpCover.FillRect(0, 0, 101, 14, Rgb(40, 30, 26));
    spCover.FillRect(0, 0, 167, 10, Rgb(40, 30, 26));
    hunger.FillRect(0, 0, 10, 35, Rgb(40, 30, 26));
    exp.VerticalGradient(0, 0, 799, 3, Rgb(250, 230, 120), Rgb(200, 150, 40));
    frames[12] = tools::WholeFrame(std::move(hpCover));
    frames[13] = tools::WholeFrame(std::move(spCover));
    frames[17] = tools::WholeFrame(std::move(hunger));
    frames[18] = tools::WholeFrame(std::move(exp));
    *out = tools::BuildArtSprite(65, frames, kSolid, kSolid);
    return true;
}

}  // namespace

ArtFrame SkillListMarker(bool inUse) { return SkillMarker(inUse); }

bool MakeInterfaceArt(int slot, tools::PackSprite* out) {
    if (slot == 0) return Cursor(out);
    if (slot == 63) return MessageBoxes(out);
    static const int drawn[] = {22, 32, 51, 52, 53, 54, 55, 57, 58, 59, 60, 61, 62, 65, 67, 70, 71, 72};
    bool known = false;
    for (int s : drawn) known = known || s == slot;
    if (!known) return false;
    const Fonts fonts;
    switch (slot) {
        case 22: return CircleTabs(fonts, out);
        case 32: return BenchSheet(out);
        case 51: return Loading(fonts, out);
        case 52: return MainMenu(fonts, out);
        case 53: return Login(fonts, out);
        case 54: return NewAccount(fonts, out);
        case 55: return Closing(fonts, out);
        case 57: return SelectPicture(fonts, out);
        case 58: return CreatePicture(fonts, out);
        case 59: return ExchangeSheet(out);
        case 60:
        case 62: return SmallDialogSheet(slot, out);
        case 61: return DialogSheet(out);
        case 65: return IconBarSheet(fonts, out);
        case 67: return BagSheet(fonts, out);
        case 70: return TitleSheet(fonts, out);
        case 72: return WarSheet(out);
        default: return ButtonSheet(fonts, out);
    }
}

}  // namespace tools
