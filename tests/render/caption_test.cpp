// The name captions of the focused object: a monster's name, hit-point bar, relation and ability
// lines; a character's name, guild and side lines; the guild-name question and its cache.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "core/in_game_fixture.h"
#include "core/message_ids.h"
#include "kit/payload.h"
#include "render/character_draw.h"
#include "world/notify_ids.h"
#include "world/notify_tables.h"

namespace {

constexpr int X = 300, Y = 200;
constexpr int TYPE_ORC = 14;
constexpr int TYPE_ANCIENT_TEMPLE_KNIGHT = 83;
constexpr int GLYPHS = 28;  // the interface glyph sprite: three sets of 95 glyphs

// One expected text line of a caption: its offset below the caption point, text and colour.
struct Line {
    int dy;
    std::string text;
    uint8_t r, g, b;
};

// Each test stages the shared game->drawObject, has the caption routine paint it, and compares the
// pixels with those of the same lines painted directly as shadowed text. Both pictures go through
// Drawn, so they share background and crop, and one comparison checks wording, place and colour
// together, and also that no extra line appears.
class CaptionTest : public InGameTest {
protected:
    // The base SetUp has to run first because the lines after it use game. The frame time is
    // pinned at 5000 so that tests can step it by hand and predict the times stored in the guild
    // cache. The bar option starts off, which keeps the bar out of the pure text comparisons.
    void SetUp() override {
        InGameTest::SetUp();
        game->drawObject = CDrawObject{};
        game->gameFrameTime = 5000;
        optHpBars = 0;
        lastHpReportId = 0;
    }
    // Turns the bar option off again before the base class tears down, so a test that switched it
    // on cannot leave it on for a later one.
    void TearDown() override {
        optHpBars = 0;
        InGameTest::TearDown();
    }
    // Starts from a blank object so that no field of an earlier case survives. The name is set to
    // "m1" on purpose: the tests expect "Orc", which shows that a monster's caption comes from its
    // type and not from this field. The returned reference is the shared object, which the next
    // call overwrites.
    CDrawObject& Monster(uint16_t id, int type = TYPE_ORC, uint32_t status = 0) {
        CDrawObject& o = game->drawObject;
        o = CDrawObject{};
        o.objectId = id;
        o.ownerType = static_cast<int16_t>(type);
        o.status = status;
        std::strcpy(o.name, "m1");
        return o;
    }
    // Same blank start as Monster, with owner type 1 for a character. The copy stops at 10 bytes;
    // the names used in these tests are shorter, so strncpy fills the rest with zeros and they
    // stay terminated.
    CDrawObject& Character(const char* name, uint16_t id = 42, uint32_t status = 0) {
        CDrawObject& o = game->drawObject;
        o = CDrawObject{};
        o.objectId = id;
        o.ownerType = 1;
        o.status = status;
        std::strncpy(o.name, name, 10);
        return o;
    }
    // The caption's area after one drawing on black.
    std::vector<uint16_t> Drawn(const std::function<void()>& draw) {
        FillBack(0);
        draw();
        // The crop begins 10 rows above the caption point and 2 columns left of it, so an
        // unexpected hit-point bar or its frame would also break a text comparison. Downwards it
        // covers the lines at offsets 0, 14 and 28.
        return Capture(X - 2, Y - 10, X + 300, Y + 60);
    }
    std::vector<uint16_t> MonsterCaption() { return Drawn([&] { game->DrawMonsterCaption(X, Y); }); }
    std::vector<uint16_t> PlayerCaption() { return Drawn([&] { game->DrawPlayerCaption(X, Y); }); }
    // What the lines look like drawn alone, as shadowed interface text. Each line's reference must
    // paint something, or a blank caption would match a blank reference.
    std::vector<uint16_t> Expected(const std::vector<Line>& lines) {
        for (const Line& l : lines) {
            const std::vector<uint16_t> alone =
                Drawn([&] { game->DrawUiTextShadowed(X, Y + l.dy, l.text.c_str(), l.r, l.g, l.b); });
            EXPECT_TRUE(std::any_of(alone.begin(), alone.end(), [](uint16_t p) { return p != 0; }))
                << "the reference of \"" << l.text << "\" paints nothing";
        }
        // The lines are painted again, all on one black picture, because each single drawing in
        // the loop above wiped the one before it. This combined picture is what a caption has to
        // equal.
        return Drawn([&] {
            for (const Line& l : lines) game->DrawUiTextShadowed(X, Y + l.dy, l.text.c_str(), l.r, l.g, l.b);
        });
    }
    // Sets the player's own side. For a citizen, townSide 1 is captioned as Torvale and 0 as
    // Kessra, and hunter 1 turns "Combatant" into "Civilian". With citizen 0 the other two values
    // do not show in the caption.
    void GiveSide(int citizen, int townSide, int hunter) {
        game->isCitizen = citizen;
        game->townSide = townSide;
        game->isHunter = hunter;
    }
    // The server's answer to a guild-name question for cache entry `entry`.
    void AnswerGuild(int entry, int rank, const char* guild) {
        kit::Payload p(32);
        // The rank takes bytes 6 and 7, the cache entry bytes 8 and 9, and the guild text starts
        // at 10. A rank of -1 passes through the cast as 0xFFFFFFFF, of which the 16-bit field
        // holds 0xFFFF, so the receiver must read it as signed to get -1 back.
        p.Head(MSG_NOTIFY, NOTE_GUILD_NAME_INFO).U16(6, static_cast<uint32_t>(rank)).U16(8, static_cast<uint32_t>(entry));
        p.Str(10, guild);
        game->DispatchNotify(p.Data(), p.Length());
    }
    void ResetCache() {
        // Rank -1 stands for "no rank known". With every time at 0 all entries are equally old, so
        // the first name looked up afterwards takes entry 0.
        for (CGuildNameCacheEntry& e : game->guildNameCache) e = CGuildNameCacheEntry{0, -1, {}, {}};
    }
};

const Line White(const std::string& text) { return {0, text, 255, 255, 255}; }

// The second line depends on the monster's status bits and on the player's own state.
// STATUS_CITIZEN without STATUS_SIDE1 means side 0, which is hostile to a player with townSide 1;
// adding STATUS_SIDE1 makes it friendly. A pkCount of 3 turns that same friendly monster into an
// enemy. The observer, hidden and illusion cases use monsters that would otherwise read "(Enemy)",
// so they prove that these modes take precedence over the relation.
TEST_F(CaptionTest, MonsterSecondLineByRelationAndView) {
    struct Case {
        const char* what;
        uint32_t status;
        int citizen, townSide, hunter, pkCount, observer, hidden, illusion;
        Line second;
    };
    const Case cases[] = {
        {"no side", 0, 1, 1, 0, 0, 0, 0, 0, {14, "Neutral", 50, 50, 255}},
        {"criminal", STATUS_CRIMINAL, 1, 1, 0, 0, 0, 0, 0, {14, "(Enemy)", 255, 0, 0}},
        {"own town", STATUS_CITIZEN | STATUS_SIDE1, 1, 1, 0, 0, 0, 0, 0, {14, "(Friendly)", 30, 255, 30}},
        {"other town", STATUS_CITIZEN, 1, 1, 0, 0, 0, 0, 0, {14, "(Enemy)", 255, 0, 0}},
        {"player criminal", STATUS_CITIZEN | STATUS_SIDE1, 1, 1, 0, 3, 0, 0, 0, {14, "(Enemy)", 255, 0, 0}},
        {"observer", STATUS_CRIMINAL, 1, 1, 0, 0, 1, 0, 0, {14, "Orc", 50, 50, 255}},
        {"allegiance hidden", STATUS_CRIMINAL, 1, 1, 0, 0, 0, 1, 0, {14, "Unknown", 150, 150, 150}},
        {"illusion", STATUS_CITIZEN, 1, 1, 0, 0, 0, 0, 1, {14, "Unknown", 150, 150, 150}},
    };
    for (const Case& c : cases) {
        Monster(12000, TYPE_ORC, c.status);
        GiveSide(c.citizen, c.townSide, c.hunter);
        // These four values are assigned in every case, zeros included. Otherwise the observer
        // flag of one case would still be set in the next two and hide the line they check.
        game->pkCount = c.pkCount;
        game->observerMode = c.observer;
        game->allegianceHidden = c.hidden;
        game->illusionActive = c.illusion;
        EXPECT_EQ(MonsterCaption(), Expected({White("Orc"), c.second})) << c.what;
    }
}

// Marks are appended to the name in a fixed order, Berserked before Frozen. The longest
// combination here, "Ancient Temple Knight Berserked Frozen", is 38 characters, so a buffer that
// holds the line needs at least 39 bytes.
TEST_F(CaptionTest, MonsterMarksFollowTheNameEvenForTheLongestName) {
    Monster(12000, TYPE_ORC, STATUS_BERSERK | STATUS_FROZEN);
    EXPECT_EQ(MonsterCaption(), Expected({White("Orc Berserked Frozen"), {14, "Neutral", 50, 50, 255}}));
    Monster(12000, TYPE_ANCIENT_TEMPLE_KNIGHT, STATUS_FROZEN);
    EXPECT_EQ(MonsterCaption(), Expected({White("Ancient Temple Knight Frozen"), {14, "Neutral", 50, 50, 255}}));
    // Both marks behind the longest type name are kept whole.
    Monster(12000, TYPE_ANCIENT_TEMPLE_KNIGHT, STATUS_BERSERK | STATUS_FROZEN);
    EXPECT_EQ(MonsterCaption(),
              Expected({White("Ancient Temple Knight Berserked Frozen"), {14, "Neutral", 50, 50, 255}}));
}

// The bar is 60 pixels wide and its filled part is percent * 60 / 100, rounded down: 51 gives 30,
// 26 gives 15, and 1 gives 0, so a nearly dead monster shows an empty bar. A report of 200 is cut
// to the full 60. The pairs 51/50 and 26/25 have equal widths but different colours, which pins
// the colour limits: above 50, above 25, and the rest.
TEST_F(CaptionTest, MonsterHitPointBarByPercent) {
    optHpBars = 1;
    struct Case {
        int percent;
        int filled;
        uint16_t colour;
    };
    const Case cases[] = {
        {100, 60, Rgb565(40, 200, 40)}, {51, 30, Rgb565(40, 200, 40)},   {50, 30, Rgb565(230, 200, 30)},
        {26, 15, Rgb565(230, 200, 30)}, {25, 15, Rgb565(220, 30, 30)},   {1, 0, 0},
        {0, 0, 0},                      {200, 60, Rgb565(40, 200, 40)},
    };
    const uint16_t darkRed = Rgb565(70, 0, 0);
    for (const Case& c : cases) {
        Monster(12000);
        monsterHpPercent[12000] = static_cast<uint8_t>(c.percent);
        monsterHpTime[12000] = host::timeGetTime();
        FillBack(0);
        game->DrawMonsterCaption(X, Y);
        // These five rows are the inside of the bar. Checking the first and last filled pixel and
        // the one right after them fixes the width exactly: at 51 percent X + 29 still has the bar
        // colour and X + 30 is dark red.
        for (int row = Y - 8; row <= Y - 4; ++row) {
            if (c.filled > 0) {
                EXPECT_EQ(Pixel(X, row), c.colour) << c.percent;
                EXPECT_EQ(Pixel(X + c.filled - 1, row), c.colour) << c.percent;
            }
            if (c.filled < 60) {
                EXPECT_EQ(Pixel(X + c.filled, row), darkRed) << c.percent;
            }
            EXPECT_EQ(Pixel(X + 59, row), c.filled == 60 ? c.colour : darkRed) << c.percent;
        }
        // The black frame, and nothing beyond it.
        EXPECT_EQ(CountOther(X - 1, Y - 9, X + 60, Y - 9, 0), 0);
        EXPECT_EQ(CountOther(X - 1, Y - 3, X + 60, Y - 3, 0), 0);
        EXPECT_EQ(CountOther(X - 1, Y - 8, X - 1, Y - 4, 0), 0);
        EXPECT_EQ(CountOther(X + 60, Y - 8, X + 60, Y - 4, 0), 0);
        EXPECT_EQ(CountOther(X + 61, Y - 8, X + 61, Y - 4, 0), 0);
        // On black, a black frame looks the same as no frame at all. Over blue, two opposite
        // corners must turn black while the column at X + 61 stays blue, which proves both that
        // the frame is painted and where it ends.
        FillBack(Rgb565(0, 0, 255));  // the frame rows are painted over a background
        game->DrawMonsterCaption(X, Y);
        EXPECT_EQ(Pixel(X - 1, Y - 9), 0) << c.percent;
        EXPECT_EQ(Pixel(X + 60, Y - 3), 0) << c.percent;
        EXPECT_EQ(Pixel(X + 61, Y - 6), Rgb565(0, 0, 255)) << c.percent;
    }
}

TEST_F(CaptionTest, HitPointBarNeedsTheOptionAFreshReportAndAMonsterId) {
    // The time is read once and the cases are built around it. A report 19999 ms old still shows
    // and one of 20000 does not, so the clock must not advance between this line and the drawing,
    // or the first case would tip over the limit.
    const uint32_t now = host::timeGetTime();
    struct Case {
        const char* what;
        int option;
        uint16_t id;
        uint32_t reported;
        bool shown;
    };
    const Case cases[] = {
        {"fresh report", 1, 12000, now - 19999, true}, {"twenty seconds old", 1, 12000, now - 20000, false},
        {"no report", 1, 12000, 0, false},             {"option off", 0, 12000, now, false},
        {"player id", 1, 9999, now, false},
    };
    for (const Case& c : cases) {
        optHpBars = c.option;
        Monster(c.id);
        // Wipes the stamps of the earlier cases, so the only report present is the one stored two
        // lines below.
        std::memset(monsterHpTime, 0, sizeof monsterHpTime);
        monsterHpPercent[c.id] = 80;
        monsterHpTime[c.id] = c.reported;
        FillBack(0);
        game->DrawMonsterCaption(X, Y);
        // At 80 percent the filled part is 48 pixels wide and has the colour used above 50
        // percent, so the pixel at X + 10 shows that colour exactly when a bar is drawn.
        EXPECT_EQ(Pixel(X + 10, Y - 6) == Rgb565(40, 200, 40), c.shown) << c.what;
    }
}

TEST_F(CaptionTest, MonsterAbilityLineInTheThirdGlyphSet) {
    // Replaces the glyph sprite with one that has frames for all three sets, 285 in total. The
    // third set starts at frame 190, so a smaller sprite would have nothing to paint for the
    // ability line.
    PutSprite(GLYPHS, 3 * 95, 5, 9);
    const char* texts[] = {"",          "Clairvoyant",        "Destruction of Magic Protection",
                           "Anti-Physical Damage", "Anti-Magic Damage", "Poisonous",
                           "Critical Poisonous",   "Explosive",         "Critical Explosive"};
    // The ability number sits in the status word from bit 8 upwards; ability 3, for example, is
    // 0x300. Values 0, 9 and 10 have no text and must leave the caption at two lines. The range
    // test inside the loop also keeps the index within texts, which ends at 8.
    for (uint32_t ability = 0; ability <= 10; ++ability) {
        Monster(12000, TYPE_ORC, ability << 8);
        const std::vector<uint16_t> drawn = MonsterCaption();
        const std::vector<uint16_t> expected = Drawn([&] {
            game->DrawUiTextShadowed(X, Y, "Orc", 255, 255, 255);
            game->DrawUiTextShadowed(X, Y + 14, "Neutral", 50, 50, 255);
            if (ability >= 1 && ability <= 8) {
                game->DrawBitmapTextInFont(X, Y + 28, texts[ability], static_cast<int16_t>(4 * game->itemColourR[13]),
                                           static_cast<int16_t>(4 * game->itemColourG[13]),
                                           static_cast<int16_t>(4 * game->itemColourB[13]), 0, 2);
            }
        });
        EXPECT_EQ(drawn, expected) << ability;
        // The glyphs come from the third set.
        EXPECT_EQ(CountOther(X, Y + 29, X + 4, Y + 36, 0) > 0, ability >= 1 && ability <= 8) << ability;
    }
}

TEST_F(CaptionTest, CharacterNameLine) {
    struct Case {
        const char* what;
        uint16_t id;
        uint32_t status;
        int crusade, illusion, party;
        const char* name;
    };
    // The player is a Torvale citizen, not a civilian: another town's citizen is an enemy.
    const Case cases[] = {
        {"plain", 42, 0, 0, 0, 0, "Aldo"},
        {"party member", 42, 0, 0, 0, 1, "Aldo, Party Member"},
        {"enemy in war", 42, STATUS_CITIZEN, 1, 0, 0, "42"},
        {"friend in war", 42, STATUS_CITIZEN | STATUS_SIDE1, 1, 0, 0, "Aldo"},
        {"criminal in war", 42, STATUS_CRIMINAL, 1, 0, 0, "Aldo"},
        {"mercenary", 15000, STATUS_CITIZEN | STATUS_SIDE1, 1, 0, 0, "Mercenary"},
        {"illusion", 42, 0, 0, 1, 1, "?????"},
        {"berserk and frozen", 42, STATUS_BERSERK | STATUS_FROZEN, 0, 0, 1, "Aldo, Party Member Berserked Frozen"},
    };
    GiveSide(1, 1, 0);
    // The name stays in the party list for all cases. The first case has it listed with partyState
    // 0 and expects no suffix, so being in the list is not enough without an active party.
    std::strcpy(game->partyMemberNames[3], "Aldo");
    for (const Case& c : cases) {
        ResetCache();
        Character("Aldo", c.id, c.status);
        game->crusadeMode = c.crusade;
        game->illusionActive = c.illusion;
        game->partyState = c.party;
        FillBack(0);
        game->DrawPlayerCaption(X, Y);
        // Only the name line is captured. The side line at offset 14 changes with the status of
        // each case and is not part of this comparison.
        const std::vector<uint16_t> drawn = Capture(X - 2, Y - 2, X + 300, Y + 11);
        FillBack(0);
        game->DrawUiTextShadowed(X, Y, c.name, 255, 255, 255);
        EXPECT_EQ(drawn, Capture(X - 2, Y - 2, X + 300, Y + 11)) << c.what;
    }
}

// The own figure is recognised by its name: "Hero" and "Aldo" are drawn with the same object id
// 42. For "Hero" the line is built from the player's own fields, with status 0 throughout; for
// "Aldo" it is built from the status bits, and the player's side only decides the colour. A
// criminal is red in both, and the word replaces Civilian or Combatant.
TEST_F(CaptionTest, SideLineFromTheOwnStateOrTheStatusBits) {
    struct Case {
        const char* what;
        bool own;
        uint32_t status;
        int citizen, townSide, hunter, pkCount;
        Line side;
    };
    const Case cases[] = {
        {"own traveller", true, 0, 0, 1, 1, 0, {14, "Traveller", 30, 200, 30}},
        {"own civilian", true, 0, 1, 1, 1, 0, {14, "Torvale Civilian", 30, 200, 30}},
        {"own combatant", true, 0, 1, 0, 0, 0, {14, "Kessra Combatant", 30, 200, 30}},
        {"own criminal", true, 0, 1, 1, 0, 2, {14, "Torvale Criminal", 255, 0, 0}},
        {"own criminal traveller", true, 0, 0, 1, 1, 2, {14, "Criminal", 255, 0, 0}},
        {"neutral traveller", false, 0, 1, 1, 0, 0, {14, "Traveller", 50, 50, 255}},
        {"friendly combatant", false, STATUS_CITIZEN | STATUS_SIDE1, 1, 1, 0, 0, {14, "Torvale Combatant", 30, 200, 30}},
        {"hostile combatant", false, STATUS_CITIZEN, 1, 1, 0, 0, {14, "Kessra Combatant", 255, 0, 0}},
        {"neutral civilian", false, STATUS_CITIZEN | STATUS_HUNTER, 1, 1, 0, 0, {14, "Kessra Civilian", 50, 50, 255}},
        {"criminal", false, STATUS_CRIMINAL | STATUS_CITIZEN, 1, 1, 0, 0, {14, "Kessra Criminal", 255, 0, 0}},
        {"criminal of ours", false, STATUS_CRIMINAL | STATUS_CITIZEN | STATUS_SIDE1, 1, 1, 0, 0,
         {14, "Torvale Criminal", 255, 0, 0}},
        {"criminal traveller", false, STATUS_CRIMINAL, 1, 1, 0, 0, {14, "Criminal", 255, 0, 0}},
    };
    // Without a guild rank the own caption has no guild line, so the side line stays at offset 14
    // for "Hero" as it does for "Aldo".
    game->guildRank = -1;
    for (const Case& c : cases) {
        ResetCache();
        Character(c.own ? "Hero" : "Aldo", 42, c.status);
        GiveSide(c.citizen, c.townSide, c.hunter);
        game->pkCount = c.pkCount;
        const std::vector<uint16_t> drawn = PlayerCaption();
        const char* name = c.own ? "Hero" : "Aldo";
        EXPECT_EQ(drawn, Expected({White(name), c.side})) << c.what;
    }
}

// A guild line takes offset 14 and pushes the side line down to 28. Rank 0 reads Guildmaster and
// rank 4 reads Guildsman.
TEST_F(CaptionTest, OwnGuildLineByRank) {
    std::strcpy(game->guildName, "Knights");
    GiveSide(0, 1, 1);
    Character("Hero");
    game->guildRank = 0;
    EXPECT_EQ(PlayerCaption(), Expected({White("Hero"), {14, "Knights Guildmaster", 180, 180, 180},
                                         {28, "Traveller", 30, 200, 30}}));
    game->guildRank = 4;
    EXPECT_EQ(PlayerCaption(), Expected({White("Hero"), {14, "Knights Guildsman", 180, 180, 180},
                                         {28, "Traveller", 30, 200, 30}}));
    // The guild name is still "Knights" here, so it is the rank of -1 alone that removes the line
    // and moves the side line back up.
    game->guildRank = -1;
    EXPECT_EQ(PlayerCaption(), Expected({White("Hero"), {14, "Traveller", 30, 200, 30}}));
    EXPECT_TRUE(Sent().empty());  // the own guild is never asked for
}

TEST_F(CaptionTest, StrangerIsAskedForOnceAndTheAnswerShowsNextFrame) {
    ResetCache();
    GiveSide(0, 1, 1);
    // After the reset the other entries are all at time 0. Raising entry 0 to 10 leaves entry 1 as
    // the lowest index among the oldest, so the question must name index 1 instead of the default
    // 0.
    game->guildNameCache[0].time = 10;  // entry 1 is the oldest
    game->guildNameCache[1].time = 0;
    Character("Aldo", 321);
    const std::vector<Line> bare = {White("Aldo"), {14, "Traveller", 50, 50, 255}};
    EXPECT_EQ(PlayerCaption(), Expected(bare));
    // The drawing itself sent the question. Reading the requests also empties the list, which the
    // later checks for no further question depend on.
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_COMMAND);
    EXPECT_EQ(sent[0].command, CMD_GUILD_NAME_QUERY);
    EXPECT_EQ(sent[0].Value(1), 0);
    EXPECT_EQ(sent[0].Value(2), 321);
    // The third value is the cache index. The answer carries it back, and that is how the guild
    // reaches the right entry without naming the character.
    EXPECT_EQ(sent[0].Value(3), 1);
    EXPECT_EQ(sent[0].Value(4), 0);
    EXPECT_STREQ(game->guildNameCache[1].charName, "Aldo");
    EXPECT_EQ(game->guildNameCache[1].rank, -1);

    // Unanswered: nothing drawn and nothing asked again.
    game->gameFrameTime = 5100;
    EXPECT_EQ(PlayerCaption(), Expected(bare));
    EXPECT_TRUE(Sent().empty());

    // Rank 3 reads Guildsman, as rank 4 does for the own guild, and the underscore in the sent
    // guild text is drawn as a space.
    AnswerGuild(1, 3, "Grey_Wolves");
    game->gameFrameTime = 5200;
    EXPECT_EQ(PlayerCaption(), Expected({White("Aldo"), {14, "Grey Wolves Guildsman", 180, 180, 180},
                                         {28, "Traveller", 50, 50, 255}}));
    EXPECT_EQ(game->guildNameCache[1].time, 5200u);
    AnswerGuild(1, 0, "Grey_Wolves");
    EXPECT_EQ(PlayerCaption(), Expected({White("Aldo"), {14, "Grey Wolves Guildmaster", 180, 180, 180},
                                         {28, "Traveller", 50, 50, 255}}));
    EXPECT_TRUE(Sent().empty());
}

// The question held back while a teleport is pending is asked on a later frame, and its answer
// shows the guild line.
TEST_F(CaptionTest, AGuildQuestionHeldBackIsAskedAgain) {
    ResetCache();
    GiveSide(0, 1, 1);
    Character("Aldo", 321);
    const std::vector<Line> bare = {White("Aldo"), {14, "Traveller", 50, 50, 255}};
    // While this is set the caption is drawn but no question leaves. The entry must not count as
    // asked in that state, or the drawing at 5100 would stay silent and the guild would never
    // appear.
    game->teleportPending = 1;
    EXPECT_EQ(PlayerCaption(), Expected(bare));
    EXPECT_TRUE(Sent().empty());
    game->teleportPending = 0;
    game->gameFrameTime = 5100;
    EXPECT_EQ(PlayerCaption(), Expected(bare));
    const std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_GUILD_NAME_QUERY);
    EXPECT_EQ(sent[0].Value(2), 321);
    const int index = sent[0].Value(3);
    // The index comes from the request and is not assumed, so its range is checked with assertions
    // that stop the test before it is used to address a cache entry.
    ASSERT_GE(index, 0);
    ASSERT_LT(index, MAX_GUILD_NAME_CACHE);
    AnswerGuild(index, 3, "Grey_Wolves");
    game->gameFrameTime = 5200;
    EXPECT_EQ(PlayerCaption(), Expected({White("Aldo"), {14, "Grey Wolves Guildsman", 180, 180, 180},
                                         {28, "Traveller", 50, 50, 255}}));
}

TEST_F(CaptionTest, CharacterWithoutGuildIsForgottenFirst) {
    ResetCache();
    GiveSide(0, 1, 1);
    Character("Aldo", 321);
    PlayerCaption();
    ASSERT_EQ(Sent().size(), 1u);
    AnswerGuild(0, -1, "NONE");
    game->gameFrameTime = 6000;
    EXPECT_EQ(PlayerCaption(), Expected({White("Aldo"), {14, "Traveller", 50, 50, 255}}));
    // A known character without a guild is drawn at 6000, yet the entry's time goes to 0 instead
    // of 6000. That makes it the first to be replaced, while the empty request list shows that it
    // is not asked about again.
    EXPECT_EQ(game->guildNameCache[0].time, 0u);
    EXPECT_TRUE(Sent().empty());
    // Its entry is the one the next stranger takes.
    for (int i = 1; i < MAX_GUILD_NAME_CACHE; ++i) game->guildNameCache[i].time = 1;
    Character("Bruna", 322);
    PlayerCaption();
    const std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Value(3), 0);
    EXPECT_STREQ(game->guildNameCache[0].charName, "Bruna");
}

TEST_F(CaptionTest, NoGuildQuestionForAnEnemyInWar) {
    ResetCache();
    GiveSide(1, 1, 0);
    game->crusadeMode = 1;
    Character("Aldo", 42, STATUS_CITIZEN);  // the other town
    EXPECT_EQ(PlayerCaption(), Expected({White("42"), {14, "Kessra Combatant", 255, 0, 0}}));
    EXPECT_TRUE(Sent().empty());
    // A lookup that missed would have written "Aldo" into entry 0, so the empty name shows that
    // the cache was not consulted for this character at all.
    EXPECT_STREQ(game->guildNameCache[0].charName, "");
}

TEST_F(CaptionTest, GuildCacheLookupAndReuse) {
    ResetCache();
    struct Entry {
        int index;
        uint32_t time;
        const char* name;
    };
    // Gives the unused entries times from 1000 upwards: newer than the 200 and 300 set below, so
    // they are not picked first, and older than the current time of 9000.
    for (int i = 0; i < MAX_GUILD_NAME_CACHE; ++i) game->guildNameCache[i].time = 1000 + static_cast<uint32_t>(i);
    // Entries 20 and 40 share time 200 to test the tie. Dara's 4000000000 is beyond the signed
    // 32-bit range, and the hit must still bring it down to 9000.
    const Entry filled[] = {{7, 300, "Aldo"}, {20, 200, "Bruna"}, {40, 200, "Cato"}, {60, 4000000000u, "Dara"}};
    for (const Entry& e : filled) {
        game->guildNameCache[e.index].time = e.time;
        std::strcpy(game->guildNameCache[e.index].charName, e.name);
        std::strcpy(game->guildNameCache[e.index].guildName, "G");
    }
    int index = -1;
    game->gameFrameTime = 9000;
    // A hit, compared on the first 10 characters, refreshes its time.
    EXPECT_EQ(game->FindGuildNameEntry("Dara", &index), 1);
    EXPECT_EQ(index, 60);
    EXPECT_EQ(game->guildNameCache[60].time, 9000u);
    std::strcpy(game->guildNameCache[50].charName, "Longername");
    EXPECT_EQ(game->FindGuildNameEntry("LongernameX", &index), 1);
    EXPECT_EQ(index, 50);
    // Misses re-use the oldest entry, the lowest index among equals.
    EXPECT_EQ(game->FindGuildNameEntry("Ezra", &index), 0);
    EXPECT_EQ(index, 20);
    EXPECT_STREQ(game->guildNameCache[20].charName, "Ezra");
    // The old guild text "G" has to go together with the old name, or the new character would be
    // shown with the previous one's guild.
    EXPECT_STREQ(game->guildNameCache[20].guildName, "");
    EXPECT_EQ(game->guildNameCache[20].rank, -1);
    EXPECT_EQ(game->guildNameCache[20].time, 9000u);
    // Entry 20 now stands at 9000, so the next miss takes 40, still at 200, and the one after it
    // takes 7 at 300.
    EXPECT_EQ(game->FindGuildNameEntry("Fenna", &index), 0);
    EXPECT_EQ(index, 40);
    EXPECT_EQ(game->FindGuildNameEntry("Gwyn", &index), 0);
    EXPECT_EQ(index, 7);
    // A name of more than 10 characters is kept to its 10.
    EXPECT_EQ(game->FindGuildNameEntry("Hildegardis", &index), 0);
    EXPECT_STREQ(game->guildNameCache[index].charName, "Hildegardi");
}

TEST_F(CaptionTest, WorldPassCaptionsTheFigureUnderTheCursor) {
    // With pivot and view at zero, a cell's screen position is its index times 32, so cell (10, 8)
    // lies at (320, 256), the point used below.
    game->mapData->pivotX = game->mapData->pivotY = 0;
    game->viewX = game->viewY = 0;
    const int slot = SPR_MONSTER + 56 * TYPE_ORC + 4;  // standing, facing direction 5
    PutSprite(slot, 8, 6, 6);
    CTile& cell = *game->mapData->WindowCell(10, 8);
    cell.ownerId = 12000;
    cell.ownerType = TYPE_ORC;
    cell.ownerDir = 5;
    cell.ownerStatus = STATUS_CRIMINAL;
    std::strcpy(cell.ownerName, "m1");
    const int cx = 320, cy = 256;
    auto pass = [&](int mouseX, int mouseY) {
        FillBack(0);
        game->DrawWorldObjects(0, 0, 0, 0, 0, 0, static_cast<int16_t>(mouseX), static_cast<int16_t>(mouseY));
        // The crop starts 8 pixels to the right of the figure, whose sprite is only 6 wide. The
        // figure itself is therefore left out, and without a caption the area is entirely black.
        return Capture(cx + 8, cy, cx + 200, cy + 30);
    };
    const std::vector<uint16_t> away = pass(600, 500);
    const std::vector<uint16_t> over = pass(cx + 2, cy + 2);
    EXPECT_EQ(game->focusCellX, 10);
    FillBack(0);
    game->DrawUiTextShadowed(cx, cy, "Orc", 255, 255, 255);
    game->DrawUiTextShadowed(cx, cy + 14, "(Enemy)", 255, 0, 0);
    EXPECT_EQ(over, Capture(cx + 8, cy, cx + 200, cy + 30));
    EXPECT_EQ(away, std::vector<uint16_t>(away.size(), 0));  // no caption without the cursor
}

}  // namespace
