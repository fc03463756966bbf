// The window-system back end behind the host layer: a real SDL2 window or a headless one for
// tests. The rest of the program reaches it only through the host functions.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "host/mouse.h"
#include "host/win_types.h"

namespace host {

class Mixer;

enum class BackendKind { Sdl, Headless };

// One frame handed to the window system: 16-bit RGB565 rows with their pitch.
struct FrameView {
    const uint16_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitchPixels = 0;
    RECT dest;
    bool smooth = false;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual BackendKind Kind() const = 0;

    // Window
    virtual bool CreateMainWindow(const char* title, int x, int y, int width, int height) = 0;
    virtual void DestroyMainWindow() = 0;
    virtual bool HasWindow() const = 0;
    // Size of the primary monitor's full-screen client area.
    virtual void ScreenMetrics(int* width, int* height) const = 0;
    // Whether the window system delivers typed text itself (then translate adds only control chars).
    virtual bool DeliversText() const = 0;

    // Events: turns pending window-system events into posted messages.
    virtual void PumpEvents() = 0;
    // Waits up to timeoutMs for a window-system event or a Wake call.
    virtual void WaitEvents(int timeoutMs) = 0;
    // Wakes a WaitEvents call from any thread.
    virtual void Wake() = 0;
    // The loop found no message: a real display may hold it until its next refresh when the
    // frames since the last present drew nothing (events end the wait). Headless: nothing.
    virtual void IdleTurn() {}

    // Mouse: the system mouse as an exclusive relative device (motion, wheel, buttons since the
    // last read). Acquire fails while the window cannot take the mouse; reads fail while it is
    // not acquired.
    virtual bool OpenMouse() = 0;
    virtual void GetCursorPos(int* x, int* y) = 0;
    virtual bool AcquireMouse() = 0;
    virtual void UnacquireMouse() = 0;
    virtual bool ReadMouse(MouseState* state) = 0;

    // Sound output at 44,100 Hz, 16-bit stereo, pulling frames from the mixer; false when no
    // output can be opened.
    virtual bool OpenAudio(std::shared_ptr<Mixer> mixer) = 0;
    virtual void CloseAudio() = 0;

    // Message boxes
    virtual void ShowMessageBox(const char* text, const char* caption, UINT flags) = 0;

    // Display: exclusive full screen at a size (on) or the desktop mode again (off); false when
    // the mode cannot be set.
    virtual bool SetFullScreen(bool on, int width, int height) = 0;
    // The bounds of the monitor nearest the window.
    virtual RECT MonitorBounds() const = 0;
    virtual void PlaceWindow(int x, int y, int width, int height) = 0;
    // Shows a finished frame: scaled into frame.dest of the client area, black around it.
    virtual void Present(const FrameView& frame) = 0;

    // Mouse and sound back ends attach here with their issues.
};

// The active back end; created on first use from QV_HOST (headless or sdl, default sdl with a
// display, else headless).
Backend& ActiveBackend();
// Replaces the active back end (tests choose headless before anything runs).
void SelectBackend(BackendKind kind);
// Why the program cannot show its window: empty when the SDL back end runs or the headless one
// was asked for by QV_HOST, else one line for the user (no display, or the window system's error).
std::string NoWindowReason();

}  // namespace host
