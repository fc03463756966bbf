// The slash commands that the client answers itself instead of sending them as chat: the frame
// counter, the display toggle, the whisper and public chat switches and the one refused sender.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/options.h"
#include "core/settings.h"
#include "platform/msg.h"
#include "platform/str_tok.h"
#include "world/name_field.h"

namespace {

constexpr int8_t LINE_KIND = 10;
constexpr size_t COMMAND_COPY_MAX = 255;

void Line(CGame& game, const char* text) { game.PushEventLine(text, LINE_KIND, 1); }

void LineWithName(CGame& game, const char* format, const char* name) {
    char text[128];
    std::snprintf(text, sizeof text, format, name);
    Line(game, text);
}

bool Begins(const char* text, const char* command) { return std::strncmp(text, command, std::strlen(command)) == 0; }

// A switch command: its leading characters, the field it sets, the value and its line (or none).
struct SwitchCommand {
    const char* command;
    int CGame::*field;
    int value;
    const char* line;
};
constexpr SwitchCommand kSwitchCommands[] = {
    {"/enabletogglescreen", &CGame::screenToggleAllowed, 1, nullptr},
    {"/whon", &CGame::whispersOn, 1, "Enable to listen to whispers."},
    {"/whoff", &CGame::whispersOn, 0, "Unable to listen to whispers."},
    {"/shon", &CGame::publicChatOn, 1, "Enable to chat in public."},
    {"/shoff", &CGame::publicChatOn, 0, "Unable to chat in public."},
};

// "/tooff <name>" and "/toon <name>": refuse or release the one refused sender.
void HandleRefusal(CGame& game, const char* text, bool refuse) {
    CStrTok tokens(text, " \t\n");
    tokens.NextToken();
    const char* name = tokens.NextToken();
    // Trailing blanks can yield an empty token: that is no name either.
    if (!name || name[0] == 0) return;
    if (std::strlen(name) > static_cast<size_t>(CHAR_NAME_FIELD)) {
        Line(game, "The character's name you want to refuse is too long.");
        return;
    }
    if (refuse) {
        if (SameCharacterName(name, game.playerName)) {
            Line(game, "You can't refuse your own messages.");
            return;
        }
        delete game.ignoredSender;
        game.ignoredSender = nullptr;
        LineWithName(game, "Character %s has been listed on the message refusing list.", name);
        game.ignoredSender = new CMsg(0, name, 0);
    } else if (game.ignoredSender && SameCharacterName(game.ignoredSender->text, name)) {
        LineWithName(game, "Character %s has been released from the message refusing list.", name);
        delete game.ignoredSender;
        game.ignoredSender = nullptr;
    }
}

}  // namespace

int CGame::HandleChatCommand(const char* text) {
    char line[COMMAND_COPY_MAX + 1] = {};
    if (text) std::memcpy(line, text, strnlen(text, COMMAND_COPY_MAX));

    if (Begins(line, "/showframe")) {
        showFps = !showFps;
        optShowFps = showFps;
        WriteOptionsFile();
        return 1;
    }
    for (const SwitchCommand& c : kSwitchCommands) {
        if (!Begins(line, c.command)) continue;
        this->*c.field = c.value;
        if (c.line) Line(*this, c.line);
        return 1;
    }
    if (Begins(line, "/tooff")) {
        HandleRefusal(*this, line, true);
        return 1;
    }
    if (Begins(line, "/toon")) {
        HandleRefusal(*this, line, false);
        return 1;
    }
    return 0;
}
