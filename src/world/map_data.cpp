// The map model's plain operations: construction, reset, scrolling, the stand and teleport tests,
// ground items, cell objects, the text clean-ups and the look-ups.
#include "world/map_data.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include "core/game.h"
#include "host/clock.h"
#include "host/random.h"
#include "platform/heap.h"
#include "platform/msg.h"

// Translates map coordinates into two stores: the small window of live cells, addressed relative
// to the pivot, and the large static grid, addressed directly. Most operations go through
// WindowCell or StaticCell and give up with 0 or null when the cell is out of range. Reset and
// ScrollWindow are the ones here that move the pivot, and whatever they do not keep becomes an
// empty cell. SetCellObject chooses the kind and starting frame from which StepCellObject later
// counts on.
uint32_t CMapData::activityClock = 0;
int CMapData::activityClockSet = 0;

namespace {
// Indexed by direction. Map y grows southwards, so north is (0, -1).
constexpr int kStep[9][2] = {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// The block of window cells that a scroll keeps (the visible area after a map entry).
constexpr int kKeptFirstCol = 7, kKeptLastCol = 32, kKeptFirstRow = 8, kKeptLastRow = 27;

// Owner types whose large bodies block the cells around them.
bool IsLargeBody(int type) { return type == 66 || type == 73 || type == 81 || type == 91; }

int Random(int n) { return host::rand() % n; }
}  // namespace

void DirectionStep(int direction, int* dx, int* dy) {
    int d = direction >= 1 && direction <= 8 ? direction : 0;
    *dx = kStep[d][0];
    *dy = kStep[d][1];
}

CMapData::CMapData(CGame* owner) : game(owner) {
    std::memset(lastX, 0, sizeof lastX);
    std::memset(lastY, 0, sizeof lastY);
    // Starting the cell object clock at the current time delays the first step by a full interval.
    now = host::timeGetTime();
    cellObjectTime = now;
    WriteAnimTimingTable(timing);
}

CMapData::~CMapData() = default;

void* CMapData::operator new(std::size_t size) {
    // The constructor does not set members such as pivotX and sizeX, so their zero start depends
    // on this zero-filled block.
    void* p = HeapAllocZeroed(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void CMapData::operator delete(void* p) { FreeHeapObject(p); }

void CMapData::Reset() {
    ownFrameTime = host::timeGetTime();
    ownFrameLag = 0;
    // A pivot of -1 does not close the window: InWindow still accepts x from -1 to 58 and y from
    // -1 to 53.
    pivotX = -1;
    pivotY = -1;
    for (CTile& t : tiles) t.Clear();
    std::memset(lastX, 0, sizeof lastX);
    std::memset(lastY, 0, sizeof lastY);
}

CTile* CMapData::WindowCell(int x, int y) {
    if (!InWindow(x, y)) return nullptr;
    // With the pivot at (100, 200), map cell (103, 210) has the index 3 * 55 + 10 = 175.
    return &tiles[(x - pivotX) * VIEW_ROWS + (y - pivotY)];
}

CTileSpr* CMapData::StaticCell(int x, int y) {
    if (x < 0 || x >= MAP_GRID_SIZE || y < 0 || y >= MAP_GRID_SIZE) return nullptr;
    return &cells[x * MAP_GRID_SIZE + y];
}

const CAnimTiming& CMapData::TimingOf(int ownerType, int action) const {
    static const CAnimTiming kNone = {0, 0};
    // The two fallbacks differ: an unknown action gives a timing of zeros, while an unknown owner
    // type uses row 0 of the table.
    if (action < 0 || action >= TIMING_ACTIONS) return kNone;
    if (ownerType < 0 || ownerType >= TIMING_OWNER_TYPES) ownerType = 0;
    return timing[ownerType][action];
}

void CMapData::DeleteFloatingText(int slot) {
    // Slot 0 stands for no text, so callers may pass a cell's ownerChat without testing it.
    if (!game || slot <= 0 || slot >= MAX_FLOATING_TEXTS) return;
    delete game->floatingTexts[slot];
    game->floatingTexts[slot] = nullptr;
}

void CMapData::ScrollWindow(int direction) {
    // Emptied first, so every cell that receives no copy below ends up empty.
    for (CTile& t : scrollTiles) t.Clear();
    if (direction >= 1 && direction <= 8) {
        int dx, dy;
        DirectionStep(direction, &dx, &dy);
        for (int c = kKeptFirstCol; c <= kKeptLastCol; ++c) {
            // Each cell takes the content one step ahead in the scroll direction. Going east with
            // pivotX = 100, column 7 takes column 8, map x 108; the pivot then becomes 101 and
            // column 7 is still map x 108. Column 32 has no source in the kept block and stays
            // empty.
            int sc = c + dx;
            if (sc < kKeptFirstCol || sc > kKeptLastCol) continue;
            for (int r = kKeptFirstRow; r <= kKeptLastRow; ++r) {
                int sr = r + dy;
                if (sr < kKeptFirstRow || sr > kKeptLastRow) continue;
                scrollTiles[c * VIEW_ROWS + r] = tiles[sc * VIEW_ROWS + sr];
            }
        }
        pivotX = static_cast<int16_t>(pivotX + dx);
        pivotY = static_cast<int16_t>(pivotY + dy);
    }
    // The second buffer is needed because copying in place could overwrite cells that are still to
    // be read.
    for (int i = 0; i < VIEW_CELLS; ++i) tiles[i] = scrollTiles[i];
}

int CMapData::CanStandAt(int x, int y) {
    int col = x - pivotX, row = y - pivotY;
    // The first column and row of the window are refused too, although WindowCell would accept
    // them.
    if (col < 1 || col > VIEW_COLUMNS - 1 || row < 1 || row > VIEW_ROWS - 1) return 0;
    const CTile& t = tiles[col * VIEW_ROWS + row];
    if (t.ownerType != 0) return 0;
    const CTileSpr* cell = StaticCell(x, y);
    if (!cell || cell->walkable == 0) return 0;
    // Cell objects of kinds 4 and 5 block the cell even where the static map is walkable.
    if (t.cellObjectKind == 4 || t.cellObjectKind == 5) return 0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            // One large body on any of the eight neighbouring cells is enough to block this one.
            // Neighbours outside the window are null and count as free.
            const CTile* n = WindowCell(x + dx, y + dy);
            if (n && n->ownerType != 0 && IsLargeBody(n->ownerType)) return 0;
        }
    }
    return 1;
}

int CMapData::IsTeleportCell(int x, int y) {
    if (!InWindow(x, y)) return 0;
    const CTileSpr* cell = StaticCell(x, y);
    return cell ? cell->teleport : 0;
}

int CMapData::SetGroundItem(int x, int y, int16_t sprite, int16_t frame, int8_t colour, int live) {
    CTile* t = WindowCell(x, y);
    if (!t) return 0;
    t->itemFrame = frame;
    t->itemColour = colour;
    t->itemSprite = sprite;
    if (sprite != 0 && live == 1 && game) {
        // Distance is the larger of the column and row differences from the view's centre: 3
        // columns and 1 row away gives 3.
        int d = std::max(std::abs(game->viewX / 32 + 12 - x), std::abs(game->viewY / 32 + 9 - y));
        game->PlaySoundEffect('E', 11, d, 0);
        game->SpawnEffect(14, x * 32, y * 32, 0, 0, 0, 0);
        for (int i = 0; i < 2; ++i) {
            // Drawn in separate statements because the evaluation order of call arguments is not
            // fixed, and the random sequence would depend on it. The offsets 10 - a and 10 - b lie
            // between -9 and 10.
            int a = Random(20);
            int b = Random(20);
            int s = Random(2);
            game->SpawnEffect(14, x * 32 + 10 - a, y * 32 + 10 - b, 0, 0, static_cast<int8_t>(s), 0);
        }
    }
    return 1;
}

int CMapData::SetCellObject(int x, int y, int, int16_t kind, int live) {
    CTile* t = WindowCell(x, y);
    if (!t) return 0;
    // Read before it is overwritten, since removal behaves differently depending on what stood
    // here.
    int16_t oldKind = t->cellObjectKind;
    t->cellObjectKind = kind;
    // A default of 0 to 4 that several of the kinds below replace.
    t->cellObjectFrame = static_cast<int8_t>(Random(5));
    t->cellObjectStepTime = host::timeGetTime();
    std::memset(t->cellObjectMotion, 0, sizeof t->cellObjectMotion);
    switch (kind) {
        case 0:
            if (oldKind == 1 && game) {
                game->SpawnEffect(15, x * 32, y * 32, 0, 0, 0, 0);
                for (int i = 0; i < 3; ++i) {
                    int a = Random(20);
                    int b = Random(40);
                    game->SpawnEffect(15, x * 32 + 10 - a, y * 32 + 20 - b, 0, 0, 0, 0);
                }
            } else if (oldKind == 10 || oldKind == 11) {
                // Removing kind 10 or 11 does not empty the cell at once: kind 12 plays frames 0
                // to 7 in StepCellObject, which then sets the kind to 0.
                t->cellObjectKind = 12;
                t->cellObjectFrame = 0;
                t->cellObjectStepTime = host::timeGetTime();
            }
            break;
        case 2:
            // The offset starts between -20 and 19 pixels and the speed between -5 and 4 on each
            // axis.
            t->cellObjectMotion[0] = static_cast<int8_t>(Random(40) - 20);
            t->cellObjectMotion[1] = static_cast<int8_t>(Random(40) - 20);
            t->cellObjectMotion[2] = static_cast<int8_t>(Random(10) - 5);
            t->cellObjectMotion[3] = static_cast<int8_t>(Random(10) - 5);
            break;
        case 6: t->cellObjectFrame = static_cast<int8_t>(Random(4)); break;
        case 7: t->cellObjectFrame = static_cast<int8_t>(Random(4) + 4); break;
        case 10:
            if (live) {
                // A start between -7 and 0 staggers neighbouring objects: StepCellObject needs 8
                // to 15 steps to pass frame 7 and switch to kind 11. Without the live flag the
                // object starts directly as kind 11.
                t->cellObjectFrame = static_cast<int8_t>(-Random(8));
            } else {
                t->cellObjectKind = 11;
                t->cellObjectFrame = static_cast<int8_t>(Random(8));
            }
            break;
        default: break;
    }
    return 1;
}

void CMapData::DropObjectChat(int x, int y) {
    CTile* t = WindowCell(x, y);
    if (!t) return;
    DeleteFloatingText(t->ownerChat);
    t->ownerChat = 0;
}

void CMapData::DropCorpseChat(int x, int y) {
    CTile* t = WindowCell(x, y);
    // Only the cell's slot number is forgotten; the text itself stays in game->floatingTexts.
    if (t) t->corpseChat = 0;
}

int CMapData::GetObjectAt(int x, int y, char* name, int16_t* ownerType, uint32_t* status, uint16_t* id) {
    const CTile* t = WindowCell(x, y);
    if (!t) {
        // Only the name is emptied here, the other outputs keep their values. The sizeof is not
        // evaluated, so the null t is not read.
        if (name) std::memset(name, 0, sizeof t->ownerName);
        return 0;
    }
    if (name) std::memcpy(name, t->ownerName, sizeof t->ownerName);
    if (ownerType) *ownerType = t->ownerType;
    if (status) *status = t->ownerStatus;
    if (id) *id = static_cast<uint16_t>(t->ownerId);
    // An empty cell inside the window also returns 1, with an ownerType of 0, so callers have to
    // test the type to know whether an object is there.
    return 1;
}

void CMapData::GetObjectById(uint16_t id, int8_t* ownerType, int8_t* direction, int16_t* appr1, int16_t* appr2,
                             int16_t* appr3, int16_t* appr4, uint32_t* status, int32_t* colour, char* name) {
    for (const CTile& t : tiles) {
        // Cells without an owner are skipped first, as an emptied cell holds id 0 and would match
        // a search for 0.
        if (t.ownerType == 0 || static_cast<uint16_t>(t.ownerId) != id) continue;
        if (ownerType) *ownerType = static_cast<int8_t>(t.ownerType);
        if (direction) *direction = t.ownerDir;
        if (appr1) *appr1 = t.ownerAppr[0];
        if (appr2) *appr2 = t.ownerAppr[1];
        if (appr3) *appr3 = t.ownerAppr[2];
        if (appr4) *appr4 = t.ownerAppr[3];
        if (status) *status = t.ownerStatus;
        if (colour) *colour = t.ownerColour;
        if (name) std::memcpy(name, t.ownerName, sizeof t.ownerName);
        return;
    }
}
