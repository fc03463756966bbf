#include "core/item.h"
#include <cstring>

// Every field starts at zero: the fillers set the ones they know, and a record left incomplete
// by a broken file holds nothing undefined.
CItem::CItem()
    : kind(0), equipPos(0), colour(0), speed(0), genderLimit(0), level(0), sprite(0), frame(0), bagX(0), bagY(0),
      specialValue(0), tierProgress(0), endurance(0), maxEndurance(0), price(0), weight(0), count(0),
      attribute(0), bound(0) {
    std::memset(name, 0, sizeof name);
    std::memset(values, 0, sizeof values);
}
