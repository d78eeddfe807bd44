#pragma once
// The real-time frame clock of the desktop and web front ends: each frame's time is measured
// from the previous frame, except that a paused window (minimised, without focus, a hidden
// page) runs frames of zero time and the first frame after the pause is measured from the
// moment the pause ended, so the game never sees the pause as one long frame.
#include <chrono>

namespace eng {

class FrameClock {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FrameClock(Clock::time_point start) : last_(start) {}

    // The frame time to run for a frame beginning at `now`.
    float Tick(Clock::time_point now, bool paused) {
        if (paused) {
            wasPaused_ = true;
            return 0.0f;
        }
        if (wasPaused_) last_ = now;
        wasPaused_ = false;
        float dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return dt;
    }

  private:
    Clock::time_point last_;
    bool wasPaused_ = false;
};

}  // namespace eng
