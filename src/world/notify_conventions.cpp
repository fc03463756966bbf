// What every notification handler shares: its event lines, the game message list, the success
// voice, the floating text over the player and the home-town rule.
#include <cstring>
#include "core/game.h"
#include "platform/msg.h"

namespace {

// The wire values of the two towns and their hunter modes, tried in this order, each compared
// over its own length.
struct HomeTown {
    const char* name;
    int32_t citizen;
    int32_t hunter;
    int32_t side;
};
constexpr HomeTown HOME_TOWNS[] = {
    {"torvale", 1, 0, 1},
    {"torhunter", 1, 1, 1},
    {"kessra", 1, 0, 0},
    {"keshunter", 1, 1, 0},
};
constexpr HomeTown TRAVELLER = {"", 0, 1, 1};

}  // namespace

void CGame::NoticeLine(const char* text) { PushEventLine(text, 10, 1); }

void CGame::NoticeUpperLine(const char* text) { PushEventLine(text, 0, 1); }

const char* CGame::GameMessageLine(int k) {
    if (k < 0 || k >= MAX_GAME_MESSAGES || !gameMessages[k] || !gameMessages[k]->text) return "";
    return gameMessages[k]->text;
}

void CGame::PlaySuccessVoice() {
    if (playerType >= 1 && playerType <= 3) {
        PlaySoundEffect('C', 21, 0, 0);
    } else if (playerType >= 4 && playerType <= 6) {
        PlaySoundEffect('C', 22, 0, 0);
    }
}

void CGame::ShowPlayerFloatingText(uint8_t kind, const char* text) {
    AddFloatingText(playerObjectId, kind, text, -10, -10);
}

void CGame::ApplyHomeTown(const char* homeTown) {
    char town[11] = {};
    if (homeTown) std::strncpy(town, homeTown, 10);
    std::memcpy(townName, town, 10);
    townName[10] = 0;
    ApplyHomeTownRule(town);
}

void CGame::ApplyHomeTownRule(const char* town) {
    const HomeTown* rule = &TRAVELLER;
    for (const HomeTown& t : HOME_TOWNS) {
        if (std::strncmp(town, t.name, std::strlen(t.name)) == 0) {
            rule = &t;
            break;
        }
    }
    isCitizen = rule->citizen;
    isHunter = rule->hunter;
    townSide = rule->side;
}

void CGame::DropSplitCharacter(char* text) {
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    if (length > 0 && DbcsByteClass(text, length - 1) == 2) text[length - 1] = 0;
}
