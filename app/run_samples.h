#pragma once
// Samples of a long headless run (--sample-every): memory in use, live objects and the play
// counters, once per period of virtual time and once on the first frame after every scene
// reload. A soak compares early samples with late ones to tell growth from play: the menu a
// reload builds is the same every time, so what it holds after a reload should not creep up.
#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace app {

class RunSampler {
  public:
    explicit RunSampler(double periodSeconds) : period_(periodSeconds) {}
    // Call after every frame; `wallSeconds` is the run's wall time so far.
    void AfterFrame(const eng::World& world, double wallSeconds);
    // {"heapCounter": "malloc" | "sanitizer" | "none", "samples": [...], "reloads": [...]},
    // each sample one object of numbers.
    nlohmann::json ToJson() const;

  private:
    double period_;
    double nextDue_ = 0;
    int seenLoads_ = -1;
    nlohmann::json samples_ = nlohmann::json::array();
    nlohmann::json reloads_ = nlohmann::json::array();
};

}  // namespace app
