// Chat: a line is said to the players who see the speaker; "!" before it shouts to everyone in the
// world; "/to NAME" sets the whisper partner ("/to" alone clears it), and "@" before a line
// whispers it to the partner, "@NAME text" to NAME. Other lines that begin with '/' are commands to
// the server. One who shouts too often may not chat for a while.
#include <algorithm>
#include "peer/world/world.h"
#include "core/message_reader.h"
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {
namespace {

constexpr size_t kMaxChatText = 99;

}  // namespace

void World::OnChat(Session& s, const uint8_t* p, int n) {
    const CMessageReader r(p, n);
    char raw[kMaxChatText + 1];
    r.Text(21, static_cast<int>(kMaxChatText), raw, sizeof raw);
    std::string text = raw;
    const Creature* body = FindCreature(s.body);
    if (!body || text.empty()) return;
    const std::string& name = s.character.name;

    if (text.rfind("/to", 0) == 0 && (text.size() == 3 || text[3] == ' ')) {
        std::string partner = text.size() > 4 ? text.substr(4, 10) : "";
        while (!partner.empty() && partner.back() == ' ') partner.pop_back();
        if (partner.empty()) {
            s.whisperTo.clear();
            return Send(s, Notify(NOTE_WHISPER_OFF));
        }
        if (!KnownName(partner)) return Send(s, Notify(NOTE_PLAYER_NOT_FOUND, MessageBuilder().Text(partner, 10).Take()));
        s.whisperTo = partner;
        return Send(s, Notify(NOTE_WHISPER_ON, MessageBuilder().Text(partner, 10).Take()));
    }
    if (text[0] == '/') return OnChatCommand(s, text);
    if (tick_ < s.chatBanEndsTick) return Refuse(s, MSG_CHAT, "chat banned");
    if (text[0] == '@') {
        std::string to = s.whisperTo, said = text.substr(1);
        const size_t space = said.find(' ');
        if (space != std::string::npos && space > 0 && KnownName(said.substr(0, space))) {
            to = said.substr(0, space);
            said = said.substr(space + 1);
        }
        Session* other = FindSessionMutable(to);
        ComputerPlayer* bot = other ? nullptr : BotNamed(to);
        if (to.empty() || (!other && !bot)) return Send(s, Notify(NOTE_PLAYER_NOT_FOUND, MessageBuilder().Text(to, 10).Take()));
        const Bytes line = ChatLine(body->id, body->x, body->y, name, CHAT_WHISPER, said);
        Log("whisper from " + name + " to " + to);
        if (other) Send(*other, line);
        if (other != &s) Send(s, line);
        if (bot) WhisperedToBot(s, *bot);
        return;
    }
    const bool shout = text[0] == '!';
    if (shout && ShoutFlood(s)) return;
    Log(std::string(shout ? "shout from " : "chat from ") + name);
    SayAround(*body, shout ? CHAT_SHOUT : CHAT_TALK, shout ? text.substr(1) : text);
}

void World::SayAround(const Creature& speaker, int type, const std::string& text) {
    const Bytes line = ChatLine(speaker.id, speaker.x, speaker.y, speaker.name, type, text);
    for (auto& [connection, other] : sessions_) {
        if (!other.inWorld) continue;
        const Creature* ob = FindCreature(other.body);
        if (type == CHAT_SHOUT || other.body == speaker.id || (ob && ob->map == speaker.map && InView(other, speaker)))
            Send(other, line);
    }
}

// A player in the world or a computer player.
bool World::KnownName(const std::string& name) const {
    if (FindSession(name)) return true;
    for (const ComputerPlayer& bot : bots_)
        if (bot.kind->name == name && bot.body) return true;
    return false;
}

// Too many shouts in a short while: the shouter may not chat for a while, and is told so.
bool World::ShoutFlood(Session& s) {
    std::vector<int>& ticks = s.shoutTicks;
    ticks.push_back(tick_);
    ticks.erase(std::remove_if(ticks.begin(), ticks.end(), [&](int t) { return t <= tick_ - Rules().shoutFloodTicks; }), ticks.end());
    if (static_cast<int>(ticks.size()) < Rules().shoutFloodCount) return false;
    ticks.clear();
    s.chatBanEndsTick = tick_ + Rules().chatBanSeconds * kTicksPerSecond;
    Log("character " + s.character.name + " banned from chat for shouting too often");
    Send(s, Notify(NOTE_CHAT_BAN, MessageBuilder().U16(static_cast<uint32_t>(Rules().chatBanSeconds)).Text(s.character.name, 10).Take()));
    return true;
}

}  // namespace world
