// Program-wide tables that the in-game overlays read: the notices' tables (world/notify_tables.h)
// and the owner types that the world pass records (a placeholder until its subject lands).
#pragma once
#include <cstdint>
#include "world/notify_tables.h"

constexpr int OBJECT_TABLE_SIZE = MONSTER_ID_END;
constexpr int TIMED_EFFECT_TYPES = TIMED_EFFECT_COUNT;
constexpr int SERVER_BANNER_SIZE = sizeof serverBannerText;

extern uint16_t objectOwnerType[OBJECT_TABLE_SIZE];   // owner type recorded by the world pass
