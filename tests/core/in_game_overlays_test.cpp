// The overlays of the in-game frame and their conditions: the target's hit-point bar, the
// server banner, the timed-effect list and where each starts, the held bag item, the map
// decorations and the event gate, the holy-war counts and the darkened chat strip.
#include "core/item.h"
#include "in_game_fixture.h"

namespace {

// An overlay is drawn on a plain back buffer and a band of it is captured; the same band is then
// drawn by a single text or sprite call placed where the overlay belongs, and the two are
// compared.
class OverlayTest : public InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        SettleIn();
        // Read once. Report times, banner times and expiries are set relative to this value, which
        // is also handed to the overlays, so limits such as 60000 ms are hit exactly.
        now = host::timeGetTime();
    }
    bool Blank(const std::vector<uint16_t>& band) const {
        for (uint16_t p : band) {
            if (p != 0) return false;
        }
        return true;
    }
    // A band of the back buffer, and the same band with only a reference drawing on black.
    template <typename Draw>
    std::vector<uint16_t> Reference(int x1, int y1, int x2, int y2, Draw draw) {
        // This wipes the shared back buffer. The check for a blank band matters because two black
        // bands are equal, and a comparison would then pass with nothing drawn.
        FillBack(0);
        draw();
        std::vector<uint16_t> band = Capture(x1, y1, x2, y2);
        EXPECT_FALSE(Blank(band)) << "the reference draws nothing there";
        return band;
    }
    std::vector<uint16_t> ShadowedLine(int x, int y, const char* text, uint8_t r, uint8_t g, uint8_t b) {
        return Reference(x, y, x + 220, y + 14, [&] { game->DrawUiTextShadowed(x, y, text, r, g, b); });
    }
    std::vector<uint16_t> Overlays(uint16_t focused, int x, int y) {
        FillBack(0);
        game->DrawStatusOverlays(focused, now);
        return Capture(x, y, x + 220, y + 14);
    }
    // The rows of a description line that the lines above and below it do not reach.
    std::vector<uint16_t> StyledLine(int x, int y, const char* text, uint32_t colour) {
        return Reference(x, y + 2, x + 220, y + 12, [&] { game->DrawUiTextStyled(x, y, text, colour, 0, 1, 0); });
    }
    std::vector<uint16_t> HeldItemBand(int x, int y) {
        FillBack(0);
        game->DrawHeldItem(200, 200);
        return Capture(x, y + 2, x + 220, y + 12);
    }
    // Puts a new item in the bag slot, freeing the earlier occupant, and marks that slot as
    // dragged. DrawHeldItem shows it while dragKind is 2. The bag keeps the pointer; callers use
    // the returned one to change the item between draws.
    CItem* HoldItem(int slot, const char* name) {
        auto* item = new CItem;
        std::strcpy(item->name, name);
        item->count = 1;
        item->sprite = 5;
        item->frame = 1;
        delete game->bagItems[slot];
        game->bagItems[slot] = item;
        game->dragKind = 2;
        game->dragId = slot;
        return item;
    }

    uint32_t now = 0;
};

// The fill starts at column 272 and is 256 columns wide at 100 percent, so 50 percent ends at 272
// + 128 - 1 = 399 and 100 percent at 527. A report of 130 is held to the full width. A report
// counts up to an age of 59999 ms; from 60000 ms, or with no report, the bar is drawn full
// whatever the percentage.
TEST_F(OverlayTest, TargetBarFillsToTheReportedPercent) {
    const uint16_t id = 10500;
    struct Case {
        int reported;         // percent
        uint32_t age;         // ms; 0 with time 0: no report
        bool timed;
        int lastFilled;       // the last column of the fill
    } cases[] = {{50, 1000, true, 399}, {100, 1000, true, 527}, {0, 59999, true, 271}, {30, 60000, true, 527},
                 {30, 0, false, 527},   {130, 10, true, 527}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reported << "% " << c.age << " ms");
        monsterHpPercent[id] = static_cast<uint8_t>(c.reported);
        monsterHpTime[id] = c.timed ? now - c.age : 0;
        FillBack(0);
        game->DrawStatusOverlays(id, now);
        if (c.lastFilled > 271) {
            EXPECT_EQ(Pixel(c.lastFilled, 20), Rgb565(170, 15, 10));
        }
        EXPECT_EQ(Pixel(c.lastFilled + 1, 20), Rgb565(45, 10, 10));
        EXPECT_EQ(Pixel(528, 20), Rgb565(45, 10, 10));
    }
    // The frame of the bar and the two shades of the fill.
    EXPECT_EQ(Pixel(270, 12), Rgb565(200, 160, 70));
    EXPECT_EQ(Pixel(530, 12), Rgb565(200, 160, 70));
    EXPECT_EQ(Pixel(300, 4), Rgb565(200, 160, 70));
    EXPECT_EQ(Pixel(300, 22), Rgb565(200, 160, 70));
    EXPECT_EQ(Pixel(271, 12), Rgb565(20, 10, 5));
    EXPECT_EQ(Pixel(529, 12), Rgb565(20, 10, 5));
    EXPECT_EQ(Pixel(300, 5), Rgb565(20, 10, 5));
    EXPECT_EQ(Pixel(300, 21), Rgb565(20, 10, 5));
    // These pixels come from the last case, which leaves the bar full. The light shade reaches
    // down to row 10, so the loop above, reading row 20, expects the dark one.
    EXPECT_EQ(Pixel(280, 10), Rgb565(230, 40, 35));
    EXPECT_EQ(Pixel(280, 11), Rgb565(170, 15, 10));
    EXPECT_EQ(Pixel(269, 12), 0);
    EXPECT_EQ(Pixel(300, 23), 0);
    EXPECT_GT(CountOther(330, 6, 470, 20, 0xFFFF), 0);
    EXPECT_LT(CountOther(330, 6, 470, 20, 0xFFFF), 141 * 15);  // white text over the middle

    FillBack(0);
    game->DrawStatusOverlays(0, now);
    EXPECT_EQ(Pixel(270, 12), 0);
}

// The banner is still drawn at 12000 ms; at 12001 it is gone and its time is reset to 0. It covers
// 25 rows from row 8, or from row 30 with a target, below the bar's frame.
TEST_F(OverlayTest, ServerBannerStandsTwelveSeconds) {
    std::strcpy(serverBannerText, "Welcome");
    struct Case {
        uint16_t focused;
        uint32_t age;
        int top;  // first darkened row; -1: not drawn
    } cases[] = {{0, 1000, 8}, {10500, 1000, 30}, {0, 12000, 8}, {0, 12001, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        serverBannerTime = now - c.age;
        FillBack(0xFFFF);
        game->DrawStatusOverlays(c.focused, now);
        if (c.top < 0) {
            EXPECT_EQ(serverBannerTime, 0u);
            EXPECT_EQ(Pixel(112, 20), 0xFFFF);
            continue;
        }
        EXPECT_EQ(Pixel(112, c.top), Darkened(0xFFFF, 2));
        EXPECT_EQ(Pixel(112, c.top + 24), Darkened(0xFFFF, 2));
        EXPECT_EQ(Pixel(109, c.top + 1), c.focused ? Pixel(109, c.top + 1) : 0xFFFF);
        EXPECT_EQ(Pixel(112, c.top + 25), 0xFFFF);
        EXPECT_EQ(Pixel(691, c.top + 1), 0xFFFF);
        EXPECT_GT(CountOther(300, c.top + 5, 500, c.top + 20, Darkened(0xFFFF, 2)), 0);  // the text
    }
}

// The time left is rounded up to whole seconds: 61200 ms reads 1:02, 1 ms reads 0:01 and 1001 ms
// reads 0:02. Type and level together can pick the name, as with type 12, which is Paralyze at
// level 2 and Hold-Person at level 1; type 40 has no name and is listed by its number.
TEST_F(OverlayTest, TimedEffectsListedByTypeBelowTheOtherOverlays) {
    optEffectTimers = 1;
    timedEffectExpiry[17] = now + 61200;
    EXPECT_EQ(Overlays(0, 320, 6), ShadowedLine(320, 6, "Poison  1:02", 120, 255, 120));

    struct Case {
        int type;
        int level;
        uint32_t left;
        const char* text;
        uint8_t r, g, b;
    } cases[] = {
        {11, 4, 5000, "Great-Defense-Shield  0:05", 120, 220, 255},
        {11, 9, 5000, "Protection  0:05", 120, 220, 255},
        {12, 2, 1, "Paralyze  0:01", 255, 120, 120},
        {12, 1, 600000, "Hold-Person  10:00", 255, 120, 120},
        {16, 3, 1000, "Illusion  0:01", 255, 120, 120},
        {23, 0, 1001, "Frozen  0:02", 150, 150, 255},
        {40, 0, 10000, "Effect 40  0:10", 120, 220, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::memset(timedEffectExpiry, 0, sizeof timedEffectExpiry);
        timedEffectExpiry[c.type] = now + c.left;
        timedEffectLevel[c.type] = static_cast<int16_t>(c.level);
        EXPECT_EQ(Overlays(0, 320, 6), ShadowedLine(320, 6, c.text, c.r, c.g, c.b));
    }

    // Lines follow one another by type; an effect that has run out is cleared and skipped.
    std::memset(timedEffectExpiry, 0, sizeof timedEffectExpiry);
    // An expiry equal to now already counts as run out. Type 13 therefore takes no line, type 18
    // stands first at y 6 and type 20 follows 15 rows lower at y 21.
    timedEffectExpiry[13] = now;
    timedEffectExpiry[18] = now + 3000;
    timedEffectExpiry[20] = now + 4000;
    EXPECT_EQ(Overlays(0, 320, 21), ShadowedLine(320, 21, "Polymorph  0:04", 120, 220, 255));
    EXPECT_EQ(timedEffectExpiry[13], 0u);
    EXPECT_EQ(Overlays(0, 320, 6), ShadowedLine(320, 6, "Berserk  0:03", 120, 220, 255));

    // Below the target bar and the banner the list starts at y 60.
    serverBannerTime = now;
    EXPECT_EQ(Overlays(10500, 320, 60), ShadowedLine(320, 60, "Berserk  0:03", 120, 220, 255));

    optEffectTimers = 0;
    serverBannerTime = 0;
    EXPECT_TRUE(Blank(Overlays(0, 320, 6)));
}

// The picture goes at the cursor less the grab offset: 200 - 3 = 197 and 200 - 4 = 196. The shield
// takes its tint from the weapon table, like the weapons.
TEST_F(OverlayTest, HeldItemPictureInTheColourTableOfItsKind) {
    CSprite* sprite = PutSprite(305, 2);
    CItem* item = HoldItem(4, "Sword");
    game->grabOffsetX = 3;
    game->grabOffsetY = 4;
    FillBack(0);
    game->DrawHeldItem(200, 200);
    EXPECT_TRUE(Shows(305, 1, 197, 196));

    // The tables are filled with 2 because the tint is a difference from that base. At entry 3 the
    // item table then gives 9 - 2 = 7, 0 and 0 - 2 = -2, and the weapon table 0, 20 - 2 = 18 and
    // 0, so the two cannot be mistaken for one another.
    for (int i = 0; i < 16; ++i) {
        game->itemColourR[i] = game->itemColourG[i] = game->itemColourB[i] = 2;
        game->weaponColourR[i] = game->weaponColourG[i] = game->weaponColourB[i] = 2;
    }
    game->itemColourR[3] = 9;
    game->itemColourB[3] = 0;
    game->weaponColourG[3] = 20;
    item->colour = 3;
    for (uint8_t position : {EQUIP_ARMOR1, EQUIP_SHIELD, EQUIP_WEAPON, EQUIP_TWO_HANDED, EQUIP_NONE}) {
        SCOPED_TRACE(static_cast<int>(position));
        item->equipPos = position;
        const bool weapon = position >= EQUIP_SHIELD && position <= EQUIP_TWO_HANDED;
        FillBack(0);
        if (weapon) {
            sprite->Blit_Tinted(197, 196, 1, 0, 18, 0, 0);
        } else {
            sprite->Blit_Tinted(197, 196, 1, 7, 0, -2, 0);
        }
        const uint16_t expected = Pixel(197, 196);
        FillBack(0);
        game->DrawHeldItem(200, 200);
        EXPECT_EQ(Pixel(197, 196), expected);
        EXPECT_NE(Pixel(197, 196), Colour(305, 1));
    }

    // Nothing while no bag item is held.
    game->dragKind = 1;
    FillBack(0);
    game->DrawHeldItem(200, 200);
    EXPECT_EQ(Pixel(197, 196), 0);
}

TEST_F(OverlayTest, HeldItemDescriptionLines) {
    CItem* held = HoldItem(4, "Arrow");
    const uint32_t grey = RGB(150, 150, 150);
    EXPECT_EQ(HeldItemBand(200, 225), StyledLine(200, 225, "Arrow", 0xFFFFFF));
    EXPECT_TRUE(Blank(HeldItemBand(200, 240)));

    // One line: the total of the bag items of the same name, the held one counted.
    auto* other = new CItem;
    std::strcpy(other->name, "Arrow");
    game->bagItems[7] = other;
    EXPECT_EQ(HeldItemBand(200, 240), StyledLine(200, 240, "Total : 2", grey));

    // Equipment: its strength and endurance lines, and then no total.
    held->equipPos = EQUIP_WEAPON;
    held->weight = 1150;
    held->endurance = 300;
    // The weight is divided by 100 and rounded up, so 1150 asks for strength 12. At 1099 the
    // strength line is dropped and the endurance line moves up to y 240.
    EXPECT_EQ(HeldItemBand(200, 240), StyledLine(200, 240, "Available for above Str 12", grey));
    EXPECT_EQ(HeldItemBand(200, 255), StyledLine(200, 255, "Endurance: 300", grey));
    held->weight = 1099;
    EXPECT_EQ(HeldItemBand(200, 240), StyledLine(200, 240, "Endurance: 300", grey));

    // A level line, for a player-made item only from level 150.
    held->equipPos = EQUIP_NONE;
    held->level = 20;
    EXPECT_EQ(HeldItemBand(200, 240), StyledLine(200, 240, "Level: 20", grey));
    held->attribute = ITEM_ATTR_PLAYER_MADE;
    held->level = 149;
    EXPECT_TRUE(Blank(HeldItemBand(200, 255)));
    held->level = 150;
    EXPECT_EQ(HeldItemBand(200, 255), StyledLine(200, 255, "Level: 150", grey));
}

// Decorations have fixed world positions, and the view's corner is subtracted to get the screen:
// 1296 - 1200 = 96 and 1283 - 1200 = 83. Maps 26 and 27 use the same sprite at different places,
// so map 27 shows nothing here until the view is moved.
TEST_F(OverlayTest, MapDecorationsAndTheEventGate) {
    PutSprite(26089, 12);
    PutSprite(26093, 12);
    PutSprite(26101, 30, 200, 100);
    // Wraps to frame 1 in the 12-frame decoration but stays 13 in the 30-frame gate sprite, as the
    // checks below expect.
    game->drawObject.effectFrame = 13;
    game->viewX = 1200;
    game->viewY = 1200;
    struct Case {
        int mapIndex;
        bool shown;
    } cases[] = {{26, true}, {27, false}, {25, false}, {-1, false}};
    for (const Case& c : cases) {
        game->mapIndex = static_cast<int8_t>(c.mapIndex);
        FillBack(0);
        game->DrawMapDecorations();
        EXPECT_EQ(Shows(26089, 1, 1296 - 1200, 1283 - 1200), c.shown) << c.mapIndex;
    }
    game->mapIndex = 27;
    game->viewX = 900;
    game->viewY = 3600;
    FillBack(0);
    game->DrawMapDecorations();
    EXPECT_TRUE(Shows(26089, 1, 944 - 900, 3881 - 3600));

    // The gate shows while its cell lies within 20 columns and 15 rows of the view's cell.
    game->mapIndex = -1;
    game->viewX = 3200;  // cell 100
    game->viewY = 1600;  // cell 50
    // The range starts at the view's own column: 100 is shown and 99 is not, 120 is shown and 121
    // is not. Likewise row 65 is shown and 66 is not.
    struct Gate {
        int x, y;
        bool shown;
    } gates[] = {{110, 60, true}, {100, 50, true}, {120, 65, true}, {121, 60, false}, {110, 66, false},
                 {99, 60, false}};
    for (const Gate& g : gates) {
        game->gateX = g.x;
        game->gateY = g.y;
        FillBack(0);
        game->DrawMapDecorations();
        // The sprite's bottom-right corner, on screen in every case.
        const int x = (g.x - 3) * 32 - 3200 + 199, y = g.y * 32 - 1600 - 69 + 99;
        EXPECT_EQ(Shows(26101, 13, x, y), g.shown) << g.x << "," << g.y;
        EXPECT_EQ(CountOther(0, 0, 799, 599, 0) > 0, g.shown) << g.x << "," << g.y;
    }
}

// The four lines stand 20 rows apart. A building count of 0 is printed like the others, while -1
// turns the whole block off.
TEST_F(OverlayTest, HolyWarCountsOnTheBattleField) {
    game->torvaleFlags = 2;
    game->kessraFlags = 4;
    game->torvaleBuildings = 5;
    game->kessraBuildings = 0;
    std::strcpy(game->locationName, "BtField2");
    FillBack(0);
    game->DrawHolyWarCounts();
    // Taken before Reference, which clears the same back buffer.
    const std::vector<uint16_t> drawn = Capture(10, 140, 400, 215);
    const std::vector<uint16_t> reference = Reference(10, 140, 400, 215, [&] {
        game->DrawUiText(10, 140, "Torvale Flags : 2", 0xFFFFFF);
        game->DrawUiText(10, 160, "Kessra Flags : 4", 0xFFFFFF);
        game->DrawUiText(10, 180, "Torvale's rest building number : 5", 0xFFFFFF);
        game->DrawUiText(10, 200, "Kessra's rest building number : 0", 0xFFFFFF);
    });
    EXPECT_EQ(drawn, reference);

    for (const char* location : {"BtFiel", "torvale", ""}) {
        std::strcpy(game->locationName, location);
        FillBack(0);
        game->DrawHolyWarCounts();
        EXPECT_TRUE(Blank(Capture(10, 140, 400, 215))) << location;
    }
    std::strcpy(game->locationName, "BtField2");
    game->torvaleBuildings = -1;
    FillBack(0);
    game->DrawHolyWarCounts();
    EXPECT_TRUE(Blank(Capture(10, 140, 400, 215)));
}

TEST_F(OverlayTest, ChatStripDarkenedUnlessADialogTakesTheInput) {
    game->OpenChatLine();
    FillBack(0xFFFF);
    DrawnFrame();
    EXPECT_EQ(Pixel(600, 540), Darkened(0xFFFF));
    EXPECT_EQ(Pixel(600, 530), 0xFFFF);
    EXPECT_EQ(Pixel(600, 550), 0xFFFF);

    // A frame leaves the buffer outside the strip as it was, so without this refill the strip
    // darkened before could still read as dark.
    FillBack(0xFFFF);
    UndrawnFrame();
    EXPECT_EQ(Pixel(600, 540), 0xFFFF);

    // With either dialog in mode 1 the strip is left alone; in mode 2 it is darkened again
    // although the dialog is still open. Closing it keeps it out of the next round.
    for (int id : {DLG_QUANTITY, DLG_GUILD_HALL}) {
        game->OpenDialog(id, 1, 0, 0, nullptr);
        game->dialogs[id].mode = 1;
        FillBack(0xFFFF);
        DrawnFrame();
        EXPECT_EQ(Pixel(600, 540), 0xFFFF) << id;
        game->dialogs[id].mode = 2;
        FillBack(0xFFFF);
        DrawnFrame();
        EXPECT_EQ(Pixel(600, 540), Darkened(0xFFFF)) << id;
        game->CloseDialog(id);
    }

    game->FinishTextInput();
    FillBack(0xFFFF);
    DrawnFrame();
    EXPECT_EQ(Pixel(600, 540), 0xFFFF);
}

}  // namespace
