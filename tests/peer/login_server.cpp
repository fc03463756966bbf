// The test login server: accounts and characters in memory and the replies to every request.
#include "peer/login_server.h"
#include "peer/world/world_store.h"
#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <cstring>
#include <ctime>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "core/message_writer.h"

namespace peer {
namespace {

// Both ways of adding a character keep to this limit: AddCharacter returns false at it, and the
// create request is refused.
constexpr int MAX_CHARACTERS = 4;
// The last field of an entry is the map name, 10 bytes at offset 55, which ends it at 65.
constexpr int CHAR_ENTRY_SIZE = 65;

// The widest field read with this is the 50-byte email, so the 64-byte buffer has room to spare. A
// wider field would need a larger buffer.
std::string TextAt(const CMessageReader& r, int offset, int width) {
    char text[64];
    r.Text(offset, width, text, sizeof text);
    return text;
}

// A reply of sub-type subType; further fields are written into it by the caller.
std::vector<uint8_t> Reply(uint32_t msgId, uint16_t subType, size_t length) {
    // The bytes start at zero, so a field that the caller leaves unwritten goes out as zero. A
    // reply of length 6 is the header alone, and further fields start at offset 6.
    std::vector<uint8_t> reply(length, 0);
    CMessageWriter(reinterpret_cast<char*>(reply.data()), static_cast<int>(length)).Header(msgId, subType);
    return reply;
}

// The writer is given a bare pointer into the vector and its size at this moment. Finish writing
// through it before the vector grows: the log-in reply, for one, writes its version fields before
// AppendList adds bytes and may move the storage.
CMessageWriter Writer(std::vector<uint8_t>& bytes) {
    return CMessageWriter(reinterpret_cast<char*>(bytes.data()), static_cast<int>(bytes.size()));
}

}  // namespace

// A password is stretched once, when it is set: saving never stretches it again, and a log-in
// only to check it against an account read from the save file, which holds no clear password.
LoginServer::NewPassword LoginServer::Stretch(const std::string& password) {
    // Touches no member, so it needs no lock. The callers here run it before they take mutex_.
    NewPassword fresh;
    fresh.password = password;
    fresh.salt = world::NewSalt();
    fresh.hash = world::PasswordHash(fresh.salt, password);
    return fresh;
}

// The three fields change together, so that the hash belongs to the salt and password beside it.
// For an account already in accounts_ the caller must hold mutex_.
void LoginServer::SetPassword(LoginAccount& account, const NewPassword& fresh) {
    account.password = fresh.password;
    account.passwordSalt = fresh.salt;
    account.passwordHash = fresh.hash;
}

LoginServer::LoginServer() : worlds_{"WS1"} {
    // The handler keeps a bare this, so the object must stay where it is and outlive the running
    // server. The destructor therefore stops the server first.
    server_.SetMessageHandler([this](PeerServer& s, int connection, const uint8_t* payload, int length, uint8_t key) {
        OnMessage(s, connection, payload, length, key);
    });
}

LoginServer::~LoginServer() { Stop(); }

bool LoginServer::Start(uint16_t port) { return server_.Start(port); }

void LoginServer::Stop() { server_.Stop(); }

void LoginServer::AddAccount(const std::string& name, const std::string& password) {
    LoginAccount account;
    account.name = name;
    SetPassword(account, Stretch(password));
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_.push_back(account);
}

// False means either that no account has this name or that the account is full. With
// MAX_CHARACTERS at 4, the fourth character is taken and a fifth is not.
bool LoginServer::AddCharacter(const std::string& account, const LoginCharacter& character) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (LoginAccount& a : accounts_) {
        if (a.name != account) continue;
        if (a.characters.size() >= MAX_CHARACTERS) return false;
        a.characters.push_back(character);
        return true;
    }
    return false;
}

// A null out asks only whether the character exists. Otherwise the caller gets a copy made under
// the lock, which later changes do not reach.
bool LoginServer::FindCharacter(const std::string& account, const std::string& name, LoginCharacter* out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const LoginAccount& a : accounts_) {
        if (a.name != account) continue;
        for (const LoginCharacter& c : a.characters) {
            if (c.name != name) continue;
            if (out) *out = c;
            return true;
        }
    }
    return false;
}

std::vector<LoginAccount> LoginServer::Accounts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accounts_;
}

void LoginServer::RestoreAccounts(const std::vector<LoginAccount>& accounts) {
    // Works on a copy, so that missing hashes can be filled in before the lock is taken. An
    // account that comes with a hash keeps it, and one with neither hash nor password is taken as
    // it is.
    std::vector<LoginAccount> restored = accounts;
    for (LoginAccount& a : restored)
        if (a.passwordHash.empty() && !a.password.empty()) SetPassword(a, Stretch(a.password));
    // One pass under the lock, so that an account made meanwhile is neither lost nor doubled.
    std::lock_guard<std::mutex> lock(mutex_);
    for (LoginAccount& a : restored) {
        // An account held under the same name is replaced whole, its characters included, and any
        // other is added at the end. The name is compared before the move, which leaves the source
        // entry unspecified.
        auto held = std::find_if(accounts_.begin(), accounts_.end(), [&](const LoginAccount& o) { return o.name == a.name; });
        if (held != accounts_.end()) *held = std::move(a);
        else accounts_.push_back(std::move(a));
    }
}

// OnMessage copies the handler under the lock and runs the copy after releasing it, so a handler
// replaced at that moment may still run once more.
void LoginServer::SetChangeHandler(std::function<void()> changed) {
    std::lock_guard<std::mutex> lock(mutex_);
    changed_handler_ = std::move(changed);
}

// An unknown account or character is passed over silently. The new values show in the next
// character list that AppendList builds.
void LoginServer::UpdateCharacter(const std::string& account, const std::string& name, int level,
                                  const std::string& mapName) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (LoginAccount& a : accounts_) {
        if (a.name != account) continue;
        for (LoginCharacter& c : a.characters) {
            if (c.name != name) continue;
            c.level = level;
            c.mapName = mapName;
        }
    }
}

void LoginServer::RecordLogout(const std::string& account, const std::string& name) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become the year 2024 and month 3.
    // The order (year, month, day, hour, minute) is the one AppendList sends.
    const std::array<int, 5> when{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
    std::lock_guard<std::mutex> lock(mutex_);
    for (LoginAccount& a : accounts_) {
        if (a.name != account) continue;
        for (LoginCharacter& c : a.characters)
            if (c.name == name) c.logout = when;
    }
}

// The log-in request reads the flag after the password has matched, and sends the date as three
// 32-bit numbers.
void LoginServer::BlockAccount(const std::string& account, int year, int month, int day) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (LoginAccount& a : accounts_) {
        if (a.name == account) {
            a.blocked = true;
            a.blockDate = {year, month, day};
        }
    }
}

// Searches every account, since only the character's name is given. The create request refuses a
// name that any account already holds.
void LoginServer::SetCharacterInUse(const std::string& character, bool inUse) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (LoginAccount& a : accounts_) {
        for (LoginCharacter& c : a.characters) {
            if (c.name == character) c.inUse = inUse;
        }
    }
}

// This is the fallback address, given to a client whose named map has no entry from SetMapServer.
void LoginServer::SetGameServer(const std::string& address, uint16_t port) {
    std::lock_guard<std::mutex> lock(mutex_);
    gameAddress_ = address;
    gamePort_ = port;
}

void LoginServer::SetMapServer(const std::string& map, const std::string& address, uint16_t port) {
    std::lock_guard<std::mutex> lock(mutex_);
    mapServers_[map] = {address, port};
}

void LoginServer::SetVersion(int major, int minor) {
    std::lock_guard<std::mutex> lock(mutex_);
    major_ = major;
    minor_ = minor;
}

// Zero turns the refusal off. Any other reason is sent as a single byte, so only its low 8 bits
// reach the client.
void LoginServer::SetEnterRefusal(int reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    enterRefusal_ = reason;
}

// Replaces the whole list. With an empty one, every log-in that passes the password and block
// checks is told that the world server is inactive.
void LoginServer::SetWorlds(const std::vector<std::string>& worlds) {
    std::lock_guard<std::mutex> lock(mutex_);
    worlds_ = worlds;
}

std::vector<LoginRequest> LoginServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.Kept();
}

// Compares the count of all requests so far, not the ones still kept. To wait for a further
// request, pass the earlier count plus one. A request counts here before its reply is sent; use
// WaitForHandled to wait for the whole handling.
bool LoginServer::WaitForRequests(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_.Total() >= count; });
}

size_t LoginServer::RequestsHandled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handled_;
}

bool LoginServer::WaitForHandled(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns at once when the count is already reached, and false when the time runs out first.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return handled_ >= count; });
}

bool LoginServer::FindAccount(const std::string& name, LoginAccount* out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const LoginAccount& a : accounts_) {
        if (a.name == name) {
            if (out) *out = a;
            return true;
        }
    }
    return false;
}

// All four values must belong to the same stored ticket. The comparison reads as many bytes from
// ticket as a stored one holds, so the caller must supply at least that many.
bool LoginServer::CheckTicket(const std::string& character, const std::string& account, const uint8_t* ticket,
                              uint32_t value) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const EnterTicket& t : tickets_) {
        if (t.character == character && t.account == account && t.value == value &&
            std::memcmp(t.ticket.data(), ticket, t.ticket.size()) == 0) {
            return true;
        }
    }
    return false;
}

// Handles a request in a fixed order: stretch a new password, answer and record under the lock,
// send the reply, run the change handler, and only then count the request as handled.
void LoginServer::OnMessage(PeerServer& server, int connection, const uint8_t* payload, int length, uint8_t key) {
    const CMessageReader r(payload, length);
    const uint32_t id = r.MessageId();
    // Every stretch runs outside the lock, so that the game servers' calls and other requests do
    // not wait for it: a new password before the lock is taken, a saved account's check in between
    // (the request is then answered afresh, against the account as it is by then).
    NewPassword fresh;
    // The new password sits at offset 16 when an account is created and at 26 when a password is
    // changed. For other requests, or an empty field, fresh stays empty, and Answer refuses an
    // empty new password before it would use fresh.
    const std::string next = id == MSG_CREATE_ACCOUNT ? TextAt(r, 16, 10) : id == MSG_CHANGE_PASSWORD ? TextAt(r, 26, 10) : "";
    if (!next.empty()) fresh = Stretch(next);
    PasswordCheck check;
    std::vector<uint8_t> reply;
    uint8_t replyKey = 0;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // An account with a clear password is settled in one pass. For a saved one the first pass
        // only fills in check, the hash is worked out unlocked, and the second pass uses the
        // result. If the account's salt or hash changed meanwhile, the result no longer fits and
        // another round follows.
        for (;;) {
            reply = Answer(payload, length, check, fresh);
            if (!check.wanted) break;
            lock.unlock();
            check.matches = world::PasswordHash(check.salt, check.password) == check.hash;
            check.done = true;
            lock.lock();
        }
        // Recorded after the answer is final, so that the sub-type of the reply can be kept with
        // the request and repeated passes do not record it twice.
        LoginRequest request;
        request.msgId = id;
        request.command = r.Command();
        request.key = key;
        request.payload.assign(payload, payload + (length > 0 ? length : 0));
        request.replySubType = CMessageReader(reply.data(), static_cast<int>(reply.size())).Command();
        // Must come before the key is worked out, which uses the new total. The key stays within 1
        // to 255 and so is never 0: a total of 1 gives 2, 254 gives 255, and 255 gives 1.
        requests_.Add(std::move(request));
        // Replies are scrambled, each with another key.
        replyKey = static_cast<uint8_t>(1 + requests_.Total() % 255);
    }
    changed_.notify_all();
    server.Send(connection, reply.data(), static_cast<int>(reply.size()), replyKey);
    if (id == MSG_CREATE_ACCOUNT || id == MSG_CREATE_CHARACTER || id == MSG_DELETE_CHARACTER || id == MSG_CHANGE_PASSWORD) {
        // The handler runs without the lock because it may well call back, for example to
        // Accounts, which locks the same mutex and would deadlock. It also runs when the request
        // was refused, so a call does not prove that something changed.
        std::function<void()> changed;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            changed = changed_handler_;
        }
        if (changed) changed();
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted last, so that once WaitForHandled returns true for this request, its reply has
        // been passed to the server and the change handler has returned.
        ++handled_;
    }
    changed_.notify_all();
}

// The caller must hold mutex_, and the pointer returned is good only while it does and accounts_
// does not grow. Null has two meanings: with check.wanted set, the hash is still to be compared
// and refusal is untouched; otherwise refusal holds the reason.
LoginAccount* LoginServer::Authenticate(const std::string& name, const std::string& password, PasswordCheck& check,
                                        uint16_t* refusal) {
    // Cleared on every pass, since OnMessage repeats until a pass leaves it false.
    check.wanted = false;
    for (LoginAccount& a : accounts_) {
        if (a.name != name) continue;
        // The clear password of an account made in this run; else the saved hash, checked by the
        // caller outside the lock unless it already was against this very hash.
        bool matches = false;
        if (!a.password.empty()) {
            matches = a.password == password;
        } else if (!a.passwordHash.empty()) {
            // A finished check counts only for the same account, password, salt and hash. This
            // keeps a result worked out while the lock was released from being applied to a
            // password that has since been changed.
            if (!check.done || check.account != a.name || check.password != password || check.salt != a.passwordSalt ||
                check.hash != a.passwordHash) {
                check = PasswordCheck{a.name, password, a.passwordSalt, a.passwordHash, true};
                return nullptr;
            }
            matches = check.matches;
        }
        // An account with neither a clear password nor a hash arrives here with matches still
        // false, so no password opens it.
        if (!matches) {
            *refusal = LOGRES_WRONG_PASSWORD;
            return nullptr;
        }
        return &a;
    }
    *refusal = LOGRES_NO_SUCH_ACCOUNT;
    return nullptr;
}

// Adds one count byte and then CHAR_ENTRY_SIZE bytes for each character. A log-in reply of 23
// bytes with two characters thus grows to 23 + 1 + 2 * 65 = 154.
void LoginServer::AppendList(std::vector<uint8_t>& reply, const LoginAccount& account) const {
    reply.push_back(static_cast<uint8_t>(account.characters.size()));
    for (const LoginCharacter& c : account.characters) {
        std::vector<uint8_t> entry(CHAR_ENTRY_SIZE, 0);
        CMessageWriter w = Writer(entry);
        w.Text(0, 10, c.name.c_str());
        w.U8(10, 1);
        std::array<uint16_t, 4> appr = c.appr;
        // A first word of 0 means that none was set, so it is derived from the looks. This is done
        // on a copy and the stored character stays as it was.
        if (appr[0] == 0) appr[0] = world::LooksWord(c.looks);
        for (int i = 0; i < 4; ++i) w.U16(11 + i * 2, appr[static_cast<size_t>(i)]);
        w.U16(19, static_cast<uint32_t>(c.looks.gender));
        w.U16(21, static_cast<uint32_t>(c.looks.skin));
        w.U16(23, static_cast<uint32_t>(c.level));
        w.U32(25, c.experience);
        // Six 16-bit values from 29 end at 41, where the next field starts. The five log-out
        // values from 45 likewise end at 55.
        for (int i = 0; i < 6; ++i) w.U16(29 + i * 2, static_cast<uint32_t>(c.stats[static_cast<size_t>(i)]));
        w.U32(41, c.apprColour);
        for (int i = 0; i < 5; ++i) w.U16(45 + i * 2, static_cast<uint32_t>(c.logout[static_cast<size_t>(i)]));
        w.Text(55, 10, c.mapName.c_str());
        reply.insert(reply.end(), entry.begin(), entry.end());
    }
}

// The caller holds mutex_. One request may come through here more than once, so a case that
// authenticates must change nothing until Authenticate has returned an account.
std::vector<uint8_t> LoginServer::Answer(const uint8_t* payload, int length, PasswordCheck& check,
                                         const NewPassword& fresh) {
    const CMessageReader r(payload, length);
    const uint32_t id = r.MessageId();
    uint16_t refusal = 0;
    // An account that was not found or a wrong password; nothing while the check is still to make.
    auto refused = [&] { return check.wanted ? std::vector<uint8_t>{} : Reply(id, refusal, 6); };
    switch (id) {
        case MSG_LOGIN: {
            LoginAccount* a = Authenticate(TextAt(r, 6, 10), TextAt(r, 16, 10), check, &refusal);
            if (!a) return refused();
            // Tested after the password, so a wrong password gets the usual refusal and does not
            // reveal the block.
            if (a->blocked) {
                std::vector<uint8_t> reply = Reply(id, LOGRES_ACCOUNT_BLOCKED, 18);
                CMessageWriter w = Writer(reply);
                // Three 32-bit values at 6, 10 and 14 fill the reply exactly to its 18 bytes.
                for (int i = 0; i < 3; ++i) w.U32(6 + i * 4, static_cast<uint32_t>(a->blockDate[static_cast<size_t>(i)]));
                return reply;
            }
            const std::string world = TextAt(r, 26, 30);
            bool known = false;
            for (const std::string& w : worlds_) known = known || w == world;
            if (!known) return Reply(id, LOGRES_WORLD_SERVER_INACTIVE, 6);
            std::vector<uint8_t> reply = Reply(id, LOGRES_CHARACTER_LIST, 23);
            CMessageWriter w = Writer(reply);
            w.U16(6, static_cast<uint32_t>(major_));
            w.U16(8, static_cast<uint32_t>(minor_));
            AppendList(reply, *a);
            return reply;
        }
        case MSG_CREATE_ACCOUNT: {
            const std::string name = TextAt(r, 6, 10);
            const std::string password = TextAt(r, 16, 10);
            // The password is read from the same field that OnMessage stretched, so past this line
            // fresh is known to be filled.
            if (name.empty() || password.empty()) return Reply(id, LOGRES_ACCOUNT_CREATE_FAILED, 6);
            // The search and the push_back below happen under one hold of the lock, so two
            // requests cannot both create the same name.
            for (const LoginAccount& a : accounts_) {
                if (a.name == name) return Reply(id, LOGRES_ACCOUNT_EXISTS, 6);
            }
            LoginAccount account;
            account.name = name;
            SetPassword(account, fresh);
            account.email = TextAt(r, 26, 50);
            account.quiz = TextAt(r, 149, 45);
            account.answer = TextAt(r, 194, 20);
            accounts_.push_back(account);
            return Reply(id, LOGRES_ACCOUNT_CREATED, 6);
        }
        case MSG_CREATE_CHARACTER: {
            LoginAccount* a = Authenticate(TextAt(r, 16, 10), TextAt(r, 26, 10), check, &refusal);
            if (!a) return refused();
            LoginCharacter c;
            c.name = TextAt(r, 6, 10);
            c.looks = {r.U8(66), r.U8(67), r.U8(68), r.U8(69), r.U8(70)};
            // Each of the six stats must be 10 to 14 and their sum at most 70. So 14, 14, 12, 10,
            // 10, 10 passes with 70, while 14, 14, 14, 10, 10, 10 fails with 72. A lower sum is
            // accepted.
            int sum = 0;
            bool statsValid = true;
            for (int i = 0; i < 6; ++i) {
                c.stats[static_cast<size_t>(i)] = r.U8(71 + i);
                sum += c.stats[static_cast<size_t>(i)];
                statsValid = statsValid && c.stats[static_cast<size_t>(i)] >= 10 && c.stats[static_cast<size_t>(i)] <= 14;
            }
            // Names are unique across all accounts, not just within this one. This comes before
            // the other checks, so a taken name is reported as such even when the stats are bad as
            // well.
            for (const LoginAccount& other : accounts_) {
                for (const LoginCharacter& existing : other.characters) {
                    if (existing.name == c.name) return Reply(id, LOGRES_CHARACTER_EXISTS, 6);
                }
            }
            const world::Looks& l = c.looks;
            // The hair and underwear values are read as unsigned bytes and may be 0, so they need
            // only an upper limit. Gender and skin start at 1.
            if (c.name.empty() || a->characters.size() >= MAX_CHARACTERS || l.gender < 1 || l.gender > 2 || l.skin < 1 ||
                l.skin > 3 || l.hairStyle > 7 || l.hairColour > 15 || l.underwear > 7 || !statsValid || sum > 70) {
                return Reply(id, LOGRES_CHARACTER_CREATE_FAILED, 6);
            }
            a->characters.push_back(c);
            std::vector<uint8_t> reply = Reply(id, LOGRES_CHARACTER_CREATED, 16);
            AppendList(reply, *a);
            return reply;
        }
        case MSG_ENTER_GAME: {
            LoginAccount* a = Authenticate(TextAt(r, 26, 10), TextAt(r, 36, 10), check, &refusal);
            if (!a) return refused();
            const std::string name = TextAt(r, 6, 10);
            LoginCharacter* c = nullptr;
            for (LoginCharacter& candidate : a->characters) {
                if (candidate.name == name) c = &candidate;
            }
            if (!c) return Reply(id, LOGRES_NO_SUCH_CHARACTER, 6);
            // A set refusal applies to characters that exist and goes ahead of the in-use test.
            if (enterRefusal_ != 0) {
                std::vector<uint8_t> reply = Reply(id, LOGRES_ENTER_GAME_REFUSED, 7);
                reply[6] = static_cast<uint8_t>(enterRefusal_);
                return reply;
            }
            // Only the plain enter command is stopped by a character in use; a request with
            // another command goes on to get a ticket.
            if (c->inUse && r.Command() == LOGREQ_ENTER_GAME) return Reply(id, LOGRES_CHARACTER_IN_USE, 6);
            EnterTicket ticket;
            ticket.character = name;
            ticket.account = a->name;
            // The serial makes successive tickets differ. Serial 1 gives bytes 37, 48, 59 and so
            // on, each cut to 8 bits, and the value 0x5EED0001.
            const uint32_t serial = nextTicket_++;
            for (size_t i = 0; i < ticket.ticket.size(); ++i) {
                ticket.ticket[i] = static_cast<uint8_t>((serial * 37 + i * 11) & 0xFF);
            }
            ticket.value = 0x5EED0000u | serial;
            // Stored before the reply leaves, so that CheckTicket already finds it when the client
            // reaches the game server.
            tickets_.push_back(ticket);
            // The server of the map the client names (after a transfer, the one it is bound for).
            std::pair<std::string, uint16_t> server{gameAddress_, gamePort_};
            auto held = mapServers_.find(TextAt(r, 16, 10));
            if (held != mapServers_.end()) server = held->second;
            std::vector<uint8_t> reply = Reply(id, LOGRES_GAME_SERVER_ADDRESS, 44);
            // The fields follow one another: address at 6, port at 22, ticket bytes at 24 and
            // value at 40, which ends at 44.
            CMessageWriter w = Writer(reply);
            w.Text(6, 16, server.first.c_str());
            w.U16(22, server.second);
            w.Bytes(24, ticket.ticket.data(), static_cast<int>(ticket.ticket.size()));
            w.U32(40, ticket.value);
            return reply;
        }
        case MSG_DELETE_CHARACTER: {
            LoginAccount* a = Authenticate(TextAt(r, 16, 10), TextAt(r, 26, 10), check, &refusal);
            if (!a) return refused();
            const std::string name = TextAt(r, 6, 10);
            for (auto it = a->characters.begin(); it != a->characters.end(); ++it) {
                if (it->name != name) continue;
                // Erasing invalidates the iterator, so the case returns from here and does not go
                // on with the loop.
                a->characters.erase(it);
                std::vector<uint8_t> reply = Reply(id, LOGRES_CHARACTER_DELETED, 7);
                AppendList(reply, *a);
                return reply;
            }
            return Reply(id, LOGRES_NO_SUCH_CHARACTER, 6);
        }
        case MSG_CHANGE_PASSWORD: {
            LoginAccount* a = Authenticate(TextAt(r, 6, 10), TextAt(r, 16, 10), check, &refusal);
            // The empty reply is never sent: OnMessage sees check.wanted and asks again. This test
            // must come before the one on a, which is null here too and would report a failure.
            if (check.wanted) return {};
            const std::string next = TextAt(r, 26, 10);
            // The new password must be given twice, at 26 and 36. An unknown account, a wrong old
            // password, an empty new one and a mismatch all get this same reply.
            if (!a || next.empty() || next != TextAt(r, 36, 10)) return Reply(id, LOGRES_PASSWORD_CHANGE_FAILED, 6);
            SetPassword(*a, fresh);
            return Reply(id, LOGRES_PASSWORD_CHANGED, 6);
        }
        default:
            return Reply(id, LOGRES_NO_ACTION, 6);
    }
}

}  // namespace peer

namespace peer {

// All or nothing: the entries are gathered first and added only when the whole text is well
// formed, so one bad entry leaves the server unchanged. Empty text succeeds and adds no account.
bool AddAccountsFromText(LoginServer& login, const std::string& text, std::string* error) {
    std::vector<std::pair<std::string, std::string>> accounts;
    size_t at = 0;
    while (at < text.size()) {
        // Two separators in a row give an empty entry, which is skipped below. Without a further
        // separator the entry runs to the end of the text.
        const size_t end = text.find_first_of(" \t\r\n", at);
        const std::string entry = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (entry.empty()) continue;
        const size_t colon = entry.find(':');
        // The first colon divides the entry, so a password may contain colons: ann:x:y is the name
        // ann with the password x:y. The entries :x, ann and ann: are refused.
        if (colon == 0 || colon == std::string::npos || colon + 1 == entry.size()) {
            if (error) *error = "an account entry is not NAME:PASSWORD";
            return false;
        }
        accounts.emplace_back(entry.substr(0, colon), entry.substr(colon + 1));
    }
    for (const auto& [name, password] : accounts) login.AddAccount(name, password);
    return true;
}

bool AddAccountsFromFile(LoginServer& login, const std::string& path, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (error) *error = "cannot read the accounts file " + path;
        return false;
    }
    // Any permission bit for the group or for others is enough to refuse the file: mode 0640 fails
    // and 0600 passes. This is tested before the contents are read.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        if (error) *error = "the accounts file " + path + " may be read by others (chmod 600 it)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read the accounts file " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return AddAccountsFromText(login, text.str(), error);
}

}  // namespace peer
