// The reader that takes the server's messages apart by their layouts: a message laid out right
// passes, and each kind of misplaced field is named (a value out of range, a field past the end,
// bytes beyond the layout, a name not NUL-padded, an id or sub-type the client does not handle).
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "kit/server_fields.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A message laid out by hand, byte by byte.
struct Wire {
    Bytes b;
    Wire(uint32_t id, uint16_t command) { U32(id).U16(command); }
    Wire& U8(uint32_t v) { return b.push_back(static_cast<uint8_t>(v)), *this; }
    Wire& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    Wire& U32(uint32_t v) { return U16(v).U16(v >> 16); }
    Wire& Zeros(int n) {
        while (n-- > 0) U8(0);
        return *this;
    }
    Wire& Chars(const std::string& s, int width) {
        for (int i = 0; i < width; ++i) U8(i < static_cast<int>(s.size()) ? static_cast<uint8_t>(s[i]) : 0);
        return *this;
    }
};

// A player profile with the given carrying-capacity value at +122.
Bytes Profile(int capacity) {
    Wire w(0x0FA40000, 0);
    w.U32(40).U32(12).U32(30).Zeros(8).U32(3);                      // hp, mp, sp, unused, level
    for (int s = 0; s < 6; ++s) w.U32(10);                          // six stats
    w.U16(3).Zeros(5).U32(100).U32(0).U32(0).U32(0);                // stat points, experience, kills, gold
    w.Chars("NONE", 10).Chars("NONE", 20).U32(0xFFFFFFFF).U8(0).U32(0);  // town, guild, rank, attacks, arena
    w.U16(200).U32(0).U16(static_cast<uint32_t>(capacity));
    return w.b;
}

bool Names(const std::vector<std::string>& faults, const std::string& part) {
    for (const std::string& f : faults)
        if (f.find(part) != std::string::npos) return true;
    return false;
}

TEST(ServerFields, AProfileHoldsItsCapacityPercentage) {
    EXPECT_EQ(Profile(100).size(), 124u);
    EXPECT_TRUE(kit::CheckServerMessage(Profile(100)).empty());
    EXPECT_TRUE(kit::CheckServerMessage(Profile(1000)).empty());
    // The load as a share of the limit is no capacity percentage.
    EXPECT_TRUE(Names(kit::CheckServerMessage(Profile(32)), "carrying-capacity percentage at +122 is 32"));
    Bytes longer = Profile(100);
    longer.push_back(0);
    EXPECT_TRUE(Names(kit::CheckServerMessage(longer), "is 125 bytes, its layout 124"));
}

TEST(ServerFields, NotificationsAreHeldToTheirLayouts) {
    struct Case {
        Bytes message;
        const char* fault;  // nullptr: none
    } cases[] = {
        {Wire(0x0FA314D0, 0x0B07).U32(40).U32(10).b, nullptr},
        {Wire(0x0FA314D0, 0x0B07).U32(40).U16(10).b, "mana points at +10 lies past the end"},
        {Wire(0x0FA314D0, 0x0B07).U32(40).U32(10).U8(0).b, "is 15 bytes, its layout 14"},
        {Wire(0x0FA314D0, 0x0B07).U32(0xFFFFFFFF).U32(10).b, "hit points at +6 is -1"},
        {Wire(0x0FA314D0, 0x0B25).U16(50).U32(3).U8(0).b, "bag slot at +6 is 50, outside 0..49"},
        {Wire(0x0FA314D0, 0x0B08).U8(0xFF).b, nullptr},  // no slot to free
        {Wire(0x0FA314D0, 0x0B34).Chars("Ayla", 10).b, nullptr},
        {Wire(0x0FA314D0, 0x0B34).Chars("Ay", 3).U8('x').Zeros(6).b, "name at +6 is not NUL-padded"},
        {Wire(0x0FA314D0, 0x0B37).Chars("Hello", 6).b, nullptr},
        {Wire(0x0FA314D0, 0x0B37).Chars("Hello", 5).b, "has no terminating NUL"},
        {Wire(0x0FA314D0, 0x0A0A).b, "not a notification the client handles"},
        // The fusion result's index is signed, as its handler reads it.
        {Wire(0x0FA314D0, 0x0BFD).U16(0xFFFF).U32(0).U32(0).U32(1).b, nullptr},
        {Wire(0x12345678, 0).b, "not a message id the client handles"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = kit::CheckServerMessage(c.message);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            EXPECT_TRUE(Names(faults, c.fault)) << c.fault << (faults.empty() ? " (no fault found)" : " got: " + faults.front());
        }
    }
}

TEST(ServerFields, ObjectMotionCarriesTheDamageOfAKillingBlow) {
    // Short form: id + 30000, direction, value 1, value 2, x, y, damage.
    const auto dying = [](int damage) { return Wire(0x0FA314D7, 10).U16(30000 + 10001).U8(3).U8(20).U8(0).U16(40).U16(41).U16(static_cast<uint32_t>(damage)).b; };
    EXPECT_TRUE(kit::CheckServerMessage(dying(14)).empty());
    EXPECT_TRUE(Names(kit::CheckServerMessage(dying(0)), "damage of the killing blow at +15 is 0"));
    // A miss (value 1 of 0) carries no damage; a blow that lands does.
    const auto damaged = [](int v1, int damage) { return Wire(0x0FA314D7, 6).U16(30000 + 10001).U8(3).U8(static_cast<uint32_t>(v1)).U8(0).Zeros(4).U16(static_cast<uint32_t>(damage)).b; };
    EXPECT_TRUE(kit::CheckServerMessage(damaged(0, 0)).empty());
    EXPECT_TRUE(kit::CheckServerMessage(damaged(5, 5)).empty());
    EXPECT_FALSE(kit::CheckServerMessage(damaged(5, 0)).empty());
    // A direction of 0 is none: no object faces it.
    EXPECT_TRUE(Names(kit::CheckServerMessage(Wire(0x0FA314D7, 0).U16(30000 + 10001).U8(0).b), "direction at +8 is 0"));
}

TEST(ServerFields, CellBlocksEndWithTheirLastEntry) {
    // An accepted step with one monster and one ground item in its block.
    const auto accepted = [](int count) {
        Wire w(0x0FA314D6, 0x03E9);
        w.U16(10).U16(12).U8(3).U8(1).U8(0).U32(40).U16(static_cast<uint32_t>(count));
        w.U16(2).U16(0).U8(1 | 4);                                           // a monster and an item on one cell
        w.U16(10005).U16(10).U8(5).U16(0).U32(0).Chars("Slime", 5);          // 16 bytes
        w.U16(6).U16(0).U8(0);
        return w.b;
    };
    EXPECT_TRUE(kit::CheckServerMessage(accepted(1)).empty());
    EXPECT_TRUE(Names(kit::CheckServerMessage(accepted(2)), "cell block ends before entry 1 of 2"));
    Bytes longer = accepted(1);
    longer.push_back(0);
    EXPECT_FALSE(kit::CheckServerMessage(longer).empty());
}

}  // namespace
