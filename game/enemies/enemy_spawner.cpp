/*
 * Starts a level with a few single enemies, then sends groups at random intervals while the game
 * is in PLAYING. Play copies the current difficulty row, and that copy steers the intervals,
 * kinds, directions and speed factor until the next Play. Each spawn picks a kind, then a position
 * around the leader, then takes an object from the pool, prepares it and lists it in Enemies.
 * Dying enemies leave that list themselves and report back through OnKilledEnemy, which moves the
 * progress bar towards the target.
 */
#include "game/enemies/enemy_spawner.h"

#include <cstdint>

#include "engine/random/random.h"
#include "engine/statics/statics.h"
#include "engine/time/time.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/core/tavrin_help.h"
#include "game/data/enemy_properties_loader.h"
#include "game/data/modules.h"
#include "game/enemies/enemy.h"
#include "game/squad/player.h"
#include "game/ui/progress_bar.h"

void SCR_EnemySpawner::Play() {
    if (!diffMgr) diffMgr = SCR_Modules::GetModule<SCR_DifficultManager>();
    const SCR_Difficult* row = diffMgr ? diffMgr->Current() : nullptr;
    // Without a difficulty row the target is 0, but enemies still come, using the default interval
    // and the fallback kind.
    targetEnemies = row ? row->targetEnemies : 0;
    killedEnemies = 0;
    countSpawnEnemies = 0;
    if (SCR_ProgressBar* bar = progressBar.Get()) bar->Spawn(targetEnemies);
    const auto current = SCR_Modules::GetModule<SCR_DifficultManager>();
    const SCR_Difficult* currentRow = current ? current->Current() : nullptr;
    // Held as a copy, so replacing the modules does not change the numbers under a running level.
    // It must be set before the spawns below, which read it.
    curDiff = currentRow ? std::optional<SCR_Difficult>(*currentRow) : std::nullopt;
    // Three single enemies, each of its own kind and from its own direction.
    for (int i = 0; i < SPAWN_ENEMY_START_NUMBER; ++i)
        SpawnEnemy(GetEnemyTypeByDiff(), GetPositionForEnemy());
    SetIntervalSpawnTime();
}

void SCR_EnemySpawner::Update() {
    // Counts down in every game state, so a cooldown that ran out outside PLAYING sends a group on
    // the first PLAYING frame.
    spawnEnemyCooldown -= eng::Time::DeltaTime();
    if (SCR_Gameplay::State != GameState::PLAYING || spawnEnemyCooldown > 0) return;
    SpawnEnemyGroup(GetEnemyTypeByDiff());
    SetIntervalSpawnTime();
}

void SCR_EnemySpawner::SetIntervalSpawnTime() {
    const float r =
        curDiff ? eng::Random::Range(curDiff->enemySpawnIntervalMin, curDiff->enemySpawnIntervalMax)
                : eng::Random::Range(SPAWN_ENEMY_INTERVAL_MIN_DEFAULT,
                                     SPAWN_ENEMY_INTERVAL_MAX_DEFAULT);
    spawnEnemyInterval = r;
    spawnEnemyCooldown = r;
}

// Walks the kinds in table order, adding up weights until the sum reaches the draw. If the first
// two weights are 40 and 35, a draw of 50 passes 40 and stops at 75, giving the second kind.
EnemyType SCR_EnemySpawner::TypeForDraw(const SCR_Difficult& diff, int draw) {
    // Summed wide: weights come from the data file and may be anything an int holds.
    int64_t sum = 0;
    for (const EnemyKind& kind : ENEMY_KINDS) {
        sum += diff.Weight(kind.type);
        if (draw <= sum) return kind.type;
    }
    // Reached when the weights add up to less than the draw, such as a sum of 90 against a draw of
    // 95; SpawnEnemy then draws again.
    return EnemyType::RANDOMLY;
}

EnemyType SCR_EnemySpawner::GetEnemyTypeByDiff() const {
    if (!curDiff) return EnemyType::RANDOMLY;
    return TypeForDraw(*curDiff, eng::Random::Range(0, 101));
}

eng::Vec3 SCR_EnemySpawner::GetPositionForEnemy() const {
    // The default is any direction in whole degrees, kept until the leader has first moved and
    // whenever the forward draw below misses.
    float angle = static_cast<float>(eng::Random::Range(0, 360)) * TavrinHelp::DEG_TO_RAD;
    const SCR_Player* leader = SCR_Player::Instance();
    const SCR_Gameplay* flow = SCR_Gameplay::instance.Get();
    if (leader && leader->WasFirstMove) {
        const int d = eng::Random::Range(0, 101);
        const float threshold =
            curDiff ? static_cast<float>(curDiff->percentSpawnAround) : PERCENT_SPAWN_FORWARD;
        // A higher percentSpawnAround makes the forward angle more likely: at 70, a draw of 30
        // takes the forward angle and a draw of 80 keeps the all-round one.
        if (static_cast<float>(d) <= threshold && flow)
            angle = flow->GetRandomAngleForwardPlayer(RATIO_CHANGE_ANGLE_SPAWN_FORWARD);
    }
    return flow ? flow->GetRandomlyPositionAroundPlayer(SPAWN_ENEMY_MARGIN, angle) : eng::Vec3(0);
}

void SCR_EnemySpawner::SpawnEnemyGroup(EnemyType type) {
    // Chosen once for the whole group, so its members arrive together; SpawnEnemy scatters each
    // around this point.
    const eng::Vec3 position = GetPositionForEnemy();
    int count = 1;
    if (const auto group = groupSizes.find(type); group != groupSizes.end()) {
        const GroupSize& size = group->second;
        // Equal or reversed limits give exactly `min`, which keeps a backwards range out of the
        // draw.
        count = size.max > size.min ? eng::Random::Range(size.min, size.max + 1) : size.min;
    }
    for (int i = 0; i < count; ++i)
        SpawnEnemy(type, position);
}

const eng::Prefab* SCR_EnemySpawner::TemplateOf(EnemyType type) const {
    switch (type) {
// Expands to one case per row of the kind table, so a kind added there gets its template here
// without further edits. A type that has no row falls to the default and gives null.
#define DUSK_ENEMY_KIND_CASE(TYPE, SECTION, WEIGHT, TEMPLATE, NUMBERS) \
    case EnemyType::TYPE:                                              \
        return TEMPLATE;
        DUSK_ENEMY_KINDS(DUSK_ENEMY_KIND_CASE)
#undef DUSK_ENEMY_KIND_CASE
        default:
            return nullptr;
    }
}

void SCR_EnemySpawner::SpawnEnemy(EnemyType type, eng::Vec3 position) {
    SpawnEnemy(type, position, 0);
}

void SCR_EnemySpawner::SpawnEnemy(EnemyType type, eng::Vec3 position, int redraws) {
    // Each retry raises `redraws`, and past the limit ZOMBIE is forced. ZOMBIE must therefore keep
    // its row in the kind table, or this recursion would not end.
    if (!FindEnemyKind(type)) {
        // Without a row, or with weights that keep missing, a normal zombie comes instead of
        // drawing forever.
        const EnemyType again =
            redraws < MAX_TYPE_REDRAWS && curDiff ? GetEnemyTypeByDiff() : EnemyType::ZOMBIE;
        SpawnEnemy(again, position, redraws + 1);
        return;
    }
    const eng::Prefab* prefab = TemplateOf(type);
    // Nothing is listed or counted when the kind has no template.
    if (!prefab) return;
    eng::GameObject* object = SCR_Pool::GetFreeObject(*prefab);
    if (!object) return;
    // The scatter reaches half the size to either side: a width of 4 around x = 10 would give
    // places from 8 to 12.
    const float jx = eng::Random::Range(-GROUP_WIDTH / 2, GROUP_WIDTH / 2);
    const float jz = eng::Random::Range(-GROUP_HEIGHT / 2, GROUP_HEIGHT / 2);
    object->GetTransform().SetPosition({position.x + jx, position.y, position.z + jz});
    if (auto* enemy = object->GetComponent<SCR_Enemy>()) {
        const auto properties = SCR_Modules::GetModule<SCR_EnemyPropertiesLoader>();
        // The order matters: Reset draws the speed and fills the health from the numbers applied
        // here, and it sets extraSpeed back to 1, so the difficulty's factor has to come last.
        enemy->ApplyProperties(properties ? properties->GetProperties(type) : eng::JsonNode());
        enemy->Reset();
        enemy->extraSpeed = curDiff ? curDiff->enemySpeedExtra : 1.0f;
    }
    // Listing makes the enemy visible to code that goes through Enemies; Die removes the entry
    // again.
    Enemies.emplace_back(object);
    ++countSpawnEnemies;
}

// Called by Die during PLAYING only. killedEnemies starts over with each Play, while totalKills
// runs on across levels.
void SCR_EnemySpawner::OnKilledEnemy() {
    ++killedEnemies;
    ++totalKills;
    if (SCR_ProgressBar* bar = progressBar.Get()) bar->Pass(1);
}

namespace {
const eng::StaticsOwner kStatics{
    eng::StaticWith(
        eng::StaticKind::Play, "SCR_EnemySpawner::Enemies", "empty",
        "the live enemies; emptied by the screen director before a reload",
        [] { SCR_EnemySpawner::Enemies.clear(); }, [] { return SCR_EnemySpawner::Enemies.empty(); },
        eng::OnReload::Renewed),
    eng::StaticVar(eng::StaticKind::Play, "SCR_EnemySpawner::totalKills",
                   SCR_EnemySpawner::totalKills, "0", "kills since the start, for the run report"),
    SCR_Singleton<SCR_EnemySpawner>::InstanceStatic("SCR_Singleton<SCR_EnemySpawner>::instance_"),
};
}  // namespace
