// The world's requests read as hostile input: every request of the world's request table, cut
// short or sent before the session is ready for it, is refused and changes nothing; padded with
// noise or with fields out of range it leaves the world whole; the log has one line per request
// and never the password.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "demo_maps.h"
#include "peer/world/world.h"
#include "world/notify_ids.h"
#include "world_session_fixture.h"

namespace {

class WorldRequests : public worldtest::WorldSessionTest {
protected:
    int BagItems() {
        int n = 0;
        for (const auto& item : Hero().character.bag) n += item ? 1 : 0;
        return n;
    }
    // What a refused request must leave as it was: the bag item by item, the gold, where the body
    // stands, the points, the warehouse, the party and the exchange.
    std::string Snapshot() {
        const world::Character& c = Hero().character;
        std::string out = c.map + " " + std::to_string(c.x) + "," + std::to_string(c.y);
        if (const world::Creature* body = w.FindCreature(Hero().body)) {
            out += " body " + std::to_string(body->x) + "," + std::to_string(body->y) + " dir " + std::to_string(body->dir) +
                   " look " + std::to_string(body->appr[1]) + (body->alive ? " alive" : " dead");
        }
        for (int v : {c.hp, c.mp, c.sp, c.level, c.experience, c.str, c.vit, c.dex, c.intel, c.mag, c.chr,
                      c.majesticPoints, c.rewardGold, c.quest})
            out += " " + std::to_string(v);
        out += " town " + c.town + " guild " + c.guild;
        for (size_t i = 0; i < c.bag.size(); ++i) {
            if (!c.bag[i]) continue;
            const world::Item& item = *c.bag[i];
            out += " [" + std::to_string(i) + " " + item.name + " x" + std::to_string(item.count) + " e" +
                   std::to_string(item.endurance) + (item.worn ? " worn" : "") + "]";
        }
        out += " warehouse " + std::to_string(c.warehouse.size());
        out += w.PartyOf("Hero") ? " party" : "";
        out += w.ExchangeOf("Hero") ? " exchange" : "";
        return out;
    }
    // The request of a route as the client lays it out, every byte after the head zero (bag slot 0,
    // counts 0, empty names), cut to the length.
    static world::Bytes Zeroed(const world::RequestRoute& route, int length) {
        world::MessageBuilder m(route.msgId, static_cast<uint16_t>(route.command == world::kAnyCommand ? 0 : route.command));
        world::Bytes bytes = m.Take();
        bytes.resize(static_cast<size_t>(length), 0);
        return bytes;
    }
    static std::string Name(const world::RequestRoute& route) {
        char name[40];
        std::snprintf(name, sizeof name, "request 0x%08X command %d", static_cast<unsigned>(route.msgId), route.command);
        return name;
    }
    bool LastLineRefuses() { return !log.empty() && log.back().find("not served") != std::string::npos; }
};

TEST_F(WorldRequests, EveryServedRequestCutShortIsRefusedAndChangesNothing) {
    // Beside the shopkeeper, so that a sale or a purchase would go through.
    const tools::DemoSpot& shop = *tools::FindDemoWorldMap(tools::kDemoTownName)->Spot("shop");
    ASSERT_TRUE(w.MovePlayer("Hero", tools::kDemoTownName, shop.x + 1, shop.y + 1));
    ASSERT_TRUE(Hero().character.bag[0].has_value());
    const std::string before = Snapshot();
    for (const world::RequestRoute& route : world::World::RequestTable()) {
        for (int length = 0; length < route.minLength; ++length) {
            sent.clear();
            Handle(Zeroed(route, length));
            ASSERT_TRUE(LastLineRefuses()) << Name(route) << " cut to " << length << ": " << log.back();
            ASSERT_EQ(Snapshot(), before) << Name(route) << " cut to " << length;
            // A motion is answered all the same, with nothing moved; anything else is not answered.
            if (route.msgId != MSG_MOTION) {
                EXPECT_TRUE(sent.empty()) << Name(route) << " cut to " << length;
            }
        }
    }
}

TEST_F(WorldRequests, EveryServedRequestWaitsForTheSessionStateItNeeds) {
    // A connection that has not entered the world, one that entered and has no map yet, and a
    // player whose body lies dead.
    w.Connected(2);
    w.Connected(3);
    const world::Bytes enter = EnterRequest(MSG_ENTER_WORLD, "Other", "demo", "pw");
    w.Handle(3, enter.data(), static_cast<int>(enter.size()));
    ASSERT_TRUE(w.FindSession("Other") && w.FindSession("Other")->entered && !w.FindSession("Other")->inWorld);
    Hero().character.hp = 0;
    w.Strike(Hero().body, 1000, 0, false);
    ASSERT_FALSE(w.FindCreature(Hero().body)->alive);
    const std::string before = Snapshot();
    int refused = 0;
    for (const world::RequestRoute& route : world::World::RequestTable()) {
        world::Bytes bytes = Zeroed(route, route.minLength);
        const struct {
            int connection;
            world::RequestNeeds lacks;
        } sessions[] = {{2, world::RequestNeeds::Entered}, {3, world::RequestNeeds::OnMap}, {1, world::RequestNeeds::Alive}};
        for (const auto& session : sessions) {
            if (route.needs < session.lacks) continue;
            w.Handle(session.connection, bytes.data(), static_cast<int>(bytes.size()));
            ASSERT_TRUE(LastLineRefuses()) << Name(route) << " on connection " << session.connection;
            ++refused;
        }
        ASSERT_EQ(Snapshot(), before) << Name(route);
    }
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(w.FindSession("Other")->inWorld);
}

TEST_F(WorldRequests, EveryServedRequestWithNoisyFieldsLeavesTheWorldWhole) {
    ASSERT_NE(w.FindSession("Hero"), nullptr);
    world::Random noise(99);
    std::vector<world::RequestRoute> routes = world::World::RequestTable();
    // And ids and commands nobody serves.
    routes.push_back({0x12345678u, world::kAnyCommand, 6, world::RequestNeeds::Connection, nullptr});
    routes.push_back({MSG_COMMAND, 0x0AFF, 57, world::RequestNeeds::Connection, nullptr});
    routes.push_back({MSG_MOTION, 0x00FF, 21, world::RequestNeeds::Connection, nullptr});
    for (const world::RequestRoute& route : routes) {
        for (int length = route.minLength; length <= route.minLength + 40; length += 5) {
            for (int round = 0; round < 8; ++round) {
                world::Bytes bytes = Zeroed(route, 6);
                while (static_cast<int>(bytes.size()) < length) bytes.push_back(static_cast<uint8_t>(noise.Below(256)));
                w.Handle(1, bytes.data(), static_cast<int>(bytes.size()));
            }
        }
        w.Tick();
    }
    // Still one player, on a map, on a cell of it.
    const world::Session* s = w.FindSession("Hero");
    ASSERT_NE(s, nullptr);
    const world::Creature* body = w.FindCreature(s->body);
    ASSERT_NE(body, nullptr);
    const world::MapState* map = w.FindMap(s->character.map);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->Inside(body->x, body->y));
    EXPECT_EQ(w.FindCreatureAt(s->character.map, body->x, body->y), body);
}

TEST_F(WorldRequests, SlotsAndNamesOutOfRangeAreRefusedAndChangeNothing) {
    const int items = BagItems();
    const world::Character before = Hero().character;
    const int slots[] = {-1, 50, 51, 1000, 0x7FFFFFFF};
    for (int slot : slots) {
        for (uint16_t command : {CMD_USE_ITEM, CMD_EQUIP_ITEM, CMD_RELEASE_ITEM, CMD_ITEM_DROP, CMD_SELL_QUERY,
                                 CMD_SELL_CONFIRM, CMD_REPAIR_QUERY, CMD_REPAIR_CONFIRM}) {
            Handle(Command(command, 0, slot, 1, 0, "Dagger"));
        }
        Handle(Command(CMD_GIVE_ITEM, slot & 0xFF, 1, 0, 0, "Dagger"));
    }
    Handle(Command(CMD_BUY_ITEM, 0, 1, 0, 0, "NoSuchThing"));
    Handle(Command(CMD_LEARN_SPELL, 0, 0, 0, 0, "NoSuchSpell"));
    Handle(Command(CMD_CAST_SPELL, 0, 5, 5, 100 + 99));
    Handle(Command(CMD_CAST_SPELL, 0, -5, 99999, -1));
    EXPECT_EQ(BagItems(), items);
    EXPECT_EQ(Hero().character.mp, before.mp);
    EXPECT_EQ(Hero().character.spells, before.spells);
    // Buying away from every keeper is refused too.
    Handle(Command(CMD_BUY_ITEM, 0, 1, 0, 0, "RedPotion"));
    EXPECT_EQ(BagItems(), items);
}

// The client's sale or repair window waits, unclosable, for the outcome of its confirmation: a
// confirmation refused, for an item gone or by a player who died meanwhile, still ends that wait.
TEST_F(WorldRequests, RefusedSaleAndRepairConfirmationsStillEndTheClientsWait) {
    auto closesTheWindow = [&] {
        for (const world::Bytes& m : sent)
            if (worldtest::IsNote(m, NOTE_CLOSE_TRADE_CONFIRM)) return true;
        return false;
    };
    ASSERT_FALSE(Hero().character.bag[40].has_value());
    for (uint16_t command : {CMD_SELL_CONFIRM, CMD_REPAIR_CONFIRM}) {
        sent.clear();
        Handle(Command(command, 0, 40, 1, 0, "Dagger"));
        EXPECT_TRUE(closesTheWindow()) << command;
        bool said = false;
        for (const std::string& line : log) said = said || line.find("nothing lies in that bag slot") != std::string::npos;
        EXPECT_TRUE(said) << command;
        log.clear();
    }
    ASSERT_TRUE(Hero().character.bag[0].has_value());
    Hero().character.hp = 0;
    w.Strike(Hero().body, 1000, 0, false);
    ASSERT_FALSE(w.FindCreature(Hero().body)->alive);
    for (uint16_t command : {CMD_SELL_CONFIRM, CMD_REPAIR_CONFIRM}) {
        sent.clear();
        Handle(Command(command, 0, 0, 1, 0, Hero().character.bag[0]->name));
        EXPECT_TRUE(closesTheWindow()) << command;
    }
}

TEST_F(WorldRequests, TheLogHasALinePerRequestAndNoPassword) {
    ASSERT_FALSE(log.empty());
    for (const std::string& line : log) EXPECT_EQ(line.find("secretpw"), std::string::npos) << line;
    const size_t lines = log.size();
    world::MessageBuilder keepalive(MSG_KEEPALIVE, 0);
    keepalive.U32(1);
    Handle(keepalive.Take());
    EXPECT_EQ(log.size(), lines + 1);
    // A second connection for a character already in the world is refused.
    w.Connected(2);
    const world::Bytes enter = EnterRequest(MSG_ENTER_WORLD, "Hero", "demo", "secretpw");
    sent.clear();
    w.Handle(2, enter.data(), static_cast<int>(enter.size()));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][4] | sent[0][5] << 8, MSGTYPE_REJECT);
}

}  // namespace

namespace {

// The price of a sale is held to the range of gold a bag may hold, however large the stack.
TEST_F(WorldRequests, TheQuoteForAHugeStackStaysInRange) {
    const tools::DemoSpot& shop = *tools::FindDemoWorldMap(tools::kDemoTownName)->Spot("shop");
    ASSERT_TRUE(w.MovePlayer("Hero", tools::kDemoTownName, shop.x + 1, shop.y + 1));
    const int slot = w.PutInBag("Hero", world::Item{"StoneOfTessik", world::kMaxAmount, 1, false});
    ASSERT_GE(slot, 0);
    sent.clear();
    Handle(Command(CMD_SELL_QUERY, 0, slot, 0, world::kMaxAmount, "StoneOfTessik"));
    const world::Bytes* quote = nullptr;
    for (const world::Bytes& m : sent)
        if (m.size() >= 22 && worldtest::IsNote(m, NOTE_SELL_QUOTE)) quote = &m;
    ASSERT_NE(quote, nullptr);
    const uint32_t price = (*quote)[14] | (*quote)[15] << 8 | (*quote)[16] << 16 | static_cast<uint32_t>((*quote)[17]) << 24;
    EXPECT_EQ(price, static_cast<uint32_t>(world::kMaxAmount));
}

}  // namespace
