// The whole client in-process for end-to-end tests: a temporary folder with the demo data whose
// login.cfg points at an in-process test login server, the client started as the program's entry
// starts it (window, Winsock, start-up, timer), and the message loop driven turn by turn on a
// manual clock. Sockets are real (loopback), so waits for the servers also let real time pass.
#pragma once
#include "demo_sprites.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "kit/counting_sockets.h"
#include "kit/game_fixture.h"
#include "peer/game_server.h"
#include "peer/login_server.h"

namespace kit {

// How long a run may go on: frames run, milliseconds the manual clock moves before each frame,
// and real time. A clock step of 0 leaves the clock standing and lets real time pass between
// frames, for waits on the servers.
struct RunLimits {
    int maxFrames = 2000;
    uint32_t frameMs = 16;
    int wallMs = 5000;
};

class ClientTest : public qvtest::GameTest {
protected:
    // The demo account on the login server, with one character.
    static constexpr const char* kAccount = "demo";
    static constexpr const char* kPassword = "quorvalen";
    static constexpr const char* kCharacter = "Hero";

    void SetUp() override;
    void TearDown() override;

    // Starts the servers on free loopback ports (unless running), writes the demo data with
    // login.cfg pointing at the login server, and starts the client as the program does.
    // False when a step failed (the reason is reported as a test failure).
    bool Launch(const char* commandLine = "");

    // One turn of the program's message loop; a turn that runs a frame first moves the clock by
    // frameMs. True when the turn ran a frame.
    bool Turn(uint32_t frameMs = 16);
    // Waits until the servers have dealt with everything the client sent them and the client has
    // read everything they wrote back, dispatching the messages that brings without running a
    // frame. False when wallMs passed first or the window is gone.
    bool Settle(int wallMs = 5000);
    // A further server that Settle waits for (the login and game servers always count).
    void SettleAlsoOn(peer::PeerServer& server) { settleAlsoOn_.push_back(&server); }
    // Turns until done() holds or a limit is reached; false on a limit.
    bool RunUntil(const std::function<bool()>& done, RunLimits limits = {});
    // Frames until the game is in the mode (the clock moves 16 ms per frame).
    bool RunUntilMode(int8_t mode, int maxFrames = 2000);
    // Waits for a server: the clock stands, real time passes, at most wallMs.
    bool AwaitServer(const std::function<bool()>& done, int wallMs = 5000);
    bool AwaitMode(int8_t mode, int wallMs = 5000);
    // Runs n frames, the clock moving frameMs before each (fewer only when the program ends; a
    // client that stops drawing fails the test).
    void RunFrames(int n, uint32_t frameMs = 16);
    // Dispatches every waiting message (typed text, keys) without running a frame.
    void DrainMessages();

    // Input, as the window system delivers it.
    // The scripted mouse moves to (x, y); the move is read by the next frame, which runs.
    void MouseTo(int x, int y);
    // Move, press and release, one frame each.
    void Click(int x, int y);
    // Typed text (UTF-8), posted and dispatched.
    void Type(const std::string& utf8);
    // Key down (translated into its character) and key up, posted and dispatched.
    void PressKey(int virtualKey);

    // Output.
    uint16_t Pixel(int x, int y) const;
    // The test colour of a frame of the demo sprites (slot in one numbering).
    static uint16_t Colour(int slot, int frame);
    // The last presented frame shows this sprite frame at (x, y).
    bool Shows(int slot, int frame, int x, int y) const { return Pixel(x, y) == Colour(slot, frame); }
    // Message ids of the requests each server received, in order.
    std::vector<uint32_t> LoginRequestIds() const;
    std::vector<uint32_t> GameRequestIds() const;
    int8_t Mode() const { return game ? game->gameMode : -100; }

    peer::LoginServer login;
    peer::GameServer gameServer;
    // The port that login.cfg names; 0 names the login server's.
    uint16_t loginPortInConfig = 0;
    // The address that login.cfg names (a dotted address or a name).
    std::string loginAddressInConfig = "127.0.0.1";
    // The sprite packs of the data Launch writes: solid test colours, or the drawn demo.
    tools::DemoSpriteStyle demoSprites = tools::DemoSpriteStyle::TestColours;

private:
    CountingSockets sockets_;
    std::vector<peer::PeerServer*> settleAlsoOn_;
    bool serversStarted_ = false;
    bool clientStarted_ = false;
};

}  // namespace kit
