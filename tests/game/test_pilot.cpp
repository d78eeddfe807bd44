// The novice pilot's handicaps: what it sees of the field, how far its drags miss, and, in the
// game's own scene, how late it answers a zombie walking at the squad.
#include <gtest/gtest.h>

#include <array>
#include <glm/geometric.hpp>
#include <optional>

#include "app/autopilot.h"
#include "app/pilot.h"
#include "engine/time/time.h"
#include "game/world/coin_spawner.h"
#include "tests/game/play_fixture.h"

namespace {

using autopilot::Field;
using autopilot::Handicaps;
using autopilot::ThreatMemory;

constexpr double kFrameTime = 1.0 / 60;

// An enemy is seen 0.3 s after it first stood on the field; one that left and came back (a
// pooled enemy placed again) is new, and one never watched is not seen at all.
TEST(NovicePilot, SeesAnEnemyOnlyOnceItHasBeenOnTheFieldAWhile) {
    ThreatMemory memory;
    const double delay = Handicaps{}.noticeDelay;
    std::optional<int> firstNoticed, backNoticed, otherNoticed;
    for (int frame = 0; frame <= 60; ++frame) {
        const double now = frame * kFrameTime;
        // Enemy 1 stands from frame 0, is gone at frame 30 and back from frame 31; enemy 2
        // comes at frame 10.
        std::vector<uint64_t> ids;
        if (frame != 30) ids.push_back(1);
        if (frame >= 10) ids.push_back(2);
        memory.Watch(ids, now);
        const bool one = memory.Noticed(1, now, delay);
        if (one && frame < 30 && !firstNoticed) firstNoticed = frame;
        if (one && frame > 30 && !backNoticed) backNoticed = frame;
        if (memory.Noticed(2, now, delay) && !otherNoticed) otherNoticed = frame;
        EXPECT_FALSE(memory.Noticed(3, now, delay));
    }
    EXPECT_EQ(firstNoticed, 18);  // 0.3 s at 60 frames a second
    EXPECT_EQ(otherNoticed, 28);
    EXPECT_EQ(backNoticed, 31 + 18);
}

// The novice leaves coins alone and goes for a stray only when it lies ahead, near the squad's
// path; a squad that has not walked yet has no way.
TEST(NovicePilot, OverlooksCoinsAndStraysOffItsWay) {
    const struct {
        eng::Vec2 leader, heading, stray;
        bool kept;
    } cases[] = {
        {{0, 0}, {0, 1}, {0, 14}, true},      // straight ahead, far off
        {{0, 0}, {0, 1}, {2.9f, 6}, true},    // ahead, at the lane's edge
        {{0, 0}, {0, 1}, {-3.2f, 6}, false},  // ahead but beside the lane
        {{0, 0}, {0, 1}, {0, -4}, false},     // behind
        {{10, 5}, {1, 0}, {18, 7}, true},     // measured from the leader, not the origin
        {{10, 5}, {-1, 0}, {18, 5}, false},   // the same spot, walking away from it
        {{0, 0}, {0, 0}, {0, 3}, false},      // standing: no way yet
    };
    for (const auto& c : cases) {
        Field field;
        field.squad = {c.leader};
        field.heading = c.heading;
        field.strays = {c.stray};
        field.coins = {c.leader + eng::Vec2(0, 2)};
        autopilot::Overlook(field, Handicaps{});
        EXPECT_TRUE(field.coins.empty());
        EXPECT_EQ(field.strays.size(), c.kept ? 1u : 0u) << c.stray.x << ", " << c.stray.y;
    }
}

// Each drag misses by an error spread evenly over 20 degrees to either side.
TEST(NovicePilot, MisaimsEvenlyWithinTwentyDegrees) {
    eng::Random::Generator generator(7);
    std::array<int, 4> quarters{};  // [-20, -10), [-10, 0), [0, 10), [10, 20]
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        const float error = autopilot::AimError(generator, Handicaps{});
        ASSERT_GE(error, -20.0f);
        ASSERT_LE(error, 20.0f);
        ++quarters[static_cast<size_t>(std::min(3, static_cast<int>((error + 20.0f) / 10.0f)))];
    }
    for (int count : quarters)
        EXPECT_NEAR(count, kDraws / 4, kDraws / 20);

    const eng::Vec2 turned = autopilot::TurnedBy({0, 1}, 20.0f);
    EXPECT_NEAR(glm::length(turned), 1.0f, 1e-6f);
    EXPECT_NEAR(turned.x, -0.34202f, 1e-4f);  // counter-clockwise: from up towards the left
    EXPECT_NEAR(turned.y, 0.93969f, 1e-4f);
}

// In the game's scene: the squad walks up the screen on an empty field, and a zombie comes in
// straight ahead three frames after the pilot's first look. The expert turns off at once; the
// novice sees the zombie 0.3 s later and turns at its next look, a quarter second after its
// first but one: 27 frames after the zombie came.
class PilotReactionTest : public game_test::PlayTest {
  protected:
    // The seconds from the zombie's coming to the pilot's first press.
    double FirstTurn(autopilot::Pilot kind) {
        StartRun();
        SCR_CoinSpawner::Instance()->nextTime = 1e9f;
        for (eng::GameObject* coin : InUse(*SCR_CoinSpawner::Instance()->coinTemplate))
            coin->SetActive(false);
        SCR_PlayerSubSpawner::Instance()->playerDirection = {0, 1};
        Leader()->Move({0, 1});

        autopilot::Autopilot pilot(3, kind);
        std::optional<double> placedAt;
        for (int frame = 0; frame < 90; ++frame) {
            if (frame == 3) {
                Place(EnemyType::ZOMBIE, {0, 0, 12});
                placedAt = eng::Time::UnscaledNow();
            }
            eng::Input::BeginFrame();
            pilot.Feed(eng::Time::UnscaledNow());
            if (eng::Input::PointerDown()) {
                EXPECT_TRUE(placedAt) << "a press before anything was on the field";
                return placedAt ? eng::Time::UnscaledNow() - *placedAt : -1;
            }
            world_->Frame(game_test::kFrame);
        }
        ADD_FAILURE() << "no press in 1.5 s";
        return -1;
    }
};

TEST_F(PilotReactionTest, TheExpertTurnsFromANewZombieAtOnce) {
    EXPECT_NEAR(FirstTurn(autopilot::Pilot::Expert), 0.0, 1e-6);
}

TEST_F(PilotReactionTest, TheNoviceTurnsAtItsFirstLookAfterItHasSeenTheZombie) {
    EXPECT_NEAR(FirstTurn(autopilot::Pilot::Novice), 27 * kFrameTime, 1.5 * kFrameTime);
}

}  // namespace
