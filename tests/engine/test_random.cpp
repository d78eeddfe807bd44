#include <gtest/gtest.h>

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
