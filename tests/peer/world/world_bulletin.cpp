// What the server tells everyone: the news text a client asks for after its first map entry, the
// server's own lines and announcements, and the notice that the server is shutting down, with the
// forced logout of every player once it has started.
#include <algorithm>
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {

namespace {

constexpr size_t kMaxServerLine = 200;

// The server-text notice of a line; the client shows '_' as a space.
Bytes ServerText(const std::string& text) {
    std::string line = text.substr(0, kMaxServerLine);
    std::replace(line.begin(), line.end(), ' ', '_');
    return Notify(NOTE_SERVER_TEXT, MessageBuilder().Text(line, line.size() + 1).Take());
}

}  // namespace

void World::OnNewsRequest(Session& s) {
    // Without a news text the client's copy stays: any command but the new-text one.
    if (news_.empty()) return Send(s, MessageBuilder(MSG_NEWS_TEXT, MSGTYPE_CONFIRM).Take());
    MessageBuilder m(MSG_NEWS_TEXT, MSGTYPE_REJECT);
    m.Text(news_, news_.size() + 1);
    Send(s, m.Take());
}

void World::ToEveryone(const Bytes& message) {
    for (const auto& [connection, s] : sessions_)
        if (s.inWorld) Send(s, message);
}

void World::Announce(const std::string& text) {
    Log("server line: " + text);
    ToEveryone(ServerText(text));
}

void World::TellPlayer(const Session& s, const std::string& text) {
    if (s.inWorld) Send(s, ServerText(text));
}

void World::Broadcast(const std::string& text) {
    const std::string line = text.substr(0, kMaxServerLine);
    Log("announcement: " + line);
    ToEveryone(Notify(NOTE_SERVER_ANNOUNCEMENT, MessageBuilder().Text(line, line.size() + 1).Take()));
}

void World::AnnounceShutdown(int stage) {
    Log("shutdown notice, stage " + std::to_string(stage));
    ToEveryone(Notify(NOTE_SERVER_SHUTDOWN, MessageBuilder().U8(static_cast<uint8_t>(stage)).Take()));
    // Once the shutdown has started every player is logged out; the client counts it down.
    if (stage == 2) ToEveryone(Notify(NOTE_FORCED_LOGOUT));
}

}  // namespace world
