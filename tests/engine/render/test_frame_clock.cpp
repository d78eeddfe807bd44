// The windowed frame clock: real frame times, zero while paused, no jump on resume.
#include <gtest/gtest.h>

#include "engine/time/frame_clock.h"

namespace eng {
namespace {

TEST(FrameClock, PausedFramesAreZeroAndTheResumeDoesNotJump) {
    using std::chrono::milliseconds;
    const FrameClock::Clock::time_point t0{};
    FrameClock clock(t0);
    EXPECT_NEAR(clock.Tick(t0 + milliseconds(16), false), 0.016f, 1e-6f);
    EXPECT_EQ(clock.Tick(t0 + milliseconds(500), true), 0.0f);
    EXPECT_EQ(clock.Tick(t0 + milliseconds(9000), true), 0.0f);
    // The first frame back measures from the resume: the minutes away are not one frame.
    EXPECT_EQ(clock.Tick(t0 + milliseconds(9016), false), 0.0f);
    EXPECT_NEAR(clock.Tick(t0 + milliseconds(9033), false), 0.017f, 1e-6f);
}

}  // namespace
}  // namespace eng
