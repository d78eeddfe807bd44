#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "engine/random/random.h"

namespace {

TEST(Random, SameSeedSameSequenceAndBothDrawKindsKeepTheirEnds) {
    eng::Random::Seed(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(eng::Random::NextU32());
    eng::Random::Seed(42);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(first[i], eng::Random::NextU32());

    bool sawTop = false, sawBottom = false;
    for (int i = 0; i < 20000; ++i) {
        int v = eng::Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // the upper end of the integer draw never comes out
        sawTop |= v == 2;
        sawBottom |= v == 0;
        float f = eng::Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawTop && sawBottom);
    EXPECT_EQ(eng::Random::Range(5, 5), 5);
}

}  // namespace

// Neighbouring seeds must play unlike. For each of the first draws, the pair (draw of seed s,
// same draw of seed s + gap) should fall evenly over a 16 x 16 grid of their top bits, as two
// independent draws do: chi-square with 255 degrees of freedom is about 255 +- 23, and 400 lies
// six deviations out. Seeds taken straight as PCG streams fail this from the second draw on.
TEST(Random, NeighbouringSeedsGiveUnrelatedDraws) {
    constexpr int kSeeds = 20000, kDraws = 4, kBins = 16;
    std::vector<std::array<uint32_t, kDraws>> draws(kSeeds);
    std::set<uint32_t> firstDraws;
    for (int s = 0; s < kSeeds; ++s) {
        eng::Random::Seed(static_cast<uint64_t>(s));
        for (uint32_t& d : draws[static_cast<size_t>(s)])
            d = eng::Random::NextU32();
        firstDraws.insert(draws[static_cast<size_t>(s)][0]);
    }
    EXPECT_GT(firstDraws.size(), static_cast<size_t>(kSeeds - 2)) << "no shared first draws";

    for (int draw = 0; draw < kDraws; ++draw)
        for (int gap = 1; gap <= 3; ++gap) {
            std::array<int, kBins * kBins> grid{};
            for (size_t s = 0; s + gap < draws.size(); ++s)
                ++grid[(draws[s][draw] >> 28) * kBins + (draws[s + gap][draw] >> 28)];
            const double expected = static_cast<double>(kSeeds - gap) / (kBins * kBins);
            double chi2 = 0;
            for (int count : grid)
                chi2 += (count - expected) * (count - expected) / expected;
            EXPECT_LT(chi2, 400) << "draw " << draw << ", seeds " << gap << " apart";
        }
}
