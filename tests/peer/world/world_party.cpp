// Parties: an invitation from a player or a computer player, the answer, the member list, and
// leaving; a party left with one member is dismissed. A computer player answers an invitation a
// moment after it comes (yes, unless it is in a party already) and leaves its party after a while.
#include "peer/world/world.h"
#include <algorithm>
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {
namespace {

// Tested when an invitation is made and again when it is accepted, since the party may fill up in
// between.
constexpr size_t kMaxMembers = 8;
// What the party record's kind means.
constexpr int PARTY_REQUEST_ANSWERED = 1;
constexpr int PARTY_DISMISSED = 2;
// Flag 1 tells the members who came in; flag 0 goes to the would-be joiner alone when the join
// fails.
constexpr int PARTY_MEMBER_JOINED = 4;
constexpr int PARTY_MEMBER_LIST = 5;
constexpr int PARTY_MEMBER_WITHDREW = 6;
// What a party request and a party answer ask.
constexpr int REQUEST_WITHDRAW = 0;
constexpr int REQUEST_INVITE = 1;
constexpr int REQUEST_LIST = 2;
constexpr int ANSWER_REFUSE = 0;
constexpr int ANSWER_JOIN = 1;
// Comes from the inviter, so the name sent with it is the invited one; with the other two answers
// it is the inviter.
constexpr int ANSWER_WITHDRAW_INVITATION = 2;
// An invitation to a player that is not answered lapses.
constexpr int kInvitationTicks = 600;

}  // namespace

// Looks a party up by one of its members, not by a name of its own. The pointer goes into
// parties_, so adding or erasing a party makes it stale.
Party* World::PartyNamed(const std::string& name) {
    for (Party& p : parties_)
        if (std::find(p.members.begin(), p.members.end(), name) != p.members.end()) return &p;
    return nullptr;
}

const Party* World::PartyOf(const std::string& name) const {
    for (const Party& p : parties_)
        if (std::find(p.members.begin(), p.members.end(), name) != p.members.end()) return &p;
    return nullptr;
}

// A name without a session in the world is skipped silently, so callers can notify a whole member
// list without sorting out who can receive it.
void World::SendPartyStatus(const std::string& to, int kind, int flag, const std::string& name) {
    Session* s = FindSessionMutable(to);
    if (!s || !s->inWorld) return;
    Send(*s, Notify(NOTE_PARTY_STATUS, PartyStatusBody(kind, flag, {name})));
}

// Someone in no party gets an empty list rather than no reply.
void World::SendPartyList(const std::string& to) {
    Session* s = FindSessionMutable(to);
    if (!s || !s->inWorld) return;
    const Party* p = PartyNamed(to);
    Send(*s, Notify(NOTE_PARTY_STATUS, PartyStatusBody(PARTY_MEMBER_LIST, 1, p ? p->members : std::vector<std::string>{})));
}

// Only records the invitation; the party itself is formed or enlarged in JoinParty. An inviter may
// have one invitation open at a time and an invited name may hold one, so a pair of names
// identifies it later.
bool World::InviteToParty(const std::string& from, const std::string& to) {
    if (from == to || !KnownName(from) || !KnownName(to) || PartyNamed(to)) return false;
    const Party* own = PartyNamed(from);
    if (own && own->members.size() >= kMaxMembers) return false;
    for (const PartyInvitation& inv : invitations_)
        if (inv.from == from || inv.to == to) return false;
    invitations_.push_back({from, to, tick_});
    Log(from + " invites " + to + " to a party");
    if (Session* s = FindSessionMutable(to); s && s->inWorld)
        Send(*s, Notify(NOTE_PARTY_INVITATION, MessageBuilder().Text(from, from.size() + 1).Take()));
    return true;
}

void World::OnPartyRequest(Session& s, int what, const std::string& name) {
    const std::string& own = s.character.name;
    switch (what) {
        case REQUEST_INVITE:
            if (InviteToParty(own, name)) {
                Send(s, Notify(NOTE_PARTY_DIALOG_STATE, MessageBuilder().U16(0).Take()));
            } else {
                Log("party invitation of " + own + " to " + name + " refused");
                SendPartyStatus(own, PARTY_REQUEST_ANSWERED, 0, "");
            }
            return;
        case REQUEST_WITHDRAW:
            // Returning here leaves the sender's open invitations in place; LeaveParty would drop
            // them.
            if (!PartyNamed(own)) return SendPartyStatus(own, PARTY_MEMBER_WITHDREW, 0, own);
            return LeaveParty(own);
        case REQUEST_LIST: return SendPartyList(own);
        default: return Refuse(s, MSG_COMMAND, "party request of an unknown kind");
    }
}

void World::OnPartyAnswer(Session& s, int answer, const std::string& name) {
    const std::string& own = s.character.name;
    const bool own_invitation = answer == ANSWER_WITHDRAW_INVITATION;
    auto it = std::find_if(invitations_.begin(), invitations_.end(), [&](const PartyInvitation& inv) {
        return own_invitation ? inv.from == own && inv.to == name : inv.from == name && inv.to == own;
    });
    // An unknown answer code is refused before the erase below, so the invitation stays open.
    if (it == invitations_.end() || (answer != ANSWER_JOIN && answer != ANSWER_REFUSE && !own_invitation))
        return Refuse(s, MSG_COMMAND, "no such party invitation");
    // Copied because the erase destroys the entry while its names are still needed.
    const PartyInvitation inv = *it;
    invitations_.erase(it);
    if (own_invitation) return Log(own + " takes back the party invitation to " + name);
    if (answer == ANSWER_JOIN) return JoinParty(inv.from, own);
    Log(own + " declines the party of " + inv.from);
    SendPartyStatus(inv.from, PARTY_REQUEST_ANSWERED, 0, "");
    if (ComputerPlayer* bot = BotNamed(inv.from)) PartyDeclinedToBot(s, *bot);
}

void World::JoinParty(const std::string& inviter, const std::string& joiner) {
    // Conditions are checked anew because time has passed since the invitation: the joiner may
    // have entered another party, or the inviter's may have reached eight. Refusing a joiner who
    // has a party keeps each name in one party at most.
    Party* p = PartyNamed(inviter);
    if (PartyNamed(joiner) || (p && p->members.size() >= kMaxMembers) || !KnownName(inviter)) {
        SendPartyStatus(inviter, PARTY_REQUEST_ANSWERED, 0, "");
        SendPartyStatus(joiner, PARTY_MEMBER_JOINED, 0, joiner);
        return;
    }
    const bool formed = p == nullptr;
    if (formed) {
        parties_.push_back({{inviter}, tick_});
        p = &parties_.back();
        // The one who formed it learns that it stands; its client then asks for the list.
        SendPartyStatus(inviter, PARTY_REQUEST_ANSWERED, 1, "");
        if (ComputerPlayer* bot = BotNamed(inviter)) bot->partyTick = tick_;
    }
    p->members.push_back(joiner);
    if (ComputerPlayer* bot = BotNamed(joiner)) bot->partyTick = tick_;
    Log(joiner + " joins the party of " + inviter);
    // The joiner is already in the list, so it gets this notice too, and the full list after it.
    for (const std::string& member : p->members) SendPartyStatus(member, PARTY_MEMBER_JOINED, 1, joiner);
    SendPartyList(joiner);
}

void World::LeaveParty(const std::string& name) {
    // Done before the party lookup, so invitations from or to this name go even when it has no
    // party. One left open could otherwise pull the name into a party again when answered.
    invitations_.erase(std::remove_if(invitations_.begin(), invitations_.end(),
                                      [&](const PartyInvitation& inv) { return inv.from == name || inv.to == name; }),
                       invitations_.end());
    Party* p = PartyNamed(name);
    if (!p) return;
    // The find cannot miss, as PartyNamed chose this party by the same name. With the leaver gone,
    // the loops below reach only those who stay.
    p->members.erase(std::find(p->members.begin(), p->members.end(), name));
    if (ComputerPlayer* bot = BotNamed(name)) bot->partyTick = -1;
    SendPartyStatus(name, PARTY_MEMBER_WITHDREW, 1, name);
    Log(name + " leaves the party");
    // Of three members, two remain and are told who left; of two, the last one gets the dismissal
    // instead.
    if (p->members.size() > 1) {
        for (const std::string& member : p->members) SendPartyStatus(member, PARTY_MEMBER_WITHDREW, 1, name);
        return;
    }
    // One left: the party is dismissed.
    for (const std::string& member : p->members) {
        SendPartyStatus(member, PARTY_DISMISSED, 0, "");
        if (ComputerPlayer* bot = BotNamed(member)) bot->partyTick = -1;
    }
    // Comes last because it invalidates p; the subtraction turns the pointer into the party's
    // index.
    parties_.erase(parties_.begin() + (p - parties_.data()));
}

bool World::BotLeavesParty(const std::string& bot) {
    if (!BotNamed(bot) || !PartyNamed(bot)) return false;
    LeaveParty(bot);
    return true;
}

void World::PartiesTick() {
    const ComputerPlayerRules& rules = BotRules();
    // The index moves on only past an entry that is kept, since an erase shifts the next one into
    // its place.
    for (size_t i = 0; i < invitations_.size();) {
        // A copy, because the entry is erased before JoinParty uses its names.
        const PartyInvitation inv = invitations_[i];
        ComputerPlayer* bot = BotNamed(inv.to);
        if (bot && tick_ - inv.tick >= rules.answerTicks) {
            // A computer player says yes unless it is in a party already.
            invitations_.erase(invitations_.begin() + static_cast<long>(i));
            if (PartyNamed(inv.to)) {
                SendPartyStatus(inv.from, PARTY_REQUEST_ANSWERED, 0, "");
            } else {
                JoinParty(inv.from, inv.to);
            }
            continue;
        }
        // With the limit of 600, an invitation made at tick 100 is dropped at tick 700, with no
        // notice to either side.
        if (!bot && tick_ - inv.tick >= kInvitationTicks) {
            invitations_.erase(invitations_.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
    // A partyTick of -1 means no party. When one computer player's leaving dismisses the party,
    // LeaveParty also resets the one left behind, so this loop passes over it.
    for (ComputerPlayer& bot : bots_)
        if (bot.partyTick >= 0 && tick_ - bot.partyTick >= rules.partyTicks) BotLeavesParty(bot.kind->name);
}

}  // namespace world
