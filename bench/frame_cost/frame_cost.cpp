/*
 * Times the frames of a stress scene and reports them as one line of JSON. Option strings are
 * parsed into a run, the run builds the scene and steps it through an untimed warm-up, and the
 * timed frames that follow are reduced to mean, median, 90th percentile and minimum. Parsing and
 * measuring return false with a message in `error` when they fail, so the cost is only filled in
 * after a true result.
 */
#include "bench/frame_cost/frame_cost.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <numeric>

#include "bench/stress_scene.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The whole text has to be the number: "12x", an empty string and a value too large for int all
// fail, and `out` is then left as it was.
bool ParseCount(const std::string& text, int lowest, int* out) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [next, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || next != end || value < lowest) return false;
    *out = value;
    return true;
}

// The value below which `share` of the sorted samples lie (nearest rank).
double Percentile(const std::vector<double>& sorted, double share) {
    // Needs at least one sample, since size() - 1 wraps on an empty vector. With 10 samples, a
    // share of 0.9 gives 8.1 + 0.5, cut to index 8.
    const auto last = static_cast<double>(sorted.size() - 1);
    return sorted[static_cast<size_t>(share * last + 0.5)];
}

}  // namespace

bool ParseFrameCostArgs(const std::vector<std::string>& args, FrameCostRun* run,
                        std::string* error) {
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        int* field = name == "--enemies"  ? &run->enemies
                     : name == "--warmup" ? &run->warmup
                     : name == "--frames" ? &run->frames
                                          : nullptr;
        if (!field) {
            *error = "unknown option " + name;
            return false;
        }
        // Warm-up may be zero, but at least one timed frame is needed for the mean's division and
        // the percentiles.
        const int lowest = field == &run->warmup ? 0 : 1;
        if (i + 1 >= args.size() || !ParseCount(args[i + 1], lowest, field)) {
            *error = name + " wants a whole number of at least " + std::to_string(lowest);
            return false;
        }
    }
    return true;
}

bool MeasureFrameCost(const FrameCostRun& run, FrameCost* out, std::string* error) {
    StressLoad load;
    load.enemies = run.enemies;
    StressScene scene(load);
    if (!scene.Ok()) {
        *error = scene.Error();
        return false;
    }
    for (int i = 0; i < run.warmup; ++i) {
        scene.Maintain();
        scene.Frame();
    }
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(run.frames));
    Clock::duration draws{};
    for (int i = 0; i < run.frames; ++i) {
        // Runs before the clock starts, so its cost stays out of the frame time.
        scene.Maintain();
        const auto t0 = Clock::now();
        scene.Frame();
        draws += scene.LastDraw();
        frames.push_back(Ms(Clock::now() - t0));
    }
    const auto n = static_cast<double>(frames.size());
    out->frames = run.frames;
    out->meanMs = std::accumulate(frames.begin(), frames.end(), 0.0) / n;
    out->drawMeanMs = Ms(draws) / n;
    // Percentile and frames.front() below rely on ascending order.
    std::sort(frames.begin(), frames.end());
    out->medianMs = Percentile(frames, 0.5);
    out->p90Ms = Percentile(frames, 0.9);
    out->minMs = frames.front();
    // Counts as they stand after the last frame, not averages over the run.
    out->liveEnemies = scene.LiveEnemies();
    out->liveBullets = scene.LiveBullets();
    out->squad = scene.Squad();
    return true;
}

std::string FrameCostJson(const FrameCostRun& run, const FrameCost& cost) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "{\"enemies\":%d,\"warmup\":%d,\"frames\":%d,\"median_ms\":%.4f,"
                  "\"mean_ms\":%.4f,\"min_ms\":%.4f,\"p90_ms\":%.4f,\"draw_mean_ms\":%.4f,"
                  "\"live_enemies\":%d,\"live_bullets\":%d,\"squad\":%d}",
                  run.enemies, run.warmup, cost.frames, cost.medianMs, cost.meanMs, cost.minMs,
                  cost.p90Ms, cost.drawMeanMs, cost.liveEnemies, cost.liveBullets, cost.squad);
    return line;
}

}  // namespace bench
