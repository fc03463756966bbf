// The map model: the static map of the current map (752 x 752 cells read from a ".amd" file) and
// the window of 60 x 55 cells around the player, in which the server's messages place living
// objects, corpses, ground items and cell objects.
#pragma once
#include <cstddef>
#include <cstdint>
#include "world/anim_timing.h"
#include "world/tile.h"
#include "world/tile_spr.h"

class CGame;

constexpr int MAP_GRID_SIZE = 752;
constexpr int VIEW_COLUMNS = 60;
constexpr int VIEW_ROWS = 55;
constexpr int VIEW_CELLS = VIEW_COLUMNS * VIEW_ROWS;
// Object ids below this are players and other objects; an event for id + 30,000 is a short
// event of object id.
constexpr int MAX_OBJECT_IDS = 30000;
constexpr int MAP_HEADER_SIZE = 256;
constexpr int MAP_CELL_RECORD_SIZE = 10;

// Object actions.
constexpr int ACT_STAND = 0;
constexpr int ACT_WALK = 1;
constexpr int ACT_RUN = 2;
constexpr int ACT_ATTACK = 3;
constexpr int ACT_CAST = 4;
constexpr int ACT_PICKUP = 5;
constexpr int ACT_DAMAGE = 6;
constexpr int ACT_DAMAGE_MOVE = 7;
constexpr int ACT_ATTACK_MOVE = 8;
constexpr int ACT_DYING = 10;
constexpr int ACT_APPEAR = 100;
constexpr int ACT_DEAD = 101;

// Directions: 1 north, clockwise to 8 north-west.
constexpr int DIR_NONE = 0;
constexpr int DIR_N = 1;
constexpr int DIR_NE = 2;
constexpr int DIR_E = 3;
constexpr int DIR_SE = 4;
constexpr int DIR_S = 5;
constexpr int DIR_SW = 6;
constexpr int DIR_W = 7;
constexpr int DIR_NW = 8;
// The step of a direction; (0, 0) for 0 and for values outside 1..8.
void DirectionStep(int direction, int* dx, int* dy);

class CMapData {
public:
    // Builds both windows of empty cells and the static map of new cells, keeps the owner and
    // writes the timing table.
    explicit CMapData(CGame* owner);
    virtual ~CMapData();
    // The model is allocated zero-filled from the process heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p);

    // Before a map is entered: pivot (-1, -1), every window cell and both position tables cleared.
    void Reset();
    // The file of a map name: "mapdata\<name>.amd", or "mapdata\mw\defaultmw.amd" for a name
    // beginning with "defaultmw". 0 (and an empty path) when the name is empty, holds anything
    // but letters, digits, '_' and '-', or does not fit.
    static int MapFilePath(const char* mapName, char* path, std::size_t pathSize);
    // Reads a ".amd" file into the static map. A missing file, or one whose width or height lies
    // outside 1..752, leaves the static map and the sizes as they were; cells the file's body
    // does not reach become new cells.
    void LoadMapFile(const char* path);
    // Sets sizeX and sizeY from the 256-byte header text (NULs count as blanks); the buffer
    // holds at least 257 bytes and is changed.
    void ParseMapHeader(char* header);
    // Moves the window one cell in direction 1..8, keeping the visible block; any other value
    // empties the window and keeps the pivot.
    void ScrollWindow(int direction);
    int CanStandAt(int x, int y);
    int IsTeleportCell(int x, int y);
    // Sets or removes (sprite 0) a ground item; live flag 1 plays the drop sound and sparkles.
    int SetGroundItem(int x, int y, int16_t sprite, int16_t frame, int8_t colour, int live);
    // Sets a cell object; the live flag starts an appearing object after a delay.
    int SetCellObject(int x, int y, int unused, int16_t kind, int live);
    // Delete or forget the floating text of a cell's living object or corpse.
    void DropObjectChat(int x, int y);
    void DropCorpseChat(int x, int y);
    // The living object of a window cell; name holds at least 12 bytes. 0 (and an empty name)
    // outside the window.
    int GetObjectAt(int x, int y, char* name, int16_t* ownerType, uint32_t* status, uint16_t* id);
    // The first living object with the id, column by column; outputs untouched when none has it.
    // name holds at least 12 bytes.
    void GetObjectById(uint16_t id, int8_t* ownerType, int8_t* direction, int16_t* appr1, int16_t* appr2,
                       int16_t* appr3, int16_t* appr4, uint32_t* status, int32_t* colour, char* name);

    // Object events: places, moves, turns, refreshes or removes an object of the window; 1 when
    // it was written into a cell. A short event writes the object's stored name into the name
    // buffer (at least 11 bytes); a removal or a failed short event empties it.
    int ApplyObjectEvent(uint16_t id, int x, int y, int ownerType, int direction, int appr1, int appr2, int appr3,
                         int appr4, int colour, int status, char* name, int16_t action, int16_t value1, int16_t value2,
                         int16_t value3, int corpseFlag, int8_t startFrame);
    // Lays a still corpse from a cell block, moving an older corpse of the same name.
    int SetCorpse(uint16_t id, int x, int y, int ownerType, int direction, int appr1, int appr2, int appr3, int appr4,
                  int colour, int status, const char* name);
    // Stores a floating-text slot in the cell of the object; x = y = -10 searches the whole window.
    int AttachChatToObject(uint16_t id, int x, int y, int slot);

    // One animation step of every window cell (once per in-game frame): 2 the own object ended
    // its action, 1 the own object stepped, -1 something else changed (or 40 ms passed), 0 nothing.
    int AdvanceAnimations(const char* ownName, int viewX, int viewY);

    // The window cell of map cell (x, y), or null outside the window.
    CTile* WindowCell(int x, int y);
    // The static cell of map cell (x, y), or null outside the 752 x 752 grid.
    CTileSpr* StaticCell(int x, int y);
    bool InWindow(int x, int y) const {
        return x >= pivotX && x < pivotX + VIEW_COLUMNS && y >= pivotY && y < pivotY + VIEW_ROWS;
    }
    // The timing of an owner type and action; the defaults for values outside the table.
    const CAnimTiming& TimingOf(int ownerType, int action) const;

    CTile tiles[VIEW_CELLS];        // the view window, column-major: (x - pivotX) * 55 + (y - pivotY)
    CTile scrollTiles[VIEW_CELLS];  // work copy used by ScrollWindow
    CTileSpr cells[MAP_GRID_SIZE * MAP_GRID_SIZE];  // the static map, x * 752 + y
    CGame* game;                    // the owner, for sounds, effects, texts and requests
    CAnimTiming timing[TIMING_OWNER_TYPES][TIMING_ACTIONS];
    uint32_t now;                   // time of the current animation step
    uint32_t cellObjectTime;        // last step of the cell objects
    uint32_t ownFrameTime;          // the own object's last frame step
    int32_t lastX[MAX_OBJECT_IDS];  // per id: map x where last placed, negated in a corpse slot; 0 none
    int32_t lastY[MAX_OBJECT_IDS];
    uint32_t ownFrameLag;           // ms by which the own object's latest frame step came late
    int16_t sizeX;
    int16_t sizeY;
    int16_t visibleCol;             // window column and row of the visible area's first cell
    int16_t visibleRow;
    int16_t pivotX;                 // map cell of the window's top-left cell; -1 when no map is entered
    int16_t pivotY;

    // The last moment anything advanced, one value for the whole program; set at the first call
    // of AdvanceAnimations (activityClockSet 0 until then).
    static uint32_t activityClock;
    static int activityClockSet;

    // Deletes the floating text of a CGame::floatingTexts slot (1..499) and empties the slot.
    void DeleteFloatingText(int slot);

private:
    struct ObjectEvent;
    struct Carried;
    int ApplyLeaveEvent(uint16_t id, char* name);
    int ApplyShortEvent(int key, ObjectEvent& event, char* name);
    int PlaceObject(const ObjectEvent& event, int x, int y, const Carried& carried, const char* nameToWrite);
    // Moves the living object of a cell into its corpse slot (lying still) and records the corpse.
    void TurnIntoCorpse(CTile& tile, int x, int y);
    void StepCellObject(CTile& tile, int px, int py, int soundDistance);
    void KeyFrameCues(CTile& tile, int column, int row, int centreCol, int centreRow);
};
