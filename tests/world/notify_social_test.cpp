// Notification handlers of guild, party, exchange and other players.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/dialog_box.h"
#include "core/xsocket.h"
#include "kit/fake_sockets.h"
#include "kit/ready_connection.h"
#include "kit/sent_request.h"
#include "notice_fixture.h"
#include "ui/exchange_slot.h"

namespace {

using Texts = std::vector<std::string>;

// Sends guild, party, exchange, whisper and evaluation notices to the game and checks the tables,
// dialogs and chat lines they change. SetUp gives the player a guild and an open connection,
// because the answer to a party request makes the game send a request of its own, which Sent()
// then picks up. Party and Item build the two message layouts that are used most. The tests treat
// "Hero" as the player's own name, and notices naming Hero take another path than those about
// other players.
class NotifySocialTest : public qvtest::NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        // A rank and a name that differ from the no-guild values -1 and "", so a test can see
        // whether a notice keeps or clears them.
        game->guildRank = 5;
        std::strcpy(game->guildName, "Knights");
    }
    // Takes the requests out, so a second call returns just what was sent in between; the party
    // request test depends on this.
    std::vector<qvtest::SentRequest> Sent() { return qvtest::TakeSentRequests(sockets, game->gameSocket); }
    int QueuedKinds() const {
        int n = 0;
        // Kind 0 marks a free entry, so the sum is the number of waiting notices.
        for (const CGuildRequest& r : game->guildRequests) n += r.kind != 0;
        return n;
    }
    static kit::Payload Party(int kind, int flag, const std::string& name = "") {
        // The name field has the ten bytes from 12 to 21. Offset 10 is left alone here; the member
        // list uses it for its count.
        return Notice(NOTE_PARTY_STATUS, 22).U16(6, kind).U16(8, flag).Str(12, name);
    }
    // An exchange item record of a given index and sprite.
    static kit::Payload Item(uint16_t subType, int index, int sprite) {
        // The index selects the side: from 1000 on it is the player's own item, with the bag
        // position added, and a small index belongs to the other side. The name fills its 20
        // characters without a terminator, and the attribute at 53 ends the record at 57. The
        // colour byte 0xFE has to come out as -2.
        return Notice(subType, 57)
            .U16(6, index)
            .U16(8, sprite)
            .U16(10, 3)
            .U32(12, 250)
            .U8(16, 0xFE)
            .U16(17, 40)
            .U16(19, 60)
            .U16(21, 7)
            .Str(23, "LongSwordOfTheNorth!")
            .U32(53, 0x12345678);
    }
    // As a member it is constructed before SetUp opens the connection and outlives the test body.
    kit::FakeSockets sockets;
};

TEST_F(NotifySocialTest, GuildNoticesQueueTheirKindWithTheName) {
    struct Case {
        uint16_t subType;
        const char* name;
        int width;
        uint8_t kind;
    };
    // Guild names are 20 bytes wide and character names 10. The first and third names fill their
    // field completely, so no terminator separates them from the letters that follow.
    const Case cases[] = {
        {NOTE_GUILD_JOIN_REFUSED, "TwentyCharGuildName!", 20, 4},
        {NOTE_GUILD_LEAVE_REFUSED, "Knights", 20, 6},
        {NOTE_GUILD_JOIN_REQUEST, "Applicant1", 10, 1},
        {NOTE_GUILD_LEAVE_REQUEST, "Member", 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // An emptied queue lets each notice land in entry 0.
        std::memset(game->guildRequests, 0, sizeof game->guildRequests);
        game->CloseDialog(DLG_GUILD_NOTICE);
        // A name field filled to its width, followed by more letters that are not part of it.
        Dispatch(Notice(c.subType, 40).Str(6, c.name).Str(6 + c.width, "XYZ"));
        EXPECT_EQ(game->dialogEnabled[DLG_GUILD_NOTICE], 1);
        EXPECT_EQ(game->guildRequests[0].kind, c.kind);
        EXPECT_STREQ(game->guildRequests[0].name, c.name);
        EXPECT_EQ(QueuedKinds(), 1);
    }
    // Refusals and requests leave the player's own membership as SetUp made it.
    EXPECT_STREQ(game->guildName, "Knights");
    EXPECT_EQ(game->guildRank, 5);
}

TEST_F(NotifySocialTest, JoinApprovedSetsTheOwnGuild) {
    game->guildRank = -1;
    // The rank is a signed 16-bit number behind the name, so 0xFFFF is stored as -1 and not as
    // 65535.
    Dispatch(Notice(NOTE_GUILD_JOIN_APPROVED, 28).Str(6, "New_Order").U16(26, 0xFFFF));
    // The underscore stays in the stored guild name; it is turned into a space in texts such as
    // the dissolved notice below.
    EXPECT_STREQ(game->guildName, "New_Order");
    EXPECT_EQ(game->guildRank, -1);
    Dispatch(Notice(NOTE_GUILD_JOIN_APPROVED, 28).Str(6, "Other").U16(26, 3));
    EXPECT_STREQ(game->guildName, "Other");
    EXPECT_EQ(game->guildRank, 3);
    EXPECT_EQ(game->guildRequests[0].kind, 3);
    // The first approval still occupies entry 0, so the second goes to entry 1.
    EXPECT_EQ(game->guildRequests[1].kind, 3);
    EXPECT_STREQ(game->guildRequests[1].name, "Other");
}

TEST_F(NotifySocialTest, LeaveApprovedAndDissolvedClearTheGuildAndApplyTheHomeTown) {
    // The home town is at 28 here but at 26 in the dissolved notice. "kessra" makes the player a
    // citizen of side 0, "torhunter" a hunter of side 1.
    Dispatch(Notice(NOTE_GUILD_LEAVE_APPROVED, 38).Str(6, "Knights").Str(28, "kessra"));
    EXPECT_STREQ(game->guildName, "");
    EXPECT_EQ(game->guildRank, -1);
    EXPECT_EQ(game->isCitizen, 1);
    EXPECT_EQ(game->townSide, 0);
    EXPECT_EQ(game->guildRequests[0].kind, 5);
    EXPECT_STREQ(game->guildRequests[0].name, "Knights");

    // The notice above cleared the guild, so a new one is set for the second to clear.
    std::strcpy(game->guildName, "Red_Hand_Clan");
    game->guildRank = 0;
    Dispatch(Notice(NOTE_GUILD_DISSOLVED, 36).Str(6, "Red_Hand_Clan").Str(26, "torhunter"));
    EXPECT_EQ(game->guildRequests[1].kind, 7);
    EXPECT_STREQ(game->guildRequests[1].name, "Red Hand Clan");
    EXPECT_STREQ(game->guildName, "");
    EXPECT_EQ(game->guildRank, -1);
    EXPECT_EQ(game->isHunter, 1);
    EXPECT_EQ(game->townSide, 1);
}

TEST_F(NotifySocialTest, AFullGuildNoticeQueueDropsTheNotice) {
    // A nonzero kind is enough to make an entry count as taken; the names don't matter for that.
    for (CGuildRequest& r : game->guildRequests) r.kind = 1;
    Dispatch(Notice(NOTE_GUILD_JOIN_REQUEST, 16).Str(6, "Late"));
    for (const CGuildRequest& r : game->guildRequests) EXPECT_STRNE(r.name, "Late");
}

TEST_F(NotifySocialTest, MemberLinesAndTheGuildNameCache) {
    // Entry 3 stands for the cache: a member joining or leaving must set its time back to 0.
    game->guildNameCache[3].time = 99;
    Dispatch(Notice(NOTE_GUILD_FULL, 16).Str(6, "Applicant"));
    Dispatch(Notice(NOTE_GUILD_MEMBER_JOINED, 16).Str(6, "Newbie"));
    EXPECT_EQ(game->guildNameCache[3].time, 0u);
    game->guildNameCache[3].time = 99;
    // Hero is the player, so the cache is reset but no line about a withdrawal is written, as the
    // list below shows.
    Dispatch(Notice(NOTE_GUILD_MEMBER_LEFT, 16).Str(6, "Hero"));
    EXPECT_EQ(game->guildNameCache[3].time, 0u);
    Dispatch(Notice(NOTE_GUILD_MEMBER_LEFT, 16).Str(6, "Oldie"));
    EXPECT_EQ(Lines(), (Texts{"Applicant cannot join our guild.", "Guild is full.", "Newbie has joined your guild.",
                              "Oldie has withdrawn from our guild."}));
}

TEST_F(NotifySocialTest, GuildNameInfoFillsOneCacheEntryWithinTheTable) {
    // Index 99 is the last entry of the cache.
    CGuildNameCacheEntry& entry = game->guildNameCache[99];
    std::strcpy(entry.charName, "Someone");
    entry.time = 1234;
    std::strcpy(entry.guildName, "Old name that is long");
    Dispatch(Notice(NOTE_GUILD_NAME_INFO, 30).U16(6, 2).U16(8, 99).Str(10, "Blue_Moon"));
    // The shorter name replaces the long one completely, and its underscore becomes a space. The
    // character name and the time in the same entry are not part of the message and stay.
    EXPECT_STREQ(entry.guildName, "Blue Moon");
    EXPECT_EQ(entry.rank, 2);
    EXPECT_STREQ(entry.charName, "Someone");
    EXPECT_EQ(entry.time, 1234u);

    // Entries outside 0..99 are not written; neither is anything beside the cache.
    const CGuildNameCacheEntry lastBefore = game->guildNameCache[99];
    const CGuildRequest firstRequest = game->guildRequests[0];
    // 100 is the first index past the end, and -1 travels as 0xFFFF. An index forced into the
    // range instead of being rejected would end up in entry 99 or 0, which the checks below cover.
    for (int index : {100, -1, 0x7FFF}) {
        Dispatch(Notice(NOTE_GUILD_NAME_INFO, 30).U16(6, 9).U16(8, index).Str(10, "Intruder"));
    }
    // Comparing the whole entry also catches changes behind the end of a name.
    EXPECT_EQ(std::memcmp(&lastBefore, &game->guildNameCache[99], sizeof lastBefore), 0);
    EXPECT_EQ(std::memcmp(&firstRequest, &game->guildRequests[0], sizeof firstRequest), 0);
    EXPECT_STRNE(game->guildNameCache[0].guildName, "Intruder");
}

TEST_F(NotifySocialTest, PartyInvitationAndDialogState) {
    const std::string longName(300, 'n');
    // The invitation carries a name of open length; one byte more than the 300 letters leaves room
    // for a terminator. The dialog text keeps the first 127.
    Dispatch(Notice(NOTE_PARTY_INVITATION, 6 + longName.size() + 1).Str(6, longName));
    EXPECT_EQ(game->dialogEnabled[DLG_PARTY], 1);
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 1);
    EXPECT_EQ(std::string(game->dialogs[DLG_PARTY].text), longName.substr(0, 127));
    Dispatch(Notice(NOTE_PARTY_DIALOG_STATE, 8).U16(6, 1));
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 2);
    Dispatch(Notice(NOTE_PARTY_DIALOG_STATE, 8).U16(6, 7));
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 3);
}

TEST_F(NotifySocialTest, PartyRequestAnsweredAsksForTheMemberListOnce) {
    std::strcpy(game->focusName, "Leader");
    // A name from an earlier party must be gone once the request is accepted.
    std::strcpy(game->partyMemberNames[2], "Stale");
    Dispatch(Party(1, 1));
    EXPECT_EQ(game->partyState, 1);
    EXPECT_EQ(game->partyCount, 0);
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 8);
    EXPECT_STREQ(game->partyMemberNames[2], "");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_PARTY_REQUEST);
    // The request asks with value 2 and names the focused character, since the notice itself came
    // without a name.
    EXPECT_EQ(sent[0].Value(2), 2);
    EXPECT_EQ(sent[0].Text(), "Leader");

    Dispatch(Party(1, 0));
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 9);
    // A mode that none of the answers above sets, so the next two notices can be seen to leave it
    // alone.
    game->dialogs[DLG_PARTY].mode = 0;
    Dispatch(Party(1, 2));
    Dispatch(Party(3, 1));
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 0);
    // The first call took the member list request, so this proves that the three later notices
    // sent nothing.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(NotifySocialTest, PartyMembersJoinAndWithdraw) {
    Dispatch(Party(4, 1, "Hero"));
    EXPECT_EQ(game->partyState, 2);
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 8);
    // With Hero in entry 0, Member1 to Member7 fill entries 1 to 7, so a member's number is also
    // its index.
    for (int k = 1; k < 8; ++k) Dispatch(Party(4, 1, "Member" + std::to_string(k)));
    EXPECT_EQ(game->partyCount, 8);
    // A ninth member is counted but has no entry to go into.
    Dispatch(Party(4, 1, "NinthOne"));
    EXPECT_EQ(game->partyCount, 9);
    for (const auto& name : game->partyMemberNames) EXPECT_STRNE(name, "NinthOne");

    ClearLines();
    Dispatch(Party(6, 1, "Stranger"));
    // A withdrawal by an unknown name still writes its line but doesn't lower the count.
    EXPECT_EQ(game->partyCount, 9);
    Dispatch(Party(6, 1, "Member3"));
    EXPECT_EQ(game->partyCount, 8);
    // The entry is emptied in place, and the names behind it don't move up. The count goes from 9
    // to 8, because the ninth member was counted without having an entry.
    EXPECT_STREQ(game->partyMemberNames[3], "");
    EXPECT_EQ(Lines(), (Texts{"Stranger withdrew from the party.", "Member3 withdrew from the party."}));
    // The player's own withdrawal ends the party state; with flag 0 the same notice only reports a
    // failure, in mode 7 instead of 6.
    Dispatch(Party(6, 1, "Hero"));
    EXPECT_EQ(game->partyState, 0);
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 6);
    Dispatch(Party(6, 0, "Hero"));
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 7);
    Dispatch(Party(4, 0, "Hero"));
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 9);
}

TEST_F(NotifySocialTest, PartyMemberListKeepsEightNamesAndTheSentCount) {
    kit::Payload list = Notice(NOTE_PARTY_STATUS, 12).U16(6, 5).U16(8, 1).U16(10, 12);
    // Records are 11 bytes apart: ten for the name and one behind it. The names are longer than
    // their field and the byte behind it is a letter, so only the width can end them, as in
    // "Name0_xxxx".
    for (int k = 0; k < 12; ++k) list.Str(12 + 11 * k, "Name" + std::to_string(k) + "_xxxxxxx").U8(22 + 11 * k, 'Q');
    // Twelve names arrive for a table of eight. The raw bytes show that the list leaves partyState
    // unchanged, while the count is stored as sent.
    const std::string before(reinterpret_cast<const char*>(&game->partyState), sizeof game->partyState);
    Dispatch(list);
    EXPECT_EQ(game->partyCount, 12);
    EXPECT_STREQ(game->partyMemberNames[0], "Name0_xxxx");
    EXPECT_STREQ(game->partyMemberNames[7], "Name7_xxxx");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&game->partyState), sizeof game->partyState), before);

    // A list cut short leaves the names it does not carry empty.
    Dispatch(Notice(NOTE_PARTY_STATUS, 20).U16(6, 5).U16(10, 3).Str(12, "Solo"));
    EXPECT_EQ(game->partyCount, 3);
    EXPECT_STREQ(game->partyMemberNames[0], "Solo");
    EXPECT_STREQ(game->partyMemberNames[1], "");

    // Set by hand so that the reset through kind 8, and later through kind 2, is visible.
    game->partyState = 1;
    Dispatch(Party(8, 0));
    EXPECT_EQ(game->partyState, 0);
    EXPECT_EQ(game->partyCount, 0);
    EXPECT_STREQ(game->partyMemberNames[0], "");
    game->partyState = 1;
    game->partyCount = 2;
    Dispatch(Party(2, 0));
    EXPECT_EQ(game->partyState, 0);
    EXPECT_EQ(game->partyCount, 0);
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 10);
}

TEST_F(NotifySocialTest, ExchangeOpenedPlacesTheOwnItemAndMarksItsBagSlot) {
    Dispatch(Item(NOTE_EXCHANGE_OPENED, 1000, 12));
    EXPECT_EQ(game->dialogEnabled[DLG_EXCHANGE], 1);
    const CExchangeSlot& slot = game->exchangeSlots[0];
    EXPECT_EQ(slot.sprite, 12);
    EXPECT_EQ(slot.frame, 3);
    EXPECT_EQ(slot.count, 250);
    EXPECT_EQ(slot.colour, -2);
    EXPECT_EQ(slot.endurance, 40);
    EXPECT_EQ(slot.maxEndurance, 60);
    EXPECT_EQ(slot.specialValue, 7);
    EXPECT_STREQ(slot.itemName, "LongSwordOfTheNorth!");
    EXPECT_EQ(slot.attribute, 0x12345678u);
    // Index 1000 stands for bag position 0, and opening the exchange marks that position as in
    // use.
    EXPECT_EQ(slot.bagIndex, 0);
    EXPECT_EQ(game->itemInUse[0], 1);

    Dispatch(Item(NOTE_EXCHANGE_ITEM_ADDED, 1003, 13));
    EXPECT_EQ(game->exchangeSlots[1].sprite, 13);
    // 1003 goes to the next own slot, but an added item doesn't mark its bag position.
    EXPECT_EQ(game->itemInUse[3], 0);
    // An index below 1000 goes to the other side, whose slots begin at 4.
    Dispatch(Item(NOTE_EXCHANGE_ITEM_ADDED, 5, 14));
    EXPECT_EQ(game->exchangeSlots[4].sprite, 14);
}

TEST_F(NotifySocialTest, ExchangeOpenedWithABagIndexOutsideTheBagMarksNothing) {
    const std::vector<int32_t> before(game->itemInUse, game->itemInUse + MAX_BAG_ITEMS);
    // The first position behind the bag, followed by a far one (32767 - 1000 = 31767). The item is
    // still shown in slot 0; just the mark is left out.
    Dispatch(Item(NOTE_EXCHANGE_OPENED, 1000 + MAX_BAG_ITEMS, 12));
    Dispatch(Item(NOTE_EXCHANGE_OPENED, 0x7FFF, 12));
    EXPECT_EQ(game->exchangeSlots[0].sprite, 12);
    EXPECT_EQ(std::vector<int32_t>(game->itemInUse, game->itemInUse + MAX_BAG_ITEMS), before);
}

TEST_F(NotifySocialTest, ExchangeItemForAFullSideChangesNothing) {
    Dispatch(Item(NOTE_EXCHANGE_OPENED, 1, 20));
    // Sprites 21 to 23 join sprite 20 from the opening notice, so slots 4 to 7 are full
    // afterwards.
    for (int k = 0; k < 3; ++k) Dispatch(Item(NOTE_EXCHANGE_ITEM_ADDED, 2 + k, 21 + k));
    const std::vector<uint8_t> before(reinterpret_cast<const uint8_t*>(game->exchangeSlots),
                                      reinterpret_cast<const uint8_t*>(game->exchangeSlots + 8));
    // A fifth item for that side must neither replace slot 7 nor spill over to the own side, so
    // the bytes of the eight slots are compared.
    Dispatch(Item(NOTE_EXCHANGE_ITEM_ADDED, 9, 30));
    EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(game->exchangeSlots),
                                   reinterpret_cast<const uint8_t*>(game->exchangeSlots + 8)),
              before);
    EXPECT_EQ(game->exchangeSlots[7].sprite, 23);
    EXPECT_EQ(game->exchangeSlots[0].sprite, -1);
}

TEST_F(NotifySocialTest, ATruncatedExchangeRecordReadsMissingFieldsAsZero) {
    Dispatch(Item(NOTE_EXCHANGE_OPENED, 1000, 12));
    kit::Payload cut = Item(NOTE_EXCHANGE_ITEM_ADDED, 1001, 15);
    // The name starts at 23, so 26 bytes leave three letters of it and nothing of the attribute at
    // 53.
    cut.bytes.resize(26);
    Dispatch(cut);
    EXPECT_EQ(game->exchangeSlots[1].sprite, 15);
    EXPECT_STREQ(game->exchangeSlots[1].itemName, "Lon");
    EXPECT_EQ(game->exchangeSlots[1].attribute, 0u);
}

TEST_F(NotifySocialTest, ExchangeCancelledAndDoneCloseBothDialogs) {
    EnableSound();
    struct Case {
        uint16_t subType;
        Texts lines;
        const char* sound;
    };
    const Case cases[] = {
        {NOTE_EXCHANGE_CANCELLED,
         {"Item exchange has been cancelled!", "Maybe the other side has cancelled the exchange."},
         "E24"},
        {NOTE_EXCHANGE_DONE, {"Item exchanged!"}, "E23"},
    };
    for (const Case& c : cases) {
        ClearLines();
        game->OpenDialog(DLG_EXCHANGE, 1, 0, 0, nullptr);
        // Both dialogs are open beforehand, so each of the two notices has to close both.
        game->OpenDialog(DLG_EXCHANGE_CONFIRM, 0, 0, 0, nullptr);
        Dispatch(c.subType);
        EXPECT_EQ(game->dialogEnabled[DLG_EXCHANGE], 0);
        EXPECT_EQ(game->dialogEnabled[DLG_EXCHANGE_CONFIRM], 0);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Sounds(), Texts{c.sound});
    }
}

TEST_F(NotifySocialTest, PlayerLocationLines) {
    // Without a map name the line speaks of the game server in general; with one it shows the map
    // name as sent and the position.
    Dispatch(Notice(NOTE_PLAYER_FOUND, 30).Str(6, "Friend"));
    Dispatch(Notice(NOTE_PLAYER_FOUND, 30).Str(6, "Friend").Str(16, "huntzone2").U16(26, 120).U16(28, 45));
    Dispatch(Notice(NOTE_PLAYER_NOT_FOUND, 16).Str(6, "Friend"));
    // A message that ends inside the name field still names what it carries.
    Dispatch(Notice(NOTE_PLAYER_NOT_FOUND, 9).Str(6, "Fri"));
    EXPECT_EQ(Lines(), (Texts{"Player Friend is connected to the game server.",
                              "Player Friend is connected to the huntzone2(120 45).",
                              "Player Friend is not connected to the game server",
                              "Player Fri is not connected to the game server"}));
}

TEST_F(NotifySocialTest, WhisperPartnersKeepTheFiveNewest) {
    for (int k = 1; k <= 6; ++k) {
        // Moved away from 0, so that the reset by each new partner is visible.
        game->whisperCursor = 3;
        Dispatch(Notice(NOTE_WHISPER_ON, 16).Str(6, "Partner" + std::to_string(k)));
    }
    EXPECT_EQ(game->whisperCursor, 0);
    for (int k = 0; k < MAX_WHISPER_NAMES; ++k) {
        ASSERT_NE(game->whisperNames[k], nullptr);
        // The newest name is in front: entry 0 is Partner6 and entry 4 is Partner2, while Partner1
        // has dropped out.
        EXPECT_EQ(std::string(game->whisperNames[k]->text), "Partner" + std::to_string(6 - k));
    }
    Dispatch(NOTE_WHISPER_OFF);
    EXPECT_EQ(Lines().back(), "Whispering mode disabled.");
    EXPECT_EQ(Lines()[Lines().size() - 2], "Whispering mode set with Partner6.");
    // Switching whispering off keeps the list of partners.
    EXPECT_STREQ(game->whisperNames[0]->text, "Partner6");
}

TEST_F(NotifySocialTest, ChatBanAndEvaluationLines) {
    EnableSound();
    // The penalty text depends on the name: Hero is the one punished, while another name means
    // that the player gave the penalty.
    Dispatch(Notice(NOTE_CHAT_BAN, 18).U16(6, 300).Str(8, "Hero"));
    Dispatch(Notice(NOTE_CHAT_BAN, 18).U16(6, 60).Str(8, "Rude"));
    Dispatch(Notice(NOTE_EVALUATION_REFUSED, 8).U16(6, 0));
    EXPECT_EQ(Lines(), (Texts{"You got a penalty that you can't chat for 300seconds",
                              "You gave Rude a penalty that he can't chat for 60seconds.",
                              "You must be a friendly citizen to evaluate other players."}));
    ClearLines();
    // The value is multiplied by three for the text, so 20 gives 60 seconds; the value 0 above
    // selects the friendly citizen line instead.
    Dispatch(Notice(NOTE_EVALUATION_REFUSED, 8).U16(6, 20));
    Dispatch(Notice(NOTE_EVALUATION, 17).U8(6, 1).Str(7, "Pal"));
    Dispatch(Notice(NOTE_EVALUATION, 17).U8(6, 0).Str(7, "Pal"));
    // Evaluations the player gives are silent, and so was everything before them; the one received
    // as Hero plays E23.
    EXPECT_TRUE(Sounds().empty());
    Dispatch(Notice(NOTE_EVALUATION, 17).U8(6, 1).Str(7, "Hero"));
    EXPECT_EQ(Sounds(), Texts{"E23"});
    EXPECT_EQ(Lines(), (Texts{"You can evaluate other players after 60 seconds.", "You gave a good evaluation to Pal!",
                              "You gave a bad evaluation to Pal!", "Another player gave you a good evaluation."}));
}

TEST_F(NotifySocialTest, HeadOnlyNoticesChangeNothingUnsafe) {
    // Every handler of this subject run on a message that ends behind its sub-type.
    for (uint16_t subType :
         {NOTE_GUILD_JOIN_APPROVED, NOTE_GUILD_JOIN_REFUSED, NOTE_GUILD_LEAVE_APPROVED, NOTE_GUILD_LEAVE_REFUSED,
          NOTE_GUILD_JOIN_REQUEST, NOTE_GUILD_LEAVE_REQUEST, NOTE_GUILD_DISSOLVED, NOTE_GUILD_FULL,
          NOTE_GUILD_MEMBER_JOINED, NOTE_GUILD_MEMBER_LEFT, NOTE_PLAYER_FOUND, NOTE_PLAYER_NOT_FOUND, NOTE_WHISPER_ON,
          NOTE_WHISPER_OFF, NOTE_CHAT_BAN, NOTE_EVALUATION_REFUSED, NOTE_EVALUATION, NOTE_EXCHANGE_OPENED,
          NOTE_EXCHANGE_ITEM_ADDED, NOTE_EXCHANGE_CANCELLED, NOTE_EXCHANGE_DONE, NOTE_PARTY_DIALOG_STATE,
          NOTE_PARTY_INVITATION, NOTE_PARTY_STATUS, NOTE_GUILD_NAME_INFO}) {
        Dispatch(subType);
    }
    // Absent names read as empty and absent numbers as zero, so the approval replaces "Knights"
    // with an empty name and the name info goes to cache entry 0 with rank 0.
    EXPECT_STREQ(game->guildName, "");
    EXPECT_EQ(game->guildNameCache[0].rank, 0);
    EXPECT_STREQ(game->dialogs[DLG_PARTY].text, "");
}

}  // namespace
