// Accounts made over loopback while the save file is attached, written and read back again and
// again: each logs in the moment it is made, and every one comes back from the file after a restart.
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "kit/temp_dir.h"
#include "peer/demo_save.h"
#include "peer/game_server.h"
#include "peer/login_server.h"
#include "peer/raw_client.h"
#include "peer/world/world_protocol.h"

namespace {

constexpr int kMakers = 8;
constexpr int kAccountsEach = 15;
constexpr int kWaitMs = 30000;

class LoginSave : public qvtest::TempDirTest {};

std::string Name(int maker, int i) { return "m" + std::to_string(maker) + "a" + std::to_string(i); }
std::string Password(int maker, int i) { return "pw" + std::to_string(maker * 100 + i); }

// The sub-type of the reply to one request on a connection of its own (0: no reply).
uint16_t Ask(uint16_t port, std::vector<uint8_t> request, uint8_t key) {
    peer::RawClient client;
    if (!client.Connect(port) || !client.Send(request, key)) return 0;
    const std::vector<uint8_t> reply = client.Read(kWaitMs);
    return reply.empty() ? 0 : CMessageReader(reply.data(), static_cast<int>(reply.size())).Command();
}

std::vector<uint8_t> CreateAccount(const std::string& name, const std::string& password) {
    world::MessageBuilder m(MSG_CREATE_ACCOUNT, 0);
    m.Text(name, 10).Text(password, 10).Text(name + "@example.org", 50);
    return m.Text("", 264 - 76).Take();
}

std::vector<uint8_t> LogIn(const std::string& name, const std::string& password) {
    world::MessageBuilder m(MSG_LOGIN, 0);
    return m.Text(name, 10).Text(password, 10).Text("WS1", 30).Take();
}

// The login and game servers on the save file, started as the demo starts them.
struct SavedServers {
    peer::LoginServer login;
    peer::GameServer game;
    peer::DemoSave save;
    explicit SavedServers(const std::string& path) : save(path) { game.EnableWorld(1, false); }
    bool Start(std::string* message) {
        if (!save.Load(login, message)) return false;
        save.Attach(login, game);
        return login.Start();
    }
};

TEST_F(LoginSave, AccountsLogInTheMomentTheyAreMadeAndComeBackFromTheFile) {
    const std::string path = Dir() + "/world.save";
    {
        SavedServers servers(path);
        peer::LoginServer& login = servers.login;
        peer::DemoSave& save = servers.save;
        login.AddAccount("demo", "quorvalen");
        std::string message;
        ASSERT_TRUE(servers.Start(&message)) << message;
        // Save rounds run all the while, as the servers' loop runs them, and the file is read
        // back in meanwhile: what it holds replaces the accounts of the same names, and an account
        // made since it was written stays.
        std::atomic<bool> making{true};
        std::thread rounds([&] {
            while (making) {
                std::string error;
                EXPECT_TRUE(save.Write(&error)) << error;
            }
        });
        std::thread restores([&] {
            while (making) {
                std::string error;
                EXPECT_TRUE(save.Load(login, &error)) << error;
            }
        });
        std::vector<std::vector<uint16_t>> created(kMakers), loggedIn(kMakers);
        std::vector<std::thread> makers;
        for (int m = 0; m < kMakers; ++m) {
            makers.emplace_back([&, m] {
                for (int i = 0; i < kAccountsEach; ++i) {
                    created[m].push_back(Ask(login.Port(), CreateAccount(Name(m, i), Password(m, i)), 0));
                    loggedIn[m].push_back(Ask(login.Port(), LogIn(Name(m, i), Password(m, i)), 0));
                }
            });
        }
        for (std::thread& t : makers) t.join();
        making = false;
        rounds.join();
        restores.join();
        for (int m = 0; m < kMakers; ++m) {
            for (int i = 0; i < kAccountsEach; ++i) {
                SCOPED_TRACE(Name(m, i));
                EXPECT_EQ(created[m][i], LOGRES_ACCOUNT_CREATED);
                EXPECT_EQ(loggedIn[m][i], LOGRES_CHARACTER_LIST);
            }
        }
    }

    // After a restart the accounts are read from the file and their passwords checked by hash.
    SavedServers servers(path);
    peer::LoginServer& login = servers.login;
    std::string message;
    ASSERT_TRUE(servers.Start(&message)) << message;
    EXPECT_EQ(login.Accounts().size(), static_cast<size_t>(kMakers * kAccountsEach + 1));
    EXPECT_EQ(Ask(login.Port(), LogIn("demo", "quorvalen"), 0), LOGRES_CHARACTER_LIST);
    for (int m = 0; m < kMakers; ++m) {
        for (int i = 0; i < kAccountsEach; ++i) {
            SCOPED_TRACE(Name(m, i));
            EXPECT_EQ(Ask(login.Port(), LogIn(Name(m, i), Password(m, i)), 0), LOGRES_CHARACTER_LIST);
        }
    }
}

TEST_F(LoginSave, AnAccountChangeThatCannotBeSavedSaysSo) {
    SavedServers servers(Dir() + "/no-such-folder/world.save");
    std::string message;
    ASSERT_TRUE(servers.Start(&message)) << message;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ask(servers.login.Port(), CreateAccount("newcomer", "secret1"), 0), LOGRES_ACCOUNT_CREATED);
    EXPECT_TRUE(servers.login.WaitForHandled(1, kWaitMs));  // the save after the change has run
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("qv_test_servers: "), std::string::npos) << said;
    EXPECT_NE(said.find("no-such-folder"), std::string::npos) << said;
}

}  // namespace
