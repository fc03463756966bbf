/*
 * Launch brings up the two in-process servers, writes the data set and goes through the client's
 * start-up. From then on the helpers move the client by Turn, which runs one pass of its message
 * loop. RunUntil is the loop behind the mode and server waits, while Settle handles messages alone
 * and compares the byte counts of sockets_ with those of the servers. Input helpers hand their
 * input to the host, then run frames or drain messages so the client has had a chance to act on
 * it. TearDown undoes as much as the flags say was begun.
 */
#include "kit/client_harness.h"
#include <chrono>
#include <cstdio>
#include "core/entry.h"
#include "demo_data.h"
#include "kit/shared_demo.h"
#include "host/backend.h"
#include "host/clock.h"
#include "host/instance_lock.h"
#include "host/messages.h"
#include "host/random.h"
#include "host/window.h"
#include "kit/key_input.h"
#include "platform/dinput.h"
#include "sprite_pack_writer.h"

namespace kit {

void ClientTest::SetUp() {
    GameTest::SetUp();
    login.AddAccount(kAccount, kPassword);
    peer::LoginCharacter hero;
    hero.name = kCharacter;
    hero.level = 3;
    login.AddCharacter(kAccount, hero);
    gameServer.SetLoginServer(&login);
    // Installed before Launch so that the client's traffic is counted from its first byte; Settle
    // compares totals and would misjudge if some were missed.
    host::SetSocketProvider(&sockets_);
}

void ClientTest::TearDown() {
    // A launch that failed before the client was made leaves the flag false, so a lock this test
    // never took is not released here.
    if (clientStarted_) {
        // The program's exit: the destroyed window stops the timer and shuts the game down.
        if (host::IsWindowAlive()) host::DestroyWindow(g_mainWindow);
        StopSecondTimer();
        host::ReleaseInstanceLock();
        clientStarted_ = false;
    }
    login.Stop();
    gameServer.Stop();
    // The host was given a pointer to a member of this fixture, so it must let go before the
    // fixture is destroyed.
    host::SetSocketProvider(nullptr);
    GameTest::TearDown();
}

bool ClientTest::Launch(const char* commandLine) {
    // The flag is set only once both servers run, and a later Launch then keeps them and their
    // ports.
    if (!serversStarted_) {
        // The game server goes first because its port, which the login server has to be told, is
        // asked for only after it has started.
        if (!gameServer.Start()) {
            ADD_FAILURE() << "the game server did not start";
            return false;
        }
        login.SetGameServer("127.0.0.1", gameServer.Port());
        if (!login.Start()) {
            ADD_FAILURE() << "the login server did not start";
            return false;
        }
        serversStarted_ = true;
    }
    tools::LoginConfigRecord config;
    config.address = loginAddressInConfig;
    // A test can name another port, for example one where nobody listens, without touching the
    // login server itself.
    config.port = loginPortInConfig ? loginPortInConfig : login.Port();
    std::string error;
    if (!WriteSharedDemoData(".", config, demoSprites, &error)) {
        ADD_FAILURE() << "demo data: " << error;
        return false;
    }
    // The entry's steps, with a fixed seed so that random looks repeat.
    if (host::AcquireInstanceLock(INSTANCE_LOCK_NAME) != host::LockResult::Taken) {
        ADD_FAILURE() << "the instance lock is taken";
        return false;
    }
    host::srand(1);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(0x400000));
    MakeGame();
    // With the fixed instance value 0x400000 the name comes out as "Client-I4194304".
    std::snprintf(g_className, sizeof g_className, "Client-I%d", static_cast<int>(reinterpret_cast<intptr_t>(instance)));
    // Set before the window is attempted, so that TearDown still releases the lock and stops the
    // timer when one of the steps below fails.
    clientStarted_ = true;
    if (!RegisterMainWindowClass(instance) || !CreateMainWindow(instance)) {
        ADD_FAILURE() << "no main window";
        return false;
    }
    InitApplication(commandLine);
    // Any message box recorded by now counts as a failed start, and the text of the first one is
    // reported.
    if (!Host().MessageBoxes().empty()) {
        ADD_FAILURE() << "start-up failed: " << Host().MessageBoxes()[0].text;
        return false;
    }
    return true;
}

bool ClientTest::Turn(uint32_t frameMs) {
    struct Hooks : LoopTurnHooks {
        uint32_t frameMs = 0;
        // Stays false when the turn only handled a message, which is how callers count frames
        // rather than turns.
        bool frameRan = false;
        void BeforeFrame() override {
            host::AdvanceClock(frameMs);
            frameRan = true;
        }
        // The loop would wait for a message; it waits briefly instead so that limits still apply.
        void WaitForMessage() override { host::ActiveBackend().WaitEvents(1); }
    } hooks;
    hooks.frameMs = frameMs;
    RunMessageLoopTurn(&hooks);
    return hooks.frameRan;
}

// Each pass asks the servers first, then compares bytes, then looks for a waiting message. Only a
// pass in which all three find nothing left to do returns true, since handling a message can cause
// new traffic.
bool ClientTest::Settle(int wallMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wallMs);
    std::vector<peer::PeerServer*> servers{&login.Framing(), &gameServer.Framing()};
    servers.insert(servers.end(), settleAlsoOn_.begin(), settleAlsoOn_.end());
    for (;;) {
        if (!host::IsWindowAlive()) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        bool unread = false;
        for (peer::PeerServer* server : servers) {
            if (!server->WaitForIdle(sockets_.SentTo(server->Port()), static_cast<int>(left.count()))) return false;
            // Only connections still open count on the client's side, so bytes left unread on a
            // closed one cannot hold up the wait. If a server wrote 120 bytes and the client has
            // read 80, the pass is not settled.
            if (sockets_.ReceivedOnOpen(server->Port()) < server->BytesWrittenToOpen()) unread = true;
        }
        MSG msg;
        if (host::PeekMessage(&msg, false)) {
            // Dispatching may send more; the servers are asked again.
            RunMessageLoopTurn();
        } else if (unread) {
            // Bytes are still on their way but no message has announced them yet, so this sleeps
            // briefly instead of spinning.
            host::ActiveBackend().WaitEvents(1);
        } else {
            return true;
        }
    }
}

bool ClientTest::RunUntil(const std::function<bool()>& done, RunLimits limits) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.wallMs);
    int frames = 0;
    // The condition is asked before the limits, so one that already holds succeeds without a
    // frame, and one met by the last permitted frame still counts. Turns without a frame do not
    // use up maxFrames; the wall limit bounds those.
    while (!done()) {
        if (frames >= limits.maxFrames || std::chrono::steady_clock::now() >= deadline) return false;
        if (!host::IsWindowAlive()) return false;
        if (Turn(limits.frameMs)) {
            ++frames;
            // Waiting for a server: let real time pass until something arrives.
            if (limits.frameMs == 0 && host::PendingMessageCount() == 0) host::ActiveBackend().WaitEvents(1);
        }
    }
    return true;
}

bool ClientTest::RunUntilMode(int8_t mode, int maxFrames) {
    // The default 2000 frames cover 32 seconds on the manual clock, but the run also ends after 5
    // seconds of real time.
    return RunUntil([&] { return game->gameMode == mode; }, RunLimits{maxFrames, 16, 5000});
}

bool ClientTest::AwaitServer(const std::function<bool()>& done, int wallMs) {
    // The frame limit is set so high that in practice wallMs ends the wait.
    return RunUntil(done, RunLimits{1 << 30, 0, wallMs});
}

bool ClientTest::AwaitMode(int8_t mode, int wallMs) {
    return AwaitServer([&] { return game->gameMode == mode; }, wallMs);
}

void ClientTest::RunFrames(int n, uint32_t frameMs) {
    // All n frames, however slow the machine: a test that checks what n frames did must not see
    // fewer. The limit only stops a client that no longer draws frames at all.
    constexpr int kLimitMs = 60000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
    for (int frames = 0; frames < n && host::IsWindowAlive();) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "only " << frames << " of " << n << " frames ran in " << kLimitMs / 1000 << " s";
            return;
        }
        if (Turn(frameMs)) ++frames;
    }
}

void ClientTest::DrainMessages() {
    // A step of 0 keeps the clock still should a turn run a frame after all. The cap ends the loop
    // if handlers keep posting new messages.
    for (int i = 0; i < 10000 && host::PendingMessageCount() > 0 && host::IsWindowAlive(); ++i) Turn(0);
}

void ClientTest::MouseTo(int x, int y) {
    // A reference, so the checks below see the position each frame has left behind.
    const DXC_dinput& mouse = game->mouseInput;
    // The mouse takes relative moves: from x 100 to x 130 it is sent 30. The move is issued once,
    // and the loop only waits for it to show.
    Host().mouse.Move(x - mouse.cursorX, y - mouse.cursorY);
    // A frame that ends before its poll leaves the move for the next one.
    for (int i = 0; i < 5; ++i) {
        RunFrames(1);
        if (mouse.cursorX == x && mouse.cursorY == y) return;
    }
    ADD_FAILURE() << "the cursor did not reach (" << x << ", " << y << ")";
}

void ClientTest::Click(int x, int y) {
    MouseTo(x, y);
    Host().mouse.SetButton(0, true);
    // The button stays down for a whole frame; released before one ran, the press could go
    // unnoticed by a client that polls.
    RunFrames(1);
    Host().mouse.SetButton(0, false);
    RunFrames(1);
}

void ClientTest::Type(const std::string& utf8) {
    Host().TypeText(utf8);
    DrainMessages();
}

void ClientTest::PressKey(int virtualKey) {
    qvtest::PostKeyDown(virtualKey);
    qvtest::PostKeyUp(virtualKey);
    DrainMessages();
}

uint16_t ClientTest::Pixel(int x, int y) const { return host::Headless()->LastFramePixel(x, y); }

uint16_t ClientTest::Colour(int slot, int frame) { return tools::TestFrameColour565(slot, frame); }

std::vector<uint32_t> ClientTest::LoginRequestIds() const {
    std::vector<uint32_t> ids;
    for (const peer::LoginRequest& r : login.Requests()) ids.push_back(r.msgId);
    return ids;
}

std::vector<uint32_t> ClientTest::GameRequestIds() const {
    std::vector<uint32_t> ids;
    for (const peer::GameRequest& r : gameServer.Requests()) ids.push_back(r.msgId);
    return ids;
}

}  // namespace kit
