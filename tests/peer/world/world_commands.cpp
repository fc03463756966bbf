// Chat lines that are commands to the server: "/who" counts the players on, "/find NAME" tells where
// one is (and marks the place on the guide map when it is on the player's map), "/glory",
// "/contracts" and "/shop" fill the server panel, "/safeattack" switches the safe attack mode,
// "/good NAME" and "/bad NAME" evaluate another player. The staff's commands are refused.
#include <algorithm>
#include <sstream>
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {
namespace {

constexpr int kMarkerFrame = 0;

// Commands only the staff may give.
constexpr const char* kStaffCommands[] = {"/kick", "/summon", "/shutdown", "/observe", "/ban", "/debug", "/teleport"};

Bytes PanelLine(const std::string& text) { return Notify(NOTE_INFO_PANEL, MessageBuilder().Text(text, text.size() + 1).Take()); }

// The command word and the first argument of a chat line.
void Split(const std::string& text, std::string* word, std::string* arg) {
    std::istringstream in(text);
    in >> *word >> *arg;
}

}  // namespace

void World::OnChatCommand(Session& s, const std::string& text) {
    std::string word, arg;
    Split(text, &word, &arg);
    const Character& c = s.character;
    if (word == "/who") {
        int count = 0;
        for (const auto& [connection, other] : sessions_) count += other.inWorld ? 1 : 0;
        for (const ComputerPlayer& bot : bots_) count += bot.body ? 1 : 0;
        return Send(s, Notify(NOTE_PLAYER_COUNT, MessageBuilder().U16(static_cast<uint32_t>(count)).Take()));
    }
    if (word == "/find") {
        const Session* other = FindSession(arg);
        const ComputerPlayer* bot = other ? nullptr : BotNamed(arg);
        const Creature* body = other ? FindCreature(other->body) : bot ? FindCreature(bot->body) : nullptr;
        if (!body) return Send(s, Notify(NOTE_PLAYER_NOT_FOUND, MessageBuilder().Text(arg, 10).Take()));
        const std::string& map = maps_[static_cast<size_t>(body->map)].def->name;
        Send(s, Notify(NOTE_PLAYER_FOUND, MessageBuilder().Text(body->name, 10).Text(map, 10)
                                              .U16(static_cast<uint32_t>(body->x)).U16(static_cast<uint32_t>(body->y)).Take()));
        const Creature* own = FindCreature(s.body);
        if (own && own->map == body->map)
            Send(s, Notify(NOTE_MAP_MARKER, MessageBuilder().U8(kMarkerFrame).U16(static_cast<uint32_t>(body->x))
                                                 .U16(static_cast<uint32_t>(body->y)).Take()));
        return;
    }
    if (word == "/glory")
        return SendPanel(s, "Glory", {{"g", "Glory points: " + std::to_string(c.glory)},
                                      {"c", "Level: " + std::to_string(c.level)},
                                      {"c", "Monsters slain: " + std::to_string(c.enemyKills)}});
    if (word == "/contracts") {
        const std::vector<QuestKind>& quests = CityHallQuests();
        if (c.quest < 0 || c.quest >= static_cast<int>(quests.size()))
            return SendPanel(s, "Contracts", {{"d", "No contract taken. Ask the city hall officer."}});
        const QuestKind& q = quests[static_cast<size_t>(c.quest)];
        const MonsterKind* kind = FindMonsterKind(q.targetType);
        return SendPanel(s, "Contracts", {{"y", std::string(kind ? kind->name : "Monsters") + ": " + std::to_string(c.questRemaining) + " to slay"},
                                          {"c", "Where: " + std::string(q.map)},
                                          {"g", "Prize: " + std::to_string(q.prizeGold) + " Gold"}});
    }
    if (word == "/shop")
        return SendPanel(s, "Shop", {{"g", "Glory points: " + std::to_string(c.glory)}, {"d", "Nothing is sold for glory yet."}});
    if (word == "/safeattack") {
        s.safeAttack = !s.safeAttack;
        return Send(s, Notify(NOTE_SAFE_ATTACK_MODE, MessageBuilder().U8(s.safeAttack ? 1 : 0).Take()));
    }
    if (word == "/good" || word == "/bad") return Evaluate(s, arg, word == "/good");
    for (const char* staff : kStaffCommands)
        if (word == staff) {
            Log("character " + c.name + ": staff command " + word + " refused");
            return Send(s, Notify(NOTE_STAFF_COMMAND_REFUSED));
        }
    Refuse(s, MSG_CHAT, "chat command not served");
}

// The panel: its title and its lines (a colour letter and the text; no line carries a command, so
// the part before the tab is empty), shown.
void World::SendPanel(Session& s, const std::string& title, const std::vector<std::pair<std::string, std::string>>& lines) {
    Send(s, PanelLine("T" + title));
    for (const auto& [kind, line] : lines) Send(s, PanelLine("L" + kind + "\t" + line));
    Send(s, PanelLine("S"));
}

void World::Evaluate(Session& s, const std::string& name, bool good) {
    Character& c = s.character;
    if (name.empty() || name == c.name) return Refuse(s, MSG_CHAT, "no one to evaluate");
    Session* other = FindSessionMutable(name);
    if (!other && !BotNamed(name)) return Send(s, Notify(NOTE_PLAYER_NOT_FOUND, MessageBuilder().Text(name, 10).Take()));
    // Only a citizen evaluates, and not too often; the client shows the wait as the value times 3 s.
    if (c.town.empty()) return Send(s, Notify(NOTE_EVALUATION_REFUSED, MessageBuilder().U16(0).Take()));
    const int wait = s.evaluatedTick + Rules().evaluationTicks - tick_;
    if (wait > 0) {
        const int value = std::max(1, (wait + 3 * kTicksPerSecond - 1) / (3 * kTicksPerSecond));
        return Send(s, Notify(NOTE_EVALUATION_REFUSED, MessageBuilder().U16(static_cast<uint32_t>(value)).Take()));
    }
    s.evaluatedTick = tick_;
    Log("character " + c.name + (good ? " praises " : " blames ") + name);
    Send(s, Notify(NOTE_EVALUATION, MessageBuilder().U8(good ? 1 : 0).Text(name, 10).Take()));
    if (!other) return;
    // The one evaluated hears of it, and a point of charisma comes or goes.
    Character& t = other->character;
    Send(*other, Notify(NOTE_EVALUATION, MessageBuilder().U8(good ? 1 : 0).Text(t.name, 10).Take()));
    const int chr = std::clamp(t.chr + (good ? 1 : -1), 1, Rules().maxStat);
    if (chr == t.chr) return;
    t.chr = chr;
    Send(*other, Notify(NOTE_CHARISMA_CHANGED, Int32s({t.chr})));
}

void World::GainGlory(Session& s, int reason, int change) {
    if (change == 0) return;
    s.character.glory = AddCapped(s.character.glory, change);
    Send(s, Notify(NOTE_GLORY_POINTS, MessageBuilder().U16(static_cast<uint32_t>(reason)).U32(static_cast<uint32_t>(s.character.glory))
                                          .U32(0).U32(static_cast<uint32_t>(change)).Take()));
}

}  // namespace world
