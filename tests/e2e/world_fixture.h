// The whole client in the demo world: the game server plays the world on ticks the test gives,
// the client logs in with the demo account's character and enters it. Helpers find cells on the
// screen, walk, and read what the server holds.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "core/client_flow.h"
#include "core/dialog_box.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "host/clock.h"
#include "kit/server_fields.h"
#include "platform/sprite.h"
#include "peer/world/world.h"
#include "platform/msg.h"
#include "world/map_data.h"

namespace e2e {

class WorldTest : public ClientFlowTest {
protected:
    void SetUp() override {
        ClientFlowTest::SetUp();
        gameServer.EnableWorld(7, false);
        PaceOnClientClock(gameServer);
        gameServer.SetRecordSent(true);
        // QV_WORLD_LOG=1 shows the world's log lines while a scenario runs.
        if (std::getenv("QV_WORLD_LOG")) gameServer.SetLog([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    }
    // Every message the world sent in the scenario, taken apart by its own layout: each field in
    // its place and within its range.
    void TearDown() override {
        for (int connection : gameServer.SentConnections()) {
            const std::vector<std::string> faults = kit::CheckServerStream(gameServer.Sent(connection));
            std::string all;
            for (size_t k = 0; k < faults.size() && k < 20; ++k) all += faults[k] + "\n";
            EXPECT_TRUE(faults.empty()) << faults.size() << " fields out of place on connection " << connection << ":\n" << all;
        }
        ClientFlowTest::TearDown();
    }

    // The world's ticks stand between the ones the test gives, while the client's clock moves on
    // every frame: the player's motions are paced on the client's clock, the scenario's time.
    static void PaceOnClientClock(peer::GameServer& server) {
        server.WithWorld([](world::World& w) { w.SetPaceClock([] { return static_cast<int64_t>(host::timeGetTime()); }); });
    }

    // Logs in, starts the first character and waits for the world to be drawn.
    bool EnterWorld() {
        if (!StartAtMainMenu()) return false;
        LogIn();
        Click(at::kStart);
        if (!ServerScreen(MODE_IN_GAME)) return false;
        // The profile and item lists follow the map entry; the help menu that a first entry opens
        // is put away, as a newcomer would, so that it does not take the clicks meant for the map.
        if (!AwaitServer([&] { return game->level > 0 && game->bagItems[0] != nullptr && game->dialogEnabled[DLG_HELP_MENU]; }))
            return false;
        game->CloseDialog(DLG_HELP_MENU);
        RunFrames(2);
        return true;
    }

    // Enter opens the chat line, the text is typed, Enter sends it.
    void Say(const std::string& text) {
        RunFrames(50);  // the chat line is sent at most once every 700 ms
        PressKey(VK_RETURN);
        RunFrames(1);
        // A shout's '!' stays on the line for the next one; it is erased first.
        for (int i = 0; i < 3; ++i) PressKey(VK_BACK);
        Type(text);
        PressKey(VK_RETURN);
        RunFrames(2);
    }
    // The lower event lines show this text.
    bool LowerLineShows(const std::string& text) const {
        for (const CEventLine& line : game->bottomEventLines)
            if (text == line.text) return true;
        return false;
    }

    // The server's side of the player, copied under the world's lock: the server's thread moves
    // and erases creatures while the test reads. A failure, and a dead creature with id 0, when
    // the player has no body there.
    world::Creature Body() {
        std::optional<world::Creature> body = gameServer.WithWorld([&](world::World& w) -> std::optional<world::Creature> {
            const world::Session* s = w.FindSession(kCharacter);
            const world::Creature* b = s ? w.FindCreature(s->body) : nullptr;
            if (!b) return std::nullopt;
            return *b;
        });
        if (body) return *body;
        ADD_FAILURE() << kCharacter << " has no body on the server";
        world::Creature none;
        none.alive = false;
        return none;
    }
    // The player's cell on a server's world ((-1, -1) when it has no body there).
    static std::pair<int, int> CellOn(peer::GameServer& server) {
        return server.WithWorld([&](world::World& w) {
            const world::Session* s = w.FindSession(kCharacter);
            const world::Creature* b = s ? w.FindCreature(s->body) : nullptr;
            return b ? std::make_pair(b->x, b->y) : std::make_pair(-1, -1);
        });
    }
    std::pair<int, int> ServerCell() { return CellOn(gameServer); }
    world::Character ServerCharacter() {
        return gameServer.WithWorld([&](world::World& w) {
            const world::Session* s = w.FindSession(kCharacter);
            return s ? s->character : world::Character{};
        });
    }
    // Sends the player somewhere with a new map entry and waits until the client is there.
    bool PutPlayer(const std::string& map, int x, int y) {
        if (!gameServer.WithWorld([&](world::World& w) { return w.MovePlayer(kCharacter, map, x, y); })) return false;
        return AwaitServer([&] { return map == game->mapName && game->playerX == x && game->playerY == y; });
    }

    // The screen point in the middle of map cell (x, y) as the view stands.
    int ScreenX(int cellX) const { return 32 * cellX - game->viewX + 1; }
    int ScreenY(int cellY) const { return 32 * cellY - game->viewY + 1; }
    // A click on a cell once the own figure has ended its action (commands are ready again).
    void ClickCell(int x, int y) {
        EXPECT_TRUE(Play([&] { return game->commandReady == 1 && game->pendingMotions == 0; }));
        // The world pass of a drawn frame finds what lies under the cursor before the press.
        MouseTo(ScreenX(x), ScreenY(y));
        RunFrames(1);
        Click(ScreenX(x), ScreenY(y));
    }

    // A click at (dx, dy) inside an open dialog, the cursor moved there a frame before. Each click
    // lands a pixel or two beside the last one: two at one point soon after each other would be a
    // double click.
    void ClickIn(int dialog, int dx, int dy) {
        const CDialogBox& box = game->dialogs[dialog];
        dx += clicksIn_++ % 3;
        MouseTo(box.x + dx, box.y + dy);
        RunFrames(1);
        Click(box.x + dx, box.y + dy);
        RunFrames(2);
    }

    int clicksIn_ = 0;

    // Opens the bag and points at a bag item, raised to the top first (as the bag does with the
    // item last touched) so that a press there picks it.
    static constexpr int kBagAreaX = 32, kBagAreaY = 44;  // the bag's item area in its dialog
    // The bag slot of the first item of a name on the client (-1 none).
    int Slot(const char* name) const {
        for (int k = 0; k < MAX_BAG_ITEMS; ++k)
            if (game->bagItems[k] && std::strcmp(game->bagItems[k]->name, name) == 0) return k;
        return -1;
    }
    // The point (x, y) lies on a bag item's picture, as the bag's pixel-accurate pick finds it.
    bool OnPicture(int index, int x, int y) const {
        const CItem* item = game->bagItems[index];
        CSprite** slot = item ? game->SpriteSlot(300 + item->sprite) : nullptr;
        if (!slot || !*slot || item->frame >= (*slot)->frameCount) return false;
        const CDialogBox& bag = game->dialogs[DLG_INVENTORY];
        const int px = bag.x + kBagAreaX + item->bagX, py = bag.y + kBagAreaY + item->bagY;
        (*slot)->ComputeFrameRect(px, py, item->frame);
        const RECT r = (*slot)->lastRect;
        return x > r.left && x < r.right && y > r.top && y < r.bottom && (*slot)->HitTest(px, py, item->frame, x, y);
    }
    // The bag item a double click at a screen point finds: the topmost free one under it.
    int BagItemAt(int px, int py) const {
        for (int k = MAX_BAG_ITEMS - 1; k >= 0; --k) {
            const uint8_t i = game->bagDrawOrder[k];
            if (i >= MAX_BAG_ITEMS || !game->bagItems[i] || game->itemInUse[i] || game->itemEquipped[i]) continue;
            if (OnPicture(i, px, py)) return i;
        }
        return -1;
    }
    // A point where the item shows on top of the others.
    bool PointOn(int index, int* px, int* py) const {
        if (index < 0 || !game->bagItems[index]) return false;
        const CDialogBox& bag = game->dialogs[DLG_INVENTORY];
        const int cx = bag.x + kBagAreaX + game->bagItems[index]->bagX, cy = bag.y + kBagAreaY + game->bagItems[index]->bagY;
        for (int y = cy - 24; y <= cy + 24; ++y)
            for (int x = cx - 24; x <= cx + 24; ++x)
                if (BagItemAt(x, y) == index) return *px = x, *py = y, true;
        return false;
    }
    // A point on the item once it is drawn (a picture loads when it is first drawn, and a frame
    // is not drawn every time the loop runs).
    bool SeenAt(int index, int* px, int* py) {
        return Play([&] { return PointOn(index, px, py); }, 100);
    }
    // The cursor on a bag item, raised to the top of the bag, where the bag's pick finds it.
    bool PointAtBagItem(int slot, int* x = nullptr, int* y = nullptr) {
        if (!game->dialogEnabled[DLG_INVENTORY]) game->OpenDialog(DLG_INVENTORY, 0, 0, 0, nullptr);
        RunFrames(1);
        const CItem* item = slot >= 0 && slot < 50 ? game->bagItems[slot] : nullptr;
        if (!item) return false;
        game->RaiseBagItem(slot);
        const CDialogBox& bag = game->dialogs[DLG_INVENTORY];
        // The middle of the item's picture as the bag places it (slot 300 + its sprite), or else
        // the first point of it that the pick finds.
        int px = bag.x + kBagAreaX + item->bagX, py = bag.y + kBagAreaY + item->bagY;
        CSprite** picture = game->SpriteSlot(300 + item->sprite);
        if (!Play([&] {
                if (!picture || !*picture || item->frame < 0 || item->frame >= (*picture)->frameCount) return false;
                (*picture)->ComputeFrameRect(bag.x + kBagAreaX + item->bagX, bag.y + kBagAreaY + item->bagY, item->frame);
                px = ((*picture)->lastRect.left + (*picture)->lastRect.right) / 2;
                py = ((*picture)->lastRect.top + (*picture)->lastRect.bottom) / 2;
                return BagItemAt(px, py) == slot;
            }, 100) &&
            !SeenAt(slot, &px, &py))
            return false;
        MouseTo(px, py);
        RunFrames(1);
        if (x) *x = px, *y = py;
        return true;
    }
    // A double click on a bag item: two clicks at one point soon after each other.
    bool DoubleClickBagItem(int slot) {
        int x = 0, y = 0;
        if (!PointAtBagItem(slot, &x, &y)) return false;
        Click(x, y);
        Click(x, y);
        RunFrames(1);
        return true;
    }
    // Drags a bag item with the mouse from the open bag onto the screen point.
    bool DragBagItem(int slot, int x, int y) {
        if (!PointAtBagItem(slot)) return false;
        Host().mouse.SetButton(0, true);
        RunFrames(2);
        MouseTo(x, y);
        RunFrames(2);
        Host().mouse.SetButton(0, false);
        RunFrames(2);
        return true;
    }

    // The client's view cell of map cell (x, y) (an empty cell outside the window).
    const CTile& ViewCell(int x, int y) {
        static const CTile none;
        const CTile* t = game->mapData ? game->mapData->WindowCell(x, y) : nullptr;
        return t ? *t : none;
    }
    // The last frame shows the sprite frame somewhere within r pixels of (x, y).
    bool ShowsNear(int slot, int frame, int x, int y, int r = 16) const {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (Shows(slot, frame, x + dx, y + dy)) return true;
        return false;
    }
    // The count of an item in the client's bag (0 when none).
    int BagCount(const char* name) const {
        int n = 0;
        for (const CItem* item : game->bagItems)
            if (item && std::strcmp(item->name, name) == 0) n += item->count;
        return n;
    }
    int ServerBagCount(const std::string& name) {
        int n = 0;
        for (const auto& item : ServerCharacter().bag)
            if (item && item->name == name) n += item->count;
        return n;
    }
    // Clicks on a creature's cell (a strike for a monster) until done() holds.
    bool StrikeUntil(int x, int y, const std::function<bool()>& done, int strikes = 40) {
        for (int i = 0; i < strikes && !done(); ++i) {
            ClickCell(x, y);
            Play([&] { return game->pendingMotions == 0 && game->commandReady == 1; }, 200);
        }
        return done();
    }

    // Frames (the clock moving) until done() holds; before each frame the servers have dealt with
    // what the client sent and the client has read their answers, however busy the machine is.
    bool Play(const std::function<bool()>& done, int maxFrames = 600) {
        for (int frames = 0; frames < maxFrames; ++frames) {
            if (done()) return true;
            Settle();
            if (RunUntil(done, kit::RunLimits{1, 16, 8000})) return true;
        }
        return done();
    }
    // Requests of an id the server received, in order.
    std::vector<peer::GameRequest> RequestsOf(uint32_t id, uint16_t command = 0xFFFF) const {
        return OfId(gameServer.Requests(), id, command);
    }
    // Requests of an id the server has dealt with, once it has dealt with everything the client
    // sent: what a check that something did not happen looks at.
    std::vector<peer::GameRequest> HandledOf(uint32_t id, uint16_t command = 0xFFFF) {
        EXPECT_TRUE(Settle());
        return OfId(gameServer.HandledRequests(), id, command);
    }
    static std::vector<peer::GameRequest> OfId(const std::vector<peer::GameRequest>& requests, uint32_t id,
                                               uint16_t command) {
        std::vector<peer::GameRequest> out;
        for (const peer::GameRequest& r : requests)
            if (r.msgId == id && (command == 0xFFFF || r.command == command)) out.push_back(r);
        return out;
    }
    // Messages the world sent to the client with this id (and command).
    int SentCount(uint32_t id, uint16_t command = 0xFFFF) const {
        int n = 0;
        const int connection = gameServer.Requests().empty() ? 0 : gameServer.Requests().back().connection;
        for (const std::vector<uint8_t>& m : gameServer.Sent(connection)) {
            if (m.size() < 6) continue;
            const uint32_t mid = m[0] | m[1] << 8 | m[2] << 16 | static_cast<uint32_t>(m[3]) << 24;
            const uint16_t cmd = static_cast<uint16_t>(m[4] | m[5] << 8);
            if (mid == id && (command == 0xFFFF || cmd == command)) ++n;
        }
        return n;
    }
    // The world's ticks, each followed by a frame of the client once it has read what the tick sent.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            gameServer.Tick();
            Settle();
            RunFrames(1);
        }
    }
};

}  // namespace e2e
