// Headless back end: no window system; message boxes are recorded, input is injected by tests.
#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>
#include "host/backend.h"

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
    void PumpEvents() override {}
    void WaitEvents(int timeoutMs) override;
    void Wake() override;
    void ShowMessageBox(const char* text, const char* caption, UINT flags) override;

    // Test controls
    void SetScreenMetrics(int width, int height) { screenW_ = width, screenH_ = height; }
    const std::vector<RecordedMessageBox>& MessageBoxes() const { return boxes_; }
    // Text from the window system's input method, in UTF-8, posted as the SDL back end posts it:
    // committed text (typed characters and results) and the editor's current composition.
    void TypeText(const std::string& utf8);
    void SetComposition(const std::string& utf8);
    void ClearMessageBoxes() { boxes_.clear(); }
    int windowX = 0, windowY = 0, windowW = 0, windowH = 0;
    std::string windowTitle;

private:
    bool hasWindow_ = false;
    int screenW_ = 1920, screenH_ = 1080;
    std::vector<RecordedMessageBox> boxes_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
};

// The headless back end when it is active, else null.
HeadlessBackend* Headless();

}  // namespace host
