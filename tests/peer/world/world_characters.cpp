// A character's life outside the fight: how a new one is made from the login server's record,
// its pools of hit, mana and stamina points, and its free stat points.
#include "peer/world/world.h"
#include <algorithm>

namespace world {

Character World::NewCharacter(const CharacterBase& base) const {
    Character c;
    c.name = base.name;
    c.account = base.account;
    c.gender = base.gender;
    c.skin = base.skin;
    c.hairStyle = base.hairStyle;
    c.hairColour = base.hairColour;
    c.underwear = base.underwear;
    c.level = std::max(1, base.level);
    // The login server lists strength, vitality, dexterity, intelligence, magic, charisma.
    c.str = base.stats[0];
    c.vit = base.stats[1];
    c.dex = base.stats[2];
    c.intel = base.stats[3];
    c.mag = base.stats[4];
    c.chr = base.stats[5];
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
    return c;
}

// The pools as the client's gauges count them.
int World::MaxHp(const Character& c) const { return c.str / 2 + c.vit * 3 + c.level * 2; }
int World::MaxMp(const Character& c) const { return c.intel / 2 + (c.mag + c.level) * 2; }
int World::MaxSp(const Character& c) const { return (c.str + c.level) * 2; }

int World::FreeStatPoints(const Character& c) const {
    return c.level * 3 + 67 - (c.str + c.vit + c.dex + c.intel + c.mag + c.chr);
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
