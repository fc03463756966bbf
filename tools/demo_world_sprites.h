// The tile-table sprites that the demo maps use and the demo art draws: ground tiles, trees and
// their shadows, and the objects that stand on cells. Numbers are tile-table entries (slot
// 25,000 + n), as a static map cell names them.
#pragma once

namespace tools {

// Ground tiles of "maptiles1" (entries 0..31), 32 x 32 pixels per frame.
enum DemoGround : int {
    kGroundGrass = 0,       // 8 frames
    kGroundDirt = 1,        // 8 frames
    kGroundSand = 2,        // 8 frames
    kGroundPaving = 3,      // town slabs, 8 frames
    kGroundCobbles = 4,     // 8 frames
    kGroundWater = 5,       // 8 frames
    kGroundShoreGrass = 6,  // water with grass at the edges: frame = DemoEdgeMask
    kGroundShoreSand = 7,   // water with sand at the edges: frame = DemoEdgeMask
    kGroundSnow = 8,        // 8 frames
    kGroundPath = 9,        // dirt with grass at the edges: frame = DemoEdgeMask
    kGroundFloor = 10,      // wooden boards, 4 frames
    kGroundFarm = 11,       // ploughed rows, 4 frames
    kGroundCount = 12,
};
constexpr int kGroundPlainFrames = 8;
// Frame of an edge tile: bit 1 north, 2 east, 4 south, 8 west when that neighbour is of the
// outer kind (grass beside water or beside a path).
constexpr int kEdgeN = 1, kEdgeE = 2, kEdgeS = 4, kEdgeW = 8;

// Trees of "Trees1" (entries 100..145), each with its shadow 50 entries on. The client swaps in
// 104, 109, 123 and 132 at low detail, so each group holds one kind.
enum DemoTree : int {
    kTreeOak = 100,    // 100..110 broad-leaved, 4 frames (sizes)
    kTreePine = 111,   // 111..122 conifers, 4 frames
    kTreeSnowy = 123,  // 123..131 conifers under snow, 4 frames
    kTreeBare = 132,   // 132..145 bare winter trees, 4 frames
};
constexpr int kTreeFrames = 4;
constexpr int kTreeShadowOffset = 50;

// Cell objects, drawn with their frame's pivot from the cell's top-left corner.
enum DemoObject : int {
    kObjWall = 51,        // "structures1" 1: town wall, frame 0 straight, 1 tower
    kObjRock = 55,        // "structures1" 5: boulders, 4 frames
    kObjStone = 200,      // "objects1": small rocks, 4 frames (casts a shadow)
    kObjBush = 201,       // 4 frames
    kObjFenceH = 202,     // a fence along a row, 2 frames
    kObjFenceV = 203,     // a fence along a column, 2 frames
    kObjSign = 204,       // signposts, 4 frames
    kObjBarrel = 205,     // 2 frames: barrel, crate
    kObjWell = 206,
    kObjFlowers = 207,    // 4 frames
    kObjStump = 208,      // 2 frames: stump, log
    kObjReeds = 209,      // 2 frames
    kObjHouse = 211,      // "objects2": buildings, frame = DemoBuilding
    kObjGate = 216,       // "objects3": 0 town gate arch, 1 portal stone
    kObjStall = 217,      // market stall, 2 frames
    kObjBanner = 218,     // war banner, 2 frames (the two towns)
    kObjStatue = 219,
    kObjLamp = 223,       // "Tile223-225": frames 0..3 street lamps, 4 the three-lantern post
};

// Buildings: frame of kObjHouse, footprint in cells (the door is at the middle of the bottom row).
enum DemoBuilding : int {
    kHouseShop = 0,
    kHouseWarehouse = 1,
    kHouseSmithy = 2,
    kHouseMagic = 3,
    kHouseCityHall = 4,
    kHouseGuildHall = 5,
    kHouseCottage = 6,
    kHouseCount = 7,
};
struct DemoFootprint {
    int w, h;
};
constexpr DemoFootprint kHouseFootprint[kHouseCount] = {{5, 3}, {5, 3}, {5, 3}, {5, 4}, {7, 4}, {7, 4}, {4, 3}};

}  // namespace tools
