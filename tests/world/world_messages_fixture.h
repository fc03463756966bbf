// A game in the world on a fake game connection with its map model, for the world-message tests:
// payload builders of the object records and cell blocks, and the requests and lines read back.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "core/xsocket.h"
#include "kit/fake_sockets.h"
#include "kit/payload.h"
#include "map_fixture.h"

namespace qvtest {

class WorldMessageTest : public MapModelTest {
protected:
    void SetUp() override {
        MapModelTest::SetUp();
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        sockets.ClearSent(game->gameSocket->socketHandle);
        std::strcpy(game->playerName, "Hero");
        game->targetAction = -1;
        for (int16_t& h : game->hotkeys) h = -1;
        for (int16_t& s : game->equipSlots) s = -1;
    }
    void Deliver(const kit::Payload& p) { game->DispatchGameMessage(p.Data(), p.Length()); }
    // Ids of the requests sent since the last call, with their payloads.
    std::vector<std::vector<uint8_t>> Sent() {
        std::vector<std::vector<uint8_t>> out;
        for (const kit::SentFrame& f : sockets.SentFrames(game->gameSocket->socketHandle)) out.push_back(f.payload);
        sockets.ClearSent(game->gameSocket->socketHandle);
        return out;
    }
    static uint32_t U32(const std::vector<uint8_t>& p, size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | (at + i < p.size() ? p[at + i] : 0);
        return v;
    }
    std::string LastLine() const { return game->bottomEventLines[EVENT_LINES_PER_LIST - 1].text; }
    // The texts of the floating-text slots, by slot.
    std::vector<std::pair<int, std::string>> Texts() const {
        std::vector<std::pair<int, std::string>> out;
        for (int i = 1; i < MAX_FLOATING_TEXTS; ++i) {
            if (game->floatingTexts[i]) out.push_back({i, game->floatingTexts[i]->text});
        }
        return out;
    }

    kit::FakeSockets sockets;
};

// Builder of a cell block: entries with the parts their flags announce.
class CellBlock {
public:
    CellBlock& Player(int dx, int dy, uint16_t id, uint16_t type, uint8_t dir, const std::string& name,
                      uint8_t moreFlags = 0) {
        Head(dx, dy, 0x01 | moreFlags);
        ++count;
        return PlayerPart(id, type, dir, name);
    }
    // A player record (the living or the corpse part of an entry).
    CellBlock& PlayerPart(uint16_t id, uint16_t type, uint8_t dir, const std::string& name) {
        return U16(id).U16(type).U8(dir).U16(0x11).U16(0x22).U16(0x33).U16(0x44).U32(0x55).U32(0).Name(name, 10);
    }
    CellBlock& Npc(int dx, int dy, uint16_t id, uint16_t type, uint8_t dir, const std::string& name,
                   uint8_t moreFlags = 0) {
        Head(dx, dy, 0x01 | moreFlags);
        U16(id).U16(type).U8(dir).U16(0x22).U32(0).Name(name, 5);
        ++count;
        return *this;
    }
    CellBlock& Item(int dx, int dy, uint16_t sprite, uint16_t frame, uint8_t colour) {
        Head(dx, dy, 0x04);
        U16(sprite).U16(frame).U8(colour);
        ++count;
        return *this;
    }
    CellBlock& CellObject(int dx, int dy, uint16_t kind) {
        Head(dx, dy, 0x08);
        U16(0).U16(kind);
        ++count;
        return *this;
    }
    // The parts that follow a head added with extra flags.
    CellBlock& ItemPart(uint16_t sprite, uint16_t frame, uint8_t colour) { return U16(sprite).U16(frame).U8(colour); }
    CellBlock& CellObjectPart(uint16_t kind) { return U16(0).U16(kind); }

    std::vector<uint8_t> Bytes(int forcedCount = -1) const {
        int c = forcedCount >= 0 ? forcedCount : count;
        std::vector<uint8_t> out(2 + body.size());
        out[0] = static_cast<uint8_t>(c & 0xFF);
        out[1] = static_cast<uint8_t>(c >> 8);
        std::copy(body.begin(), body.end(), out.begin() + 2);
        return out;
    }
    void AppendTo(kit::Payload& p, size_t at, int forcedCount = -1) const {
        std::vector<uint8_t> b = Bytes(forcedCount);
        for (size_t i = 0; i < b.size(); ++i) p.U8(at + i, b[i]);
    }

private:
    void Head(int dx, int dy, uint8_t flags) { U16(static_cast<uint16_t>(dx)).U16(static_cast<uint16_t>(dy)).U8(flags); }
    CellBlock& U8(uint32_t v) {
        body.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    CellBlock& U16(uint32_t v) { return U8(v & 0xFF).U8(v >> 8 & 0xFF); }
    CellBlock& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    CellBlock& Name(const std::string& n, size_t width) {
        for (size_t i = 0; i < width; ++i) U8(i < n.size() ? static_cast<uint8_t>(n[i]) : 0);
        return *this;
    }
    std::vector<uint8_t> body;
    int count = 0;
};

}  // namespace qvtest
