// dusk_frame_cost: the stress scene's frame cost as one line of JSON on standard output,
// "frame_cost {...}". Natively a program; in the browser the page frame_cost.html calls the
// same main with its arguments (tools/web_bench.sh drives both and prints the ratio).
// Usage: dusk_frame_cost [--enemies N] [--warmup N] [--frames N]
#include <cstdio>
#include <string>
#include <vector>

#include "bench/frame_cost/frame_cost.h"

int main(int argc, char** argv) {
    bench::FrameCostRun run;
    std::string error;
    if (!bench::ParseFrameCostArgs(std::vector<std::string>(argv + 1, argv + argc), &run, &error)) {
        std::fprintf(stderr, "dusk_frame_cost: %s\n", error.c_str());
        return 2;
    }
    bench::FrameCost cost;
    if (!bench::MeasureFrameCost(run, &cost, &error)) {
        std::fprintf(stderr, "dusk_frame_cost: %s\n", error.c_str());
        return 1;
    }
    std::printf("frame_cost %s\n", bench::FrameCostJson(run, cost).c_str());
    std::fflush(stdout);
    return 0;
}
