/*
 * Holds the single clock that game code reads through these accessors and that the frame loop
 * moves forward by writing through the reference from CurrentClock(); nothing here measures time
 * or takes a lock.
 */
#include "engine/time/time.h"

#include "engine/statics/statics.h"

namespace eng::Time {
namespace {
Clock g_clock;

const StaticsOwner kStatics{
    StaticVar(StaticKind::Setup, "eng::Time::g_clock", g_clock,
              "time 0, scale 1, 60 frames a second",
              "the clocks, the time scale and the frame rate asked for; a pause or the "
              "analytics' cover may leave the scale at 0 across a reload"),
};

}  // namespace

Clock& CurrentClock() {
    return g_clock;
}
// A reset zeroes times and frame count and puts the scale back to 1, but carries the requested
// frame rate over.
void ResetClock() {
    int fps = g_clock.targetFrameRate;
    g_clock = Clock{};
    g_clock.targetFrameRate = fps;
}

float DeltaTime() {
    return g_clock.inFixedStep ? kFixedDeltaTime : g_clock.deltaTime;
}
float UnscaledDeltaTime() {
    return g_clock.unscaledDeltaTime;
}
double Now() {
    return g_clock.now;
}
double UnscaledNow() {
    return g_clock.unscaledNow;
}
float TimeScale() {
    return g_clock.timeScale;
}
// A negative scale becomes 0, so -0.5 stops scaled time.
void SetTimeScale(float scale) {
    g_clock.timeScale = scale < 0 ? 0 : scale;
}
float FixedDeltaTime() {
    return kFixedDeltaTime;
}
uint64_t FrameCount() {
    return g_clock.frameCount;
}
int TargetFrameRate() {
    return g_clock.targetFrameRate;
}
void SetTargetFrameRate(int fps) {
    g_clock.targetFrameRate = fps;
}

}  // namespace eng::Time
