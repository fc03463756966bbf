// Prophecy slates: monsters drop the four pieces; the slate dialog sends them to be joined, which
// mostly gives a whole slate and otherwise breaks them all. Using a whole slate puts its effect on
// the player for a while: no damage taken, mana kept full, double experience, or double damage.
#include <algorithm>
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "world/notify_ids.h"

namespace world {
namespace {

uint16_t EffectNotice(int effect) {
    switch (effect) {
        case SLATE_INVINCIBLE: return NOTE_SLATE_INVINCIBLE;
        case SLATE_MANA: return NOTE_SLATE_MANA;
        case SLATE_EXPERIENCE: return NOTE_SLATE_EXPERIENCE;
        default: return NOTE_SLATE_BERSERK;
    }
}

}  // namespace

void World::OnCombineSlates(Session& s, const uint8_t* p, int n) {
    const CMessageReader r(p, n);
    const std::vector<const char*>& pieces = SlatePieces();
    // Place k of the dialog holds the bag index of piece k.
    std::vector<int> slots;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const int slot = r.U8(11 + static_cast<int>(k));
        const std::optional<Item>& item = slot < kBagSlots ? s.character.bag[static_cast<size_t>(slot)] : std::nullopt;
        if (!item || item->name != pieces[k]) return Refuse(s, MSG_COMMAND, "slate pieces missing");
        slots.push_back(slot);
    }
    for (int slot : slots) RemoveFromBag(s, slot, 1);
    if (!random_.Percent(Rules().slateCombinePercent)) {
        Log("character " + s.character.name + " breaks the slate pieces");
        return Send(s, Notify(NOTE_SLATES_BROKEN));
    }
    const char* slate = WholeSlates()[static_cast<size_t>(random_.Below(static_cast<int>(WholeSlates().size())))];
    Log("character " + s.character.name + " joins the pieces into " + slate);
    AddToBag(s, {slate, 1, 1, false}, false, 0);
    Send(s, Notify(NOTE_SLATE_COMPLETED));
}

void World::UseSlate(Session& s, int slot) {
    std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    const WorldItem* def = FindWorldItem(item->name);
    if (s.slateEffect != SLATE_NONE || !def) {
        // One slate at a time: the slate stays, and the client's in-use mark is lifted.
        Log("character " + s.character.name + ": a slate is in force already");
        return Send(s, Notify(NOTE_ITEM_COUNT_UPDATE, MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(1).U8(1).Take()));
    }
    s.slateEffect = def->useValue;
    s.slateEndsTick = tick_ + Rules().slateEffectTicks;
    Log("character " + s.character.name + " uses " + item->name);
    item.reset();
    Send(s, Notify(NOTE_ITEM_CONSUMED, MessageBuilder().U16(static_cast<uint32_t>(slot)).U8(1).Take()));
    Send(s, Notify(EffectNotice(s.slateEffect)));
}

bool World::SlateActive(const Session& s, int effect) const { return s.slateEffect == effect; }

void World::SlateTick() {
    for (auto& [connection, s] : sessions_) {
        if (s.slateEffect == SLATE_NONE) continue;
        Character& c = s.character;
        if (tick_ >= s.slateEndsTick) {
            s.slateEffect = SLATE_NONE;
            Log("character " + c.name + ": the slate's effect ends");
            Send(s, Notify(NOTE_SLATE_EFFECT_ENDED));
        } else if (s.slateEffect == SLATE_MANA && c.mp < MaxMp(c)) {
            c.mp = MaxMp(c);
            Send(s, Notify(NOTE_MP_CHANGED, Int32s({c.mp})));
        }
    }
}

}  // namespace world
