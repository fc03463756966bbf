// The overlays of the in-game frame: the decorations of two maps and the event gate, the
// target's hit points, the server banner, the timed magic effects, the held bag item with its
// description, the random effect of one map and the counts of the holy-war field.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/in_game_targets.h"
#include "core/item.h"
#include "core/options.h"
#include "host/random.h"
#include "platform/sprite.h"

namespace {

constexpr int EFFECT_SPRITE_GATE = 101;
constexpr int HELD_ITEM_SPRITE_BASE = 300;
constexpr int MAP_INDEX_BRUMCITY = 25;
constexpr uint32_t HP_REPORT_LIFETIME_MS = 60000;
constexpr uint32_t BANNER_LIFETIME_MS = 12000;
constexpr uint32_t COLOUR_WHITE = 0xFFFFFF;
constexpr int COLOUR_TABLE_SIZE = 16;

// The fixed decorations of the two ashvorn maps: effect sprite and map pixel.
struct MapDecoration {
    int mapIndex;
    int effectSprite;
    int x;
    int y;
};
constexpr MapDecoration kMapDecorations[] = {
    {26, 89, 1296, 1283}, {26, 89, 1520, 1123}, {26, 89, 1488, 3971}, {26, 93, 2574, 3677}, {26, 93, 3018, 3973},
    {27, 89, 1293, 3657}, {27, 89, 944, 3881},  {27, 89, 1325, 4137}, {27, 89, 1648, 3913},
};

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kEffectDefault{120, 220, 255};
constexpr Rgb kEffectHostile{255, 120, 120};

// The name and colour of a timed effect by type and level; the other types are "Effect %d".
struct TimedEffectName {
    int type;
    int level;  // 0: any level not listed before it
    const char* name;
    Rgb colour;
};
// The first matching row wins, so a type's level-0 row must follow its numbered rows. For type 12,
// level 2 finds "Paralyze" and level 1 falls through to "Hold-Person"; with the rows swapped, both
// would give "Hold-Person".
constexpr TimedEffectName kTimedEffectNames[] = {
    {11, 1, "Protection-From-Arrow", kEffectDefault},
    {11, 2, "Protection-From-Magic", kEffectDefault},
    {11, 3, "Defense-Shield", kEffectDefault},
    {11, 4, "Great-Defense-Shield", kEffectDefault},
    {11, 5, "Absolute-Magic-Protect.", kEffectDefault},
    {11, 0, "Protection", kEffectDefault},
    {12, 2, "Paralyze", kEffectHostile},
    {12, 0, "Hold-Person", kEffectHostile},
    {13, 0, "Invisibility", kEffectDefault},
    {16, 1, "Confuse-Language", kEffectHostile},
    {16, 2, "Confusion", kEffectHostile},
    {16, 3, "Illusion", kEffectHostile},
    {16, 0, "Illusion-Movement", kEffectHostile},
    {17, 0, "Poison", {120, 255, 120}},
    {18, 0, "Berserk", kEffectDefault},
    {20, 0, "Polymorph", kEffectDefault},
    {23, 0, "Frozen", {150, 150, 255}},
    {31, 0, "Inhibition-Casting", kEffectHostile},
};

// Null means the type is not listed; the caller then shows a numbered name in the default colour.
const TimedEffectName* FindTimedEffect(int type, int level) {
    for (const TimedEffectName& e : kTimedEffectNames) {
        if (e.type == type && (e.level == level || e.level == 0)) return &e;
    }
    return nullptr;
}

uint32_t Grey() { return RGB(150, 150, 150); }

// The hit-point bar at rows 4..22, columns 270..530, filled to p percent.
void DrawHpBar(DXC_ddraw& display, int percent) {
    // The inside is 256 columns wide, so 50 percent ends the fill at 272 + 128 = 400 and 0 percent
    // at 272, with nothing filled. The border tests come first, so the fill cannot paint over the
    // frame.
    const int fillEnd = 272 + percent * 256 / 100;
    for (int y = 4; y <= 22; ++y) {
        for (int x = 270; x <= 530; ++x) {
            Rgb c;
            if (y == 4 || y == 22 || x == 270 || x == 530) {
                c = {200, 160, 70};
            } else if (y == 5 || y == 21 || x == 271 || x == 529) {
                c = {20, 10, 5};
            } else if (x < fillEnd) {
                c = y <= 10 ? Rgb{230, 40, 35} : Rgb{170, 15, 10};
            } else {
                c = {45, 10, 10};
            }
            display.PlotPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), c.r, c.g, c.b);
        }
    }
}

}  // namespace

void CGame::DrawMapDecorations() {
    // One counter drives both animations, reduced to 12 frames for the decorations and 30 for the
    // gate.
    const int frameCount = drawObject.effectFrame;
    for (const MapDecoration& d : kMapDecorations) {
        if (d.mapIndex != mapIndex) continue;
        CSprite* sprite = effectSprites[d.effectSprite];
        if (sprite) sprite->Blit_Additive100(d.x - viewX, d.y - viewY, frameCount % 12, 0);
    }
    const int cellX = viewX / 32, cellY = viewY / 32;
    // The view spans cells of 32 pixels, both ends included: with viewX 3200 the gate is drawn for
    // gateX 100 to 120.
    if (gateX >= cellX && gateX <= cellX + 20 && gateY >= cellY && gateY <= cellY + 15) {
        CSprite* gate = effectSprites[EFFECT_SPRITE_GATE];
        if (gate) {
            // The picture is placed three cells left of the gate's cell and 69 pixels above it.
            // With viewX 3200 and gateX 110, x is 107 * 32 - 3200 = 224.
            gate->Blit_Additive100((gateX - 3) * 32 - viewX, gateY * 32 - viewY - 69, frameCount % 30, gameFrameTime);
        }
    }
}

// Stacks its parts downwards, with top carrying the next free row. With a target and a banner, the
// bar moves top to 28, the banner strip covers rows 30 to 54 and the effect timers start at 60;
// without either they start at 6.
void CGame::DrawStatusOverlays(uint16_t focusedId, uint32_t now) {
    int top = 6;
    if (focusedId != 0) {
        int percent = 100;
        char name[OWNER_TYPE_NAME_SIZE] = {};
        // The id indexes the tables, so it is checked first; one beyond them gets a full bar and
        // an empty name.
        if (focusedId < OBJECT_TABLE_SIZE) {
            const uint32_t reported = monsterHpTime[focusedId];
            // A time of 0 means no report. A report a minute old or more is ignored, and the bar
            // shows 100 percent again.
            if (reported != 0 && now - reported < HP_REPORT_LIFETIME_MS) percent = monsterHpPercent[focusedId];
            GetOwnerTypeName(static_cast<int16_t>(objectOwnerType[focusedId]), name);
        }
        if (percent > 100) percent = 100;
        DrawHpBar(display, percent);
        char text[64];
        std::snprintf(text, sizeof text, "%s   %d%%", name, percent);
        DrawUiTextCentred(270, 530, 6, text, 255, 255, 255);
        top = 28;
    }
    if (serverBannerTime != 0) {
        if (now - serverBannerTime > BANNER_LIFETIME_MS) {
            // Zero marks that there is no banner, so an expired one is not tested again in later
            // frames.
            serverBannerTime = 0;
        } else {
            const int t = top + 2;
            display.DarkenRect(110, static_cast<int16_t>(t), 690, static_cast<int16_t>(t + 24));
            display.DarkenRect(110, static_cast<int16_t>(t), 690, static_cast<int16_t>(t + 24));
            char text[SERVER_BANNER_SIZE];
            std::memcpy(text, serverBannerText, sizeof text);
            // The copy is ended by hand in case the banner fills its whole array without a zero;
            // its last byte is then lost.
            text[sizeof text - 1] = 0;
            DrawUiTextCentred(110, 690, t + 5, text, 255, 225, 120);
            top = t + 30;
        }
    }
    if (!optEffectTimers) return;
    int lines = 0;
    for (int k = 0; k < TIMED_EFFECT_TYPES; ++k) {
        const uint32_t expiry = timedEffectExpiry[k];
        if (expiry == 0) continue;
        // The signed difference survives the wrap of the millisecond clock: expiry 5 with now
        // 0xFFFFFFFB gives 10, still running. It holds while the two times are less than 2^31 ms
        // apart.
        if (static_cast<int32_t>(expiry - now) <= 0) {
            timedEffectExpiry[k] = 0;
            continue;
        }
        // Rounded up, so a running effect does not show 0:00: 1 ms left shows 0:01 and 59001 ms
        // shows 1:00.
        const uint32_t seconds = (expiry - now + 999) / 1000;
        const TimedEffectName* entry = FindTimedEffect(k, timedEffectLevel[k]);
        char name[32];
        if (entry) {
            std::snprintf(name, sizeof name, "%s", entry->name);
        } else {
            std::snprintf(name, sizeof name, "Effect %d", k);
        }
        const Rgb colour = entry ? entry->colour : kEffectDefault;
        char text[64];
        std::snprintf(text, sizeof text, "%s  %u:%02u", name, seconds / 60, seconds % 60);
        // Rows are counted by effects drawn, not by type, so inactive types leave no gaps.
        DrawUiTextShadowed(320, top + 15 * lines, text, colour.r, colour.g, colour.b);
        ++lines;
    }
}

// Draws only for drag kind 2 with a valid, occupied bag index. The description is drawn even when
// the item has no picture to show.
void CGame::DrawHeldItem(int mouseX, int mouseY) {
    if (dragKind != 2 || dragId < 0 || dragId >= MAX_BAG_ITEMS || !bagItems[dragId]) return;
    const CItem* item = bagItems[dragId];
    CSprite** slot = SpriteSlot(HELD_ITEM_SPRITE_BASE + item->sprite);
    if (slot && *slot) {
        const int x = mouseX - grabOffsetX, y = mouseY - grabOffsetY;
        const int c = item->colour;
        // Colour 0 means untinted, and an index past the tables is drawn untinted too.
        if (c != 0 && c < COLOUR_TABLE_SIZE) {
            const bool weapon = item->equipPos == EQUIP_SHIELD || item->equipPos == EQUIP_WEAPON ||
                                item->equipPos == EQUIP_TWO_HANDED;
            // Shields and weapons take their colour from their own tables, but the tint is still
            // measured from entry 0 of the item tables. A table value of 100 against a base of 80
            // tints by +20; a darker one gives a negative tint.
            const uint16_t* r = weapon ? weaponColourR : itemColourR;
            const uint16_t* g = weapon ? weaponColourG : itemColourG;
            const uint16_t* b = weapon ? weaponColourB : itemColourB;
            (*slot)->Blit_Tinted(x, y, item->frame, r[c] - itemColourR[0], g[c] - itemColourG[0],
                                 b[c] - itemColourB[0], gameFrameTime);
        } else {
            (*slot)->Blit_Keyed(x, y, item->frame, gameFrameTime);
        }
    }

    char lines[3][ITEM_TEXT_SIZE] = {};
    DescribeItem(item, lines[0], lines[1], lines[2], ITEM_TEXT_SIZE);
    int n = 0;
    // Each call takes the next row, 15 pixels lower: the name at mouseY + 25, the second line at
    // mouseY + 40. Skipped lines use no row.
    auto next = [&](const char* text, uint32_t colour) {
        DrawUiTextStyled(mouseX, mouseY + 25 + 15 * n, text, colour, 0, 1, 0);
        ++n;
    };
    next(lines[0], itemNameRare ? RGB(0, 255, 50) : COLOUR_WHITE);
    if (lines[1][0]) next(lines[1], Grey());
    if (lines[2][0]) next(lines[2], Grey());

    char text[64];
    // A player-made item shows its level only from 150 up: at 120 the line is left out, while
    // another item at 120 shows it.
    if (item->level != 0 && ((item->attribute & ITEM_ATTR_PLAYER_MADE) == 0 || item->level >= 150)) {
        std::snprintf(text, sizeof text, "%s: %d", "Level", item->level);
        next(text, Grey());
    }
    if (item->equipPos != EQUIP_NONE) {
        if (item->weight >= 1100) {
            // Strength is the weight divided by 100, rounded up: 1100 gives 11 and 1101 gives 12.
            // Lighter items get no such line.
            std::snprintf(text, sizeof text, "Available for above Str %d", (item->weight + 99) / 100);
            next(text, Grey());
        }
        std::snprintf(text, sizeof text, "Endurance: %d", item->endurance);
        next(text, Grey());
    }
    // Only the name was drawn, so row mouseY + 40 is free for the total. Equippable items do not
    // get here, as their endurance line has already raised n.
    if (n == 1) {
        int same = 0;
        // The held item is itself in the bag and counts as one, hence the test for more than one
        // below.
        for (const CItem* other : bagItems) {
            if (other && std::strncmp(other->name, item->name, sizeof item->name) == 0) ++same;
        }
        if (same > 1) {
            std::snprintf(text, sizeof text, "Total : %d", same);
            DrawUiTextStyled(mouseX, mouseY + 40, text, Grey(), 0, 1, 0);
        }
    }
}

void CGame::SpawnMapEffects() {
    if (mapIndex != MAP_INDEX_BRUMCITY) return;
    // The three numbers are drawn in separate declarators, which fixes their order; calls placed
    // among the arguments could run in any order.
    const int r1 = host::rand(), r2 = host::rand(), r3 = host::rand();
    // The position falls within 799 by 599 pixels of the view's corner, and the negated remainder
    // stays between -79 and 0, which fits int8_t.
    SpawnEffect(13, viewX + r1 % 799, viewY + r2 % 599, 0, 0, static_cast<int8_t>(-(r3 % 80)), 1);
}

void CGame::DrawHolyWarCounts() {
    // A Torvale building count of -1 hides all four lines. Comparing seven characters accepts any
    // location name that begins with "BtField".
    if (torvaleBuildings == -1 || std::strncmp(locationName, "BtField", 7) != 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "Torvale Flags : %d", torvaleFlags);
    DrawUiText(10, 140, text, COLOUR_WHITE);
    std::snprintf(text, sizeof text, "Kessra Flags : %d", kessraFlags);
    DrawUiText(10, 160, text, COLOUR_WHITE);
    std::snprintf(text, sizeof text, "Torvale's rest building number : %d", torvaleBuildings);
    DrawUiText(10, 180, text, COLOUR_WHITE);
    std::snprintf(text, sizeof text, "Kessra's rest building number : %d", kessraBuildings);
    DrawUiText(10, 200, text, COLOUR_WHITE);
}
