// Exchanges between two characters, players or computer players: the one who asks offers a first
// item, both sides add up to four, each confirms, and only when both have confirmed do the items
// change bags. A cancel by either side, a partner who walks off, dies or leaves, a bag without room
// or an offer that no longer holds ends it with nothing moved. A computer player answers an offer
// with its own trade item and confirms once its partner has.
#include "peer/world/world.h"
#include <algorithm>
#include <cstdlib>
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {
namespace {

constexpr int kMaxOffers = 4;
constexpr int kOwnItemBase = 1000;
// The client asks from 4 cells at most; a step or two more is allowed while the request travels.
constexpr int kExchangeRange = 6;

int Distance(const Creature& a, const Creature& b) { return GridDistance(a.x, a.y, b.x, b.y); }

}  // namespace

World::Trader World::TraderNamed(const std::string& name) {
    Trader t;
    if (Session* s = FindSessionMutable(name); s && s->inWorld) {
        t.session = s;
        t.bag = &s->character.bag;
        t.body = FindCreature(s->body);
    } else if (ComputerPlayer* bot = BotNamed(name)) {
        t.bot = bot;
        t.bag = &bot->bag;
        t.body = FindCreature(bot->body);
    }
    return t;
}

Exchange* World::ExchangeWith(const std::string& name) {
    for (Exchange& e : exchanges_)
        if (e.SideOf(name) >= 0) return &e;
    return nullptr;
}

const Exchange* World::ExchangeOf(const std::string& name) const {
    for (const Exchange& e : exchanges_)
        if (e.SideOf(name) >= 0) return &e;
    return nullptr;
}

void World::OnExchangeRequest(Session& s, int slot, int count, const std::string& item, uint16_t target) {
    const Creature* partner = FindCreature(target);
    const bool valid = slot >= 0 && slot < kBagSlots && s.character.bag[static_cast<size_t>(slot)] &&
                       s.character.bag[static_cast<size_t>(slot)]->name == item && partner && partner->IsPlayer() &&
                       partner->id != s.body;
    if (!valid) return Refuse(s, MSG_COMMAND, "exchange request names no item or no partner");
    if (!OpenExchange(s.character.name, partner->name, slot, count)) {
        // The partner is busy, too far or gone: the player learns that nothing came of it.
        Log("exchange of " + s.character.name + " with " + partner->name + " refused");
        Send(s, Notify(NOTE_EXCHANGE_CANCELLED));
    }
}

bool World::OpenExchange(const std::string& from, const std::string& to, int slot, int count) {
    if (from == to || ExchangeWith(from) || ExchangeWith(to)) return false;
    const Trader a = TraderNamed(from), b = TraderNamed(to);
    if (!a.body || !b.body || !a.body->alive || !b.body->alive || a.body->map != b.body->map ||
        Distance(*a.body, *b.body) > kExchangeRange)
        return false;
    Exchange e;
    e.names = {from, to};
    e.lastMoveTick = tick_;
    exchanges_.push_back(e);
    if (!Offer(exchanges_.back(), 0, slot, count, true)) {
        exchanges_.pop_back();
        return false;
    }
    // A computer player asked answers with an offer of its own.
    if (b.bot) exchanges_.back().botActTick = tick_ + BotRules().answerTicks;
    Log("exchange opened by " + from + " with " + to);
    return true;
}

// One more item of a side: its owner sees it as its own, the partner as the partner's.
bool World::Offer(Exchange& e, int side, int slot, int count, bool opening) {
    const Trader owner = TraderNamed(e.names[static_cast<size_t>(side)]);
    const Trader partner = TraderNamed(e.names[static_cast<size_t>(1 - side)]);
    std::vector<ExchangeOffer>& offers = e.offers[static_cast<size_t>(side)];
    if (!owner.bag || slot < 0 || slot >= kBagSlots || static_cast<int>(offers.size()) >= kMaxOffers) return false;
    // Once a side has agreed, the offers stand as they are.
    if (e.confirmed[0] || e.confirmed[1]) return false;
    const std::optional<Item>& item = (*owner.bag)[static_cast<size_t>(slot)];
    const WorldItem* def = item ? FindWorldItem(item->name) : nullptr;
    if (!def) return false;
    for (const ExchangeOffer& o : offers)
        if (o.slot == slot) return false;
    // A stack is offered by the count asked; anything else goes whole.
    if (def->stackable()) {
        if (count < 1 || count > item->count) return false;
    } else {
        count = item->count;
    }
    offers.push_back({slot, count, item->name});
    e.lastMoveTick = tick_;
    ItemFields f = FieldsOf(*item);
    f.count = static_cast<uint32_t>(count);
    const uint16_t note = opening ? NOTE_EXCHANGE_OPENED : NOTE_EXCHANGE_ITEM_ADDED;
    const std::string& name = e.names[static_cast<size_t>(side)];
    if (owner.session)
        Send(*owner.session, Notify(note, ExchangeItemBody(kOwnItemBase + slot, f, def->record.maxEndurance, name)));
    if (partner.session) Send(*partner.session, Notify(note, ExchangeItemBody(slot, f, def->record.maxEndurance, name)));
    Log(name + " offers " + std::to_string(count) + " " + item->name);
    return true;
}

void World::OnExchangeAdd(Session& s, int slot, int count) {
    Exchange* e = ExchangeWith(s.character.name);
    if (!e) return Refuse(s, MSG_COMMAND, "no exchange open");
    if (!Offer(*e, e->SideOf(s.character.name), slot, count, false)) Refuse(s, MSG_COMMAND, "offer not taken");
}

void World::OnExchangeConfirm(Session& s) {
    Exchange* e = ExchangeWith(s.character.name);
    if (!e) return Refuse(s, MSG_COMMAND, "no exchange open");
    ConfirmExchange(*e, e->SideOf(s.character.name));
}

void World::OnExchangeCancel(Session& s) {
    Exchange* e = ExchangeWith(s.character.name);
    if (!e) return Refuse(s, MSG_COMMAND, "no exchange open");
    Log("exchange cancelled by " + s.character.name);
    EndExchange(*e, false);
}

void World::ConfirmExchange(Exchange& e, int side) {
    // Both sides must have offered something.
    if (e.offers[0].empty() || e.offers[1].empty() || e.confirmed[static_cast<size_t>(side)]) return;
    e.confirmed[static_cast<size_t>(side)] = true;
    e.lastMoveTick = tick_;
    Log(e.names[static_cast<size_t>(side)] + " agrees to the exchange");
    if (e.confirmed[0] && e.confirmed[1]) return CompleteExchange(e);
    if (TraderNamed(e.names[static_cast<size_t>(1 - side)]).bot) e.botActTick = tick_ + BotRules().answerTicks;
}

// Both have agreed: every offer must still be in its bag as offered and every bag must have room
// for what it receives; then the items move, and each player's client is told its bag's changes.
void World::CompleteExchange(Exchange& e) {
    std::array<Trader, 2> t = {TraderNamed(e.names[0]), TraderNamed(e.names[1])};
    for (int side = 0; side < 2; ++side) {
        if (!t[static_cast<size_t>(side)].bag) return EndExchange(e, false);
        for (const ExchangeOffer& o : e.offers[static_cast<size_t>(side)]) {
            const std::optional<Item>& item = (*t[static_cast<size_t>(side)].bag)[static_cast<size_t>(o.slot)];
            if (!item || item->name != o.name || item->count < o.count) {
                Log("exchange ended: an offer of " + e.names[static_cast<size_t>(side)] + " is gone");
                return EndExchange(e, false);
            }
        }
    }
    // What leaves each bag, and whether each bag holds what comes in once that has left.
    std::array<std::vector<Item>, 2> moving;
    for (int side = 0; side < 2; ++side) {
        for (const ExchangeOffer& o : e.offers[static_cast<size_t>(side)]) {
            Item item = *(*t[static_cast<size_t>(side)].bag)[static_cast<size_t>(o.slot)];
            item.count = o.count;
            item.worn = false;
            moving[static_cast<size_t>(side)].push_back(item);
        }
    }
    for (int side = 0; side < 2; ++side) {
        Bag after = *t[static_cast<size_t>(side)].bag;
        for (const ExchangeOffer& o : e.offers[static_cast<size_t>(side)]) {
            std::optional<Item>& item = after[static_cast<size_t>(o.slot)];
            if (o.count >= item->count) item.reset();
            else item->count -= o.count;
        }
        for (const Item& item : moving[static_cast<size_t>(1 - side)]) {
            if (PlaceInBag(after, item) >= 0) continue;
            Log("exchange ended: no room in the bag of " + e.names[static_cast<size_t>(side)]);
            if (t[static_cast<size_t>(side)].session) Send(*t[static_cast<size_t>(side)].session, Notify(NOTE_BAG_FULL));
            return EndExchange(e, false);
        }
    }
    for (int side = 0; side < 2; ++side)
        if (t[static_cast<size_t>(side)].session) Send(*t[static_cast<size_t>(side)].session, Notify(NOTE_EXCHANGE_DONE));
    // Out of the bags first, so that both sides fill the slots freed as the clients do.
    for (int side = 0; side < 2; ++side) {
        Bag& bag = *t[static_cast<size_t>(side)].bag;
        Session* s = t[static_cast<size_t>(side)].session;
        const std::string& partner = e.names[static_cast<size_t>(1 - side)];
        for (const ExchangeOffer& o : e.offers[static_cast<size_t>(side)]) {
            std::optional<Item>& item = bag[static_cast<size_t>(o.slot)];
            const Bytes given = MessageBuilder().U16(static_cast<uint32_t>(o.slot)).U32(static_cast<uint32_t>(o.count)).Text(partner, 20).Take();
            if (o.count >= item->count) {
                item.reset();
                if (s) Send(*s, Notify(NOTE_ITEM_GIVEN_TO_NPC, given));
            } else {
                item->count -= o.count;
                if (!s) continue;
                Send(*s, Notify(NOTE_ITEM_COUNT_UPDATE, MessageBuilder()
                                                            .U16(static_cast<uint32_t>(o.slot))
                                                            .U32(static_cast<uint32_t>(item->count))
                                                            .U8(1)
                                                            .Take()));
                Send(*s, Notify(NOTE_ITEM_GIVEN_TO_PLAYER, given));
            }
        }
    }
    for (int side = 0; side < 2; ++side) {
        Session* s = t[static_cast<size_t>(side)].session;
        for (const Item& item : moving[static_cast<size_t>(1 - side)]) {
            if (s) AddToBag(*s, item, false, 0);
            else PlaceInBag(*t[static_cast<size_t>(side)].bag, item);
        }
        if (s) {
            UpdateLook(*s);
            SendProfile(*s);
        }
    }
    Log("exchange done between " + e.names[0] + " and " + e.names[1]);
    EndExchange(e, true);
}

// Ends the exchange (the reference goes with it); a cancel is told to every player in it.
void World::EndExchange(const Exchange& e, bool done) {
    if (!done) {
        for (const std::string& name : e.names) {
            const Trader t = TraderNamed(name);
            if (t.session) Send(*t.session, Notify(NOTE_EXCHANGE_CANCELLED));
        }
    }
    exchanges_.erase(exchanges_.begin() + (&e - exchanges_.data()));
}

// A computer player's turn in its exchange: its own offer first, its agreement after its partner's.
void World::BotExchangeTurn(Exchange& e, int side) {
    e.botActTick = -1;
    const Trader t = TraderNamed(e.names[static_cast<size_t>(side)]);
    if (!t.bot) return;
    if (e.offers[static_cast<size_t>(side)].empty()) {
        int count = 0;
        const int slot = BotTradeSlot(*t.bot, &count);
        // Nothing left to trade.
        if (slot < 0 || !Offer(e, side, slot, count, false)) EndExchange(e, false);
        return;
    }
    if (e.confirmed[static_cast<size_t>(1 - side)]) ConfirmExchange(e, side);
}

void World::ExchangesTick() {
    for (size_t i = 0; i < exchanges_.size();) {
        Exchange& e = exchanges_[i];
        const size_t before = exchanges_.size();
        const Trader a = TraderNamed(e.names[0]), b = TraderNamed(e.names[1]);
        const bool apart = !a.body || !b.body || !a.body->alive || !b.body->alive || a.body->map != b.body->map ||
                           Distance(*a.body, *b.body) > kExchangeRange;
        if (apart || tick_ - e.lastMoveTick > BotRules().exchangeTimeoutTicks) {
            Log("exchange between " + e.names[0] + " and " + e.names[1] + (apart ? " ended: apart" : " timed out"));
            EndExchange(e, false);
        } else if (e.botActTick >= 0 && tick_ >= e.botActTick) {
            BotExchangeTurn(e, b.bot ? 1 : 0);
        }
        if (exchanges_.size() == before) ++i;
    }
}

}  // namespace world
