/*
 * Stands in for a window system by storing what the program asks for, such as window place,
 * full-screen size, frames and message boxes, in fields that can be read back. Typed text and
 * compositions are converted from UTF-8 to CP949 and posted. WaitEvents and Wake meet through
 * woken_, guarded by mutex_.
 */
#include "host/backend_headless.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include "host/codepage.h"
#include "host/ime.h"
#include "host/messages.h"

namespace host {

bool HeadlessBackend::CreateMainWindow(const char* title, int x, int y, int width, int height) {
    windowTitle = title ? title : "";
    windowX = x, windowY = y, windowW = width, windowH = height;
    hasWindow_ = true;
    // A shown window becomes the active one.
    PostMessage(nullptr, WM_ACTIVATEAPP, 1, 0);
    return true;
}

void HeadlessBackend::ScreenMetrics(int* width, int* height) const {
    *width = screenW_;
    *height = screenH_;
}

void HeadlessBackend::WaitEvents(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The flag makes a Wake sent before the wait count: the predicate already holds and the call
    // returns at once. Several such Wakes end only one wait.
    wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return woken_; });
    woken_ = false;
}

void HeadlessBackend::Wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

void HeadlessBackend::ShowMessageBox(const char* text, const char* caption, UINT flags) {
    std::fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
    boxes_.push_back({text ? text : "", caption ? caption : "", flags});
}

void HeadlessBackend::TypeText(const std::string& utf8) { PostTypedText(Utf8ToCp949(utf8)); }

void HeadlessBackend::SetComposition(const std::string& utf8) { PostImeComposition(Utf8ToCp949(utf8)); }
bool HeadlessBackend::SetFullScreen(bool on, int width, int height) {
    // Only switching on can be made to fail; the way back to the desktop succeeds even then.
    if (on && failFullScreen) return false;
    fullScreen = on;
    fullScreenW = on ? width : 0;
    fullScreenH = on ? height : 0;
    return true;
}

void HeadlessBackend::PlaceWindow(int x, int y, int width, int height) {
    windowX = x, windowY = y, windowW = width, windowH = height;
    ++placeCount;
}

void HeadlessBackend::Present(const FrameView& frame) {
    ++presentCount;
    lastFrameW = frame.width;
    lastFrameH = frame.height;
    lastDest = frame.dest;
    lastSmooth = frame.smooth;
    // Without keepFrames the count, dest and smooth flag are still recorded, but the size reads 0
    // by 0 to match the empty pixels.
    if (!keepFrames) {
        lastFrame.clear();
        lastFrameW = lastFrameH = 0;
        return;
    }
    lastFrame.resize(static_cast<size_t>(frame.width) * frame.height);
    // Drops the row padding: with width 640 and pitch 704, row 2 is read from pixel 1408 and
    // stored at 1280.
    for (int y = 0; y < frame.height; ++y) {
        std::copy_n(frame.pixels + static_cast<size_t>(y) * frame.pitchPixels, frame.width,
                    lastFrame.begin() + static_cast<size_t>(y) * frame.width);
    }
}

HeadlessBackend* Headless() {
    Backend& b = ActiveBackend();
    return b.Kind() == BackendKind::Headless ? static_cast<HeadlessBackend*>(&b) : nullptr;
}

bool HeadlessBackend::OpenAudio(std::shared_ptr<Mixer> mixer) {
    if (audio.openFails) return false;
    // Recording starts before the program can create a buffer, so the first play is in the list
    // too.
    mixer->RecordPlays(true);
    audio.mixer = std::move(mixer);
    return true;
}

}  // namespace host
