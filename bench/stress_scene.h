#pragma once
// The real Main scene under load, for the full-game benchmarks: the game started as the program
// starts it, a run begun through the play screen, then the field filled through the game's own
// templates and pool: a squad of 16 firing, `enemies` live enemies of all four kinds spread
// around the leader and walking at it, 500 bullets in flight, coins on the ground, and the
// effects that hits and deaths leave.
//
// Frame() is one frame of the game as the headless program runs it (logic, physics, and the
// render system's CPU build). Maintain() runs between timed frames and keeps the load steady:
// it tops the enemies and bullets back up, moves enemies that came within reach of the squad
// back out to the edge of the field (so the squad survives and the run never ends), and caps
// the coins on the ground. The raw loop in stress_raw.h does the same arithmetic on plain
// arrays, for comparison.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace eng {
class World;
}

namespace bench {

class DrawClock;

struct StressLoad {
    int enemies = 1000;
    int survivors = 16;
    int bullets = 500;
    int coins = 100;
    // Draw through GL as well; needs a current GL context (the offscreen window in the
    // benchmarks).
    bool gpu = false;
};

class StressScene {
  public:
    explicit StressScene(StressLoad load);
    ~StressScene();
    StressScene(const StressScene&) = delete;
    StressScene& operator=(const StressScene&) = delete;

    // Whether the game started and the run is on (state PLAYING, the full squad standing).
    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }

    void Frame();
    // Frames run since the run began, the warm-up included.
    int FramesRun() const { return framesRun_; }
    // How long the last Frame() spent in its draw phase (the render system's CPU build), timed
    // inside that frame; the rest of the frame is game logic and physics.
    std::chrono::steady_clock::duration LastDraw() const;
    void Maintain();

    eng::World& World() { return *world_; }
    int LiveEnemies() const;
    int LiveBullets() const;
    int Squad() const;
    // The radius of the disc the enemies are spread over (it grows with their number, so the
    // density stays that of 1,000 enemies).
    float FieldRadius() const { return fieldRadius_; }

  private:
    void Start();
    void FillSquad();
    void TopUpEnemies();
    void TopUpBullets();
    void KeepEnemiesOff();
    void CapCoins();
    eng::Vec3 RingPoint(float inner, float outer);

    StressLoad load_;
    std::unique_ptr<eng::World> world_;
    DrawClock* drawStart_ = nullptr;  // systems of world_ whose Draw runs first and last
    DrawClock* drawEnd_ = nullptr;
    std::string dataDir_;
    std::string error_;
    float fieldRadius_ = 30;
    unsigned rng_ = 12345;
    int nextKind_ = 0;
    int framesRun_ = 0;
    bool ok_ = false;
};

// The radius of the disc `enemies` enemies are spread over: it grows with the square root of
// their number, so the density stays that of 1,000, and never closes in on the bomb zombies'
// arming range. The raw loop spreads its enemies over the same disc.
float FieldRadiusFor(int enemies);

// A fresh, empty folder for the game's preference store, so a benchmark never reads or writes
// the player's own progress.
std::string TempDataDir();

}  // namespace bench
