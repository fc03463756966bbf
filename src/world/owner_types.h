// Owner types that the client treats apart: merchants and officers, talking NPCs, large bodies.
#pragma once

constexpr int OWNER_SHOP_KEEPER = 15;
constexpr int OWNER_SORCERER = 19;
constexpr int OWNER_WAREHOUSE_KEEPER = 20;
constexpr int OWNER_GUARD = 21;
constexpr int OWNER_BLACKSMITH_KEEPER = 24;
constexpr int OWNER_CITYHALL_OFFICER = 25;
constexpr int OWNER_GUILDHALL_OFFICER = 26;
constexpr int OWNER_UNICORN = 32;
constexpr int OWNER_ENERGY_SPHERE = 35;
constexpr int OWNER_CATAPULT = 51;
constexpr int OWNER_CROPS = 64;
constexpr int OWNER_WYVERN = 66;
constexpr int OWNER_TALK_NPC1 = 67;
constexpr int OWNER_TALK_NPC3 = 69;
constexpr int OWNER_FIRE_WYVERN = 73;
constexpr int OWNER_VORHALL = 81;
constexpr int OWNER_STAFF_OFFICER = 90;
constexpr int OWNER_GATE = 91;
