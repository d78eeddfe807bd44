#include "game/core/range.h"

#include <cmath>
#include <limits>

#include "engine/random/random.h"

namespace {

// Nearest integer, halves to even (the default rounding mode), held inside the int range.
int RoundToEven(float value) {
    const double r = std::nearbyint(static_cast<double>(value));
    if (!(r > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (r >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

}  // namespace

int SCR_Range::GetRandomAsInt() const {
    return eng::Random::Range(RoundToEven(min), RoundToEven(max));
}

float SCR_Range::GetRandomAsFloat() const {
    return eng::Random::Range(min, max);
}
