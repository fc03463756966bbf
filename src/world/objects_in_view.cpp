// Objects entering, leaving and moving in the view, cell objects and world events, turned into
// object events of the map model, floating texts and effects. Also the guild-caption cache reset
// and the look taken over by the illusion spell.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/magic.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "platform/msg.h"
#include "world/map_data.h"
#include "world/object_record.h"

namespace {

// Turns server messages about the view into changes of the map model, floating texts and effects.
// The handlers read their payload through CMessageReader at fixed offsets; the two for objects
// share ReadMessageObject, whose CObjectRecord feeds mapData->ApplyObjectEvent. Motion events then
// place a spell name or damage text in floatingTexts, which the map object refers to by slot
// number. A missing map model is tolerated by skipping the map calls. CaptureIllusionLook works
// the other way and copies an object's look out of the map.
constexpr int PLAYER_RECORD_END = 41;
constexpr int OTHER_RECORD_END = 26;
constexpr int EFFECT_TYPE_COUNT = 252;
constexpr int APPEAR_EFFECT = 64;
constexpr int FAILED_SOUND = 17;

// ACT_APPEAR is tested separately because it is accepted even if it lies outside the range of
// timed actions.
bool KnownAction(int action) { return (action >= 0 && action < TIMING_ACTIONS) || action == ACT_APPEAR; }

// The kind of a damage text by the event's value 1.
uint8_t DamageKind(int value1) {
    // The value is read as a signed byte, so one sent as 200 arrives as -56; negative values
    // therefore belong with the large ones.
    if (value1 < 0 || value1 >= 40) return MSGKIND_DAMAGE_LARGE;
    if (value1 >= 12) return MSGKIND_DAMAGE_MEDIUM;
    return MSGKIND_DAMAGE_SMALL;
}

}  // namespace

// Returns the offset just past the record, so that the caller can read what follows it. The record
// is not checked here: callers test the id or Valid() themselves.
int ReadMessageObject(const CMessageReader& r, CObjectRecord* out) {
    *out = CObjectRecord{};
    out->id = r.U16(6);
    out->x = r.U16(8);
    out->y = r.U16(10);
    out->ownerType = r.U16(12);
    out->direction = r.U8(14);
    // The id alone decides the layout. A player record has a 10-character name, four appearance
    // words and a colour; the shorter one has a 5-character name and just appr[1], and its other
    // look fields keep their defaults.
    if (out->id < FIRST_NPC_ID) {
        r.Text(15, 10, out->name, sizeof out->name);
        for (int i = 0; i < 4; ++i) out->appr[i] = r.I16(25 + 2 * i);
        out->colour = r.I32(33);
        out->status = r.U32(37);
        return PLAYER_RECORD_END;
    }
    r.Text(15, 5, out->name, sizeof out->name);
    out->appr[1] = r.I16(20);
    out->status = r.U32(22);
    return OTHER_RECORD_END;
}

void CGame::OnObjectEnterLeave(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    CObjectRecord o;
    ReadMessageObject(r, &o);
    if (o.id >= OBJECT_ID_LIMIT) return;
    char name[12] = {};
    // Copying one byte less than the buffer keeps the final zero, so the name is terminated at any
    // length.
    std::memcpy(name, o.name, sizeof name - 1);
    const uint16_t command = r.Command();
    // Only an entering object must pass Valid(); a leaving one is applied without that test, as
    // its cell is not used.
    if (mapData && command == MSGTYPE_CONFIRM && o.Valid()) {
        mapData->ApplyObjectEvent(o.id, o.x, o.y, o.ownerType, o.direction, o.appr[0], o.appr[1], o.appr[2], o.appr[3],
                                  o.colour, static_cast<int>(o.status), name, ACT_STAND, 0, 0, 0, 0, 0);
        // The effect position is the cell times 32, so cell 10 becomes 320.
        if (o.ownerType >= 43 && o.ownerType <= 47) SpawnEffect(APPEAR_EFFECT, o.x * 32, o.y * 32, 0, 0, 0, 1);
    } else if (mapData && command == MSGTYPE_REJECT) {
        // -1, -1 stands in for the cell of the message when the object leaves.
        mapData->ApplyObjectEvent(o.id, -1, -1, o.ownerType, o.direction, o.appr[0], o.appr[1], o.appr[2], o.appr[3],
                                  o.colour, static_cast<int>(o.status), name, ACT_STAND, 0, 0, 0, 0, 0);
    }
    // Runs for both entering and leaving, and even when no map event was applied, so old texts do
    // not stay tied to this id.
    RemoveFloatingTexts(o.id);
}

void CGame::AddObjectText(int objectId, uint8_t kind, const char* text) {
    // Only a short event names an object in view; any other id takes no text.
    if (!mapData || objectId < 0 || objectId >= OBJECT_ID_LIMIT) return;
    // The search starts at 1, so slot 0 is never given out here. With every slot taken the text is
    // dropped.
    for (int slot = 1; slot < MAX_FLOATING_TEXTS; ++slot) {
        if (floatingTexts[slot]) continue;
        floatingTexts[slot] = new CMsg(kind, text, gameFrameTime);
        floatingTexts[slot]->objectId = objectId;
        // The map gets just the slot number, while floatingTexts keeps ownership of the CMsg. If
        // attaching fails, the text is deleted and the slot freed, or it would stay taken without
        // an object.
        if (!mapData->AttachChatToObject(static_cast<uint16_t>(objectId), -10, -10, slot)) {
            delete floatingTexts[slot];
            floatingTexts[slot] = nullptr;
        }
        return;
    }
}

// Handles two message forms. Ids below OBJECT_ID_LIMIT bring a full object record; higher ids are
// a short event for the object numbered id minus OBJECT_ID_LIMIT, with a direction and a few
// values that depend on the action.
void CGame::OnObjectMotion(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    const int action = r.Command();
    if (!KnownAction(action)) return;
    const uint16_t rawId = r.U16(6);
    CObjectRecord o;
    int corpseFlag = 0;
    int16_t v1 = 0, v2 = 0, v3 = 0;
    int damage = 0;
    if (rawId < OBJECT_ID_LIMIT) {
        const int end = ReadMessageObject(r, &o);
        // The flag follows the record directly, at offset 41 for a player and 26 for others.
        corpseFlag = r.I8(end);
        if (!o.Valid()) return;
    } else {
        o.id = rawId;
        o.direction = r.U8(8);
        if (o.direction < 1 || o.direction > 8) return;
        switch (action) {
            case ACT_ATTACK:
                v1 = r.I8(9);
                v2 = r.I8(10);
                v3 = r.I16(11);
                break;
            case ACT_CAST:
                v1 = r.I8(9);
                v2 = r.I8(10);
                break;
            case ACT_DAMAGE:
            case ACT_DAMAGE_MOVE:
                v1 = r.I8(9);
                v2 = r.I8(10);
                // Damage sits at offset 15 here as in ACT_DYING, which uses bytes 11 to 14 for the
                // cell.
                damage = r.I16(15);
                break;
            case ACT_DYING:
                v1 = r.I8(9);
                v2 = r.I8(10);
                o.x = r.U16(11);
                o.y = r.U16(13);
                damage = r.I16(15);
                break;
            default:
                break;
        }
    }

    char name[12] = {};
    std::memcpy(name, o.name, sizeof name - 1);
    bool passToMap = true;
    if (action == ACT_APPEAR && rawId < OBJECT_ID_LIMIT && std::strncmp(o.name, playerName, 10) == 0) {
        playerType = o.ownerType;
        // The top four bits of playerAppr[1] hold the combat stance. They must be read before the
        // loop below overwrites them, or no change could be noticed: going from 0x0000 to 0x1000
        // switches to attack mode.
        const bool wasCombat = (playerAppr[1] & 0xF000) != 0;
        for (int i = 0; i < 4; ++i) playerAppr[i] = static_cast<int16_t>(o.appr[i]);
        playerApprColour = o.colour;
        playerStatus = o.status;
        const bool isCombat = (playerAppr[1] & 0xF000) != 0;
        if (!wasCombat && isCombat) {
            PushEventLine("Converted to attack mode.", 10, 1);
            combatMode = 1;
        } else if (wasCombat && !isCombat) {
            PushEventLine("Converted to peace mode.", 10, 1);
            combatMode = 0;
        }
        // While the player runs, the new look is stored in the player's fields but the map object
        // is not given the event.
        if (motionCommand == ACT_RUN) passToMap = false;
    }
    if (passToMap && mapData) {
        mapData->ApplyObjectEvent(o.id, o.x, o.y, o.ownerType, o.direction, o.appr[0], o.appr[1], o.appr[2], o.appr[3],
                                  o.colour, static_cast<int>(o.status), name, static_cast<int16_t>(action), v1, v2, v3,
                                  corpseFlag, 0);
    }

    // Negative for a full record, and AddObjectText refuses negative ids, so only short events
    // show a text.
    const int k = rawId - OBJECT_ID_LIMIT;
    char text[64];
    switch (action) {
        case ACT_CAST:
            RemoveFloatingTexts(k);
            // The first value is the spell number and comes from the message, so it is checked
            // against the table and for a missing entry before use.
            if (v1 >= 0 && v1 < MAX_MAGIC && magicConfigs[v1]) {
                std::snprintf(text, sizeof text, "%s!", magicConfigs[v1]->name);
                AddObjectText(k, MSGKIND_SPELL_NAME, text);
            }
            break;
        case ACT_DAMAGE:
        case ACT_DAMAGE_MOVE:
            if (std::strncmp(name, playerName, 10) == 0) CancelSelectionOnHit();
            RemoveFloatingTexts(k);
            // Zero means the hit failed, whatever the damage field says. Otherwise 15 with damage
            // 37 gives "-37Pts" in the medium kind, and damage 0 gives "Critical!".
            if (v1 == 0) {
                AddObjectText(k, MSGKIND_DAMAGE_MEDIUM, " * Failed! *");
                PlaySoundEffect('C', FAILED_SOUND, 0, 0);
            } else {
                if (damage > 0) {
                    std::snprintf(text, sizeof text, "-%dPts", damage);
                } else {
                    std::snprintf(text, sizeof text, "Critical!");
                }
                AddObjectText(k, DamageKind(v1), text);
            }
            break;
        case ACT_DYING:
            RemoveFloatingTexts(k);
            if (damage > 0) {
                std::snprintf(text, sizeof text, "-%dPts!", damage);
            } else {
                std::snprintf(text, sizeof text, "Critical!");
            }
            AddObjectText(k, DamageKind(v1), text);
            break;
        default:
            break;
    }
}

void CGame::OnCellObjectEvent(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    if (!mapData) return;
    const int x = r.U16(6);
    const int y = r.U16(8);
    const int16_t kind = r.I16(10);
    switch (r.Command()) {
        case MSGTYPE_CONFIRM:
            // The kind is checked only when an object is set; removal writes kind 0 and ignores
            // the sent one.
            if (kind >= 0 && kind < CELL_OBJECT_KINDS) mapData->SetCellObject(x, y, 0, kind, 1);
            break;
        case MSGTYPE_REJECT:
            mapData->SetCellObject(x, y, 0, 0, 1);
            break;
        default:
            break;
    }
}

void CGame::OnWorldEvent(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    const int x = r.I16(6);
    const int y = r.I16(8);
    const int16_t v1 = r.I16(10), v2 = r.I16(12), v3 = r.I16(14), v4 = r.I16(16);
    // For items the low byte of v3 is the colour, so 0x0103 gives 3; for CMD_CAST_SPELL the whole
    // of v3 is the effect type.
    const uint8_t colour = static_cast<uint8_t>(v3 & 0xFF);
    const bool itemValid = v1 >= 0 && v2 >= 0 && colour < ITEM_COLOUR_COUNT;
    switch (r.Command()) {
        case CMD_ITEM_DROP:
            if (!itemValid) break;
            if (v1 == 6 && v2 == 0) SpawnEffect(4, x, y, 0, 0, 0, 1);
            if (mapData) mapData->SetGroundItem(x, y, v1, v2, static_cast<int8_t>(colour), 1);
            break;
        case CMD_GROUND_ITEM_SET:
            if (itemValid && mapData) mapData->SetGroundItem(x, y, v1, v2, static_cast<int8_t>(colour), 0);
            break;
        case CMD_CAST_SPELL:
            if (v3 >= 0 && v3 < EFFECT_TYPE_COUNT) SpawnEffect(v3, x, y, v1, v2, 0, v4);
            break;
        case CMD_NAME_CACHE_RESET:
            ClearGuildNameCache();
            break;
        default:
            break;
    }
}

void CGame::ClearGuildNameCache() {
    for (CGuildNameCacheEntry& e : guildNameCache) {
        e.time = 0;
        e.rank = -1;
        std::memset(e.charName, 0, sizeof e.charName);
        std::memset(e.guildName, 0, sizeof e.guildName);
    }
}

void CGame::CaptureIllusionLook(uint16_t objectId) {
    illusionActive = objectId;
    std::memset(illusionName, 0, sizeof illusionName);
    if (!mapData) return;
    // The locals start with the current look, so whatever the lookup leaves untouched is written
    // back unchanged. The name starts empty instead, and the direction is fetched but not kept.
    int8_t type = static_cast<int8_t>(illusionType);
    int8_t direction = 0;
    uint32_t status = illusionStatus;
    int32_t colour = illusionApprColour;
    int16_t a1 = illusionAppr[0], a2 = illusionAppr[1], a3 = illusionAppr[2], a4 = illusionAppr[3];
    char name[12] = {};
    mapData->GetObjectById(objectId, &type, &direction, &a1, &a2, &a3, &a4, &status, &colour, name);
    illusionType = type;
    illusionAppr[0] = a1;
    illusionAppr[1] = a2;
    illusionAppr[2] = a3;
    illusionAppr[3] = a4;
    illusionStatus = status;
    illusionApprColour = colour;
    std::memcpy(illusionName, name, sizeof illusionName - 1);
}
