// The city hall's quests: talking to the officer offers one (or, once its monsters are slain,
// hands out the prize); the player accepts it from the talk window; every monster of its kind
// slain on its map counts down; cancelling at the city hall drops it. One quest at a time.
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {

namespace {

constexpr int kCityHallTalk = 4;   // the talk code of the city hall officer
constexpr int kGuardTalk = 21;     // a guard's: he shows the area map
constexpr int kCityHallClient = 4; // the quest's client in the quest record

const QuestKind* QuestAt(int index) {
    const std::vector<QuestKind>& all = CityHallQuests();
    return index >= 0 && index < static_cast<int>(all.size()) ? &all[static_cast<size_t>(index)] : nullptr;
}

// The offer record; text page 0 and type 0 open the talk window on the keeper's greeting alone.
Bytes QuestOffer(int textPage, int type, int contribution, int targetType, int count, const std::string& map) {
    MessageBuilder m;
    m.U16(static_cast<uint32_t>(textPage)).U16(static_cast<uint32_t>(type)).U16(0).U16(static_cast<uint32_t>(contribution));
    m.U16(static_cast<uint32_t>(targetType)).U16(static_cast<uint32_t>(count));
    m.U16(0).U16(0).U16(0);  // anywhere on the map
    m.Text("", 20).Text(map, 20);
    return Notify(NOTE_QUEST_OFFER, m.Take());
}

Bytes QuestOffer(const QuestKind& q) { return QuestOffer(q.textPage, q.type, q.contribution, q.targetType, q.count, q.map); }

}  // namespace

void World::ShowAreaMap(Session& s) {
    if (!NearKeeper(s, NpcService::Guard)) return Refuse(s, MSG_COMMAND, "no guard near");
    // The map's picture number + 1, 0 when the map has none (the client says so).
    const Creature* body = FindCreature(s.body);
    const int picture = body ? tools::DemoAreaPicture(maps_[static_cast<size_t>(body->map)].def->name) : -1;
    Send(s, Notify(NOTE_AREA_MAP, MessageBuilder().U16(1).U16(static_cast<uint32_t>(picture + 1)).Take()));
}

void World::OnTalk(Session& s, int code) {
    if (code == kGuardTalk) return ShowAreaMap(s);
    if (code != kCityHallTalk) {
        // The other keepers have no quest: the talk window opens on their greeting (text page 0).
        static const std::pair<int, NpcService> kTalkers[] = {{1, NpcService::GuildHall}, {2, NpcService::Shop},
                                                              {3, NpcService::Blacksmith}, {5, NpcService::Warehouse},
                                                              {6, NpcService::MagicShop}};
        for (const auto& [talk, service] : kTalkers)
            if (talk == code && NearKeeper(s, service)) return Send(s, QuestOffer(0, 0, 0, 0, 0, "NONE"));
        return Refuse(s, MSG_COMMAND, "no keeper to talk to near");
    }
    if (!NearKeeper(s, NpcService::CityHall)) return Refuse(s, MSG_COMMAND, "no city hall officer near");
    Character& c = s.character;
    const QuestKind* quest = QuestAt(c.quest);
    if (!quest) {
        s.questOffered = 0;
        Log("character " + c.name + " is offered a quest");
        return Send(s, QuestOffer(*QuestAt(0)));
    }
    if (c.questRemaining > 0) return;  // under way
    // Done: the prize.
    GiveGold(s, quest->prizeGold);
    c.contribution = AddCapped(c.contribution, quest->contribution);
    Log("character " + c.name + " is given the quest's prize");
    MessageBuilder m;
    m.U16(quest->type).U16(1).U32(quest->prizeGold).Text("Gold", 20).U32(c.contribution);
    Send(s, Notify(NOTE_QUEST_OUTCOME, m.Take()));
    c.quest = -1;
    c.questRemaining = 0;
}

void World::OnQuestAccept(Session& s) {
    Character& c = s.character;
    const QuestKind* offered = QuestAt(s.questOffered);
    if (!offered || c.quest >= 0) return Refuse(s, MSG_COMMAND, "no quest offered, or one under way");
    c.quest = s.questOffered;
    c.questRemaining = offered->count;
    s.questOffered = -1;
    Log("character " + c.name + " takes the quest");
    SendQuestState(s);
}

void World::OnQuestCancel(Session& s) {
    Character& c = s.character;
    if (c.quest < 0) return Refuse(s, MSG_COMMAND, "no quest to cancel");
    if (!NearKeeper(s, NpcService::CityHall)) return Refuse(s, MSG_COMMAND, "no city hall officer near");
    c.quest = -1;
    c.questRemaining = 0;
    Log("character " + c.name + " cancels the quest");
    Send(s, Notify(NOTE_QUEST_CANCELLED));
}

void World::QuestKill(Session& s, int ownerType, int map) {
    Character& c = s.character;
    const QuestKind* quest = QuestAt(c.quest);
    if (!quest || c.questRemaining <= 0 || quest->targetType != ownerType || MapIndex(quest->map) != map) return;
    --c.questRemaining;
    Send(s, Notify(NOTE_QUEST_COUNT, MessageBuilder().U16(static_cast<uint16_t>(c.questRemaining)).Take()));
    if (c.questRemaining > 0) return;
    Log("character " + c.name + " completes the quest");
    SendQuestState(s);
    Send(s, Notify(NOTE_QUEST_COMPLETED));
}

void World::SendQuestState(Session& s) {
    const Character& c = s.character;
    const QuestKind* q = QuestAt(c.quest);
    if (!q) return;
    MessageBuilder m;
    m.U16(kCityHallClient).U16(q->type).U16(q->contribution).U16(q->targetType).U16(q->count);
    m.U16(0).U16(0).U16(0).U16(c.questRemaining == 0 ? 1 : 0).Text(q->map, 20);
    Send(s, Notify(NOTE_QUEST_STATE, m.Take()));
    Send(s, Notify(NOTE_QUEST_COUNT, MessageBuilder().U16(static_cast<uint16_t>(c.questRemaining)).Take()));
}

}  // namespace world
