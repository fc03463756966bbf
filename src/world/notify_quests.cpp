// Notification handlers of quests, manufacture and crafting, fishing and the prophecy slates: the
// quest record, the quest texts of the NPC-talk dialog, the result pages of the skill and fishing
// dialogs, the contribution points, and their lines and sounds.
#include <cstdio>
#include <cstring>
#include <iterator>
#include "core/dialog_box.h"
#include "core/game.h"
#include "core/message_reader.h"
#include "platform/msg.h"

namespace {

// Turns notices into dialog pages, text lines, sounds and a few stored fields. The quest offer and
// outcome handlers first open a page of the NPC-talk dialog and then append lines behind its text,
// at the index NpcTalkLineCount gives; the order matters because the count belongs to the page
// just opened. Manufacture and fishing results open their own dialogs and fill the v slots
// afterwards, so that opening cannot overwrite them. The contribution field is shared by quest
// outcomes and crafting, and slateActive by the slate effects.
constexpr int QUEST_MONSTER_HUNT = 1;
constexpr int QUEST_OBSERVATION = 7;
constexpr int QUEST_REAR_INVASION = 10;
constexpr int QUEST_PAGE_FIRST = 1;
constexpr int QUEST_PAGE_LAST = 100;
constexpr int QUEST_OUTCOME_COMPLETED = 1;
constexpr int QUEST_FAILED_PAGE_BASE = 120;
// Added to the quest type: type 1 ends on page 111 when completed and on page 121 otherwise.
constexpr int QUEST_DONE_PAGE_BASE = 110;
constexpr int QUALITY_WRAP = 10000;
constexpr int RESULT_SOUND_DISTANCE = 5;
constexpr int QUEST_TEXT_SIZE = 128;
constexpr char BLANK[] = "  ";

// The word for experience in the Korean code page, as a prize name begins with it.
constexpr unsigned char EXPERIENCE_WORD[] = {0xB0, 0xE6, 0xC7, 0xE8, 0xC4, 0xA1};

// Tests only the first four characters, in upper case, so a longer name beginning with NONE counts
// as anywhere too.
bool IsAnywhere(const char* mapName) { return std::strncmp(mapName, "NONE", 4) == 0; }

}  // namespace

void CGame::SetNpcTalkLine(int index, const char* text) {
    // Lines past the end of the table are dropped.
    if (index < 0 || index >= MAX_TEXT_LINES) return;
    // The table owns its lines: the old one is freed before its slot is refilled, and delete
    // accepts a slot that is null. A pointer to the replaced line is invalid after this.
    delete npcTalkLines[index];
    npcTalkLines[index] = new CMsg(0, text, 0);
}

int CGame::NpcTalkLineCount() const {
    // A page that failed to load leaves -1: the quest lines then start at the top.
    const int32_t loaded = dialogs[DLG_NPC_TALK].v[0];
    return loaded < 0 ? 0 : loaded;
}

void CGame::Notify_QuestOffer(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int16_t page = notice.I16(6);
    const int16_t type = notice.I16(8);
    const int16_t points = notice.I16(12);
    const int16_t targetType = static_cast<int16_t>(notice.U16(14));
    const int16_t targetCount = notice.I16(16);
    const int16_t x = notice.I16(18);
    const int16_t y = notice.I16(20);
    const int16_t range = notice.I16(22);
    char mapInternal[21];
    notice.Text(44, 20, mapInternal, sizeof mapInternal);

    OpenDialog(DLG_NPC_TALK, static_cast<int8_t>(type), page, 0, nullptr);
    // Only pages 1 to 100 get generated lines; for other pages the opened dialog is left as it is.
    if (page < QUEST_PAGE_FIRST || page > QUEST_PAGE_LAST) return;

    // With a page of 5 lines the blank goes to index 5 and the objective to index 6. The lambdas
    // below capture line by reference, so each line they append moves the same counter on.
    int line = NpcTalkLineCount();
    SetNpcTalkLine(line++, BLANK);

    char text[QUEST_TEXT_SIZE];
    char mapShown[MAP_DISPLAY_NAME_SIZE] = {};
    if (!IsAnywhere(mapInternal)) GetMapDisplayName(mapInternal, mapShown, sizeof mapShown);

    // The place of the quest, then its contribution points in the format of the quest type.
    auto placeLines = [&](const char* contributionFormat) {
        if (IsAnywhere(mapInternal)) {
            SetNpcTalkLine(line++, "Location : Anywhere");
            return;
        }
        std::snprintf(text, sizeof text, "Map : %s", mapShown);
        SetNpcTalkLine(line++, text);
        // An x of 0 leaves out the position line, whatever y and range hold.
        if (x != 0) {
            std::snprintf(text, sizeof text, "Position: %d,%d within %d blocks", x, y, range);
            SetNpcTalkLine(line++, text);
        }
        std::snprintf(text, sizeof text, contributionFormat, points);
        SetNpcTalkLine(line++, text);
    };
    auto closingLines = [&] {
        SetNpcTalkLine(line++, BLANK);
        SetNpcTalkLine(line++, "I will appreciate it if you succeed.");
        SetNpcTalkLine(line++, "So, would you?");
        SetNpcTalkLine(line++, BLANK);
    };

    switch (type) {
        case QUEST_MONSTER_HUNT: {
            char monster[OWNER_TYPE_NAME_SIZE] = {};
            GetOwnerTypeName(targetType, monster);
            std::snprintf(text, sizeof text, "Objective: slay %d %s", targetCount, monster);
            SetNpcTalkLine(line++, text);
            placeLines("Contribution:%dPoints");
            closingLines();
            break;
        }
        case QUEST_OBSERVATION:
            SetNpcTalkLine(line++, "Objective: Observe the enemy");
            placeLines("Contribution: %dPoints");
            closingLines();
            break;
        case QUEST_REAR_INVASION:
            SetNpcTalkLine(line++, "Operation plan: Enemy rear invasion");
            SetNpcTalkLine(line++, "Direct teleport to enemy's rear region");
            SetNpcTalkLine(line++, "and try to destroy the main facilities");
            SetNpcTalkLine(line++, "or a mission of making guerila tactics");
            SetNpcTalkLine(line++, "to obstruct their actions");
            SetNpcTalkLine(line++, " ");
            if (IsAnywhere(mapInternal)) {
                SetNpcTalkLine(line++, "Teleport destination: presuposition unknown");
            } else {
                std::snprintf(text, sizeof text, "Teleport destination: %s", mapShown);
                SetNpcTalkLine(line++, text);
            }
            SetNpcTalkLine(line++, BLANK);
            SetNpcTalkLine(line++, "Would you try this quest?");
            SetNpcTalkLine(line++, BLANK);
            break;
        default:
            break;
    }
}

// Only stores the record: it opens no dialog and prints no line. Casting the unsigned reads to
// int16_t keeps their bits, so 65535 becomes -1.
void CGame::Notify_QuestState(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    questClient = static_cast<int16_t>(notice.U16(6));
    questType = static_cast<int16_t>(notice.U16(8));
    questContribution = static_cast<int16_t>(notice.U16(10));
    questTargetType = static_cast<int16_t>(notice.U16(12));
    questTargetCount = static_cast<int16_t>(notice.U16(14));
    questX = static_cast<int16_t>(notice.U16(16));
    questY = static_cast<int16_t>(notice.U16(18));
    questRange = static_cast<int16_t>(notice.U16(20));
    questCompleted = notice.I16(22);
    notice.Text(24, 20, questMapName, sizeof questMapName);
}

// Clears only the type itself; the other quest fields are not reset here, unlike a completed
// outcome, which goes through ResetQuest.
void CGame::Notify_QuestCancelled(const uint8_t*, int) {
    questType = 0;
    CloseDialog(DLG_QUEST);
    OpenDialog(DLG_QUEST, 2, 0, 0, nullptr);
}

void CGame::Notify_QuestCompleted(const uint8_t*, int) {
    questCompleted = 1;
    CloseDialog(DLG_QUEST);
    OpenDialog(DLG_QUEST, 1, 0, 0, nullptr);
    PlaySuccessVoice();
    PlaySoundEffect('E', 23, 0, 0);
    NoticeLine("Congratulations! You completed your quest!");
}

void CGame::Notify_QuestOutcome(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int16_t type = notice.I16(6);
    const uint16_t outcome = notice.U16(8);
    const int32_t amount = notice.I32(10);
    char prize[21];
    notice.Text(14, 20, prize, sizeof prize);

    const int32_t old = contribution;
    // Stored before the outcome is examined, so a failed quest updates the total too, though
    // without a line about it. The previous total stays in old for the difference below.
    contribution = notice.I32(34);

    if (outcome != QUEST_OUTCOME_COMPLETED) {
        OpenDialog(DLG_NPC_TALK, 0, type + QUEST_FAILED_PAGE_BASE, 0, nullptr);
        return;
    }
    ResetQuest();
    OpenDialog(DLG_NPC_TALK, 0, type + QUEST_DONE_PAGE_BASE, 0, nullptr);

    const int line = NpcTalkLineCount();
    char text[QUEST_TEXT_SIZE];
    SetNpcTalkLine(line, BLANK);
    // Compares the six bytes of the word with the start of the name; the word has no terminator,
    // hence memcmp and not a string comparison. An amount of 0 or less leaves the line empty.
    if (std::memcmp(prize, EXPERIENCE_WORD, sizeof EXPERIENCE_WORD) == 0) {
        if (amount > 0) {
            std::snprintf(text, sizeof text, "Prize: Experience %d points", amount);
        } else {
            text[0] = 0;
        }
    } else {
        std::snprintf(text, sizeof text, "Prize: %d %s", amount, prize);
    }
    SetNpcTalkLine(line + 1, text);
    SetNpcTalkLine(line + 2, BLANK);
    // Differences in 64 bits: contribution points from the server may lie anywhere in 32 bits.
    const int64_t change = static_cast<int64_t>(contribution) - old;
    // The line prints the difference, not the new total: from 40 to 55 it shows 15, and from 55 to
    // 40 the sign is turned, so it shows 15 again.
    if (change > 0) {
        std::snprintf(text, sizeof text, "Contribution ascent to %lld points.", static_cast<long long>(change));
    } else {
        std::snprintf(text, sizeof text, "Contribution descent to %lld points.", static_cast<long long>(-change));
    }
    SetNpcTalkLine(line + 3, text);
}

void CGame::Notify_ManufactureSuccess(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    int quality = notice.I16(6);
    // Values from 10000 up are turned into zero or negative ones: 10000 becomes 0 and 10250
    // becomes -250, while 9999 passes unchanged.
    if (quality >= QUALITY_WRAP) quality = QUALITY_WRAP - quality;
    CloseDialog(DLG_SKILL);
    OpenDialog(DLG_SKILL, 6, 1, quality, nullptr);
    dialogs[DLG_SKILL].v[0] = notice.I16(8);
    NoticeLine("Item manufacture success!");
    PlaySoundEffect('E', 23, RESULT_SOUND_DISTANCE, 0);
    PlaySuccessVoice();
}

// Opens the skill dialog in the same mode 6 as a success, telling the failure by a 0 where success
// passes 1.
void CGame::Notify_ManufactureFailed(const uint8_t*, int) {
    CloseDialog(DLG_SKILL);
    OpenDialog(DLG_SKILL, 6, 0, 0, nullptr);
    NoticeLine("Failed on manufacturing item.");
    PlaySoundEffect('E', 24, RESULT_SOUND_DISTANCE, 0);
}

// Charges the cost remembered in craftContributionCost, which has to be set before this notice
// comes. Unsigned arithmetic makes an extreme result wrap instead of overflowing; 5 points less a
// cost of 8 give -3.
void CGame::Notify_CraftSuccess(const uint8_t*, int) {
    // No lower limit: the points may go below zero.
    contribution = static_cast<int32_t>(static_cast<uint32_t>(contribution) - static_cast<uint32_t>(craftContributionCost));
    // Cleared so that a repeated success notice charges nothing.
    craftContributionCost = 0;
    CloseDialog(DLG_SKILL);
    NoticeLine("Item manufacture success!");
    PlaySoundEffect('E', 23, RESULT_SOUND_DISTANCE, 0);
    PlaySuccessVoice();
}

void CGame::Notify_CraftFailed(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    // A failed craft costs nothing: the remembered cost is dropped without being subtracted, so a
    // later success cannot charge it.
    craftContributionCost = 0;
    switch (notice.I32(6)) {
        case 1:
            NoticeLine("There is not enough material");
            break;
        case 2:
            NoticeLine("There is not enough Contribution Point");
            break;
        default:
            NoticeLine("Crafting failed");
            break;
    }
    PlaySoundEffect('E', 24, RESULT_SOUND_DISTANCE, 0);
}

void CGame::Notify_FishingStarted(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    char fish[21];
    notice.Text(12, 20, fish, sizeof fish);
    OpenDialog(DLG_FISHING, 0, 0, notice.U16(6), fish);
    dialogs[DLG_FISHING].v[2] = notice.I16(8);
    dialogs[DLG_FISHING].v[3] = notice.I16(10);
    NoticeLine("Started to fish...");
}

// Changes one slot in place and does not reopen the dialog, so the values set by
// Notify_FishingStarted stay.
void CGame::Notify_FishingOdds(const uint8_t* payload, int length) {
    dialogs[DLG_FISHING].v[0] = CMessageReader(payload, length).U16(6);
}

void CGame::Notify_FishingSuccess(const uint8_t*, int) {
    NoticeLine("You were successful on fishing!!! ");
    PlaySoundEffect('E', 23, RESULT_SOUND_DISTANCE, 0);
    PlaySoundEffect('E', 17, RESULT_SOUND_DISTANCE, 0);
    PlaySuccessVoice();
}

void CGame::Notify_FishingFailed(const uint8_t*, int) {
    NoticeLine("You failed to fish...");
    PlaySoundEffect('E', 24, RESULT_SOUND_DISTANCE, 0);
}

void CGame::Notify_FishingInterrupted(const uint8_t* payload, int length) {
    static constexpr const char* REASONS[] = {
        "You can't fish anymore because you were disturbed!",
        "The other player took first the fish. What a pity it is!",
        "You can't fish anymore. The fish left!",
    };
    const uint16_t reason = CMessageReader(payload, length).U16(6);
    // The reason indexes the table directly, so 0 to 2 are valid; a greater one returns with no
    // line and does not close the dialog. Being unsigned, it needs no lower check.
    if (reason >= std::size(REASONS)) return;
    NoticeLine(REASONS[reason]);
    CloseDialog(DLG_FISHING);
}

// Every slate effect announces itself and marks a slate active until its end is announced.
void CGame::Notify_SlateInvincible(const uint8_t*, int) {
    SlateEffectLine("You are invincible by divine protection of Varneth, the GOD OF JUSTICE.", 1);
}

void CGame::Notify_SlateMana(const uint8_t*, int) { SlateEffectLine("Your mana will be refilled by great Wizard.", 1); }

void CGame::Notify_SlateExperience(const uint8_t*, int) {
    SlateEffectLine("You've got the wisdom. Now, the amount of experience, wich you get from enermy, is icreased.", 1);
}

void CGame::Notify_SlateBerserk(const uint8_t*, int) { SlateEffectLine("Berserk magic casted!", 1); }

void CGame::Notify_SlateEffectEnded(const uint8_t*, int) {
    SlateEffectLine("The effect of the prophecy-slate is disappeared.", 0);
}

// One flag serves all the effects: a second effect leaves it at 1, and the end notice clears it
// whichever effect was announced. It records that an effect is active, not which one.
void CGame::SlateEffectLine(const char* text, int active) {
    NoticeLine(text);
    slateActive = active;
}
