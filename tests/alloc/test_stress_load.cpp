// The benchmarks' stress scene holds its load through its own upkeep: walkers keep dying and
// coming back, bomb zombies keep arming, bursting and being placed again, the squad lives and
// the number of moving enemies stays put from the start of a span to its end. A scene that
// quietens as it runs (bomb zombies that never arm, a squad worn down by blasts) would make
// every frame figure of the benchmarks measure less than it says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "bench/load_drift.h"
#include "bench/stress_scene.h"

namespace {

TEST(StressLoad, TheCrowdKeepsDyingAndComingBackAtASteadyLoad) {
    bench::StressLoad load;
    load.enemies = 200;
    load.bullets = 150;
    load.coins = 30;
    bench::StressScene scene(load);
    ASSERT_TRUE(scene.Ok()) << scene.Error();
    ASSERT_EQ(load.enemies / 40, scene.Load().bombs);
    constexpr int kFrames = 600;  // ten seconds of play
    const int64_t kills = scene.Kills();
    const int64_t bombs = scene.BombsPlaced();
    bench::LoadDrift drift;
    for (int i = 0; i < kFrames; ++i) {
        scene.Maintain();
        scene.Frame();
        drift.Add(scene.MovingEnemies());
    }
    EXPECT_LE(std::abs(drift.Drift()), 0.05);
    // Walkers stay in the field while they walk in and are shot; bomb zombies stand.
    EXPECT_GT(scene.MovingEnemies(), (load.enemies - scene.Load().bombs) * 9 / 10);
    EXPECT_LE(scene.LiveBombs(), scene.Load().bombs);
    // A bomb zombie arms at once and bursts a second later, so the upkeep places one per
    // standing bomb zombie a second; one placed out of its arming range would stand for good.
    EXPECT_GE(scene.BombsPlaced() - bombs, scene.Load().bombs * 8);
    // Every burst is a kill; most kills are walkers shot down.
    EXPECT_GT(scene.Kills() - kills, 10 * (scene.BombsPlaced() - bombs));
    EXPECT_EQ(load.survivors, scene.Squad()) << "a blast or a strike reached the squad";
}

}  // namespace
