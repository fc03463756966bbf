// Where an item that enters the bag lies in the bag window: the server gives it a place no other
// shown item covers and tells the client, whatever way it came in, and keeps that place over the
// one the client chose by its own rule.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "core/message_ids.h"
#include "demo_maps.h"
#include "peer/world/world.h"
#include "world/notify_ids.h"
#include "world_session_fixture.h"

namespace {

class WorldBagPlaces : public worldtest::WorldSessionTest {
protected:
    // Beside the keeper of a spot of the town.
    void Beside(const char* spot) {
        const tools::DemoSpot& at = *tools::FindDemoWorldMap("torvale")->Spot(spot);
        ASSERT_TRUE(w.MovePlayer("Hero", "torvale", at.x + 1, at.y + 1));
    }
    world::Bag& Bag() { return Hero().character.bag; }
    // The first slot holding an item of that name; an empty name finds the first empty slot.
    int Slot(const std::string& name) {
        for (int k = 0; k < world::kBagSlots; ++k) {
            const auto& item = Bag()[static_cast<size_t>(k)];
            if (name.empty() ? !item : item && item->name == name) return k;
        }
        return -1;
    }
    // The places of the last bag-positions notice, or an empty list when none was sent.
    std::vector<std::pair<int, int>> SentPlaces() const {
        for (auto m = sent.rbegin(); m != sent.rend(); ++m) {
            if (m->size() < 6 + 4 * world::kBagSlots || !worldtest::IsNote(*m, NOTE_BAG_POSITIONS)) continue;
            std::vector<std::pair<int, int>> out;
            for (int k = 0; k < world::kBagSlots; ++k) {
                const uint8_t* p = m->data() + 6 + 4 * k;
                out.push_back({static_cast<int16_t>(p[0] | p[1] << 8), static_cast<int16_t>(p[2] | p[3] << 8)});
            }
            return out;
        }
        return {};
    }
    void ReportPlace(int slot, int x, int y) {
        Handle(world::MessageBuilder(MSG_ITEM_POSITION, 0)
                   .U8(static_cast<uint32_t>(slot))
                   .U16(static_cast<uint32_t>(x))
                   .U16(static_cast<uint32_t>(y))
                   .Take());
    }
    // No other item shown in the bag lies within a picture's reach of the item in slot.
    void ExpectUncovered(int slot, const char* how) {
        const world::Item& item = *Bag()[static_cast<size_t>(slot)];
        for (int k = 0; k < world::kBagSlots; ++k) {
            const auto& other = Bag()[static_cast<size_t>(k)];
            if (k == slot || !other || other->worn) continue;
            EXPECT_FALSE(std::abs(other->bagX - item.bagX) < 32 && std::abs(other->bagY - item.bagY) < 26)
                << how << ": " << item.name << " at " << item.bagX << "," << item.bagY << " lies on " << other->name
                << " at " << other->bagX << "," << other->bagY;
        }
    }
};

TEST_F(WorldBagPlaces, AnArrivalGetsAFreePlaceAndTheClientsOwnChoiceIsNotKept) {
    const int kept = Slot("Bread");
    ASSERT_GE(kept, 0);
    struct Case {
        const char* how;
        const char* keeper;
        world::Bytes request;
    } cases[] = {
        {"taken out of the warehouse", "warehouse", world::MessageBuilder(MSG_WAREHOUSE_WITHDRAW, 0).U8(0).Take()},
        {"bought", "shop", Command(CMD_BUY_ITEM, 0, 1, 0, 0, "Bread")},
    };
    for (const Case& c : cases) {
        Beside(c.keeper);
        Hero().character.warehouse.assign(1, world::Item{"Bread", 1, 1, false});
        Hero().character.warehouse[0].bagX = Bag()[static_cast<size_t>(kept)]->bagX;  // where it lay when stored
        Hero().character.warehouse[0].bagY = Bag()[static_cast<size_t>(kept)]->bagY;
        const int slot = Slot("");  // the first empty slot, which the arrival takes
        ASSERT_GE(slot, 0);
        sent.clear();
        Handle(c.request);
        ASSERT_TRUE(Bag()[static_cast<size_t>(slot)] && Bag()[static_cast<size_t>(slot)]->name == "Bread")
            << c.how << ": " << (log.empty() ? "" : log.back());
        world::Item& item = *Bag()[static_cast<size_t>(slot)];
        ExpectUncovered(slot, c.how);
        const auto places = SentPlaces();
        ASSERT_EQ(places.size(), static_cast<size_t>(world::kBagSlots)) << c.how;
        EXPECT_EQ(places[static_cast<size_t>(slot)], std::make_pair(item.bagX, item.bagY)) << c.how;
        // The client's report of the place it chose (over the other bread) comes next and is passed
        // over; a move the player makes afterwards is kept.
        const int x = item.bagX, y = item.bagY;
        ReportPlace(slot, Bag()[static_cast<size_t>(kept)]->bagX + 1, Bag()[static_cast<size_t>(kept)]->bagY + 1);
        EXPECT_EQ(std::make_pair(item.bagX, item.bagY), std::make_pair(x, y)) << c.how;
        ReportPlace(slot, 150, 80);
        EXPECT_EQ(std::make_pair(item.bagX, item.bagY), std::make_pair(150, 80)) << c.how;
        Bag()[static_cast<size_t>(slot)].reset();
    }
}

TEST(WorldBagPlace, AFreePlaceIsOneNoItemCoversElseTheOneFarthestFromThemAll) {
    world::Bag bag;
    int x = -1, y = -1;
    EXPECT_TRUE(world::FreeBagPlace(bag, 0, &x, &y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, -6));
    // Worn items and the item itself do not count; one lying between places covers the nearest.
    bag[0] = world::Item{"Dagger", 1, 300, true};
    bag[0]->bagX = 0, bag[0]->bagY = -6;
    bag[1] = world::Item{"Bread", 1, 1, false};
    bag[1]->bagX = 0, bag[1]->bagY = -6;
    EXPECT_TRUE(world::FreeBagPlace(bag, 1, &x, &y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, -6));
    bag[2] = world::Item{"Apple", 1, 1, false};
    bag[2]->bagX = 20, bag[2]->bagY = 0;
    EXPECT_TRUE(world::FreeBagPlace(bag, 3, &x, &y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(84, -6));
    // Every place taken: the one whose nearest item is farthest.
    for (int k = 0; k < 20; ++k) {
        bag[static_cast<size_t>(10 + k)] = world::Item{"Arrow", 1, 1, false};
        bag[static_cast<size_t>(10 + k)]->bagX = 42 * (k % 5) + (k == 13 ? 20 : 0);
        bag[static_cast<size_t>(10 + k)]->bagY = -6 + 33 * (k / 5);
    }
    EXPECT_FALSE(world::FreeBagPlace(bag, 40, &x, &y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(126, 60));
}

}  // namespace
