// CGame: the one object that holds the whole state of the client. Its fields are grouped by
// subsystem; its methods are defined across the subsystem folders, one file per subject.
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include "core/curse.h"
#include "core/dialog_box.h"
#include "core/game_modes.h"
#include "host/win_types.h"
#include "platform/ddraw.h"
#include "platform/dinput.h"
#include "platform/misc.h"
#include "platform/ywsound.h"
#include "render/draw_object.h"
#include "render/weather_particle.h"
#include "ui/exchange_slot.h"

class CSprite;
class CSoundBuffer;
class CCharInfo;
class CItem;
class CItemName;
class CMagic;
class CSkill;
class CBuildItem;
class CMsg;
class CEffect;
class CMapData;
class XSocket;
class CGameMonitor;

constexpr int SPRITE_GENERAL_COUNT = 25000;
constexpr int SPRITE_TILE_COUNT = 1000;
constexpr int SPRITE_EFFECT_COUNT = 300;
constexpr int SPRITE_SLOT_COUNT = SPRITE_GENERAL_COUNT + SPRITE_TILE_COUNT + SPRITE_EFFECT_COUNT;
constexpr int SOUND_TABLE_SIZE = 200;
constexpr int MAX_CHAR_SLOTS = 4;
constexpr int MAX_BAG_ITEMS = 50;
constexpr int MAX_WAREHOUSE_ITEMS = 121;
constexpr int MAX_SHOP_ITEMS = 140;
constexpr int MAX_EFFECTS = 300;
constexpr int MAX_FLOATING_TEXTS = 500;
constexpr int MAX_CHAT_HISTORY = 80;
constexpr int MAX_WHISPER_NAMES = 5;
constexpr int MAX_MAGIC = 100;
constexpr int MAX_SKILLS = 60;
constexpr int MAX_TEXT_LINES = 300;
constexpr int MAX_BUILD_RECIPES = 300;
constexpr int MAX_GAME_MESSAGES = 300;
constexpr int MAX_ITEM_NAMES = 1000;
constexpr int MAX_GUILD_NAME_CACHE = 100;
constexpr int MAX_GUILD_REQUESTS = 100;
constexpr int MAX_SELL_ENTRIES = 12;
constexpr int MAX_CRUSADE_STRUCTURES = 300;
constexpr int MAX_PARTY_MEMBERS = 8;
constexpr int EVENT_LINES_PER_LIST = 6;

// One remembered guild name of another player.
struct CGuildNameCacheEntry {
    uint32_t time;
    int32_t rank;
    char charName[12];
    char guildName[22];
};

// One queued guild notice of the guild-notice dialog; kind 0 marks a free entry.
struct CGuildRequest {
    char name[22];
    uint8_t kind;
};

// One queued item of the sell-list dialog; bag index -1 marks a free entry.
struct CSellEntry {
    int32_t bagIndex;
    int32_t amount;
};

// One war structure of the crusade map.
struct CCrusadeStructure {
    int16_t x;
    int16_t y;
    uint8_t kind;  // the icon the war dialogs draw
    uint8_t side;
};

// One line of the two rolling event-line lists; colour holds the line's kind.
struct CEventLine {
    uint32_t time;
    uint8_t colour;
    char text[96];
};

class CGame {
public:
    CGame();
    virtual ~CGame();
    // The object is allocated zero-filled from the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p);

    // ---- Life cycle, game modes and the one-second tick ----
    int StartUp(HWND window, HINSTANCE instance, const char* commandLine);
    void ShutDown();
    void RunFrame();
    void SetGameMode(int8_t mode);
    void ResetSession();
    void OnSecondTick();
    void ReleaseIdleResources();
    void OnQuitMessage();
    // Deletes every owned object and clears its pointer.
    void DeleteOwnedObjects();

    // ---- Settings ----
    void ReadRegistrySettings();
    void WriteRegistrySettings();
    void InitDialogDefaults();

    // ---- Screens, one per game mode ----
    void Screen_Quit();
    void Screen_MainMenu();
    void Screen_Connecting();
    void Screen_Loading(int draw);
    void Screen_WaitingResponse();
    void Screen_InGame();
    void Screen_ConnectionLost();
    void Screen_Notice();
    void Screen_CreateAccount();
    void Screen_Login();
    void Screen_CharacterInUse();
    void Screen_SelectCharacter();
    void Screen_CreateCharacter();
    void Screen_ConnectedWaiting();
    void Screen_DeleteCharacter();
    void Screen_LoginReply();
    void Screen_ChangePassword();
    void Screen_VersionMismatch();

    // ---- Connections ----
    int SendRequest(uint32_t msgId, uint16_t command, int value1, int value2, int value3, int value4,
                    const char* text, int value5);
    void HandleGameSocketMessage(WPARAM wParam, LPARAM lParam);
    void HandleLoginSocketMessage(WPARAM wParam, LPARAM lParam);

    // ---- Input ----
    uint8_t HandleImeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void HandleKeyDown(WPARAM key);
    void HandleKeyUp(WPARAM key);
    void HandleSysKeyDown(WPARAM key);
    void HandleSysKeyUp(WPARAM key);

    // ---- Sound ----
    void PlaySoundEffect(char table, int number, int distance, int pan);

    // ---- Quests ----
    void ResetQuest();

    // ---- Event lines ----
    void PushEventLine(const char* text, int8_t kind, int allowDuplicate);

    // ---- Chat and floating texts ----
    void ExpireFloatingTexts();

    // ---- Dialogs ----
    void OpenDialog(int id, int32_t mode, int value1, int value2, const char* text);
    void CloseDialog(int id);
    int GetTopDialog();

    // ---- World rendering services ----
    void DrawGround(int viewCellX, int offsetX, int viewCellY, int offsetY);
    void DrawEffectLights();
    void DrawWorldObjects(int pivotX, int pivotY, int viewCellX, int viewCellY, int offsetX, int offsetY, int mouseX,
                          int mouseY);
    void DrawEffectSprites();
    void DrawWeather();
    void StepWeather();
    int UpdateEffects();
    void EaseViewOrigin();
    uint16_t GetFocusedObjectId();
    void SpawnEffect(int type, int startX, int startY, int targetX, int targetY, int8_t startFrame, int param);
    void DrawEventLines(uint32_t gameTime);
    void RemoveFloatingTexts(int objectId);
    void DrawFloatingText(int x, int y, int slot, int dcHeld);
    void SetWeather(int on, int type);
    int GetArmorSetKind(int appr3, int appr4, int ownerType);
    int DrawCharacterPreview(int cellX, int cellY, int screenX, int screenY, int flag, uint32_t time, int mouseX,
                             int mouseY);

    // ---- In-game interface services ----
    void DrawDialogs(int mouseX, int mouseY, int wheel, int leftButton);
    int DialogMouseDown(int mouseX, int mouseY, int button);
    int DispatchDialogClick(int mouseX, int mouseY);
    int DispatchDialogDblClick(int mouseX, int mouseY);
    int DispatchDialogItemDrop(int mouseX, int mouseY);
    int CanUseBagItem(int bagIndex);
    void ShowTopBanner(const char* text, int seconds);
    void DrawTopBanner();
    void QueueGuildEvent(const char* record, int kind);
    void RequestCrusadeStructures(int value);
    void RebuildCraftableList();
    int MatchRecipeIngredients();
    // The lines a fusion of the two bag items would show (at most four, 0 when either is missing),
    // whether it replaces a stat and the highest tier of the main item's stats.
    int DescribeFusionPreview(int mainIndex, int sacrificeIndex, char lines[4][96], int* replace, int* highestTier);
    void OnGuildCreateReply(const uint8_t* payload, int length);
    void OnGuildDisbandReply(const uint8_t* payload, int length);
    void Notify_CrusadeNotice(int kind);
    void Notify_CrusadeLocationNotice(int kind);
    void Notify_StrikeDamageReport(const char* sideName, int value1, int value2, int value3, int value4,
                                   const int* durability);
    void Notify_HolyWarResult(int result);
    void Notify_FusionResult(int index, uint32_t attribute, int value, int result);

    // Writes the icon and gauge panels into the last two draw-order entries (start-up).
    void PlacePanelDialogs();
    // [methods: utilities, settings and dialog records]

    // Sprite packs: sprites 0..count - 1 of "sprites\<pack>.pak" into slots base + i (tiles from
    // slot 25,000, effects from 26,000 and never following day and night); a filled slot is
    // freed before it is refilled, slots past the pack's count are left as they were.
    void LoadSpritePack(const char* packName, int16_t baseSlot, int16_t count, uint8_t followsDayNight);
    void LoadTilePack(const char* packName, int16_t baseSlot, int16_t count, uint8_t followsDayNight);
    void LoadEffectPack(const char* packName, int16_t baseSlot, int16_t count, uint8_t followsDayNight);
    // Restores and repaints every lost sprite surface (after PresentFrame reported a loss).
    void RestoreLostSprites();
    // Slot 0..26,299 of the sprite table (general, tile and effect ranges); null outside it.
    CSprite** SpriteSlot(int slot);
    // [methods: display, sprites and blitters]

    // Screenshots: stamps the moment, the service and the world on the back buffer, saves it as a
    // JPEG under the first free name of the moment and reports the result as an event line; 1
    // when the file was written.
    int SaveScreenshot();
    // [methods: text, mouse, sound and screenshots]

    // [methods: socket and framing]

    // Request builder: the object-data request and the reaction to a send's result.
    void AskObjectDetails(uint16_t objectId);
    // Closes a connection after a failed send or a loss: deleted at once, or, while one of its
    // messages is being handled, detached and deleted when that dispatch returns.
    void CloseConnection(XSocket*& connection);
    // What a send result means for its connection (the reaction of every request).
    void ReactToSendResult(XSocket*& connection, int result);
    // The socket events of either connection (kind 1 game server, 2 login server).
    void HandleConnectionEvent(XSocket*& connection, WPARAM wParam, LPARAM lParam, int kind,
                               void (CGame::*handler)(const uint8_t*, int));
    // Takes the received message off a connection and hands it to a handler; a connection that
    // fails meanwhile is deleted after the handler returns.
    void DeliverMessage(XSocket* connection, void (CGame::*handler)(const uint8_t*, int));
    // Game-server messages and the enter-world flow.
    void DispatchGameMessage(const uint8_t* payload, int length);
    void OnServerConnected(int kind);
    void OnEnterWorldReply(const uint8_t* payload, int length);
    // Login-server replies, the character list and the address file.
    void OnLoginServerReply(const uint8_t* payload, int length);
    void ReadCharacterList(const uint8_t* payload, int length, int countOffset);
    void OpenGameConnection(const uint8_t* payload, int length);
    int ReadLoginConfig();
    // Handlers of later subjects that the dispatcher and the request builder call.
    void OnChatLine(const uint8_t* payload, int length);
    void OnMapEntry(const uint8_t* payload, int length);
    void OnWarehouseWithdrawal(const uint8_t* payload, int length);
    void OnTravelDestinations(const uint8_t* payload, int length);
    void OnTravelRefused(const uint8_t* payload, int length);
    void DispatchNotify(const uint8_t* payload, int length);
    void OnMotionReply(const uint8_t* payload, int length);
    void OnObjectMotion(const uint8_t* payload, int length);
    void OnObjectEnterLeave(const uint8_t* payload, int length);
    void OnWorldEvent(const uint8_t* payload, int length);
    void OnInventoryData(const uint8_t* payload, int length);
    void OnPlayerProfile(const uint8_t* payload, int length);
    void OnCitizenshipReply(const uint8_t* payload, int length);
    void OnCellObjectEvent(const uint8_t* payload, int length);
    void OnArenaBookingReply(const uint8_t* payload, int length);
    void OnNewsText(const uint8_t* payload, int length);
    void OnObserverMove(const uint8_t* payload, int length);
    void ResetLobbyFocus();
    // [methods: requests, dispatch and login]

    // Content files (contents\...) and the tables built from them. The readers return 1 when the
    // file was read whole and right, 0 otherwise; the dialog loaders replace what they held.
    int32_t ReadBuildItemConfig();
    int32_t ParseBuildItemConfig(const char* text);
    int32_t ReadItemNameConfig();
    int32_t ReadMagicConfig();
    int32_t ReadSkillConfig();
    void ReadGameMessageList();
    void LoadShopContents(int8_t shopNumber);
    int32_t ParseShopContents(const char* text);
    void LoadTextDlgContents(int32_t page);
    int32_t LoadNpcTalkDlgContents(int32_t page);
    // The two scrambled word lists: made readable in a private temporary file, read, and the
    // file removed. 0 when the scrambled file cannot be made readable.
    int32_t ReadForbiddenNameList();
    int32_t ReadChatWordList();
    // Names and item texts. Outputs are the caller's buffers of the given size (at least the
    // default); nothing is written past them.
    static constexpr std::size_t MAP_DISPLAY_NAME_SIZE = 21;
    static constexpr std::size_t OWNER_TYPE_NAME_SIZE = 24;
    static constexpr std::size_t ITEM_TEXT_SIZE = 64;
    int32_t GetMapDisplayName(const char* mapName, char* output, std::size_t outputSize = MAP_DISPLAY_NAME_SIZE);
    // Reads appearance word 2 of drawObject, the object drawn last; the overload takes it given.
    void GetOwnerTypeName(int16_t ownerType, char* output);
    void GetOwnerTypeName(int16_t ownerType, char* output, int16_t apprWord2);
    void DescribeItem(const CItem* item, char* nameLine, char* line2, char* line3,
                      std::size_t lineSize = ITEM_TEXT_SIZE);
    void DescribeItemByAttr(const char* itemName, uint32_t attribute, char* nameLine, char* line2, char* line3,
                            std::size_t lineSize = ITEM_TEXT_SIZE);
    void GetPrimaryAttrText(int kind, int tier, char* output, std::size_t outputSize = ITEM_TEXT_SIZE);
    void GetSecondaryAttrText(int kind, int tier, char* output, std::size_t outputSize = ITEM_TEXT_SIZE);
    int32_t HasPrimaryAttrTier(int kind);
    void AppendAttrTier(char* text, int tier, int percent, std::size_t textSize = ITEM_TEXT_SIZE);
    // [methods: content, names and chat filter]

    // Makes sprites of the open pack packFile: count sprites from firstSprite into the slots from
    // firstSlot (one numbering of 26,300); sprites past the pack's count leave their slots as they
    // were. With repeatFirst, sprite firstSprite goes into every slot.
    void MakeSpritesFromPack(const char* packName, int firstSprite, int count, int firstSlot, uint8_t followsDayNight,
                             bool repeatFirst = false);
    // Opens "sprites\<pack>.pak" into packFile; false when it cannot be opened.
    bool OpenPackFile(const char* packName);
    void ClosePackFile();
    // One step of the loading table (0, 4, .. 100): its packs, and at 100 the sound objects.
    void RunLoadingStep(int step);
    // The version number drawn on the loading and menu screens.
    void DrawVersionNumber();
    // [methods: start-up and pre-game screens]

    // The one text-input line: typed characters and input-method strings edit the caller's buffer
    // of maxLength bytes (terminator included) from Begin to Finish.
    void BeginTextInput(int32_t x, int32_t y, uint8_t maxLength, char* buffer);
    void ClearTextInput();
    void FinishTextInput();
    // Copies the text into destination, which holds at least the maximum length.
    void CopyTextInput(char* destination);
    void DrawTextInput(int32_t masked);
    // Class of byte n of a double-byte code-page text: 1 single byte, 2 lead byte, 3 trail byte.
    static int32_t DbcsByteClass(const char* text, int32_t n);
    // [methods: text input]

    // Key actions: toggles dialog id (open with mode 0 when closed, else close).
    void ToggleDialog(int id);
    // Opens the chat line on CGame::chatInput.
    void OpenChatLine();
    void CancelInGameOnEscape();
    void RepeatLastChatLine();
    void UseSpecialAbilityKey();
    void UsePotionKey(int firstFrame, int secondFrame);
    void StepWhisperPartner(int up);
    void CycleSoundKey();
    void AddressWhisperTarget();
    void ToggleHelpMenu();
    void HandleCtrlLetterKey(WPARAM key);
    // Operations of later subjects that the keys call.
    void PlayMapMusic();
    // [methods: keyboard handlers]

    // [methods: map model]

    // Chat history and floating texts.
    void PushChatHistory(const char* text, int chatType);
    void DrawFloatingTexts();
    // A floating text over an object: the object's older texts go, the first free slot of 1..499
    // takes the new one and the map model binds it to the object's cell (x = y = -10 searches
    // the whole view). Result: the slot when bound; 0 when no cell holds the object (the text is
    // deleted again); -1 when no slot is free.
    int AddFloatingText(int objectId, uint8_t kind, const char* text, int x, int y);
    // Notifications: the dispatcher and the conventions its handlers share. Event lines go to
    // the lower list with repeats allowed.
    void NoticeLine(const char* text);
    void NoticeUpperLine(const char* text);
    // Entry k of the game message list, "" when there is none.
    const char* GameMessageLine(int k);
    // Character sound 21 for body types 1..3, 22 for 4..6, none for any other type.
    void PlaySuccessVoice();
    // A floating text of a kind over the player's own object.
    void ShowPlayerFloatingText(uint8_t kind, const char* text);
    // Copies the 10-byte home town into townName and sets isCitizen, isHunter and townSide.
    void ApplyHomeTown(const char* homeTown);
    // isCitizen, isHunter and townSide from a home-town string, compared over each town's length.
    void ApplyHomeTownRule(const char* town);
    // Ends a text that was cut at its buffer before a lead byte left without its trail byte.
    static void DropSplitCharacter(char* text);
    void Notify_PlayerCount(const uint8_t* payload, int length);
    void Notify_DebugValues(const uint8_t* payload, int length);
    // Notification handlers of bag items.
    void Notify_ItemAcquired(const uint8_t* payload, int length);
    void Notify_ItemBought(const uint8_t* payload, int length);
    void Notify_ItemWornOut(const uint8_t* payload, int length);
    void Notify_ItemStored(const uint8_t* payload, int length);
    void Notify_ItemGivenToNpc(const uint8_t* payload, int length);
    void Notify_ItemDropped(const uint8_t* payload, int length);
    void Notify_ItemConsumed(const uint8_t* payload, int length);
    void Notify_ItemCountUpdate(const uint8_t* payload, int length);
    void Notify_SellRefused(const uint8_t* payload, int length);
    void Notify_SellQuote(const uint8_t* payload, int length);
    void Notify_RepairRefused(const uint8_t* payload, int length);
    void Notify_RepairQuote(const uint8_t* payload, int length);
    void Notify_RepairDone(const uint8_t* payload, int length);
    void Notify_BagPositions(const uint8_t* payload, int length);
    void Notify_EquipReleased(const uint8_t* payload, int length);
    void Notify_GiveFailedDropped(const uint8_t* payload, int length);
    void Notify_ItemGivenToPlayer(const uint8_t* payload, int length);
    void Notify_ItemsThrownAway(const uint8_t* payload, int length);
    void Notify_ItemDyed(const uint8_t* payload, int length);
    void Notify_ItemUpgradeResult(const uint8_t* payload, int length);
    void Notify_ItemUpgradePossible(const uint8_t* payload, int length);
    void Notify_ItemRecordSet(const uint8_t* payload, int length);
    void Notify_ItemUpgradeFailed(const uint8_t* payload, int length);
    void Notify_ReleaseRefused(const uint8_t* payload, int length);
    void Notify_RepairAllResult(const uint8_t* payload, int length);
    // Notification handlers of the player's numbers.
    void Notify_HpChanged(const uint8_t* payload, int length);
    void Notify_ExpChanged(const uint8_t* payload, int length);
    void Notify_MpChanged(const uint8_t* payload, int length);
    void Notify_SpChanged(const uint8_t* payload, int length);
    void Notify_LevelGained(const uint8_t* payload, int length);
    void Notify_InnocentKillPenalty(const uint8_t* payload, int length);
    void Notify_CriminalDefeated(const uint8_t* payload, int length);
    void Notify_EnemyDefeated(const uint8_t* payload, int length);
    void Notify_CharismaChanged(const uint8_t* payload, int length);
    void Notify_HungerLevel(const uint8_t* payload, int length);
    void Notify_StatsChanged(const uint8_t* payload, int length);
    void Notify_StatPointsRefused(const uint8_t* payload, int length);
    void Notify_StatPointsApplied(const uint8_t* payload, int length);
    void Notify_GloryPoints(const uint8_t* payload, int length);
    void Notify_PlayerDied();
    // Notification handlers of magic, skills and special abilities.
    void Notify_SpellLearned(const uint8_t* payload, int length);
    void Notify_SpellLearnFailed(const uint8_t* payload, int length);
    void Notify_SkillLearned(const uint8_t* payload, int length);
    void Notify_SkillMasteryChanged(const uint8_t* payload, int length);
    void Notify_EffectStarted(const uint8_t* payload, int length);
    void Notify_EffectEnded(const uint8_t* payload, int length);
    void Notify_SkillUseResult(const uint8_t* payload, int length);
    void Notify_SkillInUse(const uint8_t* payload, int length);
    void Notify_SpecialAbilityReady(const uint8_t* payload, int length);
    void Notify_SpecialAbilityStatus(const uint8_t* payload, int length);
    void Notify_MagicSkillTables(const uint8_t* payload, int length);
    void Notify_TimedEffect(const uint8_t* payload, int length);
    void Notify_SkillProgress(const uint8_t* payload, int length);
    // Notification handlers of guild, party, exchange and other players.
    void Notify_GuildJoinApproved(const uint8_t* payload, int length);
    void Notify_GuildJoinRefused(const uint8_t* payload, int length);
    void Notify_GuildLeaveApproved(const uint8_t* payload, int length);
    void Notify_GuildLeaveRefused(const uint8_t* payload, int length);
    void Notify_GuildJoinRequest(const uint8_t* payload, int length);
    void Notify_GuildLeaveRequest(const uint8_t* payload, int length);
    void Notify_GuildDissolved(const uint8_t* payload, int length);
    void Notify_GuildFull(const uint8_t* payload, int length);
    void Notify_GuildMemberJoined(const uint8_t* payload, int length);
    void Notify_GuildMemberLeft(const uint8_t* payload, int length);
    void Notify_ChatBan(const uint8_t* payload, int length);
    void Notify_EvaluationRefused(const uint8_t* payload, int length);
    void Notify_Evaluation(const uint8_t* payload, int length);
    void Notify_ExchangeOpened(const uint8_t* payload, int length);
    void Notify_ExchangeItemAdded(const uint8_t* payload, int length);
    void Notify_ExchangeCancelled(const uint8_t* payload, int length);
    void Notify_ExchangeDone(const uint8_t* payload, int length);
    void Notify_PartyDialogState(const uint8_t* payload, int length);
    void Notify_PartyInvitation(const uint8_t* payload, int length);
    void Notify_PartyStatus(const uint8_t* payload, int length);
    void Notify_GuildNameInfo(const uint8_t* payload, int length);
    void Notify_PlayerLocation(int found, const uint8_t* payload, int length);
    void Notify_WhisperTarget(int on, const uint8_t* payload, int length);
    // Notification handlers of war events.
    void Notify_EnergySphereDropped(const uint8_t* payload, int length);
    void Notify_EnergySphereGoal(const uint8_t* payload, int length);
    void Notify_CrusadeState(const uint8_t* payload, int length);
    void Notify_MoveRestricted(const uint8_t* payload, int length);
    void Notify_MeteorStrike(const uint8_t* payload, int length);
    void Notify_CrusadePoints(const uint8_t* payload, int length);
    void Notify_CrusadeLocations(const uint8_t* payload, int length);
    void Notify_PortalPosition(const uint8_t* payload, int length);
    void Notify_PortalRemoved(const uint8_t* payload, int length);
    void Notify_HolyWarValues(const uint8_t* payload, int length);
    void Notify_CrusadeStructures(const uint8_t* payload, int length, int replace);
    // Notification handlers of the world, the connection and server texts.
    void Notify_ServerTransfer(const uint8_t* payload, int length);
    void Notify_AreaMap(const uint8_t* payload, int length);
    void Notify_ServerText(const uint8_t* payload, int length);
    void Notify_DayNight(const uint8_t* payload, int length);
    void Notify_ServerAnnouncement(const uint8_t* payload, int length);
    void Notify_Weather(const uint8_t* payload, int length);
    void Notify_ServerShutdown(const uint8_t* payload, int length);
    void Notify_EventText(const uint8_t* payload, int length);
    void Notify_ObserverMode(const uint8_t* payload, int length);
    void Notify_AttackProhibition(const uint8_t* payload, int length);
    void Notify_ArenaReservation(const uint8_t* payload, int length);
    void Notify_MapMarker(const uint8_t* payload, int length);
    void Notify_MonsterHp(const uint8_t* payload, int length);
    void Notify_MapSpawnIcons(const uint8_t* payload, int length);
    void Notify_InfoPanel(const uint8_t* payload, int length);
    void Notify_MapLabels(const uint8_t* payload, int length);
    void Notify_ForcedLogout();
    // Notification handlers of quests, crafting, fishing and slates.
    void Notify_FishingStarted(const uint8_t* payload, int length);
    void Notify_FishingOdds(const uint8_t* payload, int length);
    void Notify_FishingSuccess(const uint8_t* payload, int length);
    void Notify_FishingFailed(const uint8_t* payload, int length);
    void Notify_FishingInterrupted(const uint8_t* payload, int length);
    void Notify_QuestOffer(const uint8_t* payload, int length);
    void Notify_QuestState(const uint8_t* payload, int length);
    void Notify_QuestCancelled(const uint8_t* payload, int length);
    void Notify_QuestCompleted(const uint8_t* payload, int length);
    void Notify_QuestOutcome(const uint8_t* payload, int length);
    void Notify_ManufactureSuccess(const uint8_t* payload, int length);
    void Notify_ManufactureFailed(const uint8_t* payload, int length);
    void Notify_SlateInvincible(const uint8_t* payload, int length);
    void Notify_SlateMana(const uint8_t* payload, int length);
    void Notify_SlateExperience(const uint8_t* payload, int length);
    void Notify_SlateEffectEnded(const uint8_t* payload, int length);
    void Notify_SlateBerserk(const uint8_t* payload, int length);
    void Notify_CraftSuccess(const uint8_t* payload, int length);
    void Notify_CraftFailed(const uint8_t* payload, int length);
    // [methods: chat and notifications]

    // In-game frame. The Enter key completes the guild name, the quantity or the chat line, or
    // opens the chat line; 0 when the rest of the frame is skipped.
    int HandleInGameEnter(int mouseX, int mouseY);
    // The logout and restart countdowns; 0 when the rest of the frame is skipped.
    int RunInGameCountdowns(uint32_t now);
    // Leaves the world for the next mode: the game connection closed, the loops silenced.
    void LeaveWorld(int8_t nextMode);
    // Overlays: the map decorations and the event gate (every frame); the hit points of the
    // focused object (0: none), the server banner and the timed effects from the top of the
    // screen down; the held bag item; the random effect of one map (every frame); the counts of
    // the holy-war field.
    void DrawMapDecorations();
    void DrawStatusOverlays(uint16_t focusedId, uint32_t now);
    void DrawHeldItem(int mouseX, int mouseY);
    void SpawnMapEffects();
    void DrawHolyWarCounts();
    // Operations of later subjects that the frame calls (placeholders in in_game_targets.cpp).
    void ProcessMouseCommands(int16_t mouseX, int16_t mouseY, int16_t cellX, int16_t cellY, uint8_t leftDown,
                              uint8_t rightDown);
    // [methods: in-game frame and overlays]

    // Player-state queries. The weapon is the code in bits 4..11 of appearance word 2.
    uint32_t SkillForWeapon();
    int32_t AttackKindForWeapon();
    int HasArrows();
    int HandsBusy();
    int32_t BagWeight();  // hundredths of a stone
    int32_t BagItemCount();
    int32_t WarehouseItemCount();
    uint32_t ExpToReachLevel(int32_t level);
    // 1 when the 10-byte name is the one refused chat sender.
    int IsBlockedSender(const char* name);
    // Another character's relation by its status word: 1 friend, 0 neutral, -1 enemy, -2 criminal.
    int32_t RelationTo(uint32_t status);
    // Applies the pending selection of targetAction at a cell (target: a bag item picked, or -1).
    void ApplySelectionAt(int32_t x, int32_t y, int32_t target);
    void StopSkillUse();
    // A hit or a push-back on the player drops a pending target selection and a skill in use; a
    // dropped selection says so, as a right-click cancel does.
    void CancelSelectionOnHit();
    // The slash commands answered by the client: 1 when the text was one, 0 to send it as chat.
    int HandleChatCommand(const char* text);
    // Hotkeys, spell casting and equipping.
    void UseHotkeySlot(int slot);
    int32_t SpellManaCost(int spell);
    void BeginSpellCast(int spell);
    void UnequipSlot(int position);
    void UseOrEquipItem(int bagIndex);
    // [methods: player state, hotkeys and spells]

    // The dialog step of the mouse command processor: runs the press protocol on leftButtonState
    // with this frame's cursor and button levels. heldGoesToWorld is 1 while the player stands on
    // a teleport cell with no motion pending. The result tells the caller what follows (the
    // DIALOG_MOUSE_ values of ui/dialog_mouse.h).
    int HandleDialogMouse(int mouseX, int mouseY, int leftDown, int rightDown, int heldGoesToWorld);

    // Each dialog's own handlers, reached by id through the route table (ui/dialog_routes.h).
    // Drawers get the cursor, and some the frame's wheel value and the left-button level; click,
    // double-click and drop handlers get the cursor (the held bag item is dragId); a press
    // handler returns 1 when it took a bag item into the hand (dragKind 2, dragId its index).
    void DlgBoxDraw_CharacterDlg(int mouseX, int mouseY);
    void DlgBoxClick_CharacterDlg(int mouseX, int mouseY);
    void DlgBoxDblClick_CharacterDlg(int mouseX, int mouseY);
    void DlgBoxDrop_CharacterDlg();
    int DlgBoxPress_CharacterDlg(int mouseX, int mouseY);
    void DlgBoxDraw_InventoryDlg(int mouseX, int mouseY);
    void DlgBoxClick_InventoryDlg(int mouseX, int mouseY);
    void DlgBoxDblClick_InventoryDlg(int mouseX, int mouseY);
    void DlgBoxDrop_InventoryDlg(int mouseX, int mouseY);
    int DlgBoxPress_InventoryDlg(int mouseX, int mouseY);
    void DlgBoxDraw_MagicDlg(int mouseX, int mouseY, int wheel);
    void DlgBoxClick_MagicDlg(int mouseX, int mouseY);
    void DlgBoxDraw_ItemDropConfirmDlg(int mouseX, int mouseY);
    void DlgBoxClick_ItemDropConfirmDlg(int mouseX, int mouseY);
    void DlgBoxClick_SpareNoticeDlg(int mouseX, int mouseY);
    void DlgBoxDraw_BattleAreaDlg(int mouseX, int mouseY);
    void DlgBoxClick_BattleAreaDlg(int mouseX, int mouseY);
    void DlgBoxDraw_GuildHallDlg(int mouseX, int mouseY);
    void DlgBoxClick_GuildHallDlg(int mouseX, int mouseY);
    void DlgBoxDraw_GuildNoticeDlg(int mouseX, int mouseY);
    void DlgBoxClick_GuildNoticeDlg(int mouseX, int mouseY);
    void DlgBoxDraw_GuideMapDlg(int mouseX, int mouseY, int leftButton);
    void DlgBoxDblClick_GuideMapDlg(int mouseX, int mouseY);
    void DlgBoxDraw_ChatLogDlg(int mouseX, int mouseY, int wheel, int leftButton);
    void DlgBoxDraw_ShopDlg(int mouseX, int mouseY, int wheel, int leftButton);
    void DlgBoxClick_ShopDlg(int mouseX, int mouseY);
    void DlgBoxDraw_LevelUpDlg(int mouseX, int mouseY);
    void DlgBoxClick_LevelUpDlg(int mouseX, int mouseY);
    void DlgBoxDraw_CityHallDlg(int mouseX, int mouseY);
    void DlgBoxClick_CityHallDlg(int mouseX, int mouseY);
    void DlgBoxDraw_WarehouseDlg(int mouseX, int mouseY, int wheel, int leftButton);
    void DlgBoxClick_WarehouseDlg(int mouseX, int mouseY);
    void DlgBoxDrop_WarehouseDlg(int mouseX, int mouseY);
    void DlgBoxDraw_SkillListDlg(int mouseX, int mouseY, int wheel, int leftButton);
    void DlgBoxClick_SkillListDlg(int mouseX, int mouseY);
    void DlgBoxDraw_MagicShopDlg(int mouseX, int mouseY, int wheel);
    void DlgBoxClick_MagicShopDlg(int mouseX, int mouseY);
    void DlgBoxDraw_QuantityDlg();
    void DlgBoxDraw_TextDlg(int mouseX, int mouseY, int wheel, int leftButton);
    void DlgBoxClick_TextDlg(int mouseX, int mouseY);
    void DlgBoxDraw_SystemMenuDlg(int mouseX, int mouseY, int leftButton);
    void DlgBoxClick_SystemMenuDlg(int mouseX, int mouseY);
    void DlgBoxDraw_NpcActionDlg(int mouseX, int mouseY);
    void DlgBoxClick_NpcActionDlg(int mouseX, int mouseY);
    void DlgBoxDraw_NpcTalkDlg(int mouseX, int mouseY, int leftButton);
    void DlgBoxClick_NpcTalkDlg(int mouseX, int mouseY);
    void DlgBoxDraw_AreaMapDlg();
    void DlgBoxDraw_SellRepairDlg(int mouseX, int mouseY);
    void DlgBoxClick_SellRepairDlg(int mouseX, int mouseY);
    void DlgBoxDraw_FishingDlg(int mouseX, int mouseY);
    void DlgBoxClick_FishingDlg(int mouseX, int mouseY);
    void DlgBoxDraw_ShutdownNoticeDlg(int mouseX, int mouseY);
    void DlgBoxClick_ShutdownNoticeDlg(int mouseX, int mouseY);
    void DlgBoxDraw_SkillDlg(int mouseX, int mouseY, int wheel, int leftButton);
    void DlgBoxClick_SkillDlg(int mouseX, int mouseY);
    void DlgBoxDrop_SkillDlg();
    int DlgBoxPress_SkillDlg(int mouseX, int mouseY);
    void DlgBoxDraw_ExchangeDlg(int mouseX, int mouseY);
    void DlgBoxClick_ExchangeDlg(int mouseX, int mouseY);
    void DlgBoxDrop_ExchangeDlg(int mouseX, int mouseY);
    void DlgBoxDraw_QuestDlg(int mouseX, int mouseY);
    void DlgBoxClick_QuestDlg(int mouseX, int mouseY);
    void DlgBoxDraw_GaugePanelDlg();
    void DlgBoxDraw_IconPanelDlg(int mouseX, int mouseY);
    void DlgBoxClick_IconPanelDlg(int mouseX, int mouseY);
    void DlgBoxDrop_IconPanelDlg(int mouseX, int mouseY);
    void DlgBoxDraw_SellListDlg(int mouseX, int mouseY);
    void DlgBoxClick_SellListDlg(int mouseX, int mouseY);
    void DlgBoxDrop_SellListDlg(int mouseX, int mouseY);
    void DlgBoxDraw_PartyDlg(int mouseX, int mouseY);
    void DlgBoxClick_PartyDlg(int mouseX, int mouseY);
    void DlgBoxDraw_CrusadeRoleDlg(int mouseX, int mouseY);
    void DlgBoxClick_CrusadeRoleDlg(int mouseX, int mouseY);
    void DlgBoxDraw_ItemUpgradeDlg(int mouseX, int mouseY);
    void DlgBoxClick_ItemUpgradeDlg(int mouseX, int mouseY);
    void DlgBoxDrop_ItemUpgradeDlg();
    void DlgBoxDraw_HelpMenuDlg(int mouseX, int mouseY);
    void DlgBoxClick_HelpMenuDlg(int mouseX, int mouseY);
    void DlgBoxDraw_CommanderDlg(int mouseX, int mouseY);
    void DlgBoxClick_CommanderDlg(int mouseX, int mouseY);
    void DlgBoxDraw_ConstructorDlg(int mouseX, int mouseY);
    void DlgBoxClick_ConstructorDlg(int mouseX, int mouseY);
    void DlgBoxDraw_SoldierDlg(int mouseX, int mouseY);
    void DlgBoxClick_SoldierDlg(int mouseX, int mouseY);
    void DlgBoxDraw_SlateCombineDlg(int mouseX, int mouseY);
    void DlgBoxClick_SlateCombineDlg(int mouseX, int mouseY);
    void DlgBoxDrop_SlateCombineDlg();
    void DlgBoxDraw_ExchangeConfirmDlg(int mouseX, int mouseY);
    void DlgBoxClick_ExchangeConfirmDlg(int mouseX, int mouseY);
    void DlgBoxDraw_MajesticStatDlg(int mouseX, int mouseY);
    void DlgBoxClick_MajesticStatDlg(int mouseX, int mouseY);
    void DlgBoxDraw_ResurrectDlg(int mouseX, int mouseY);
    void DlgBoxClick_ResurrectDlg(int mouseX, int mouseY);
    void DlgBoxDraw_WarNpcDlg(int mouseX, int mouseY);
    void DlgBoxClick_WarNpcDlg(int mouseX, int mouseY);
    void DlgBoxDraw_SettingsDlg(int mouseX, int mouseY);
    void DlgBoxClick_SettingsDlg(int mouseX, int mouseY);
    void DlgBoxDraw_ItemFusionDlg(int mouseX, int mouseY);
    void DlgBoxClick_ItemFusionDlg(int mouseX, int mouseY);
    void DlgBoxDrop_ItemFusionDlg(int mouseX);
    void DlgBoxDraw_ServerPanelDlg(int mouseX, int mouseY);
    void DlgBoxClick_ServerPanelDlg(int mouseX, int mouseY);
    // Operations of later subjects that the dialog manager calls.
    void DropItemOnWorld(int bagIndex, int mouseX, int mouseY);
    // [methods: dialog manager]

    // Asks for a screen shake of 2 x max(5 - distance, 0), times the factor when it is not 0.
    void RequestScreenShake(int16_t distance, int32_t factor);
    // One frame step of an effect by its type's rule; 0 when it has ended and is to be deleted.
    int StepEffect(CEffect* effect);
    // Draws the comet of a type-137 effect: its head and five fading parts of its tail.
    void DrawComet(const CEffect* effect);
    // [methods: visual effects]

    // Weather (rain and snow), floating texts and lines drawn straight into the back buffer.
    void DrawAdditiveLine(int x0, int y0, int x1, int y1, int r, int g, int b);
    void DrawHalfAdditiveLine(int x0, int y0, int x1, int y1, int r, int g, int b);
    void DrawLightningBolt(int x0, int y0, int x1, int y1, int jitterX, int jitterY, int mode);
    void DrawLightningBurst(int x, int y);
    // [methods: weather, floating texts and lines]

    // Bag and character dialogs: the raise of a picked picture, the take-off of a worn item, and
    // the maxima the character window and the gauge panel share.
    void RaiseBagItem(int bagIndex);
    void ReleaseEquippedItem(int bagIndex);
    int32_t MaxHitPoints();
    int32_t MaxMana();
    int32_t MaxStamina();
    // Operations of later subjects that these dialogs call (stubs in ui/bag_dialog_targets.cpp).
    // [methods: character and bag dialogs]

    // Shop, sell list, sale or repair, warehouse, NPC action menu, quantity and drop confirmation.
    // The price a shop shows for an item: the base adjusted by the map's rate and the charisma.
    int32_t ShopDisplayPrice(const CItem* item);
    // An item picture at (x, y), tinted by its dye; byEquipPos picks the weapon colour table by
    // equip positions 7 to 9 (the warehouse) instead of by picture number.
    void DrawItemPicture(const CItem* item, int x, int y, int byEquipPos);
    // 1 when a single item released over the ground is to be asked about first, 0 to drop it.
    int ShouldConfirmDrop(const char* itemName);
    // Opens the quantity dialog near the cursor for a bag stack put on the sell list or into
    // the warehouse (purpose QUANTITY_SELL or QUANTITY_DEPOSIT).
    void OpenQuantityFor(int purpose, int bagIndex, int mouseX, int mouseY);
    // [methods: shop, warehouse and NPC dialogs]

    // Map entry, cell blocks and view messages.
    void ReadCellBlock(int originX, int originY, const uint8_t* block, int length);
    void BeginTeleport();
    // Objects in view and world events.
    void ClearGuildNameCache();
    void CaptureIllusionLook(uint16_t objectId);
    // Places a floating text over object k (first free slot 1..499); dropped when k is not in view.
    void AddObjectText(int objectId, uint8_t kind, const char* text);
    // Player data.
    void RemoveBagItem(int bagIndex);
    // [methods: map entry and world messages]

    // Motion commands: carries out motionCommand (paced by pendingMotions and commandReady), the
    // step search around blocked cells (mode 1 skips the rejected cell once; reversed points away
    // from the target) and the choice of the side the search turns to.
    void ExecuteMotionCommand(uint16_t attackKind);
    int8_t PickStepDirection(int16_t x, int16_t y, int16_t targetX, int16_t targetY, int32_t mode, int32_t reversed);
    void ChooseTurnSide();
    // The own object written again into the map model at the player's cell with an action.
    void ReapplyOwnObject(int action, int value1, int value2, int value3, int8_t startFrame);
    // [methods: motion and mouse commands]

    // World draw pass steps: a cell's static map object and cell object, the drawer of an
    // action (0 for actions without one), and the focus, cursor and caption pass after the loop.
    void DrawStaticMapObject(int cellX, int cellY, int x, int y, int ownDrawn);
    void DrawCellObject(const class CTile& tile, int cellX, int cellY, int x, int y, int mouseX, int mouseY);
    int DrawMotionOfAction(int action, int cellX, int cellY, int x, int y, int captionPass, int mouseX, int mouseY,
                           int frameToggle);
    void FinishWorldPass(int mouseX, int mouseY);
    // The per-action drawers: drawObject at the cell point (x, y); 1 when the mouse lies strictly
    // inside the body drawn. The walk, run and pushed drawers also take the cell's frame toggle.
    int DrawMotion_Stand(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY);
    int DrawMotion_Walk(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY,
                        int frameToggle);
    int DrawMotion_Run(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY,
                       int frameToggle);
    int DrawMotion_Attack(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY);
    int DrawMotion_Cast(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY);
    int DrawMotion_PickUp(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY);
    int DrawMotion_Damaged(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY);
    int DrawMotion_DamagedPushed(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX,
                                 int mouseY, int frameToggle);
    int DrawMotion_DashAttack(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY);
    int DrawMotion_Dying(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY);
    int DrawMotion_Corpse(int cellX, int cellY, int x, int y, int captionPass, int time, int mouseX, int mouseY);
    // [methods: world draw pass]

    // Spell book and magic shop: the page turn by the wheel (top dialog only, wrapping), one row's
    // name or "%3d" number in a colour state, the spells listed on a page (spell numbers into
    // spells[9], the count returned) and the casting probability of a page's circle.
    static constexpr int SPELL_ROW_UNAVAILABLE = 0;
    static constexpr int SPELL_ROW_HOVER = 1;
    static constexpr int SPELL_ROW_NORMAL = 2;
    void TurnSpellPage(int id, int wheel);
    void DrawSpellRowText(int x, int y, const char* name, int state);
    void DrawSpellRowNumber(int x, int y, int value, int state);
    int ListSpellBookPage(int page, int* spells);
    int ListMagicShopPage(int page, int* spells);
    int32_t CastingProbability(int page);
    // Skill list, stat-point and majestic-point dialogs: the number of skills present, and the
    // stat a row of the stat table shows (rows 0..5: STR, VIT, DEX, INT, MAG, CHR).
    int CountPresentSkills();
    int32_t& StatOfRow(int row);
    // The frame, title, help lines, points left and the six stat rows of dialogs 12 and 42
    // (majestic: its texts and points, the result marked when lowered, else when changed).
    void DrawStatTable(int x, int y, bool majestic);
    // [methods: spell and skill dialogs]

    // The frame of the panel-style dialogs: darkened background, double outline, title, key name
    // at keyX and the separator line at separatorY (all relative to the dialog).
    void DrawPanelFrame(int dialogId, const char* title, const char* keyName, int keyX, int separatorY);
    // [methods: settings and system menu dialogs]

    // Drawing operations the figure drawers call: the focus marker and target ring under the
    // figure, the captions, the status auras, the companion angel and the weapon glare code.
    void DrawFocusMarker(int x, int y, int frame);
    void DrawTargetEllipse(int x, int y);
    void DrawMonsterCaption(int16_t x, int16_t y);
    void DrawPlayerCaption(int16_t x, int16_t y);
    // 1 and the entry of a name in the guild-name cache; 0 and a re-used entry when missing.
    int FindGuildNameEntry(const char* name, int* index);
    void DrawStatusAuras(int16_t x, int16_t y, uint32_t time);
    void DrawFrontAura(int16_t x, int16_t y, uint32_t time);
    void DrawCompanionAngel(int poseIndex, int x, int y, int8_t frame, uint32_t time);
    void AdjustWeaponGlare(int colourNibble, int weaponSlot, int& glare);
    // [methods: figure drawers]

    // A new item from an acquired (true) or a bought (false) item notice into the bag.
    void PlaceNewBagItem(const uint8_t* payload, int length, bool acquired);
    // [methods: bag and magic notices]

    // The text dialog refilled with the crusade's reward report or its result report.
    void ShowCrusadeReward(int reward);
    void ShowCrusadeResult(int winner);
    // True when the name equals the player's own over the 10 characters of a character name.
    bool IsOwnName(const char* name) const;
    // Opens the guild-notice dialog and queues the notice kind with the name at offset 6.
    void QueueGuildNotice(const uint8_t* payload, int length, int nameLength, int kind);
    // The exchange item record in the first free slot of its side; the slot, or -1 when full.
    int PlaceExchangeItem(const uint8_t* payload, int length);
    // [methods: social and war notices]

    // Line index of the NPC-talk dialog: replaces entry index with a new line of the text;
    // indexes outside the table are dropped.
    void SetNpcTalkLine(int index, const char* text);
    // Lines the NPC-talk dialog loaded from its page (0 when the page failed to load).
    int NpcTalkLineCount() const;
    // The line of a slate effect, then the active mark it leaves.
    void SlateEffectLine(const char* text, int active);
    // [methods: quest and crafting notices]

    // Drops entry 0 of the guild notice queue and shifts the rest down by one.
    void PopGuildEvent();
    // [methods: exchange, party and guild dialogs]

    // The non-empty entries among the 300 lines of a text page (sets the scroll range).
    static int CountPageLines(CMsg* const* lines);
    // The guide map's drawn origin, snapped to the screen edges, and the top-left cell of its
    // zoomed window.
    void GuideMapOrigin(int* gx, int* gy, int* ox, int* oy);
    // [methods: text, map and quest dialogs]

    // Lobby drawers, also the backdrops of the progress and reply screens.
    void DrawLoginScreen(const char* account, const char* password, int mouseX, int mouseY, int counter);
    void DrawLoginBox();
    void DrawSelectCharacter(int unused1, int unused2, int mouseX, int mouseY, int passwordView);
    int DrawCreateCharacterForm(const char* name, int mouseX, int mouseY, int pointsLeft);
    void DrawNewCharacterPortrait();
    void RandomizeNewCharacter();
    int IsForbiddenName(const char* name);
    // The shared frame of the lobby screens.
    void ReplaceLobbyButtons();
    void DropLobbyButtons();
    // Switches to the next mode, dropping the screen's hot rectangles.
    void LeaveLobbyScreen(int8_t mode);
    int PollLobbyButtons(int mouseX, int mouseY, int leftDown);
    void PollLobbyMouse(int* x, int* y, int* leftDown);
    void MoveLobbyFocusVertically();
    void PlayClickSound();
    void DrawLobbyCursor(int x, int y, int frame);
    void PresentLobbyFrame();
    void StepLobbyFigure(uint32_t now);
    // Parks a login-server request: a new login connection, the connecting mode, the message id
    // and the requesting screen's two-character code.
    void BeginLoginRequest(uint32_t messageId, const char* code);
    void DeleteConnections();
    void FillLobbyFigure(const CCharInfo* entry);
    // The progress and reply screens.
    void DrawRequestBackdrop(char screen);
    void DrawReplyBackdrop(char screen);
    void DrawReplyMessage(const char* code);
    int8_t ReplyNextMode(const char* code);
    // [methods: pre-game screens]

    // Bitmap-font text (glyphs from sprite slots 27, 28, 30 and 31) and interface-font text.
    // Colours: dR, dG, dB are channel offsets; r, g, b 8-bit components; colour a GDI COLORREF.
    void DrawBitmapText(int x, int y, const char* text, int16_t dR, int16_t dG, int16_t dB);
    void DrawBitmapTextOutlined(int x, int y, const char* text, uint8_t r, uint8_t g, uint8_t b);
    void DrawBitmapTextInFont(int x, int y, const char* text, int16_t dR, int16_t dG, int16_t dB, int translucent,
                              int font);
    void DrawBitmapDigits(int x, int y, const char* text, uint8_t r, uint8_t g, uint8_t b);
    // Style 0 bold, 1 shadowed, other plain; dcHeld 1 when the caller holds the text DC.
    void DrawUiTextStyled(int x, int y, const char* text, uint32_t colour, int masked, int8_t style, int dcHeld);
    void DrawUiText(int x, int y, const char* text, uint32_t colour);
    void DrawUiTextShadowed(int x, int y, const char* text, uint8_t r, uint8_t g, uint8_t b);
    void DrawUiTextCentred(int left, int right, int top, const char* text, uint8_t r, uint8_t g, uint8_t b);
    // One frame of sprite slot 0..127: opaque, else translucent 1 at 50 %, else keyed.
    void DrawInterfaceSprite(int slot, int x, int y, int frame, int opaque, int translucent);
    // The value with ',' between groups of three digits, into textBuffer.
    void FormatThousands(int32_t value);
    // [methods: text drawing and interface sprites]

    // ==== Members (constructed in this order, destroyed in reverse) ====
    YWSound soundDevice;
    DXC_ddraw display;
    DXC_dinput mouseInput;
    CMisc misc;
    CCurse chatFilter;

    // ==== Platform: sprites and sounds ====
    CSprite* sprites[SPRITE_GENERAL_COUNT];
    CSprite* tileSprites[SPRITE_TILE_COUNT];
    CSprite* effectSprites[SPRITE_EFFECT_COUNT];
    CSoundBuffer* characterSounds[SOUND_TABLE_SIZE];
    CSoundBuffer* monsterSounds[SOUND_TABLE_SIZE];
    CSoundBuffer* effectSounds[SOUND_TABLE_SIZE];
    CSoundBuffer* musicBuffer;
    int soundAvailable;
    int musicEnabled;
    // [fields: display, sprites and blitters]

    int soundEnabled;  // sound effects switched on
    // [fields: text, mouse, sound and screenshots]

    // ==== Core: life cycle, modes and tick ====
    int windowActive;
    int8_t gameMode;
    uint8_t screenStep;
    uint32_t frameTime;
    uint32_t lastActivityTime;
    uint32_t housekeepingTime;
    uint32_t crusadePromptTime;
    uint32_t stallCheckTime;
    int32_t stallCount;
    int screenToggleAllowed;
    int maxStat;
    int showFps;
    uint8_t detailLevel;  // graphics detail: 0 low, 1 medium, 2 high
    int8_t loadingProgress;
    char worldName[32];
    // [core fields]

    // ==== Core: settings ====
    int16_t lastSpell;     // last spell started, -1 none (registry "Magic")
    int16_t lastAction;    // last item used (0..49) or spell started + 100, -1 none
    int16_t hotkeys[5];    // bag item 0..49 or 100 + spell, -1 empty (registry "ShortCut0".."ShortCut4")
    int8_t soundVolume;    // percent 0..100 ("Sonido" "Efectos")
    int8_t musicVolume;    // percent 0..100 ("Sonido" "Musica")
    // [fields: utilities, settings and dialog records]

    // ==== Core: connections ====
    XSocket* gameSocket;
    XSocket* loginSocket;
    char loginServerAddress[16];
    int gameServerMode;
    // [fields: socket and framing]

    int32_t loginServerPort;
    uint32_t pendingLoginRequest;   // message id parked for the login connection
    uint16_t loginRequestArg;       // its command: enter-game sub-type or the slot to delete
    int32_t charCount;
    int32_t blockDate[3];
    uint8_t enterWorldTicket[16];
    uint32_t enterWorldValue;
    char logResponseCode[200];
    // The connection whose message is being handled, and whether it failed meanwhile.
    XSocket* dispatchSocket;
    int dispatchSocketLost;
    // Request sources filled by the pre-game screens and the world code.
    char accountName[12];
    char accountPassword[12];
    char accountEmail[52];
    char accountQuiz[46];
    char accountAnswer[22];
    char accountCodeText[32];
    char newPassword[12];
    char newPasswordConfirm[12];
    char playerName[12];
    int32_t level;
    int8_t newCharGender;
    int8_t newCharSkin;
    int8_t newCharHairStyle;
    int8_t newCharHairColour;
    int8_t newCharUnderwear;
    int8_t newCharStats[6];
    // [fields: requests, dispatch and login]

    // ==== Core: content tables ====
    CMagic* magicConfigs[MAX_MAGIC];
    CSkill* skillConfigs[MAX_SKILLS];
    CMsg* textLines[MAX_TEXT_LINES];
    CMsg* npcTalkLines[MAX_TEXT_LINES];
    CBuildItem* buildRecipes[MAX_BUILD_RECIPES];
    CBuildItem* buildableRecipes[MAX_BUILD_RECIPES];
    CMsg* gameMessages[MAX_GAME_MESSAGES];
    CItemName* itemNames[MAX_ITEM_NAMES];
    CGameMonitor* gameMonitor;
    // [fields: content, names and chat filter]

    // ==== Core: pre-game screens and the account ====
    CCharInfo* charSlots[MAX_CHAR_SLOTS];
    HWND mainWindow;
    // The pack file open while start-up or a loading step makes sprites from it.
    FILE* packFile;
    // Channel values of the 16 dye colours and of the 16 weapon and shield colours.
    uint16_t itemColourR[16];
    uint16_t itemColourG[16];
    uint16_t itemColourB[16];
    uint16_t weaponColourR[16];
    uint16_t weaponColourG[16];
    uint16_t weaponColourB[16];
    int playerType;
    int turnPreference;
    // The rotating character figure of the lobby screens.
    int8_t previewDirection;
    int8_t previewFrame;
    // [fields: start-up and pre-game screens]

    // Focus and keys of the lobby screens (the key handlers set menuKey, Tab moves menuFocus).
    int8_t menuFocus;
    uint8_t menuFocusCount;
    uint8_t menuKey;
    // 1 while a progress screen draws the log-in screen as its backdrop (no cursor then).
    int32_t hideLobbyCursor;
    // The walk of the lobby figures: cycles done in the current direction, last step time.
    int8_t previewCycle;
    uint32_t previewStepTime;
    // State the lobby screens keep between frames: the current screen's hot rectangles, the
    // focus of the previous frame and the typing buffers of each form.
    struct LobbyButtons {
        class CMouseInterface* tracker = nullptr;
        ~LobbyButtons();
    };
    LobbyButtons lobbyButtons;
    int8_t lobbyPrevFocus;
    char loginAccountInput[12];
    char loginPasswordInput[12];
    char newAccountInput[12];
    char newPasswordInput[12];
    char newConfirmInput[12];
    char newQuizInput[44];
    char newQuizCopy[44];
    char newAnswerInput[20];
    char changeAccountInput[12];
    char changeOldInput[12];
    char changeNewInput[12];
    char changeRepeatInput[12];
    char newCharNameInput[12];
    int32_t newCharPointsLeft;
    // Where the version-mismatch screen sends the player for a new version (a setting; empty
    // until one is configured).
    char downloadAddress[128];
    // [fields: pre-game screens]

    // [fields: text drawing and interface sprites]

    // ==== Core: in-game frame and event lines ====
    CEventLine topEventLines[EVENT_LINES_PER_LIST];
    CEventLine bottomEventLines[EVENT_LINES_PER_LIST];
    uint32_t gameFrameTime;
    int8_t logoutCountdown;  // seconds left until logout, -1 none
    uint32_t logoutTickTime;
    int forcedLogout;
    char topMessage[64];
    int32_t topMessageSeconds;
    uint32_t topMessageTime;
    // [in-game frame fields]

    // ==== World: map model and the player ====
    CMapData* mapData;
    char mapName[12];
    // Index of the current map in the map-name table, -1 when it has none.
    int mapIndex;
    int playerX;
    int playerY;
    int prevCellX;
    int prevCellY;
    int observerMode;
    int observerMovePending;
    int firstMapEntry;
    int poisoned;
    int moveRejected;
    int16_t knockbackDir;
    int16_t knockbackDamage;
    int teleportPending;
    int illusionActive;
    int illusionType;
    int allegianceHidden;
    int superAttacks;
    int statPoints;
    int pendingStats[6];
    int upgradePoints;
    int majesticStatChoices[3];
    int specialAbilityReady;
    int specialAbilityType;
    uint32_t specialAbilityTime;
    int specialAbilitySeconds;
    uint32_t objectEffectTime;
    int arenaReservation;
    char townName[12];
    // [world player fields]

    // ==== World: items, spells and skills of the player ====
    CItem* bagItems[MAX_BAG_ITEMS];
    CItem* warehouseItems[MAX_WAREHOUSE_ITEMS];
    CItem* shopItems[MAX_SHOP_ITEMS];
    CSellEntry sellList[MAX_SELL_ENTRIES];
    uint8_t spellLearned[MAX_MAGIC];
    uint8_t skillMastery[MAX_SKILLS];
    int activeSkill;
    int usingSkill;
    int itemUsePending;
    int slateActive;
    int itemNameRare;
    int dropNoAsk;
    int dropNoAskCount;
    // [world item fields]

    // ==== World: chat, floating texts and text input ====
    CMsg* floatingTexts[MAX_FLOATING_TEXTS];
    CMsg* chatHistory[MAX_CHAT_HISTORY];
    CMsg* whisperNames[MAX_WHISPER_NAMES];
    CMsg* ignoredSender;
    int8_t whisperCursor;
    int whispersOn;
    int publicChatOn;
    int inputActive;
    char* inputTarget;
    int32_t inputX;
    int32_t inputY;
    uint8_t inputMaxLength;
    char imeComposition[5];
    // The general scratch line; the input line is composed in it for drawing.
    char textBuffer[128];
    // [fields: text input]

    char chatInput[64];      // the chat line being typed
    char lastChatText[64];   // the last chat line entered (End repeats it)
    int32_t itemInUse[MAX_BAG_ITEMS];  // 1 while bag item k is held by a dialog or an unanswered request
    int32_t hp;
    int16_t playerAppr[4];   // the player's own appearance words
    // [fields: keyboard handlers]

    // The view's pixel origin, the origin of the last cell block read (the visible area) and the
    // player's own object id.
    int16_t viewX;
    int16_t viewY;
    int16_t visibleOriginX;
    int16_t visibleOriginY;
    uint16_t playerObjectId;
    // [fields: map model]

    // The clock when the notification being dispatched arrived.
    uint32_t notifyTime;
    int16_t questRemaining;
    // The guide-map marker (its frame and time are kept with the map entry's fields).
    uint16_t mapMarkerX;
    uint16_t mapMarkerY;
    // [fields: chat and notifications]

    int16_t fps;               // frames drawn per second, as last measured
    uint32_t fpsTime;          // time of the last fps update
    int8_t restartCountdown;   // seconds left until the restart request, -1 none
    uint32_t restartTickTime;
    // Written by later subjects (map entry, notices, mouse commands); read here.
    char locationName[12];
    uint32_t observerStepTime;
    uint16_t targetObjectId;
    // [fields: in-game frame and overlays]

    static constexpr int EQUIP_SLOT_COUNT = 15;
    int32_t itemEquipped[MAX_BAG_ITEMS];     // 1 while bag item k is worn
    int16_t equipSlots[EQUIP_SLOT_COUNT];    // bag index worn at each equip position, -1 none
    int32_t mp;
    int32_t strength;
    int32_t angelStr;  // stat bonuses of the worn pendants
    int32_t angelDex;
    int32_t angelInt;
    int32_t angelMag;
    int32_t safeAttackMode;
    int32_t castSpell;  // spell number being cast
    int32_t pkCount;    // the player's own criminal count
    int32_t isCitizen;
    int32_t isHunter;
    int32_t townSide;   // 1 the first town, 0 the second
    int16_t destX;      // destination cell of the motion command
    int16_t destY;
    // [fields: player state, hotkeys and spells]

    // Where the left button went down (then the last cursor position while dragging), the cursor
    // minus the held dialog's origin, and the last single-click release on a dialog.
    int16_t pressX;
    int16_t pressY;
    int16_t grabOffsetX;
    int16_t grabOffsetY;
    int16_t lastClickX;
    int16_t lastClickY;
    char quantityText[12];                    // the amount typed into the quantity dialog
    CExchangeSlot exchangeSlots[MAX_EXCHANGE_SLOTS];  // 0..3 own offers, 4..7 the partner's
    // [fields: dialog manager]

    // [fields: visual effects]

    int32_t settledSnowX[SETTLED_SNOW_RING];  // settled-snow ring: screen point and frame, y 0 empty
    int32_t settledSnowY[SETTLED_SNOW_RING];
    int32_t settledSnowFrame[SETTLED_SNOW_RING];
    int32_t settledSnowCount;                 // next ring index
    // [fields: weather, floating texts and lines]

    uint8_t bagDrawOrder[MAX_BAG_ITEMS];  // bag indices in drawing order, last on top, 255 empty
    int32_t contribution;
    int32_t weightCapacityPercent;    // carrying-capacity percent of the profile, 100 by default
    // Player numbers the world notifications keep.
    int32_t sp;
    int32_t experience;
    int32_t vitality;
    int32_t dexterity;
    int32_t intelligence;
    int32_t magic;
    int32_t charisma;
    int32_t hunger;
    int32_t enemyKills;
    uint32_t lastDamageTime;
    char mapDisplayName[22];
    // [fields: character and bag dialogs]

    static constexpr int DROP_NO_ASK_NAMES = 21;
    char dropNoAskNames[DROP_NO_ASK_NAMES][25];  // item names dropped before (drop confirmation)
    // [fields: shop, warehouse and NPC dialogs]

    int playerDir;
    int16_t viewTargetX;
    int16_t viewTargetY;
    uint32_t playerStatus;
    int32_t playerApprColour;
    int confused;
    int8_t shopPriceAdjust;
    int movementHeld;
    int mapMarkerFrame;
    uint32_t mapMarkerTime;
    // The look taken over by the illusion spell.
    char illusionName[12];
    int16_t illusionAppr[4];
    uint32_t illusionStatus;
    int32_t illusionApprColour;
    int32_t rewardGold;
    int32_t arenaRequest;  // the arena asked for, kept until the booking reply
    // One destination of the travel and battlefield lists.
    struct CTeleportDest {
        int32_t id;
        char mapName[12];
        int32_t x;
        int32_t y;
        int32_t cost;
    };
    static constexpr int MAX_TELEPORT_DESTS = 20;
    CTeleportDest teleportList[MAX_TELEPORT_DESTS];
    int32_t teleportListCount;
    // [fields: map entry and world messages]

    // [fields: motion and mouse commands]

    // World draw pass: the frame toggle of the cell being drawn, the
    // last drawn body rectangles, the focus record kept for the caption pass, the hostile focus of
    // this and the previous pass, the last hit-point report, the item-cursor blink and the snow
    // sparkle on trees.
    int32_t drawFrameToggle;
    RECT bodyRect;
    RECT ownBodyRect;
    CDrawObject focusDrawObject;
    int16_t focusScreenX;
    int16_t focusScreenY;
    int32_t focusFrameToggle;
    int32_t focusIsCellObject;  // 1 when the focus is a cell object of kind 4 or 5
    int32_t captionPassActive;
    uint16_t hostileFocusId;
    uint16_t prevHostileFocusId;
    int16_t itemCursorFrame;
    uint32_t itemCursorTime;
    int32_t treeSnowCounter;
    int32_t treeSnowDx[100];
    int32_t treeSnowDy[100];
    // [fields: world draw pass]

    // [fields: spell and skill dialogs]

    // The volumes the system menu last wrote to the options file, -1 before the first write.
    int16_t menuSoundVolumeWritten = -1;
    int16_t menuMusicVolumeWritten = -1;
    // [fields: settings and system menu dialogs]

    // [fields: figure drawers]

    // [fields: bag and magic notices]

    int32_t craftContributionCost;
    // [fields: social and war notices]

    // The current quest as the server reports it.
    int16_t questClient;
    int16_t questType;  // 0 none, 1 monster hunt, 7 observation
    int16_t questContribution;
    int16_t questTargetType;
    int16_t questTargetCount;
    int16_t questX;
    int16_t questY;
    int16_t questRange;
    int32_t questCompleted;
    // [fields: quest and crafting notices]

    // [fields: exchange, party and guild dialogs]

    // [fields: text, map and quest dialogs]

    // The label of the hero item chosen in the city hall, shown on its confirmation page.
    char heroItemLabel[100];
    // [fields: city hall, crafting and war dialogs]

    // ==== World: keys, mouse commands and motion ====
    int ctrlHeld;
    int shiftHeld;
    int altHeld;
    int enterPressed;
    int escPressed;
    int leftButtonState;
    uint32_t lastClickTime;
    uint32_t lastMotionTime;
    int motionCommand;
    uint8_t pendingMotions;
    int commandReady;
    int autoAttack;
    int targetMode;
    int targetAction;
    int combatMode;
    int runMode;
    int helpMode;
    // [world control fields]

    // ==== World: guild, party, war and quests ====
    CGuildNameCacheEntry guildNameCache[MAX_GUILD_NAME_CACHE];
    CGuildRequest guildRequests[MAX_GUILD_REQUESTS];
    char guildName[22];
    int guildRank;
    int partyCount;
    int partyState;
    char partyMemberNames[MAX_PARTY_MEMBERS][12];
    int crusadeMode;
    int crusadeDuty;
    CCrusadeStructure crusadeStructures[MAX_CRUSADE_STRUCTURES];
    char crusadeStructureMap[12];
    uint32_t crusadeRefreshTime;
    int constructionPoints;
    int warContribution;
    char warTeleportMap[12];
    int warTeleportX;
    int warTeleportY;
    char warBuildMap[12];
    int warBuildX;
    int warBuildY;
    char gateMapName[12];
    int gateX;
    int gateY;
    int torvaleBuildings;
    int kessraBuildings;
    int torvaleFlags;
    int kessraFlags;
    char questMapName[22];
    // [world social fields]

    // ==== Render: view, weather and effects ====
    CEffect* effects[MAX_EFFECTS];
    CDrawObject drawObject;
    CWeatherParticle weatherParticles[MAX_WEATHER_PARTICLES];
    int focusCellX;
    int focusCellY;
    char focusName[12];
    int16_t focusOwnerType;
    uint32_t focusStatus;
    int cursorFrame;
    int groundCacheDirty;
    int groundCacheX;
    int groundCacheY;
    int8_t viewVelX;
    int8_t viewVelY;
    int screenShake;
    int glarePulse;
    int glareRising;
    int weatherActive;
    int weatherType;
    int8_t weatherStatus;
    uint32_t weatherStepTime;
    int snowSettling;
    // [render fields]

    // ==== Interface: dialogs ====
    CDialogBox dialogs[DIALOG_COUNT];
    uint8_t dialogOrder[DIALOG_COUNT];
    int32_t dialogEnabled[DIALOG_COUNT];
    uint32_t lastDialogRightPress;
    uint8_t dragKind;
    int16_t dragId;
    int transparentDialogs;
    int guideMapZoomed;
    // [ui fields]
};

// The one game object.
extern CGame* g_game;

// The colour-shift triple of hair tint index 0 to 15; other indices leave the outputs unchanged.
void GetTintOffsets(int index, int* red, int* green, int* blue);

// 1 when both data files open, else 0.
int CheckDataFiles();
