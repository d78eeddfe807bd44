#pragma once
// Frame time as the game reads it. The frame loop (World::Frame) advances it; during a fixed
// step DeltaTime() is the fixed step, as game code written for physics expects.
#include <cstdint>

namespace eng::Time {

inline constexpr float kFixedDeltaTime = 0.02f;
// A stall counts as at most this long, so one hitch never turns into a burst of catch-up steps.
inline constexpr float kMaxFrameTime = 1.0f / 3.0f;

float DeltaTime();          // scaled frame time (or the fixed step inside a fixed step)
float UnscaledDeltaTime();  // real frame time, capped
double Now();               // the scaled game clock, in seconds since the world started
double UnscaledNow();
float TimeScale();
void SetTimeScale(float scale);
float FixedDeltaTime();
uint64_t FrameCount();

// The frame rate the game asks for; the desktop and web loops pace themselves by it.
int TargetFrameRate();
void SetTargetFrameRate(int fps);

// Used by the frame loop only.
struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double now = 0;
    double unscaledNow = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = 60;

    bool operator==(const Clock&) const = default;
};
Clock& CurrentClock();
void ResetClock();

}  // namespace eng::Time
