// CGame life cycle: construction, shutdown, the per-frame mode dispatch, mode changes, the
// reset before a character is chosen, and the one-second tick.
#include "core/game.h"
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include "core/build_item.h"
#include "core/char_info.h"
#include "core/game_monitor.h"
#include "core/item.h"
#include "core/item_name.h"
#include "core/magic.h"
#include "core/message_ids.h"
#include "core/options.h"
#include "core/settings.h"
#include "core/skill.h"
#include "core/xsocket.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/random.h"
#include "platform/msg.h"
#include "platform/sound_buffer.h"
#include "platform/sprite.h"
#include "render/effect.h"
#include "world/map_data.h"

CGame* g_game = nullptr;

namespace {
// Deletes the entries and clears their slots. Deleting null does nothing, so a table may be
// emptied more than once.
template <typename T, std::size_t N>
void DeleteAll(T* (&table)[N]) {
    for (T*& entry : table) {
        delete entry;
        entry = nullptr;
    }
}

template <typename T>
void DeleteOne(T*& entry) {
    delete entry;
    entry = nullptr;
}
}  // namespace

// The constructor sets only part of the members, and the pointer tables have to start as null, so
// the memory comes zero-filled. Without that, DeleteOwnedObjects would delete garbage pointers.
// Memory from calloc must go back through free, as the matching operator delete does.
void* CGame::operator new(std::size_t size) {
    void* p = std::calloc(1, size);
    if (!p) throw std::bad_alloc();
    return p;
}

void CGame::operator delete(void* p) { std::free(p); }

CGame::CGame() {
    host::srand(static_cast<uint32_t>(host::TimeSeconds()));
    ReadRegistrySettings();
    screenToggleAllowed = 0;
    maxStat = 0;
    showFps = 0;
    // Read before the display fields are filled, since those are copies of the opt values. An
    // optDisplayMode of 0 sets fullScreen to 1, other values set it to 0.
    ReadOptionsFile();
    showFps = optShowFps;
    display.displayMode = optDisplayMode;
    display.smoothing = optSmoothing;
    display.fullScreen = optDisplayMode == 0 ? 1 : 0;

    detailLevel = 2;
    viewVelX = viewVelY = 0;
    itemCursorFrame = 1;
    treeSnowCounter = 76;
    pendingMotions = 0;
    loadingProgress = 0;
    guideMapZoomed = 1;
    firstMapEntry = 1;
    dropNoAsk = dropNoAskCount = 0;
    itemNameRare = 0;
    gameMode = MODE_LOADING;
    whisperCursor = 5;
    screenStep = 0;
    mapName[0] = 0;
    lastMotionTime = 0;
    playerX = playerY = 0;
    motionCommand = 0;
    observerMode = 0;

    // The tables are empty: the object was allocated zero-filled.
    std::memset(dialogOrder, 0, sizeof dialogOrder);
    leftButtonState = 0;
    lastClickTime = 0;
    loginServerAddress[0] = 0;
    gameServerMode = 2;

    InitDialogDefaults();

    ctrlHeld = shiftHeld = enterPressed = escPressed = soundAvailable = lastDialogRightPress = 0;
    whispersOn = 1;
    publicChatOn = 1;
}

CGame::~CGame() { DeleteOwnedObjects(); }

// Shared by ShutDown and the destructor, which both run in a normal exit: the second pass finds
// null pointers and does nothing.
void CGame::DeleteOwnedObjects() {
    DeleteAll(sprites);
    DeleteAll(tileSprites);
    DeleteAll(effectSprites);
    for (int i = 0; i < SOUND_TABLE_SIZE; ++i) {
        DeleteOne(characterSounds[i]);
        DeleteOne(monsterSounds[i]);
        DeleteOne(effectSounds[i]);
    }
    DeleteOne(musicBuffer);
    DeleteAll(charSlots);
    DeleteAll(bagItems);
    DeleteAll(warehouseItems);
    DeleteAll(effects);
    DeleteAll(floatingTexts);
    DeleteAll(chatHistory);
    DeleteAll(whisperNames);
    DeleteAll(shopItems);
    DeleteAll(magicConfigs);
    DeleteAll(skillConfigs);
    for (int i = 0; i < MAX_TEXT_LINES; ++i) {
        DeleteOne(textLines[i]);
        DeleteOne(npcTalkLines[i]);
    }
    DeleteOne(ignoredSender);
    DeleteAll(buildRecipes);
    DeleteAll(buildableRecipes);
    DeleteAll(gameMessages);
    DeleteAll(itemNames);
    DeleteOne(mapData);
    DeleteOne(gameSocket);
    DeleteOne(loginSocket);
    DeleteOne(gameMonitor);
}

void CGame::ShutDown() {
    // The settings are written first, while the game's state is still complete.
    WriteRegistrySettings();
    SetGameMode(MODE_TERMINATED);
    // Every owned object is deleted and its pointer cleared, so nothing dangles afterwards.
    DeleteOwnedObjects();
}

void CGame::RunFrame() {
    // One clock reading serves the whole frame; SetGameMode and ReleaseIdleResources use this
    // stored value as well.
    frameTime = host::timeGetTime();
    if (displayChangePending) {
        // A requested display change waits for the start of a frame, so the display is not rebuilt
        // halfway through drawing a screen. The ground cache is marked for redrawing after the
        // rebuild.
        displayChangePending = 0;
        display.displayMode = optDisplayMode;
        display.fullScreen = optDisplayMode == 0 ? 1 : 0;
        display.RebuildDisplay();
        groundCacheDirty = 1;
    }
    switch (gameMode) {
        case MODE_QUIT: Screen_Quit(); break;
        case MODE_MAIN_MENU: Screen_MainMenu(); break;
        case MODE_CONNECTING: Screen_Connecting(); break;
        case MODE_LOADING: Screen_Loading(1); break;
        case MODE_WAITING_RESPONSE: Screen_WaitingResponse(); break;
        case MODE_IN_GAME: Screen_InGame(); break;
        case MODE_CONNECTION_LOST: Screen_ConnectionLost(); break;
        case MODE_NOTICE: Screen_Notice(); break;
        case MODE_CREATE_ACCOUNT: Screen_CreateAccount(); break;
        case MODE_LOGIN: Screen_Login(); break;
        case MODE_CHARACTER_IN_USE: Screen_CharacterInUse(); break;
        case MODE_SELECT_CHARACTER: Screen_SelectCharacter(); break;
        case MODE_CREATE_CHARACTER: Screen_CreateCharacter(); break;
        case MODE_CONNECTED_WAITING: Screen_ConnectedWaiting(); break;
        case MODE_DELETE_CHARACTER: Screen_DeleteCharacter(); break;
        case MODE_LOGIN_REPLY: Screen_LoginReply(); break;
        case MODE_CHANGE_PASSWORD: Screen_ChangePassword(); break;
        case MODE_VERSION_MISMATCH: Screen_VersionMismatch(); break;
        default: break;  // terminated, or a value without a screen
    }
}

// Enters a mode at its first step. MODE_SELECT_WORLD is never kept: it sets the world name to
// "WS1" and goes straight on to MODE_LOGIN, which is why RunFrame has no screen for it.
void CGame::SetGameMode(int8_t mode) {
    gameMode = mode;
    screenStep = 0;
    lastActivityTime = frameTime;
    if (mode == MODE_SELECT_WORLD) {
        std::memset(worldName, 0, sizeof worldName);
        std::strcpy(worldName, "WS1");
        gameMode = MODE_LOGIN;
    }
}

// Does the periodic work, with a stored time for each job. The differences are unsigned, so they
// survive the wrap of the millisecond clock: a stored time of 0xFFFFFF00 and now = 0x2000 give
// 0x2100, or 8448, which is over 8000.
void CGame::OnSecondTick() {
    uint32_t now = host::timeGetTime();
    if (gameMode < 0) return;
    if (gameMode != MODE_LOADING && now - housekeepingTime > 8000) {
        housekeepingTime = now;
        if (windowActive) ReleaseIdleResources();
        // Unlike the release of idle resources, the keepalive does not depend on the window being
        // active, so the connection does not fall silent in the background.
        if (gameSocket && gameSocket->connected == 1) SendRequest(MSG_KEEPALIVE, 0, 0, 0, 0, 0, nullptr, 0);
    }
    if (gameMode != MODE_IN_GAME) return;
    if (now - crusadePromptTime > 5000) {
        crusadePromptTime = now;
        if (crusadeMode != 0 && crusadeDuty == 0) OpenDialog(DLG_CRUSADE_ROLE, 1, 0, 0, nullptr);
    }
    if (now - stallCheckTime > 2000) {
        stallCheckTime = lastActivityTime;
        ExpireFloatingTexts();
        // Fewer than six pending motions clear the count. Six or more raise it by one per check,
        // and the seventh such check in a row gives up the connection.
        if (pendingMotions < 6) {
            stallCount = 0;
        } else if (++stallCount >= 7) {
            SetGameMode(MODE_CONNECTION_LOST);
            // DeleteOne also clears the pointer, which the keepalive above tests before using the
            // socket.
            DeleteOne(gameSocket);
        }
    }
}

void CGame::ReleaseIdleResources() {
    uint32_t now = frameTime;
    // Only the surface is released; the CSprite stays in its table. Sprites that are busy, not
    // loaded or used within the last 60 seconds are left alone. Sounds get 30 seconds, and looping
    // ones are kept.
    auto releaseSprites = [now](CSprite** table, int count) {
        for (int i = 0; i < count; ++i) {
            CSprite* s = table[i];
            if (s && !s->notLoaded && !s->busy && now - s->lastUse > 60000) s->ReleaseSurface();
        }
    };
    releaseSprites(sprites, SPRITE_GENERAL_COUNT);
    releaseSprites(tileSprites, SPRITE_TILE_COUNT);
    releaseSprites(effectSprites, SPRITE_EFFECT_COUNT);
    for (int i = 0; i < SOUND_TABLE_SIZE; ++i) {
        for (CSoundBuffer* b : {characterSounds[i], monsterSounds[i], effectSounds[i]}) {
            if (b && !b->looping && now - b->lastUse > 30000) b->ReleaseBuffers();
        }
    }
}

void CGame::OnQuitMessage() {
    if (gameMode != MODE_IN_GAME) return;
    LeaveWorld(MODE_QUIT);
}

int CheckDataFiles() {
    // Only tests that both files can be opened; nothing is read from them. OnActivateApp ends the
    // program when this returns 0.
    for (const char* path : {"CONTENTS\\badword.txt", "SPRITES\\TREES1.PAK"}) {
        FILE* f = host::OpenFile(path, "rb");
        if (!f) return 0;
        std::fclose(f);
    }
    return 1;
}

// Clears what belongs to one character's session, and leaves the loaded sprites, sounds,
// connections and options alone. Objects owned by the session are deleted and their slots set to
// null. The mode is not changed, so the caller has to set it.
void CGame::ResetSession() {
    autoAttack = 0;
    lastMotionTime = 0;
    inputActive = 0;
    inputTarget = 0;
    groundCacheX = groundCacheY = 0;
    groundCacheDirty = 1;
    screenShake = 0;
    motionCommand = 0;
    pendingMotions = 0;
    targetMode = 0;
    targetAction = -1;
    combatMode = 0;
    runMode = 0;
    leftButtonState = 0;
    lastClickTime = 0;
    usingSkill = 0;
    itemUsePending = 0;
    slateActive = 0;
    weatherActive = 0;
    weatherType = 0;
    activeSkill = -1;
    allegianceHidden = 0;
    illusionActive = 0;
    illusionType = 0;
    glarePulse = 0;
    glareRising = 1;
    crusadeMode = 0;
    crusadeDuty = 0;
    stallCount = 0;
    objectEffectTime = host::timeGetTime();

    for (CGuildNameCacheEntry& e : guildNameCache) {
        e.time = 0;
        e.rank = -1;
        e.charName[0] = 0;
        e.guildName[0] = 0;
    }

    // The open flags and the draw order describe the same dialogs, so they are cleared together.
    std::memset(dialogEnabled, 0, sizeof dialogEnabled);
    // Entries 0 to 58 hold the open dialogs; 59 and 60 keep the two panels.
    for (int i = 0; i <= 58; ++i) dialogOrder[i] = 0;

    DeleteAll(effects);
    DeleteAll(floatingTexts);
    DeleteAll(chatHistory);
    DeleteAll(whisperNames);

    townName[0] = 0;
    std::memset(guildName, 0, sizeof guildName);
    guildRank = -1;

    for (CGuildRequest& r : guildRequests) {
        r.name[0] = 0;
        r.kind = 0;
    }

    for (int i = 0; i < EVENT_LINES_PER_LIST; ++i) {
        topEventLines[i].text[0] = 0;
        topEventLines[i].time = frameTime;
        bottomEventLines[i].text[0] = 0;
        bottomEventLines[i].time = frameTime;
    }

    DeleteAll(shopItems);

    // Rectangles and the slots v[0] to v[16] are not touched, so a dialog keeps its current place.
    for (int id = 0; id <= 40; ++id) {
        dialogs[id].v[17] = 0;
        dialogs[id].view = 0;
        dialogs[id].scrollGrab = 0;
    }

    DeleteAll(bagItems);
    // Sale entries refer to the bag by index, so they are emptied along with it. The empty mark is
    // -1 because 0 is a valid index.
    for (CSellEntry& e : sellList) {
        e.bagIndex = -1;
        e.amount = 0;
    }
    DeleteAll(warehouseItems);
    std::memset(spellLearned, 0, sizeof spellLearned);
    std::memset(skillMastery, 0, sizeof skillMastery);
    for (int i = 0; i < MAX_TEXT_LINES; ++i) {
        DeleteOne(textLines[i]);
        DeleteOne(npcTalkLines[i]);
    }

    statPoints = 0;
    std::memset(pendingStats, 0, sizeof pendingStats);
    transparentDialogs = 0;
    weatherStatus = 0;
    // -1 means that no countdown runs; OnClose tests for it before starting one at 11.
    logoutCountdown = -1;
    logoutTickTime = 0;
    superAttacks = 0;
    altHeld = 0;
    arenaReservation = 0;
    weatherStepTime = 0;

    ResetQuest();

    observerMode = 0;
    observerMovePending = 0;
    poisoned = 0;
    moveRejected = 0;
    prevCellX = prevCellY = -1;
    knockbackDir = knockbackDamage = 0;
    // If this stayed set, OnClose would ignore close requests in the next session.
    forcedLogout = 0;
    specialAbilityReady = 0;
    specialAbilityType = 0;
    specialAbilityTime = 0;
    specialAbilitySeconds = 0;
    dragKind = 0;
    helpMode = 0;
    teleportPending = 0;

    std::memset(crusadeStructures, 0, sizeof crusadeStructures);
    crusadeStructureMap[0] = 0;
    crusadeRefreshTime = 0;
    std::memset(topMessage, 0, sizeof topMessage);
    topMessageSeconds = 0;
    topMessageTime = 0;
    constructionPoints = 0;
    warContribution = 0;
    warTeleportMap[0] = 0;
    warTeleportX = warTeleportY = -1;
    warBuildMap[0] = 0;
    warBuildX = warBuildY = -1;
    gateMapName[0] = 0;
    gateX = gateY = -1;
    torvaleBuildings = kessraBuildings = torvaleFlags = kessraFlags = -1;
    snowSettling = 0;

    partyCount = 0;
    partyState = 0;
    std::memset(partyMemberNames, 0, sizeof partyMemberNames);
    upgradePoints = 0;
    std::memset(majesticStatChoices, 0, sizeof majesticStatChoices);

    // Has to stay behind the clearing of dialogEnabled and dialogOrder, which would otherwise wipe
    // out what opening the map records there.
    OpenDialog(DLG_GUIDE_MAP, 0, 0, 0, nullptr);
}

// Clears the quest as a whole, so that no old target, place or count is left beside the data of a
// new one.
void CGame::ResetQuest() {
    questClient = questType = questContribution = 0;
    questTargetType = questTargetCount = 0;
    questX = questY = questRange = 0;
    questRemaining = 0;
    questCompleted = 0;
    std::memset(questMapName, 0, sizeof questMapName);
}
