// Notification handlers of the world, the connection and server texts: moving to another game
// server, forced logout, observer mode, weather and day/night, the shutdown warning, arenas, the
// guide map, monster hit points, and the free texts of the server with its panel.
#include <climits>
#include <cstdio>
#include <cstring>
#include "core/command_line.h"
#include "core/game.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "core/xsocket.h"
#include "platform/sprite.h"
#include "world/map_data.h"
#include "platform/sound_buffer.h"
#include "world/notify_tables.h"

namespace {

constexpr int8_t CHAT_KIND_SERVER = 4;
// Types from this value up count as snow when night stage 3 decides whether the fallen snow stays.
constexpr int SNOW_FIRST_TYPE = 4;
constexpr int FORCED_LOGOUT_SECONDS = 5;
constexpr int SOUND_WEATHER_LOOP = 38;

// Texts of the server travel in buffers of these sizes (terminator included).
constexpr size_t SERVER_TEXT_SIZE = 500;
constexpr size_t EVENT_TEXT_SIZE = 510;
constexpr size_t ANNOUNCEMENT_SIZE = 251;
constexpr size_t BANNER_COPY_LENGTH = 200;
constexpr size_t PANEL_TEXT_SIZE = 251;
constexpr size_t PANEL_TITLE_LENGTH = 60;
constexpr size_t PANEL_LABEL_LENGTH = 22;
constexpr size_t PANEL_VALUE_LENGTH = 98;

// Copies a server text from offset 6 into a buffer of its size, never ending on half a character.
void ReadServerText(const CMessageReader& notice, char* text, size_t size) {
    // A return of size - 1 means the buffer is full, such as 250 characters in a 251-byte buffer,
    // so the text may have been cut. Only then does the tail need trimming.
    if (notice.Text(6, notice.Length(), text, size) == size - 1) CGame::DropSplitCharacter(text);
}

// Copies at most length characters of source into a zeroed field of at least length + 1 bytes.
void CopyCut(char* field, size_t fieldSize, const char* source, size_t length) {
    // The zero fill supplies the terminator, because the memcpy below copies only the characters.
    // It also means that source must not lie inside field.
    std::memset(field, 0, fieldSize);
    size_t n = std::strlen(source);
    if (n > length) n = length;
    // The second limit keeps the last byte zero even when length is larger than the field.
    // fieldSize must be at least 1, or the subtraction wraps.
    if (n > fieldSize - 1) n = fieldSize - 1;
    std::memcpy(field, source, n);
    CGame::DropSplitCharacter(field);
}

struct ArenaLine {
    int32_t code;
    const char* text;
};
// Searched by code in Notify_ArenaReservation; a code without an entry prints nothing.
constexpr ArenaLine ARENA_LINES[] = {
    {-1, " You took the whole admission ticket."},
    {-2, " Your reservation has been canceled because of time out."},
    {-3, " Game master canceled your arena reservation."},
    {-4, " Force recall mode has been set."},
    {-5, " Force recall mode has been released."},
};

}  // namespace

// Leaves the current server for the one named in the message: map name at 6, address at 16, port
// at 31. Both sockets are dropped, a new login socket starts connecting, and the state is set for
// the connecting screen.
void CGame::Notify_ServerTransfer(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    std::memset(mapName, 0, sizeof mapName);
    std::memset(mapDisplayName, 0, sizeof mapDisplayName);
    notice.Text(6, 10, mapName, sizeof mapName);
    // 15 characters and a terminator, just enough for the longest dotted address, such as
    // 255.255.255.255.
    char address[16];
    notice.Text(16, 15, address, sizeof address);
    const int32_t port = notice.I32(31);

    // Both connections go; the one whose message this is goes once the dispatch returns.
    CloseConnection(gameSocket);
    // This must come before the next line, which overwrites the pointer with the new socket.
    CloseConnection(loginSocket);
    loginSocket = new XSocket(mainWindow);
    // A port that no server can have makes no attempt: the connecting screen times out.
    if (port >= 1 && port <= 65535) {
        // In server mode 1 the address of the message is ignored in favour of the login server's
        // own, but the port still comes from the message.
        loginSocket->Connect(gameServerMode == 1 ? loginServerAddress : address, port, WM_USER_LOGSOCKETEVENT);
    }
    loginSocket->AllocateBuffers();

    poisoned = 0;
    SetGameMode(MODE_CONNECTING);
    // The enter-game request is only recorded here, not sent, since the connection has just been
    // started.
    pendingLoginRequest = MSG_ENTER_GAME;
    loginRequestArg = LOGREQ_ENTER_GAME_TRANSFER;
    // Cleared first because only two characters are copied and the code needs its terminator.
    std::memset(logResponseCode, 0, sizeof logResponseCode);
    std::memcpy(logResponseCode, "55", 2);
}

// With the window active the player sees a countdown that cannot be cancelled; otherwise the
// connection is closed at once and the game changes mode directly.
void CGame::Notify_ForcedLogout() {
    forcedLogout = 1;
    if (windowActive) {
        // A shorter countdown already running is kept: 3 stays 3, while 10 or a negative value
        // becomes 5.
        if (logoutCountdown < 0 || logoutCountdown > FORCED_LOGOUT_SECONDS) logoutCountdown = FORCED_LOGOUT_SECONDS;
        NoticeLine("You are forced to logout from outside. You cannot cancel this logout count.");
        return;
    }
    CloseConnection(gameSocket);
    escPressed = 0;
    if (soundAvailable) {
        if (effectSounds[SOUND_WEATHER_LOOP]) effectSounds[SOUND_WEATHER_LOOP]->Stop();
        if (musicEnabled && musicBuffer) musicBuffer->Stop();
    }
    // A non-empty first command token makes the program quit instead of returning to the main
    // menu.
    SetGameMode(commandTokens[0][0] != 0 ? MODE_QUIT : MODE_MAIN_MENU);
}

void CGame::Notify_ObserverMode(const uint8_t* payload, int length) {
    char name[12];
    // The map model gets a copy because a leave event zeroes the name text it is handed. Passing
    // playerName itself would blank the player's name.
    std::memcpy(name, playerName, sizeof name);
    name[sizeof name - 1] = 0;
    if (CMessageReader(payload, length).U16(6) == 1) {
        NoticeUpperLine("Observer Mode On. Press 'SHIFT + ESC' to Log Out...");
        observerMode = 1;
        observerStepTime = notifyTime;
        // The own object leaves the view window.
        if (mapData) mapData->ApplyObjectEvent(playerObjectId, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, name, 0, 0, 0, 0, 0, 0);
        return;
    }
    NoticeUpperLine("Observer Mode Off");
    observerMode = 0;
    if (mapData) {
        // The leave event emptied the cell's owner slot, so the whole look, status and position
        // are supplied again from the player's own fields.
        mapData->ApplyObjectEvent(playerObjectId, playerX, playerY, playerType, playerDir, playerAppr[0], playerAppr[1],
                                  playerAppr[2], playerAppr[3], playerApprColour, playerStatus, name, 0, 0, 0, 0, 0, 0);
    }
}

void CGame::Notify_Weather(const uint8_t* payload, int length) {
    // Stored and applied as the map entry does; the weather code draws nothing for unknown types.
    const int8_t weather = CMessageReader(payload, length).I8(6);
    weatherStatus = weather;
    // Zero switches the weather off; any other value, negative ones included, switches it on with
    // that type.
    SetWeather(weather != 0 ? 1 : 0, weather);
}

void CGame::Notify_DayNight(const uint8_t* payload, int length) {
    const int8_t value = CMessageReader(payload, length).I8(6);
    // Stored before the switch, so an unknown value is kept too, although it plays no sound and
    // leaves snowSettling alone.
    dayNightMode = static_cast<uint8_t>(value);
    switch (value) {
        case 1:
            snowSettling = 0;
            PlaySoundEffect('E', 32, 0, 0);
            break;
        case 2:
            snowSettling = 0;
            PlaySoundEffect('E', 31, 0, 0);
            break;
        case 3:
            // Night with the snow that has fallen staying on the ground.
            snowSettling = weatherType >= SNOW_FIRST_TYPE ? 1 : 0;
            PlaySoundEffect('E', 31, 0, 0);
            // Stage 3 differs from stage 2 only in the snow, so the stored mode becomes 2 and
            // other code sees a plain night.
            dayNightMode = 2;
            break;
        default:
            break;
    }
    // The light has changed, so the cached ground must be drawn again. This also happens for
    // unknown values.
    groundCacheDirty = 1;
    screenStep = 1;
}

void CGame::Notify_ServerShutdown(const uint8_t* payload, int length) {
    const int8_t stage = CMessageReader(payload, length).I8(6);
    // A notice already on screen only gets the new stage as its mode, without being opened a
    // second time.
    if (!dialogEnabled[DLG_SHUTDOWN_NOTICE]) {
        OpenDialog(DLG_SHUTDOWN_NOTICE, stage, 0, 0, nullptr);
    } else {
        dialogs[DLG_SHUTDOWN_NOTICE].mode = stage;
    }
    PlaySoundEffect('E', 27, 0, 0);
}

void CGame::Notify_AttackProhibition(const uint8_t* payload, int length) {
    // The byte runs against the usual sense of a flag: 0 enables the prohibition and 1 releases
    // it. Other values are ignored.
    switch (CMessageReader(payload, length).I8(6)) {
        case 0:
            NoticeLine("Attack prohibition mode has been enabled!");
            NoticeLine("All the attack is invalidate in this map.");
            break;
        case 1:
            NoticeLine("Attack prohibition mode has been released!");
            break;
        default:
            break;
    }
}

void CGame::Notify_ArenaReservation(const uint8_t* payload, int length) {
    const int32_t code = CMessageReader(payload, length).I32(6);
    // Codes 1 to 9 are the number of the reserved arena. This branch only reports it and leaves
    // arenaReservation unchanged.
    if (code >= 1 && code <= 9) {
        char line[64];
        std::snprintf(line, sizeof line, " Your reservation of the arena %d succeeded.", code);
        NoticeLine(line);
        return;
    }
    // The sign is flipped, so 3 becomes -3. INT_MIN has no positive counterpart and negating it
    // would overflow, hence INT_MAX.
    if (code == -1) arenaReservation = arenaReservation == INT_MIN ? INT_MAX : -arenaReservation;
    if (code == -2) arenaReservation = 0;
    for (const ArenaLine& line : ARENA_LINES) {
        if (line.code == code) NoticeLine(line.text);
    }
}

void CGame::Notify_AreaMap(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    // The map number counts from 1 and 0 means that there is none, so map 5 is passed to the
    // dialog as 4.
    const int map = notice.U16(8);
    if (map == 0) {
        NoticeLine("There isn't any map for this area..");
        return;
    }
    OpenDialog(DLG_AREA_MAP, 0, notice.U16(6), map - 1, nullptr);
}

void CGame::Notify_ServerText(const uint8_t* payload, int length) {
    char text[SERVER_TEXT_SIZE];
    ReadServerText(CMessageReader(payload, length), text, sizeof text);
    // Only this kind of text has its underscores turned into spaces; announcements, event texts
    // and panel texts keep them.
    misc.ReplaceChar(text, '_', ' ');
    NoticeLine(text);
}

void CGame::Notify_ServerAnnouncement(const uint8_t* payload, int length) {
    char text[ANNOUNCEMENT_SIZE];
    ReadServerText(CMessageReader(payload, length), text, sizeof text);
    NoticeLine(text);
    // The notice line above shows up to 250 characters, while the banner and the chat history get
    // at most 200.
    CopyCut(serverBannerText, sizeof serverBannerText, text, BANNER_COPY_LENGTH);
    serverBannerTime = notifyTime;
    // The prefix "[Server] " takes 9 characters, so 16 spare bytes hold it and a full banner
    // uncut.
    char entry[sizeof serverBannerText + 16];
    std::snprintf(entry, sizeof entry, "[Server] %s", serverBannerText);
    PushChatHistory(entry, CHAT_KIND_SERVER);
    PlaySoundEffect('E', 25, 0, 0);
}

void CGame::Notify_EventText(const uint8_t* payload, int length) {
    char text[EVENT_TEXT_SIZE];
    ReadServerText(CMessageReader(payload, length), text, sizeof text);
    NoticeUpperLine(text);
}

// The first character selects the operation. A panel is built over several messages: 'T' sets the
// title and drops the old lines, each 'L' adds a line, and 'S' fits the height and shows it. 'E'
// and 'U' do not touch the panel.
void CGame::Notify_InfoPanel(const uint8_t* payload, int length) {
    char text[PANEL_TEXT_SIZE];
    ReadServerText(CMessageReader(payload, length), text, sizeof text);
    // What follows the first character ("" when there is none).
    const char* rest = text[0] ? text + 1 : text;
    switch (text[0]) {
        case 'T':
            CopyCut(infoPanelTitle, sizeof infoPanelTitle, rest, PANEL_TITLE_LENGTH);
            infoPanelLineCount = 0;
            break;
        case 'L': {
            // Checked before the index is used; lines beyond INFO_PANEL_LINES are dropped.
            if (infoPanelLineCount < 0 || infoPanelLineCount >= INFO_PANEL_LINES) break;
            const int n = infoPanelLineCount++;
            infoPanelLineKind[n] = static_cast<uint8_t>(rest[0]);
            const char* columns = rest[0] ? rest + 1 : rest;
            // The text "LaName", a tab and "Bob" gives kind 'a', label "Name" and value "Bob".
            // Without a tab everything after the kind becomes the value.
            const char* tab = std::strchr(columns, '\t');
            if (tab) {
                CopyCut(infoPanelLabel[n], sizeof infoPanelLabel[n], columns,
                        static_cast<size_t>(tab - columns) < PANEL_LABEL_LENGTH ? static_cast<size_t>(tab - columns)
                                                                                : PANEL_LABEL_LENGTH);
                CopyCut(infoPanelValue[n], sizeof infoPanelValue[n], tab + 1, PANEL_VALUE_LENGTH);
            } else {
                // The slot may still hold the label of an earlier panel, because 'T' resets only
                // the count.
                std::memset(infoPanelLabel[n], 0, sizeof infoPanelLabel[n]);
                CopyCut(infoPanelValue[n], sizeof infoPanelValue[n], columns, PANEL_VALUE_LENGTH);
            }
            break;
        }
        case 'S':
            // Each line takes 17 pixels on top of a fixed 70, so 5 lines give 155. Set before the
            // open check, it also resizes a panel already showing.
            dialogs[DLG_SERVER_PANEL].height = static_cast<int16_t>(infoPanelLineCount * 17 + 70);
            if (!dialogEnabled[DLG_SERVER_PANEL]) OpenDialog(DLG_SERVER_PANEL, 0, 0, 0, nullptr);
            break;
        case 'E':
            NoticeLine(rest);
            PushChatHistory(rest, CHAT_KIND_SERVER);
            break;
        case 'U':
            itemUsePending = 0;
            break;
        default:
            break;
    }
}

void CGame::Notify_MapMarker(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    mapMarkerFrame = notice.I8(6);
    // The frame takes a single byte, so the two coordinates start at the odd offsets 7 and 9.
    mapMarkerX = notice.U16(7);
    mapMarkerY = notice.U16(9);
    mapMarkerTime = notifyTime;
}

void CGame::Notify_MapSpawnIcons(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    int count = notice.U16(6);
    // The count comes from the message, so it is limited before it drives writes into the fixed
    // arrays; further records are ignored.
    if (count > SPAWN_ICON_MAX) count = SPAWN_ICON_MAX;
    for (int k = 0; k < count; ++k) {
        // Records of 6 bytes follow the count, so record 2 starts at 8 + 12 = 20.
        const int at = 8 + 6 * k;
        spawnIconX[k] = notice.U16(at);
        spawnIconY[k] = notice.U16(at + 2);
        spawnIconType[k] = notice.U16(at + 4);
    }
    // Each message replaces the whole list, and a count of 0 empties it.
    spawnIconCount = count;
}

void CGame::Notify_MapLabels(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    int count = notice.U16(6);
    if (count > MAP_LABEL_MAX) count = MAP_LABEL_MAX;
    for (int k = 0; k < count; ++k) {
        // Records are 15 bytes apart, of which 14 are read: two coordinates and 10 characters.
        // Record 1 starts at 23 and its text at 27.
        const int at = 8 + 15 * k;
        mapLabelX[k] = notice.U16(at);
        mapLabelY[k] = notice.U16(at + 2);
        notice.Text(at + 4, 10, mapLabelText[k], sizeof mapLabelText[k]);
    }
    mapLabelCount = count;
}

void CGame::Notify_MonsterHp(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const uint16_t id = notice.U16(6);
    // The id indexes the hit point arrays directly, so ids outside the monster range are rejected
    // before anything is written.
    if (id < MONSTER_ID_FIRST || id >= MONSTER_ID_END) return;
    const uint8_t percent = notice.U8(8);
    monsterHpPercent[id] = percent;
    monsterHpTime[id] = notifyTime;
    lastHpReportId = id;
    lastHpReportTime = notifyTime;
    if (percent == 0) {
        // The monster is gone.
        monsterHpTime[id] = 0;
        lastHpReportId = 0;
    }
}
