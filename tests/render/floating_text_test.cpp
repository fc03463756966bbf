// Floating texts by kind (balloons, number pop-ups, delayed texts) and the event lines, read by
// the pixels of the headless back buffer.
#include <string>
#include "platform/msg.h"
#include "render/render_fixture.h"

namespace {

// Draws floating texts and event lines at chosen ages and tells from lit pixels where, and
// whether, they appeared. The clock is fixed: Put stores a message whose start time is the frame
// time minus the wanted age, while event lines take the frame time when pushed and are drawn at a
// time the test passes in. The buffer is cleared before a new position is measured, so that old
// pixels do not count.
constexpr int GLYPH_SLOT = 28;

class FloatingTextTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        game->gameFrameTime = 50000;
    }
    // The slot owns its message, so the old one is deleted before it is replaced; deleting a null
    // slot is harmless.
    void Put(int slot, uint8_t kind, const std::string& text, uint32_t age) {
        delete game->floatingTexts[slot];
        game->floatingTexts[slot] = new CMsg(kind, text.c_str(), game->gameFrameTime - age);
    }
    // Draws the text of slot 1 over (400, 300) and returns the top row of what it drew.
    int DrawTop(uint8_t kind, const std::string& text, uint32_t age) {
        Put(1, kind, text, age);
        game->display.ClearBackBuffer();
        game->DrawFloatingText(400, 300, 1, 0);
        return TopLitRow(0, 0, 799, 599);
    }
};

// The rise matches age / 32: 64 ms gives 2 pixels and 330 ms gives 10, but at 400 ms the balloon
// stands at 9, so it settles back a little. Delayed kinds count from the end of their wait: 650 +
// 96 ms gives 96 / 32 = 3.
TEST_F(FloatingTextTest, BalloonRisesWithAgeAndDelayedKindsWait650ms) {
    const int fresh = DrawTop(MSGKIND_CHAT, "Hello", 0);
    ASSERT_GE(fresh, 0);
    EXPECT_LT(fresh, 300 - 65 + 20);
    EXPECT_EQ(DrawTop(MSGKIND_CHAT, "Hello", 330), fresh - 10);
    EXPECT_EQ(DrawTop(MSGKIND_CHAT, "Hello", 400), fresh - 9);
    EXPECT_EQ(DrawTop(MSGKIND_CHAT, "Hello", 64), fresh - 2);
    EXPECT_EQ(DrawTop(MSGKIND_SKILL_CHANGE, "Hello", 649), -1);
    EXPECT_EQ(DrawTop(MSGKIND_SKILL_CHANGE, "Hello", 650), fresh);
    EXPECT_EQ(DrawTop(MSGKIND_SKILL_CHANGE, "Hello", 650 + 96), fresh - 3);
    EXPECT_EQ(DrawTop(MSGKIND_RED, "\xB0\xA1\xB0\xA1", 649), -1);
    EXPECT_EQ(DrawTop(MSGKIND_CHAT, "", 0), -1);
}

TEST_F(FloatingTextTest, WideBalloonGrowsUpwardAndTooWideIsNotDrawn) {
    const int shortTop = DrawTop(MSGKIND_CHAT, "Hd", 0);
    std::string wide = "Hd";
    // Text width depends on the font, so words are added until the text measures at least 160
    // pixels and needs a second line, which lifts the top by 18. Repeating the same letters keeps
    // the glyph tops comparable.
    while (true) {
        game->display.AcquireTextDC();
        SIZE size{};
        host::GetTextExtentPoint32(game->display.textDC, wide.c_str(), static_cast<int>(wide.size()), &size);
        game->display.ReleaseTextDC();
        if (size.cx >= 160) break;
        wide += " Hd";
    }
    const int wideTop = DrawTop(MSGKIND_CHAT, wide, 0);
    EXPECT_EQ(wideTop, shortTop - 18);
    std::string huge;
    for (int i = 0; i < 99; ++i) huge += 'W';
    EXPECT_EQ(DrawTop(MSGKIND_CHAT, huge, 0), -1);
}

TEST_F(FloatingTextTest, NumberPopUpSplitsIntoPiecesOfTwentyOneBytes) {
    PutSprite(GLYPH_SLOT, 95 * 3, 4, 4);
    game->detailLevel = 1;  // translucent: one additive draw per glyph
    // 30 glyphs split into 21 and 9. The first line starts at 400 - 84 = 316 and is 84 pixels
    // wide; the second starts at the same x and is 9 x 4 = 36 wide.
    Put(1, MSGKIND_DAMAGE_LARGE, std::string(30, 'A'), 0);
    game->DrawFloatingText(400, 300, 1, 0);
    // Half width 4 x 21; two lines at y - 81 and y - 65, glyph set 0 ('A' is frame 33).
    EXPECT_TRUE(Shows(GLYPH_SLOT, 33, 316, 219));
    EXPECT_TRUE(Shows(GLYPH_SLOT, 33, 316 + 83, 219));
    EXPECT_EQ(Pixel(316 + 84, 219), 0);
    EXPECT_TRUE(Shows(GLYPH_SLOT, 33, 316 + 35, 235));
    EXPECT_EQ(Pixel(316 + 36, 235), 0);
    EXPECT_EQ(CountLit(0, 0, 799, 599), 30 * 16);

    // The small kind uses glyph set 2 and rises 10 pixels once 80 ms old.
    game->display.ClearBackBuffer();
    // Two glyphs have a half width of 8, so x starts at 392; y is 300 - 65 - 10 = 225.
    Put(1, MSGKIND_DAMAGE_SMALL, "12", 81);
    game->DrawFloatingText(400, 300, 1, 0);
    EXPECT_TRUE(Shows(GLYPH_SLOT, 190 + '1' - 32, 392, 225));
    EXPECT_TRUE(Shows(GLYPH_SLOT, 190 + '2' - 32, 396, 225));
}

TEST_F(FloatingTextTest, EmptyOrOutOfRangeSlotsDrawNothing) {
    game->DrawFloatingText(400, 300, 0, 0);
    game->DrawFloatingText(400, 300, 2, 0);
    // One past the last slot, and the -1 below, must be refused before the table is read.
    game->DrawFloatingText(400, 300, MAX_FLOATING_TEXTS, 0);
    game->DrawFloatingText(400, 300, -1, 0);
    EXPECT_EQ(CountLit(0, 0, 799, 599), 0);
}

class EventLinesTest : public RenderTest {};

TEST_F(EventLinesTest, ShownForFiveSecondsAtTheirPlacesInTheirKinds) {
    game->gameFrameTime = 10000;
    game->PushEventLine("UPPER LINE", 0, 1);
    game->PushEventLine("LOWER LINE", 10, 1);
    // Pushed last, this line takes the newest row at 85 and moves the first one up to 70, although
    // its kind is not drawn.
    game->PushEventLine("Hidden kind", 5, 1);
    // Newest upper entry (index 5) sits at y 85, the one before at 70; the lower newest at 517.
    game->DrawEventLines(10000 + 4999);
    EXPECT_EQ(CountLit(0, 85, 799, 99), 0) << "kind 5 is never drawn";
    EXPECT_GT(CountLit(8, 70, 200, 84), 0);
    EXPECT_GT(CountLit(8, 517, 200, 531), 0);
    EXPECT_EQ(CountLit(0, 0, 799, 69), 0);
    EXPECT_EQ(CountLit(0, 100, 799, 516), 0);
    game->display.ClearBackBuffer();
    game->DrawEventLines(10000 + 5000);
    EXPECT_EQ(CountLit(0, 0, 799, 599), 0);

    game->usingSkill = 1;
    game->DrawEventLines(10000 + 5000);
    EXPECT_GT(CountLit(405, 386, 700, 404), 0);
    EXPECT_EQ(CountLit(0, 0, 404, 599), 0);
}

TEST_F(EventLinesTest, EveryShownKindHasItsColour) {
    struct Case { int kind; uint8_t r, g, b; };
    const Case cases[] = {{0, 225, 225, 225}, {1, 130, 255, 130}, {2, 255, 130, 130}, {3, 130, 130, 255},
                          {4, 230, 230, 130}, {10, 180, 255, 180}, {20, 150, 150, 170}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        game->display.ClearBackBuffer();
        game->gameFrameTime += 1;
        game->PushEventLine("IIIIII", static_cast<int8_t>(c.kind), 1);
        game->DrawEventLines(game->gameFrameTime);
        // Lines of earlier rounds may still be on show, so a round is decided by the exact colour,
        // wherever it appears. For kind 0, 225 packs to 28, 56, 28, which is 0xE71C.
        const uint16_t want = static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
        int found = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 300; ++x) found += Pixel(x, y) == want;
        }
        EXPECT_GT(found, 0);
    }
}

}  // namespace
