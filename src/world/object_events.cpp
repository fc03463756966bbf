// Object events of the map model: one operation finds an object in the view window, removes it
// there and writes it into its new cell. The per-id position tables are only hints: an object
// they miss is searched for, and one that cannot be found is asked of the server again.
#include <cstring>
#include "core/game.h"
#include "host/clock.h"
#include "world/map_data.h"

// The arguments of one event, bundled so that ApplyShortEvent can replace the look, colour and
// status with those of the old slot before PlaceObject writes them.
struct CMapData::ObjectEvent {
    int id;  // the object's id (the key of a short event)
    int x, y;
    int ownerType;
    int direction;
    int appr[4];
    int colour;
    int status;
    int16_t action;
    int16_t values[3];
    // Non-zero makes PlaceObject fill the cell's corpse slot instead of its living one.
    int corpseFlag;
    int8_t startFrame;
};

// What an object takes from its old slot to its new one.
struct CMapData::Carried {
    int chat = 0;
    int effectFrame = 0;
    int effectLimit = 0;
};

namespace {
constexpr int kNameField = 12;

// A type of 0 marks an empty slot, whatever its id says. Ids are stored as signed 16-bit values,
// so one above 32767 reads back negative and must be cast before comparing.
bool HasLiving(const CTile& t, int id) { return t.ownerType != 0 && static_cast<uint16_t>(t.ownerId) == id; }
bool HasCorpse(const CTile& t, int id) { return t.corpseType != 0 && static_cast<uint16_t>(t.corpseId) == id; }

// Also clears the chat slot number, so callers must save whatever the object takes along before
// they call this.
void RemoveLiving(CTile& t) {
    t.ownerId = 0;
    t.ownerType = 0;
    std::memset(t.ownerName, 0, sizeof t.ownerName);
    t.ownerChat = 0;
    t.ownerEffect = 0;
}

void RemoveCorpse(CTile& t) {
    t.corpseId = 0;
    t.corpseType = 0;
    std::memset(t.corpseName, 0, sizeof t.corpseName);
    t.corpseChat = 0;
}

// A name of at most 11 characters into a zero-filled 12-byte field.
void CopyName(char* field, const char* name) {
    std::memset(field, 0, kNameField);
    if (name) std::memcpy(field, name, strnlen(name, kNameField - 1));
}

// Sets the characters of the caller's name text to zero (the buffer holds at least 11 bytes).
void EraseName(char* name) {
    if (name) std::memset(name, 0, strnlen(name, kNameField - 1));
}

// These actions move the object one cell in its direction; for all others a short event leaves it
// in its cell.
bool StepsOneCell(int action) {
    return action == ACT_WALK || action == ACT_RUN || action == ACT_DAMAGE_MOVE || action == ACT_ATTACK_MOVE;
}
}  // namespace

// Moves the living object of a cell into the corpse slot of the same cell, overwriting any corpse
// there, and empties the living slot.
void CMapData::TurnIntoCorpse(CTile& t, int x, int y) {
    int id = static_cast<uint16_t>(t.ownerId);
    t.corpseId = t.ownerId;
    t.corpseType = t.ownerType;
    t.corpseDir = t.ownerDir;
    std::memcpy(t.corpseAppr, t.ownerAppr, sizeof t.corpseAppr);
    t.corpseColour = t.ownerColour;
    t.corpseStatus = t.ownerStatus;
    t.corpseChat = t.ownerChat;
    std::memset(t.corpseName, 0, sizeof t.corpseName);
    std::memcpy(t.corpseName, t.ownerName, kNameField - 1);
    // -1 marks a corpse that is not decaying yet. Hints are accepted only for such corpses, and
    // ApplyLeaveEvent starts the decay by setting 0.
    t.corpseFrame = -1;
    t.ownerId = 0;
    t.ownerType = 0;
    std::memset(t.ownerName, 0, sizeof t.ownerName);
    if (id < MAX_OBJECT_IDS) {
        // A negated position marks the hint as a corpse: one at (120, 85) is stored as (-120,
        // -85). Zero means that no position is known.
        lastX[id] = -x;
        lastY[id] = -y;
    }
}

// Sends an event down one of three paths: a leave event for a cell outside the window, a short
// event that takes its data from the object's old slot, or a full event that brings everything.
// The result is 1 only when PlaceObject wrote the object.
int CMapData::ApplyObjectEvent(uint16_t id, int x, int y, int ownerType, int direction, int appr1, int appr2,
                               int appr3, int appr4, int colour, int status, char* name, int16_t action,
                               int16_t value1, int16_t value2, int16_t value3, int corpseFlag, int8_t startFrame) {
    // A pivot of -1 means that the view window has no position yet, so there are no cells to apply
    // anything to.
    if (pivotX == -1 || pivotY == -1) return 0;
    ObjectEvent ev{id,     x,      y,      ownerType, direction, {appr1, appr2, appr3, appr4},
                   colour, status, action, {value1, value2, value3}, corpseFlag, startFrame};
    if (id >= MAX_OBJECT_IDS) {
        if (action == ACT_APPEAR) return 0;
        // Ids from MAX_OBJECT_IDS up are short events for a lower id: MAX_OBJECT_IDS + 5 addresses
        // object 5. They are handled before the window check because their target comes from the
        // object's current cell, not from x and y.
        int key = id - MAX_OBJECT_IDS;
        if (key >= MAX_OBJECT_IDS) return 0;
        ev.id = key;
        return ApplyShortEvent(key, ev, name);
    }
    if (!InWindow(x, y)) return ApplyLeaveEvent(id, name);
    if (action == ACT_APPEAR) return ApplyShortEvent(id, ev, name);

    // Full event: find the old place by the hint, else by a search around the new cell.
    Carried carried;
    bool found = false, inCorpse = false;
    int rx = lastX[id], ry = lastY[id];
    if (rx > 0) {
        CTile* hint = WindowCell(rx, ry);
        if (!hint) {
            // The hinted cell is no longer in the window. The hint is dropped and the server is
            // asked for the object, and this event is not applied.
            lastX[id] = lastY[id] = 0;
            if (game) game->AskObjectDetails(id);
            return 0;
        }
        if (HasLiving(*hint, id)) {
            // Read before RemoveLiving, which sets the chat slot to 0.
            carried = {hint->ownerChat, hint->ownerEffectFrame, hint->ownerEffectLimit};
            RemoveLiving(*hint);
            found = true;
        }
    } else if (rx < 0) {
        CTile* hint = WindowCell(-rx, -ry);
        if (!hint) {
            lastX[id] = lastY[id] = 0;
            return 0;
        }
        if (HasCorpse(*hint, id) && hint->corpseFrame == -1) {
            carried.chat = hint->corpseChat;
            RemoveCorpse(*hint);
            found = inCorpse = true;
        }
    }
    // Reached with nothing found when there was no hint or its cell no longer holds the object.
    // Unlike the hint check, this search accepts a corpse at any frame.
    for (int cx = x - 7; cx <= x + 7 && !found; ++cx) {
        for (int cy = y - 7; cy <= y + 7; ++cy) {
            CTile* t = WindowCell(cx, cy);
            if (!t) break;
            if (HasLiving(*t, id)) {
                carried = {t->ownerChat, t->ownerEffectFrame, t->ownerEffectLimit};
                RemoveLiving(*t);
                found = true;
                break;
            }
            if (HasCorpse(*t, id)) {
                carried.chat = t->corpseChat;
                RemoveCorpse(*t);
                found = inCorpse = true;
                break;
            }
        }
    }
    // The hint is written even though PlaceObject may still refuse the cell. That is tolerable
    // because later events check the cell itself before they believe a hint.
    lastX[id] = inCorpse ? -x : x;
    lastY[id] = inCorpse ? -y : y;
    return PlaceObject(ev, x, y, carried, name);
}

// Takes an object out of the view: a living one vanishes at once, a corpse stays and begins to
// decay. It tries the hint first, then every tile, and returns 0 in each case.
int CMapData::ApplyLeaveEvent(uint16_t id, char* name) {
    auto forget = [&] { lastX[id] = lastY[id] = 0; };
    auto leaveLiving = [&](CTile& t) {
        // The floating text must go first, since RemoveLiving clears the number needed to find it.
        DeleteFloatingText(t.ownerChat);
        RemoveLiving(t);
        EraseName(name);
        forget();
    };
    // The server removed the object whose corpse lies here: the corpse starts to decay.
    auto leaveCorpse = [&](CTile& t) {
        // With the frame no longer -1, a repeated leave event does not match this corpse and
        // cannot restart its decay.
        t.corpseFrame = 0;
        DeleteFloatingText(t.corpseChat);
        t.corpseChat = 0;
        EraseName(name);
        forget();
    };
    int rx = lastX[id], ry = lastY[id];
    if (rx > 0) {
        CTile* hint = WindowCell(rx, ry);
        if (!hint) {
            forget();
            return 0;
        }
        if (HasLiving(*hint, id)) {
            leaveLiving(*hint);
            return 0;
        }
    } else if (rx < 0) {
        CTile* hint = WindowCell(-rx, -ry);
        if (!hint) {
            forget();
            return 0;
        }
        if (HasCorpse(*hint, id) && hint->corpseFrame == -1) {
            leaveCorpse(*hint);
            if (game) game->AskObjectDetails(id);
            return 0;
        }
    }
    for (CTile& t : tiles) {
        if (HasLiving(t, id)) {
            leaveLiving(t);
            return 0;
        }
        if (HasCorpse(t, id) && t.corpseFrame == -1) {
            leaveCorpse(t);
            return 0;
        }
    }
    EraseName(name);
    // Neither a living object nor an undecayed corpse has this id, so the server is asked about
    // it.
    if (game) game->AskObjectDetails(id);
    return 0;
}

// Handles events that bring no full record. It finds the object, works out the target cell, fills
// the gaps in the event from the old slot, and only then empties that slot and calls PlaceObject.
int CMapData::ApplyShortEvent(int key, ObjectEvent& ev, char* name) {
    auto forget = [&] { lastX[key] = lastY[key] = 0; };
    auto refuse = [&] {
        if (game) game->AskObjectDetails(static_cast<uint16_t>(key));
        EraseName(name);
        return 0;
    };
    CTile* from = nullptr;
    bool inCorpse = false;
    int fx = 0, fy = 0;
    int rx = lastX[key], ry = lastY[key];
    if (rx > 0) {
        CTile* hint = WindowCell(rx, ry);
        if (!hint) {
            forget();
            return 0;
        }
        if (HasLiving(*hint, key)) from = hint, fx = rx, fy = ry;
    } else if (rx < 0) {
        CTile* hint = WindowCell(-rx, -ry);
        if (!hint) {
            forget();
            return 0;
        }
        if (HasCorpse(*hint, key) && hint->corpseFrame == -1) from = hint, inCorpse = true, fx = -rx, fy = -ry;
    }
    // Without a usable hint the whole window is searched, column by column as the tiles are
    // stored.
    for (int c = 0; c < VIEW_COLUMNS && !from; ++c) {
        for (int r = 0; r < VIEW_ROWS; ++r) {
            CTile& t = tiles[c * VIEW_ROWS + r];
            bool living = HasLiving(t, key);
            if (!living && !HasCorpse(t, key)) continue;
            from = &t;
            // When a cell holds both a living object and a corpse with this id, the living one is
            // taken.
            inCorpse = !living;
            // Turns the tile indexes back into map cells: with pivotX 100, column 5 is x = 105.
            fx = pivotX + c;
            fy = pivotY + r;
            break;
        }
    }
    if (!from) return refuse();

    int tx = fx, ty = fy;
    if (StepsOneCell(ev.action)) {
        int dx, dy;
        DirectionStep(ev.direction, &dx, &dy);
        tx += dx;
        ty += dy;
    }
    CTile* target = WindowCell(tx, ty);
    if (!target) {
        // A step out of the window is dropped; the object stays where it was.
        EraseName(name);
        return 0;
    }
    // -1 matches no key, so without a game no object counts as the player's own.
    int ownId = game ? game->playerObjectId : -1;
    // An object may stay in its own cell because its living slot is emptied below. A corpse needs
    // that slot free even in its own cell. The player's own object skips this check.
    if (key != ownId && target->ownerType != 0 && (target != from || inCorpse)) return refuse();

    Carried carried;
    carried.chat = inCorpse ? from->corpseChat : from->ownerChat;
    // An appear event brings its own look; any other action keeps the look, colour and status the
    // object already had.
    if (ev.action != ACT_APPEAR) {
        ev.ownerType = inCorpse ? from->corpseType : from->ownerType;
        const int16_t* appr = inCorpse ? from->corpseAppr : from->ownerAppr;
        for (int i = 0; i < 4; ++i) ev.appr[i] = appr[i];
        ev.colour = inCorpse ? from->corpseColour : from->ownerColour;
        ev.status = static_cast<int>(inCorpse ? from->corpseStatus : from->ownerStatus);
        // A corpse slot has no effect state to hand on, so the defaults of Carried stay in force.
        if (!inCorpse) {
            carried.effectFrame = from->ownerEffectFrame;
            carried.effectLimit = from->ownerEffectLimit;
        }
    }
    char stored[kNameField] = {};
    // Saved before the slot is cleared. Ten characters in a zeroed 12-byte field always leave a
    // terminator.
    std::memcpy(stored, inCorpse ? from->corpseName : from->ownerName, 10);
    if (name) std::memcpy(name, stored, 10);
    if (inCorpse) RemoveCorpse(*from);
    else RemoveLiving(*from);
    lastX[key] = inCorpse ? -tx : tx;
    lastY[key] = inCorpse ? -ty : ty;
    return PlaceObject(ev, tx, ty, carried, stored);
}

// Writes the object into the living or the corpse slot of a cell and returns 1, or returns 0 when
// the cell is outside the window or still occupied. The caller has already removed the object from
// its old slot.
int CMapData::PlaceObject(const ObjectEvent& ev, int x, int y, const Carried& carried, const char* nameToWrite) {
    uint32_t time = host::timeGetTime();
    CTile* target = WindowCell(x, y);
    if (!target) return 0;
    if (ev.corpseFlag == 0 && target->ownerType != 0) {
        if (ev.action == ACT_DYING) {
            // A dying object goes to its own cell of the event.
            x = ev.x;
            y = ev.y;
            target = WindowCell(x, y);
            if (!target) return 0;
        }
        if (target->ownerType != 0 && target->ownerAction == ACT_DYING) {
            // The object being written over was dying: it becomes the cell's corpse.
            TurnIntoCorpse(*target, x, y);
            target->corpseFrameTime = time;
            // The corpse has taken over the chat text, so the living slot must let go of it.
            target->ownerChat = 0;
            if (target->ownerEffect != 0) {
                target->ownerEffect = 0;
                target->ownerEffectFrame = 0;
                target->ownerEffectLimit = 0;
                target->ownerEventTime = 0;
            }
        }
    }
    // An occupied cell is never overwritten, and this holds for corpses too. If the player's own
    // object is the one in the way, the server is asked again about the refused object.
    if (target->ownerType != 0) {
        if (game && static_cast<uint16_t>(target->ownerId) == game->playerObjectId && ev.id != game->playerObjectId) {
            game->AskObjectDetails(static_cast<uint16_t>(ev.id));
        }
        return 0;
    }
    if (ev.corpseFlag != 0) {
        target->corpseType = static_cast<int16_t>(ev.ownerType);
        target->corpseDir = static_cast<int8_t>(ev.direction);
        for (int i = 0; i < 4; ++i) target->corpseAppr[i] = static_cast<int16_t>(ev.appr[i]);
        target->corpseId = static_cast<int16_t>(ev.id);
        target->corpseColour = ev.colour;
        target->corpseStatus = static_cast<uint32_t>(ev.status);
        CopyName(target->corpseName, nameToWrite);
        target->corpseFrameTime = time;
        target->corpseChat = carried.chat;
        return 1;
    }
    target->ownerType = static_cast<int16_t>(ev.ownerType);
    target->ownerDir = static_cast<int8_t>(ev.direction);
    for (int i = 0; i < 4; ++i) target->ownerAppr[i] = static_cast<int16_t>(ev.appr[i]);
    target->ownerColour = ev.colour;
    target->ownerStatus = static_cast<uint32_t>(ev.status);
    for (int i = 0; i < 3; ++i) target->eventData[i] = ev.values[i];
    target->ownerId = static_cast<int16_t>(ev.id);
    target->ownerEffectFrame = carried.effectFrame;
    target->ownerEffectLimit = carried.effectLimit;
    CopyName(target->ownerName, nameToWrite);
    // An appear event sets no action or frame, so what the slot holds for them stays.
    if (ev.action != ACT_APPEAR) {
        target->ownerAction = static_cast<int8_t>(ev.action);
        target->ownerFrame = ev.startFrame;
    }
    target->ownerFrameTime = time;
    target->ownerChat = carried.chat;

    // The effect kind is bits 4 to 7 of the fourth appearance word: 0x0120 gives 2, and so a limit
    // of 11 below.
    int kind = (ev.appr[3] >> 4) & 0x0F;
    target->ownerEffect = kind;
    if (kind == 0) return 1;
    // An appearing object starts its effect from frame 0, while other actions continue from the
    // carried frame.
    if (ev.action == ACT_APPEAR) {
        target->ownerEventTime = time;
        target->ownerEffectFrame = 0;
    }
    // Kinds other than 1 and 2 keep the carried limit.
    if (kind == 1) target->ownerEffectLimit = 13;
    else if (kind == 2) target->ownerEffectLimit = 11;
    return 1;
}

// Places a corpse after removing others of the same name, so that one body does not lie in two
// cells. Matching goes by name, not by id.
int CMapData::SetCorpse(uint16_t id, int x, int y, int ownerType, int direction, int appr1, int appr2, int appr3,
                        int appr4, int colour, int status, const char* name) {
    char corpseName[kNameField];
    CopyName(corpseName, name);
    // Compares 10 bytes including the zero padding, so "Ann" does not match "Anna".
    auto sameName = [&](const CTile& t) { return std::memcmp(t.corpseName, corpseName, 10) == 0; };
    // A type of 0 is enough to make HasCorpse fail, so the old id may remain.
    auto emptyCorpse = [](CTile& t) {
        t.corpseType = 0;
        std::memset(t.corpseName, 0, sizeof t.corpseName);
    };
    CTile* target = WindowCell(x, y);
    // The new cell is out of view: old corpses of that name are still removed, but nothing is
    // placed.
    if (!target) {
        for (CTile& t : tiles) {
            if (sameName(t)) emptyCorpse(t);
        }
        return 0;
    }
    bool found = false;
    for (int cx = x - 2; cx <= x + 2; ++cx) {
        for (int cy = y - 2; cy <= y + 2; ++cy) {
            CTile* t = WindowCell(cx, cy);
            if (!t) break;
            if (sameName(*t)) {
                emptyCorpse(*t);
                found = true;
            }
        }
    }
    // The full scan runs only when the 5 by 5 cells around the target held no match.
    if (!found) {
        for (CTile& t : tiles) {
            if (sameName(t)) emptyCorpse(t);
        }
    }
    target->corpseId = static_cast<int16_t>(id);
    target->corpseType = static_cast<int16_t>(ownerType);
    target->corpseDir = static_cast<int8_t>(direction);
    target->corpseAppr[0] = static_cast<int16_t>(appr1);
    target->corpseAppr[1] = static_cast<int16_t>(appr2);
    target->corpseAppr[2] = static_cast<int16_t>(appr3);
    target->corpseAppr[3] = static_cast<int16_t>(appr4);
    target->corpseColour = colour;
    target->corpseStatus = static_cast<uint32_t>(status);
    target->corpseFrame = -1;
    std::memcpy(target->corpseName, corpseName, sizeof corpseName);
    if (id < MAX_OBJECT_IDS) {
        lastX[id] = -x;
        lastY[id] = -y;
    }
    return 1;
}

// Ties a chat text to the object with this id and returns 1, or 0 when no object took it. A slot
// number the object already had is overwritten.
int CMapData::AttachChatToObject(uint16_t id, int x, int y, int slot) {
    auto attach = [&](CTile& t) {
        if (HasLiving(t, id)) {
            t.ownerChat = slot;
            return true;
        }
        if (HasCorpse(t, id)) {
            t.corpseChat = slot;
            return true;
        }
        return false;
    };
    // The cell (-10, -10) means that the position is unknown and goes straight to the full scan.
    // Any other cell outside the window ends the call without a search.
    if (!(x == -10 && y == -10)) {
        if (!InWindow(x, y)) return 0;
        for (int cx = x - 4; cx <= x + 4; ++cx) {
            for (int cy = y - 4; cy <= y + 4; ++cy) {
                CTile* t = WindowCell(cx, cy);
                if (!t) break;
                if (attach(*t)) return 1;
            }
        }
    }
    // The object may have moved further than 4 cells from the given position, so all tiles are
    // tried last.
    for (CTile& t : tiles) {
        if (attach(t)) return 1;
    }
    return 0;
}
