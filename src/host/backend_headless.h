// Headless back end: no window system; message boxes are recorded, input is injected by tests.
#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>
#include "host/audio_device.h"
#include "host/backend.h"
#include "host/mouse.h"

namespace host {

struct RecordedMessageBox {
    std::string text;
    std::string caption;
    UINT flags = 0;
};

class HeadlessBackend : public Backend {
public:
    BackendKind Kind() const override { return BackendKind::Headless; }
    bool CreateMainWindow(const char* title, int x, int y, int width, int height) override;
    void DestroyMainWindow() override { hasWindow_ = false; }
    bool HasWindow() const override { return hasWindow_; }
    void ScreenMetrics(int* width, int* height) const override;
    bool DeliversText() const override { return false; }
    bool OpenMouse() override { return !mouse.openFails; }
    void GetCursorPos(int* x, int* y) override { *x = mouse.cursorX, *y = mouse.cursorY; }
    bool AcquireMouse() override { return mouse.Acquire(); }
    void UnacquireMouse() override { mouse.Unacquire(); }
    bool ReadMouse(MouseState* state) override { return mouse.Read(state); }
    bool OpenAudio(std::shared_ptr<Mixer> mixer) override;
    void CloseAudio() override { audio.mixer.reset(); }
    void PumpEvents() override {}
    void WaitEvents(int timeoutMs) override;
    void Wake() override;
    void ShowMessageBox(const char* text, const char* caption, UINT flags) override;
    bool SetFullScreen(bool on, int width, int height) override;
    RECT MonitorBounds() const override { return monitor_; }
    void PlaceWindow(int x, int y, int width, int height) override;
    void Present(const FrameView& frame) override;

    // Test controls
    void SetScreenMetrics(int width, int height) { screenW_ = width, screenH_ = height; }
    const std::vector<RecordedMessageBox>& MessageBoxes() const { return boxes_; }
    // Text from the window system's input method, in UTF-8, posted as the SDL back end posts it:
    // committed text (typed characters and results) and the editor's current composition.
    void TypeText(const std::string& utf8);
    void SetComposition(const std::string& utf8);
    void ClearMessageBoxes() { boxes_.clear(); }
    HeadlessMouse mouse;
    HeadlessAudio audio;
    int windowX = 0, windowY = 0, windowW = 0, windowH = 0;
    std::string windowTitle;

    // Display: the monitor the window is on, the exclusive mode, and the frames presented.
    void SetMonitorBounds(const RECT& bounds) { monitor_ = bounds; }
    bool fullScreen = false;
    int fullScreenW = 0, fullScreenH = 0;
    bool failFullScreen = false;  // makes the next mode changes fail
    int placeCount = 0;
    int presentCount = 0;
    // Whether Present copies the frame into lastFrame. Tests read the presented picture there; a
    // benchmark timing the program's frames turns it off, as the copy is this back end's own work
    // (the window's back end hands the frame to the window system instead).
    bool keepFrames = true;
    std::vector<uint16_t> lastFrame;  // the last frame kept, width x height, tightly packed
    int lastFrameW = 0, lastFrameH = 0;
    RECT lastDest;
    bool lastSmooth = false;
    uint16_t LastFramePixel(int x, int y) const {
        return x >= 0 && y >= 0 && x < lastFrameW && y < lastFrameH ? lastFrame[y * lastFrameW + x] : 0;
    }

private:
    bool hasWindow_ = false;
    int screenW_ = 1920, screenH_ = 1080;
    RECT monitor_{0, 0, 1920, 1080};
    std::vector<RecordedMessageBox> boxes_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
};

// The headless back end when it is active, else null.
HeadlessBackend* Headless();

}  // namespace host
