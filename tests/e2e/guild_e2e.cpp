// Guilds with the whole client: the guild hall officer's menu, tickets bought there and handed to
// Emberwatch's master (refused below her level, then admitted; then let go), a guild founded after
// a name that exists was refused and broken up again, and arenas refused for each reason the
// dialog shows, one booked and its entrance tickets taken.
#include "world_fixture.h"
#include "core/dialog_box.h"
#include "host/win_types.h"
#include "platform/sprite.h"
#include "world/notify_ids.h"
#include "world/owner_types.h"

namespace {

using namespace e2e;

class GuildTest : public WorldTest {
protected:
    const tools::DemoSpot& Hall() { return *tools::FindDemoWorldMap(tools::kDemoTownName)->Spot("guildhall"); }

    // Stands before the guild hall officer and opens the guild hall from the officer's menu. A
    // player already standing there is not put there again: the new map entry would come after
    // the wait for it ended and close the menu opened meanwhile.
    bool OpenGuildHall() {
        const tools::DemoSpot& hall = Hall();
        const bool there = game->playerX == hall.x && game->playerY == hall.y + 2 && ServerCell() == std::make_pair(hall.x, hall.y + 2);
        if (!there && !PutPlayer(tools::kDemoTownName, hall.x, hall.y + 2)) return false;
        if (!Play([&] { return ViewCell(hall.x, hall.y).ownerType == OWNER_GUILDHALL_OFFICER; })) return false;
        ClickCell(hall.x, hall.y);
        if (!Play([&] { return game->dialogEnabled[DLG_NPC_ACTION] != 0; })) return false;
        RunFrames(2);
        ClickIn(DLG_NPC_ACTION, 50, 62);  // the menu's first word
        return Play([&] { return game->dialogEnabled[DLG_GUILD_HALL] != 0 && game->dialogs[DLG_GUILD_HALL].mode == 0; });
    }
    int HallPage() const { return game->dialogs[DLG_GUILD_HALL].mode; }
    bool AwaitPage(int page) { return Play([&] { return HallPage() == page; }); }
    // Buys a ticket from the guild hall menu's row (at y) and waits until it is in the bag.
    void BuyTicket(int rowY, const char* ticket) {
        const int before = BagCount(ticket);
        ClickIn(DLG_GUILD_HALL, 130, rowY);
        ClickIn(DLG_GUILD_HALL, 60, 300);  // "yes"

        EXPECT_EQ(HallPage(), 0);
        EXPECT_TRUE(Play([&] { return BagCount(ticket) == before + 1; })) << ticket;
    }
    void RightClick(int x, int y) {
        MouseTo(x, y);
        Host().mouse.SetButton(1, true);
        RunFrames(1);
        Host().mouse.SetButton(1, false);
        RunFrames(2);
    }
    void CloseByRightClick(int dialog) {
        const CDialogBox& box = game->dialogs[dialog];
        RightClick(box.x + 120, box.y + 40);
        EXPECT_EQ(game->dialogEnabled[dialog], 0);
    }
    // Where the bag shows the item: the middle of its picture.
    std::pair<int, int> BagPoint(const char* name) {
        const CDialogBox& bag = game->dialogs[DLG_INVENTORY];
        for (const CItem* item : game->bagItems) {
            if (!item || std::strcmp(item->name, name) != 0) continue;
            CSprite** slot = game->SpriteSlot(300 + item->sprite);
            if (!slot || !*slot) break;
            (*slot)->ComputeFrameRect(bag.x + 32 + item->bagX, bag.y + 44 + item->bagY, item->frame);
            const RECT& r = (*slot)->lastRect;
            return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
        ADD_FAILURE() << name << " is not in the bag";
        return {0, 0};
    }
    // Takes the item out of the bag and lets it go over the figure on the cell; then "Give" in
    // the menu that opens.
    void HandOver(const char* item, int cellX, int cellY) {
        game->OpenDialog(DLG_INVENTORY, 0, 0, 0, nullptr);
        RunFrames(2);
        const auto [fx, fy] = BagPoint(item);
        MouseTo(fx, fy);
        Host().mouse.SetButton(0, true);
        RunFrames(2);
        MouseTo(fx + 12, fy + 12);
        MouseTo(ScreenX(cellX), ScreenY(cellY));
        RunFrames(2);
        Host().mouse.SetButton(0, false);
        RunFrames(2);
        ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_NPC_ACTION] != 0 && game->dialogs[DLG_NPC_ACTION].mode == 1; }));
        ClickIn(DLG_NPC_ACTION, 50, 62);  // "Give"
        game->CloseDialog(DLG_INVENTORY);
    }
    // The guild notice of a kind comes up; its OK puts it away.
    void AcknowledgeNotice(int kind) {
        ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_GUILD_NOTICE] != 0; }));
        EXPECT_EQ(game->guildRequests[0].kind, kind);
        ClickIn(DLG_GUILD_NOTICE, 190, 300);
        EXPECT_EQ(game->dialogEnabled[DLG_GUILD_NOTICE], 0);
    }
    world::Character& Server(world::World& w) { return w.FindSessionMutable(kCharacter)->character; }
    // Numbers a founder needs, told to the client in a new profile.
    void MakeFounder() {
        gameServer.WithWorld([&](world::World& w) {
            Server(w).level = world::Rules().guildFoundLevel;
            Server(w).chr = world::Rules().guildFoundCharisma;
            Server(w).town = tools::kDemoTownName;
            w.ResendProfile(kCharacter);
        });
        ASSERT_TRUE(Play([&] { return game->level == world::Rules().guildFoundLevel && game->charisma == world::Rules().guildFoundCharisma; }));
    }
    // "Make a new guild", the name typed over what the field held, and Enter.
    int Found(const std::string& name) {
        ClickIn(DLG_GUILD_HALL, 130, 100);
        EXPECT_EQ(HallPage(), 1);
        for (int i = 0; i < 22; ++i) PressKey(VK_BACK);
        Type(name);
        PressKey(VK_RETURN);
        RunFrames(1);
        Play([&] { return HallPage() == 3 || HallPage() == 4; });
        return HallPage();
    }
    void Ok() {
        ClickIn(DLG_GUILD_HALL, 190, 300);
        EXPECT_EQ(HallPage(), 0);
    }
    void SetGold(int gold) {
        gameServer.WithWorld([&](world::World& w) {
            for (auto& item : Server(w).bag)
                if (item && item->name == "Gold") item->count = gold;
        });
    }
    // "Reserve the arena", then the arena's label; the page the answer shows.
    int Book(int arena) {
        ClickIn(DLG_GUILD_HALL, 130, 185);
        EXPECT_EQ(HallPage(), 13);
        const int column = arena % 2 ? 80 : 170, row = 206 + 20 * ((arena - 1) / 2);
        const size_t asked = RequestsOf(MSG_ARENA_BOOKING).size();
        ClickIn(DLG_GUILD_HALL, column, row);
        EXPECT_TRUE(Play([&] { return RequestsOf(MSG_ARENA_BOOKING).size() == asked + 1; }));
        Play([&] { return HallPage() != 18; });
        return HallPage();
    }
};

TEST_F(GuildTest, JoiningEmberwatchThroughItsMasterAndLeavingIt) {
    ASSERT_TRUE(EnterWorld());
    const world::DemoGuild& guild = world::DemoGuilds()[0];
    ASSERT_TRUE(OpenGuildHall());
    BuyTicket(141, world::kAdmissionTicket);
    CloseByRightClick(DLG_GUILD_HALL);
    const auto [px, py] = ServerCell();
    const uint16_t maren = gameServer.WithWorld([&](world::World& w) { return w.AddStandIn(guild.master, tools::kDemoTownName, px - 2, py); });
    ASSERT_NE(maren, 0);
    const world::Creature master = gameServer.WithWorld([&](world::World& w) { return *w.FindCreature(maren); });
    ASSERT_TRUE(Play([&] { return ViewCell(master.x, master.y).ownerType == 1; }));

    // Below the level she asks for, Maren refuses, says why, and the ticket stays in the bag.
    gameServer.WithWorld([&](world::World& w) { Server(w).level = guild.admitMinLevel - 1; });
    HandOver(world::kAdmissionTicket, master.x, master.y);
    AcknowledgeNotice(4);
    const std::string why = std::string(guild.name) + " takes members of level " + std::to_string(guild.admitMinLevel) + " and above.";
    ASSERT_TRUE(Play([&] { return LowerLineShows(why); })) << why;
    EXPECT_EQ(BagCount(world::kAdmissionTicket), 1);
    EXPECT_EQ(ServerBagCount(world::kAdmissionTicket), 1);
    EXPECT_EQ(game->guildRank, -1);

    gameServer.WithWorld([&](world::World& w) { Server(w).level = guild.admitMinLevel; });
    HandOver(world::kAdmissionTicket, master.x, master.y);
    AcknowledgeNotice(3);
    EXPECT_STREQ(game->guildName, guild.name);
    EXPECT_EQ(game->guildRank, world::Rules().guildMemberRank);
    EXPECT_EQ(ServerCharacter().guild, guild.name);
    // Her caption, under the cursor, asks the server for her guild: its master.
    MouseTo(ScreenX(master.x), ScreenY(master.y));
    ASSERT_TRUE(Play([&] {
        for (const auto& entry : game->guildNameCache)
            if (std::strcmp(entry.charName, guild.master) == 0) return std::strcmp(entry.guildName, guild.name) == 0 && entry.rank == 0;
        return false;
    }));

    // A secession ticket handed to her: she lets the player go.
    ASSERT_TRUE(OpenGuildHall());
    BuyTicket(161, world::kSecessionTicket);
    CloseByRightClick(DLG_GUILD_HALL);
    HandOver(world::kSecessionTicket, master.x, master.y);
    AcknowledgeNotice(5);
    EXPECT_EQ(game->guildName[0], 0);
    EXPECT_EQ(game->guildRank, -1);
    EXPECT_TRUE(ServerCharacter().guild.empty());
}

TEST_F(GuildTest, FoundingAGuildAfterANameThatExistsAndBreakingItUp) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(OpenGuildHall());
    MakeFounder();
    EXPECT_EQ(Found(world::DemoGuilds()[0].name), 4);
    EXPECT_STREQ(game->guildName, world::DemoGuilds()[0].name);  // the typed name stays
    EXPECT_EQ(game->guildRank, -1);
    Ok();

    EXPECT_EQ(Found("Iron Hand"), 3);
    EXPECT_EQ(game->guildRank, 0);
    EXPECT_STREQ(game->guildName, "Iron Hand");
    EXPECT_EQ(ServerCharacter().guild, "Iron_Hand");
    EXPECT_EQ(ServerCharacter().guildRank, 0);
    Ok();

    ClickIn(DLG_GUILD_HALL, 130, 120);  // "Break up your guild"
    EXPECT_EQ(HallPage(), 5);
    ClickIn(DLG_GUILD_HALL, 60, 300);
    ASSERT_TRUE(AwaitPage(7));
    EXPECT_EQ(game->guildName[0], 0);
    EXPECT_EQ(game->guildRank, -1);
    EXPECT_TRUE(ServerCharacter().guild.empty());
    EXPECT_EQ(gameServer.WithWorld([](world::World& w) { return w.FindGuildByName("Iron_Hand"); }), nullptr);
    Ok();
    CloseByRightClick(DLG_GUILD_HALL);
}

TEST_F(GuildTest, ArenasRefusedForEachReasonTheHallShowsAndOneBooked) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(OpenGuildHall());
    MakeFounder();
    ASSERT_EQ(Found("Arena_Folk"), 3);
    Ok();
    SetGold(world::Rules().arenaPrice - 1);
    EXPECT_EQ(Book(2), 17);  // too little gold
    EXPECT_EQ(game->arenaRequest, 0);
    // The page says the booking failed; the line says why.
    EXPECT_TRUE(Play([&] { return LowerLineShows("Booking an arena costs " + std::to_string(world::Rules().arenaPrice) + " gold."); }));
    Ok();
    SetGold(world::Rules().arenaPrice + 5);
    EXPECT_EQ(Book(1), 21);  // an odd arena on an even day
    Ok();
    EXPECT_EQ(Book(world::DemoGuilds()[0].arena), 16);  // Emberwatch's
    Ok();
    EXPECT_EQ(Book(2), 14);
    EXPECT_EQ(game->arenaReservation, 2);
    EXPECT_EQ(ServerBagCount("Gold"), 5);
    Ok();

    // The arena row now gives the entrance tickets, once.
    ClickIn(DLG_GUILD_HALL, 130, 185);
    ASSERT_TRUE(Play([&] { return BagCount(world::kArenaTicket) == world::Rules().arenaTickets; }));
    EXPECT_EQ(HallPage(), 0);
    ASSERT_TRUE(Play([&] { return game->arenaReservation == -2; }));
    EXPECT_EQ(RequestsOf(MSG_COMMAND, CMD_ARENA_TICKETS).size(), 1u);
    // Its tickets taken, the row is grey and does nothing.
    ClickIn(DLG_GUILD_HALL, 130, 185);
    EXPECT_EQ(HallPage(), 0);
    CloseByRightClick(DLG_GUILD_HALL);
}

}  // namespace
