// How the dialog manager reaches each dialog's own handlers, and the per-id rules of the press,
// the right press and the set-up on open: one row per dialog id, kept as data in one place.
#pragma once
#include <cstdint>
#include <variant>
#include "core/game.h"

// The argument lists a drawer takes (cursor, wheel value, left-button level).
struct DrawPlain {
    void (CGame::*handler)();
};
struct DrawAtCursor {
    void (CGame::*handler)(int, int);
};
struct DrawWithWheel {
    void (CGame::*handler)(int, int, int);
};
struct DrawWithButton {
    void (CGame::*handler)(int, int, int);
};
struct DrawWithWheelAndButton {
    void (CGame::*handler)(int, int, int, int);
};
using DialogDrawer =
    std::variant<std::monostate, DrawPlain, DrawAtCursor, DrawWithWheel, DrawWithButton, DrawWithWheelAndButton>;

// The argument lists a drop handler takes.
struct DropPlain {
    void (CGame::*handler)();
};
struct DropAtCursor {
    void (CGame::*handler)(int, int);
};
struct DropAtCursorX {
    void (CGame::*handler)(int);
};
using DialogDropper = std::variant<std::monostate, DropPlain, DropAtCursor, DropAtCursorX>;

// What opening does before the dialog is placed: Reset finishes the text input always and, for a
// closed dialog, sets mode and view to 0; None changes nothing; ViewFromMode stores the mode in
// view for a closed dialog; Own runs the dialog's own set-up.
enum class DialogSetup : uint8_t { Reset, None, ViewFromMode, Own };

// Whether a right press closes the dialog.
enum class RightPress : uint8_t { Closes, Stays, StaysFromMode3, StaysInModes1And3, ClosesOnlyInMode2 };

// A scroll strip, inclusive, relative to the dialog's origin.
struct ScrollStrip {
    int16_t left, right, top, bottom;
};

struct DialogRoute {
    uint8_t id = 0;
    DialogDrawer draw = {};
    void (CGame::*click)(int, int) = nullptr;
    void (CGame::*dblClick)(int, int) = nullptr;
    DialogDropper drop = {};
    int (CGame::*press)(int, int) = nullptr;
    DialogSetup setup = DialogSetup::Reset;
    bool drags = true;  // a left press not taken otherwise starts a dialog drag
    RightPress rightPress = RightPress::Closes;
    uint8_t stripCount = 0;
    ScrollStrip strips[2] = {};
    bool stripsOnlyInMode0 = false;
};

// The row of a dialog id; ids without a dialog (and any id outside 0..60) get a row without
// handlers that resets on open and never drags.
const DialogRoute& DialogRouteFor(int id);

// Whether a right press closes the dialog in its current mode.
bool RightPressCloses(const DialogRoute& route, int8_t mode);
