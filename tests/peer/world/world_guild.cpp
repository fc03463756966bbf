// Guilds: a player founds one at the guild hall and breaks it up there; joining and leaving go
// through the guild's master, who is handed the admission or secession ticket and answers. A
// master in the world answers from the guild notice; a computer player's guild is answered at once
// on the world's rules. Masters and members are held by character name, so a computer player's
// body and a player's look alike here. Every change of membership tells the viewers to ask again
// for the guild names over figures.
#include <algorithm>
#include <cstdlib>
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "world/notify_ids.h"

namespace world {

namespace {

// Founding, breaking up, ticket requests, the master's answers and the restoring of guilds on
// entry all work on guilds_, the table of guilds by name. Membership is kept twice, as names in
// the guild and as guild and guildRank on the character (0 for the master, -1 for none), so both
// sides have to change together. A ticket runs through GiveItem, GiveToPlayer and AskGuildMaster,
// which either admits or releases at once or notes the name until OnGuildAnswer takes it up.
// GuildOnEntry settles a returning character's copy against the table.
constexpr int kGuildNameWidth = 20;
constexpr int kCharacterNameWidth = 10;
constexpr int kTownWidth = 10;
constexpr int kNameCacheEntries = 100;

Bytes NameBody(const std::string& name, size_t width) { return MessageBuilder().Text(name, width).Take(); }

// An empty town is a traveller's; on the wire it is spelled "NONE".
std::string TownField(const Character& c) { return c.town.empty() ? "NONE" : c.town; }

Bytes Reply(uint32_t msgId, bool confirmed) {
    return MessageBuilder(msgId, confirmed ? MSGTYPE_CONFIRM : MSGTYPE_REJECT).Take();
}

}  // namespace

Guild* World::FindGuild(const std::string& name) {
    auto it = guilds_.find(name);
    return it == guilds_.end() ? nullptr : &it->second;
}

const Guild* World::FindGuildByName(const std::string& name) const {
    auto it = guilds_.find(name);
    return it == guilds_.end() ? nullptr : &it->second;
}

// Searches by name through masters and members alike, so a caller that needs the master must still
// compare g->master, as OnGuildDisband and OnGuildAnswer do. The pointer leads into guilds_ and
// dies with the guild's entry.
Guild* World::GuildOf(const std::string& character) {
    for (auto& [name, g] : guilds_)
        if (g.master == character || g.members.count(character)) return &g;
    return nullptr;
}

// Reaches the master and the members whose sessions are in the world; the character named in
// except is passed over, for one who gets a notice of its own.
void World::TellGuild(const Guild& g, const Bytes& message, const std::string& except) {
    for (auto& [connection, s] : sessions_) {
        const std::string& name = s.character.name;
        if (!s.inWorld || name == except) continue;
        if (name == g.master || g.members.count(name)) Send(s, message);
    }
}

void World::ResetGuildCaptions() { ToEveryone(WorldEvent(CMD_NAME_CACHE_RESET, 0, 0, 0, 0, 0, 0)); }

void World::OnGuildCreate(Session& s, const uint8_t* p, int n) {
    // One byte beyond the field's width, because the name is then built from it as a C string.
    char field[kGuildNameWidth + 1];
    CMessageReader(p, n).Text(36, kGuildNameWidth, field, sizeof field);
    const std::string name = field;
    Character& c = s.character;
    const char* why = nullptr;
    // The first check that fails gives the reason. It goes to Refuse, while the reply itself
    // carries no more than the rejection.
    if (!NearKeeper(s, NpcService::GuildHall)) why = "no guild hall officer near";
    else if (c.guildRank >= 0 || GuildOf(c.name)) why = "already in a guild";
    else if (c.level < Rules().guildFoundLevel || c.chr < Rules().guildFoundCharisma) why = "level or charisma too low";
    else if (name.empty() || name == "NONE") why = "no guild name";
    else if (FindGuild(name)) why = "the guild name exists";
    if (why) {
        Refuse(s, MSG_GUILD_CREATE, why);
        return Send(s, Reply(MSG_GUILD_CREATE_REPLY, false));
    }
    Guild& g = guilds_[name];
    g.name = name;
    g.town = c.town;
    g.master = c.name;
    // A name broken up earlier may be founded anew. If it stayed in this set, GuildOnEntry would
    // strip the new guild's own people of it when they next enter.
    disbandedGuilds_.erase(name);
    c.guild = name;
    c.guildRank = 0;
    Log("character " + c.name + " founds the guild " + name);
    Send(s, Reply(MSG_GUILD_CREATE_REPLY, true));
    ResetGuildCaptions();
}

void World::OnGuildDisband(Session& s) {
    Character& c = s.character;
    Guild* g = GuildOf(c.name);
    if (!NearKeeper(s, NpcService::GuildHall) || !g || g->master != c.name) {
        Refuse(s, MSG_GUILD_DISBAND, "no guild hall officer near, or not a guild master");
        return Send(s, Reply(MSG_GUILD_DISBAND_REPLY, false));
    }
    // A copy, because erasing the entry destroys what g points to, while the name and the member
    // list are still needed below.
    const Guild gone = *g;
    guilds_.erase(gone.name);
    bool someoneAway = false;
    for (const std::string& member : gone.members) {
        Session* m = FindSessionMutable(member);
        if (!m) {
            // No session means no character at hand to change, so that character still carries the
            // guild's name; the name is remembered for GuildOnEntry to clear it.
            someoneAway = true;
            continue;
        }
        m->character.guild.clear();
        m->character.guildRank = -1;
        Send(*m, Notify(NOTE_GUILD_DISSOLVED, MessageBuilder().Text(gone.name, kGuildNameWidth)
                                                  .Text(TownField(m->character), kTownWidth).Take()));
    }
    // Members away learn it when they come back.
    if (someoneAway) disbandedGuilds_.insert(gone.name);
    c.guild.clear();
    c.guildRank = -1;
    Log("character " + c.name + " breaks up the guild " + gone.name);
    Send(s, Reply(MSG_GUILD_DISBAND_REPLY, true));
    ResetGuildCaptions();
}

void World::GiveItem(Session& s, int slot, int count, int x, int y, uint16_t target) {
    const Creature* body = FindCreature(s.body);
    if (!body) return;
    // Target 0 names no one. Then, or when the id is not found, the figure standing on the given
    // cell of the giver's map is taken instead.
    const Creature* to = target ? FindCreature(target) : nullptr;
    if (!to) to = FindCreatureAt(maps_[static_cast<size_t>(body->map)].def->name, x, y);
    // With no one there, the warehouse keeper's deposit as before (it checks the keeper is near).
    if (!to || (to->npc && to->npc->service == NpcService::Warehouse)) return Deposit(s, slot, count);
    // Measured from the giver's body as the world holds it, not from the x and y in the request,
    // which serve just to find the receiver.
    const bool reach = to->map == body->map && GridDistance(to->x, to->y, body->x, body->y) <= Rules().giveReachCells;
    if (to->monster && to->alive && reach) return ThrowAway(s, slot, count, *to);
    if (!to->IsPlayer() || to->id == body->id || !to->alive || !reach)
        return Refuse(s, MSG_COMMAND, "no one to give it to within reach");
    GiveToPlayer(s, slot, count, *to);
}

// The slot must already be within the bag, as it is used as an index unchecked; an empty slot ends
// the matter silently. Tickets are told by item name and go to the guild master whatever the
// count.
void World::GiveToPlayer(Session& s, int slot, int count, const Creature& target) {
    const std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    if (!item) return;
    if (item->name == kAdmissionTicket) return AskGuildMaster(s, slot, target, true);
    if (item->name == kSecessionTicket) return AskGuildMaster(s, slot, target, false);
    GiveOther(s, slot, count, target);
}

void World::GiveOther(Session& s, int slot, int count, const Creature& target) {
    if (BotNamed(target.name)) return GiveToComputerPlayer(s, slot, count, target);
    Refuse(s, MSG_COMMAND, ("gifts to " + target.name + " not served").c_str());
}

void World::AskGuildMaster(Session& s, int slot, const Creature& master, bool join) {
    Character& c = s.character;
    Guild* g = nullptr;
    // Looks for a guild this figure leads; GuildOf would also accept a plain member, who cannot
    // answer for the guild.
    for (auto& [name, guild] : guilds_)
        if (guild.master == master.name) g = &guild;
    if (!g) return Refuse(s, MSG_COMMAND, "the ticket's receiver leads no guild");
    // A ticket that cannot be granted is not taken: one in a guild cannot join another, and only
    // a member can ask to leave.
    // A computer player's guild asks a level of its members; below it the ticket is kept too.
    Guild* own = GuildOf(c.name);
    // The level limit holds for joining a computer player's guild alone: with admitMinLevel 20,
    // level 19 is turned away and level 20 passes.
    const bool tooLow = join && g->ledByComputer && c.level < g->admitMinLevel;
    if (join && (own || tooLow)) {
        TellPlayer(s, own ? "You are in a guild already." :
                            g->name + " takes members of level " + std::to_string(g->admitMinLevel) + " and above.");
        return Send(s, Notify(NOTE_GUILD_JOIN_REFUSED, NameBody(g->name, kGuildNameWidth)));
    }
    if (!join && own != g) {
        TellPlayer(s, "You are not a member of " + g->name + ".");
        return Send(s, Notify(NOTE_GUILD_LEAVE_REFUSED, NameBody(g->name, kGuildNameWidth)));
    }
    // From here on the ticket is spent: the client is told first, then the slot is emptied. The
    // refusals above return before this point, which is how they leave the ticket in the bag.
    Send(s, Notify(NOTE_ITEM_GIVEN_TO_NPC, MessageBuilder().U16(static_cast<uint32_t>(slot)).U32(1).Text(master.name, 20).Take()));
    s.character.bag[static_cast<size_t>(slot)].reset();
    Log("character " + c.name + " asks " + master.name + (join ? " to join " : " to leave ") + g->name);
    if (g->ledByComputer) {
        if (!join) return ReleaseFromGuild(*g, c.name);
        return AdmitToGuild(*g, c.name);
    }
    Session* m = FindSessionMutable(g->master);
    if (!m) return;  // the master's body without a player: no answer comes
    (join ? g->askingToJoin : g->askingToLeave).insert(c.name);
    // The applicant's name was put in the waiting set just before, and OnGuildAnswer accepts an
    // answer for names found there. Being a set, it holds a repeated request once.
    Send(*m, Notify(join ? NOTE_GUILD_JOIN_REQUEST : NOTE_GUILD_LEAVE_REQUEST, NameBody(c.name, kCharacterNameWidth)));
}

void World::OnGuildAnswer(Session& s, uint16_t command, const std::string& name) {
    Guild* g = GuildOf(s.character.name);
    if (!g || g->master != s.character.name) return Send(s, Notify(NOTE_GUILDMASTER_ONLY));
    // The four commands are split into two questions, which request is answered and whether it is
    // granted. Refusing a leave, for instance, gives join false and approve false.
    const bool join = command == CMD_GUILD_JOIN_APPROVE || command == CMD_GUILD_JOIN_REFUSE;
    const bool approve = command == CMD_GUILD_JOIN_APPROVE || command == CMD_GUILD_LEAVE_APPROVE;
    if (!join && !g->members.count(name)) return Send(s, Notify(NOTE_NOT_GUILD_MEMBER));
    std::set<std::string>& asking = join ? g->askingToJoin : g->askingToLeave;
    // Erasing both checks and uses up the request, so a second answer to it finds nothing and is
    // refused.
    if (!asking.erase(name)) return Refuse(s, MSG_COMMAND, "no such request to the guild");
    if (join) return approve ? AdmitToGuild(*g, name) : RefuseAdmission(*g, name);
    return approve ? ReleaseFromGuild(*g, name) : RefuseRelease(*g, name);
}

void World::AdmitToGuild(Guild& g, const std::string& applicant) {
    Session* a = FindSessionMutable(applicant);
    // Checked again here because time may pass between the request and the master's answer.
    if (!a || GuildOf(applicant)) return;  // gone, or in a guild meanwhile
    // Founding does not put the master among the members, so the limit counts members beside the
    // master. When it is reached, the master hears that the guild is full and the applicant gets
    // an ordinary refusal.
    if (static_cast<int>(g.members.size()) >= Rules().guildMaxMembers) {
        if (Session* m = FindSessionMutable(g.master)) Send(*m, Notify(NOTE_GUILD_FULL, NameBody(applicant, kCharacterNameWidth)));
        return RefuseAdmission(g, applicant);
    }
    g.members.insert(applicant);
    a->character.guild = g.name;
    a->character.guildRank = Rules().guildMemberRank;
    Log("character " + applicant + " joins the guild " + g.name);
    // The newcomer is in the member list by now, hence the exception; the approval below tells
    // them the guild's name and their rank instead.
    TellGuild(g, Notify(NOTE_GUILD_MEMBER_JOINED, NameBody(applicant, kCharacterNameWidth)), applicant);
    Send(*a, Notify(NOTE_GUILD_JOIN_APPROVED,
                    MessageBuilder().Text(g.name, kGuildNameWidth).U16(static_cast<uint32_t>(Rules().guildMemberRank)).Take()));
    ResetGuildCaptions();
}

void World::RefuseAdmission(const Guild& g, const std::string& applicant) {
    Log("character " + applicant + " is refused by the guild " + g.name);
    if (Session* a = FindSessionMutable(applicant)) Send(*a, Notify(NOTE_GUILD_JOIN_REFUSED, NameBody(g.name, kGuildNameWidth)));
}

void World::ReleaseFromGuild(Guild& g, const std::string& member) {
    Session* m = FindSessionMutable(member);
    if (!m) return;  // asked and went away: still a member
    // Taken out before TellGuild runs, so the one leaving does not also get the notice meant for
    // those who stay.
    g.members.erase(member);
    m->character.guild.clear();
    m->character.guildRank = -1;
    Log("character " + member + " leaves the guild " + g.name);
    TellGuild(g, Notify(NOTE_GUILD_MEMBER_LEFT, NameBody(member, kCharacterNameWidth)));
    Send(*m, Notify(NOTE_GUILD_LEAVE_APPROVED, MessageBuilder().Text(g.name, kGuildNameWidth).U16(0)
                                                   .Text(TownField(m->character), kTownWidth).Take()));
    ResetGuildCaptions();
}

void World::RefuseRelease(const Guild& g, const std::string& member) {
    if (Session* m = FindSessionMutable(member)) Send(*m, Notify(NOTE_GUILD_LEAVE_REFUSED, NameBody(g.name, kGuildNameWidth)));
}

void World::OnGuildNameQuery(Session& s, uint16_t objectId, int cacheEntry) {
    const Creature* c = FindCreature(objectId);
    // Cache entries run from 0 to 99; the number is handed back unchanged in the answer.
    if (cacheEntry < 0 || cacheEntry >= kNameCacheEntries || !c || !c->IsPlayer())
        return Refuse(s, MSG_COMMAND, "no such player or cache entry");
    const Guild* g = GuildOf(c->name);
    // The rank comes from the guild table, not from a character, so it works for computer players
    // too. Without a guild it is -1, which goes out as 65535 in the 16-bit field.
    const int rank = !g ? -1 : g->master == c->name ? 0 : Rules().guildMemberRank;
    Send(s, Notify(NOTE_GUILD_NAME_INFO, MessageBuilder().U16(static_cast<uint16_t>(rank)).U16(static_cast<uint32_t>(cacheEntry))
                                             .Text(g ? g->name : "NONE", kGuildNameWidth).Take()));
}

void World::GuildOnEntry(Session& s) {
    Character& c = s.character;
    // Catches up with a guild broken up while this member was away; the emptied name then leads to
    // rank -1 below.
    if (!c.guild.empty() && disbandedGuilds_.count(c.guild)) c.guild.clear();
    if (c.guild.empty()) {
        c.guildRank = -1;
        return;
    }
    // A guild the world does not hold yet (it was founded before the server last started) is
    // taken back from its members as they come.
    Guild& g = guilds_[c.guild];
    g.name = c.guild;
    // Rank 0 claims the mastership if the entry has no master yet or already names this character.
    // Members may come before their master, and until then the entry has neither master nor town.
    if (c.guildRank == 0 && (g.master.empty() || g.master == c.name)) {
        g.master = c.name;
        g.town = c.town;
        return;
    }
    if (g.master == c.name) return;
    // Anyone else becomes a member, with a rank of at least 1: a 0 whose mastership is held by
    // another turns into 1, a -1 also into 1, and a 3 stays 3.
    c.guildRank = std::max(1, c.guildRank);
    g.members.insert(c.name);
}

void World::PopulateGuilds() {
    for (const DemoGuild& d : DemoGuilds()) {
        Guild& g = guilds_[d.name];
        g.name = d.name;
        g.town = d.town;
        g.master = d.master;
        for (const char* m : d.members) g.members.insert(m);
        // This mark makes AskGuildMaster answer tickets at once and apply admitMinLevel, and lets
        // the arena booking outlast the change of day in ArenaTick.
        g.ledByComputer = true;
        g.admitMinLevel = d.admitMinLevel;
        g.arena = d.arena;
    }
}

}  // namespace world
