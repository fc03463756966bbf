#include "host/frame_pacer.h"
#include <chrono>
#include <thread>
#include <utility>

namespace host {
namespace {
// Presents this much faster than the refresh, this many times, show that the display does not wait.
constexpr int kFastPresentsToDisprove = 3;
}  // namespace

FramePacer::FramePacer(NowMicros now, SleepMicros sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

void FramePacer::SetRefreshRate(int hertz) {
    if (hertz < 20 || hertz > 1000) hertz = 60;
    periodMicros_ = 1000000 / hertz;
}

void FramePacer::SetDisplayWaits(bool waits) {
    displayWaits_ = waits;
    fastPresents_ = 0;
    paced_ = false;
}

void FramePacer::BeforePresent() {
    if (displayWaits_) return;
    const int64_t now = now_();
    if (!paced_ || now > due_ + periodMicros_) {
        // The first paced frame, or one more than a refresh late: the cadence starts again here.
        due_ = now;
    } else if (now < due_) {
        sleep_(due_ - now);
    }
    paced_ = true;
    // The cadence of the refresh, so that the time a present takes is not added to the period.
    due_ += periodMicros_;
}

void FramePacer::AfterPresent() {
    const int64_t now = now_();
    if (displayWaits_ && shown_ && now - lastShown_ < periodMicros_ / 2) {
        if (++fastPresents_ >= kFastPresentsToDisprove) displayWaits_ = false;
    }
    lastShown_ = now;
    shown_ = true;
    presentedSinceIdle_ = true;
}

int64_t FramePacer::IdleWaitMicros() {
    if (!shown_) return 0;
    if (presentedSinceIdle_) {
        presentedSinceIdle_ = false;
        return 0;
    }
    const int64_t now = now_();
    const int64_t since = now - lastShown_;
    if (since < 0) return 0;
    return (since / periodMicros_ + 1) * periodMicros_ - since;
}

FramePacer SteadyFramePacer() {
    return FramePacer(
        [] {
            return std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        },
        [](int64_t micros) { std::this_thread::sleep_for(std::chrono::microseconds(micros)); });
}

}  // namespace host
