// Map entry, observer moves, the news text and the teleport request: the messages that rebuild
// the player's surroundings.
#include <cstdio>
#include <cstring>
#include <string>
#include "core/game.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "host/files.h"
#include "core/options.h"
#include "platform/msg.h"
#include "render/effect.h"
#include "world/map_data.h"

namespace {

// Rebuilds the client's picture of the world when the server puts the player on a map. OnMapEntry
// clears what belongs to the previous map, reads fields at fixed payload offsets, loads the static
// map, places the own object and hands the trailing cell block to ReadCellBlock. The first entry
// also sends a news request, which OnNewsText answers for. OnObserverMove shifts the view and the
// cell window by one step, and BeginTeleport sends its request and leaves play mode.
constexpr const char* NEWS_FILE = "contents\\contents1000.txt";
constexpr int NEWS_PAGE = 1000;
// The fixed fields end with the one-byte price adjustment at offset 65, so the cell block starts
// right behind it.
constexpr int MAP_ENTRY_BLOCK = 66;
constexpr int OBSERVER_MOVE_BLOCK = 11;
constexpr uint32_t STATUS_CONFUSED = 0x00200000;
constexpr int HELP_MENU_LEVEL = 42;

// The dialogs that a new map closes, in this order.
constexpr int kClosedOnEntry[] = {DLG_GUILD_HALL, DLG_SHOP,     DLG_CITY_HALL,   DLG_WAREHOUSE,   DLG_MAGIC_SHOP,
                                  DLG_AREA_MAP,   DLG_NPC_ACTION, DLG_NPC_TALK, DLG_SELL_REPAIR, DLG_WAR_NPC};
// Locations whose entry opens the battle-area dialog.
constexpr const char* kBattleLocations[] = {"centrevale", "dglv2", "centred1n"};

// A missing file, a failed seek and ftell's -1 all give 0, so the news request carries a size of
// zero or more.
long NewsFileSize() {
    FILE* f = host::OpenFile(NEWS_FILE, "rb");
    if (!f) return 0;
    long size = 0;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::fclose(f);
    return size < 0 ? 0 : size;
}

}  // namespace

void CGame::OnMapEntry(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    movementHeld = 0;
    if (mapData) mapData->Reset();
    mapMarkerFrame = 0;
    mapMarkerTime = 0;
    for (int id : kClosedOnEntry) CloseDialog(id);

    motionCommand = 0;
    pendingMotions = 0;
    targetMode = 0;
    targetAction = -1;
    illusionActive = 0;
    illusionType = 0;
    teleportPending = 0;
    allegianceHidden = 0;
    usingSkill = 0;
    itemUsePending = 0;
    // -1 means that no countdown runs; the icon-bar click starts one only from this value.
    restartCountdown = -1;
    restartTickTime = 0;

    for (CEffect*& e : effects) {
        delete e;
        e = nullptr;
    }
    std::memset(static_cast<void*>(weatherParticles), 0, sizeof weatherParticles);
    ClearGuildNameCache();
    // The array owns its texts. Nulling the slot after the delete matters, because a null slot is
    // what marks it free for the next text.
    for (CMsg*& m : floatingTexts) {
        delete m;
        m = nullptr;
    }

    playerObjectId = r.U16(6);
    const int pivotX = r.U16(8);
    const int pivotY = r.U16(10);
    playerType = r.U16(12);
    for (int i = 0; i < 4; ++i) playerAppr[i] = r.I16(14 + 2 * i);
    playerApprColour = r.I32(22);
    playerStatus = r.U32(26);
    confused = (playerStatus & STATUS_CONFUSED) ? 1 : 0;

    r.Text(30, 10, mapName, sizeof mapName);
    mapIndex = GetMapDisplayName(mapName, mapDisplayName, sizeof mapDisplayName);
    // A map without an index gets -1 for both sides of the guide map instead of 128.
    const int16_t guideSize = mapIndex >= 0 ? 128 : -1;
    dialogs[DLG_GUIDE_MAP].width = guideSize;
    dialogs[DLG_GUIDE_MAP].height = guideSize;
    r.Text(40, 10, locationName, sizeof locationName);

    const int8_t day = r.I8(50);
    const int8_t weather = r.I8(51);
    // Day value 3 becomes mode 2 but is still tested as 3 below: day 3 with weather 5 gives mode 2
    // and settled snow, while day 0 leaves snowSettling as it was.
    dayNightMode = static_cast<uint8_t>(day == 3 ? 2 : day);
    weatherStatus = weather;
    if (day == 1 || day == 2) snowSettling = 0;
    if (day == 3) snowSettling = weather > 3 ? 1 : 0;

    contribution = r.I32(52);
    const bool ownPlaced = r.U8(56) == 0;
    hp = r.I32(61);
    shopPriceAdjust = r.I8(65);
    SetWeather(weather != 0 ? 1 : 0, weather);

    if (mapData) {
        // Only a name of letters, digits, '_' and '-' reaches a file path.
        char path[64];
        // A refused name skips the load only; the pivot is set either way.
        if (CMapData::MapFilePath(mapName, path, sizeof path)) mapData->LoadMapFile(path);
        mapData->pivotX = static_cast<int16_t>(pivotX);
        mapData->pivotY = static_cast<int16_t>(pivotY);
    }

    // The player stands at a fixed place in the window: pivot (100, 50) puts the own object on
    // cell (119, 67).
    playerX = pivotX + 19;
    playerY = pivotY + 17;
    playerDir = DIR_S;
    if (ownPlaced && mapData) {
        char name[12] = {};
        std::memcpy(name, playerName, sizeof name - 1);
        mapData->ApplyObjectEvent(playerObjectId, playerX, playerY, playerType, DIR_S, playerAppr[0], playerAppr[1],
                                  playerAppr[2], playerAppr[3], playerApprColour, static_cast<int>(playerStatus), name,
                                  ACT_STAND, 0, 0, 0, 0, 0);
    }

    // Cells are 32 pixels wide and high, so pivot (100, 50) gives view (3408, 1840). View and
    // target get the same value, which leaves nothing to ease.
    viewX = viewTargetX = static_cast<int16_t>(pivotX * 32 + 208);
    viewY = viewTargetY = static_cast<int16_t>(pivotY * 32 + 240);
    const CMessageReader block = r.From(MAP_ENTRY_BLOCK);
    // The block begins inside the window, 7 columns and 8 rows from the pivot.
    ReadCellBlock(pivotX + 7, pivotY + 8, reinterpret_cast<const uint8_t*>(block.Data()), block.Length());

    groundCacheDirty = 1;
    char line[64];
    std::snprintf(line, sizeof line, "This is %s.", mapDisplayName);
    PushEventLine(line, 10, 1);

    dialogs[DLG_BATTLE_AREA].x = 150;
    dialogs[DLG_BATTLE_AREA].y = 130;
    for (const char* place : kBattleLocations) {
        if (std::strcmp(locationName, place) == 0) OpenDialog(DLG_BATTLE_AREA, 0, 0, 0, nullptr);
    }

    SetGameMode(MODE_IN_GAME);
    display.ClearBackBuffer();
    // The top four bits of the second appearance word decide: 0x1000 means combat, 0x0FFF means
    // peace.
    combatMode = (playerAppr[1] & 0xF000) != 0 ? 1 : 0;

    // Cleared before the request, so later map changes do not ask for the news again.
    if (firstMapEntry == 1) {
        firstMapEntry = 0;
        SendRequest(MSG_NEWS_REQUEST, 0, 0, static_cast<int>(NewsFileSize()), 0, 0, nullptr, 0);
    }
}

void CGame::OnObserverMove(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    const int originX = r.U16(6);
    const int originY = r.U16(8);
    const int direction = r.I8(10);
    int dx = 0, dy = 0;
    DirectionStep(direction, &dx, &dy);
    // Only the target moves here; viewX and viewY stay, so the picture can ease toward it.
    viewTargetX = static_cast<int16_t>(viewTargetX + dx * 32);
    viewTargetY = static_cast<int16_t>(viewTargetY + dy * 32);
    playerX += dx;
    playerY += dy;
    if (mapData) mapData->ScrollWindow(direction);
    const CMessageReader block = r.From(OBSERVER_MOVE_BLOCK);
    ReadCellBlock(originX, originY, reinterpret_cast<const uint8_t*>(block.Data()), block.Length());
    groundCacheDirty = 1;
    // Until this is cleared, ProcessMouseCommands sends no further observer move.
    observerMovePending = 0;
}

void CGame::OnNewsText(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    if (r.Command() == MSGTYPE_REJECT) {
        // The text runs to its terminator or to the end of the payload.
        std::string text;
        for (int i = 6; i < r.Length() && r.U8(i) != 0; ++i) text += static_cast<char>(r.U8(i));
        // A failed write ends the handler, so the event line and the help menu are skipped too.
        if (!host::WriteWholeFile(NEWS_FILE, text, true)) return;
        dialogs[DLG_TEXT].x = 20;
        dialogs[DLG_TEXT].y = 65;
        // The dialog's mode is a byte; the news page is loaded here and the open keeps it.
        if (!dialogEnabled[DLG_TEXT]) LoadTextDlgContents(NEWS_PAGE);
        OpenDialog(DLG_TEXT, 0, 0, 0, nullptr);
    }
    PushEventLine("Press F1 for news and help.", 10, 1);
    if (level < HELP_MENU_LEVEL) OpenDialog(DLG_HELP_MENU, 0, 0, 0, nullptr);
}

void CGame::BeginTeleport() {
    SendRequest(MSG_TELEPORT_REQUEST, 0, 0, 0, 0, 0, nullptr, 0);
    SetGameMode(MODE_WAITING_RESPONSE);
}
