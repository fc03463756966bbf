// The demo's dialog backgrounds against the text colours the dialogs draw on them. Each
// background's face is measured where its texts lie and every colour's contrast is taken against
// its darkest and lightest tenth. Plain text asks 4.5, bold text and the bitmap font 3.0; a
// shadowed text reads on its own dark shadow. Where the colours one background carries cannot
// all reach their mark on a single face (white rows under the cursor beside dark rows, an orange
// line in the box the lobby writes black in), the face must come within a tenth of the
// best any face can do for its main colours, the rows and body text; the others are printed.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "demo_art.h"
#include "gfx_fixture.h"
#include "kit/contrast.h"

namespace {

enum class Kind {
    Plain,     // the interface font: 4.5
    Bold,      // drawn twice, a pixel apart: 3.0
    Glyphs,    // the main bitmap font, tinted by channel offsets (the entry's colour): 3.0
    Shadowed,  // drawn over a dark copy of itself: against that copy, 4.5
};

struct Text {
    uint32_t colour;  // 0x00RRGGBB, or for Glyphs the offsets dR, dG, dB in its three bytes
    Kind kind;
    bool main;        // a row or body colour the face is chosen for
    const char* what;
};

struct Face {
    int x, y, w, h;
};

struct Background {
    int slot, frame;
    const char* name;
    Face face;  // where its texts lie, from the draw point
    std::vector<Text> texts;
    int shade = 0;  // a blend toward black (alpha 0..255) the dialog lays over the face first
};

constexpr uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// Rows are the dialogs' clickable lines: a selectable one, the one under the cursor, one not available.
const std::vector<Background>& Backgrounds() {
    static const std::vector<Background> backgrounds = {
        {61, 2, "keepers', city hall, guild hall, quest, talk and war NPC window", {20, 40, 218, 280},
         {{Rgb(4, 0, 50), Kind::Plain, true, "row"},
          {Rgb(255, 255, 255), Kind::Plain, true, "row under the cursor"},
          {Rgb(65, 65, 65), Kind::Plain, true, "row not available"},
          {Rgb(55, 25, 25), Kind::Plain, true, "body"},
          {Rgb(45, 25, 25), Kind::Plain, true, "shop and talk lines"},
          {Rgb(0, 0, 0), Kind::Plain, true, "headings, shop list heads"},
          {Rgb(250, 250, 0), Kind::Plain, true, "travel and battle-field rows"},
          {Rgb(125, 25, 25), Kind::Plain, true, "requirement not met"},
          {Rgb(40, 10, 10), Kind::Bold, true, "shop detail labels"},
          {Rgb(35, 35, 35), Kind::Plain, true, "guild name"},
          {Rgb(25, 35, 25), Kind::Plain, true, "name line"},
          {Rgb(0, 0, 7), Kind::Glyphs, true, "Next"},
          {Rgb(6, 6, 20), Kind::Glyphs, true, "Next under the cursor"},
          {Rgb(220, 130, 45), Kind::Plain, false, "city hall's mode labels"},
          {Rgb(200, 200, 25), Kind::Plain, false, "city hall's mode line"},
          {Rgb(0, 255, 50), Kind::Plain, false, "rare item name"},
          {Rgb(200, 200, 200), Kind::Plain, false, "sell list's attribute line"},
          {Rgb(150, 150, 150), Kind::Plain, false, "warehouse item details"},
          {Rgb(195, 25, 25), Kind::Bold, false, "shop warning"}}},
        {61, 0, "large window: party, text, crusade role, upgrade, guild notice, stat points", {20, 40, 218, 280},
         {{Rgb(4, 0, 50), Kind::Plain, true, "row"},
          {Rgb(255, 255, 255), Kind::Plain, true, "row under the cursor"},
          {Rgb(65, 65, 65), Kind::Plain, true, "row not available"},
          {Rgb(0, 0, 0), Kind::Plain, true, "body"},
          {Rgb(45, 25, 25), Kind::Plain, true, "text window lines"},
          {Rgb(35, 35, 35), Kind::Plain, true, "guild notice name"},
          {Rgb(0, 0, 7), Kind::Glyphs, true, "Help"},
          {Rgb(6, 6, 20), Kind::Glyphs, true, "Help under the cursor"},
          {Rgb(195, 25, 25), Kind::Plain, false, "upgrade points short"}}},
        {63, 4, "stat table rows", {0, 22, 170, 113},
         {{Rgb(5, 5, 5), Kind::Plain, true, "stat label"},
          {Rgb(25, 35, 25), Kind::Plain, true, "stat value"},
          {Rgb(255, 0, 0), Kind::Plain, true, "changed value"}}},
        {63, 4, "stat table's points box", {52, 2, 36, 14},
         {{Rgb(0, 255, 0), Kind::Plain, true, "points left"}, {Rgb(0, 0, 0), Kind::Plain, true, "no points left"}}},
        // The skill list darkens each row (alpha 80, 120 under the cursor) and writes on it with a shadow.
        {61, 0, "skill list rows", {26, 40, 186, 13},
         {{Rgb(235, 225, 205), Kind::Shadowed, true, "usable skill"},
          {Rgb(255, 255, 255), Kind::Shadowed, true, "skill under the cursor"},
          {Rgb(170, 255, 170), Kind::Shadowed, true, "recent gain"},
          {Rgb(120, 255, 120), Kind::Shadowed, true, "gain figure"},
          {Rgb(120, 110, 100), Kind::Shadowed, false, "skill not usable"}},
         120},
        {61, 4, "chat log", {10, 10, 344, 142},
         {{Rgb(230, 230, 230), Kind::Shadowed, true, "chat"},
          {Rgb(130, 200, 130), Kind::Shadowed, true, "guild"},
          {Rgb(255, 130, 130), Kind::Shadowed, true, "shout"},
          {Rgb(130, 130, 255), Kind::Shadowed, true, "party"},
          {Rgb(230, 230, 130), Kind::Shadowed, true, "whisper"},
          {Rgb(180, 255, 180), Kind::Shadowed, true, "server"},
          {Rgb(150, 150, 170), Kind::Shadowed, true, "system"}}},
        {61, 5, "quantity box and keepers' menu", {10, 10, 195, 67},
         {{Rgb(55, 25, 25), Kind::Plain, true, "question"},
          {Rgb(255, 255, 255), Kind::Plain, true, "typed amount"},
          {Rgb(25, 35, 25), Kind::Plain, true, "amount line"},
          {Rgb(4, 0, 50), Kind::Bold, true, "menu word"},
          {Rgb(255, 255, 255), Kind::Bold, true, "menu word under the cursor"},
          {Rgb(45, 25, 25), Kind::Plain, true, "giving line"}}},
        {61, 6, "menu of an NPC or of an offered item", {10, 10, 232, 67},
         {{Rgb(45, 25, 25), Kind::Plain, true, "giving line"},
          {Rgb(4, 0, 50), Kind::Bold, true, "menu word"},
          {Rgb(255, 255, 255), Kind::Bold, true, "menu word under the cursor"}}},
        {60, 0, "system menu", {20, 40, 218, 180},
         {{Rgb(45, 25, 25), Kind::Bold, true, "label"},
          {Rgb(45, 25, 25), Kind::Plain, true, "choice"},
          {Rgb(255, 255, 255), Kind::Plain, true, "On, current choice"},
          {Rgb(200, 200, 200), Kind::Plain, true, "Off"},
          {Rgb(120, 40, 30), Kind::Plain, true, "settings link"},
          {Rgb(100, 100, 100), Kind::Plain, false, "disabled"}}},
        {60, 1, "spell book", {20, 40, 218, 250},
         {{Rgb(0, 0, 0), Kind::Plain, true, "no-magic lines"},
          {Rgb(0, 0, 0), Kind::Bold, true, "circle, probability"},
          {Rgb(1, 1, 8), Kind::Glyphs, true, "spell"},
          {Rgb(250, 250, 250), Kind::Glyphs, true, "spell under the cursor"},
          {Rgb(5, 5, 5), Kind::Glyphs, true, "spell without the mana"},
          {Rgb(8, 0, 66), Kind::Bold, true, "spell, other script"},
          {Rgb(255, 255, 255), Kind::Bold, true, "spell under the cursor, other script"},
          {Rgb(41, 16, 41), Kind::Bold, true, "spell without the mana, other script"}}},
        {63, 1, "magic shop", {20, 40, 264, 250},
         {{Rgb(45, 25, 25), Kind::Plain, true, "heads, help"},
          {Rgb(1, 1, 8), Kind::Glyphs, true, "spell"},
          {Rgb(250, 250, 250), Kind::Glyphs, true, "spell under the cursor"},
          {Rgb(5, 5, 5), Kind::Glyphs, true, "spell learned"},
          {Rgb(8, 0, 66), Kind::Bold, true, "spell, other script"},
          {Rgb(255, 255, 255), Kind::Bold, true, "spell under the cursor, other script"},
          {Rgb(41, 16, 41), Kind::Bold, true, "spell learned, other script"}}},
        {60, 2, "drop, exchange and resurrection questions, fishing", {12, 10, 246, 85},
         {{Rgb(4, 0, 50), Kind::Plain, true, "resurrection question"},
          {Rgb(4, 0, 50), Kind::Bold, true, "question"},
          {Rgb(255, 255, 255), Kind::Bold, true, "switch under the cursor"},
          {Rgb(255, 255, 255), Kind::Plain, true, "fish"},
          {Rgb(0, 0, 0), Kind::Plain, true, "fish's value"},
          {Rgb(10, 0, 0), Kind::Glyphs, true, "chance"},
          {Rgb(0, 0, 7), Kind::Glyphs, true, "Try Now!"},
          {Rgb(6, 6, 20), Kind::Glyphs, true, "Try Now! under the cursor"},
          {Rgb(0, 255, 50), Kind::Bold, false, "rare item name"}}},
        {62, 0, "manufacture list and recipe", {20, 40, 230, 320},
         {{Rgb(0, 0, 0), Kind::Plain, true, "heads"},
          {Rgb(255, 255, 255), Kind::Plain, true, "row under the cursor, recipe name"},
          {Rgb(34, 30, 120), Kind::Plain, true, "makeable row"},
          {Rgb(45, 25, 25), Kind::Plain, true, "row, found ingredient"},
          {Rgb(55, 25, 25), Kind::Plain, true, "help"},
          {Rgb(0, 0, 7), Kind::Glyphs, true, "Back, Manufacture"},
          {Rgb(6, 6, 20), Kind::Glyphs, true, "Back, Manufacture under the cursor"},
          {Rgb(10, 10, 10), Kind::Glyphs, true, "Manufacture not ready"},
          {Rgb(150, 150, 150), Kind::Plain, false, "missing ingredient"},
          {Rgb(120, 120, 120), Kind::Plain, false, "missing ingredient, working"}}},
        {63, 2, "message box: lobby, connection, shutdown and battle-area notices", {14, 14, 288, 122},
         {{Rgb(0, 0, 0), Kind::Plain, true, "lobby, connection, shutdown lines"},
          {Rgb(100, 10, 10), Kind::Plain, true, "shutdown's first line"},
          {Rgb(7, 0, 0), Kind::Glyphs, true, "connection titles"},
          {Rgb(220, 130, 45), Kind::Plain, true, "battle-area lines"},
          {Rgb(200, 200, 25), Kind::Shadowed, true, "battle-area title"}}},
        {59, 0, "exchange", {16, 210, 488, 135},
         {{Rgb(35, 55, 35), Kind::Plain, true, "names"},
          {Rgb(35, 35, 35), Kind::Plain, true, "item and its lines"},
          {Rgb(0, 0, 0), Kind::Plain, true, "attribute lines"},
          {Rgb(55, 25, 25), Kind::Plain, true, "help"},
          {Rgb(15, 15, 15), Kind::Glyphs, true, "Exchange greyed"},
          {Rgb(0, 0, 7), Kind::Glyphs, true, "Exchange, Cancel"},
          {Rgb(6, 6, 20), Kind::Glyphs, true, "Exchange, Cancel under the cursor"},
          {Rgb(0, 255, 50), Kind::Plain, false, "rare item name"}}},
        {72, 0, "war duty dialogs", {20, 40, 270, 280},
         {{Rgb(0, 0, 0), Kind::Plain, true, "headings, lines"},
          {Rgb(4, 0, 50), Kind::Plain, true, "mode not chosen"},
          {Rgb(255, 255, 255), Kind::Plain, true, "mode chosen"},
          {Rgb(255, 255, 255), Kind::Shadowed, true, "tooltip"}}},
        {70, 0, "character window", {140, 100, 120, 170},
         {{Rgb(45, 20, 20), Kind::Plain, true, "name line"},
          {Rgb(45, 25, 25), Kind::Plain, true, "numbers"},
          {Rgb(0, 0, 192), Kind::Plain, true, "stat with a bonus"}}},
        {32, 0, "crafting bench's button plate", {60, 182, 96, 20},
         {{Rgb(6, 6, 20), Kind::Glyphs, true, "Try Now!"},
          {Rgb(16, 16, 30), Kind::Glyphs, true, "Try Now! under the cursor"},
          {Rgb(20, 6, 6), Kind::Glyphs, true, "Creating..."}}},
        {27, 1, "alchemy bowl's button plate", {60, 182, 96, 20},
         {{Rgb(6, 6, 20), Kind::Glyphs, true, "Try Now!"},
          {Rgb(16, 16, 30), Kind::Glyphs, true, "Try Now! under the cursor"},
          {Rgb(20, 6, 6), Kind::Glyphs, true, "Creating..."}}},
        // The new-account screen's picture, drawn at (80, 60): the labels beside its fields.
        {54, 0, "new-account form", {265, 81, 158, 66},
         {{Rgb(100, 100, 200), Kind::Plain, true, "field labels"}}},
        {67, 4, "slate tray under Casting", {120, 150, 56, 15},
         {{Rgb(0, 0, 7), Kind::Glyphs, true, "Casting"}, {Rgb(6, 6, 20), Kind::Glyphs, true, "Casting under the cursor"}}},
    };
    return backgrounds;
}

constexpr uint16_t kUnpainted = 0xF81F;

class DemoDialogContrastTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        display_ = MakeDisplay();
    }
    CSprite* Sprite(int slot) {
        auto& sprite = sprites_[slot];
        if (!sprite) {
            tools::PackSprite art;
            const bool made = tools::MakeInterfaceArt(slot, &art) || tools::MakeFontArt(slot, &art);
            EXPECT_TRUE(made) << slot;
            WritePack("Art" + std::to_string(slot), {art});
            sprite = OpenSprite(*display_, "Art" + std::to_string(slot), 0);
        }
        return sprite.get();
    }
    // The pixels a frame paints, drawn keyed at (0, 0) as the dialogs draw it, within a rectangle.
    std::vector<uint16_t> Painted(int slot, int frame, const Face& r) {
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) display_->backBufferPixels[y * display_->pitchPixels + x] = kUnpainted;
        Sprite(slot)->Blit_Keyed(0, 0, frame, 1);
        std::vector<uint16_t> out;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (BackPixel(*display_, x, y) != kUnpainted) out.push_back(BackPixel(*display_, x, y));
        return out;
    }
    // The main bitmap font's ink: the colour its glyphs are painted in.
    uint16_t GlyphInk() {
        if (!ink_) {
            const std::vector<uint16_t> glyph = Painted(30, 'H' - 33, {0, 0, 40, 40});
            EXPECT_FALSE(glyph.empty());
            ink_ = glyph.empty() ? 0 : glyph[glyph.size() / 2];
        }
        return *ink_;
    }
    // What a text of this kind shows: the tinted glyph ink for the bitmap font, channels held to
    // 1..31 (1..63 for green) as the tinted blit does.
    uint32_t Shown(const Text& t) {
        if (t.kind != Kind::Glyphs) return t.colour;
        const uint16_t ink = GlyphInk();
        const int r = std::clamp((ink >> 11) + static_cast<int>(t.colour >> 16), 1, 31);
        const int g = std::clamp(((ink >> 5) & 63) + static_cast<int>((t.colour >> 8) & 255), 1, 63);
        const int b = std::clamp((ink & 31) + static_cast<int>(t.colour & 255), 1, 31);
        return kit::RgbOf565(static_cast<uint16_t>(r << 11 | g << 5 | b));
    }

    std::unique_ptr<DXC_ddraw> display_;
    std::unique_ptr<CSprite> sprites_[128];
    std::optional<uint16_t> ink_;
};

double Mark(Kind kind) { return kind == Kind::Plain ? 4.5 : 3.0; }

// The worse of a colour's contrasts with the face's darkest and lightest tenth.
double OnFace(double text, double dark, double light) {
    return std::min(kit::LuminanceContrast(text, dark), kit::LuminanceContrast(text, light));
}

TEST_F(DemoDialogContrastTest, EveryTextColourReadsOnItsBackgroundAsWellAsItsColoursAllow) {
    for (const Background& bg : Backgrounds()) {
        SCOPED_TRACE(testing::Message() << "slot " << bg.slot << " frame " << bg.frame << ": " << bg.name);
        std::vector<uint16_t> pixels = Painted(bg.slot, bg.frame, bg.face);
        ASSERT_GT(pixels.size(), static_cast<size_t>(bg.face.w * bg.face.h * 8 / 10)) << "the face is painted";
        std::vector<double> lum;
        for (uint16_t p : pixels) {
            uint32_t rgb = kit::RgbOf565(p);
            if (bg.shade) {
                // Each channel moved toward black as the dialog's blend does it (floored).
                uint32_t shaded = 0;
                for (int shift : {16, 8, 0}) {
                    const int c = static_cast<int>((rgb >> shift) & 255);
                    shaded |= static_cast<uint32_t>(c + ((0 - c) * bg.shade >> 8)) << shift;
                }
                rgb = shaded;
            }
            lum.push_back(kit::Luminance(rgb));
        }
        std::sort(lum.begin(), lum.end());
        const double dark = lum[lum.size() / 10], light = lum[lum.size() * 9 / 10];

        // The best any one face could do for the main colours, each against its mark.
        double best = 0, bestFace = 0;
        for (int step = 0; step <= 1000; ++step) {
            double worst = 1e9;
            for (const Text& t : bg.texts)
                if (t.main && t.kind != Kind::Shadowed)
                    worst = std::min(worst, kit::LuminanceContrast(kit::Luminance(Shown(t)), step / 1000.0) / Mark(t.kind));
            if (worst > best) best = worst, bestFace = step / 1000.0;
        }
        double worstMain = 1e9;
        std::printf("%2d/%d %-58.58s face %.3f..%.3f", bg.slot, bg.frame, bg.name, dark, light);
        if (best < 1e9) std::printf(", best %.2f at %.3f", best, bestFace);
        std::printf("\n");
        for (const Text& t : bg.texts) {
            const uint32_t shown = Shown(t);
            const double text = kit::Luminance(shown);
            // A shadowed text reads on its dark shadow (black, or the dialog's own dark brown at
            // the lightest) or on the face, whichever serves it better.
            const double contrast = t.kind == Kind::Shadowed
                                        ? std::max(kit::LuminanceContrast(text, kit::Luminance(Rgb(45, 25, 25))),
                                                   OnFace(text, dark, light))
                                        : OnFace(text, dark, light);
            std::printf("       %-40.40s %06x %5.2f%s\n", t.what, shown, contrast, t.main ? "" : "  (other)");
            if (t.kind == Kind::Shadowed) {
                if (t.main) {
                    EXPECT_GE(contrast, 4.5) << t.what;
                }
                continue;
            }
            if (t.main) worstMain = std::min(worstMain, contrast / Mark(t.kind));
        }
        if (best >= 1.0) EXPECT_GE(worstMain, 1.0) << "every main colour reaches its mark";
        else EXPECT_GE(worstMain, best * 0.9) << "the face is as good as the main colours allow";
    }
}

}  // namespace
