// Requests that carry an amount: the amount asked is served whole or refused with a line that says
// why, and a refusal leaves the bag and the gold as they were.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "demo_maps.h"
#include "peer/world/world.h"
#include "world/notify_ids.h"
#include "world_session_fixture.h"

namespace {

class WorldAmounts : public worldtest::WorldSessionTest {
protected:
    void SetUp() override {
        WorldSessionTest::SetUp();
        // Beside the shop keeper and the warehouse keeper of the town.
        const tools::DemoSpot& shop = *tools::FindDemoWorldMap("torvale")->Spot("shop");
        ASSERT_TRUE(w.MovePlayer("Hero", "torvale", shop.x + 1, shop.y + 1));
    }
    int Slot(const std::string& name) {
        for (size_t k = 0; k < Hero().character.bag.size(); ++k)
            if (Hero().character.bag[k] && Hero().character.bag[k]->name == name) return static_cast<int>(k);
        return -1;
    }
    int Count(const std::string& name) {
        int n = 0;
        for (const auto& item : Hero().character.bag) n += item && item->name == name ? item->count : 0;
        return n;
    }
    // The server texts sent since the last clear, '_' read as a space.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const world::Bytes& m : sent) {
            if (m.size() < 7 || !worldtest::IsNote(m, NOTE_SERVER_TEXT)) continue;
            std::string line(reinterpret_cast<const char*>(m.data() + 6));
            for (char& c : line) c = c == '_' ? ' ' : c;
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(WorldAmounts, AnAmountIsServedWholeOrRefusedAloud) {
    // Twelve arrows: a stack in one slot, at twelve prices.
    const int start = Count("Gold");
    Handle(Command(CMD_BUY_ITEM, 0, 12, 0, 0, "Arrow"));
    ASSERT_EQ(Count("Arrow"), 12);
    const int gold = Count("Gold");
    EXPECT_LT(gold, start);
    const int arrows = Slot("Arrow");
    struct Case {
        const char* what;
        world::Bytes request;
        const char* line;
    } cases[] = {
        {"no potions", Command(CMD_BUY_ITEM, 0, 0, 0, 0, "RedPotion"), "No one sells 0 at once."},
        {"more than the bag holds", Command(CMD_BUY_ITEM, 0, 51, 0, 0, "RedPotion"), "No one sells 51 at once."},
        {"more arrows dropped than held", Command(CMD_ITEM_DROP, 0, arrows, 13, 0, "Arrow"), "You cannot drop 13 of 12."},
        {"no arrow dropped", Command(CMD_ITEM_DROP, 0, arrows, 0, 0, "Arrow"), "You cannot drop 0 of 12."},
        {"more arrows sold than held", Command(CMD_SELL_QUERY, 0, arrows, 15, 20, "Arrow"), "You cannot sell 20 of 12."},
        {"a deposit of more than held", Command(CMD_GIVE_ITEM, arrows, 30, 0, 0, "Arrow"), "You cannot store 30 of 12."},
        {"a drop from an empty slot", Command(CMD_ITEM_DROP, 0, 49, 1, 0, "Arrow"), "Nothing lies in that bag slot."},
    };
    for (const Case& c : cases) {
        sent.clear();
        Handle(c.request);
        EXPECT_EQ(Lines(), std::vector<std::string>{c.line}) << c.what;
        EXPECT_EQ(Count("Gold"), gold) << c.what;
        EXPECT_EQ(Count("Arrow"), 12) << c.what;
        EXPECT_EQ(Count("RedPotion"), 5) << c.what;
    }
    // Three potions that do not stack: three bag slots, three prices.
    sent.clear();
    Handle(Command(CMD_BUY_ITEM, 0, 3, 0, 0, "RedPotion"));
    EXPECT_EQ(Count("RedPotion"), 8);
    EXPECT_EQ(Count("Gold"), gold - 30);
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
