// The in-game interface operations the world and core code call: dialog order, guild notices,
// guild-hall replies and the top banner.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "kit/game_fixture.h"

namespace {

using InterfaceServicesTest = qvtest::GameTest;

// Opens dialogs 2 and 3, raises 2 again, then closes both, reading the result back through
// GetTopDialog, the dialogOrder array and each box's own fields. With nothing open GetTopDialog
// gives 0.
TEST_F(InterfaceServicesTest, OpeningBringsToTopAndClosingRemoves) {
    CGame& g = MakeGame();
    g.OpenDialog(2, 0, 0, 0, nullptr);
    g.OpenDialog(3, 5, 0, 0, "target");
    g.OpenDialog(2, 9, 0, 0, nullptr);  // already open: only brought to the top
    EXPECT_EQ(g.GetTopDialog(), 2);
    EXPECT_EQ(g.dialogs[2].mode, 0);
    EXPECT_EQ(g.dialogs[3].mode, 0);  // the spell book keeps its mode when opened
    EXPECT_STREQ(g.dialogs[3].text, "target");
    // The order runs from bottom to top. Opening 2, then 3, then 2 again moves 2 behind 3, so
    // entry 0 is 3 and entry 1 is 2.
    EXPECT_EQ(g.dialogOrder[0], 3);
    EXPECT_EQ(g.dialogOrder[1], 2);
    g.CloseDialog(2);
    EXPECT_EQ(g.GetTopDialog(), 3);
    EXPECT_EQ(g.dialogEnabled[2], 0);
    g.CloseDialog(2);  // closing a closed dialog changes nothing
    g.CloseDialog(3);
    EXPECT_EQ(g.GetTopDialog(), 0);
    // Ids 0, 61 and -4 leave the top at 0, the same answer as with no dialog open.
    g.OpenDialog(0, 0, 0, 0, nullptr);
    g.OpenDialog(61, 0, 0, 0, nullptr);
    g.OpenDialog(-4, 0, 0, 0, nullptr);
    EXPECT_EQ(g.GetTopDialog(), 0);

    // A text longer than the field is cut: of the 300 characters, one fewer than the field's size
    // is kept, which leaves room for the terminator.
    std::string longText(300, 'x');
    g.OpenDialog(4, 0, 0, 0, longText.c_str());
    EXPECT_EQ(std::strlen(g.dialogs[4].text), sizeof g.dialogs[4].text - 1);
}

// An entry counts as free while its kind is 0, so setting kind by hand is enough to occupy one.
TEST_F(InterfaceServicesTest, GuildEventsFillTheFirstFreeEntry) {
    CGame& g = MakeGame();
    // The record holds 23 letters and a terminator, but the entry keeps only the first 20, up to
    // "t", and ends the name there.
    char record[24] = "abcdefghijklmnopqrstuvw";
    g.QueueGuildEvent(record, 3);
    EXPECT_EQ(g.guildRequests[0].kind, 3);
    EXPECT_EQ(std::string(g.guildRequests[0].name), "abcdefghijklmnopqrst");
    g.guildRequests[1].kind = 1;
    char second[20] = "second";
    g.QueueGuildEvent(second, 7);
    EXPECT_EQ(g.guildRequests[2].kind, 7);
    // With no entry at 0 the event is dropped. Had an entry been overwritten, its kind would read
    // 5 instead of 2.
    for (CGuildRequest& r : g.guildRequests) r.kind = 2;
    g.QueueGuildEvent(record, 5);  // no free entry
    for (CGuildRequest& r : g.guildRequests) EXPECT_EQ(r.kind, 2);
}

// Each reply carries a 16-bit command after four leading bytes. The command decides how the guild
// rank, the guild name and the mode of dialog 7 change.
TEST_F(InterfaceServicesTest, GuildHallReplies) {
    CGame& g = MakeGame();
    auto payload = [](uint16_t command) {
        std::string p = std::string("\x09\x42\xC9\x0F", 4);
        // The low byte goes first, so 0x0F14 is appended as 0x14, 0x0F and the payload is 6 bytes
        // long.
        p += static_cast<char>(command & 0xFF);
        p += static_cast<char>(command >> 8);
        return p;
    };
    std::string confirm = payload(0x0F14), reject = payload(0x0F15), other = payload(0x0001);
    auto bytes = [](const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); };
    // Starts from a rank that neither reply sets, so the 0 after the confirmation must come from
    // the handler.
    g.guildRank = 5;
    g.OnGuildCreateReply(bytes(confirm), 6);
    EXPECT_EQ(g.guildRank, 0);
    EXPECT_EQ(g.dialogs[7].mode, 3);
    g.OnGuildCreateReply(bytes(reject), 6);
    EXPECT_EQ(g.guildRank, -1);
    EXPECT_EQ(g.dialogs[7].mode, 4);
    g.OnGuildCreateReply(bytes(other), 6);
    g.OnGuildCreateReply(bytes(confirm), 5);  // too short to hold the command
    EXPECT_EQ(g.dialogs[7].mode, 4);

    std::strcpy(g.guildName, "Wardens");
    g.guildRank = 0;
    g.OnGuildDisbandReply(bytes(reject), 6);
    EXPECT_EQ(g.dialogs[7].mode, 8);
    EXPECT_STREQ(g.guildName, "Wardens");
    g.OnGuildDisbandReply(bytes(confirm), 6);
    EXPECT_EQ(g.dialogs[7].mode, 7);
    EXPECT_EQ(g.guildRank, -1);
    // The whole array is checked, not just its first byte, so no letters of the old name may
    // remain behind a terminator.
    for (char c : g.guildName) EXPECT_EQ(c, 0);
}

TEST_F(InterfaceServicesTest, TopBannerHoldsSixtyFourBytesAndExpires) {
    CGame& g = MakeGame();
    g.frameTime = 1000;
    std::string text(96, 'b');
    g.ShowTopBanner(text.c_str(), 5);
    EXPECT_EQ(std::strlen(g.topMessage), 63u);
    // Five seconds from 1000 end at 6000. The banner is still held at that exact time and is
    // cleared by the first draw after it, at 6001.
    g.frameTime = 6000;
    g.DrawTopBanner();
    EXPECT_NE(g.topMessage[0], 0);
    g.frameTime = 6001;
    g.DrawTopBanner();
    EXPECT_EQ(g.topMessage[0], 0);
}

TEST(TintOffsets, TableAndUnknownIndices) {
    struct Case {
        int index, r, g, b;
    } cases[] = {{0, 14, -5, -5}, {2, 22, 13, -10}, {7, -6, -6, -6}, {13, 3, 3, 25}, {15, 6, 8, 0}};
    for (const Case& c : cases) {
        int r = 99, g = 99, b = 99;
        GetTintOffsets(c.index, &r, &g, &b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
    // Indices outside the table must leave the outputs untouched. The three different start values
    // show a write to any one of them.
    for (int bad : {-1, 16, 1000}) {
        int r = 99, g = 98, b = 97;
        GetTintOffsets(bad, &r, &g, &b);
        EXPECT_EQ(r, 99);
        EXPECT_EQ(g, 98);
        EXPECT_EQ(b, 97);
    }
}

}  // namespace
