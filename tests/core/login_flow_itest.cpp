// The log-in and enter-world flow over loopback: the client's real connections, the window
// procedure and the message queue against the test login and game servers.
#include <cstring>
#include <string>
#include "conn_fixture.h"
#include "core/char_info.h"
#include "core/entry.h"
#include "core/message_ids.h"
#include "core/xsocket.h"
#include "host/messages.h"
#include "host/window.h"
#include "kit/message_pump.h"
#include "peer/game_server.h"
#include "peer/login_server.h"
#include "peer/world/world_store.h"

namespace {

// Drives the client's log-in and enter-world steps against a login server and a game server
// running in the test. A test starts the servers, parks a request on a new login connection and
// pumps window messages until the game reaches the expected mode or drops the connection. The
// socket events travel through the message queue to MainWindowProc, so nothing moves on the
// client's side unless messages are pumped. The game object carries names, passwords and modes
// from one request to the next, which lets a test chain several requests.
class LoginFlowTest : public ConnGameTest {
protected:
    // The account on the server and the one in the game object match, so a plain log-in succeeds
    // unless a test changes a field. The login port is still open here, as it is known only once
    // StartServers has run.
    void SetUp() override {
        ConnGameTest::SetUp();
        host::SetWindowProc(MainWindowProc);
        login.AddAccount("demo", "secret1");
        peer::LoginCharacter hero;
        hero.name = "Hero";
        hero.level = 12;
        hero.mapName = "centrevale";
        login.AddCharacter("demo", hero);
        gameServer.SetLoginServer(&login);
        std::strcpy(game->loginServerAddress, "127.0.0.1");
        std::strcpy(game->accountName, "demo");
        std::strcpy(game->accountPassword, "secret1");
        std::strcpy(game->worldName, "WS1");
    }

    // The order matters: the game server has to be listening before its port can be given to the
    // login server, which hands that port to the client. The login server's own port is read after
    // its start for the same reason.
    bool StartServers() {
        if (!gameServer.Start()) return false;
        login.SetGameServer("127.0.0.1", gameServer.Port());
        if (!login.Start()) return false;
        game->loginServerPort = login.Port();
        return true;
    }

    // What a pre-game screen does to send a login-server request.
    void ParkLoginRequest(uint32_t msgId, uint16_t arg = 0) {
        // The pointer is overwritten without a delete, so the previous login connection must be
        // gone before this is called. That is why the tests wait for a state in which the request
        // has been answered.
        game->loginSocket = new XSocket(host::MainWindow());
        game->loginSocket->Connect(game->loginServerAddress, game->loginServerPort, WM_USER_LOGSOCKETEVENT);
        game->loginSocket->AllocateBuffers();
        game->SetGameMode(MODE_CONNECTING);
        // Nothing is sent here. The request waits in these two fields until the connect event is
        // dispatched, and that happens only inside PumpUntil, so setting them after Connect is
        // early enough.
        game->pendingLoginRequest = msgId;
        game->loginRequestArg = arg;
    }

    // Counting the dispatched messages gives the refused-connection case something to wait for,
    // since neither its mode nor its socket changes in the end.
    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
        return kit::PumpMessagesUntil(done, [this](const MSG& m) {
            ++messagesHandled;
            host::DispatchMessage(&m);
        }, timeoutMs);
    }

    void EveryRequestInTurn(bool fromSave);

    // Members are destroyed in reverse order: the game server goes before the login server it
    // holds a pointer to, and both go before socketHost.
    kit::SocketTestHost socketHost;
    peer::LoginServer login;
    peer::GameServer gameServer;
    int messagesHandled = 0;
};

TEST_F(LoginFlowTest, LogsInReceivesTheListAndReachesTheEnterWorldReply) {
    ASSERT_TRUE(StartServers());
    ParkLoginRequest(MSG_LOGIN);
    // Waiting for the mode alone would not be enough, because the next ParkLoginRequest needs the
    // login connection to be gone.
    ASSERT_TRUE(PumpUntil([&] { return game->gameMode == MODE_SELECT_CHARACTER && !game->loginSocket; }));
    EXPECT_EQ(game->charCount, 1);
    ASSERT_NE(game->charSlots[0], nullptr);
    EXPECT_STREQ(game->charSlots[0]->name, "Hero");
    EXPECT_EQ(game->charSlots[0]->level, 12);
    EXPECT_STREQ(game->charSlots[0]->mapName, "centrevale");
    // The login request crossed the wire scrambled.
    ASSERT_EQ(login.Requests().size(), 1u);
    EXPECT_NE(login.Requests()[0].key, 0);

    // Enter the game with the selected character, as the select screen does.
    std::strcpy(game->playerName, game->charSlots[0]->name);
    std::strcpy(game->mapName, game->charSlots[0]->mapName);
    game->level = game->charSlots[0]->level;
    ParkLoginRequest(MSG_ENTER_GAME, LOGREQ_ENTER_GAME);
    ASSERT_TRUE(PumpUntil([&] { return game->gameMode == MODE_WAITING_RESPONSE; }));
    EXPECT_EQ(game->loginSocket, nullptr);
    ASSERT_NE(game->gameSocket, nullptr);
    EXPECT_EQ(game->gameSocket->port, gameServer.Port());
    // The client's mode says only that it has moved on; the server receives the map-entry request
    // in its own time, so the test waits for it before reading the list.
    ASSERT_TRUE(gameServer.WaitForRequest(MSG_MAP_ENTRY_REQUEST, 5000));
    const auto requests = gameServer.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].msgId, MSG_ENTER_WORLD);
    EXPECT_NE(requests[0].key, 0);
    EXPECT_EQ(requests[1].msgId, MSG_MAP_ENTRY_REQUEST);
    // The map-entry request carries the values the login server handed over.
    EXPECT_EQ(std::vector<uint8_t>(requests[1].payload.begin() + 37, requests[1].payload.end()),
              std::vector<uint8_t>(requests[0].payload.begin() + 37, requests[0].payload.end()));
    // The name starts at offset 6, behind the message head, and is read up to its first zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(requests[0].payload.data()) + 6), "Hero");
}

// Three requests run on one game object. ParkLoginRequest sets MODE_CONNECTING each time, so a
// MODE_LOGIN_REPLY left by the request before cannot end the next wait too early.
TEST_F(LoginFlowTest, RefusalsComeBackAsTheirReplyCodes) {
    ASSERT_TRUE(StartServers());
    std::strcpy(game->accountPassword, "wrong");
    ParkLoginRequest(MSG_LOGIN);
    ASSERT_TRUE(PumpUntil([&] { return game->gameMode == MODE_LOGIN_REPLY; }));
    EXPECT_STREQ(game->logResponseCode, "11");

    // A full game server rejects the enter-world request.
    std::strcpy(game->accountPassword, "secret1");
    std::strcpy(game->playerName, "Hero");
    gameServer.SetFull(true);
    ParkLoginRequest(MSG_ENTER_GAME, LOGREQ_ENTER_GAME);
    ASSERT_TRUE(PumpUntil([&] { return game->gameMode == MODE_LOGIN_REPLY; }));
    EXPECT_STREQ(game->logResponseCode, "3J");

    // A character that is in use asks first; the override enters all the same.
    gameServer.SetFull(false);
    login.SetCharacterInUse("Hero", true);
    ParkLoginRequest(MSG_ENTER_GAME, LOGREQ_ENTER_GAME);
    ASSERT_TRUE(PumpUntil([&] { return game->gameMode == MODE_CHARACTER_IN_USE; }));
    // The message id is the same as before; only the argument tells the login server to go past
    // the in-use check.
    ParkLoginRequest(MSG_ENTER_GAME, LOGREQ_ENTER_GAME_OVERRIDE);
    ASSERT_TRUE(PumpUntil([&] { return game->gameMode == MODE_WAITING_RESPONSE; }));
}

// Every request in turn, each answered as the client expects. fromSave: before each, the login
// server keeps only the stretched hashes of the passwords, as after a restart from its save file,
// so each request's password is checked against the hash.
void LoginFlowTest::EveryRequestInTurn(bool fromSave) {
    // A failed ASSERT returns from this function only, and it needs a void function. The tests
    // call it as their last statement, so nothing runs on after a failure.
    ASSERT_TRUE(StartServers());
    // fill changes just the fields that differ from the step before; everything else carries over,
    // so the steps cannot be reordered or run alone.
    struct Step {
        const char* name;
        std::function<void(CGame&)> fill;
        uint32_t msgId;
        uint16_t arg;
        const char* code;  // null: the character screen
    };
    // The six stats add up to 70 with a first stat of 12 (12 + 36 + 22). With 20 they add up to
    // 78, and the server answers 28. The inner lambda copies its captures because it runs after
    // this call has returned.
    auto newCharacter = [](const char* name, int8_t firstStat) {
        return [=](CGame& g) {
            std::strcpy(g.playerName, name);
            g.newCharGender = 2;
            g.newCharSkin = 1;
            const int8_t stats[6] = {firstStat, 12, 12, 12, 11, 11};
            std::memcpy(g.newCharStats, stats, 6);
        };
    };
    // The new account gets the password "secret1" from SetUp. The only character it ever gains is
    // Lina; when the deletion runs, playerName still holds "Mira", so it is the argument 1 that
    // picks Lina. The later enter-game step then asks for a name that no longer exists.
    const Step steps[] = {
        {"new account", [](CGame& g) { std::strcpy(g.accountName, "newbie"); }, MSG_CREATE_ACCOUNT, 0, "54"},
        {"account exists", [](CGame&) {}, MSG_CREATE_ACCOUNT, 0, "06"},
        {"no such account", [](CGame& g) { std::strcpy(g.accountName, "nobody"); }, MSG_LOGIN, 0, "12"},
        {"new character", [&](CGame& g) { std::strcpy(g.accountName, "newbie"); newCharacter("Lina", 12)(g); },
         MSG_CREATE_CHARACTER, 0, "47"},
        {"character exists", newCharacter("Hero", 12), MSG_CREATE_CHARACTER, 0, "29"},
        {"stats out of range", newCharacter("Mira", 20), MSG_CREATE_CHARACTER, 0, "28"},
        {"log in with it", [](CGame&) {}, MSG_LOGIN, 0, nullptr},
        {"delete it", [](CGame&) {}, MSG_DELETE_CHARACTER, 1, "3A"},
        {"password mismatch",
         [](CGame& g) {
             // The two differ, which gives 6C. The next step changes only the confirmation to
             // "next1" and succeeds; accountPassword stays "secret1", so the log-in after it is
             // refused with 11.
             std::strcpy(g.newPassword, "next1");
             std::strcpy(g.newPasswordConfirm, "next2");
         },
         MSG_CHANGE_PASSWORD, 0, "6C"},
        {"password changed", [](CGame& g) { std::strcpy(g.newPasswordConfirm, "next1"); }, MSG_CHANGE_PASSWORD, 0,
         "6B"},
        {"old password refused", [](CGame&) {}, MSG_LOGIN, 0, "11"},
        {"new password taken", [](CGame& g) { std::strcpy(g.accountPassword, "next1"); }, MSG_LOGIN, 0, nullptr},
        {"no such character", [](CGame& g) { std::strcpy(g.playerName, "Lina"); }, MSG_ENTER_GAME,
         LOGREQ_ENTER_GAME, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // This is repeated before each step because creating an account or changing a password can
        // put plain text back. Salt and hash stay in the copied accounts.
        if (fromSave) {
            std::vector<peer::LoginAccount> accounts = login.Accounts();
            for (peer::LoginAccount& a : accounts) a.password.clear();
            login.RestoreAccounts(accounts);
        }
        step.fill(*game);
        // A code left by the step before could otherwise pass for this step's answer.
        std::memset(game->logResponseCode, 0, sizeof game->logResponseCode);
        ParkLoginRequest(step.msgId, step.arg);
        // The steps end in different modes, but each answer drops the login connection, so that is
        // the common sign that one is finished.
        ASSERT_TRUE(PumpUntil([&] { return !game->loginSocket; }));
        // This step has a null code too, so it must be told apart before null is taken to mean the
        // character screen.
        if (step.msgId == MSG_ENTER_GAME) {
            EXPECT_EQ(game->gameMode, MODE_NOTICE);
            EXPECT_STREQ(game->logResponseCode, "Not existing character!");
        } else if (step.code) {
            EXPECT_EQ(game->gameMode, MODE_LOGIN_REPLY);
            EXPECT_STREQ(game->logResponseCode, step.code);
        } else {
            EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
        }
    }
    // The account's list after the deletion is empty again.
    peer::LoginAccount account;
    ASSERT_TRUE(login.FindAccount("newbie", &account));
    EXPECT_TRUE(account.characters.empty());
    // In the run from the save the plain password was cleared before the last step, so there only
    // the salted hash can be compared.
    if (!fromSave) {
        EXPECT_EQ(account.password, "next1");
    }
    EXPECT_EQ(world::PasswordHash(account.passwordSalt, "next1"), account.passwordHash);
    EXPECT_EQ(game->charCount, 0);
}

TEST_F(LoginFlowTest, EveryLoginRequestGetsItsRealReply) { EveryRequestInTurn(false); }

TEST_F(LoginFlowTest, EveryLoginRequestGetsItsRealReplyWithSavedPasswords) { EveryRequestInTurn(true); }

TEST_F(LoginFlowTest, EveryServerFaultEndsInADefinedState) {
    // An expectedMode of -100 leaves the mode unchecked. socketGone says whether the game has
    // dropped its login connection by the end.
    struct Fault {
        peer::Misbehaviour mode;
        const char* name;
        int8_t expectedMode;
        bool socketGone;
    };
    const Fault faults[] = {
        {peer::Misbehaviour::SplitEveryByte, "split", MODE_SELECT_CHARACTER, true},
        {peer::Misbehaviour::MaxFrame, "30,003-byte frame", MODE_SELECT_CHARACTER, true},
        {peer::Misbehaviour::EmptyFrame, "3-byte frame", MODE_CONNECTED_WAITING, true},
        {peer::Misbehaviour::HeadTooShort, "head below 3", MODE_CONNECTION_LOST, true},
        {peer::Misbehaviour::HeadTooLong, "head above 30,003", MODE_CONNECTION_LOST, true},
        {peer::Misbehaviour::EarlyClose, "early close", MODE_CONNECTION_LOST, true},
        {peer::Misbehaviour::Silence, "silence", MODE_CONNECTION_LOST, true},
        {peer::Misbehaviour::Garbage, "garbage", -100, true},
        {peer::Misbehaviour::Refuse, "refused", MODE_CONNECTING, false},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        // Each fault gets a server of its own, so neither the misbehaviour nor its recorded bytes
        // reach the next one. The fixture's login server is not started in this test.
        auto server = std::make_unique<peer::LoginServer>();
        server->AddAccount("demo", "secret1");
        server->Framing().SetMisbehaviour(f.mode);
        server->Framing().SetSplitPauseMicroseconds(0);
        ASSERT_TRUE(server->Start());
        game->loginServerPort = server->Port();
        ParkLoginRequest(MSG_LOGIN);
        messagesHandled = 0;
        if (f.mode == peer::Misbehaviour::Refuse) {
            // Each refused attempt is followed by a new one until the connecting screen gives up.
            PumpUntil([&] { return messagesHandled >= 6; });
        } else {
            // The exchange; a server that answers nothing usable then goes away, which ends the wait.
            const bool mayHang = f.mode == peer::Misbehaviour::Silence || f.mode == peer::Misbehaviour::Garbage;
            // A log-in request is 59 bytes on the wire, 3 of head and 56 of payload. Once they
            // have arrived, a silent or garbage-sending server has the whole request and there is
            // nothing more to wait for.
            PumpUntil([&] { return !game->loginSocket || (mayHang && server->Framing().BytesReceived() >= 59); });
            server->Stop();
            PumpUntil([&] { return !game->loginSocket; });
        }
        if (f.expectedMode != -100) {
            EXPECT_EQ(game->gameMode, f.expectedMode);
        }
        EXPECT_EQ(game->loginSocket == nullptr, f.socketGone);
        server.reset();
        // After refusals the client still holds a connection that is trying again; in the other
        // cases this deletes null.
        delete game->loginSocket;
        game->loginSocket = nullptr;
        // Socket events still queued for this round must not be dispatched to the next round's
        // connection.
        host::ClearMessages();
    }
}

}  // namespace
