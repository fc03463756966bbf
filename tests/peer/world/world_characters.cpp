// A character's life outside the fight: how a new one is made from the login server's record,
// its pools of hit, mana and stamina points, and its free stat points.
#include "peer/world/world.h"
#include <algorithm>
#include "world/notify_ids.h"

namespace world {
namespace {

// Stats in the login server's order: strength, vitality, dexterity, intelligence, magic, charisma.
void TakeStats(Character& c, const std::array<int, 6>& stats) {
    c.str = stats[0];
    c.vit = stats[1];
    c.dex = stats[2];
    c.intel = stats[3];
    c.mag = stats[4];
    c.chr = stats[5];
}

}  // namespace

Character World::NewCharacter(const CharacterBase& base) const {
    Character c;
    c.name = base.name;
    c.account = base.account;
    c.looks = base.looks;
    c.level = std::max(1, base.level);
    TakeStats(c, base.stats);
    c.map = base.mapName.empty() ? NewCharacterMap() : base.mapName;
    c.hp = MaxHp(c);
    c.mp = MaxMp(c);
    c.sp = MaxSp(c);
    // Everyone starts with the demo kit: a little gold, arms, potions, bread and three spells.
    const DemoCharacter& kit = DemoCharacterStart();
    size_t slot = 0;
    auto put = [&](const std::string& name, int count, bool worn) {
        const WorldItem* def = FindWorldItem(name);
        if (!def || slot >= c.bag.size()) return;
        c.bag[slot++] = Item{name, count, def->record.maxEndurance, worn};
    };
    c.enemyKills = kit.enemyKills;
    put("Gold", kit.gold, false);
    for (const StartingItem& item : kit.bag) {
        const WorldItem* def = FindWorldItem(item.item);
        if (!def) continue;
        if (def->stackable()) {
            put(item.item, item.count, item.worn);
        } else {
            for (int k = 0; k < item.count; ++k) put(item.item, 1, item.worn);
        }
    }
    for (int spell : kit.spells)
        if (spell >= 0 && spell < 100) c.spells[static_cast<size_t>(spell)] = 1;
    for (const auto& [skill, mastery] : kit.skills)
        if (skill >= 0 && skill < 60) c.skills[static_cast<size_t>(skill)] = static_cast<uint8_t>(mastery);
    if (seasoned_.count(c.name)) Season(c);
    return c;
}

void World::Season(Character& c) const {
    const SeasonedCharacter& more = DemoSeasonedCharacter();
    c.level = more.level;
    c.experience = ExperienceAtLevel(more.level);
    TakeStats(c, more.stats);
    c.town = more.town;
    c.contribution = more.contribution;
    c.majesticPoints = more.majesticPoints;
    c.constructionPoints = more.summonPoints;
    for (std::optional<Item>& item : c.bag)
        if (item && item->name == "Gold") item->count = AddCapped(item->count, more.gold);
    for (int spell : more.spells)
        if (spell >= 0 && spell < 100) c.spells[static_cast<size_t>(spell)] = 1;
    c.hp = MaxHp(c);
    c.mp = MaxMp(c);
    c.sp = MaxSp(c);
}

// The pools as the client's gauges count them.
int World::MaxHp(const Character& c) const { return c.str / 2 + c.vit * 3 + c.level * 2; }
int World::MaxMp(const Character& c) const { return c.intel / 2 + (c.mag + c.level) * 2; }
int World::MaxSp(const Character& c) const { return (c.str + c.level) * 2; }

int World::FreeStatPoints(const Character& c) const {
    return c.level * 3 + 67 - (c.str + c.vit + c.dex + c.intel + c.mag + c.chr);
}

int World::ExperienceAtLevel(int level) const { return level <= 1 ? 0 : ExperienceForLevel(level - 1); }

bool World::SetLevel(const std::string& name, int level) {
    Session* s = FindSessionMutable(name);
    if (!s || !s->inWorld || level < 1 || level > Rules().maxLevel) return false;
    Character& c = s->character;
    c.level = level;
    c.experience = ExperienceAtLevel(level);
    // A lower level holds fewer stat points: the largest stats give theirs back first.
    int* const stats[6] = {&c.str, &c.vit, &c.dex, &c.intel, &c.mag, &c.chr};
    while (FreeStatPoints(c) < 0) {
        int* const* largest = std::max_element(std::begin(stats), std::end(stats), [](int* a, int* b) { return *a < *b; });
        if (**largest <= 10) break;
        --**largest;
    }
    c.hp = MaxHp(c);
    c.mp = MaxMp(c);
    c.sp = MaxSp(c);
    auto body = creatures_.find(s->body);
    if (body != creatures_.end()) body->second.hp = body->second.maxHp = c.hp;
    Log("character " + c.name + " is set to level " + std::to_string(level));
    Send(*s, Notify(NOTE_STATS_CHANGED, Int32s({c.level, c.str, c.vit, c.dex, c.intel, c.mag, c.chr})));
    Send(*s, Notify(NOTE_EXP_CHANGED, Int32s({c.experience})));
    Send(*s, Notify(NOTE_HP_CHANGED, Int32s({c.hp, c.mp})));
    return true;
}

// The body's place and state back into the character record.
void World::SyncCharacter(Session& s) {
    const Creature* body = FindCreature(s.body);
    if (!body) return;
    s.character.map = maps_[static_cast<size_t>(body->map)].def->name;
    s.character.x = body->x;
    s.character.y = body->y;
    s.character.dir = body->dir;
    s.character.hp = body->alive ? std::max(1, s.character.hp) : 0;
}

}  // namespace world
