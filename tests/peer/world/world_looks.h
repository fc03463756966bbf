// How a character looks, as chosen when it was made: kept whole by the login server's list, the
// world's characters and the save file, and copied whole between them.
#pragma once
#include <algorithm>
#include <cstdint>

namespace world {

struct Looks {
    int gender = 1;  // 1 male, 2 female
    int skin = 1;    // 1..3
    int hairStyle = 0;
    int hairColour = 0;
    int underwear = 0;
    bool operator==(const Looks&) const = default;
};

// The figure's body type: three skins of men, then three of women.
inline int BodyType(const Looks& l) { return (l.gender == 2 ? 3 : 0) + std::clamp(l.skin, 1, 3); }

// The appearance word that carries the hair style, hair colour and underwear.
inline uint16_t LooksWord(const Looks& l) {
    return static_cast<uint16_t>((l.hairStyle & 7) << 8 | (l.hairColour & 15) << 4 | (l.underwear & 7));
}

}  // namespace world
