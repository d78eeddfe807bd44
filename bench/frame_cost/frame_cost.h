#pragma once
// The stress scene's frame cost measured without a benchmark library, so that the native build
// and the WebAssembly build time it with the very same code: warm-up frames first (the pools
// fill, and the browser's optimising compiler takes over the hot functions), then timed frames
// of StressScene::Frame with the untimed upkeep (Maintain) between them, as BM_GameFrame does.
#include <string>
#include <vector>

namespace bench {

struct FrameCostRun {
    int enemies = 1000;
    int warmup = 300;
    int frames = 600;
};

struct FrameCost {
    int frames = 0;
    double medianMs = 0;
    double meanMs = 0;
    double minMs = 0;
    double p90Ms = 0;
    // The draw phase (the render system's CPU build) of the same frames, timed inside them.
    double drawMeanMs = 0;
    // The load the frames ran under, checked after the last one.
    int liveEnemies = 0;
    int liveBullets = 0;
    int squad = 0;
};

// The run's settings from "--enemies N --warmup N --frames N"; false (with the reason in
// `error`) for anything else.
bool ParseFrameCostArgs(const std::vector<std::string>& args, FrameCostRun* run,
                        std::string* error);
// Builds the stress scene and times it. False (with the scene's reason) when it did not start.
bool MeasureFrameCost(const FrameCostRun& run, FrameCost* out, std::string* error);
// One line of JSON with the run's settings and results.
std::string FrameCostJson(const FrameCostRun& run, const FrameCost& cost);

}  // namespace bench
