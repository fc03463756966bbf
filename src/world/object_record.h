// The object records of the world messages (cell blocks, enter/leave and motion messages): a
// player's record carries all four appearance words, its colour word and a 10-byte name; any
// other object's only appearance word 2 and a 5-byte name. Records are held to the tables they
// address before they reach the map model.
#pragma once
#include <cstdint>
#include "core/message_reader.h"

constexpr int FIRST_NPC_ID = 10000;
constexpr int OBJECT_ID_LIMIT = 30000;
constexpr int OWNER_TYPE_LIMIT = 120;  // owner types 1..119 have timing and sprite rows
constexpr int CELL_OBJECT_KINDS = 15;  // cell-object kinds 0..14
constexpr int ITEM_COLOUR_COUNT = 16;  // ground items index the 16 item colours

struct CObjectRecord {
    uint16_t id = 0;
    int x = 0;
    int y = 0;
    int ownerType = 0;
    int direction = 0;
    int appr[4] = {0, 0, 0, 0};
    int colour = 0;  // objects other than players carry none and get 0
    uint32_t status = 0;
    char name[12] = {};

    // An id of a living object (below 30,000), a known owner type and a direction 1..8.
    bool Valid() const {
        return id < OBJECT_ID_LIMIT && ownerType > 0 && ownerType < OWNER_TYPE_LIMIT && direction >= 1 &&
               direction <= 8;
    }
};

// The record of a cell-block part at offset (id, owner type, direction, look, status, name);
// returns its length on the wire (31 for a player, 16 for another object).
int ReadBlockObject(const CMessageReader& r, int offset, CObjectRecord* out);
// The record of an enter/leave or motion message from +6 (id, cell, owner type, direction, name,
// look, status); returns the offset just past the status word (41 or 26).
int ReadMessageObject(const CMessageReader& r, CObjectRecord* out);
