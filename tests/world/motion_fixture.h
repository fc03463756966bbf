// A player in game on a fake game connection with an entered map model: the own object placed at
// a cell, helpers that block cells and place other objects, and the motion requests read back.
#pragma once
#include <cstring>
#include <vector>
#include "platform/msg.h"
#include "world/map_data.h"
#include "world/player_fixture.h"

namespace qvtest {

// The fields of one motion request.
struct SentMotion {
    uint16_t command = 0;
    int startX = 0;
    int startY = 0;
    int direction = 0;
    int value2 = 0;
    int value3 = 0;
    int value4 = 0;
    // Stays 0 unless the request has the 23-byte form that carries a target id.
    int targetId = 0;
    size_t length = 0;
};

class MotionTest : public PlayerTest {
public:
    static constexpr uint16_t OWN_ID = 7;
    static constexpr int START_X = 130;
    static constexpr int START_Y = 127;

protected:

    // The base set-up comes first because everything here writes into the game object it leaves
    // behind. The map, the own id and the direction must be in place before PlaceOwn, which hands
    // them to the map.
    void SetUp() override {
        PlayerTest::SetUp();
        game->mapData = new CMapData(game);
        map = game->mapData;
        map->Reset();
        map->pivotX = 100;
        map->pivotY = 100;
        map->sizeX = 300;
        map->sizeY = 300;
        game->playerObjectId = OWN_ID;
        game->playerDir = 5;
        game->sp = 10;
        game->commandReady = 1;
        PlaceOwn(START_X, START_Y);
    }

    // Writes the position to both the game and the map model, so the two agree. Type and direction
    // are read from the game at the call, so set those beforehand.
    void PlaceOwn(int x, int y) {
        game->playerX = x;
        game->playerY = y;
        char name[12] = "Hero";
        map->ApplyObjectEvent(OWN_ID, x, y, game->playerType, game->playerDir, 0, 0, 0, 0, 0, 0, name, 0, 0, 0, 0, 0,
                              0);
    }
    // Takes map coordinates, which must lie inside the grid; x selects the run of cells and y the
    // cell within it.
    void Block(int x, int y) { map->cells[x * MAP_GRID_SIZE + y].walkable = 0; }
    void Place(uint16_t id, int x, int y, int type, uint32_t status = 0, const char* name = "Other") {
        char buffer[12] = {};
        // At most 11 characters are copied into the zeroed 12 bytes, so a longer name is cut and
        // still terminated.
        std::strncpy(buffer, name, 11);
        map->ApplyObjectEvent(id, x, y, type, 5, 0, 0, 0, 0, 0, static_cast<int>(status), buffer, 0, 0, 0, 0, 0, 0);
    }
    // Gives 0 both for a missing cell and for one held by another object.
    int OwnTypeAt(int x, int y) {
        const CTile* t = map->WindowCell(x, y);
        return t && t->ownerId == OWN_ID ? t->ownerType : 0;
    }

    std::vector<SentMotion> Motions() {
        std::vector<SentMotion> out;
        for (const SentRequest& r : Sent()) {
            if (r.id != MSG_MOTION) continue;
            // Low byte first: bytes 130 and 1 give 130 + 256 = 386.
            auto u16 = [&](size_t at) { return r.U8(at) | r.U8(at + 1) << 8; };
            SentMotion m;
            m.command = r.command;
            m.startX = u16(6);
            m.startY = u16(8);
            m.direction = r.U8(10);
            m.value2 = u16(11);
            m.value3 = u16(13);
            m.value4 = u16(15);
            m.targetId = r.payload.size() == 23 ? u16(17) : 0;
            m.length = r.payload.size();
            out.push_back(m);
        }
        return out;
    }

    CMapData* map = nullptr;
};

}  // namespace qvtest
