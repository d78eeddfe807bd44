// The shared helpers: range draws, ground angles, random picks, arcs, rotation, singletons.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/random/random.h"
#include "game/core/range.h"
#include "game/core/singleton.h"
#include "game/core/tavrin_help.h"

using TavrinHelp::Curve;
using TavrinHelp::Extension;
using TavrinHelp::Helper;

namespace {

// Calls the helpers with fixed inputs and compares the results with worked values. The tests that
// draw at random seed the generator first, so a run repeats the same sequence, and draw often
// enough to see the expected outcomes. The integer range test gathers its draws in a set, which
// shows both a value that should not occur and one that is lacking. The singleton tests bring
// their own small types.
std::set<int> IntDraws(SCR_Range range, int times = 400) {
    std::set<int> seen;
    for (int i = 0; i < times; ++i)
        seen.insert(range.GetRandomAsInt());
    return seen;
}

TEST(Range, IntegerDrawRoundsHalvesToEvenAndExcludesMax) {
    eng::Random::Seed(1);
    struct Case {
        float min, max;
        std::set<int> want;
    };
    // The ends are rounded first and the draw runs over the rounded values: 1.5 and 4.5 become 2
    // and 4, which leaves 2 and 3. When both ends round to the same number, that number comes out
    // although the maximum is otherwise excluded.
    const Case cases[] = {
        {2, 5, {2, 3, 4}},    {2.5f, 2.5f, {2}},  // both round to 2
        {1.5f, 4.5f, {2, 3}},                     // 2 and 4
        {3.5f, 3.5f, {4}},    {-1.4f, 1.0f, {-1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntDraws(SCR_Range(c.min, c.max)), c.want) << c.min << ".." << c.max;
}

TEST(Range, FloatDrawStaysInsideBothEnds) {
    eng::Random::Seed(2);
    const SCR_Range range(-1.5f, 0.5f);
    for (int i = 0; i < 200; ++i) {
        const float v = range.GetRandomAsFloat();
        EXPECT_GE(v, -1.5f);
        EXPECT_LE(v, 0.5f);
    }
    EXPECT_EQ(SCR_Range(4, 4).GetRandomAsFloat(), 4.0f);
    EXPECT_EQ(SCR_Range().GetRandomAsFloat(), 0.0f);
}

TEST(Helper, NormalizeAngle) {
    EXPECT_EQ(Helper::NormalizeAngle(-90), 270);
    EXPECT_EQ(Helper::NormalizeAngle(720), 0);
    EXPECT_EQ(Helper::NormalizeAngle(359.5f), 359.5f);
    EXPECT_EQ(Helper::NormalizeAngle(-450), 270);
    // EXPECT_EQ treats minus zero and zero as equal, so the sign is checked separately. A
    // floating-point remainder that keeps the dividend's sign gives minus zero for -360.
    const float negativeZero = Helper::NormalizeAngle(-360);
    EXPECT_EQ(negativeZero, 0.0f);
    EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(Helper, GroundAngles) {
    struct Case {
        eng::Vec2 from, to;
        float by0, by90;
    };
    // by0 is measured from the positive x axis, by90 from the positive y axis. Straight down gives
    // 270, yet a hair to the right of it gives about -90: nearly the same direction, a full turn
    // apart, so raw results need wrapping before they are compared.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 0, -90},    {{0, 0}, {0, 1}, 90, 0},
        {{0, 0}, {-1, 0}, 180, 90},  {{0, 0}, {0, -1}, 270, 180},
        {{1, 1}, {1, 1}, 0, 0},      {{0, 0}, {1, 1}, 45, -45},
        {{2, 3}, {1, 2}, -135, 135}, {{0, 0}, {1e-6f, -1}, -89.99994f, -179.99994f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Helper::AngleFromToBy0D(c.from, c.to), c.by0, 1e-3f)
            << c.to.x - c.from.x << "," << c.to.y - c.from.y;
        EXPECT_NEAR(Helper::AngleFromToBy90D(c.from, c.to), c.by90, 1e-3f)
            << c.to.x - c.from.x << "," << c.to.y - c.from.y;
    }
    // The exact single-precision factors: one radian is 57.29578 degrees here.
    EXPECT_EQ(Helper::AngleFromToBy0D({0, 0}, {1, std::tan(1.0f)}), 1.0f * 57.29578f);
    EXPECT_EQ(Helper::ToXZ({1, 2, 3}), eng::Vec2(1, 3));
}

TEST(Helper, RollRateEnds) {
    eng::Random::Seed(3);
    int zeroPasses = 0;
    // A multiple of 101, so the expected count is exactly 1000. Its standard deviation is about
    // 31, which makes the tolerance of 150 nearly five deviations wide.
    const int rolls = 101000;
    for (int i = 0; i < rolls; ++i) {
        zeroPasses += Helper::RollRate(0) ? 1 : 0;
        EXPECT_TRUE(Helper::RollRate(100));
        EXPECT_FALSE(Helper::RollRate(-0.5f));
    }
    // One roll in 101 (a 0) passes a rate of 0.
    EXPECT_NEAR(zeroPasses, rolls / 101, 150);
}

TEST(Helper, GetRandomInListPicksWithoutRepeatsAndPadsWithEmpty) {
    eng::Random::Seed(4);
    const std::vector<std::string> list{"a", "b", "c"};
    const auto five = Helper::GetRandomInList(list, 5);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(std::set<std::string>(five.begin(), five.begin() + 3),
              std::set<std::string>(list.begin(), list.end()));
    EXPECT_EQ(five[3], "");
    EXPECT_EQ(five[4], "");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));

    std::set<std::string> firsts;
    for (int i = 0; i < 100; ++i) {
        const auto two = Helper::GetRandomInList(list, 2);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0], two[1]);
        firsts.insert(two[0]);
    }
    EXPECT_EQ(firsts.size(), 3u);
    EXPECT_TRUE(Helper::GetRandomInList(list, 0).empty());
    EXPECT_TRUE(Helper::GetRandomInList(list, -2).empty());
}

TEST(Curve, PointsClampAndPassThroughTheTop) {
    const eng::Vec3 start(0, 0, 0), top(2, 4, 0), end(6, 0, 0);
    EXPECT_EQ(Curve::GetCurvePoint(start, top, end, -1), start);
    EXPECT_EQ(Curve::GetCurvePoint(start, top, end, 2), end);
    // Here top is a control point that pulls the arc without lying on it: x is 0.5 * 2 + 0.25 * 6
    // = 2.5 and y is 0.5 * 4 = 2, half the height of top.
    EXPECT_EQ(Curve::GetCurvePoint(start, top, end, 0.5f), eng::Vec3(2.5f, 2, 0));

    const float d1 = glm::distance(start, top), d2 = glm::distance(top, end);
    // GetCurve takes end before top, unlike GetCurvePoint, and does pass through top, at the rate
    // where the two straight legs meet: about 4.47 / (4.47 + 5.66) = 0.44.
    const float k = d1 / (d1 + d2);
    const eng::Vec3 atTop = Curve::GetCurve(start, end, top, k);
    EXPECT_NEAR(atTop.x, top.x, 1e-5f);
    EXPECT_NEAR(atTop.y, top.y, 1e-5f);
    EXPECT_EQ(Curve::GetCurve(start, end, top, 0), start);
    EXPECT_EQ(Curve::GetCurve(start, end, top, 1), end);

    // The top of a base-start arc sits `height` above the start, topXRate of the way along x.
    const eng::Vec3 a(0, 1, 0), b(10, 3, 0);
    // The height counts from the start in the first point, 1 + 2 = 3, and from the end in the
    // second, 3 + 2 = 5; both lie at x = 5, half of 10.
    const eng::Vec3 topStart(5, 3, 0), topEnd(5, 5, 0);
    const float kStart =
        glm::distance(a, topStart) / (glm::distance(a, topStart) + glm::distance(topStart, b));
    EXPECT_NEAR(Curve::GetCurveBaseStart(a, b, 2, kStart, 0.5f).y, 3, 1e-5f);
    const float kEnd =
        glm::distance(a, topEnd) / (glm::distance(a, topEnd) + glm::distance(topEnd, b));
    EXPECT_NEAR(Curve::GetCurveBaseEnd(a, b, 2, kEnd, 0.5f).y, 5, 1e-5f);
}

TEST(Extension, RotateIsCounterClockwise) {
    const eng::Vec2 r = Extension::Rotate({1, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 1, 1e-6f);
    const eng::Vec2 back = Extension::Rotate({0, 2}, -90);
    EXPECT_NEAR(back.x, 2, 1e-6f);
    EXPECT_NEAR(back.y, 0, 1e-6f);
}

struct Director : SCR_Singleton<Director> {
    int awakeCalls = 0;
    void Awake() override {
        // Awake overrides the base method, so the base's own work runs only through this call.
        SCR_Singleton::Awake();
        ++awakeCalls;
    }
};

struct Counter {
    int value = 0;
};
struct CounterService : SCR_SingletonPure<Counter> {};

TEST(Singleton, LastCreatedWinsAndReadsNoneOnceGone) {
    eng::World world;
    EXPECT_EQ(Director::Instance(), nullptr);
    auto* first = world.CreateObject("a")->AddComponent<Director>();
    EXPECT_EQ(Director::Instance(), first);
    EXPECT_EQ(first->awakeCalls, 1);
    eng::GameObject* secondObject = world.CreateObject("b");
    auto* second = secondObject->AddComponent<Director>();
    EXPECT_EQ(Director::Instance(), second);
    // The first director still exists, but Instance does not fall back to it once the later one is
    // gone.
    world.Destroy(secondObject);
    world.Frame(1.0f / 60);
    EXPECT_EQ(Director::Instance(), nullptr) << "a destroyed instance must not dangle";
}

TEST(Singleton, PureInstanceIsMadeOnceOnFirstRead) {
    CounterService::Instance().value = 5;
    EXPECT_EQ(CounterService::Instance().value, 5);
    EXPECT_EQ(&CounterService::Instance(), &CounterService::Instance());
}

}  // namespace
