// Computer players: bodies of players that the world drives itself. Each walks about its home cell,
// says a line now and then to those who see it, shouts now and then to everyone, turns to a player
// who stands near it in its own way (a whisper, an offer to trade, an invitation to its party) and
// answers a whisper. They draw from their own streams of chances, so the monsters' rolls under a
// seed are the same with them or without them.
#include "peer/world/world.h"
#include "world/map_data.h"
#include <algorithm>
#include <cstdlib>

namespace world {
namespace {

// Citizens of the first town and civilians: "Torvale Civilian" under their names.
constexpr uint32_t kBotStatus = 0x70000000u;
// Their bodies take the top of the players' ids, clear of the ids players get from 1 up.
constexpr uint16_t kFirstBotId = 9990;
constexpr int kBotHp = 100;
// The farthest a computer player turns to a player from.
constexpr int kGreetFarthest = 8;

// A line of the table with the player's name put in for its "%s".
std::string WithName(const char* text, const std::string& name) {
    std::string out = text;
    const size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, name);
    return out;
}

const char* Pick(Random& random, const std::vector<const char*>& lines) {
    return lines.empty() ? "" : lines[static_cast<size_t>(random.Below(static_cast<int>(lines.size())))];
}

// Ticks until the next time: at least base, up to twice as long.
int Later(Random& random, int base) { return base + random.Below(base + 1); }

}  // namespace

void World::SetComputerPlayers(bool on) {
    if (on) {
        AddComputerPlayers();
    } else {
        RemoveComputerPlayers();
    }
}

void World::AddComputerPlayers() {
    if (!bots_.empty()) return;
    const ComputerPlayerRules& rules = BotRules();
    for (const ComputerPlayerKind& kind : ComputerPlayers()) {
        const int map = MapIndex(kind.map);
        if (map < 0) continue;
        const MapState& m = maps_[static_cast<size_t>(map)];
        // Home, or the nearest free cell within its roam.
        int x = -1, y = -1;
        if (!m.NearestFreeCell(kind.homeX, kind.homeY, kind.roamCells + 1, false, &x, &y)) continue;
        ComputerPlayer bot(kind, (seed_ ^ rules.seedSalt) + 7919u * bots_.size());
        for (const StartingItem& start : kind.bag) {
            const WorldItem* def = FindWorldItem(start.item);
            if (!def) continue;
            const int slot = PlaceInBag(bot.bag, {start.item, start.count, def->record.maxEndurance, false});
            if (slot >= 0) bot.bag[static_cast<size_t>(slot)]->worn = start.worn;
        }
        Creature c;
        c.id = static_cast<uint16_t>(kFirstBotId + bots_.size());
        c.type = BodyType(kind.looks);
        c.name = kind.name;
        c.map = map;
        c.x = x;
        c.y = y;
        c.hp = c.maxHp = kBotHp;
        c.appr = WornLook(kind.looks, bot.bag, 0);
        c.status = kBotStatus;
        bot.body = c.id;
        bot.nextStepTick = tick_ + Later(bot.random, rules.stepTicks);
        bot.nextSayTick = tick_ + Later(bot.random, rules.sayTicks);
        bot.nextShoutTick = tick_ + Later(bot.random, rules.shoutTicks);
        maps_[static_cast<size_t>(map)].occupant[static_cast<size_t>(m.Cell(x, y))] = c.id;
        creatures_[c.id] = c;
        bots_.push_back(std::move(bot));
        ShowMotion(creatures_[c.id], ACT_STAND);
    }
}

void World::RemoveComputerPlayers() {
    for (ComputerPlayer& bot : bots_) {
        if (Exchange* e = ExchangeWith(bot.kind->name)) EndExchange(*e, false);
        LeaveParty(bot.kind->name);
        auto it = creatures_.find(bot.body);
        if (it == creatures_.end()) continue;
        LeaveMap(it->second);
        creatures_.erase(it);
    }
    bots_.clear();
}

ComputerPlayer* World::BotNamed(const std::string& name) {
    for (ComputerPlayer& bot : bots_)
        if (name == bot.kind->name) return &bot;
    return nullptr;
}

ComputerPlayer* World::BotOfBody(uint16_t id) {
    for (ComputerPlayer& bot : bots_)
        if (bot.body == id) return &bot;
    return nullptr;
}

const ComputerPlayer* World::FindComputerPlayer(const std::string& name) const {
    for (const ComputerPlayer& bot : bots_)
        if (name == bot.kind->name) return &bot;
    return nullptr;
}

void World::BotsTick() {
    for (ComputerPlayer& bot : bots_) BotTick(bot);
}

void World::BotTick(ComputerPlayer& bot) {
    auto it = creatures_.find(bot.body);
    if (it == creatures_.end()) return;
    Creature& body = it->second;
    const ComputerPlayerRules& rules = BotRules();
    // Whispers it was sent are answered a moment later.
    for (size_t i = 0; i < bot.answersDue.size();) {
        const ComputerPlayer::DueWhisper& due = bot.answersDue[i];
        if (tick_ < due.tick) {
            ++i;
            continue;
        }
        if (Session* s = FindSessionMutable(due.to))
            BotWhisper(bot, *s, due.text.empty() ? Pick(bot.random, bot.kind->answers) : due.text);
        bot.answersDue.erase(bot.answersDue.begin() + static_cast<long>(i));
    }
    if (tick_ >= bot.nextStepTick) {
        // It stands still while it trades and while a player stands by it.
        if (!ExchangeWith(bot.kind->name) && bot.near.empty()) BotWalk(bot, body);
        bot.nextStepTick = tick_ + Later(bot.random, rules.stepTicks);
    }
    if (tick_ >= bot.nextSayTick) {
        SayAround(body, CHAT_TALK, Pick(bot.random, bot.kind->sayings));
        bot.nextSayTick = tick_ + Later(bot.random, rules.sayTicks);
    }
    if (tick_ >= bot.nextShoutTick) {
        SayAround(body, CHAT_SHOUT, Pick(bot.random, bot.kind->shouts));
        bot.nextShoutTick = tick_ + Later(bot.random, rules.shoutTicks);
    }
    BotGreetTick(bot, body);
}

// A step in a direction of its own choosing, as long as it stays within its roam of home.
void World::BotWalk(ComputerPlayer& bot, Creature& body) {
    const int d = 1 + bot.random.Below(8);
    const int x = body.x + kStepDx[d], y = body.y + kStepDy[d];
    const ComputerPlayerKind& kind = *bot.kind;
    if (GridDistance(x, y, kind.homeX, kind.homeY) > kind.roamCells) return;
    if (maps_[static_cast<size_t>(body.map)].TeleportAt(x, y)) return;
    if (!MoveCreature(body, x, y)) return;
    body.dir = d;
    ShowMotion(body, ACT_WALK);
}

// A player who has stood near it for a while is greeted, once in a long while.
void World::BotGreetTick(ComputerPlayer& bot, const Creature& body) {
    const ComputerPlayerRules& rules = BotRules();
    const Session* nearest = nullptr;
    int best = rules.greetRange + 1;
    for (const auto& [connection, s] : sessions_) {
        const Creature* other = s.inWorld ? FindCreature(s.body) : nullptr;
        if (!other || !other->alive || other->map != body.map) continue;
        const int d = GridDistance(other->x, other->y, body.x, body.y);
        if (d < best) best = d, nearest = &s;
    }
    if (!nearest) {
        bot.near.clear();
        return;
    }
    const std::string name = nearest->character.name;
    if (name != bot.near) {
        bot.near = name;
        bot.nearSinceTick = tick_;
    }
    if (tick_ - bot.nearSinceTick < rules.greetTicks) return;
    auto greeted = bot.greeted.find(name);
    if (greeted != bot.greeted.end() && tick_ - greeted->second < rules.greetAgainTicks) return;
    bot.greeted[name] = tick_;
    BotGreets(bot.kind->name, name, bot.kind->greeting);
}

bool World::BotGreets(const std::string& botName, const std::string& player, BotGreeting how) {
    ComputerPlayer* bot = BotNamed(botName);
    Session* s = FindSessionMutable(player);
    if (!bot || !s || !s->inWorld) return false;
    const Creature* body = FindCreature(bot->body);
    const Creature* other = FindCreature(s->body);
    if (!body || !other || !other->alive || other->map != body->map ||
        GridDistance(other->x, other->y, body->x, body->y) > kGreetFarthest)
        return false;
    switch (how) {
        case BotGreeting::Whisper:
            BotWhisper(*bot, *s, WithName(Pick(bot->random, bot->kind->whispers), player));
            return true;
        case BotGreeting::Trade: {
            int count = 0;
            const int slot = BotTradeSlot(*bot, &count);
            return slot >= 0 && OpenExchange(botName, player, slot, count);
        }
        case BotGreeting::Party: return InviteToParty(botName, player);
    }
    return false;
}

// What it puts into an exchange: its trade item while it has one, else the first other thing it
// does not wear, else a little gold. The bag slot (-1 nothing) and the count.
int World::BotTradeSlot(const ComputerPlayer& bot, int* count) const {
    int other = -1, gold = -1;
    for (int k = 0; k < static_cast<int>(bot.bag.size()); ++k) {
        const std::optional<Item>& item = bot.bag[static_cast<size_t>(k)];
        if (!item || item->worn) continue;
        if (item->name == bot.kind->tradeItem) {
            *count = std::min(item->count, bot.kind->tradeCount);
            return k;
        }
        if (item->name == "Gold") {
            if (gold < 0) gold = k;
        } else if (other < 0) {
            other = k;
        }
    }
    if (other >= 0) {
        *count = bot.bag[static_cast<size_t>(other)]->count;
        return other;
    }
    if (gold >= 0) *count = std::min(bot.bag[static_cast<size_t>(gold)]->count, BotRules().spareGold);
    return gold;
}

void World::BotWhisper(ComputerPlayer& bot, Session& to, const std::string& text) {
    const Creature* body = FindCreature(bot.body);
    if (!body || text.empty()) return;
    Log("whisper from " + std::string(bot.kind->name) + " to " + to.character.name);
    Send(to, ChatLine(body->id, body->x, body->y, bot.kind->name, CHAT_WHISPER, text));
}

void World::WhisperedToBot(Session& from, ComputerPlayer& bot) {
    bot.answersDue.push_back({tick_ + BotRules().answerTicks, from.character.name, ""});
}

// A player who turned its party invitation down hears that it was taken so.
void World::PartyDeclinedToBot(Session& from, ComputerPlayer& bot) {
    if (!bot.kind->partyDeclined) return;
    bot.answersDue.push_back({tick_ + BotRules().answerTicks, from.character.name, bot.kind->partyDeclined});
}

}  // namespace world
