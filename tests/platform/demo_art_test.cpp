// The demo's drawn sprites: pictures laid out in screen coordinates come back where they were
// drawn and in their own colours; the buttons, fields, fonts and figures have the places and
// sizes the pre-game screens and the drawers expect of them.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include "art_canvas.h"
#include "art_sheet.h"
#include "demo_art.h"
#include "gfx_fixture.h"
#include "core/dialog_box.h"
#include "render/character_draw.h"

namespace {

using tools::ArtCanvas;
using tools::Rgb;

constexpr uint16_t kBackground = 0x1234;

uint16_t To565(uint32_t rgb) {
    return static_cast<uint16_t>((((rgb >> 16) & 0xFF) >> 3 << 11) | (((rgb >> 8) & 0xFF) >> 2 << 5) | ((rgb & 0xFF) >> 3));
}

class DemoArtTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        display_ = MakeDisplay();
    }
    void Fill(uint16_t colour) {
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) display_->backBufferPixels[y * display_->pitchPixels + x] = colour;
        }
    }
    // The drawn sprite of a slot, written to a pack and read back as the loaders do.
    std::unique_ptr<CSprite> Load(int slot) {
        tools::PackSprite sprite;
        const bool made = tools::MakeInterfaceArt(slot, &sprite) || tools::MakeFontArt(slot, &sprite) ||
                          tools::MakeFigureArt(slot, &sprite);
        EXPECT_TRUE(made) << slot;
        WritePack("Art" + std::to_string(slot), {sprite});
        return OpenSprite(*display_, "Art" + std::to_string(slot), 0);
    }
    uint16_t Pixel(int x, int y) const { return BackPixel(*display_, x, y); }

    std::unique_ptr<DXC_ddraw> display_;
};

TEST_F(DemoArtTest, FramesComeBackWhereTheyWereLaidOutInTheirOwnColours) {
    ArtCanvas screen(800, 600);
    screen.FillRect(100, 70, 20, 10, Rgb(200, 40, 40));
    screen.Put(105, 75, Rgb(0, 0, 0));  // painted black must not turn transparent
    // A second sprite with more colours than a palette holds.
    ArtCanvas many(32, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 32; ++x) many.Put(x, y, Rgb(x * 8, y * 4, 128));
    }
    const tools::PackSprite flat =
        tools::BuildArtSprite(77, {tools::CutFrame(screen, 80, 60), tools::ArtFrame{}}, 6, 4);
    const tools::PackSprite rich = tools::BuildArtSprite(78, {tools::WholeFrame(many, -3, -2)}, 6, 4);
    EXPECT_EQ(flat.sheet.bitsPerPixel, 4);
    EXPECT_EQ(rich.sheet.bitsPerPixel, 24);
    EXPECT_EQ(flat.frames[0].pivotX, 20);
    EXPECT_EQ(flat.frames[0].pivotY, 10);
    EXPECT_EQ(flat.frames[0].width, 20);
    EXPECT_EQ(flat.frames[0].height, 10);
    WritePack("Flat", {flat, rich});
    auto sprite = OpenSprite(*display_, "Flat", 0);
    auto colours = OpenSprite(*display_, "Flat", 1);

    Fill(kBackground);
    sprite->Blit_Keyed(80, 60, 0, 1);
    EXPECT_EQ(Pixel(100, 70), To565(Rgb(200, 40, 40)));
    EXPECT_EQ(Pixel(119, 79), To565(Rgb(200, 40, 40)));
    EXPECT_EQ(Pixel(120, 79), kBackground);
    EXPECT_EQ(Pixel(100, 69), kBackground);
    EXPECT_NE(Pixel(105, 75), kBackground);
    EXPECT_EQ(Pixel(105, 75) & 0xF81F, 0) << "nearly black";
    // A frame without a picture is the slot's solid test frame.
    sprite->Blit_Keyed(300, 300, 1, 1);
    EXPECT_EQ(Pixel(300, 300), tools::TestFrameColour565(77, 1));
    EXPECT_EQ(Pixel(305, 303), tools::TestFrameColour565(77, 1));
    EXPECT_EQ(Pixel(306, 303), kBackground);

    colours->Blit_Keyed(403, 302, 0, 1);
    for (auto [x, y] : {std::pair{0, 0}, {31, 63}, {17, 40}}) {
        EXPECT_EQ(Pixel(400 + x, 300 + y), To565(Rgb(x * 8, y * 4, 128))) << x << "," << y;
    }
}

// Where a screen draws a frame and the hot rectangle (edges included) that the frame shows.
struct Placement {
    const char* what;
    int slot, frame, x, y;
    RECT hot;
};

const Placement kButtons[] = {
    {"menu: log in lit", 52, 1, 464, 237, {464, 237, 628, 258}},
    {"menu: new account lit", 52, 2, 464, 275, {464, 275, 628, 296}},
    {"menu: quit lit", 52, 3, 464, 314, {464, 314, 628, 335}},
    {"log-in: Login lit", 53, 3, 160, 342, {160, 340, 243, 362}},
    {"log-in: Cancel lit", 53, 4, 336, 342, {338, 340, 407, 362}},
    {"select: Start", 71, 51, 80, 60, {440, 343, 625, 375}},
    {"select: New", 71, 52, 80, 60, {440, 376, 625, 405}},
    {"select: Delete", 71, 53, 80, 60, {440, 406, 625, 435}},
    {"select: Change password", 71, 54, 80, 60, {440, 436, 625, 465}},
    {"select: Back", 71, 55, 80, 60, {440, 466, 625, 495}},
    {"select: Start lit", 71, 56, 80, 60, {440, 343, 625, 375}},
    {"select: Back lit", 71, 60, 80, 60, {440, 466, 625, 495}},
    {"select: slot 2 box", 71, 61, 292, 114, {291, 110, 401, 310}},
    {"select: selected box", 71, 62, 183, 114, {180, 110, 290, 310}},
    {"new account: Create", 71, 24, 377, 458, {377, 459, 447, 477}},
    {"new account: Clear lit", 71, 27, 472, 458, {472, 459, 542, 477}},
    {"new account: Cancel", 71, 16, 568, 458, {568, 459, 638, 477}},
    {"create: Create lit", 71, 25, 464, 505, {464, 505, 536, 520}},
    {"create: Cancel", 71, 16, 580, 505, {580, 505, 652, 520}},
    {"create: Warrior", 71, 67, 140, 505, {140, 505, 212, 520}},
    {"create: Mage lit", 71, 66, 225, 505, {225, 505, 297, 520}},
    {"create: Priest", 71, 63, 310, 505, {310, 505, 382, 520}},
    {"password: OK lit", 71, 21, 277, 380, {277, 380, 351, 400}},
    {"password: Cancel", 71, 16, 450, 380, {450, 380, 524, 400}},
    {"reply: OK", 71, 0, 450, 304, {450, 304, 524, 324}},
    {"in use: Yes lit", 71, 19, 280, 304, {280, 304, 354, 324}},
    {"in use: No", 71, 2, 450, 304, {450, 304, 524, 324}},
    // In-game dialogs drawn at (0, 0): the spell book's strip of circle tabs and its lit tabs of
    // circles I and X, the stat dialog's lit raise and lower marks of the strength row, and the
    // shop's quantity arrows.
    {"spell book: tabs", 22, 19, 30, 250, {30, 250, 239, 263}},
    {"spell book: circle I lit", 22, 20, 30, 250, {30, 250, 42, 263}},
    {"spell book: circle X lit", 22, 29, 222, 250, {222, 250, 239, 263}},
    {"stat points: raise", 63, 5, 195, 127, {195, 127, 205, 133}},
    {"stat points: lower", 63, 6, 210, 127, {210, 127, 220, 133}},
    {"shop: more", 61, 19, 156, 219, {156, 219, 167, 230}},
    {"shop: fewer", 61, 20, 156, 244, {156, 244, 167, 255}},
    // The crafting window's recipe list: its scroll arrows.
    {"recipes: up", 61, 23, 230, 218, {230, 218, 249, 237}},
    {"recipes: down", 61, 24, 230, 238, {230, 238, 249, 257}},
    // The commander's dialog at (0, 0): its first and last buttons, a unit icon and the map.
    {"commander: set teleport", 72, 3, 20, 340, {20, 340, 65, 391}},
    {"commander: help lit", 72, 18, 244, 340, {244, 340, 289, 391}},
    {"commander: catapult lit", 72, 29, 170, 220, {170, 220, 215, 271}},
    {"commander: map", 72, 21, 0, 0, {15, 60, 293, 332}},
};

TEST_F(DemoArtTest, EveryButtonCoversTheRectangleItsScreenClicks) {
    std::map<int, std::unique_ptr<CSprite>> sprites;
    for (const Placement& p : kButtons) {
        SCOPED_TRACE(p.what);
        auto& sprite = sprites[p.slot];
        if (!sprite) sprite = Load(p.slot);
        ASSERT_LT(p.frame, sprite->frameCount);
        sprite->ComputeFrameRect(p.x, p.y, p.frame);
        const RECT& r = sprite->lastRect;
        // Within the hot rectangle give or take a few pixels, and covering nearly all of it.
        EXPECT_GE(r.left, p.hot.left - 4);
        EXPECT_GE(r.top, p.hot.top - 4);
        EXPECT_LE(r.right, p.hot.right + 5);
        EXPECT_LE(r.bottom, p.hot.bottom + 5);
        const int w = std::min<int>(r.right, p.hot.right + 1) - std::max<int>(r.left, p.hot.left);
        const int h = std::min<int>(r.bottom, p.hot.bottom + 1) - std::max<int>(r.top, p.hot.top);
        const int hotArea = (p.hot.right - p.hot.left + 1) * (p.hot.bottom - p.hot.top + 1);
        EXPECT_GE(std::max(w, 0) * std::max(h, 0) * 100, hotArea * 85);
        // And it is drawn there: the middle of the rectangle shows the frame.
        Fill(kBackground);
        sprite->Blit_Keyed(p.x, p.y, p.frame, 1);
        EXPECT_NE(Pixel((p.hot.left + p.hot.right) / 2, (p.hot.top + p.hot.bottom) / 2), kBackground);
    }
}

// The panel a dialog draws at its origin fills the dialog's rectangle, so that the texts and
// buttons it prints inside lie on it.
TEST_F(DemoArtTest, EveryDialogPanelFillsItsRectangle) {
    const struct {
        const char* what;
        int dialog, slot, frame;
    } panels[] = {
        {"spell book", DLG_MAGIC, 60, 1},      {"magic shop", DLG_MAGIC_SHOP, 63, 1},
        {"system menu", DLG_SYSTEM_MENU, 60, 0}, {"shop", DLG_SHOP, 61, 2},
        {"stat points", DLG_LEVEL_UP, 61, 0},  {"text", DLG_TEXT, 61, 0},
        {"chat log", DLG_CHAT_LOG, 61, 4},     {"drop confirmation", DLG_ITEM_DROP_CONFIRM, 60, 2},
        {"bag", DLG_INVENTORY, 67, 0},         {"character", DLG_CHARACTER, 70, 0},
        {"exchange", DLG_EXCHANGE, 59, 0},
    };
    std::map<int, std::unique_ptr<CSprite>> sprites;
    for (const auto& p : panels) {
        SCOPED_TRACE(p.what);
        const DialogDefault* box = nullptr;
        for (int i = 0; i < kDialogDefaultCount; ++i)
            if (kDialogDefaults[i].id == p.dialog) box = &kDialogDefaults[i];
        ASSERT_NE(box, nullptr);
        auto& sprite = sprites[p.slot];
        if (!sprite) sprite = Load(p.slot);
        ASSERT_LT(p.frame, sprite->frameCount);
        sprite->ComputeFrameRect(box->x, box->y, p.frame);
        const RECT& r = sprite->lastRect;
        EXPECT_LE(std::abs(r.left - box->x), 2);
        EXPECT_LE(std::abs(r.top - box->y), 2);
        EXPECT_LE(std::abs(r.right - (box->x + box->width)), 13);
        EXPECT_LE(std::abs(r.bottom - (box->y + box->height)), 12);
    }
}

// The shop's quantity arrows point up and down: the up arrow's mark is wider at its foot, the
// down arrow's at its head.
TEST_F(DemoArtTest, QuantityArrowsPointUpAndDown) {
    auto buttons = Load(61);
    auto markWidth = [&](int frame, int row) {
        Fill(kBackground);
        buttons->Blit_Keyed(100, 100, frame, 1);
        const uint16_t cream = Pixel(106, 106);
        int n = 0;
        for (int x = 100; x < 112; ++x) n += Pixel(x, 100 + row) == cream;
        return n;
    };
    EXPECT_GT(markWidth(19, 7), markWidth(19, 4));
    EXPECT_GT(markWidth(20, 5), markWidth(20, 8));
}

TEST_F(DemoArtTest, TextIsTypedIntoFieldsOfTheRightShade) {
    // Light text is typed on dark fields, dark text on light ones; (x, y) is a typing position.
    struct Field {
        const char* what;
        int slot, frame, drawX, drawY, x, y;
        bool dark;
    } fields[] = {
        {"log-in account", 53, 2, 119, 181, 260, 222, true},
        {"log-in password", 53, 2, 119, 181, 260, 245, true},
        {"new account", 54, 0, 80, 60, 507, 144, true},
        {"new account e-mail", 54, 0, 80, 60, 391, 275, true},
        {"new account answer", 54, 0, 80, 60, 391, 351, true},
        {"character name", 71, 69, 80, 60, 277, 170, false},
        {"new password", 70, 13, 233, 172, 394, 263, false},
    };
    std::map<int, std::unique_ptr<CSprite>> sprites;
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        auto& sprite = sprites[f.slot];
        if (!sprite) sprite = Load(f.slot);
        Fill(kBackground);
        sprite->Blit_Opaque(f.drawX, f.drawY, f.frame, 1);
        for (int dx : {2, 40}) {
            const uint16_t p = Pixel(f.x + dx, f.y + 8);
            const int grey = ((p >> 11) * 255 / 31 + ((p >> 5) & 63) * 255 / 63 + (p & 31) * 255 / 31) / 3;
            if (f.dark) EXPECT_LT(grey, 50) << dx;
            else EXPECT_GT(grey, 120) << dx;
        }
    }
}

TEST_F(DemoArtTest, BitmapFontsHaveAGlyphPerCharacterInTheWidthsTheDrawersStep) {
    tools::PackSprite main, second, digits;
    ASSERT_TRUE(tools::MakeFontArt(30, &main));
    ASSERT_TRUE(tools::MakeFontArt(31, &second));
    ASSERT_TRUE(tools::MakeFontArt(27, &digits));
    auto inked = [](const tools::PackSprite& s, int frame) {
        const tools::PackFrame& f = s.frames[frame];
        for (int y = f.srcY; y < f.srcY + f.height; ++y) {
            for (int x = f.srcX; x < f.srcX + f.width; ++x) {
                if (s.sheet.pixels[y * s.sheet.width + x] != 0) return true;
            }
        }
        return false;
    };
    // The main font (characters 33..122): frames as wide as the fixed advances.
    ASSERT_EQ(main.frames.size(), 90u);
    const std::pair<char, int> advances[] = {{'A', 15}, {'W', 20}, {'i', 4}, {'m', 11}, {'0', 8}, {'!', 8}, {'z', 8}};
    for (auto [c, advance] : advances) EXPECT_EQ(main.frames[c - 33].width, advance) << c;
    for (int i = 0; i < 90; ++i) EXPECT_TRUE(inked(main, i)) << static_cast<char>(i + 33);
    // The second font (32..126) advances by its frames: a space without ink, W wider than i.
    ASSERT_EQ(second.frames.size(), 95u);
    EXPECT_FALSE(inked(second, 0));
    EXPECT_GE(second.frames[0].width, 3);
    EXPECT_GT(second.frames['W' - 32].width, second.frames['i' - 32].width);
    // Digits are frame c - 42, stepped 4 for '1' and 6 for the others; 18 the dot, 19 the label.
    ASSERT_GE(digits.frames.size(), 20u);
    for (char c = '0'; c <= '9'; ++c) {
        EXPECT_TRUE(inked(digits, c - 42)) << c;
        EXPECT_LE(digits.frames[c - 42].width, c == '1' ? 3 : 5) << c;
    }
    EXPECT_TRUE(inked(digits, 18));
    EXPECT_TRUE(inked(digits, 19));
}

TEST_F(DemoArtTest, FiguresStandOnTheirCellWithTheirLayersOnThem) {
    for (int type = 1; type <= 6; ++type) {
        const int layerOffset = type >= 4 ? SPR_FEMALE_OFFSET : 0;
        tools::PackSprite underwear, hair;
        ASSERT_TRUE(tools::MakeFigureArt(layerOffset + SPR_UNDERWEAR + 15 * 3 + BMOTION_WALK, &underwear));
        ASSERT_TRUE(tools::MakeFigureArt(layerOffset + SPR_HAIR + 15 * 1 + BMOTION_WALK, &hair));
        ASSERT_EQ(underwear.frames.size(), 64u);
        for (int dir = 1; dir <= 8; ++dir) {
            tools::PackSprite body;
            ASSERT_TRUE(tools::MakeFigureArt(SPR_BODY + 8 * (15 * type + BMOTION_WALK) + dir - 1, &body));
            ASSERT_EQ(body.frames.size(), 8u);
            for (int frame = 0; frame < 8; ++frame) {
                SCOPED_TRACE(testing::Message() << "type " << type << " dir " << dir << " frame " << frame);
                // The feet stand in the lower half of the cell around the draw point (its
                // centre), the head some fifty pixels above.
                const tools::PackFrame& b = body.frames[frame];
                EXPECT_GE(b.pivotY + b.height, 8);
                EXPECT_LE(b.pivotY + b.height, 16);
                EXPECT_LE(b.pivotY, -48);
                EXPECT_LE(std::abs(2 * b.pivotX + b.width), 12);
                for (const tools::PackSprite* layer : {&underwear, &hair}) {
                    const tools::PackFrame& l = layer->frames[frame + 8 * (dir - 1)];
                    EXPECT_GE(l.pivotX, b.pivotX - 4);
                    EXPECT_GE(l.pivotY, b.pivotY - 4);
                    EXPECT_LE(l.pivotX + l.width, b.pivotX + b.width + 4);
                    EXPECT_LE(l.pivotY + l.height, b.pivotY + b.height + 4);
                }
            }
        }
    }
}

}  // namespace
