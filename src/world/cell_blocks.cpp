// The cell block: a compact list of what stands on a band of cells, read into the map model after
// a map entry, an accepted step and an observer move.
#include <cstring>
#include "core/game.h"
#include "core/message_reader.h"
#include "world/map_data.h"
#include "world/object_record.h"

namespace {

// Decodes a packed list of cells and applies each entry to the map model. An entry is a head with
// a cell offset and flags, followed by the parts whose flags are set, in the order object, corpse,
// ground item, cell object. ReadBlockObject returns the bytes it used, and ReadCellBlock adds
// every part's size to one running position. With flags 0x05 and a player record, an entry takes 5
// + 31 + 5 = 41 bytes.
constexpr int ENTRY_HEAD_SIZE = 5;
constexpr int PLAYER_BLOCK_RECORD = 31;
constexpr int OTHER_BLOCK_RECORD = 16;
constexpr int GROUND_ITEM_PART = 5;
constexpr int CELL_OBJECT_PART = 4;

}  // namespace

int ReadBlockObject(const CMessageReader& r, int at, CObjectRecord* out) {
    *out = CObjectRecord{};
    out->id = r.U16(at);
    out->ownerType = r.U16(at + 2);
    out->direction = r.U8(at + 4);
    // The id alone decides the layout. A player's name ends at 21 + 10 = 31 bytes, any other at 11
    // + 5 = 16, matching the sizes returned.
    if (out->id < FIRST_NPC_ID) {
        for (int i = 0; i < 4; ++i) out->appr[i] = r.I16(at + 5 + 2 * i);
        out->colour = r.I32(at + 13);
        out->status = r.U32(at + 17);
        r.Text(at + 21, 10, out->name, sizeof out->name);
        return PLAYER_BLOCK_RECORD;
    }
    // This record carries a single appearance value; the other three and the colour keep what the
    // reset above gave them.
    out->appr[1] = r.I16(at + 5);
    out->status = r.U32(at + 7);
    r.Text(at + 11, 5, out->name, sizeof out->name);
    return OTHER_BLOCK_RECORD;
}

void CGame::ReadCellBlock(int originX, int originY, const uint8_t* block, int length) {
    // The visible origin is updated even when no map is loaded.
    visibleOriginX = static_cast<int16_t>(originX);
    visibleOriginY = static_cast<int16_t>(originY);
    if (!mapData) return;
    const CMessageReader r(block, length);
    const int count = r.I16(0);
    int at = 2;
    // A block that ends before its count is used up stops at the last whole entry head.
    for (int n = 0; n < count && r.Contains(at, ENTRY_HEAD_SIZE); ++n) {
        const int x = originX + r.I16(at);
        const int y = originY + r.I16(at + 2);
        const uint8_t flags = r.U8(at + 4);
        at += ENTRY_HEAD_SIZE;
        CObjectRecord o;
        if (flags & 0x01) {
            // The position advances before the record is judged, so an invalid object is skipped
            // without shifting the parts after it.
            at += ReadBlockObject(r, at, &o);
            if (o.Valid()) {
                char name[12] = {};
                std::memcpy(name, o.name, sizeof name - 1);
                mapData->ApplyObjectEvent(o.id, x, y, o.ownerType, o.direction, o.appr[0], o.appr[1], o.appr[2],
                                          o.appr[3], o.colour, static_cast<int>(o.status), name, ACT_STAND, 0, 0, 0,
                                          0, 0);
            }
        }
        if (flags & 0x02) {
            // Reusing o is fine because ReadBlockObject resets it before filling it.
            at += ReadBlockObject(r, at, &o);
            if (o.Valid()) {
                mapData->SetCorpse(o.id, x, y, o.ownerType, o.direction, o.appr[0], o.appr[1], o.appr[2], o.appr[3],
                                   o.colour, static_cast<int>(o.status), o.name);
            }
        }
        if (flags & 0x04) {
            const int16_t sprite = r.I16(at);
            const int16_t frame = r.I16(at + 2);
            const uint8_t colour = r.U8(at + 4);
            at += GROUND_ITEM_PART;
            // A negative sprite or frame places no item, while a colour beyond the table only
            // falls back to 0.
            if (sprite >= 0 && frame >= 0) {
                mapData->SetGroundItem(x, y, sprite, frame, static_cast<int8_t>(colour < ITEM_COLOUR_COUNT ? colour : 0),
                                       0);
            }
        }
        if (flags & 0x08) {
            const int16_t kind = r.I16(at + 2);
            at += CELL_OBJECT_PART;
            if (kind >= 0 && kind < CELL_OBJECT_KINDS) mapData->SetCellObject(x, y, 0, kind, 0);
        }
    }
}
