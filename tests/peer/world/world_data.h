// The world server's data table: every decision of the demo world that the client does not fix
// (monsters and their stats and drops, the town's keepers, what items do, what spells do, prices,
// damage, spawn places, the start and revival places, the day and weather schedule). It is the one
// place for these; the art reads it to know which sprite slots the world uses.
//
// Sprite slots the world's content reaches (the client's numbering):
//   monster or NPC of owner type t, motion m (0 stand, 1 walk, 2 attack, 3 damaged, 4 dying, ...),
//   direction d 1..8: 16440 + 56 * t + 8 * m + d - 1;
//   item sprite s on the ground: 100 + s; in the bag and dialogs: the content files' sprite number.
// Map layout, teleports and named places come from tools/demo_maps.h, never from here.
#pragma once
#include <cstdint>
#include <array>
#include <string>
#include <vector>
#include "content_writer.h"
#include "demo_data.h"
#include "peer/world/world_looks.h"

namespace world {

// What using an item does.
// Slate: a whole prophecy slate, useValue its effect (SlateEffect).
enum class ItemUse { None, Heal, Mana, Stamina, Food, CurePoison, Slate };

// The effects of a whole prophecy slate while it lasts.
enum SlateEffect { SLATE_NONE = 0, SLATE_INVINCIBLE = 1, SLATE_MANA = 2, SLATE_EXPERIENCE = 3, SLATE_BERSERK = 4 };

// One item the world knows: its content record (name, kind, equip position, values, endurance,
// sprite, frame, price, weight) and what the server does with it.
struct WorldItem {
    tools::ShopItemRecord record;
    ItemUse use = ItemUse::None;
    int useValue = 0;          // points restored, or hunger removed
    int damageDice = 0;        // a weapon hits for damageDice d damageSides + damageBonus
    int damageSides = 0;
    int damageBonus = 0;
    int defence = 0;           // armour and shields: damage taken is reduced by this
    int appearance = 0;        // worn: the look code set into the appearance words
    // Kinds 5 and 6 merge into one bag entry of the same name, as the client merges them.
    bool stackable() const { return record.kind == 5 || record.kind == 6; }
};

// A chance to drop count of an item when a monster dies.
struct MonsterDrop {
    const char* item;
    int percent;
    int count;
};

// A monster kind. Damage is dice d sides + bonus per hit; times are in server ticks.
struct MonsterKind {
    int ownerType;
    const char* name;
    int hp;
    int damageDice, damageSides, damageBonus;
    int defence;
    int hitPercent;       // chance to hit a player without armour
    int experience;       // given to the killer
    int goldMin, goldMax; // gold dropped (0, 0: none)
    int ability;          // special ability 1..8 in the status word (5 poisonous), 0 none
    int moveTicks;        // ticks between two steps
    int attackTicks;      // ticks between two attacks
    int sightCells;       // an aggressive monster chases a player this close
    bool aggressive;
    int respawnTicks;     // ticks from death to the next of its kind at its spawn place
    std::vector<MonsterDrop> drops;
};

// A spawn: count monsters of a kind inside the n-th spot of a name on a map.
struct MonsterSpawn {
    const char* map;
    const char* spot;
    int spotIndex;
    int ownerType;
    int count;
};

// A keeper of the town: owner type, name (5 characters on the wire), stand spot and service.
enum class NpcService { Shop, Warehouse, Blacksmith, MagicShop, CityHall, GuildHall, Guard, WarOfficer };
struct NpcKind {
    int ownerType;
    const char* name;
    const char* map;
    const char* spot;
    NpcService service;
    int shopNumber;  // the content file "contents<N>.txt" of the goods it sells (0 none)
    const char* town = nullptr;  // a city hall officer: the home town it makes citizens of
};

// What a spell does; its name, mana, intelligence and price come from the content file.
enum class SpellEffect { Damage, Heal, Light, Buff, CurePoison, Recall };
struct SpellRule {
    int number;
    SpellEffect effect;
    int dice, sides, bonus;  // damage or points healed
    int effectType;          // the visual effect of the cast (world event)
    int rangeCells;
};

// Experience needed for each level, stat points per level and other player rules.
struct PlayerRules {
    int statPointsPerLevel = 3;
    int majesticPerLevels = 10;  // one majestic point every this many levels
    int maxLevel = 180;
    int maxStat = 200;
    int hungerTicks = 600;      // ticks per hunger point
    int poisonTicks = 25;       // ticks between two poison hurts
    int poisonDamage = 2;
    int poisonHurts = 12;       // the poison runs its course after this many hurts
    int regenTicks = 50;        // ticks between two regenerations
    int sellPercent = 50;       // of the price paid when an item is sold
    int repairPercent = 30;     // of the price for a fully worn item
    int runStaminaCost = 1;     // stamina per running step
    int deathGoldLossPercent = 0;
    int resurrectionOfferTicks = 30;  // a dead player is offered resurrection this long after dying
    int angelMajesticCost = 5;        // majestic points a tutelary angel costs
    int citizenMinLevel = 5;          // the lowest level the city hall grants citizenship at
    int prizeGoldPerKill = 5;         // owed to a citizen for each monster slain
    int civilianMaxLevel = 100;       // above it a combatant cannot turn civilian
    int travellerMaxLevel = 19;       // the highest level a traveller (no citizen) reaches
    int fishingReachCells = 3;        // a player this close to a fishing spot may fish there
    int fishingOddsTicks = 10;        // the chance of the offered fish moves this often
    int fishStayTicks = 300;          // a fish not tried for this long swims away
    int slateCombinePercent = 80;     // four pieces join into a whole slate at this chance
    int slateEffectTicks = 600;       // how long a slate's effect lasts
    int maxUpgradeLevel = 15;         // the highest upgrade level an item reaches
    int upgradeBreakLevel = 5;        // a failed stone upgrade from this level on destroys the item
    int fusionBaseCost = 1500;        // gold of a fusion: (highest tier of the main item + 1)^2 x this
    int craftContributionCost = 10;   // contribution points a crafting with a neck piece costs
    int guildFoundLevel = 20;         // a guild's founder needs this level and charisma
    int guildFoundCharisma = 20;
    int guildMaxMembers = 20;         // members besides the master
    int guildMemberRank = 1;          // the rank a new member gets (0 is the master)
    int guildTicketPrice = 50;        // an admission or secession ticket
    int arenaPrice = 1500;            // gold a guild master pays to book an arena
    int arenaTickets = 50;            // entrance tickets of a booked arena
    int giveReachCells = 4;           // a gift reaches a player this close
    int shieldTicks = 600;            // the magic shield lasts this long
    int skillPracticePercent = 20;    // progress toward the next mastery point per blow or spell
    int gloryPerLevel = 10;           // glory points of every level reached
    int evaluationTicks = 600;        // a player evaluates another at most this often
    int shoutFloodCount = 4;          // this many shouts within shoutFloodTicks ban the shouter
    int shoutFloodTicks = 100;
    int chatBanSeconds = 30;
    int portalCycleTicks = 4000;      // the portal opens once every this many ticks
    int portalOpenTicks = 1200;       // and stays open this long
    int forcedRecallTicks = 600;      // the warning before a forced recall
};

// The skill a weapon trains, by the weapon's look code (none in hand: hand attack).
struct WeaponSkill {
    int appearance;
    int skill;
};
const std::vector<WeaponSkill>& WeaponSkills();
// A weapon's special ability: its number as the client knows it, how long a use lasts and how long
// it takes to recharge.
struct SpecialAbility {
    const char* item;
    int ability;
    int lastsSeconds;
    int rechargeSeconds;
};
const std::vector<SpecialAbility>& SpecialAbilities();
// Where the portal's gate stands while it is open.
struct PortalGate {
    const char* map;
    int x, y;
};
const PortalGate& DemoPortalGate();
// The war between the towns, on a short cycle: it rests, warns, runs, ends and rests again. Its
// battle field is the hunting ground. Times are in ticks.
struct WarRules {
    const char* map = "centrevale";
    int restTicks = 6000;          // between two wars (ten minutes)
    int runTicks = 3000;           // a war's length (five minutes)
    int warningTicks = 300;        // the warning comes this long before a war
    int commanderPoints = 3000;    // construction points a commander has at least on taking the duty
    int maxPoints = 12000;         // the most construction (summon) points a player holds
    int buildStrikes = 4;          // pickaxe strikes that finish a structure
    int buildPoints = 300;         // construction points for a finished structure, to its builder and the commanders
    int buildContribution = 10;
    int killPoints = 200;          // for an enemy structure or unit destroyed
    int killContribution = 5;
    int siteRange = 8;             // structures rise this close to the construction site
    int structuresPerSide = 12;
    int manaTicks = 100;           // a finished mana collector gathers every this many ticks
    int manaPerCollector = 10;
    int strikeMana = 100;          // a side's gathered mana falls on the enemy's structures
    int strikePercent = 30;        // of a structure's full hit points a strike takes
    int rewardExperience = 500;    // to every player of the winning side who had a duty
    int rewardDelayTicks = 50;     // the reward follows the result
    int unitSight = 8;
    int towerRange = 5;
    int guardDistance = 2;         // a unit in guard mode keeps this close to its leader
    int hireMax = 5;               // soldiers one player may have hired at once
    int flagEnemyKills = 10;       // enemy kills a flag costs
};
const WarRules& Crusade();

// The sides of the war and the town each belongs to.
constexpr int kSideTorvale = 1;
constexpr int kSideKessra = 2;
const char* SideTown(int side);

// A war unit a commander recalls, for a side, at its price in construction points.
struct WarUnit {
    int side;
    int ownerType;
    int cost;
};
const std::vector<WarUnit>& WarUnits();
// A structure standing on the battle field when a war begins (the computer side's, and each
// town's mana stone).
struct WarSite {
    int side;
    int ownerType;
    int x, y;
};
const std::vector<WarSite>& WarSites();
// A soldier the war officer hires out for summon points: the code of the request, its price and
// the war unit it is.
struct HireSoldier {
    int code;
    int cost;
    int ownerType;
};
const std::vector<HireSoldier>& HireSoldiers();

// Day, night and weather: a short repeating schedule in ticks.
struct WeatherStep {
    int ticks;
    int day;      // 1 day, 2 night
    int weather;  // 0 clear, 1..3 rain, 4..6 snow
};

// Ticks per second of the server's clock.
constexpr int kTicksPerSecond = 10;
constexpr int kTickMs = 1000 / kTicksPerSecond;

const std::vector<WorldItem>& WorldItems();
const WorldItem* FindWorldItem(const std::string& name);
const std::vector<MonsterKind>& MonsterKinds();
const MonsterKind* FindMonsterKind(int ownerType);
// The war's structures (owner types 36..42) and units (43..51): they fight, but no spawn has them.
const std::vector<MonsterKind>& WarKinds();
const MonsterKind* FindWarKind(int ownerType);
bool IsWarStructure(int ownerType);
const std::vector<MonsterSpawn>& MonsterSpawns();
const std::vector<NpcKind>& NpcKinds();
// A place the war officer sends players to: its id on the wire, map, cell and gold cost.
struct TravelDestination {
    int id;
    const char* map;
    int x, y;
    int cost;
};
const std::vector<TravelDestination>& BattleFields();
// A quest the city hall officer gives: slay count monsters of a type on a map, for a prize in gold
// and contribution points. Its text page is the offer's page in the client's talk texts.
struct QuestKind {
    int type;          // 1 monster hunt
    int textPage;
    int contribution;
    int targetType;
    int count;
    const char* map;
    int prizeGold;
};
const std::vector<QuestKind>& CityHallQuests();
// A town as the wire names its citizens: the combatant and the civilian (hunter) home-town
// strings and its side (1 Torvale, 0 Kessra), as the client's hero items are numbered.
struct Town {
    const char* combatant;
    const char* civilian;
    int side;
};
const std::vector<Town>& Towns();
// The town of a home-town string in either mode, or null (a traveller).
const Town* FindTown(const std::string& homeTown);
// A citizen in the civilian play mode.
bool IsCivilianTown(const std::string& homeTown);
// A hero item of the city hall by the id the client sends, or null.
const tools::DemoHeroItem* FindHeroItem(int id);
// The maps the demo's second game server holds (the first holds the others).
const std::vector<std::string>& SecondServerMaps();
// A guild of the demo world led by a computer player. The master admits players from a level on
// and lets members go; the guild holds one arena booked from the start (0 none).
struct DemoGuild {
    const char* name;
    const char* town;
    const char* master;
    std::vector<const char*> members;
    int admitMinLevel;
    int arena;
};
const std::vector<DemoGuild>& DemoGuilds();
// The guild hall's papers by their item names.
constexpr const char* kAdmissionTicket = "GuildAdmissionTicket";
constexpr const char* kSecessionTicket = "GuildSecessionTicket";
constexpr const char* kArenaTicket = "ArenaTicket";
bool IsGuildTicket(const std::string& name);
// The places the city hall sends its citizens to.
const std::vector<TravelDestination>& TownTravels();
// A fish of a fishing spot: its item (value, picture and name come from the item's record) and
// the best chance of a catch it comes to while it bites.
struct FishKind {
    const char* item;
    int bestChance;
};
const std::vector<FishKind>& FishKinds();
// The four slate pieces (piece n has frame 151 + n) and the whole slates they join into.
const std::vector<const char*>& SlatePieces();
const std::vector<const char*>& WholeSlates();
// Items upgraded with majestic points rather than stones.
bool IsMajesticItem(const std::string& name);
// The chance in percent that a stone upgrade from this level succeeds.
int StoneUpgradeChance(int level);
// The stat kinds that dropped equipment may carry: primary kinds for weapons, secondary for the
// rest, with the chance of one and its highest tier.
struct DropStats {
    std::vector<int> primaryKinds;
    std::vector<int> secondaryKinds;
    int percent;
    int maxTier;
};
const DropStats& EquipmentDropStats();
// Recipes, one per product, in the content files' recipe shape: the ingredients by name and count,
// the skill the recipe needs and the skill (maxSkill) from which it never fails; below that the
// chance falls from 100 to 50 at the needed skill. Manufacture's are the client's recipe list
// itself; alchemy's and crafting's are known to the server alone (the client mixes blind).
const std::vector<tools::RecipeRecord>& AlchemyRecipes();
const std::vector<tools::RecipeRecord>& ManufactureRecipes();
const std::vector<tools::RecipeRecord>& CraftRecipes();
// Skill numbers of the three crafts.
constexpr int kAlchemySkill = 12;
constexpr int kManufacturingSkill = 13;
constexpr int kCraftingSkill = 18;
// Items lying at a cell of a map from the start, laid again a while after someone took them.
struct GroundLoot {
    const char* map;
    int x, y;
    const char* item;
    int count;
    int respawnTicks;
};
const std::vector<GroundLoot>& GroundLoots();
const std::vector<SpellRule>& SpellRules();
const SpellRule* FindSpellRule(int number);
const tools::MagicRecord* FindSpellRecord(int number);
const PlayerRules& Rules();
const std::vector<WeatherStep>& WeatherSchedule();
// The experience at which a character of the level reaches level + 1, as the client counts it.
int ExperienceForLevel(int level);

// The demo character of the demo account: it stands in the town.
struct StartingItem {
    const char* item;
    int count;
    bool worn;
};
struct DemoCharacter {
    const char* map;
    const char* spot;  // where it stands when it has never played
    int gold;
    int enemyKills;  // enough for the city hall's hero cape
    std::vector<StartingItem> bag;
    std::vector<int> spells;
    std::vector<std::pair<int, int>> skills;  // skill number, mastery
};
const DemoCharacter& DemoCharacterStart();
// What the demo account's own character has on top of the kit when it first plays: a level,
// stats, gold and citizenship that reach every service of the demo, and more spells.
struct SeasonedCharacter {
    int level;
    std::array<int, 6> stats;  // strength, vitality, dexterity, intelligence, magic, charisma
    int gold;
    const char* town;
    int contribution;
    int majesticPoints;
    int summonPoints;  // the war officer's soldiers are hired for them
    std::vector<int> spells;
};
const SeasonedCharacter& DemoSeasonedCharacter();

// A computer-driven player of the town: its looks, the cell it lives about, what it carries and
// what it says. It walks within roamCells of home, says a line now and then to those who see it,
// shouts now and then to the whole world, and turns to a player who stands near it with its way of
// meeting people (a whisper, an offer to trade or an invitation to its party).
enum class BotGreeting { Whisper, Trade, Party };
struct ComputerPlayerKind {
    const char* name;
    Looks looks;
    const char* map;
    int homeX, homeY;
    int roamCells;
    BotGreeting greeting;
    std::vector<StartingItem> bag;
    const char* tradeItem;                // what it offers in an exchange
    int tradeCount;
    std::vector<const char*> sayings;     // said to those near
    std::vector<const char*> shouts;      // shouted to everyone
    std::vector<const char*> whispers;    // whispered to a player near (%s: the player's name)
    std::vector<const char*> answers;     // answers to a whisper
    const char* partyDeclined = nullptr;  // whispered when its party invitation is turned down
};
const std::vector<ComputerPlayerKind>& ComputerPlayers();
const ComputerPlayerKind* FindComputerPlayer(const std::string& name);
// How often computer players act, in ticks.
struct ComputerPlayerRules {
    int stepTicks = 50;          // a step now and then: this plus up to as much again
    int sayTicks = 450;          // a line to those near: this plus up to as much again
    int shoutTicks = 2400;       // a shout: this plus up to as much again
    int greetRange = 2;          // cells: a player this near is greeted
    int greetTicks = 80;         // ticks a player must stand near before the greeting
    int greetAgainTicks = 3000;  // the same player is greeted again after this
    int answerTicks = 10;        // the delay of an answer, an offer or a confirmation
    int exchangeTimeoutTicks = 600;  // an exchange nobody moves in is cancelled
    int partyTicks = 3000;       // a computer player leaves a party after this
    int spareGold = 20;          // gold it offers when it has nothing else to trade
    uint64_t seedSalt = 0xB07B07B07ull;  // their own stream of chances: the world's seed with this
};
const ComputerPlayerRules& BotRules();
// Where a new character made at the login server enters, and where the dead revive.
const char* NewCharacterMap();
const char* RevivalMap();

}  // namespace world
