// The demo's static maps ("mapdata\*.amd") and what the world server needs to know of their
// layout: the teleport links between them and the named places (NPC stands, spawn areas, the
// revival zone, a fishing spot).
#pragma once
#include <string>
#include <vector>
#include "content_writer.h"
#include "static_map_writer.h"

namespace tools {

// The beginner zone "default", where characters made by the login server's defaults stand.
constexpr const char* kDemoMapName = "default";
// The demo world's town and its hunting ground, under names that the client's map table knows.
constexpr const char* kDemoTownName = "torvale";
constexpr const char* kDemoHuntName = "huntzone1";
// The battle field of the war, as large as the commanders' strategic map shows it.
constexpr const char* kDemoBattleName = "centrevale";
constexpr int kDemoBattleSize = 524;

// A teleport cell (its static-map cell carries the teleport flag) and where it leads.
struct DemoTeleport {
    int x = 0, y = 0;
    std::string toMap;
    int toX = 0, toY = 0;
    int toDir = 5;  // direction the player faces on arrival, 1 north .. 8 north-west
};

// A named place of a map: "shop", "warehouse", "blacksmith", "magicshop", "cityhall",
// "guildhall", "start", "revival", "fishing", "spawn" (a monster area, w x h cells from x, y).
struct DemoSpot {
    std::string name;
    int x = 0, y = 0;
    int w = 1, h = 1;
};

struct DemoWorldMap {
    std::string name;
    StaticMap map;
    std::vector<DemoTeleport> teleports;
    std::vector<DemoSpot> spots;
    // The first spot of this name, or null.
    const DemoSpot* Spot(const std::string& spotName) const;
};

// Every map the demo writes, built once.
const std::vector<DemoWorldMap>& DemoWorldMaps();
// One of them by name, or null.
const DemoWorldMap* FindDemoWorldMap(const std::string& name);

// The area-map picture of each demo map (the area map's picture number; -1 none).
int DemoAreaPicture(const std::string& mapName);
// The beginner zone.
const tools::StaticMap& DemoMap();

// Writes every demo map's file below root (a step of the demo data set, in demo_data.cpp).
bool WriteDemoMaps(const std::string& root, const LoginConfigRecord& login, std::string* error);

}  // namespace tools
