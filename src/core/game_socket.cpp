// Game-server socket events, the dispatch of its messages and the enter-world flow.
#include "core/game.h"
#include <cstring>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "core/xsocket.h"

void CGame::HandleGameSocketMessage(WPARAM wParam, LPARAM lParam) {
    HandleConnectionEvent(gameSocket, wParam, lParam, 1, &CGame::DispatchGameMessage);
}

// One routine can serve several connections: kind tells OnServerConnected which request to send
// first, and handler receives each complete message. The connection is a reference to the owner's
// pointer, and a null one means the event came after the socket was gone, so it is ignored.
void CGame::HandleConnectionEvent(XSocket*& connection, WPARAM wParam, LPARAM lParam, int kind,
                                  void (CGame::*handler)(const uint8_t*, int)) {
    if (!connection) return;
    switch (connection->HandleNotification(wParam, lParam)) {
        case XSOCK_CONNECTED:
            OnServerConnected(kind);
            break;
        case XSOCK_MESSAGE_READY:
            DeliverMessage(connection, handler);
            break;
        case XSOCK_CLOSED:
        case XSOCK_ERROR:
        case XSOCK_TOO_LONG:  // a broken frame head: what follows can no longer be framed
            // A close, a socket error and a bad frame all end alike: the player sees the
            // connection-lost screen and the socket is given up.
            SetGameMode(MODE_CONNECTION_LOST);
            CloseConnection(connection);
            break;
        default:
            break;
    }
}

// Hands one received message to the handler while recording which socket is being served. The
// previous socket and its lost flag are saved and put back, so a delivery that runs inside another
// leaves the outer one's state intact.
void CGame::DeliverMessage(XSocket* connection, void (CGame::*handler)(const uint8_t*, int)) {
    int32_t length = 0;
    const auto* payload = reinterpret_cast<const uint8_t*>(connection->GetReceivedMessage(&length));
    XSocket* const outerSocket = dispatchSocket;
    const int outerLost = dispatchSocketLost;
    dispatchSocket = connection;
    dispatchSocketLost = 0;
    if (payload) (this->*handler)(payload, length);
    // The flag must be read before the outer value is restored, or a loss during this handler
    // would be missed.
    const bool lost = dispatchSocketLost != 0;
    dispatchSocket = outerSocket;
    dispatchSocketLost = outerLost;
    // Deletion waits until the handler has returned, because the payload was obtained from this
    // object. Nothing after this line may touch the connection.
    if (lost) delete connection;
    lastActivityTime = frameTime;
}

// Each handler gets the whole payload, message id included, and parses it itself.
void CGame::DispatchGameMessage(const uint8_t* payload, int length) {
    const CMessageReader message(payload, length);
    switch (message.MessageId()) {
        case MSG_CHAT: OnChatLine(payload, length); break;
        case MSG_ENTER_WORLD_REPLY: OnEnterWorldReply(payload, length); break;
        case MSG_MAP_ENTRY: OnMapEntry(payload, length); break;
        case MSG_WAREHOUSE_WITHDRAW_REPLY: OnWarehouseWithdrawal(payload, length); break;
        case MSG_TRAVEL_DESTINATIONS: OnTravelDestinations(payload, length); break;
        case MSG_TRAVEL_REFUSED: OnTravelRefused(payload, length); break;
        // Shares its handler with MSG_TRAVEL_DESTINATIONS, so a change to OnTravelDestinations
        // affects both messages.
        case MSG_BATTLEFIELD_DESTINATIONS: OnTravelDestinations(payload, length); break;
        case MSG_NOTIFY: DispatchNotify(payload, length); break;
        case MSG_MOTION_REPLY: OnMotionReply(payload, length); break;
        case MSG_OBJECT_MOTION: OnObjectMotion(payload, length); break;
        case MSG_OBJECT_ENTER_LEAVE: OnObjectEnterLeave(payload, length); break;
        case MSG_WORLD_EVENT: OnWorldEvent(payload, length); break;
        case MSG_INVENTORY_DATA: OnInventoryData(payload, length); break;
        case MSG_PLAYER_PROFILE: OnPlayerProfile(payload, length); break;
        case MSG_GUILD_CREATE_REPLY: OnGuildCreateReply(payload, length); break;
        case MSG_GUILD_DISBAND_REPLY: OnGuildDisbandReply(payload, length); break;
        case MSG_CITIZENSHIP_REPLY: OnCitizenshipReply(payload, length); break;
        case MSG_CELL_OBJECT: OnCellObjectEvent(payload, length); break;
        case MSG_ARENA_BOOKING_REPLY: OnArenaBookingReply(payload, length); break;
        case MSG_NEWS_TEXT: OnNewsText(payload, length); break;
        case MSG_OBSERVER_MOVE_REPLY: OnObserverMove(payload, length); break;
        default: break;  // read and dropped
    }
}

// The mode is set before the request goes out: a send that ends the connection shows the
// connection-lost screen, which a later mode change would cover. Kind 1 asks to enter the world,
// kind 2 sends the parked login request, and another kind sends nothing.
void CGame::OnServerConnected(int kind) {
    SetGameMode(MODE_CONNECTED_WAITING);
    if (kind == 1) {
        SendRequest(MSG_ENTER_WORLD, 0, 0, 0, 0, 0, nullptr, 0);
        return;
    }
    if (kind != 2) return;
    // Only the request that the pre-game screen parked, and only one of the six.
    if (IsLoginRequest(pendingLoginRequest)) SendRequest(pendingLoginRequest, 0, 0, 0, 0, 0, nullptr, 0);
}

// On confirmation the map entry is requested next, continuing the sequence begun in
// OnServerConnected; on rejection the reply screen is shown with a result code. Other commands
// leave the mode as it is.
void CGame::OnEnterWorldReply(const uint8_t* payload, int length) {
    const CMessageReader message(payload, length);
    switch (message.Command()) {
        case MSGTYPE_CONFIRM:
            SendRequest(MSG_MAP_ENTRY_REQUEST, 0, 0, 0, 0, 0, nullptr, 0);
            // A send that ended the connection has already shown the connection-lost screen.
            if (gameSocket) SetGameMode(MODE_WAITING_RESPONSE);
            break;
        case MSGTYPE_REJECT:
            SetGameMode(MODE_LOGIN_REPLY);
            // Clearing first keeps bytes of a longer earlier code from trailing the two copied
            // below, which bring no terminator of their own.
            std::memset(logResponseCode, 0, sizeof logResponseCode);
            std::memcpy(logResponseCode, "3J", 2);
            break;
        default:
            break;
    }
}
