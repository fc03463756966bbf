// The world's requests read as hostile input: every request it serves, cut short, padded with
// noise or with fields out of range, leaves the world whole; refusals change nothing; the log has
// one line per request and never the password.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "peer/world/world.h"
#include "world_session_fixture.h"

namespace {

class WorldRequests : public worldtest::WorldSessionTest {
protected:
    int BagItems() {
        int n = 0;
        for (const auto& item : Hero().character.bag) n += item ? 1 : 0;
        return n;
    }
};

TEST_F(WorldRequests, EveryServedRequestCutShortOrNoisyLeavesTheWorldWhole) {
    ASSERT_NE(w.FindSession("Hero"), nullptr);
    const uint32_t ids[] = {MSG_MOTION, MSG_COMMAND, MSG_CHAT, MSG_TELEPORT_REQUEST, MSG_STAT_POINTS, MSG_RESTART,
                            MSG_WAREHOUSE_WITHDRAW, MSG_OBJECT_DATA_REQUEST, MSG_NEWS_REQUEST, MSG_ITEM_POSITION,
                            MSG_MAP_ENTRY_REQUEST, MSG_GUILD_CREATE, MSG_GUILD_DISBAND, MSG_ARENA_BOOKING,
                            MSG_ENTER_WORLD, 0x12345678u};
    world::Random noise(99);
    for (uint32_t id : ids) {
        for (int length = 0; length <= 80; length += 3) {
            for (int command = 0; command < 0x0A80; command += length % 2 ? 0x0A0B : 1 + 0x0A00 * (command == 0)) {
                world::MessageBuilder m(id, static_cast<uint16_t>(command));
                while (static_cast<int>(m.Size()) < length) m.U8(static_cast<uint32_t>(noise.Below(256)));
                world::Bytes bytes = m.Take();
                bytes.resize(static_cast<size_t>(length));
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
