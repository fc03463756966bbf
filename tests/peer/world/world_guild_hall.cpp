// The guild hall officer's services besides founding: the admission and secession tickets, and the
// arena a guild master books for the guild. Arenas are booked by day only; a town's guilds take
// the arenas of their days (torvale the even ones on even days, the other town's guilds the odd
// ones on odd days; a guild of travellers any); a guild holds one arena at a time, until the day
// ends, and its master takes the entrance tickets once.
#include <cstdlib>
#include <numeric>
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "demo_maps.h"
#include "world/notify_ids.h"

namespace world {

namespace {

constexpr int kArenas = 8;
// The booking refusals the client tells apart.
constexpr int kNotTheTime = 0;
constexpr int kArenaTaken = -1;
constexpr int kTooLittleGold = -2;
constexpr int kNotToday = -3;
constexpr int kHoldsAnother = -4;
// The arena notices.
constexpr int kTicketsTaken = -1;
constexpr int kTimedOut = -2;

Bytes BookingReply(bool booked, int reason) {
    MessageBuilder m(MSG_ARENA_BOOKING_REPLY, booked ? MSGTYPE_CONFIRM : MSGTYPE_REJECT);
    if (!booked) m.U32(static_cast<uint32_t>(reason));
    return m.Take();
}

// Whether a guild of the town (empty: travellers) may book the arena on the day.
bool ArenaOfTheDay(const std::string& town, int arena, int day) {
    if (town.empty()) return true;
    const int parity = town == tools::kDemoTownName ? 0 : 1;
    return arena % 2 == parity && day % 2 == parity;
}

}  // namespace

void World::BuyGuildTicket(Session& s, const std::string& name) {
    const WorldItem* ticket = FindWorldItem(name);
    if (!ticket || !NearKeeper(s, NpcService::GuildHall)) return Refuse(s, MSG_COMMAND, "no guild hall officer near");
    SellToPlayer(s, *ticket, 1, Rules().guildTicketPrice, 1);
}

int World::ArenaDay() const {
    const std::vector<WeatherStep>& steps = WeatherSchedule();
    const int day = std::accumulate(steps.begin(), steps.end(), 0, [](int sum, const WeatherStep& w) { return sum + w.ticks; });
    return day > 0 ? tick_ / day : 0;
}

void World::OnArenaBooking(Session& s, const uint8_t* p, int n) {
    const int64_t arena = CMessageReader(p, n).U32(6);
    Character& c = s.character;
    Guild* g = GuildOf(c.name);
    if (!NearKeeper(s, NpcService::GuildHall) || !g || g->master != c.name || arena < 1 || arena > kArenas) {
        Refuse(s, MSG_ARENA_BOOKING, "no guild hall officer near, not a guild master, or no such arena");
        return Send(s, BookingReply(false, kNotTheTime));
    }
    const int number = static_cast<int>(arena);
    // The refusal's reason picks the client's page; the line says why.
    auto refuse = [&](int reason, const std::string& why) {
        Log("guild " + g->name + ": arena " + std::to_string(number) + " not booked (" + why + ")");
        TellPlayer(s, why);
        Send(s, BookingReply(false, reason));
    };
    if (CurrentWeather().day != 1) return refuse(kNotTheTime, "Arenas are booked by day only; come back in the morning.");
    if (!ArenaOfTheDay(g->town, number, ArenaDay())) return refuse(kNotToday, "This arena is not your town's today.");
    if (g->arena != 0) return refuse(kHoldsAnother, "Your guild holds an arena already.");
    for (const auto& [name, other] : guilds_)
        if (std::abs(other.arena) == number) return refuse(kArenaTaken, "Another guild has booked this arena.");
    if (!TakeGold(s, Rules().arenaPrice))
        return refuse(kTooLittleGold, "Booking an arena costs " + std::to_string(Rules().arenaPrice) + " gold.");
    g->arena = number;
    Log("guild " + g->name + " books arena " + std::to_string(number));
    Send(s, BookingReply(true, 0));
}

void World::OnArenaTickets(Session& s) {
    Guild* g = GuildOf(s.character.name);
    if (!g || g->master != s.character.name || g->arena <= 0 || !NearKeeper(s, NpcService::GuildHall))
        return Refuse(s, MSG_COMMAND, "no arena booked, or not its guild's master at the guild hall");
    if (AddToBag(s, {kArenaTicket, Rules().arenaTickets, 1, false}, false, 0) < 0) return;  // the bag is full
    g->arena = -g->arena;
    Log("guild " + g->name + " takes the tickets of arena " + std::to_string(-g->arena));
    Send(s, Notify(NOTE_ARENA_RESERVATION, Int32s({kTicketsTaken})));
}

void World::ArenaTick() {
    const int day = ArenaDay();
    if (day == arenaDay_) return;
    arenaDay_ = day;
    // A new day: the players' guilds' bookings end (the computer players' guilds keep theirs).
    for (auto& [name, g] : guilds_) {
        if (g.arena == 0 || g.ledByComputer) continue;
        g.arena = 0;
        if (Session* m = FindSessionMutable(g.master)) Send(*m, Notify(NOTE_ARENA_RESERVATION, Int32s({kTimedOut})));
    }
}

}  // namespace world
