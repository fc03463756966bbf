// The demo world: maps from the demo map writer, the town's keepers, monsters that wander, chase
// and fight, players with their bags, spells and levels, on a server tick. Deterministic under its
// seed: the same seed and the same requests at the same ticks give the same messages.
//
// The world does not own a socket. Requests come in through Handle, and every message it sends
// goes out through the sink; the game server binds both to its connections. Not thread-safe: the
// game server calls it under one lock.
//
// Where state lives. The World holds everything that changes while the servers run: the maps
// with their cell occupants and ground items (maps_), every living thing by id (creatures_:
// players' bodies below kFirstOtherId, monsters, keepers, structures and units above), one
// Session per connection (sessions_, holding the Character being played), and the guilds,
// parties, exchanges, computer players and the war. What does not change (item records, monster
// kinds, prices, the rules) is data in world_data. A Character outlives its connection only
// through the CharacterStore: the game server keeps it between two stays, the demo's save file
// keeps it between two runs.
//
// How a request flows. The game server's framing thread reads a frame, unscrambles it and calls
// Handle under the world's lock. Handle finds the request's route in the request table
// (world_requests.cpp: message id and command, the fewest bytes of the client's layout, and the
// session state it needs: a connection, the world entered, a map entered, a living body) and
// refuses and logs, changing nothing, what is not in the table, cut short or early. The handler
// reads its fields through the bounded reader, holds every slot, index and count to what it
// addresses, changes the world and answers through Send and the sink; the game server queues the
// answer on the connection (at most 4 MB wait for a client; one that stops reading is dropped).
//
// How time ticks. Tick runs every kTickMs on the game server's ticker (a fixed step: after a stall
// the missed ticks are run, up to a limit), or when a test calls it. tick_ is the world's clock:
// monsters act, the dead come back, effects run out and the events' cycles turn on it, never on
// the wall clock, so the same seed and the same requests at the same ticks give the same world.
// A player's motions are held to the pace of their animations on the client, measured on the
// pace clock (the ticks, unless a test gives the clock its client runs on): one that comes more
// than kPaceSlackMs ahead is rejected, and the client is put back where the server has it.
//
// How it saves. A stay that ends, a transfer to another server and SaveAll (every save round of
// the servers, and their stop) hand the characters to the store under the world's lock: a copy
// into memory, nothing more. The demo's save file is written after, outside the lock, whole
// through a temporary file, flushed and renamed; passwords are stretched once, when they are set.
// Saving 50 players holds the world's lock for about 0.2 ms (bench/world_save_bench).
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "demo_maps.h"
#include "peer/world/world_data.h"
#include "peer/world/world_protocol.h"

namespace world {

// A seedable generator of the world's chances (xorshift; the same seed, the same rolls).
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    // 0 .. n - 1 (0 for n below 1).
    int Below(int n);
    // dice d sides + bonus.
    int Dice(int dice, int sides, int bonus);
    bool Percent(int chance) { return Below(100) < chance; }

private:
    uint64_t state_;
};

// One item a character carries or keeps; the rest of its record comes from the data table.
struct Item {
    std::string name;
    int count = 1;
    int endurance = 0;
    bool worn = false;
    uint32_t attribute = 0;  // upgrade level and stats, as the client reads the attribute word
    int tierProgress = 0;    // percent toward the next tier: low byte primary, high byte secondary
    int specialValue = 0;    // a made item's purity, or its completion less 100 (a signed byte)
    int bagX = -1, bagY = -1;  // its place in the client's bag window (-1: not placed yet)
    bool ownPlaceReportDue = false;  // the client's report of the place it chose is still to come
};

// The cell steps of the eight directions, 1 (north) clockwise to 8 (north-west); 0 is no step.
constexpr int kStepDx[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kStepDy[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
// Cells between two places on a map: the larger of the two offsets.
inline int GridDistance(int ax, int ay, int bx, int by) { return std::max(std::abs(ax - bx), std::abs(ay - by)); }

// The most of any count, gold, experience or points a character holds: the rules that grow them
// stop here, and the save file keeps every one of them within it.
constexpr int kMaxAmount = 100000000;
// value + more, held to 0..kMaxAmount.
inline int AddCapped(int value, int64_t more) {
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(value) + more, 0, kMaxAmount));
}

// The slots of a bag, as the client numbers them (kBagSlots).
inline bool ValidBagSlot(int slot) { return slot >= 0 && slot < kBagSlots; }
using Bag = std::array<std::optional<Item>, kBagSlots>;

// The base of a character as the login server made it.
struct CharacterBase {
    std::string name;
    std::string account;
    Looks looks;
    std::array<int, 6> stats{10, 10, 10, 10, 10, 10};  // as the login server lists them
    int level = 1;
    std::string mapName;
};

// Everything of a character that outlives its connection (and is kept in the demo's save file).
struct Character {
    std::string name;
    std::string account;
    Looks looks;
    int level = 1;
    int experience = 0;
    // strength, vitality, dexterity, intelligence, magic, charisma
    int str = 10, vit = 10, dex = 10, intel = 10, mag = 10, chr = 10;
    int majesticPoints = 0;
    int hp = 0, mp = 0, sp = 0;
    int hunger = 100;
    bool poisoned = false;
    int enemyKills = 0;
    std::string town;  // the home town of a citizen as the wire names it (empty: a traveller)
    int rewardGold = 0;  // prize gold owed to a citizen, taken at the city hall
    int contribution = 0;
    int glory = 0;             // glory points of hunting, achievements and events
    int quest = -1;            // index into the city hall's quests (-1 none)
    int questRemaining = 0;    // monsters still to slay
    std::string guild;         // the guild's name as the wire carries it ('_' for blanks; empty none)
    int guildRank = -1;        // -1 no guild, 0 its master, above 0 a member
    int constructionPoints = 0;  // the war's construction (summon) points
    // The duty in the war of that number (0 none, 1 soldier, 2 constructor, 3 commander) and the
    // contribution to it; they travel with the character from one game server to the other.
    int warNumber = 0;
    int warDuty = 0;
    int warContribution = 0;
    std::string map;
    int x = 0, y = 0;
    int dir = 5;
    Bag bag;
    std::vector<Item> warehouse;
    std::array<uint8_t, 100> spells{};
    std::array<uint8_t, 60> skills{};
    bool placed = false;  // false until it first entered: the start place is taken then
};

// How long the client runs an action of a figure, in milliseconds: the frames of its timing
// table at their delay (lengthened by the attack-speed bits and the frozen bit of the status word,
// a cast shortened by the mastery of magic), a human body's frames but standing's each shown for
// two steps, of which the first may be the second half. 0 outside the table.
int ActionMs(int ownerType, int action, uint32_t status, bool castMastered);
// How far ahead of its pace a player's motions may come: the client's frames, the network's
// jitter and the server's ticks bunch motions that were sent at the pace.
constexpr int kPaceSlackMs = 1000;
// The skill of magic, whose full mastery makes casting quicker.
constexpr int kMagicSkill = 4;
constexpr int kFullMastery = 100;

// Creature ids: players' bodies (and their stand-ins) below kFirstOtherId, everything else from
// it up to kLastOtherId (0 is no creature, 0xFFFF marks a cell held taken). The client takes an
// id of 30000 and more in a motion message for the short form of an object below it.
constexpr uint16_t kFirstOtherId = 10000;
constexpr uint16_t kLastOtherId = 29999;

// A living thing on a map: a player's body, a monster or a keeper.
struct Creature {
    uint16_t id = 0;
    int type = 0;
    std::string name;
    int map = 0;
    int x = 0, y = 0;
    int dir = 5;
    int hp = 1, maxHp = 1;
    bool alive = true;
    std::array<uint16_t, 4> appr{};
    uint32_t colour = 0;
    uint32_t status = 0;
    const MonsterKind* monster = nullptr;
    const NpcKind* npc = nullptr;
    int spawn = -1;           // index into MonsterSpawns
    int connection = 0;       // players: their connection
    int nextActTick = 0;      // monsters: the next tick they may step or strike
    int respawnTick = 0;      // dead monsters: when they come back
    uint16_t target = 0;      // the creature it chases (0 none)
    int poisonHurts = 0;      // players: the poison's hurts since it took hold
    // The war's structures and units: their side (0 none, 1 Torvale, 2 Kessra), the pickaxe
    // strikes a structure still needs to be finished, and the player a unit follows (or holds).
    int side = 0;
    int buildLeft = 0;
    uint16_t leader = 0;
    bool hold = false;
    bool hired = false;       // a soldier hired at the war officer (it outlives the war)
    bool IsPlayer() const { return id < kFirstOtherId; }
};

// A stack of items lying on a cell.
struct GroundItem {
    std::string name;
    int count = 1;
    int endurance = 0;
    uint32_t attribute = 0;
    int tierProgress = 0;
    int specialValue = 0;
};
// count of a bag item as it lies on the ground, with everything it carries.
inline GroundItem GroundItemOf(const Item& item, int count) {
    return {item.name, count, item.endurance, item.attribute, item.tierProgress, item.specialValue};
}

// One map of the world: the layout of the demo map and what lies and stands on it.
struct MapState {
    const tools::DemoWorldMap* def = nullptr;
    std::vector<uint16_t> occupant;                   // creature id per cell, 0 none
    std::map<int, std::vector<GroundItem>> ground;    // by cell index, the top item last
    int Width() const { return def->map.width; }
    int Height() const { return def->map.height; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }
    bool Blocked(int x, int y) const;
    bool Free(int x, int y) const { return Inside(x, y) && !Blocked(x, y) && occupant[Cell(x, y)] == 0; }
    int Cell(int x, int y) const { return y * Width() + x; }
    const tools::DemoTeleport* TeleportAt(int x, int y) const;
    // The nearest free cell to (x, y) within `rings` square rings (ring 0 is the cell itself), the
    // first in reading order on the nearest ring; teleport cells passed over when asked.
    bool NearestFreeCell(int x, int y, int rings, bool skipTeleports, int* fx, int* fy) const;
};

// A guild: its master and members by character name (players and computer players alike), the
// answers its master still owes, and the arena it booked (positive; negative once the tickets were
// taken; 0 none).
struct Guild {
    std::string name;
    std::string town;            // the founder's home town (empty: none)
    std::string master;
    std::set<std::string> members;
    std::set<std::string> askingToJoin;
    std::set<std::string> askingToLeave;
    int arena = 0;
    bool ledByComputer = false;  // its master answers at once, on the world's rules
    int admitMinLevel = 1;
};

// A connection's stay in the world.
struct Session {
    int connection = 0;
    bool entered = false;     // the enter-world request was accepted
    bool inWorld = false;     // a map entry was sent
    uint16_t body = 0;        // its creature
    Character character;
    std::set<uint16_t> known; // creatures its client holds in view
    std::string whisperTo;
    int64_t motionDueMs = 0;  // the motions served so far end here, on the pace clock
    int diedTick = -1;            // when its character died (-1 alive)
    bool resurrectionOffered = false;  // this death's offer was made
    bool resurrectionOpen = false;     // and waits for the answer
    int questOffered = -1;             // the quest offered and not yet taken (-1 none)
    // Fishing: the fish offered at a fishing spot and how likely it is caught now.
    int fish = -1;                     // index into FishKinds (-1 not fishing)
    int fishMap = -1, fishSpotX = 0, fishSpotY = 0;
    int fishChance = 0;
    int fishSinceTick = 0;
    int slateEffect = 0;               // the prophecy slate's effect in force (SLATE_NONE none)
    int slateEndsTick = 0;
    bool safeAttack = false;           // the safe attack mode is on
    int shieldEndsTick = 0;            // the magic shield's end (0 none)
    std::array<uint8_t, 60> skillProgress{};  // percent toward each skill's next mastery point
    int evaluatedTick = -1000000;      // when this player last evaluated another
    std::vector<int> shoutTicks;       // the ticks of its latest shouts
    int chatBanEndsTick = 0;           // it may not chat before this tick
    int recallTick = -1;               // when it is recalled to town by force (-1 not)
    int ability = 0;                   // the special ability of the worn weapon (0 none)
    bool abilityReady = false;
    int abilityReadyTick = 0;          // when it has recharged
    int abilityEndsTick = 0;           // while in use: when it runs out (0 not in use)
};

// The war between the two towns: its phase, and each side's positions and gathered mana.
struct WarSide {
    int teleportX = -1, teleportY = -1;
    int buildX = -1, buildY = -1;
    int version = 0;           // raised by each change of the positions
    int mana = 0;
};
struct WarState {
    bool running = false;
    int number = 0;            // of the war running or the last one
    int nextStartTick = 0;     // while resting: when the next war begins
    int endTick = 0;           // while running: when it ends
    std::array<WarSide, 3> sides;  // by side: 1 Torvale, 2 Kessra (0 unused)
    int winner = -1;
    int pendingWinner = -1;    // a side has lost its mana stone: the war ends on the next tick
    int rewardTick = -1;       // when the reward of the last war goes out (-1 none pending)
    std::map<int, int> rewards;  // by connection
};
// A structure as the strategic map lists it.
struct WarMark {
    int type, x, y, side;
};
// What the game server that holds the battle field tells another that follows its war: the state,
// the reports since the last relay, and the structures.
struct WarRelay {
    WarState state;
    std::vector<Bytes> news;
    std::vector<WarMark> marks;
};

// A computer-driven player: its body in the world, its bag and its own stream of chances.
struct ComputerPlayer {
    explicit ComputerPlayer(const ComputerPlayerKind& k, uint64_t seed) : kind(&k), random(seed) {}
    const ComputerPlayerKind* kind;
    uint16_t body = 0;
    Bag bag;
    Random random;
    int nextStepTick = 0, nextSayTick = 0, nextShoutTick = 0;
    std::string near;              // the player standing near it, and since when
    int nearSinceTick = 0;
    std::map<std::string, int> greeted;  // players greeted, and when
    // Whispers it will send: when, to whom, and what (empty: one of its answers to a whisper).
    struct DueWhisper {
        int tick;
        std::string to;
        std::string text;
    };
    std::vector<DueWhisper> answersDue;
    int partyTick = -1;            // when it joined its party (-1 in none)
};

// One item offered in an exchange: the owner's bag slot, the count and what it was then.
struct ExchangeOffer {
    int slot = 0;
    int count = 0;
    std::string name;
};

// An exchange between two characters (players or computer players), side 0 the one who asked.
// Nothing moves until both sides have confirmed.
struct Exchange {
    std::array<std::string, 2> names;
    std::array<std::vector<ExchangeOffer>, 2> offers;
    std::array<bool, 2> confirmed{false, false};
    int lastMoveTick = 0;
    int botActTick = -1;  // when a computer player's side acts next (-1 nothing to do)
    int SideOf(const std::string& name) const { return names[0] == name ? 0 : names[1] == name ? 1 : -1; }
};

// A party: its members by name, the one who formed it first.
struct Party {
    std::vector<std::string> members;
    int formedTick = 0;
};

// A party invitation waiting for its answer.
struct PartyInvitation {
    std::string from, to;
    int tick = 0;
};

// The bag as the client keeps it: a stack joins the entry of its name, anything else takes the
// first empty slot. The slot taken, or -1 when the bag is full; joined tells a stack joined.
int PlaceInBag(Bag& bag, const Item& item, bool* joined = nullptr);
// A place in the bag window for the item in slot that no other item shown there covers (false
// when there is none: then the place farthest from them all).
bool FreeBagPlace(const Bag& bag, int slot, int* x, int* y);
// The four appearance words of a figure with these looks wearing what its bag has on.
std::array<uint16_t, 4> WornLook(const Looks& looks, const Bag& bag, uint16_t stance);

// What a request needs of its session before it is served: a connection only, the enter-world
// request accepted, a map entered, or a living body on the map.
enum class RequestNeeds { Connection, Entered, OnMap, Alive };

// A request as its handler sees it: the payload, and a command's values where the client lays
// them out (zero where the request has none).
struct Request {
    const uint8_t* data = nullptr;
    int length = 0;
    uint32_t msgId = 0;
    uint16_t command = 0;
    int v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    uint16_t v5 = 0;
    std::string text;
};

class World;
// A request the world serves: its message id and command (kAnyCommand where the head's word is
// not a command), the fewest bytes of the client's layout, what it needs of the session, its
// handler, and whether its second value is a bag slot (refused out of range).
constexpr int kAnyCommand = -1;
struct RequestRoute {
    uint32_t msgId;
    int command;
    int minLength;
    RequestNeeds needs;
    void (*serve)(World& world, Session& s, const Request& request);
    bool bagSlot = false;
};

// Everything the world says goes out through these.
struct WorldSink {
    std::function<void(int connection, const Bytes& message)> send;
    std::function<void(int connection)> close;
    std::function<void(const std::string& line)> log;
};

// Where characters come from and where their state goes.
struct CharacterStore {
    // The base of a character of an account, as the login server holds it.
    std::function<bool(const std::string& name, const std::string& account, CharacterBase* out)> base;
    // A saved state (false: none yet).
    std::function<bool(const std::string& name, Character* out)> load;
    std::function<void(const Character& character)> save;
    // Told when a character has left the world (after its last save).
    std::function<void(const Character& character)> left;
};

class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();

    void SetSink(WorldSink sink) { sink_ = std::move(sink); }
    void SetStore(CharacterStore store) { store_ = std::move(store); }
    // Checks the enter-world ticket (null: any is taken).
    void SetTicketCheck(std::function<bool(const std::string& name, const std::string& account, const uint8_t* ticket,
                                           uint32_t value)> check) {
        ticketCheck_ = std::move(check);
    }
    void SetFull(bool full) { full_ = full; }

    void Connected(int connection);
    void Disconnected(int connection);
    // One request from a client connection, served through the request table.
    void Handle(int connection, const uint8_t* payload, int length);
    // Every request the world serves (world_requests.cpp).
    static const std::vector<RequestRoute>& RequestTable();
    // One server tick: monsters act, the dead come back, hunger, poison, regeneration, weather.
    void Tick();
    int Now() const { return tick_; }
    // The clock that paces the players' motions, in milliseconds: the ticks by default. A test
    // whose client runs on a clock of its own gives the world that clock.
    void SetPaceClock(std::function<int64_t()> clock) { paceClock_ = std::move(clock); }
    int64_t PaceNow() const { return paceClock_ ? paceClock_() : static_cast<int64_t>(tick_) * kTickMs; }

    // What tests look at.
    const Creature* FindCreature(uint16_t id) const;
    const Creature* FindCreatureAt(const std::string& map, int x, int y) const;
    const Session* FindSession(const std::string& character) const;
    Session* FindSessionMutable(const std::string& character);
    std::vector<const Creature*> Creatures(const std::string& map) const;
    const MapState* FindMap(const std::string& name) const;
    int MapIndex(const std::string& name) const;
    // Puts a creature somewhere else at once (tests and the monster AI), telling the viewers.
    bool Place(uint16_t id, int x, int y);
    // Lays items on a cell (tests and drops), telling the viewers.
    void DropOnGround(int map, int x, int y, const GroundItem& item);
    // Tests: sends a player to a cell of a map with a new map entry.
    bool MovePlayer(const std::string& character, const std::string& map, int x, int y);
    // Tests: a monster of the kind on a cell (its spawn place stays its first spawn's), or 0.
    uint16_t SpawnAt(const std::string& map, int ownerType, int x, int y);
    // Tests: the next creature ids tried, as after long play.
    void SetNextCreatureIds(uint16_t player, uint16_t other) {
        nextPlayerId_ = player;
        nextOtherId_ = other;
    }
    // Tests: a cell held taken on the server without any client knowing (a view gone stale).
    void HoldCell(const std::string& map, int x, int y, bool held);
    // Tests: puts count of an item into a character's bag, telling its client as a pick-up would.
    bool PutInBag(const std::string& character, const std::string& item, int count);
    // Tests: the same for one item as it stands (stats and all); its bag slot, or -1.
    int PutInBag(const std::string& character, const Item& item);
    // Tests: a hit of damage on a creature from another, as a strike would land.
    void Strike(uint16_t victim, int damage, uint16_t attacker, bool knock);
    // The news text handed to clients that ask for it (empty: the client keeps its own copy).
    void SetNews(const std::string& text) { news_ = text; }
    // A line of the server to every player in the world.
    void Announce(const std::string& text);
    // The shutdown notice to every player: stage 1 the warning, 2 the shutdown started.
    void AnnounceShutdown(int stage);
    // A player's character set to a level (the console): experience at the level's start, fewer
    // stats where the level holds fewer points; false when no such player is in the world.
    bool SetLevel(const std::string& character, int level);
    // The experience a character has on reaching the level.
    int ExperienceAtLevel(int level) const;
    // The war: begun and ended at once (the console), and whether one runs.
    bool StartWar();
    bool EndWar(int winner = -1);
    const WarState& War() const { return war_; }
    // The war's own cycle of rest and war (on by default); off, a war begins only when asked.
    void SetWarCycle(bool on) { warCycle_ = on; }
    // Whether this world holds the battle field (and so runs the war's cycle); a world that does
    // not follows the war of one that does through the relay.
    bool KeepsWar() const;
    WarRelay TakeWarRelay();
    void FollowWar(const WarRelay& relay);
    // Takes each side's positions where they are newer than its own.
    void AdoptWarPositions(const std::array<WarSide, 3>& sides);
    // Tests: the player's profile sent again (after a test changed the character).
    bool ResendProfile(const std::string& character);
    // Saves every character in the world through the store.
    void SaveAll();
    // Adds the monsters of every spawn and the keepers (the constructor calls it).
    void Populate();
    // Maps another game server holds: a player bound for one of them is sent to the login server
    // at the address and port, which hands it to that server.
    void SetMapsElsewhere(const std::set<std::string>& maps, const std::string& loginAddress, int loginPort);
    // The computer players in the town (on by default); off takes them out of the world.
    void SetComputerPlayers(bool on);
    // Characters that start seasoned (the demo account's own): level, stats, gold and
    // citizenship of the demo's seasoned record on top of the kit, the first time they play.
    void SetSeasonedCharacters(const std::set<std::string>& names) { seasoned_ = names; }
    const ComputerPlayer* FindComputerPlayer(const std::string& name) const;
    // A computer player turns to a player near it now, in the way given (tests and its own tick);
    // false when it cannot (too far, busy, or already in a party for an invitation).
    bool BotGreets(const std::string& bot, const std::string& player, BotGreeting how);
    // A computer player leaves its party (as it does after a while).
    bool BotLeavesParty(const std::string& bot);
    const Party* PartyOf(const std::string& name) const;
    const Exchange* ExchangeOf(const std::string& name) const;
    // The guilds of the world by name (tests look at them).
    const Guild* FindGuildByName(const std::string& name) const;
    // Tests: a figure with a player's body and no connection (a stand-in for a computer player),
    // on a free cell near (x, y); its id, or 0.
    uint16_t AddStandIn(const std::string& name, const std::string& map, int x, int y);
    // An announcement to everyone: an event line, the banner and the chat history (world_bulletin.cpp).
    // The console's orders to one player (world_orders.cpp): logged out, recalled to town after a
    // countdown, or sent the server's debug values of it; false when no such player is in the world.
    void Broadcast(const std::string& text);
    bool ForceLogout(const std::string& character);
    bool ForceRecall(const std::string& character);
    bool SendDebugValues(const std::string& character);
    // Opens or closes the portal's gate at once (the cycle of the server tick does it too).
    void SetPortalOpen(bool open);
    bool PortalOpen() const { return portalOpen_; }

private:
    // Protocol: the request table and its dispatch (world_requests.cpp), the way in (world.cpp).
    static const RequestRoute* FindRoute(uint32_t msgId, uint16_t command);
    bool Meets(const Session& s, RequestNeeds needs) const;
    void OnObjectDataRequest(Session& s, uint16_t objectId);
    void OnEnterWorld(Session& s, const uint8_t* p, int n);
    void OnMapEntryRequest(Session& s);
    // The character leaves this world (a connection gone, a transfer): an open exchange ends, its
    // party goes on without it, its body (synced into the character first) and its soldiers go.
    void LeaveWorld(Session& s);
    // A request not carried out: logged, and the player in the world told why in a line of the
    // server's text.
    void Refuse(Session& s, uint32_t msgId, const char* why);
    void Refuse(Session& s, uint32_t msgId, const std::string& why) { Refuse(s, msgId, why.c_str()); }
    // Only the log line, for a refusal that a notice of its own tells the player, or for a
    // request that no client sends (it cannot be read).
    void LogRefusal(const Session& s, uint32_t msgId, const char* why);
    void EndRefusedWait(Session& s, uint32_t msgId, uint16_t command);
    // One line of the server's text to one player.
    void TellPlayer(const Session& s, const std::string& text);
    // An amount asked of a bag item is taken whole or refused: true when the slot holds an item
    // and at least count (1 or more) of it; else the player is told, with the verb of the request.
    bool AmountHeld(Session& s, int slot, int count, const char* verb);
    void Log(const std::string& line);
    void Send(const Session& s, const Bytes& message);
    Session* SessionOf(int connection);

    // Maps and view (world_maps.cpp).
    void EnterMap(Session& s, int map, int x, int y);
    std::vector<CellEntry> CellsIn(const Session& s, int originX, int originY, int w, int h, bool onlyUnknown);
    bool InView(const Session& s, const Creature& c) const;
    void ViewOrigin(const Creature& body, int* ox, int* oy) const;
    ObjectLook LookOf(const Creature& c) const;
    // Tells every player who sees c (but the one excluded) that c moved or changed.
    void ShowMotion(Creature& c, int action, uint16_t exclude = 0);
    void ShowShort(const Creature& c, int action, int v1, int v2, int v3, int damage, uint16_t exclude = 0);
    void RefreshViews(int map);
    void TellViewers(int map, int x, int y, const Bytes& message);
    void LeaveMap(Creature& c);
    bool MoveCreature(Creature& c, int x, int y);

    // Objects and their AI (world_objects.cpp).
    // The next id of a player's or another creature's range that no creature holds (0: all taken).
    uint16_t NewCreatureId(bool player);
    // Adds the creature under a new id (0 and nothing added when no id is free).
    uint16_t AddCreature(Creature c);
    void SpawnMonster(int spawnIndex, Creature* reuse);
    void MonsterTick(Creature& m);
    bool PickSpawnCell(int map, const tools::DemoSpot& area, int* x, int* y);
    Creature* NearestPlayer(const Creature& m, int range);
    int StepToward(const Creature& c, int tx, int ty) const;

    // Motion requests (world_motion.cpp).
    void OnMotion(Session& s, const uint8_t* p, int n);
    void OnTeleport(Session& s);
    void Reject(Session& s, const char* why = "step refused");
    // Whether a motion of this command may be served now; served, it takes the time its
    // animation runs on the client.
    bool InPace(Session& s, const Creature& body, uint16_t command);

    // Combat, death, experience and levels (world_combat.cpp).
    void PlayerAttack(Session& s, Creature& body, uint16_t targetId, int dir);
    void MonsterAttack(Creature& m, Creature& victim);
    void Hurt(Creature& victim, int damage, Creature* attacker, bool knock);
    void Kill(Creature& victim, Creature* killer, int damage);
    void GainExperience(Session& s, int amount);
    void OnStatPoints(Session& s, const uint8_t* p, int n);
    void OnMajesticStats(Session& s, const uint8_t* p, int n);
    void OnRestart(Session& s);
    int PlayerDamage(const Session& s);
    int WeaponKind(const Session& s) const;
    int PlayerDefence(const Session& s) const;

    // Items (world_items.cpp).
    void ToggleCombatMode(Session& s);
    int AddToBag(Session& s, const Item& item, bool bought, int price);
    void PickUp(Session& s, Creature& body);
    void DropItem(Session& s, int slot, int count);
    void EquipItem(Session& s, int slot);
    void ReleaseItem(Session& s, int slot);
    void UseItem(Session& s, int slot);
    void RemoveFromBag(Session& s, int slot, int count);
    int Gold(const Session& s) const;
    bool TakeGold(Session& s, int amount);
    void GiveGold(Session& s, int amount);
    void UpdateLook(Session& s);
    void SendInventory(const Session& s);
    void SendBagPositions(Session& s);
    // Gives the item that has just entered bag slot slot a free place and tells the client.
    void PlaceArrival(Session& s, int slot);
    void OnItemPosition(Session& s, const uint8_t* p, int n);
    void SendProfile(const Session& s);
    ItemFields FieldsOf(const Item& item) const;

    // Keepers (world_npc.cpp).
    void BuyItem(Session& s, const std::string& name, int count);
    void SellToPlayer(Session& s, const WorldItem& item, int count, int unitPrice, int endurance);
    void SellQuery(Session& s, int slot, int amount, bool confirm);
    // Sells `amount` of the slot's item (all of a single item); false and the refusal sent when
    // it cannot be sold here. The gold is returned in *gold, not yet paid.
    bool SellItem(Session& s, int slot, int amount, int* gold);
    void OnSellList(Session& s, const uint8_t* p, int n);
    void ShowAreaMap(Session& s);
    int SaleRefusal(const Session& s, const Item& item, const WorldItem& def) const;  // reason, 0 none
    void RefuseSale(Session& s, int slot, int reason);
    void RepairQuery(Session& s, int slot, bool confirm);
    void OnRepairAll(Session& s, int ownerType);
    void Deposit(Session& s, int slot, int count);
    void OnWarehouseWithdraw(Session& s, const uint8_t* p, int n);
    void LearnSpell(Session& s, const std::string& name);
    bool NearKeeper(const Session& s, NpcService service) const;
    // The keeper of the service within reach of the player, or null.
    const Creature* KeeperNear(const Session& s, NpcService service) const;

    // Magic (world_magic.cpp).
    void CastSpell(Session& s, int spell, int x, int y);
    void MagicTick();

    // Resurrection offers to the dead (world_resurrection.cpp).
    void ResurrectionTick();
    void OnResurrectAnswer(Session& s, bool accept);

    // Journeys to a listed place, paid in gold (world_travel.cpp).
    void SendDestinations(Session& s, uint32_t msgId, const std::vector<TravelDestination>& list, bool served);
    void Journey(Session& s, const std::vector<TravelDestination>& list, uint32_t id, uint32_t requestId);

    // The city hall officer: citizenship, prize gold, play mode and travel (world_cityhall.cpp).
    void OnCitizenship(Session& s);
    void OnTravelList(Session& s);
    void OnTravel(Session& s, const uint8_t* p, int n);
    void OwePrizeGold(Session& s, int gold);
    void OnTakePrizeGold(Session& s);
    void OnChangePlayMode(Session& s);
    // The status word of a player's body with its play mode.
    uint32_t PlayModeStatus(const Session& s, uint32_t status) const;

    // Hero items of the city hall, paid in enemy kills and contribution (world_hero.cpp).
    void OnTakeHeroItem(Session& s, int id);

    // The server transfer (world_transfer.cpp): true when the map is held elsewhere and the
    // player was sent there instead of entering it here.
    bool TransferElsewhere(Session& s, int map, int x, int y);

    // Quests of the city hall: offer, acceptance, the kills that count, completion, prize, cancel
    // (world_quest.cpp).
    void OnTalk(Session& s, int code);
    void OnQuestAccept(Session& s);
    void OnQuestCancel(Session& s);
    void QuestKill(Session& s, int ownerType, int map);
    void SendQuestState(Session& s);

    // The war officer: battle fields, soldiers, flags, tutelary angels (world_war_npc.cpp).
    void OnBattlefieldList(Session& s);
    void OnBattlefieldTravel(Session& s, const uint8_t* p, int n);
    void OnTutelaryAngel(Session& s, const uint8_t* p, int n);
    void SendMajesticPoints(const Session& s);

    // Guilds: founding and breaking up, joining and leaving through the master, the guild names
    // over figures (world_guild.cpp).
    void OnGuildCreate(Session& s, const uint8_t* p, int n);
    void OnGuildDisband(Session& s);
    void GiveItem(Session& s, int slot, int count, int x, int y, uint16_t target);
    void GiveToPlayer(Session& s, int slot, int count, const Creature& target);
    void GiveOther(Session& s, int slot, int count, const Creature& target);
    void AskGuildMaster(Session& s, int slot, const Creature& master, bool join);
    void OnGuildAnswer(Session& s, uint16_t command, const std::string& name);
    void AdmitToGuild(Guild& g, const std::string& applicant);
    void RefuseAdmission(const Guild& g, const std::string& applicant);
    void ReleaseFromGuild(Guild& g, const std::string& member);
    void RefuseRelease(const Guild& g, const std::string& member);
    void OnGuildNameQuery(Session& s, uint16_t objectId, int cacheEntry);
    void GuildOnEntry(Session& s);
    void TellGuild(const Guild& g, const Bytes& message, const std::string& except = "");
    void ResetGuildCaptions();
    Guild* GuildOf(const std::string& character);
    Guild* FindGuild(const std::string& name);
    void PopulateGuilds();

    // The guild hall officer: tickets, the arena's booking and its entrance tickets
    // (world_guild_hall.cpp).
    void BuyGuildTicket(Session& s, const std::string& name);
    void OnArenaBooking(Session& s, const uint8_t* p, int n);
    void OnArenaTickets(Session& s);
    void ArenaTick();
    int ArenaDay() const;

    // The war: its cycle, duties, positions, structures, units, strikes and result (world_war.cpp).
    void WarTick();
    void SendWarEntry(Session& s);
    void SendWarState(const Session& s, int running, int reward, int winner);
    void SendWarPoints(const Session& s, bool quiet);
    void SendWarLocations(int side);
    void OnWarCommand(Session& s, uint16_t command, int v2, int v3, int v4);
    void OnCrusadeDuty(Session& s, int duty);
    void OnCrusadeStructures(Session& s);
    void OnCrusadePosition(Session& s, int x, int y, bool buildSite);
    void OnCrusadeTeleport(Session& s);
    void OnCrusadeSummon(Session& s, int ownerType, bool hold);
    bool WarStrike(Session& s, Creature& target);
    void WarCreatureDied(Creature& victim, Creature* killer);
    void WarCreatureTick(Creature& c);
    void ManaStrike(int side);
    uint16_t AddWarCreature(const MonsterKind& kind, int side, int map, int x, int y);
    bool FreeCellNear(int map, int x, int y, int* fx, int* fy) const;
    int SideOf(const Character& c) const;
    Creature* NearestEnemy(const Creature& c, int range);
    void CreditWar(Session& s, int points, int contribution);
    std::vector<WarMark> WarMarks() const;
    void WarNews(const Bytes& message);
    void ToCitizens(const Bytes& message);

    // The war officer's hiring and flags (world_war_npc.cpp).
    void OnHireSoldier(Session& s, const uint8_t* p, int n);
    void OnTakeFlag(Session& s);

    // The news, the server's lines and the shutdown notice (world_bulletin.cpp).
    void OnNewsRequest(Session& s);
    void ToEveryone(const Bytes& message);

    // Skills and fishing at the fishing spots (world_fishing.cpp).
    void OnUseSkill(Session& s, int skill);
    void StartFishing(Session& s);
    void OnFish(Session& s);
    void StopFishing(Session& s, int reason);
    void FishingTick();

    // Prophecy slates: the pieces joined into a whole slate, and its effect (world_slates.cpp).
    void OnCombineSlates(Session& s, const uint8_t* p, int n);
    void UseSlate(Session& s, int slot);
    void SlateTick();
    bool SlateActive(const Session& s, int effect) const;

    // Item upgrades with stones or majestic points, and item fusion (world_upgrade.cpp).
    void OnUpgradeItem(Session& s, int slot);
    void OnFuseItems(Session& s, int main, int sacrifice, bool replace);
    void SendFusionState(const Session& s);
    uint32_t RollItemStats(const WorldItem& def);
    // Alchemy, manufacture and crafting from the six ingredient slots of the crafting dialog, the
    // skill they raise, and the ingredients that lie about the world (world_crafting.cpp).
    void OnAlchemy(Session& s, const uint8_t* p, int n);
    void OnManufacture(Session& s, const uint8_t* p, int n);
    void OnCraft(Session& s, const uint8_t* p, int n);
    bool HasItem(const Session& s, const char* name) const;
    void UseUp(Session& s, const std::map<int, int>& uses);
    void LayGroundLoot();
    void GroundLootTick();

    // Skills: a mastery point more, up to 100, told to the client (world_crafting.cpp).
    void RaiseSkill(Session& s, int skill);
    // Skills in use and practised by fighting and casting (world_skills.cpp).
    void OnSelectSkill(Session& s, int skill);
    void PractiseSkill(Session& s, int skill);
    int WeaponSkill(const Session& s) const;

    // Chat lines that are commands to the server: who is on, where a player is, the glory panel,
    // the safe attack mode, evaluations, and the staff's commands, refused (world_commands.cpp).
    void OnChatCommand(Session& s, const std::string& text);
    void SendPanel(Session& s, const std::string& title, const std::vector<std::pair<std::string, std::string>>& lines);
    void Evaluate(Session& s, const std::string& name, bool good);
    void GainGlory(Session& s, int reason, int change);

    // What the guide map shows of a map: its monster areas and its exits (world_guide.cpp).
    void SendGuide(Session& s);

    // The monster's hit points told to the player who fights it (world_guide.cpp).
    void ReportMonsterHp(const Creature& monster, const Creature* attacker);

    // Items worn out, given to computer players or thrown to a monster's feet (world_wear.cpp).
    void WearOut(Session& s, int slot);
    void LeaveBag(Session& s, int slot, int count, const Bytes& whole, const Bytes& part);
    void GiveToComputerPlayer(Session& s, int slot, int count, const Creature& target);
    void ThrowAway(Session& s, int slot, int count, const Creature& at);

    // The special ability of the worn weapon (world_ability.cpp).
    const SpecialAbility* WornAbility(const Session& s) const;
    void UpdateSpecialAbility(Session& s, bool tellAgain = false);
    void OnUseSpecialAbility(Session& s);
    void AbilityTick();
    int AbilityDamage(const Session& s, const Creature& target, int damage) const;

    // The portal's event: open for a while on a cycle, its gate shown to everyone (world_portal.cpp).
    void PortalTick();
    void RecallTick();
    void RecallToTown(Session& s);
    void SendPortal(Session& s);

    // Chat (world_chat.cpp).
    void OnChat(Session& s, const uint8_t* p, int n);
    bool ShoutFlood(Session& s);
    // A line said by a creature to the players who see it (type 0) or shouted to all (type 2).
    void SayAround(const Creature& speaker, int type, const std::string& text);
    bool KnownName(const std::string& name) const;

    // Computer players (world_bots.cpp).
    void AddComputerPlayers();
    void RemoveComputerPlayers();
    void BotsTick();
    void BotTick(ComputerPlayer& bot);
    void BotWalk(ComputerPlayer& bot, Creature& body);
    void BotGreetTick(ComputerPlayer& bot, const Creature& body);
    int BotTradeSlot(const ComputerPlayer& bot, int* count) const;
    void BotWhisper(ComputerPlayer& bot, Session& to, const std::string& text);
    void WhisperedToBot(Session& from, ComputerPlayer& bot);
    void PartyDeclinedToBot(Session& from, ComputerPlayer& bot);
    ComputerPlayer* BotNamed(const std::string& name);
    ComputerPlayer* BotOfBody(uint16_t id);

    // Exchanges (world_exchange.cpp).
    struct Trader {
        Session* session = nullptr;
        ComputerPlayer* bot = nullptr;
        Bag* bag = nullptr;
        const Creature* body = nullptr;
    };
    Trader TraderNamed(const std::string& name);
    Exchange* ExchangeWith(const std::string& name);
    void OnExchangeRequest(Session& s, int slot, int count, const std::string& item, uint16_t target);
    void OnExchangeAdd(Session& s, int slot, int count);
    void OnExchangeConfirm(Session& s);
    void OnExchangeCancel(Session& s);
    bool OpenExchange(const std::string& from, const std::string& to, int slot, int count);
    bool Offer(Exchange& e, int side, int slot, int count, bool opening);
    void ConfirmExchange(Exchange& e, int side);
    void CompleteExchange(Exchange& e);
    void EndExchange(const Exchange& e, bool done);
    void ExchangesTick();
    void BotExchangeTurn(Exchange& e, int side);

    // Parties (world_party.cpp).
    Party* PartyNamed(const std::string& name);
    void OnPartyAnswer(Session& s, int answer, const std::string& name);
    void OnPartyRequest(Session& s, int what, const std::string& name);
    bool InviteToParty(const std::string& from, const std::string& to);
    void JoinParty(const std::string& inviter, const std::string& joiner);
    void LeaveParty(const std::string& name);
    void SendPartyStatus(const std::string& to, int kind, int flag, const std::string& name);
    void SendPartyList(const std::string& to);
    void PartiesTick();

    // Day, night, weather, hunger, poison and regeneration (world_events.cpp).
    void EventsTick();
    void LivingTick(Session& s, Creature& body);
    const WeatherStep& CurrentWeather() const;

    // Character life (world_characters.cpp).
    Character NewCharacter(const CharacterBase& base) const;
    void Season(Character& c) const;
    int MaxHp(const Character& c) const;
    int MaxMp(const Character& c) const;
    int MaxSp(const Character& c) const;
    int FreeStatPoints(const Character& c) const;
    void SyncCharacter(Session& s);

    WorldSink sink_;
    CharacterStore store_;
    std::function<bool(const std::string&, const std::string&, const uint8_t*, uint32_t)> ticketCheck_;
    bool full_ = false;
    Random random_;
    int tick_ = 0;
    std::function<int64_t()> paceClock_;
    std::vector<MapState> maps_;
    std::map<uint16_t, Creature> creatures_;
    std::map<int, Session> sessions_;
    uint16_t nextPlayerId_ = 1;
    uint16_t nextOtherId_ = kFirstOtherId;
    std::string news_;
    std::set<std::string> mapsElsewhere_;
    std::string transferAddress_;
    int transferPort_ = 0;
    std::map<std::string, Guild> guilds_;
    std::set<std::string> disbandedGuilds_;  // broken up while members were away
    int arenaDay_ = 0;
    bool portalOpen_ = false;
    int weatherStep_ = 0;
    int weatherTicks_ = 0;
    std::vector<ComputerPlayer> bots_;
    uint64_t seed_ = 1;
    std::vector<Exchange> exchanges_;
    std::vector<Party> parties_;
    std::vector<PartyInvitation> invitations_;
    WarState war_;
    bool warCycle_ = true;
    std::set<std::string> seasoned_;
    std::vector<Bytes> warNews_;     // reports for the worlds that follow this one's war
    std::vector<WarMark> warMarks_;  // a follower: the structures as the keeper last told them
    std::vector<int> lootDueTick_;  // per ground loot: the tick it is laid again (-1 lying there)
};

// Brings the war of the world that holds the battle field to one that does not, and the
// positions set in either to the other (the caller holds both worlds).
void RelayWar(World& keeper, World& follower);

}  // namespace world
