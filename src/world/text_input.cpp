// The text-input line and the IME messages. Texts are bytes of a double-byte code page; a
// double-byte character is always added and removed whole.
#include <cstring>
#include "core/game.h"
#include "host/ime.h"

namespace {

constexpr int32_t BYTE_SINGLE = 1;
constexpr int32_t BYTE_LEAD = 2;
constexpr int32_t BYTE_TRAIL = 3;
// The input method's strings are read up to two double-byte characters.
constexpr int IME_STRING_BYTES = 4;
constexpr uint32_t COLOUR_BLACK = 0x000000;
constexpr uint32_t COLOUR_WHITE = 0xFFFFFF;  // RGB(255, 255, 255)

// Length of the registered text; never reads past the buffer's maximum length.
int TextLength(const CGame& game) {
    return static_cast<int>(strnlen(game.inputTarget, game.inputMaxLength));
}

void ClearComposition(CGame& game) { std::memset(game.imeComposition, 0, sizeof game.imeComposition); }

// Reads the composition or result string of the window's input context into the composition.
void ReadImeString(CGame& game, HWND window, DWORD index) {
    ClearComposition(game);
    HIMC context = host::ImmGetContext(window);
    if (!context) return;
    LONG n = host::ImmGetCompositionString(context, index, game.imeComposition, IME_STRING_BYTES);
    host::ImmReleaseContext(window, context);
    if (n <= 0) {
        ClearComposition(game);
        return;
    }
    // The context copies whole characters only, so no lead byte is left without its trail.
    if (n > IME_STRING_BYTES) n = IME_STRING_BYTES;
    game.imeComposition[n] = 0;
}

// Backspace removes the last character: both bytes of a double-byte character, one byte
// otherwise (a lead byte left alone at the end included), never before the buffer's start.
void DeleteLastCharacter(CGame& game) {
    int length = TextLength(game);
    if (length == 0) return;
    int cut = CGame::DbcsByteClass(game.inputTarget, length - 1) == BYTE_TRAIL ? 2 : 1;
    std::memset(game.inputTarget + length - cut, 0, cut);
    ClearComposition(game);
}

// A typed byte is appended while the text stays below maximum - 1. A lead byte needs room for
// its trail byte as well, so that the character is never split at the limit.
uint8_t AppendCharacter(CGame& game, WPARAM character) {
    if (character < 0x20 || character > 0xFF) return 0;
    int length = TextLength(game);
    int needed = 1;
    bool afterLead = length > 0 && CGame::DbcsByteClass(game.inputTarget, length - 1) == BYTE_LEAD;
    if (character >= 0x80 && !afterLead) needed = 2;
    if (length + needed >= game.inputMaxLength) return 0;
    game.inputTarget[length] = static_cast<char>(character);
    game.inputTarget[length + 1] = 0;
    return 1;
}

uint8_t HandleCharacter(CGame& game, WPARAM character) {
    switch (character) {
        case 8:
            DeleteLastCharacter(game);
            return 1;
        case 9:
        case 13:
        case 27:
            return 1;
        default:
            return AppendCharacter(game, character);
    }
}

void HandleComposition(CGame& game, HWND window, LPARAM flags) {
    ClearComposition(game);
    int length = TextLength(game);
    if (flags & GCS_RESULTSTR) {
        ReadImeString(game, window, static_cast<DWORD>(GCS_RESULTSTR));
        int n = static_cast<int>(std::strlen(game.imeComposition));
        if (length + n < game.inputMaxLength) {
            std::memcpy(game.inputTarget + length, game.imeComposition, n);
            game.inputTarget[length + n] = 0;
        }
        ClearComposition(game);
    } else if (flags & GCS_COMPSTR) {
        ReadImeString(game, window, static_cast<DWORD>(GCS_COMPSTR));
        int n = static_cast<int>(std::strlen(game.imeComposition));
        if (length + n >= game.inputMaxLength) ClearComposition(game);
    }
}

// Appends the text's whole characters to a line of size bytes while they fit before its last byte.
void AppendBounded(char* line, size_t size, const char* text) {
    size_t length = strnlen(line, size);
    for (size_t i = 0; text[i];) {
        size_t n = static_cast<unsigned char>(text[i]) >= 0x80 && text[i + 1] ? 2 : 1;
        if (length + n >= size) break;
        std::memcpy(line + length, text + i, n);
        length += n;
        line[length] = 0;
        i += n;
    }
}

// One string of the input line in the interface font.
void DrawLineText(CGame& game, int x, int y, const char* text, uint32_t colour) { game.DrawUiText(x, y, text, colour); }

}  // namespace

int32_t CGame::DbcsByteClass(const char* text, int32_t n) {
    int32_t kind = BYTE_SINGLE;
    for (int32_t i = 0; i <= n; ++i) {
        if (kind == BYTE_LEAD) {
            kind = BYTE_TRAIL;
        } else {
            kind = static_cast<unsigned char>(text[i]) >= 0x80 ? BYTE_LEAD : BYTE_SINGLE;
        }
    }
    return kind;
}

void CGame::BeginTextInput(int32_t x, int32_t y, uint8_t maxLength, char* buffer) {
    inputTarget = buffer;
    inputX = x;
    inputY = y;
    inputMaxLength = maxLength;
    inputActive = 1;
    ClearComposition(*this);
}

void CGame::ClearTextInput() {
    if (inputTarget) std::memset(inputTarget, 0, inputMaxLength);
    ClearComposition(*this);
}

void CGame::FinishTextInput() {
    inputActive = 0;
    // The pending characters go in as far as they fit, each one whole.
    if (inputTarget) AppendBounded(inputTarget, inputMaxLength, imeComposition);
    ClearComposition(*this);
}

void CGame::CopyTextInput(char* destination) {
    if (!destination) return;
    int length = 0;
    if (inputTarget && inputMaxLength > 0) {
        length = TextLength(*this);
        if (length > inputMaxLength - 1) length = inputMaxLength - 1;
        std::memcpy(destination, inputTarget, length);
    }
    destination[length] = 0;
}

void CGame::DrawTextInput(int32_t masked) {
    std::memset(textBuffer, 0, sizeof textBuffer);
    if (!inputTarget) return;
    // Room is kept for the caret and the terminator.
    constexpr size_t lineRoom = sizeof textBuffer - 1;
    size_t length = static_cast<size_t>(TextLength(*this));
    if (length > lineRoom - 1) {
        length = lineRoom - 1;
        if (DbcsByteClass(inputTarget, static_cast<int32_t>(length) - 1) == BYTE_LEAD) --length;
    }
    std::memcpy(textBuffer, inputTarget, length);
    size_t composed = std::strlen(imeComposition);
    if (composed > 0 && length + composed + 1 <= inputMaxLength) AppendBounded(textBuffer, lineRoom, imeComposition);
    if (masked == 1) {
        for (size_t i = 0; textBuffer[i]; ++i) textBuffer[i] = '*';
    }
    if (frameTime % 400 < 210) AppendBounded(textBuffer, sizeof textBuffer, "_");
    DrawLineText(*this, inputX + 1, inputY + 1, textBuffer, COLOUR_BLACK);
    DrawLineText(*this, inputX, inputY + 1, textBuffer, COLOUR_BLACK);
    DrawLineText(*this, inputX + 1, inputY, textBuffer, COLOUR_BLACK);
    DrawLineText(*this, inputX, inputY, textBuffer, COLOUR_WHITE);
}

uint8_t CGame::HandleImeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only an active input edits its buffer: a finished one keeps its buffer but takes no text.
    if (!inputTarget || !inputActive) return 0;
    switch (message) {
        case WM_CHAR:
            return HandleCharacter(*this, wParam);
        case WM_IME_COMPOSITION:
            HandleComposition(*this, window, lParam);
            return 1;
        default:
            return 0;
    }
}
