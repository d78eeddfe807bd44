#pragma once
// The real Main scene under load, for the full-game benchmarks: the game started as the program
// starts it, a run begun through the play screen, then the field filled through the game's own
// templates and pool: a squad of 16 firing, `enemies` live enemies of all four kinds around the
// leader, 500 bullets in flight, coins on the ground, and the effects that hits and deaths
// leave. The walking kinds (zombie, dog zombie, duck, in turn) are spread over a disc and walk
// at the leader into the guns; `bombs` bomb zombies stand armed within their 10-unit arming
// range, each bursting a second after it is placed, and are placed again at a steady rate.
//
// Frame() is one frame of the game as the headless program runs it (logic, physics, and the
// render system's CPU build). Maintain() runs between timed frames and keeps the load steady
// through placement alone, never by changing what an enemy does: it replaces the dead (shot
// walkers, burst bombs) as they go, moves walkers that came within reach of the squad back out
// to the edge of the field, places every bomb zombie out of the blast's reach of every survivor
// (so the squad survives and the run never ends), tops the bullets up and caps the coins on the
// ground. The raw loop in stress_raw.h does the same arithmetic on plain arrays, for comparison.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class World;
}

namespace bench {

class DrawClock;

struct StressLoad {
    int enemies = 1000;
    // Of the enemies, how many are bomb zombies standing armed; below 0, BombsFor(enemies).
    int bombs = -1;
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
    const StressLoad& Load() const { return load_; }
    int LiveEnemies() const;
    // Live bomb zombies (standing armed: they never move).
    int LiveBombs() const;
    // Live enemies that moved in the last Frame(): of those live at the last Maintain(), the
    // ones still alive whose place changed. Read after Frame(); the upkeep's own moves do not
    // count.
    int MovingEnemies() const;
    // Kills reported since the program started.
    int64_t Kills() const;
    // Bomb zombies the upkeep has placed so far: one more for each that armed and burst.
    int64_t BombsPlaced() const { return bombsPlaced_; }
    int LiveBullets() const;
    int Squad() const;
    // The radius of the disc the enemies are spread over (it grows with their number, so the
    // density stays that of 1,000 enemies).
    float FieldRadius() const { return fieldRadius_; }

  private:
    void Start();
    void FillSquad();
    void TopUpWalkers();
    void PlaceBombs();
    bool BombPoint(eng::Vec3& out);
    void TopUpBullets();
    void KeepEnemiesOff();
    void CapCoins();
    void NoteEnemyPlaces();
    eng::Vec3 RingPoint(float inner, float outer);

    StressLoad load_;
    std::unique_ptr<eng::World> world_;
    DrawClock* drawStart_ = nullptr;  // systems of world_ whose Draw runs first and last
    DrawClock* drawEnd_ = nullptr;
    std::string dataDir_;
    std::string error_;
    float fieldRadius_ = 30;
    unsigned rng_ = 12345;
    int nextWalker_ = 0;
    float bombsDue_ = 0;  // bomb placements owed to the steady rate
    int64_t bombsPlaced_ = 0;
    // The live enemies and their places as the last upkeep left them.
    std::vector<std::pair<eng::Ref<eng::GameObject>, eng::Vec3>> places_;
    int framesRun_ = 0;
    bool ok_ = false;
};

// The radius of the disc `enemies` enemies are spread over: it grows with the square root of
// their number, so the density stays that of 1,000, and leaves walkers a few units of walk
// before the guns. The raw loop spreads its enemies over the same disc.
float FieldRadiusFor(int enemies);

// The bomb zombies of a load of `enemies`: one in forty, at least one.
int BombsFor(int enemies);

// Where the stress load places its enemies, in units from the leader. Walkers come in beyond the
// guns' reach; bomb zombies stand within their arming range, and no nearer to any survivor than
// the blast reaches and a margin.
inline constexpr float kWalkerInner = 8.0f;
inline constexpr float kBombOuter = 9.8f;
inline constexpr float kBlastMargin = 0.5f;

// A fresh, empty folder for the game's preference store, so a benchmark never reads or writes
// the player's own progress.
std::string TempDataDir();

}  // namespace bench
