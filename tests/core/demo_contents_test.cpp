// The demo data set's content files read back by the client's readers.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include "core/item.h"
#include "core/game_monitor.h"
#include "demo_data.h"
#include "kit/game_fixture.h"
#include "platform/msg.h"

namespace {

using DemoContentsTest = qvtest::GameTest;

TEST_F(DemoContentsTest, EveryContentFileReads) {
    std::string error;
    // The whole data set has to be written into the current directory before any reader runs. The
    // default login record supplies the address, port and mode expected further down.
    ASSERT_TRUE(tools::WriteDemoData(".", tools::LoginConfigRecord{}, &error)) << error;
    CGame& g = MakeGame();
    EXPECT_EQ(g.ReadBuildItemConfig(), 1);
    EXPECT_EQ(g.ReadItemNameConfig(), 1);
    EXPECT_EQ(g.ReadMagicConfig(), 1);
    EXPECT_EQ(g.ReadSkillConfig(), 1);
    EXPECT_EQ(g.ReadForbiddenNameList(), 1);
    EXPECT_EQ(g.ReadChatWordList(), 1);
    g.ReadGameMessageList();
    EXPECT_NE(g.gameMessages[91], nullptr);
    EXPECT_EQ(g.gameMonitor->StartsWithWord("GMx"), 1);
    for (int page : tools::DemoTextPageNumbers()) {
        // Above 0 rules out both a missing page (-1) and an empty one (0).
        EXPECT_GT(g.LoadNpcTalkDlgContents(page), 0) << page;
    }
    EXPECT_EQ(g.ReadLoginConfig(), 1);
    EXPECT_STREQ(g.loginServerAddress, "127.0.0.1");
    EXPECT_EQ(g.loginServerPort, 2848);
    EXPECT_EQ(g.gameServerMode, 1);
    EXPECT_GT(std::filesystem::file_size("FONTS/NotoSans-Regular.ttf"), 10000u);
    for (int shop : {1, 2}) {
        g.LoadShopContents(shop);
        // Looks only at the last good, since goods fill the table from index 0 in file order.
        EXPECT_NE(g.shopItems[tools::DemoShopGoods(shop).size() - 1], nullptr) << shop;
    }
}

TEST(DemoContents, EveryNamedItemHasADisplayName) {
    std::set<std::string> named;
    for (const auto& n : tools::DemoItemNames()) {
        // The item name reader cuts at 20 and 34 characters, so a longer name would be loaded
        // shortened and no longer match.
        EXPECT_LE(n.internalName.size(), 20u);
        EXPECT_LE(n.displayName.size(), 34u);
        // insert reports false for a name already present, so a duplicate fails here.
        EXPECT_TRUE(named.insert(n.internalName).second) << n.internalName;
    }
    for (int shop : {1, 2}) {
        for (const auto& good : tools::DemoShopGoods(shop)) EXPECT_TRUE(named.count(good.name)) << good.name;
    }
    for (const auto& r : tools::DemoRecipes()) {
        EXPECT_TRUE(named.count(r.name)) << r.name;
        for (const auto& part : r.ingredients) {
            // Ingredient slots with count 0 are unused and need no display name.
            if (part.second > 0) {
                EXPECT_TRUE(named.count(part.first)) << part.first;
            }
        }
    }
}

}  // namespace
