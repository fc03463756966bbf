// Floating texts over characters (balloons, number pop-ups, red spell names) and the two lists
// of event lines on screen.
#include <cstring>
#include "core/game.h"
#include "platform/msg.h"

namespace {

// Draws short-lived text over the finished figures. DrawFloatingText copies the text of one slot,
// works out from its age how far it has risen, and then takes one of three routes by kind: numbers
// in bitmap glyphs, red texts on a single line, or a balloon drawn through the text DC.
// DrawEventLines puts two lists of timed lines at fixed places on the screen. Neither method
// changes or removes the entries it reads.
constexpr int TEXT_COPY = 100;
constexpr int PIECE_BYTES = 20;
constexpr int MAX_PIECES = 3;
constexpr uint32_t DELAY_MS = 650;
constexpr uint32_t EVENT_LINE_MS = 5000;
constexpr int BALLOON_WIDTH = 160;

// Half the width of a text in the bitmap glyphs: 4 per single-byte, 5 per double-byte character.
int HalfWidth(const char* text) {
    int w = 0;
    for (int i = 0; text[i]; ++i) {
        // A byte of 0x80 or more takes the next byte with it as one character, so "AB" gives 8 and
        // one double-byte character gives 5. The test of the next byte keeps a lone lead byte at
        // the end from stepping over the terminator.
        if (static_cast<uint8_t>(text[i]) >= 0x80) {
            w += 5;
            if (text[i + 1]) ++i;
        } else {
            w += 4;
        }
    }
    return w;
}

// The colour of an event line's kind; false for kinds that are not shown.
bool EventLineColour(uint8_t kind, COLORREF* colour) {
    // The colour is written only when the result is true, so callers must test the result before
    // they use it.
    switch (kind) {
    case 0: *colour = RGB(225, 225, 225); return true;
    case 1: *colour = RGB(130, 255, 130); return true;
    case 2: *colour = RGB(255, 130, 130); return true;
    case 3: *colour = RGB(130, 130, 255); return true;
    case 4: *colour = RGB(230, 230, 130); return true;
    case 10: *colour = RGB(180, 255, 180); return true;
    case 20: *colour = RGB(150, 150, 170); return true;
    default: return false;
    }
}

}  // namespace

void CGame::DrawFloatingText(int x, int y, int slot, int dcHeld) {
    // Slot 0 holds no text to draw; RemoveFloatingTexts starts at 1 as well.
    if (slot < 1 || slot >= MAX_FLOATING_TEXTS) return;
    const CMsg* msg = floatingTexts[slot];
    if (!msg || !msg->text || !msg->text[0]) return;
    // One byte longer than strncpy can fill and zeroed first, so a text of 100 bytes or more is
    // cut but still terminated.
    char text[TEXT_COPY + 1] = {};
    std::strncpy(text, msg->text, TEXT_COPY);
    const int kind = msg->kind;
    uint32_t t0 = msg->time;
    COLORREF colour = RGB(255, 255, 255);
    bool delayed = false;
    if (kind == MSGKIND_SKILL_CHANGE) {
        colour = RGB(255, 255, 20);
        delayed = true;
    } else if (kind == MSGKIND_SPELL_NAME || kind == MSGKIND_RED) {
        colour = RGB(255, 80, 80);
        delayed = kind == MSGKIND_RED;
    }
    if (delayed) {
        // Delayed kinds stay hidden for 650 ms. The signed test also hides a text whose start lies
        // ahead of the frame time. Moving t0 on by the delay lets the rise begin at 0 when the
        // text appears.
        if (gameFrameTime - t0 < DELAY_MS || static_cast<int32_t>(gameFrameTime - t0) < 0) return;
        t0 += DELAY_MS;
    }

    // Up to three pieces of 20 bytes; a piece whose byte 19 is a single-byte character takes byte 20 too.
    char pieces[MAX_PIECES][PIECE_BYTES + 2] = {};
    int lines = 0;
    const int length = static_cast<int>(std::strlen(text));
    for (int start = 0; lines < MAX_PIECES && start < length; ++lines) {
        int n = PIECE_BYTES;
        if (start + PIECE_BYTES - 1 < length && DbcsByteClass(text, start + PIECE_BYTES - 1) == 1) ++n;
        // The last piece is cut to the bytes left: 45 bytes in pieces of 20 give 20, 20 and 5.
        if (n > length - start) n = length - start;
        std::memcpy(pieces[lines], text + start, static_cast<std::size_t>(n));
        start += n;
    }
    // Only the first piece is centred on x; the lines below it start at the same left edge.
    const int s = HalfWidth(pieces[0]);

    const uint32_t age = gameFrameTime - t0;
    const bool number = kind >= MSGKIND_DAMAGE_SMALL && kind <= MSGKIND_DAMAGE_LARGE;
    int rise;
    // Numbers climb 10 pixels in 80 ms. Other texts take 320 ms for the same climb, hold until 352
    // ms and then settle one pixel lower, at 9.
    if (number) {
        rise = age <= 80 ? static_cast<int>(age / 8) : 10;
    } else {
        rise = age <= 320 ? static_cast<int>(age / 32) : age <= 352 ? 10 : 9;
    }

    if (number) {
        const int set = MSGKIND_DAMAGE_LARGE - kind;
        const int16_t dR = static_cast<int16_t>(2 * itemColourR[13]);
        const int16_t dG = static_cast<int16_t>(2 * itemColourG[13]);
        const int16_t dB = static_cast<int16_t>(2 * itemColourB[13]);
        const int translucent = detailLevel != 0;
        // Extra lines push the top up, so the last line stays at y - 65 - rise: three lines start
        // at y - 97 - rise.
        const int top = y - 65 - 16 * (lines - 1) - rise;
        for (int i = 0; i < lines; ++i) {
            DrawBitmapTextInFont(x - s, top + 16 * i, pieces[i], dR, dG, dB, translucent, set);
        }
        return;
    }

    if (kind == MSGKIND_SPELL_NAME || kind == MSGKIND_RED) {
        const int w = HalfWidth(text);
        const int ty = y - 65 - rise;
        if (misc.IsSevenBitAscii(text)) {
            DrawBitmapTextInFont(x - w, ty, text, static_cast<int16_t>(4 * itemColourR[14]),
                                 static_cast<int16_t>(4 * itemColourG[14]), static_cast<int16_t>(4 * itemColourB[14]), 0,
                                 0);
        } else {
            const COLORREF red = RGB(180, 30, 30);
            // Drawn twice, one pixel apart, to thicken the strokes.
            DrawUiTextStyled(x - w, ty, text, red, 0, 2, dcHeld);
            DrawUiTextStyled(x - w + 1, ty, text, red, 0, 2, dcHeld);
        }
        return;
    }

    // Balloons: the text box grows 18 pixels per 160 pixels of text width; four or more rows are not drawn.
    if (!dcHeld) display.AcquireTextDC();
    SIZE extent{0, 0};
    host::GetTextExtentPoint32(display.textDC, text, length, &extent);
    // A text 400 pixels wide gives n = 2, so the box top lies 36 pixels higher than for a text
    // under 160.
    const int n = extent.cx / BALLOON_WIDTH;
    if (n < 4) {
        const int t = y - 65 - 18 * n - rise;
        const int b = y - rise;
        // The two black copies, each shifted by a pixel, must come before the coloured one, which
        // then stands out against them.
        display.DrawTextBox(RECT{x - 79, t, x + 81, b}, text, RGB(0, 0, 0));
        display.DrawTextBox(RECT{x - 80, t + 1, x + 80, b + 1}, text, RGB(0, 0, 0));
        display.DrawTextBox(RECT{x - 80, t, x + 80, b}, text, colour);
    }
    if (!dcHeld) display.ReleaseTextDC();
}

void CGame::DrawEventLines(uint32_t now) {
    // The DC is held for the whole method, which is why the text calls below pass 1 as their last
    // argument.
    display.AcquireTextDC();
    const struct {
        const CEventLine* lines;
        int top;
    } lists[] = {{topEventLines, 10}, {bottomEventLines, 442}};
    for (const auto& list : lists) {
        for (int i = 0; i < EVENT_LINES_PER_LIST; ++i) {
            const CEventLine& line = list.lines[i];
            COLORREF colour;
            // The age is tested first, and the colour is read only after EventLineColour has set
            // it. A skipped line leaves its row empty, as the rows keep their places 15 pixels
            // apart.
            if (now - line.time >= EVENT_LINE_MS || !EventLineColour(line.colour, &colour)) continue;
            DrawUiTextStyled(10, list.top + 15 * i, line.text, colour, 0, 1, 1);
        }
    }
    if (usingSkill == 1) DrawUiTextStyled(411, 388, "You are using a skill...", RGB(235, 235, 235), 0, 1, 1);
    display.ReleaseTextDC();
}
