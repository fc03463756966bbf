// Sprite packs through the loaders of the game object: slot ranges, refills, damaged packs, and
// the restore of every loaded surface after a loss.
#include <gtest/gtest.h>
#include <functional>
#include "core/game.h"
#include "host/files.h"
#include "gfx_fixture.h"

namespace {
// Overwrites four bytes with v, low byte first, as the pack and bitmap headers store their
// numbers: 0x10000 becomes 00 00 01 00. The string does not grow here, so at + 3 must already lie
// inside it.
void Put32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

// Gives each test its own game with a display on the fixture's window. A test loads a pack by
// name, draws a slot and compares the pixel with the colour the pack writer gave that sprite.
class PackTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        game_ = new CGame;
        ASSERT_EQ(game_->display.CreateDisplay(window_), 1);
    }
    void TearDown() override {
        delete game_;
        GfxTest::TearDown();
    }
    // A pack of `count` test sprites whose colours are those of slots first.. first + count - 1.
    void WriteTestPack(const std::string& name, int count, int firstSlot) {
        std::vector<tools::PackSprite> sprites;
        for (int i = 0; i < count; ++i) sprites.push_back(tools::MakeTestSprite(firstSlot + i, 2, 6, 6, 8));
        WritePack(name, sprites);
    }
    // Draws slot's frame opaque at (x, y) and reads the pixel there.
    uint16_t DrawnColour(int slot, int frame, int x = 100, int y = 100) {
        CSprite* s = *game_->SpriteSlot(slot);
        if (!s) return 0;
        game_->display.ClearBackBuffer();
        s->Blit_Opaque(x, y, frame, game_->frameTime);
        return BackPixel(game_->display, x, y);
    }
    CGame* game_ = nullptr;
};

TEST_F(PackTest, LoadersFillTheirSlotRangesUpToThePackCount) {
    WriteTestPack("Mobs", 25, 1000);
    CSprite* keep = new CSprite(nullptr, &game_->display, "none", 0, 0);
    // Slot 1030 is inside the requested 1000..1039 but past the 25 sprites of the pack, so it
    // shows whether the loader touches slots it has nothing for.
    game_->sprites[1030] = keep;
    game_->LoadSpritePack("Mobs", 1000, 40, 1);
    for (int i = 0; i < 25; ++i) {
        ASSERT_NE(game_->sprites[1000 + i], nullptr) << i;
        EXPECT_EQ(game_->sprites[1000 + i]->followsDayNight, 1);
        EXPECT_EQ(DrawnColour(1000 + i, 1), tools::TestFrameColour565(1000 + i, 1));
    }
    EXPECT_EQ(game_->sprites[1025], nullptr);
    EXPECT_EQ(game_->sprites[1030], keep);

    // The pack holds 25 sprites but only three are asked for: tiles 10..12, which SpriteSlot
    // numbers from 25000. Tile 10 gets the pack's first sprite and so the colours of 1000.
    game_->LoadTilePack("Mobs", 10, 3, 1);
    EXPECT_NE(game_->tileSprites[12], nullptr);
    EXPECT_EQ(*game_->SpriteSlot(25012), game_->tileSprites[12]);
    EXPECT_EQ(DrawnColour(25010, 0), tools::TestFrameColour565(1000, 0));

    // Effects never follow day and night; the last slot of the table is 26,299.
    game_->LoadEffectPack("Mobs", 290, 20, 1);
    // Twenty are asked for from 290, yet only the entries 290..299 remain before the end of the
    // effect table, which SpriteSlot numbers from 26000.
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(game_->effectSprites[290 + i], nullptr);
        EXPECT_EQ(game_->effectSprites[290 + i]->followsDayNight, 0);
    }
    EXPECT_EQ(game_->SpriteSlot(26300), nullptr);
    EXPECT_EQ(game_->SpriteSlot(-1), nullptr);

    // A missing pack loads nothing and leaves the slots as they were.
    CSprite* before = game_->sprites[1000];
    game_->LoadSpritePack("Missing", 1000, 5, 0);
    EXPECT_EQ(game_->sprites[1000], before);
}

TEST_F(PackTest, ARefilledSlotFreesWhatItHeld) {
    WriteTestPack("First", 2, 10);
    WriteTestPack("Second", 2, 20);
    game_->LoadSpritePack("First", 10, 2, 0);
    // Surfaces are made on the first draw, so both sprites are drawn before the count is taken.
    // The second load is checked undrawn, so no new surface hides the two that were freed.
    DrawnColour(10, 0);
    DrawnColour(11, 0);
    int loaded = host::LiveSurfaceCount();
    game_->LoadSpritePack("Second", 10, 2, 0);
    EXPECT_EQ(host::LiveSurfaceCount(), loaded - 2);  // the old sprites and their surfaces are gone
    EXPECT_EQ(DrawnColour(10, 0), tools::TestFrameColour565(20, 0));
}

TEST_F(PackTest, IdleSpritesAreReleasedAfterAMinuteAndReloadedOnTheNextDraw) {
    WriteTestPack("Idle", 1, 5);
    game_->LoadSpritePack("Idle", 5, 1, 0);
    game_->frameTime = 1000;
    DrawnColour(5, 0);
    CSprite* s = game_->sprites[5];
    ASSERT_EQ(s->notLoaded, 0);
    // The draw stamped the last use as 1000, so this is exactly 60000 idle and the surface stays;
    // 61001 makes it 60001 and the surface goes.
    game_->frameTime = 61000;
    game_->ReleaseIdleResources();
    EXPECT_EQ(s->notLoaded, 0);
    game_->frameTime = 61001;
    game_->ReleaseIdleResources();
    EXPECT_EQ(s->notLoaded, 1);
    EXPECT_EQ(s->surface, nullptr);
    EXPECT_EQ(DrawnColour(5, 0), tools::TestFrameColour565(5, 0));
}

TEST_F(PackTest, ALostSurfaceIsRestoredInEveryRange) {
    WriteTestPack("Lost", 1, 9);
    game_->LoadSpritePack("Lost", 9, 1, 0);
    game_->LoadTilePack("Lost", 9, 1, 0);
    game_->LoadEffectPack("Lost", 9, 1, 0);
    // Index 9 in each of the three tables: sprites count from 0, tiles from 25000, effects from
    // 26000.
    const int slots[] = {9, 25009, 26009};
    for (int slot : slots) DrawnColour(slot, 0);
    host::LoseSurfaces(false);
    // A lost surface is kept by the release, and the day reload cannot replace it.
    game_->sprites[9]->ReleaseSurface();
    EXPECT_NE(game_->sprites[9]->surface, nullptr);
    ASSERT_EQ(game_->display.PresentFrame(), host::DDERR_SURFACELOST);
    game_->RestoreLostSprites();
    for (int slot : slots) {
        CSprite* s = *game_->SpriteSlot(slot);
        EXPECT_FALSE(s->surface->IsLost()) << slot;
        EXPECT_EQ(DrawnColour(slot, 0), tools::TestFrameColour565(9, 0)) << slot;
    }
}

TEST_F(PackTest, ASpriteLostAtNightIsRecolouredAgainAfterTheRestore) {
    WriteTestPack("Dusk", 1, 4);
    game_->LoadSpritePack("Dusk", 4, 1, 1);
    dayNightMode = 2;
    uint16_t night = DrawnColour(4, 0);
    // Proves that night changed the colour; without this the final comparison would also pass if
    // no recolouring took place at all.
    EXPECT_NE(night, tools::TestFrameColour565(4, 0));
    host::LoseSurfaces(false);
    game_->display.PresentFrame();
    game_->RestoreLostSprites();
    // Pixels restored from the pack but left untinted would show the day colour and fail here.
    EXPECT_EQ(DrawnColour(4, 0), night);
}

TEST_F(PackTest, DamagedPacksGiveSpritesThatDrawNothing) {
    struct Case {
        const char* what;
        std::function<void(std::string&, const tools::PackLayout&)> damage;
        bool keepsFrames;  // the frame table is sound; only the bitmap is broken
    };
    // Offset 20 holds the sprite count and 24 the first entry of the offset table; a block has its
    // frame count at + 100. In the bitmap, + 2 is the file size and + 14 starts the info header,
    // whose fields are width at 4, height at 8, bit depth at 14, compression at 16 and colours
    // used at 32. So + 14 + 14 is the bit depth.
    const Case cases[] = {
        {"negative count", [](std::string& b, const tools::PackLayout&) { Put32(b, 20, 0xFFFFFFFF); }, false},
        {"block past the end", [](std::string& b, const tools::PackLayout&) { Put32(b, 24, 0x7FFFFFF0); }, false},
        {"negative block", [](std::string& b, const tools::PackLayout&) { Put32(b, 24, 0x80000000); }, false},
        {"huge frame count",
         [](std::string& b, const tools::PackLayout& l) { Put32(b, l.blockOffsets[0] + 100, 0x7FFFFFFF); }, false},
        {"frame count past the end",
         [](std::string& b, const tools::PackLayout& l) { Put32(b, l.blockOffsets[0] + 100, 0x01000000); }, false},
        {"negative frame count",
         [](std::string& b, const tools::PackLayout& l) { Put32(b, l.blockOffsets[0] + 100, 0xFFFFFFFE); }, false},
        {"truncated in the frames", [](std::string& b, const tools::PackLayout& l) { b.resize(l.blockOffsets[0] + 110); },
         false},
        {"bitmap size past the end",
         [](std::string& b, const tools::PackLayout& l) { Put32(b, l.bitmapOffsets[0] + 2, 0x7FFFFFFF); }, true},
        {"bitmap size below a header",
         [](std::string& b, const tools::PackLayout& l) { Put32(b, l.bitmapOffsets[0] + 2, 20); }, true},
        {"info header beyond the bitmap",
         [](std::string& b, const tools::PackLayout& l) { Put32(b, l.bitmapOffsets[0] + 14, 0x10000); }, true},
        {"odd bit depth",
         [](std::string& b, const tools::PackLayout& l) { b[l.bitmapOffsets[0] + 14 + 14] = 7; }, true},
        {"compressed", [](std::string& b, const tools::PackLayout& l) { Put32(b, l.bitmapOffsets[0] + 14 + 16, 1); },
         true},
        {"colour table past the rows",
         [](std::string& b, const tools::PackLayout& l) { Put32(b, l.bitmapOffsets[0] + 14 + 32, 0xFFFFFFFF); }, true},
        {"rows past the bitmap",
         [](std::string& b, const tools::PackLayout& l) { Put32(b, l.bitmapOffsets[0] + 14 + 8, 4000); }, true},
        {"negative height", [](std::string& b, const tools::PackLayout& l) { Put32(b, l.bitmapOffsets[0] + 14 + 8, -8); },
         true},
        {"zero width", [](std::string& b, const tools::PackLayout& l) { Put32(b, l.bitmapOffsets[0] + 14 + 4, 0); }, true},
        {"truncated in the rows", [](std::string& b, const tools::PackLayout&) { b.resize(b.size() - 30); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tools::PackLayout layout;
        std::string bytes = tools::BuildSpritePack({tools::MakeTestSprite(3, 2, 6, 6, 24)}, &layout);
        c.damage(bytes, layout);
        ASSERT_TRUE(host::WriteWholeFile("sprites\\Broken.pak", bytes, false));
        // The slot is emptied first because a pack that loads nothing leaves the old sprite in
        // place, and the checks would then run on the previous case's sprite.
        delete game_->sprites[3];
        game_->sprites[3] = nullptr;
        game_->LoadSpritePack("Broken", 3, 1, 0);
        CSprite* s = game_->sprites[3];
        if (!s) continue;  // a damaged count loads nothing at all
        EXPECT_EQ(s->frames != nullptr, c.keepsFrames);
        game_->display.ClearBackBuffer();
        for (int frame = 0; frame < 2; ++frame) {
            s->Blit_Keyed(100, 100, frame, 1);
            s->Blit_Additive50(100, 100, frame, 1);
            s->Blit_Shadow(100, 100, frame, 1);
            s->Blit_HalfSize(100, 100, frame, 1);
        }
        s->Blit_OpaqueWindow128(100, 100, 0, 0, 1);
        // Pixel (103, 103) would lie inside the 6 x 6 frame of a sound sprite; without a surface
        // there is nothing to hit, and the cleared buffer must still read 0 there.
        EXPECT_FALSE(s->HitTest(100, 100, 0, 103, 103));
        EXPECT_EQ(s->surface, nullptr);
        EXPECT_EQ(BackPixel(game_->display, 100, 100), 0);
        EXPECT_EQ(BackPixel(game_->display, 103, 103), 0);
    }
}

TEST_F(PackTest, ACountBeyondTheOffsetTableReadsOnlyWhatTheFileHolds) {
    std::string bytes = tools::BuildSpritePack({tools::MakeTestSprite(3, 1, 6, 6, 24)});
    Put32(bytes, 20, 0x7FFFFFFF);
    ASSERT_TRUE(host::WriteWholeFile("sprites\\Long.pak", bytes, false));
    // Slots 3..302 are requested from a file that holds one sprite, so only the first gets a sound
    // entry.
    game_->LoadSpritePack("Long", 3, 300, 0);
    EXPECT_EQ(DrawnColour(3, 0), tools::TestFrameColour565(3, 0));
    // The rest read their entries from whatever follows the table; none draws past its sheet.
    for (int slot = 4; slot < 303; ++slot) {
        // There is no null check, so the loader must have put a sprite in each slot, even for an
        // entry that leads nowhere. Getting through the draws is the test; no pixels are compared.
        for (int frame = 0; frame < 3; ++frame) game_->sprites[slot]->Blit_Keyed(10, 10, frame, 1);
    }
}

TEST_F(PackTest, FramesReachingPastTheSheetDrawOnlyWhatLiesInIt) {
    tools::PackSprite sprite = tools::MakeTestSprite(6, 1, 6, 6, 24);
    tools::PackFrame wide;
    wide.srcX = 4;
    wide.srcY = 2;
    wide.width = 3000;
    wide.height = 3000;
    tools::PackFrame outside;
    outside.srcX = 60000;
    outside.width = 10;
    outside.height = 10;
    sprite.frames.push_back(wide);
    sprite.frames.push_back(outside);
    WritePack("Wide", {sprite});
    game_->LoadSpritePack("Wide", 6, 1, 0);
    CSprite* s = game_->sprites[6];
    game_->display.ClearBackBuffer();
    s->Blit_Opaque(0, 0, 1, 1);
    // The sheet is 8 x 8: columns 4..7 and rows 2..7 of it.
    EXPECT_EQ(s->lastRect.right, 4);
    EXPECT_EQ(s->lastRect.bottom, 6);
    EXPECT_EQ(BackPixel(game_->display, 0, 0), tools::TestFrameColour565(6, 0));
    // Target (3, 5) is sheet pixel (4 + 3, 2 + 5) = (7, 7), the bottom right corner.
    EXPECT_EQ(BackPixel(game_->display, 3, 5), 0);  // the key line around the frame
    EXPECT_EQ(BackPixel(game_->display, 4, 0), 0);
    // No pixels are checked for these draws; they only have to get through the oversized and
    // outlying frames.
    s->Blit_Alpha50Window128(0, 0, 2, 2, 1);
    s->Blit_Alpha50Window128(0, 0, -5000, 7, 1);
    s->Blit_Shadow(100, 100, 1, 1);
    s->Blit_ShadowClipped(100, 100, 1, 1);
    s->Blit_HalfSize(400, 300, 1, 1);
    s->Blit_Keyed(200, 200, 2, 1);
    // The last draw was frame 2, wholly off the sheet, so the rectangle is marked empty with -1
    // while the busy mark is down.
    EXPECT_EQ(s->lastRect.top, -1);
    EXPECT_EQ(s->busy, 0);
}
