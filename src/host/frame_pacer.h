// Paces the presentation of frames to the display's refresh where the renderer cannot wait for
// the vertical blank itself (a software renderer, a virtual display): a frame is shown no sooner
// than one refresh period after the one before. Frames are never dropped, only held back.
#pragma once
#include <cstdint>
#include <functional>

namespace host {

class FramePacer {
public:
    using NowMicros = std::function<int64_t()>;
    using SleepMicros = std::function<void(int64_t)>;

    FramePacer(NowMicros now, SleepMicros sleep);
    // The display's refresh rate in hertz; 0 (unknown) or an implausible value counts as 60.
    void SetRefreshRate(int hertz);
    // Whether the renderer says its present waits for the vertical blank. A claim that the
    // presents themselves disprove (several shown much faster than the refresh) is dropped.
    void SetDisplayWaits(bool waits);
    bool Pacing() const { return !displayWaits_; }
    int64_t PeriodMicros() const { return periodMicros_; }

    // Around each present: waits until the frame is due, then notes when it was shown.
    void BeforePresent();
    void AfterPresent();
    // How long the loop, idle without a message, may wait for the next refresh: nothing right
    // after a present, else until the next refresh after the last one, since a frame that drew
    // nothing since then can show nothing sooner. Waits end early on any event.
    int64_t IdleWaitMicros();

private:
    NowMicros now_;
    SleepMicros sleep_;
    int64_t periodMicros_ = 1000000 / 60;
    bool displayWaits_ = false;
    bool shown_ = false;
    int64_t lastShown_ = 0;
    int fastPresents_ = 0;
    bool paced_ = false;
    bool presentedSinceIdle_ = false;
    int64_t due_ = 0;  // when the next paced present may be shown
};

// A pacer on the steady clock that sleeps the program thread.
FramePacer SteadyFramePacer();

}  // namespace host
