// Received chat lines: the filters, the 80-line history with its line breaking, the balloon over
// the speaker and the event line.
#include <cstdio>
#include <cstring>
#include <string>
#include "core/game.h"
#include "core/message_reader.h"
#include "host/gdi_text.h"
#include "platform/msg.h"

namespace {

// Takes a received chat message through the filters, then into the history, the balloon and
// perhaps the event line. A filtered message leaves no trace in any of them. The line with the
// sender's name is broken to the measured width and each piece goes to PushChatHistory, which
// keeps the newest at index 0. The balloon gets the bare text instead.
constexpr uint8_t CHAT_TALK = 0;
constexpr uint8_t CHAT_SHOUT = 2;
constexpr uint8_t CHAT_SHOUT_TOWN = 3;
constexpr uint8_t CHAT_WHISPER = 20;
// Line buffers hold 99 characters.
constexpr size_t CHAT_LINE_SIZE = 100;
// A history line is never broken into more pieces than it has characters.
constexpr int MAX_PIECES = static_cast<int>(CHAT_LINE_SIZE);

int CountHighBytes(const std::string& text, size_t n) {
    int count = 0;
    for (size_t i = 0; i < n && i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) & 0x80) ++count;
    }
    return count;
}

}  // namespace

void CGame::OnChatLine(const uint8_t* payload, int length) {
    const CMessageReader chat(payload, length);
    const uint16_t senderId = chat.U16(4);
    const int x = chat.U16(6);
    const int y = chat.U16(8);
    char name[12];
    chat.Text(10, 10, name, sizeof name);
    const uint8_t type = chat.U8(20);
    char text[CHAT_LINE_SIZE];
    // A full buffer may end in the middle of a double-byte character.
    if (chat.Text(21, chat.Length(), text, sizeof text) == sizeof text - 1) DropSplitCharacter(text);

    if (IsBlockedSender(name)) return;
    const bool talkOrShout = type == CHAT_TALK || type == CHAT_SHOUT || type == CHAT_SHOUT_TOWN;
    if (talkOrShout && !misc.IsSevenBitAscii(text)) return;
    if (type == CHAT_WHISPER && !whispersOn) return;
    if ((type == CHAT_SHOUT || type == CHAT_SHOUT_TOWN) && !publicChatOn) return;

    char line[CHAT_LINE_SIZE];
    // snprintf returns the uncut length, so 100 or more means the line was shortened to 99
    // characters.
    if (std::snprintf(line, sizeof line, "%s: %s", name, text) >= static_cast<int>(sizeof line)) {
        DropSplitCharacter(line);
    }
    // Measuring uses this text DC, so it must stay acquired until the loop has ended.
    display.AcquireTextDC();
    const TextWidthMeasure measure = [this](const char* t, int n) {
        SIZE size{0, 0};
        return host::GetTextExtentPoint32(display.textDC, t, n, &size) ? static_cast<int>(size.cx) : 0;
    };
    std::string rest = line;
    for (int piece = 0; piece < MAX_PIECES; ++piece) {
        const int32_t n = misc.CountCharsToWidth(measure, rest.c_str());
        // A double-byte character whose lead byte is the n-th character stays whole.
        size_t cut = static_cast<size_t>(n) + (CountHighBytes(rest, static_cast<size_t>(n)) % 2);
        // Pushing the whole rest when nothing fits also ends the loop, which could make no
        // progress otherwise. An odd number of high bytes moves the cut by one: n = 10 with 3 of
        // them cuts at 11.
        if (n == 0 || cut >= rest.size()) {
            PushChatHistory(rest.c_str(), type);
            break;
        }
        PushChatHistory(rest.substr(0, cut).c_str(), type);
        // The added space indents the continuation and counts toward its width.
        rest = " " + rest.substr(cut);
    }
    display.ReleaseTextDC();

    // Without a balloon there is no event line either, though the history already has the message.
    if (AddFloatingText(senderId, MSGKIND_CHAT, text, x, y) < 0) return;
    if (type != CHAT_TALK && !dialogEnabled[DLG_CHAT_LOG]) {
        char eventText[CHAT_LINE_SIZE + 12];  // the name, a colon and the text
        std::snprintf(eventText, sizeof eventText, "%s:%s", name, text);
        PushEventLine(eventText, static_cast<int8_t>(type), 1);
    }
}

void CGame::PushChatHistory(const char* text, int chatType) {
    // The oldest line is freed before the shift overwrites its pointer. Slot 0 then still holds a
    // copy of the pointer in slot 1, so it is assigned without a delete.
    delete chatHistory[MAX_CHAT_HISTORY - 1];
    std::memmove(chatHistory + 1, chatHistory, sizeof(CMsg*) * (MAX_CHAT_HISTORY - 1));
    // The type is sign-extended from 8 bits: 200 is stored as -56 converted to unsigned.
    const int32_t type = static_cast<int8_t>(chatType);
    chatHistory[0] = new CMsg(MSGKIND_CHAT, text, static_cast<uint32_t>(type));
}
