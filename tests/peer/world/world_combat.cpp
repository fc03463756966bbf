// Fighting: the player's strikes and the monsters', damage, push-backs, deaths with their corpses
// and drops, experience, levels and stat points, and the revival after death.
#include "peer/world/world.h"
#include "world/map_data.h"
#include <algorithm>
#include <cstdlib>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "world/notify_ids.h"

namespace world {
namespace {

// The value 1 of a blow's motion event, from which the client picks the size of its damage text.
int ShownDamage(int damage) { return std::clamp(damage, 1, 127); }

constexpr int kBowRange = 8;
constexpr int kBowFirstKind = 40;
constexpr int kPoisonResistance = 17;
constexpr int kLowestStat = 10;  // no stat is lowered below this
constexpr int kGloryAchievement = 4;
// A hit of this much or more pushes a player back a cell.
constexpr int kKnockbackDamage = 8;

int DirectionTo(int fx, int fy, int tx, int ty) {
    static const int kByStep[3][3] = {{8, 1, 2}, {7, 0, 3}, {6, 5, 4}};
    const int sx = (tx > fx) - (tx < fx), sy = (ty > fy) - (ty < fy);
    return kByStep[sy + 1][sx + 1];
}

}  // namespace

// The worn weapon's look code (0 bare hands).
int World::WeaponKind(const Session& s) const {
    for (const std::optional<Item>& item : s.character.bag) {
        if (!item || !item->worn) continue;
        const WorldItem* def = FindWorldItem(item->name);
        if (def && (def->record.equipPos == 8 || def->record.equipPos == 9) && def->damageSides > 0) return def->appearance;
    }
    return 0;
}

int World::PlayerDamage(const Session& s) {
    const Character& c = s.character;
    int damage = random_.Dice(1, 3, 0);  // bare hands
    for (const std::optional<Item>& item : c.bag) {
        if (!item || !item->worn) continue;
        const WorldItem* def = FindWorldItem(item->name);
        if (def && def->damageSides > 0 && item->endurance > 0)
            damage = random_.Dice(def->damageDice, def->damageSides, def->damageBonus);
    }
    damage += c.str / 10;
    return SlateActive(s, SLATE_BERSERK) ? damage * 2 : damage;
}

int World::PlayerDefence(const Session& s) const {
    int defence = 0;
    for (const std::optional<Item>& item : s.character.bag) {
        if (!item || !item->worn || item->endurance <= 0) continue;
        const WorldItem* def = FindWorldItem(item->name);
        if (def) defence += def->defence;
    }
    return defence;
}

void World::PlayerAttack(Session& s, Creature& body, uint16_t targetId, int dir) {
    body.dir = dir;
    auto it = creatures_.find(targetId);
    Creature* target = it == creatures_.end() ? nullptr : &it->second;
    const int kind = WeaponKind(s);
    const int reach = kind >= kBowFirstKind ? kBowRange : 1;
    // Only a living monster in reach on the same map can be struck; keepers and players cannot.
    const bool valid = target && target->alive && target->monster && target->map == body.map &&
                       GridDistance(body.x, body.y, target->x, target->y) <= reach;
    const int step = dir >= 1 && dir <= 8 ? dir : 0;
    const int dx = valid ? target->x - body.x : kStepDx[step], dy = valid ? target->y - body.y : kStepDy[step];
    ShowShort(body, ACT_ATTACK, dx, dy, kind, 0, body.id);
    if (!valid) {
        Log("character " + s.character.name + ": strike at nothing");
        return;
    }
    if (target->side && WarStrike(s, *target)) return;
    // Wear on the weapon; one worn to nothing comes off.
    for (size_t k = 0; k < s.character.bag.size(); ++k) {
        std::optional<Item>& item = s.character.bag[k];
        if (!item || !item->worn) continue;
        const WorldItem* def = FindWorldItem(item->name);
        if (!def || def->damageSides <= 0 || item->endurance <= 0) continue;
        if (--item->endurance == 0) WearOut(s, static_cast<int>(k));
    }
    const int hitChance = std::clamp(60 + s.character.dex - target->monster->defence * 5, 10, 95);
    if (!random_.Percent(hitChance)) {
        ShowShort(*target, ACT_DAMAGE, 0, 0, 0, 0);
        return;
    }
    const int damage = AbilityDamage(s, *target, std::max(1, PlayerDamage(s) - target->monster->defence));
    target->target = body.id;
    Log("character " + s.character.name + " hits " + target->name + " for " + std::to_string(damage));
    PractiseSkill(s, WeaponSkill(s));
    Hurt(*target, damage, &body, false);
}

void World::MonsterAttack(Creature& m, Creature& victim) {
    m.dir = DirectionTo(m.x, m.y, victim.x, victim.y);
    ShowShort(m, ACT_ATTACK, victim.x - m.x, victim.y - m.y, 1, 0);
    Session* s = victim.IsPlayer() ? SessionOf(victim.connection) : nullptr;
    const int defence = s ? PlayerDefence(*s) : 0;
    // Worn armour, dexterity and the player's level each make a monster's blow land less often.
    const int dodge = s ? s->character.dex / 4 + s->character.level : 0;
    const int chance = std::clamp(m.monster->hitPercent - defence * 3 - dodge, 5, 95);
    // A miss on a player shows on nobody: the client would start the player's damage animation,
    // holding back his next strike as a blow does.
    if (!random_.Percent(chance)) {
        if (!s) ShowShort(victim, ACT_DAMAGE, 0, 0, 0, 0);
        return;
    }
    const int damage = std::max(1, random_.Dice(m.monster->damageDice, m.monster->damageSides, m.monster->damageBonus) -
                                       defence);
    // A poisonous monster poisons now and then.
    if (s && (m.monster->ability == 5 || m.monster->ability == 6) && !s->character.poisoned && random_.Percent(30)) {
        s->character.poisoned = true;
        victim.poisonHurts = 0;
        Send(*s, Notify(NOTE_EFFECT_STARTED, MessageBuilder().U16(17).U16(1).U16(0).U16(victim.id).Take()));
        PractiseSkill(*s, kPoisonResistance);
    }
    Hurt(victim, damage, &m, damage >= kKnockbackDamage);
}

void World::Hurt(Creature& victim, int damage, Creature* attacker, bool knock) {
    Session* s = victim.IsPlayer() ? SessionOf(victim.connection) : nullptr;
    if (s && SlateActive(*s, SLATE_INVINCIBLE)) return;  // the slate of justice takes every blow
    victim.hp -= damage;
    if (s) s->character.hp = std::max(0, victim.hp);
    if (victim.hp <= 0) return Kill(victim, attacker, damage);
    if (victim.monster) ReportMonsterHp(victim, attacker);
    const int shown = ShownDamage(damage);
    if (s && knock && attacker) {
        // The client carries the push-back out itself and shows the damage with it.
        const int away = DirectionTo(attacker->x, attacker->y, victim.x, victim.y);
        ShowShort(victim, ACT_DAMAGE_MOVE, shown, 0, 0, damage, victim.id);
        Send(*s, Notify(NOTE_KNOCKBACK, MessageBuilder().U16(away ? away : 5).U16(damage).Take()));
    } else {
        ShowShort(victim, ACT_DAMAGE, shown, 0, 0, damage);
    }
    if (s) Send(*s, Notify(NOTE_HP_CHANGED, Int32s({s->character.hp, s->character.mp})));
}

void World::Kill(Creature& victim, Creature* killer, int damage) {
    victim.alive = false;
    victim.hp = 0;
    MapState& m = maps_[static_cast<size_t>(victim.map)];
    if (m.occupant[static_cast<size_t>(m.Cell(victim.x, victim.y))] == victim.id)
        m.occupant[static_cast<size_t>(m.Cell(victim.x, victim.y))] = 0;
    // The killing blow shows its damage as every other blow does.
    ShowShort(victim, ACT_DYING, ShownDamage(damage), 0, 0, std::clamp(damage, 1, 0x7FFF));
    if (victim.monster) ReportMonsterHp(victim, killer);
    if (victim.IsPlayer()) {
        Session* s = SessionOf(victim.connection);
        if (s) {
            s->character.hp = 0;
            s->character.poisoned = false;
            Send(*s, Notify(NOTE_PLAYER_DIED));
            Log("character " + s->character.name + " died");
        }
        return;
    }
    victim.respawnTick = tick_ + (victim.monster ? victim.monster->respawnTicks : 300);
    if (victim.side) WarCreatureDied(victim, killer);
    if (!victim.monster) return;
    const MonsterKind& kind = *victim.monster;
    if (kind.goldMax > 0) {
        DropOnGround(victim.map, victim.x, victim.y, {"Gold", kind.goldMin + random_.Below(kind.goldMax - kind.goldMin + 1)});
    }
    for (const MonsterDrop& d : kind.drops) {
        const WorldItem* item = FindWorldItem(d.item);
        if (!item || !random_.Percent(d.percent)) continue;
        const uint32_t stats = item->record.kind == 1 ? RollItemStats(*item) : 0;
        DropOnGround(victim.map, victim.x, victim.y, {d.item, d.count, item->record.maxEndurance, stats});
    }
    if (killer && killer->IsPlayer()) {
        Session* s = SessionOf(killer->connection);
        if (!s) return;
        Log("character " + s->character.name + " killed " + kind.name);
        s->character.enemyKills = AddCapped(s->character.enemyKills, 1);
        Send(*s, Notify(NOTE_ENEMY_KILL_COUNT, Int32s({s->character.enemyKills})));
        QuestKill(*s, kind.ownerType, victim.map);
        OwePrizeGold(*s, Rules().prizeGoldPerKill);
        GainExperience(*s, kind.experience);
    }
}

void World::GainExperience(Session& s, int amount) {
    Character& c = s.character;
    if (SlateActive(s, SLATE_EXPERIENCE)) amount *= 2;
    c.experience = AddCapped(c.experience, amount);
    Send(s, Notify(NOTE_EXP_CHANGED, Int32s({c.experience})));
    while (c.level < Rules().maxLevel && c.experience >= ExperienceForLevel(c.level)) {
        // A traveller stops below the cap until becoming a citizen; the experience is kept.
        if (c.town.empty() && c.level >= Rules().travellerMaxLevel) {
            Send(s, Notify(NOTE_TRAVELER_LEVEL_CAP));
            break;
        }
        ++c.level;
        if (c.level % Rules().majesticPerLevels == 0) ++c.majesticPoints;
        c.hp = MaxHp(c);
        c.mp = MaxMp(c);
        c.sp = MaxSp(c);
        auto it = creatures_.find(s.body);
        if (it != creatures_.end()) it->second.hp = c.hp, it->second.maxHp = c.hp;
        Log("character " + c.name + " reaches level " + std::to_string(c.level));
        Send(s, Notify(NOTE_LEVEL_GAINED, Int32s({c.level, c.str, c.vit, c.dex, c.intel, c.mag, c.chr})));
        Send(s, Notify(NOTE_HP_CHANGED, Int32s({c.hp, c.mp})));
        GainGlory(s, kGloryAchievement, Rules().gloryPerLevel);
    }
}

void World::OnStatPoints(Session& s, const uint8_t* p, int n) {
    const CMessageReader r(p, n);
    Character& c = s.character;
    int* const stats[6] = {&c.str, &c.vit, &c.dex, &c.intel, &c.mag, &c.chr};
    int add[6];
    long total = 0;
    bool valid = true;
    for (int i = 0; i < 6; ++i) {
        add[i] = r.U16(6 + i * 2);
        total += add[i];
        if (add[i] > Rules().maxStat || *stats[i] + add[i] > Rules().maxStat) valid = false;
    }
    // Only points the character has, each stat held to the most a stat may be.
    if (!valid || total <= 0 || total > FreeStatPoints(c)) {
        Log("character " + c.name + ": stat points refused");
        return Send(s, Notify(NOTE_STAT_POINTS_REFUSED));
    }
    for (int i = 0; i < 6; ++i) *stats[i] += add[i];
    auto it = creatures_.find(s.body);
    if (it != creatures_.end()) it->second.maxHp = MaxHp(c);
    Log("character " + c.name + ": stat points spent");
    // The client adds the points it asked for; the spell and skill tables come with the answer.
    MessageBuilder tables;
    for (uint8_t v : c.spells) tables.U8(v);
    for (uint8_t v : c.skills) tables.U8(v);
    Send(s, Notify(NOTE_STAT_POINTS_APPLIED, tables.Take()));
}

// A majestic point lowers three stats by one each (the client's codes: 1 STR, 2 DEX, 3 INT, 4 VIT,
// 5 MAG, 6 CHR), giving their points back to spend again.
void World::OnMajesticStats(Session& s, const uint8_t* p, int n) {
    const CMessageReader r(p, n);
    Character& c = s.character;
    int* const byCode[7] = {nullptr, &c.str, &c.dex, &c.intel, &c.vit, &c.mag, &c.chr};
    int lower[7] = {};
    bool valid = c.majesticPoints > 0;
    for (int i = 0; i < 3; ++i) {
        const int code = r.U8(6 + i);
        if (code < 1 || code > 6) valid = false;
        else ++lower[code];
    }
    for (int code = 1; code <= 6; ++code)
        if (*byCode[code] - lower[code] < kLowestStat) valid = false;
    if (!valid) {
        Log("character " + c.name + ": majestic stats refused");
        return Send(s, Notify(NOTE_STAT_POINTS_REFUSED_ALT));
    }
    for (int code = 1; code <= 6; ++code) *byCode[code] -= lower[code];
    --c.majesticPoints;
    c.hp = std::min(c.hp, MaxHp(c));
    auto it = creatures_.find(s.body);
    if (it != creatures_.end()) it->second.maxHp = MaxHp(c), it->second.hp = std::min(it->second.hp, c.hp);
    Log("character " + c.name + ": a majestic point spent on stats");
    Send(s, Notify(NOTE_STATS_CHANGED, Int32s({c.level, c.str, c.vit, c.dex, c.intel, c.mag, c.chr})));
    SendMajesticPoints(s);
}

void World::OnRestart(Session& s) {
    if (s.character.hp > 0) return Refuse(s, MSG_RESTART, "alive");
    const int town = MapIndex(RevivalMap());
    const tools::DemoSpot* revival = town >= 0 ? maps_[static_cast<size_t>(town)].def->Spot("revival") : nullptr;
    if (!revival) return Refuse(s, MSG_RESTART, "no revival place");
    s.character.hp = MaxHp(s.character);
    s.character.sp = MaxSp(s.character);
    s.character.hunger = std::max(s.character.hunger, 50);
    Log("character " + s.character.name + " revives in " + RevivalMap());
    EnterMap(s, town, revival->x + random_.Below(revival->w), revival->y + random_.Below(revival->h));
    SendProfile(s);
}

}  // namespace world
