// The name captions of the object under the cursor: a monster's or NPC's name with its hit-point
// bar, relation and special ability; a character's name with its guild and side lines.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/message_ids.h"
#include "core/options.h"
#include "host/clock.h"
#include "render/character_draw.h"
#include "render/draw_object.h"
#include "world/name_field.h"
#include "world/notify_tables.h"

namespace {

constexpr int LINE_HEIGHT = 14;
constexpr uint32_t HP_BAR_LIFETIME_MS = 20000;
constexpr int HP_BAR_WIDTH = 60;
constexpr char BERSERKED[] = " Berserked";
constexpr char FROZEN[] = " Frozen";

// The special abilities of status bits 8..11, from 1.
constexpr const char* ABILITY_TEXTS[] = {
    "Clairvoyant",        "Destruction of Magic Protection", "Anti-Physical Damage", "Anti-Magic Damage",
    "Poisonous",          "Critical Poisonous",              "Explosive",            "Critical Explosive",
};
constexpr int ABILITY_COUNT = sizeof ABILITY_TEXTS / sizeof ABILITY_TEXTS[0];

void Append(char* buffer, std::size_t size, const char* text) {
    const std::size_t used = std::strlen(buffer);
    if (used + 1 < size) std::snprintf(buffer + used, size - used, "%s", text);
}

// The berserk and frozen marks behind a name.
void AppendStatusMarks(char* buffer, std::size_t size, uint32_t status) {
    if (status & STATUS_BERSERK) Append(buffer, size, BERSERKED);
    if (status & STATUS_FROZEN) Append(buffer, size, FROZEN);
}

// The object's name, at most its 10 significant characters.
void CopyName(char* out, std::size_t size, const CDrawObject& object) {
    std::snprintf(out, size, "%.*s", CHAR_NAME_FIELD, object.name);
}

// The hit-point bar of a reported monster over rows y - 9 .. y - 3: a black frame around the
// filled part and the dark-red rest.
void DrawHpBar(DXC_ddraw& display, int x, int y, int percent) {
    const int p = percent > 100 ? 100 : percent;
    const int filled = p * HP_BAR_WIDTH / 100;
    uint8_t r = 220, g = 30, b = 30;
    if (p > 50) r = 40, g = 200, b = 40;
    else if (p > 25) r = 230, g = 200, b = 30;
    for (int row = y - 9; row <= y - 3; ++row) {
        for (int column = x - 1; column <= x + HP_BAR_WIDTH; ++column) {
            const int16_t px = static_cast<int16_t>(column), py = static_cast<int16_t>(row);
            if (row == y - 9 || row == y - 3 || column == x - 1 || column == x + HP_BAR_WIDTH) {
                display.PlotPixel(px, py, 0, 0, 0);
            } else if (column < x + filled) {
                display.PlotPixel(px, py, r, g, b);
            } else {
                display.PlotPixel(px, py, 70, 0, 0);
            }
        }
    }
}

// The side line's text from the four side flags.
const char* SideText(bool criminal, bool citizen, bool firstTown, bool civilian) {
    if (criminal) return !citizen ? "Criminal" : firstTown ? "Torvale Criminal" : "Kessra Criminal";
    if (!citizen) return "Traveller";
    if (firstTown) return civilian ? "Torvale Civilian" : "Torvale Combatant";
    return civilian ? "Kessra Civilian" : "Kessra Combatant";
}

// "<guild> Guildmaster" for rank 0, "<guild> Guildsman" above, into the game's text buffer.
void FormatGuildLine(CGame& game, const char* guild, int rank) {
    std::snprintf(game.textBuffer, sizeof game.textBuffer, rank == 0 ? "%s Guildmaster" : "%s Guildsman", guild);
}

// The guild line of another character from the cache; a name not yet known is asked for.
// Returns 1 when a line was written into the text buffer.
int FormatCachedGuildLine(CGame& game, const CDrawObject& o) {
    int index = 0;
    if (!game.FindGuildNameEntry(o.name, &index)) {
        if (!game.SendRequest(MSG_COMMAND, CMD_GUILD_NAME_QUERY, 0, o.objectId, index, 0, nullptr, 0)) {
            // Held back by the client (a teleport pending): the entry is given up, so that a later
            // frame asks again instead of waiting for an answer that cannot come.
            CGuildNameCacheEntry& entry = game.guildNameCache[index];
            std::memset(entry.charName, 0, sizeof entry.charName);
            entry.time = 0;
        }
        return 0;
    }
    CGuildNameCacheEntry& entry = game.guildNameCache[index];
    if (entry.guildName[0] == 0) return 0;  // the answer is pending
    if (std::strcmp(entry.guildName, "NONE") == 0) {
        entry.time = 0;
        return 0;
    }
    if (entry.rank < 0) return 0;
    FormatGuildLine(game, entry.guildName, entry.rank);
    entry.time = game.gameFrameTime;
    return 1;
}

}  // namespace

void CGame::DrawMonsterCaption(int16_t x, int16_t y) {
    const CDrawObject& o = drawObject;
    // Room for the longest type name and both marks.
    char name[OWNER_TYPE_NAME_SIZE + sizeof BERSERKED + sizeof FROZEN] = {};
    GetOwnerTypeName(o.ownerType, name);
    if (o.status & STATUS_BERSERK) Append(name, sizeof name, BERSERKED);

    const uint16_t id = o.objectId;
    if (optHpBars && id >= MONSTER_ID_FIRST && id < MONSTER_ID_END && monsterHpTime[id] != 0 &&
        host::timeGetTime() - monsterHpTime[id] < HP_BAR_LIFETIME_MS) {
        DrawHpBar(display, x, y, monsterHpPercent[id]);
    }

    if (o.status & STATUS_FROZEN) Append(name, sizeof name, FROZEN);
    DrawUiTextShadowed(x, y, name, 255, 255, 255);

    const int second = y + LINE_HEIGHT;
    if (observerMode == 1) {
        DrawUiTextShadowed(x, second, name, 50, 50, 255);
    } else if (allegianceHidden || illusionActive) {
        DrawUiTextShadowed(x, second, "Unknown", 150, 150, 150);
    } else {
        switch (RelationTo(o.status)) {
            case -2: case -1: DrawUiTextShadowed(x, second, "(Enemy)", 255, 0, 0); break;
            case 0: DrawUiTextShadowed(x, second, "Neutral", 50, 50, 255); break;
            case 1: DrawUiTextShadowed(x, second, "(Friendly)", 30, 255, 30); break;
            default: break;
        }
    }

    const int ability = static_cast<int>((o.status & STATUS_ABILITY) >> 8);
    if (ability >= 1 && ability <= ABILITY_COUNT) {
        DrawBitmapTextInFont(x, y + 2 * LINE_HEIGHT, ABILITY_TEXTS[ability - 1],
                             static_cast<int16_t>(4 * itemColourR[13]), static_cast<int16_t>(4 * itemColourG[13]),
                             static_cast<int16_t>(4 * itemColourB[13]), 0, 2);
    }
}

void CGame::DrawPlayerCaption(int16_t x, int16_t y) {
    const CDrawObject& o = drawObject;
    const int32_t rel = RelationTo(o.status);
    const bool own = SameCharacterName(o.name, playerName);

    char name[64] = {};
    if (illusionActive) std::snprintf(name, sizeof name, "?????");
    else if (crusadeMode && o.objectId >= MONSTER_ID_FIRST) std::snprintf(name, sizeof name, "Mercenary");
    else if (crusadeMode && rel == -1) std::snprintf(name, sizeof name, "%u", static_cast<unsigned>(o.objectId));
    else CopyName(name, sizeof name, o);
    if (!illusionActive && partyState != 0) {
        for (const char* member : partyMemberNames) {
            if (member[0] && SameCharacterName(member, o.name)) {
                Append(name, sizeof name, ", Party Member");
                break;
            }
        }
    }
    AppendStatusMarks(name, sizeof name, o.status);
    DrawUiTextShadowed(x, y, name, 255, 255, 255);

    int guildLine = 0;
    if (own) {
        if (guildRank >= 0) {
            FormatGuildLine(*this, guildName, guildRank);
            guildLine = 1;
        }
    } else if (!(crusadeMode && rel < 0)) {
        guildLine = FormatCachedGuildLine(*this, o);
    }
    if (guildLine) DrawUiTextShadowed(x, y + LINE_HEIGHT, textBuffer, 180, 180, 180);

    const int sideY = y + LINE_HEIGHT * (1 + guildLine);
    if (own) {
        const char* text = SideText(pkCount != 0, isCitizen != 0, townSide == 1, isHunter != 0);
        if (pkCount != 0) DrawUiTextShadowed(x, sideY, text, 255, 0, 0);
        else DrawUiTextShadowed(x, sideY, text, 30, 200, 30);
        return;
    }
    const char* text = SideText((o.status & STATUS_CRIMINAL) != 0, (o.status & STATUS_CITIZEN) != 0,
                                (o.status & STATUS_SIDE1) != 0, (o.status & STATUS_HUNTER) != 0);
    if (rel < 0) DrawUiTextShadowed(x, sideY, text, 255, 0, 0);
    else if (rel == 0) DrawUiTextShadowed(x, sideY, text, 50, 50, 255);
    else DrawUiTextShadowed(x, sideY, text, 30, 200, 30);
}
