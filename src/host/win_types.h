// Windows-shaped basic types, message numbers and key codes used throughout the program.
#pragma once
#include <cstdint>

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using BOOL = int;

// Only declared here: other code can pass an HWND around but not look inside, as the struct is
// defined in window.cpp.
struct HostWindow;
using HWND = HostWindow*;
using HINSTANCE = void*;

// A fresh MSG is WM_NULL with no window; what wParam and lParam mean depends on message.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// By the Windows convention right and bottom lie just outside, so the width is right - left.
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// GDI-shaped rectangles, sizes and colours.
struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
};

// A GDI colour: 0x00BBGGRR.
using COLORREF = uint32_t;
// Red sits in the lowest byte: RGB(255, 128, 0) gives 0x000080FF. Arguments are cut to eight bits,
// so 256 would arrive as 0.
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) { return static_cast<uint8_t>(c); }
// The cast keeps only the low eight bits, so no mask is needed: 0x00112233 >> 8 is 0x1122, which
// gives 0x22.
constexpr uint8_t GetGValue(COLORREF c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t GetBValue(COLORREF c) { return static_cast<uint8_t>(c >> 16); }

// Window messages
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
// DestroyWindow sends this while the window still counts as alive.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
// On Windows this is a request to close, which the window procedure may decline; WM_DESTROY
// reports the actual end.
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_KEYDOWN = 0x0100;     // 256
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;        // 258
// On Windows a key pressed with Alt held arrives as this instead of WM_KEYDOWN, so code that
// tracks keys has to handle both pairs.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
// The numbers do not follow the order of events: a composition's WM_IME_COMPOSITION messages come
// before this one, though their number is higher.
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;  // 271
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_IME_NOTIFY = 0x0282;
constexpr UINT WM_USER = 0x0400;

// The program's own messages
constexpr UINT WM_USER_TIMERSIGNAL = WM_USER + 500;    // 1524
constexpr UINT WM_USER_QUITFROMGAME = WM_USER + 600;   // 1624
constexpr UINT WM_USER_GAMESOCKETEVENT = WM_USER + 2000;  // 3024
constexpr UINT WM_USER_LOGSOCKETEVENT = WM_USER + 2001;   // 3025

// WM_IME_COMPOSITION lParam flags
constexpr LPARAM GCS_COMPSTR = 0x0008;
// The GCS values are bits that can arrive together, as in 0x0808, so test them with & rather than
// ==.
constexpr LPARAM GCS_RESULTSTR = 0x0800;

// WM_SYSCOMMAND commands
constexpr WPARAM SC_SCREENSAVE = 0xF140;
// Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so mask with 0xFFF0 before
// comparing with these.
constexpr WPARAM SC_MONITORPOWER = 0xF170;
constexpr WPARAM SC_KEYMENU = 0xF100;

// Message box flags and results
constexpr UINT MB_OK = 0x0000;
// The icon values are numbers in one field, not separate bits: 0x0030 contains MB_ICONERROR's
// 0x0010, so compare flags & 0xF0 as a whole.
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr int IDOK = 1;

// Virtual-key codes
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;  // Alt
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_HANGUL = 0x15;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
// The keypad digits run on from here to 0x69, so digit n is VK_NUMPAD0 + n: 7 is 0x67.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
// The function keys are consecutive, so Fn is VK_F1 + n - 1: F5 is 0x70 + 4 = 0x74.
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
// The characters beside the OEM codes are those of a US keyboard; other layouts may put different
// ones on these keys.
constexpr int VK_OEM_1 = 0xBA;       // ';:'
constexpr int VK_OEM_PLUS = 0xBB;
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_2 = 0xBF;       // '/?'
constexpr int VK_OEM_3 = 0xC0;       // '`~'
constexpr int VK_OEM_4 = 0xDB;       // '[{'
constexpr int VK_OEM_5 = 0xDC;       // '\|'
constexpr int VK_OEM_6 = 0xDD;       // ']}'
constexpr int VK_OEM_7 = 0xDE;       // quote

// lParam bit 29 of key messages: Alt was held.
constexpr LPARAM KF_ALTDOWN_BIT = 1 << 29;
