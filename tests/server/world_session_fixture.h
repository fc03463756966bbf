// One player, "Hero", in a world of its own: requests laid out as the client lays them out go
// straight to the world, and what it sends and logs is kept.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "peer/world/world.h"
#include "kit/server_fields.h"

namespace worldtest {

// Whether a message the world sent is a notice of that kind.
inline bool IsNote(const world::Bytes& m, uint16_t note) {
    return m.size() >= 6 && (m[0] | m[1] << 8 | m[2] << 16 | static_cast<uint32_t>(m[3]) << 24) == MSG_NOTIFY &&
           (m[4] | m[5] << 8) == note;
}

class WorldSessionTest : public ::testing::Test {
public:
    static world::Bytes EnterRequest(uint32_t id, const std::string& name, const std::string& account,
                                     const std::string& password) {
        world::MessageBuilder m(id, 0);
        m.Text(name, 10).Text(account, 10).Text(password, 10).U8(0);
        for (int i = 0; i < 16; ++i) m.U8(0);
        return m.U32(0).U8(0).Take();
    }
    // A command request as the client lays it out.
    static world::Bytes Command(uint16_t command, int v1, int v2, int v3, int v4, const std::string& text = "",
                                int v5 = 0) {
        world::MessageBuilder m(MSG_COMMAND, command);
        m.U16(0).U16(0).U8(static_cast<uint32_t>(v1)).U32(static_cast<uint32_t>(v2)).U32(static_cast<uint32_t>(v3));
        m.U32(static_cast<uint32_t>(v4)).Text(text, 30).U32(static_cast<uint32_t>(v5));
        return m.Take();
    }

protected:
    void SetUp() override {
        world::WorldSink sink;
        sink.send = [this](int, const world::Bytes& m) {
            fields.See(m);
            sent.push_back(m);
        };
        sink.log = [this](const std::string& line) { log.push_back(line); };
        w.SetSink(sink);
        w.Connected(1);
        Enter("Hero", "demo", "secretpw");
    }
    // Every message the world sent holds its fields where the client reads them.
    void TearDown() override { EXPECT_TRUE(fields.Clean()) << fields.Report(); }
    void Enter(const std::string& name, const std::string& account, const std::string& password) {
        Handle(EnterRequest(MSG_ENTER_WORLD, name, account, password));
        Handle(EnterRequest(MSG_MAP_ENTRY_REQUEST, name, account, password));
    }
    void Handle(const world::Bytes& m) { w.Handle(1, m.data(), static_cast<int>(m.size())); }
    world::Session& Hero() { return *w.FindSessionMutable("Hero"); }

    world::World w{3};
    std::vector<world::Bytes> sent;
    std::vector<std::string> log;
    kit::FieldWatch fields;
};

}  // namespace worldtest
