// The squared cut a search for near points skips points by: every square at or past it has a
// root at the limit or beyond, and the square just below it does not (so the cut skips all it
// can).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/math.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(SquaredDistanceCut, KeepsEveryRootBelowTheLimitAndSkipsTheRest) {
    std::vector<float> limits = {
        1e-30f, 1e-20f, 0.5f, 1, 2, 3, 10, 12.5f, 1e19f, 1e20f, std::numeric_limits<float>::max()};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> exponent(-20, 20);
    for (int i = 0; i < 2000; ++i)
        limits.push_back(std::pow(2.0f, exponent(rng)));
    for (float limit : limits) {
        const float cut = eng::SquaredDistanceCut(limit);
        ASSERT_GE(std::sqrt(cut), limit) << limit;
        const float below = std::nextafter(cut, 0.0f);
        EXPECT_LT(std::sqrt(below), limit) << limit;
        // Squares near the limit's own square, where rounding could go either way.
        float s = std::nextafter(limit * limit, 0.0f);
        for (int k = 0; k < 6; ++k, s = std::nextafter(s, kInf))
            EXPECT_EQ(s >= cut, std::sqrt(s) >= limit) << limit << " " << s;
    }
}

TEST(SquaredDistanceCut, EdgesAgreeWithTheRootTest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float squares[] = {0, 1e-40f, 1, 4, 1e30f, kInf, nan};
    for (float limit : {0.0f, -0.0f, -1.0f, -kInf, kInf, nan}) {
        const float cut = eng::SquaredDistanceCut(limit);
        for (float s : squares) {
            if (s >= cut) {
                EXPECT_GE(std::sqrt(s), limit) << limit << " " << s;
            }
        }
    }
    EXPECT_TRUE(std::isnan(eng::SquaredDistanceCut(nan)));
}

}  // namespace
