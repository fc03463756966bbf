#include "host/backend_headless.h"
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

HeadlessBackend* Headless() {
    Backend& b = ActiveBackend();
    return b.Kind() == BackendKind::Headless ? static_cast<HeadlessBackend*>(&b) : nullptr;
}

}  // namespace host
