// Display names of maps by their internal names, and names of monsters, NPCs and structures by
// their owner types.
#include <cstring>
#include "core/content_files.h"
#include "core/game.h"

namespace {
struct MapNameRow {
    const char* internalName;
    const char* displayName;
    // Stored by hand and returned to callers as is, so it must follow the row's position when rows
    // are added or moved.
    int index;  // the map's index in this table: the guide map's picture number
    // Exact rows compare the full name with case, so "torvale2" does not match "torvale".
    bool prefix;  // the row tests only the beginning of the name
};

// In match order; the first matching row wins.
constexpr MapNameRow kMapNames[] = {
    {"centrevale", "Centrevale", 0, false},
    {"huntzone3", "Death Valley", 1, false},
    {"huntzone1", "Rocky Highland", 2, false},
    {"kesuni", "Kesmirel Garden", 3, false},
    {"kessra", "Kessra City", 4, false},
    {"kesfarm", "Kessra Farm", 5, false},
    {"torfarm", "Torvale Farm", 6, false},
    {"default", "Beginner Zone", 7, false},
    {"huntzone4", "Silent Wood", 8, false},
    {"huntzone2", "Eternal Field", 9, false},
    {"toruni", "Torvien Garden", 10, false},
    {"torvale", "Torvale City", 11, false},
    {"dglv2", "Dungeon L2", 12, false},
    {"dglv3", "Dungeon L3", 13, false},
    {"dglv4", "Dungeon L4", 14, false},
    {"kessrad1", "Kessra Dungeon", 15, false},
    {"torvaled1", "Torvale Dungeon", 16, false},
    {"bisle", "Bleeding Island", 17, false},
    {"toh1", "Tower of Hell 1", 18, false},
    {"toh2", "Tower of Hell 2", 19, false},
    {"toh3", "Tower of Hell 3", 20, false},
    {"centred1x", "Centrevale Mine", 21, false},
    {"centred1n", "Centrevale Dungeon", 22, false},
    {"2ndcentre", "Pledgeshire", 23, false},
    {"icebound", "Ice Map", 24, false},
    {"brumcity", "Brumnian City", 25, false},
    {"ashvornA", "Ashvorn A", 26, false},
    {"ashvornB", "Ashvorn B", 27, false},
    {"maze", "Maze", 28, false},
    {"galewyn", "Galewyn", 29, false},
    {"vorhall", "Vorhall", 30, false},
    {"BtField", "Battle Field", 31, false},
    {"GodS", "God's Sunderwar", 32, false},
    {"SRampart", "Sunderwar Rampart", 33, false},
    {"cityhall_1", "Torvale Cityhall", 34, false},
    {"cityhall_2", "Kessra Cityhall", 35, false},
    {"gldhall_1", "Torvale Guildhall", 36, false},
    {"gldhall_2", "Kessra Guildhall", 37, false},
    {"bsmith_1", "Torvale Blacksmith", 38, true},
    {"bsmith_2", "Kessra Blacksmith", 39, true},
    {"gshop_1", "Torvale Shop", 40, true},
    {"gshop_2", "Kessra Shop", 41, true},
    {"wrhus_1", "Torvale Warehouse", 42, true},
    {"wrhus_2", "Kessra Warehouse", 43, true},
    {"torwrhus", "Torvale Warehouse", 44, false},
    {"keswrhus", "Kessra Warehouse", 45, false},
    {"wzdtwr_1", "Magic Tower", 46, false},
    {"wzdtwr_2", "Magic Tower", 47, false},
    {"cath_1", "Torvien Church", 48, false},
    {"cath_2", "Kesmirel Church", 49, false},
    {"resurr1", "Revival Zone", 50, false},
    {"resurr2", "Revival Zone", 51, false},
    {"torbrk11", "Torvale Barrack 1", 52, false},
    {"torbrk12", "Torvale Barrack 1", 53, false},
    {"torbrk21", "Torvale Barrack 2", 54, false},
    {"torbrk22", "Torvale Barrack 2", 55, false},
    {"kesbrk11", "Kessra Barrack 1", 56, false},
    {"kesbrk12", "Kessra Barrack 1", 57, false},
    {"kesbrk21", "Kessra Barrack 2", 58, false},
    {"kesbrk22", "Kessra Barrack 2", 59, false},
    {"fightzone1", "Arena 1", 60, false},
    {"fightzone2", "Arena 2", 61, false},
    {"fightzone3", "Arena 3", 62, false},
    {"fightzone4", "Arena 4", 63, false},
    {"fightzone5", "Arena 5", 64, false},
    {"fightzone6", "Arena 6", 65, false},
    {"fightzone7", "Arena 7", 66, false},
    {"fightzone8", "Arena 8", 67, false},
    {"fightzone9", "Arena 9", 68, false},
    {"torjail", "Torvale Jail", 69, false},
    {"kesjail", "Kessra Jail", 70, false},
    {"CmdHall_1", "Command Hall", 71, false},
    {"CmdHall_2", "Command Hall", 72, false},
};

// Owner types 10..91; an empty name leaves the output untouched.
constexpr int kFirstNamedType = 10;
// Indexed by owner type minus 10, so each name's position is its meaning: "Slime" is type 10 and
// "Gate" is type 91. The empty string holds the place of type 64, which is named from kCropNames
// instead; removing it would shift every later name by one.
constexpr const char* kOwnerTypeNames[] = {
    "Slime", "Skeleton", "Stone Golem", "Cyclops", "Orc", "Shop Keeper", "Giant Ant", "Giant Scorpion",
    "Zombie", "Sorcerer", "Warehouse Keeper", "Guard", "Snake", "Clay Golem", "BlackSmith Keeper",
    "Cityhall Officer", "Guildhall Officer", "Helhound", "Troll", "Ogre", "Liche", "Demon", "Unicorn",
    "Werewolf", "Dummy", "Energy Sphere", "Arrow Guard Tower", "Cannon Guard Tower", "Mana Collector",
    "Detector", "Energy Shield Generator", "Grand Magic Generator", "Mana Stone", "Light War Beetle",
    "God's Hand Knight", "God's Hand Knight", "Temple Knight", "Battle Golem", "Stalker", "Helclaw",
    "Tiger Worm", "Catapult", "Gargoyle", "Beholder", "Darkelf", "Rabbit", "Cat", "Frog", "Mountain Giant",
    "Ettin", "Plant", "Rudolph", "Direboar", "Frost", "", "Ice Golem", "Wyvern", "Orrick", "Lisle", "Quill",
    "Dragon", "Centaur", "Claw Turtle", "Fire Wyvern", "Giant Crayfish", "Giant Lizard", "Giant Tree",
    "Master Mage Orc", "Minotaur", "Nizie", "Tentocle", "Vorhall", "Sorceress", "Ancient Temple Knight",
    "Elf Master", "Dark Shadow Knight", "Heavy Battle Tank", "Crossbow Turret", "Barbarian",
    "Ancient Giant Cannon", "Vesk", "Gate",
};
constexpr int kTypeCount = sizeof kOwnerTypeNames / sizeof kOwnerTypeNames[0];
// Catches a name added or dropped, but not two names swapped, since only the total is checked.
static_assert(kFirstNamedType + kTypeCount - 1 == 91, "owner names run from type 10 to type 91");

// The buildable war structures 36..39 when the object is still a kit.
constexpr const char* kKitNames[] = {"Arrow Guard Tower Kit", "Cannon Guard Tower Kit", "Mana Collector Kit",
                                     "Detector Kit"};
// Matches the empty place in kOwnerTypeNames; GetOwnerTypeName tests for this type before it looks
// there.
constexpr int kCropType = 64;
// Indexed by the crop number 0 to 14. Entry 0 doubles as the name for larger numbers, and the
// limit in GetOwnerTypeName must change along with this list.
constexpr const char* kCropNames[] = {"Crop", "WaterMelon", "Pumpkin", "Garlic", "Barley", "Carrot", "Radish",
                                      "Corn", "Chinese Bell Flower", "Melone", "Tomato", "Grapes", "Blue Grape",
                                      "Mushroom", "Ginseng"};
}  // namespace

// Writes the display name and returns the row's index. A map with no row shows its internal name
// and returns -1, so a caller must test for -1 before using the result as a picture number.
int32_t CGame::GetMapDisplayName(const char* mapName, char* output, std::size_t outputSize) {
    // A null name is treated as empty, which matches no row, so the output becomes an empty text
    // and the result is -1.
    if (!mapName) mapName = "";
    for (const MapNameRow& row : kMapNames) {
        // Prefix rows accept any ending: "bsmith_1a" gives "Torvale Blacksmith" and index 38, just
        // as "bsmith_1" does.
        bool match = row.prefix ? std::strncmp(mapName, row.internalName, std::strlen(row.internalName)) == 0
                                : std::strcmp(mapName, row.internalName) == 0;
        if (match) {
            CopyTextLine(output, outputSize, row.displayName);
            return row.index;
        }
    }
    CopyTextLine(output, outputSize, mapName);
    return -1;
}

// Takes the second appearance word from drawObject, so that must already describe the object being
// named. For an object held elsewhere, pass its word to the other overload.
void CGame::GetOwnerTypeName(int16_t ownerType, char* output) {
    GetOwnerTypeName(ownerType, output, drawObject.appr[1]);
}

// Tests the special cases before the general table, because types 36 to 39 and 64 also fall inside
// the table's range. The output must have room for OWNER_TYPE_NAME_SIZE bytes.
void CGame::GetOwnerTypeName(int16_t ownerType, char* output, int16_t apprWord2) {
    const char* name = nullptr;
    // Type 110 lies beyond the table, which ends at 91, so it is named on its own.
    if (ownerType == 110) {
        name = "Air Elemental";
    } else if (ownerType >= 36 && ownerType <= 39 && apprWord2 != 0) {
        // A nonzero appearance word marks the kit: type 37 then gives "Cannon Guard Tower Kit".
        // With a zero word the same type falls through to the table and gives "Cannon Guard
        // Tower".
        name = kKitNames[ownerType - 36];
    } else if (ownerType == kCropType) {
        // The crop number is the high byte of the word, made unsigned before the shift so that a
        // negative word does not drag its sign along. 0x0300 gives 3, "Garlic"; 0x0F00 gives 15,
        // which is past the list and becomes plain "Crop".
        int crop = (static_cast<uint16_t>(apprWord2) >> 8) & 0xFF;
        name = kCropNames[crop <= 14 ? crop : 0];
    } else if (ownerType >= kFirstNamedType && ownerType < kFirstNamedType + kTypeCount) {
        name = kOwnerTypeNames[ownerType - kFirstNamedType];
    }
    // For a type without a name, such as 5 or 95, nothing is written, so a caller that reuses a
    // buffer must clear it first or the previous name remains.
    if (name && name[0]) CopyTextLine(output, OWNER_TYPE_NAME_SIZE, name);
}
