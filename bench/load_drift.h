#pragma once
// How far a load moved over a run of measured frames: one sample a frame (the live, moving
// enemies, say), and the relative change of their mean from the first tenth of the frames to the
// last. A scene that quietens or fills up as it runs shows it here, whatever its average.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace bench {

class LoadDrift {
  public:
    void Reserve(size_t frames) { samples_.reserve(frames); }
    void Add(double sample) { samples_.push_back(sample); }
    size_t Size() const { return samples_.size(); }

    // (last tenth's mean - first tenth's mean) / first tenth's mean; a tenth is at least one
    // sample, so two frames compare the first with the last. No samples, or a load that stays
    // at zero, drift 0; a load that grows from zero drifts without bound.
    double Drift() const {
        if (samples_.empty()) return 0;
        const size_t tenth = std::max<size_t>(samples_.size() / 10, 1);
        const double first = Mean(0, tenth);
        const double last = Mean(samples_.size() - tenth, samples_.size());
        if (first == 0) return last == 0 ? 0 : std::numeric_limits<double>::infinity();
        return (last - first) / first;
    }

  private:
    double Mean(size_t from, size_t to) const {
        double sum = 0;
        for (size_t i = from; i < to; ++i)
            sum += samples_[i];
        return sum / static_cast<double>(to - from);
    }

    std::vector<double> samples_;
};

}  // namespace bench
