// Objects entering, leaving and moving, world events, player data messages, and every new
// handler given each cut of its payload.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/item.h"
#include "core/magic.h"
#include "core/skill.h"
#include "world_messages_fixture.h"

namespace {

// Each test delivers hand-built payloads to the game and then reads the game state they should
// have changed. The two builders below cover records that recur; where one test needs an odd
// value, it overwrites a single field of the built payload by offset.
class WorldEventTest : public qvtest::WorldMessageTest {
protected:
    // An enter/leave or motion record of a non-player object.
    kit::Payload Npc(uint32_t msg, uint16_t command, uint16_t id, int x, int y, int type, const char* name) {
        // The name has only the five bytes 15 to 19, because the next field starts at 20. The
        // names passed here have at most four characters, so they stay clear of it.
        kit::Payload p(27);
        p.Head(msg, command).U16(6, id).U16(8, x).U16(10, y).U16(12, type).U8(14, 3).Str(15, name).U16(20, 0x22);
        return p;
    }
    // A short motion event of object id.
    kit::Payload Short(uint16_t action, uint16_t id, int v1, int damage) {
        // This form carries no type or name, so the object must already stand on the map. The id
        // travels raised by 30000: object 10050 is sent as 40050, which still fits 16 bits. A
        // negative v1 is stored as one byte, so -1 arrives as 0xFF.
        kit::Payload p(17);
        p.Head(MSG_OBJECT_MOTION, action).U16(6, id + 30000).U8(8, 3).U8(9, v1).U16(15, damage);
        return p;
    }
};

TEST_F(WorldEventTest, ObjectsEnterLeaveAndMove) {
    Deliver(Npc(MSG_OBJECT_ENTER_LEAVE, MSGTYPE_CONFIRM, 10045, 110, 210, 45, "Gate"));
    EXPECT_EQ(Cell(110, 210).ownerId, 10045);
    EXPECT_STREQ(Cell(110, 210).ownerName, "Gate");
    // Slot 7 now holds a text owned by the object that is about to leave. The leave record must
    // free that text as well as empty the cell.
    PutText(7, 10045);
    Deliver(Npc(MSG_OBJECT_ENTER_LEAVE, MSGTYPE_REJECT, 10045, 110, 210, 45, "Gate"));
    EXPECT_EQ(Cell(110, 210).ownerType, 0);
    EXPECT_EQ(game->floatingTexts[7], nullptr);

    Deliver(Npc(MSG_OBJECT_MOTION, ACT_STAND, 10046, 112, 212, 11, "Orc"));
    // The record names the cell the object ends up in, so the walk from 112 is expected to show at
    // 113 with the new action.
    Deliver(Npc(MSG_OBJECT_MOTION, ACT_WALK, 10046, 113, 212, 11, "Orc"));
    EXPECT_EQ(Cell(113, 212).ownerId, 10046);
    EXPECT_EQ(Cell(113, 212).ownerAction, ACT_WALK);
    // Unknown owner types, directions and ids past the table place nothing.
    Deliver(Npc(MSG_OBJECT_ENTER_LEAVE, MSGTYPE_CONFIRM, 10047, 115, 215, 700, "Bad"));
    kit::Payload badDir = Npc(MSG_OBJECT_ENTER_LEAVE, MSGTYPE_CONFIRM, 10048, 116, 216, 11, "Bad");
    // Replaces the valid direction 3 from the builder. The other fields stay good, so only the
    // direction can be the reason for the refusal.
    badDir.U8(14, 9);
    Deliver(badDir);
    EXPECT_EQ(Cell(115, 215).ownerType, 0);
    EXPECT_EQ(Cell(116, 216).ownerType, 0);
}

TEST_F(WorldEventTest, DamageDyingAndCastTexts) {
    // The damage records that follow give no cell, so the orc has to be placed first.
    Deliver(Npc(MSG_OBJECT_MOTION, ACT_STAND, 10050, 112, 212, 11, "Orc"));
    EnableSounds();
    // An older text of the same orc. After the hit just one text is left and it sits in slot 1, so
    // the old one in slot 2 was dropped and the lowest free slot was taken.
    PutText(2, 10050);
    // With both v1 and damage at zero the hit counts as failed. In the table below damage is also
    // zero in two rows, but v1 is not, and those give the critical text instead.
    Deliver(Short(ACT_DAMAGE, 10050, 0, 0));
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].second, " * Failed! *");
    EXPECT_EQ(texts[0].first, 1);
    EXPECT_EQ(game->floatingTexts[1]->kind, MSGKIND_DAMAGE_MEDIUM);
    EXPECT_EQ(SoundNames(), "C17");

    // The text follows from damage and the size from v1: 5 gives small, 15 medium and 45 large.
    // The row with -1 also expects the large size. A nonzero damage is printed with a minus sign,
    // so 20 becomes -20Pts.
    struct Case {
        uint16_t action;
        int v1, damage;
        const char* text;
        uint8_t kind;
    } cases[] = {{ACT_DAMAGE, 15, 20, "-20Pts", MSGKIND_DAMAGE_MEDIUM},
                 {ACT_DAMAGE_MOVE, 5, 0, "Critical!", MSGKIND_DAMAGE_SMALL},
                 {ACT_DAMAGE, -1, 3, "-3Pts", MSGKIND_DAMAGE_LARGE},
                 {ACT_DYING, 45, 0, "Critical!", MSGKIND_DAMAGE_LARGE}};
    for (const Case& c : cases) {
        // Stands the orc up again, as the round before may have moved or killed it. Its text from
        // that round has the same owner and must be replaced, which keeps the count at one.
        Deliver(Npc(MSG_OBJECT_MOTION, ACT_STAND, 10050, 112, 212, 11, "Orc"));
        kit::Payload p = Short(c.action, 10050, c.v1, c.damage);
        // Unlike the damage records, the dying record carries a cell, at offsets 11 and 13.
        if (c.action == ACT_DYING) p.U16(11, 112).U16(13, 212);
        Deliver(p);
        texts = Texts();
        ASSERT_EQ(texts.size(), 1u) << c.text;
        EXPECT_EQ(texts[0].second, c.text);
        EXPECT_EQ(game->floatingTexts[texts[0].first]->kind, c.kind) << c.text;
    }

    auto* spell = new CMagic;
    std::strcpy(spell->name, "Fire-Ball");
    // The spell sits at index 3 because byte 9 of the cast record below is 3, and the expected
    // text is the name found there plus an exclamation mark.
    game->magicConfigs[3] = spell;
    Deliver(Npc(MSG_OBJECT_MOTION, ACT_STAND, 10051, 114, 214, 11, "Mage"));
    kit::Payload cast(11);
    cast.Head(MSG_OBJECT_MOTION, ACT_CAST).U16(6, 10051 + 30000).U8(8, 3).U8(9, 3);
    Deliver(cast);
    bool shown = false;
    // Another object's text can still be up, so the search takes any slot instead of expecting a
    // fixed one.
    for (auto& t : Texts()) shown |= t.second == "Fire-Ball!";
    EXPECT_TRUE(shown);
}

TEST_F(WorldEventTest, FullTextTableTakesNoNewText) {
    Deliver(Npc(MSG_OBJECT_MOTION, ACT_STAND, 10050, 112, 212, 11, "Orc"));
    // Fills each slot from 1 up with texts of an unrelated owner, so none is free and none may be
    // replaced by a hit on the orc.
    for (int i = 1; i < MAX_FLOATING_TEXTS; ++i) PutText(i, 20000);
    Deliver(Short(ACT_DAMAGE, 10050, 15, 20));
    EXPECT_EQ(Texts().size(), static_cast<size_t>(MAX_FLOATING_TEXTS - 1));
    // Now one of the texts belongs to the orc. Its next hit frees that slot and reuses it, even
    // though the table is otherwise full.
    game->floatingTexts[9]->objectId = 10050;
    Deliver(Short(ACT_DAMAGE, 10050, 15, 20));
    EXPECT_STREQ(game->floatingTexts[9]->text, "-20Pts");
}

TEST_F(WorldEventTest, OwnRefreshWhileRunningChangesTheLookOnly) {
    // The id must match the one at offset 6 of the record, so that the record is about the
    // player's own character.
    game->playerObjectId = 5;
    ASSERT_EQ(Place(5, 110, 210, 1, "Hero"), 1);
    game->motionCommand = ACT_RUN;
    kit::Payload p(42);
    // The record names cell (111, 211) and type 2, while the hero stands at (110, 210) with type
    // 1. The differences let the checks tell a changed look from a changed map.
    p.Head(MSG_OBJECT_MOTION, ACT_APPEAR).U16(6, 5).U16(8, 111).U16(10, 211).U16(12, 2).U8(14, 3).Str(15, "Hero");
    p.U16(25, 1).U16(27, 0x1000).U16(29, 3).U16(31, 4).U32(33, 0x77).U32(37, 0x10);
    Deliver(p);
    EXPECT_EQ(game->playerType, 2);
    EXPECT_EQ(game->playerAppr[1], 0x1000);
    EXPECT_EQ(game->playerApprColour, 0x77);
    EXPECT_EQ(game->playerStatus, 0x10u);
    EXPECT_EQ(game->combatMode, 1);
    EXPECT_EQ(LastLine(), "Converted to attack mode.");
    EXPECT_EQ(Cell(110, 210).ownerType, 1);  // the map is not touched
}

TEST_F(WorldEventTest, CellObjectsAndWorldEvents) {
    kit::Payload cell(12);
    cell.Head(MSG_CELL_OBJECT, MSGTYPE_CONFIRM).U16(6, 105).U16(8, 205).U16(10, 3);
    Deliver(cell);
    EXPECT_EQ(Cell(105, 205).cellObjectKind, 3);
    // Only the command changes; kind 3 is still in the payload. The cell must end at 0, so a
    // reject clears it whatever kind is sent.
    cell.U16(4, MSGTYPE_REJECT);
    Deliver(cell);
    EXPECT_EQ(Cell(105, 205).cellObjectKind, 0);

    kit::Payload drop(18);
    // The colour field is 0x0305 but 5 is expected, so only its low byte counts.
    drop.Head(MSG_WORLD_EVENT, CMD_GROUND_ITEM_SET).U16(6, 106).U16(8, 206).U16(10, 12).U16(12, 2).U16(14, 0x0305);
    Deliver(drop);
    EXPECT_EQ(Cell(106, 206).itemSprite, 12);
    EXPECT_EQ(Cell(106, 206).itemColour, 5);
    // Sprite 40 is there to be noticed: if the unknown sub-code were handled as a drop, the cell
    // would no longer show 12.
    drop.U16(4, 0x0A99).U16(10, 40);
    Deliver(drop);
    EXPECT_EQ(Cell(106, 206).itemSprite, 12);  // unlisted sub-code

    std::strcpy(game->guildNameCache[4].guildName, "Knights");
    game->guildNameCache[4].rank = 2;
    kit::Payload reset(18);
    reset.Head(MSG_WORLD_EVENT, CMD_NAME_CACHE_RESET);
    Deliver(reset);
    EXPECT_EQ(game->guildNameCache[4].rank, -1);
    EXPECT_STREQ(game->guildNameCache[4].guildName, "");
}

TEST_F(WorldEventTest, IllusionCapturesTheLookOfAnObjectInView) {
    // The zeros pad the name literal to 12 bytes with its terminator, which leaves room for a
    // fixed-width read of the name. The last appearance value, 4, is the one checked at index 3.
    map->ApplyObjectEvent(8, 110, 210, 4, 3, 1, 2, 3, 4, 0x99, 0x40, const_cast<char*>("Mira\0\0\0\0\0\0\0"), 0, 0, 0,
                          0, 0, 0);
    game->CaptureIllusionLook(8);
    EXPECT_EQ(game->illusionActive, 8);
    EXPECT_EQ(game->illusionType, 4);
    EXPECT_EQ(game->illusionAppr[3], 4);
    EXPECT_EQ(game->illusionApprColour, 0x99);
    EXPECT_STREQ(game->illusionName, "Mira");
    // No object 9 is on the map. The name is emptied all the same, while the type keeps the value
    // of the earlier capture.
    game->CaptureIllusionLook(9);
    EXPECT_EQ(game->illusionType, 4);
    EXPECT_STREQ(game->illusionName, "");
}

// The expected points are the value at offset 54 less 3, so 10 gives 7. Capacities 40 and 2000
// fall back to 100, while 300 is kept. The guild name NONE becomes empty, and underscores turn
// into spaces.
TEST_F(WorldEventTest, ProfileNumbersAndTown) {
    struct Case {
        uint16_t statValue;
        int16_t capacity;
        const char* guild;
        const char* town;
        int points, weight;
        const char* guildAfter;
        int citizen, hunter, side;
    } cases[] = {{3, 40, "NONE", "torvale", 0, 100, "", 1, 0, 1},
                 {10, 2000, "Red_Hand", "keshunterX", 7, 100, "Red Hand", 1, 1, 0},
                 {5, 300, "Blue", "nowhere", 2, 300, "Blue", 0, 1, 1}};
    for (const Case& c : cases) {
        kit::Payload p(124);
        p.Head(MSG_PLAYER_PROFILE, 0).U32(6, 50).U32(26, 33).U32(30, 11).U32(50, 16).U16(54, c.statValue);
        // The town field runs from 77 to 86. The ten letters of keshunterX fill it with no room
        // for a terminator, so the reader has to stop at the width and not run on into the guild
        // name.
        p.U32(61, 1234).Str(77, c.town).Str(87, c.guild).U32(107, 1).U8(111, 4).U16(116, 200).U16(122, c.capacity);
        Deliver(p);
        EXPECT_EQ(game->hp, 50);
        EXPECT_EQ(game->level, 33);
        EXPECT_EQ(game->strength, 11);
        EXPECT_EQ(game->charisma, 16);
        EXPECT_EQ(game->experience, 1234);
        EXPECT_EQ(game->statPoints, c.points);
        EXPECT_EQ(game->weightCapacityPercent, c.weight);
        EXPECT_STREQ(game->guildName, c.guildAfter);
        EXPECT_EQ(game->isCitizen, c.citizen) << c.town;
        EXPECT_EQ(game->isHunter, c.hunter) << c.town;
        EXPECT_EQ(game->townSide, c.side) << c.town;
        EXPECT_EQ(game->maxStat, 200);
    }
}

// One bag entry of the item list (44 bytes) at offset at.
void BagEntry(kit::Payload& p, size_t at, const char* name, int kind, int pos, int worn, uint32_t attribute) {
    // The fields end at offset 44, where the next entry begins. The 0xFF at 39 must be read as a
    // signed byte, which is why the special value is expected to be -1.
    p.Str(at, name).U32(at + 20, 1).U8(at + 24, kind).U8(at + 25, pos).U8(at + 26, worn).U16(at + 34, 6);
    p.U8(at + 39, 0xFF).U32(at + 40, attribute);
}

TEST_F(WorldEventTest, InventoryListsAndPendants) {
    auto* skill = new CSkill;
    game->skillConfigs[2] = skill;
    kit::Payload p(7);
    // The layout follows from the counts: two bag entries of 44 bytes from 7 end at 95, the
    // warehouse count is there, its one entry of 43 bytes from 96 ends at 139, then come 100 spell
    // bytes and, from 239, 60 skill bytes.
    p.Head(MSG_INVENTORY_DATA, 0).U8(6, 2);
    // The top four bits of the attribute hold the pendant's strength, and the bonus is one more: 2
    // gives 3. It takes effect for the pendant worn at position 11, not for the one at position
    // 10.
    BagEntry(p, 7, "AngelicPandent(STR)", ITEMKIND_EQUIP, 11, 1, 2u << 28);
    BagEntry(p, 51, "AngelicPandent(DEX)", ITEMKIND_EQUIP, 10, 1, 5u << 28);
    p.U8(95, 1);  // one warehouse entry of 43 bytes
    p.Str(96, "Gold").U32(116, 500).U8(120, ITEMKIND_STACK);
    p.U8(139 + 4, 1);        // spell 4 learned
    // The skill byte is signed: 0xF6 is 246, and 246 - 256 is -10.
    p.U8(239 + 2, 0xF6);     // skill 2: -10
    // Writes the last of the 60 skill bytes, so that the whole skill block is present.
    p.U8(239 + 59, 0);
    Deliver(p);
    ASSERT_NE(game->bagItems[0], nullptr);
    EXPECT_EQ(game->bagItems[0]->sprite, 6);
    EXPECT_EQ(game->bagItems[0]->specialValue, -1);
    EXPECT_EQ(game->bagItems[0]->bagX, 40);
    EXPECT_EQ(game->angelStr, 3);
    EXPECT_EQ(game->angelDex, 0);  // position 10 sets nothing
    EXPECT_EQ(game->equipSlots[11], 0);
    EXPECT_EQ(game->equipSlots[10], 1);
    EXPECT_EQ(game->bagDrawOrder[1], 1);
    // 255 marks the end of the draw order, which holds just the two items.
    EXPECT_EQ(game->bagDrawOrder[2], 255);
    ASSERT_NE(game->warehouseItems[0], nullptr);
    EXPECT_EQ(game->warehouseItems[0]->count, 500);
    EXPECT_EQ(game->spellLearned[4], 1);
    EXPECT_EQ(skill->mastery, -10);

    // Empty lists still read the spell and skill bytes right after the two counts.
    kit::Payload none(8 + 160);
    // With both counts zero, the spell bytes start at 8 and the skill bytes at 108. This sets
    // spell 7 and skill 2.
    none.Head(MSG_INVENTORY_DATA, 0).U8(8 + 7, 1).U8(108 + 2, 9);
    Deliver(none);
    EXPECT_EQ(game->bagItems[0], nullptr);
    EXPECT_EQ(game->warehouseItems[0], nullptr);
    EXPECT_EQ(game->spellLearned[7], 1);
    EXPECT_EQ(skill->mastery, 9);

    // Counts beyond the tables are read past and never stored.
    kit::Payload many(7);
    many.Head(MSG_INVENTORY_DATA, 0).U8(6, 127);
    // Position 99 lies outside the worn slots, so although each stone is marked as worn, none may
    // be entered. The slots filled by the first list must be back at -1 too. The payload also ends
    // right after the entries, with no warehouse count.
    for (int i = 0; i < 127; ++i) BagEntry(many, 7 + 44 * i, "Stone", ITEMKIND_USE, 99, 1, 0);
    Deliver(many);
    EXPECT_NE(game->bagItems[49], nullptr);
    for (int16_t s : game->equipSlots) EXPECT_EQ(s, -1);
}

TEST_F(WorldEventTest, WarehouseWithdrawals) {
    auto put = [&](CItem** table, int slot, const char* name, uint8_t kind) {
        auto* item = new CItem;
        std::strcpy(item->name, name);
        item->kind = kind;
        item->count = 1;
        // The table takes the item over; the test keeps the returned pointer only to set a
        // position.
        table[slot] = item;
        return item;
    };
    std::memset(game->bagDrawOrder, 255, sizeof game->bagDrawOrder);
    put(game->bagItems, 0, "Arrow", ITEMKIND_STACK)->bagX = 70;
    game->bagItems[0]->bagY = 80;
    game->bagDrawOrder[0] = 0;
    put(game->warehouseItems, 0, "Arrow", ITEMKIND_STACK);
    put(game->warehouseItems, 1, "Arrow", ITEMKIND_STACK);
    put(game->warehouseItems, 2, "Potion", ITEMKIND_USE);
    // A value the reply never leaves behind, so that the 0 checked later is known to come from the
    // handler.
    game->dialogs[DLG_WAREHOUSE].mode = -1;
    kit::Payload p(8);
    // Byte 6 is the warehouse slot and byte 7 the bag slot the item goes to.
    p.Head(MSG_WAREHOUSE_WITHDRAW_REPLY, 0).U8(6, 0).U8(7, 0);
    Deliver(p);  // a stack merged into the occupied bag slot
    EXPECT_EQ(game->warehouseItems[0]->kind, ITEMKIND_STACK);  // slot 1 moved down
    EXPECT_EQ(game->warehouseItems[1]->kind, ITEMKIND_USE);
    EXPECT_EQ(game->warehouseItems[2], nullptr);
    EXPECT_EQ(game->dialogs[DLG_WAREHOUSE].mode, 0);
    EXPECT_EQ(LastLine(), "You took out Arrow.");

    // The second Arrow moved down to warehouse slot 0, so the same source slot now yields it. It
    // is placed one pixel right of and below the Arrow at (70, 80).
    p.U8(6, 0).U8(7, 3);
    Deliver(p);  // into a free slot, next to the bag item of the same name
    ASSERT_NE(game->bagItems[3], nullptr);
    EXPECT_EQ(game->bagItems[3]->bagX, 71);
    EXPECT_EQ(game->bagItems[3]->bagY, 81);
    EXPECT_EQ(game->bagDrawOrder[1], 3);
    auto sent = Sent();
    // Nothing has been read back since the setup, so this one request covers both withdrawals: the
    // merge sent none and the new bag item sent its position.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(U32(sent[0], 0), MSG_ITEM_POSITION);

    // The Potion is now in slot 0. No bag item shares its name, so it gets the starting x of 40.
    p.U8(6, 0).U8(7, 4);
    Deliver(p);
    EXPECT_EQ(game->bagItems[4]->bagX, 40);
    // Slots outside the tables are refused.
    game->dialogs[DLG_WAREHOUSE].mode = -1;
    // 0x80 is past the warehouse table, or negative if read as a signed byte. The dialog still
    // returns to mode 0, so a refusal does not leave it waiting.
    p.U8(6, 0x80).U8(7, 0);
    Deliver(p);
    EXPECT_EQ(game->dialogs[DLG_WAREHOUSE].mode, 0);
}

TEST_F(WorldEventTest, RemovingABagItemReleasesItsHotkey) {
    auto* item = new CItem;
    std::strcpy(item->name, "Potion");
    game->bagItems[3] = item;
    game->hotkeys[4] = 3;
    // The last action also refers to bag slot 3, so it has to be cleared along with the hotkey or
    // it would point at an empty slot.
    game->lastAction = 3;
    std::memset(game->bagDrawOrder, 255, sizeof game->bagDrawOrder);
    // Item 3 is drawn first and item 7 second. Removal must close the gap, leaving 7 first and 255
    // after it.
    game->bagDrawOrder[0] = 3;
    game->bagDrawOrder[1] = 7;
    game->RemoveBagItem(3);
    EXPECT_EQ(game->hotkeys[4], -1);
    EXPECT_NE(LastLine().find("has been released from hotkey [F11]."), std::string::npos);
    EXPECT_EQ(game->lastAction, -1);
    EXPECT_EQ(game->bagDrawOrder[0], 7);
    EXPECT_EQ(game->bagDrawOrder[1], 255);
    EXPECT_EQ(game->bagItems[3], nullptr);
    game->RemoveBagItem(50);  // outside the bag: nothing
}

TEST_F(WorldEventTest, TravelCitizenshipAndArena) {
    kit::Payload list(10);
    // The count says 50, but 20 entries are kept, although only the first one is present in the
    // payload.
    list.Head(MSG_TRAVEL_DESTINATIONS, 0).U32(6, 50);
    // The map name has ten bytes, 14 to 23, before the number at 24, so dungeonABCDEF is read back
    // as dungeonABC.
    list.U32(10, 9).Str(14, "dungeonABCDEF").U32(24, 100).U32(28, 120).U32(32, 500);
    Deliver(list);
    EXPECT_EQ(game->teleportListCount, 20);
    EXPECT_EQ(game->teleportList[0].id, 9);
    EXPECT_STREQ(game->teleportList[0].mapName, "dungeonABC");
    EXPECT_EQ(game->teleportList[0].cost, 500);

    kit::Payload refused(8);
    // Reason 9 has no message of its own and shows the line of dots; reason 6 below has one.
    refused.Head(MSG_TRAVEL_REFUSED, 0).U16(6, 9);
    Deliver(refused);
    EXPECT_EQ(LastLine(), "..........................");
    refused.U16(6, 6);
    Deliver(refused);
    EXPECT_EQ(LastLine(), "You need more gold to teleport.");

    kit::Payload town(16);
    town.Head(MSG_CITIZENSHIP_REPLY, 1).Str(6, "kessra");
    Deliver(town);
    EXPECT_EQ(game->dialogs[DLG_CITY_HALL].mode, 3);
    EXPECT_STREQ(game->townName, "kessra");
    EXPECT_EQ(game->townSide, 0);

    game->arenaRequest = 4;
    kit::Payload arena(10);
    // The reason is a negative number sent as 32 bits. Here -3 selects mode 21, and the pending
    // request is dropped.
    arena.Head(MSG_ARENA_BOOKING_REPLY, MSGTYPE_REJECT).U32(6, static_cast<uint32_t>(-3));
    Deliver(arena);
    EXPECT_EQ(game->dialogs[DLG_GUILD_HALL].mode, 21);
    EXPECT_EQ(game->arenaRequest, 0);
    game->arenaRequest = 2;
    // The -3 is still in the payload, but with a confirm the command decides. The pending request
    // 2 becomes the reservation.
    arena.U16(4, MSGTYPE_CONFIRM);
    Deliver(arena);
    EXPECT_EQ(game->arenaReservation, 2);
    EXPECT_EQ(game->dialogs[DLG_GUILD_HALL].mode, 14);
}

// Every cut of a full message of each new handler is read without reaching past it.
TEST_F(WorldEventTest, TruncatedPayloadsOfEveryMessage) {
    std::strcpy(game->playerName, "Hero");
    std::vector<kit::Payload> messages;
    kit::Payload entry(120);
    entry.Head(MSG_MAP_ENTRY, 0).U16(8, 100).U16(10, 200).U16(12, 1).Str(30, "torvale").U16(66, 3);
    for (int i = 68; i < 120; ++i) entry.U8(i, 0x0F);
    messages.push_back(entry);
    kit::Payload observer(60);
    observer.Head(MSG_OBSERVER_MOVE_REPLY, 0).U8(10, 3).U16(11, 2).U8(15, 0x0F);
    messages.push_back(observer);
    messages.push_back(Npc(MSG_OBJECT_ENTER_LEAVE, MSGTYPE_CONFIRM, 10045, 110, 210, 45, "Gate"));
    kit::Payload player(42);
    player.Head(MSG_OBJECT_MOTION, ACT_APPEAR).U16(6, 3).U16(8, 110).U16(10, 210).U16(12, 1).U8(14, 2).Str(15, "Hero");
    messages.push_back(player);
    messages.push_back(Short(ACT_DYING, 10045, 3, 9));
    kit::Payload world(18);
    world.Head(MSG_WORLD_EVENT, CMD_ITEM_DROP).U16(6, 110).U16(8, 210).U16(10, 6);
    messages.push_back(world);
    kit::Payload cell(12);
    cell.Head(MSG_CELL_OBJECT, MSGTYPE_CONFIRM).U16(6, 110).U16(8, 210).U16(10, 2);
    messages.push_back(cell);
    kit::Payload profile(124);
    profile.Head(MSG_PLAYER_PROFILE, 0).Str(77, "torvale").Str(87, "Guild_");
    messages.push_back(profile);
    kit::Payload items(300);
    // Three bag entries end at 139, where the zero warehouse count stands. The 160 spell and skill
    // bytes after it end exactly at 300, so the uncut message is complete.
    items.Head(MSG_INVENTORY_DATA, 0).U8(6, 3);
    messages.push_back(items);
    kit::Payload withdraw(8);
    withdraw.Head(MSG_WAREHOUSE_WITHDRAW_REPLY, 0);
    messages.push_back(withdraw);
    kit::Payload travel(70);
    travel.Head(MSG_BATTLEFIELD_DESTINATIONS, 0).U32(6, 5);
    messages.push_back(travel);
    kit::Payload news(30);
    // The text reaches the end of the payload without a zero byte, so the handler must stop at the
    // length and not look for a terminator.
    news.Head(MSG_NEWS_TEXT, MSGTYPE_REJECT).Str(6, "no terminator at all here....");
    messages.push_back(news);
    for (const kit::Payload& m : messages) {
        // Runs from nothing up to the full length inclusive, so the 124-byte profile is delivered
        // 125 times. The game is not reset between cuts, and each one meets the state the last one
        // left.
        for (int cut = 0; cut <= m.Length(); ++cut) {
            SCOPED_TRACE(cut);
            // A copy of exactly the cut length, so a read past it is caught by the sanitizers.
            std::vector<uint8_t> bytes(m.bytes.begin(), m.bytes.begin() + cut);
            std::vector<std::string> linesBefore;
            for (const auto& line : game->bottomEventLines) linesBefore.emplace_back(line.text);
            const int8_t modeBefore = game->gameMode;
            const CMapData* mapBefore = game->mapData;
            // A cut of zero is passed as a null pointer with length 0.
            game->DispatchGameMessage(bytes.empty() ? nullptr : bytes.data(), cut);
            if (cut < 4) {
                // Without a whole message id no handler runs: nothing changes.
                std::vector<std::string> linesAfter;
                for (const auto& line : game->bottomEventLines) linesAfter.emplace_back(line.text);
                EXPECT_EQ(linesAfter, linesBefore);
                EXPECT_EQ(game->gameMode, modeBefore);
                EXPECT_EQ(game->mapData, mapBefore);
            }
            EXPECT_STREQ(game->playerName, "Hero");
            // A message may leave the game without a map. It is put back so that the next cut
            // again runs against a loaded one.
            if (!game->mapData) game->mapData = map;
        }
    }
}

}  // namespace
