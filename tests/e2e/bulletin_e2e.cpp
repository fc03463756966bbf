// What the server tells everyone, with the whole client: the news text after the first map entry,
// a line of the server in the event lines, and the shutdown notice in its two stages with the
// forced logout that follows the second.
#include "world_fixture.h"
#include "world/notify_ids.h"

namespace {

using namespace e2e;

class BulletinTest : public WorldTest {};

TEST_F(BulletinTest, NewsServerLinesAndTheShutdownNotice) {
    gameServer.WithWorld([](world::World& w) { w.SetNews("The bridge to the east is open again."); });
    ASSERT_TRUE(EnterWorld());
    // The news comes with its text, which the client keeps and shows.
    ASSERT_TRUE(Play([&] { return SentCount(MSG_NEWS_TEXT, MSGTYPE_REJECT) == 1 && game->dialogEnabled[DLG_TEXT] != 0; }));

    gameServer.WithWorld([](world::World& w) { w.Announce("The market opens at dawn"); });
    ASSERT_TRUE(Play([&] { return LowerLineShows("The market opens at dawn"); }));

    gameServer.WithWorld([](world::World& w) { w.AnnounceShutdown(1); });
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_SHUTDOWN_NOTICE] != 0; }));
    EXPECT_EQ(game->dialogs[DLG_SHUTDOWN_NOTICE].mode, 1);
    gameServer.WithWorld([](world::World& w) { w.AnnounceShutdown(2); });
    ASSERT_TRUE(Play([&] { return game->dialogs[DLG_SHUTDOWN_NOTICE].mode == 2; }));
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_SERVER_SHUTDOWN), 2);
    // Once it has started the player is logged out, counted down by the client.
    ASSERT_TRUE(Play([&] { return game->forcedLogout == 1; }));
    EXPECT_GE(game->logoutCountdown, 0);
}

}  // namespace
