#include "bench/stress_scene.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/startup.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene_render/render_system.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/enemy_variants.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/ui/progress_bar.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "game/weapons/bullet.h"
#include "game/world/coin_spawner.h"
#include "scene/weapon_templates.h"
#include "scene/world_templates.h"

namespace bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// Walkers closer than this to the leader go back to the edge before they can strike the squad;
// the guns reach 7.5 units, so the band in between is where they are shot.
constexpr float kSquadClearance = 4.0f;
constexpr float kSquadSpacing = 0.7f;
// Tries at a bomb zombie's place before the upkeep leaves it to the next frame.
constexpr int kBombTries = 16;
// A run's kill target that no benchmark reaches, so the run is never won. Eight digits, so the
// progress bar's "kills/target" stays within a string's in-place buffer up to a million kills:
// the steady load kills about 165 a second, and a ten-digit target made every kill's text a
// heap allocation once the count reached five digits, a cost no real level's target has.
constexpr int kEndlessTarget = 99'999'999;

int CountActive(const eng::Prefab& prefab) {
    int n = 0;
    for (const auto& ref : SCR_Pool::GetObjectList(prefab))
        if (const eng::GameObject* o = ref.Get(); o && o->ActiveSelf()) ++n;
    return n;
}

eng::Vec3 LeaderPosition() {
    const SCR_Player* leader = SCR_Player::Instance();
    return leader ? leader->GetTransform().Position() : eng::Vec3(0);
}

const SCR_Enemy* LiveEnemy(const eng::GameObject* o) {
    if (!o || !o->ActiveSelf()) return nullptr;
    const SCR_Enemy* enemy = o->GetComponent<SCR_Enemy>();
    return enemy && enemy->state != EnemyState::DIE ? enemy : nullptr;
}

bool IsBomb(const eng::GameObject& o) {
    return o.GetComponent<SCR_ZombieIdle>() != nullptr;
}

}  // namespace

// Notes the time when the world's draw phase reaches it. One is made before every other system
// and one after, so the draw phase of a frame lies between their two readings.
class DrawClock : public eng::WorldSystem {
  public:
    explicit DrawClock(eng::World& /*world*/) {}
    void Draw() override { at = std::chrono::steady_clock::now(); }
    std::chrono::steady_clock::time_point at{};
};

namespace {
// Two types, since a world keeps one system of each.
class DrawStartClock : public DrawClock {
    using DrawClock::DrawClock;
};
class DrawEndClock : public DrawClock {
    using DrawClock::DrawClock;
};
}  // namespace

std::string TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dusk-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path().string();
    return pattern;
}

float FieldRadiusFor(int enemies) {
    return std::max(30.0f * std::sqrt(static_cast<float>(enemies) / 1000.0f), kWalkerInner + 4);
}

int BombsFor(int enemies) {
    return std::max(enemies / 40, 1);
}

StressScene::StressScene(StressLoad load)
    : load_(load), fieldRadius_(FieldRadiusFor(load.enemies)) {
    if (load_.bombs < 0) load_.bombs = BombsFor(load_.enemies);
    load_.bombs = std::min(load_.bombs, load_.enemies);
    places_.reserve(static_cast<size_t>(load_.enemies) * 2);
    Start();
}

StressScene::~StressScene() {
    SCR_EnemySpawner::Enemies.clear();
    if (load_.gpu) world_->System<eng::RenderSystem>().GetRenderer().ReleaseGpu();
    world_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

void StressScene::Start() {
    world_ = std::make_unique<eng::World>();
    drawStart_ = &world_->System<DrawStartClock>();
    world_->System<eng::RenderSystem>().UseGpu(load_.gpu);
    dataDir_ = TempDataDir();
    app::Options options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = dataDir_;
    eng::Input::SetScreenSize(options.windowWidth, options.windowHeight);
    if (!app::StartGame(*world_, options)) {
        error_ = "the game did not start";
        return;
    }
    for (int i = 0; i < 30; ++i)
        world_->Frame(kDt);
    SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
    for (int i = 0; i < 30; ++i)
        world_->Frame(kDt);
    if (SCR_Gameplay::State != GameState::PLAYING) {
        error_ = "the run did not start";
        return;
    }
    if (SCR_EnemySpawner* spawner = SCR_EnemySpawner::Instance()) {
        if (SCR_ProgressBar* bar = spawner->progressBar.Get()) bar->Spawn(kEndlessTarget);
        spawner->targetEnemies = kEndlessTarget;
    }
    // Every system the run uses exists by now; this one draws after all of them.
    drawEnd_ = &world_->System<DrawEndClock>();
    FillSquad();
    if (Squad() != load_.survivors) {
        error_ = "the squad has " + std::to_string(Squad()) + " survivors";
        return;
    }
    Maintain();
    // The guns fly in and the first hits and deaths play out before anything is measured.
    for (int i = 0; i < 120; ++i) {
        Frame();
        Maintain();
    }
    ok_ = SCR_Gameplay::State == GameState::PLAYING && Squad() == load_.survivors;
    if (!ok_)
        error_ = "the run did not hold: state " + std::string(GameStateName(SCR_Gameplay::State)) +
                 ", squad " + std::to_string(Squad());
}

void StressScene::FillSquad() {
    SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance();
    SCR_Player* leader = SCR_Player::Instance();
    if (!squad || !leader) return;
    const eng::Vec3 at = leader->GetTransform().Position();
    // A 4 x 4 block around the leader.
    for (int i = 1; i < load_.survivors; ++i) {
        const float dx = static_cast<float>(i % 4) - 1.5f;
        const float dz = static_cast<float>(i / 4) - 1.5f;
        SCR_Player* p = squad->Spawn(at + eng::Vec3(dx, 0, dz) * kSquadSpacing, false);
        if (p) squad->AddFollower(p, leader);
    }
}

void StressScene::Frame() {
    world_->Frame(kDt);
    ++framesRun_;
}

std::chrono::steady_clock::duration StressScene::LastDraw() const {
    return drawStart_ && drawEnd_ ? drawEnd_->at - drawStart_->at
                                  : std::chrono::steady_clock::duration{};
}

void StressScene::Maintain() {
    // The spawner's own timed groups would pile up on top of the fixed load.
    if (SCR_EnemySpawner* spawner = SCR_EnemySpawner::Instance())
        spawner->spawnEnemyCooldown = 1e9f;
    KeepEnemiesOff();
    TopUpWalkers();
    PlaceBombs();
    TopUpBullets();
    CapCoins();
    NoteEnemyPlaces();
}

eng::Vec3 StressScene::RingPoint(float inner, float outer) {
    auto uniform = [this] {
        rng_ = rng_ * 1664525u + 1013904223u;
        return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
    };
    const float a = uniform() * 6.2831853f;
    // Uniform over the ring's area.
    const float r = std::sqrt(inner * inner + uniform() * (outer * outer - inner * inner));
    const eng::Vec3 c = LeaderPosition();
    return {c.x + r * std::cos(a), 0, c.z + r * std::sin(a)};
}

int StressScene::LiveEnemies() const {
    int n = 0;
    for (const auto& ref : SCR_EnemySpawner::Enemies)
        if (const eng::GameObject* o = ref.Get(); o && o->ActiveSelf()) ++n;
    return n;
}

int StressScene::LiveBombs() const {
    int n = 0;
    for (const auto& ref : SCR_EnemySpawner::Enemies)
        if (const eng::GameObject* o = ref.Get(); LiveEnemy(o) && IsBomb(*o)) ++n;
    return n;
}

int StressScene::MovingEnemies() const {
    int n = 0;
    for (const auto& [ref, at] : places_)
        if (const eng::GameObject* o = ref.Get();
            LiveEnemy(o) && o->GetTransform().Position() != at)
            ++n;
    return n;
}

int64_t StressScene::Kills() const {
    return SCR_EnemySpawner::totalKills;
}

int StressScene::LiveBullets() const {
    return CountActive(game::BulletTemplate());
}

int StressScene::Squad() const {
    const SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance();
    return squad ? static_cast<int>(squad->players.size()) : 0;
}

// The walking kinds in turn, as the dead go: each comes in beyond the guns' reach.
void StressScene::TopUpWalkers() {
    SCR_EnemySpawner* spawner = SCR_EnemySpawner::Instance();
    if (!spawner) return;
    static constexpr EnemyType kWalkers[] = {EnemyType::ZOMBIE, EnemyType::ZOMBIE_DOG,
                                             EnemyType::DUCK};
    const int walkers = load_.enemies - load_.bombs;
    for (int n = LiveEnemies() - LiveBombs(); n < walkers; ++n) {
        spawner->SpawnEnemy(kWalkers[nextWalker_], RingPoint(kWalkerInner, fieldRadius_));
        nextWalker_ = (nextWalker_ + 1) % 3;
    }
}

// A bomb zombie arms on its first step, as the leader stands within its range, and bursts a
// second later; placing load.bombs a second keeps load.bombs of them standing, spread evenly
// over the frames rather than in waves that would burst together.
void StressScene::PlaceBombs() {
    SCR_EnemySpawner* spawner = SCR_EnemySpawner::Instance();
    if (!spawner || load_.bombs <= 0) return;
    bombsDue_ = std::min(bombsDue_ + static_cast<float>(load_.bombs) * kDt /
                                         SCR_ZombieIdle::READY_TO_EXPLODE_DURATION,
                         static_cast<float>(load_.bombs));
    eng::Vec3 at;
    for (int n = LiveBombs(); bombsDue_ >= 1 && n < load_.bombs && BombPoint(at); ++n) {
        const size_t before = SCR_EnemySpawner::Enemies.size();
        spawner->SpawnEnemy(EnemyType::ZOMBIE_BOMB, at);
        // The spawner scatters a group around its point; a bomb zombie stands exactly where the
        // upkeep chose, within its arming range and out of the blast's reach.
        if (SCR_EnemySpawner::Enemies.size() > before)
            if (eng::GameObject* o = SCR_EnemySpawner::Enemies.back().Get())
                o->GetTransform().SetPosition(at);
        ++bombsPlaced_;
        bombsDue_ -= 1;
    }
}

// A place within the arming range of the leader and out of the blast's reach of every survivor;
// false when none was found in a few tries.
bool StressScene::BombPoint(eng::Vec3& out) {
    const SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance();
    if (!squad) return false;
    const float blast = std::sqrt(SCR_ZombieIdle::SQR_EXPLODE_RADIUS) + kBlastMargin;
    for (int i = 0; i < kBombTries; ++i) {
        const eng::Vec3 p = RingPoint(blast, kBombOuter);
        bool clear = true;
        for (const SCR_Player* player : squad->players) {
            if (!player) continue;
            const eng::Vec3 s = player->GetTransform().Position();
            const float dx = s.x - p.x, dz = s.z - p.z;
            clear = clear && dx * dx + dz * dz > blast * blast;
        }
        if (clear) {
            out = p;
            return true;
        }
    }
    return false;
}

void StressScene::KeepEnemiesOff() {
    const eng::Vec3 c = LeaderPosition();
    for (const auto& ref : SCR_EnemySpawner::Enemies) {
        eng::GameObject* o = ref.Get();
        if (!LiveEnemy(o) || IsBomb(*o)) continue;
        const eng::Vec3 p = o->GetTransform().Position();
        const float dx = p.x - c.x, dz = p.z - c.z;
        if (dx * dx + dz * dz < kSquadClearance * kSquadClearance)
            o->GetTransform().SetPosition(RingPoint(fieldRadius_ - 2, fieldRadius_));
    }
}

void StressScene::NoteEnemyPlaces() {
    places_.clear();
    for (const auto& ref : SCR_EnemySpawner::Enemies)
        if (eng::GameObject* o = ref.Get(); LiveEnemy(o))
            places_.emplace_back(o, o->GetTransform().Position());
}

void StressScene::TopUpBullets() {
    const eng::Vec3 c = LeaderPosition();
    const float w = 0.45f * SCR_Gameplay::SCREEN_WIDTH, h = 0.45f * SCR_Gameplay::SCREEN_HEIGHT;
    for (int n = LiveBullets(); n < load_.bullets; ++n) {
        eng::GameObject* o = SCR_Pool::GetFreeObject(game::BulletTemplate());
        auto* bullet = o->GetComponent<SCR_Bullet>();
        if (!bullet) continue;
        const eng::Vec3 ring = RingPoint(0, 1) - c;
        bullet->SetPosition({c.x + ring.x * w, 0, c.z + ring.z * h});
        bullet->SetTarget(static_cast<float>(rng_ % 360));
    }
}

void StressScene::CapCoins() {
    int shown = 0;
    for (const auto& ref : SCR_Pool::GetObjectList(game::CoinTemplate())) {
        eng::GameObject* o = ref.Get();
        if (!o || !o->ActiveSelf()) continue;
        if (++shown > load_.coins) o->SetActive(false);
    }
    SCR_CoinSpawner* coins = SCR_CoinSpawner::Instance();
    for (; coins && shown < load_.coins; ++shown)
        coins->SpawnCoin(RingPoint(2, kSquadClearance + 6));
}

}  // namespace bench
