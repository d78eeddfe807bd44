#pragma once
// The enemy spawner fills the field during a run. Play takes the current difficulty row, arms
// the progress bar with the row's kill target and places three single enemies; then, while the
// game is PLAYING, it places one group each time its cooldown runs out, the interval, the kind
// and the direction drawn from the row. Placing stops only when the state leaves PLAYING (the
// filling kill turns it to VICTORY, the last death to DEFEAT); the counts decide nothing.
//
// `Enemies` holds the scene objects of placed, living enemies in placement order; an object
// leaves it when it dies. The game flow empties it when a run starts and after a defeat, the
// screen director before a scene reload. Entries read as none once their object is gone.
//
// It also lends the dying enemies their blood splat and body part templates, and takes their
// kill reports, which it passes on to the progress bar.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "game/core/enemy_kinds.h"
#include "game/core/game_types.h"
#include "game/core/singleton.h"
#include "game/data/difficult_manager.h"

class SCR_ProgressBar;

class SCR_EnemySpawner : public SCR_Singleton<SCR_EnemySpawner> {
  public:
    static constexpr float SPAWN_ENEMY_INTERVAL_MIN_DEFAULT = 0.25f;
    static constexpr float SPAWN_ENEMY_INTERVAL_MAX_DEFAULT = 0.45f;
    static constexpr float SPAWN_ENEMY_MARGIN = 3.0f;  // beyond the screen's edge
    static constexpr int SPAWN_ENEMY_START_NUMBER = 3;
    static constexpr float PERCENT_SPAWN_FORWARD = 45.0f;
    static constexpr float RATIO_CHANGE_ANGLE_SPAWN_FORWARD = 30.0f;  // degrees
    static constexpr float GROUP_WIDTH = 3.0f;
    static constexpr float GROUP_HEIGHT = 3.0f;
    // Redraws of a kind that came out RANDOMLY before a normal zombie is placed instead.
    static constexpr int MAX_TYPE_REDRAWS = 16;

    // How many of a kind one group holds: a whole number from min to max, both ends possible
    // (min when max is not above it).
    struct GroupSize {
        int min = 1;
        int max = 1;
    };

    // Designer data. Each kind's template, in the field its row in the table of kinds names:
    // PFB_ZOMBIE, PFB_ZOMBIE_IDLE (bomb zombie), PFB_ZOMBIE_RUN (dog zombie), PFB_DUCK.
#define DUSK_ENEMY_KIND_TEMPLATE(TYPE, SECTION, WEIGHT, TEMPLATE, NUMBERS) \
    const eng::Prefab* TEMPLATE = nullptr;
    DUSK_ENEMY_KINDS(DUSK_ENEMY_KIND_TEMPLATE)
#undef DUSK_ENEMY_KIND_TEMPLATE
    // The group size of each kind that comes in groups; a kind not listed comes alone.
    std::map<EnemyType, GroupSize> groupSizes;
    const eng::Prefab* PFB_BODY_PART = nullptr;  // thrown by a dying enemy, pooled
    const eng::Prefab* PFB_BLOOD = nullptr;      // blood splat of a knock-back, pooled
    eng::Ref<SCR_ProgressBar> progressBar;

    float spawnEnemyInterval = 0;
    float spawnEnemyCooldown = 0;  // runs below 0 outside PLAYING
    int targetEnemies = 0;
    int killedEnemies = 0;
    int countSpawnEnemies = 0;
    std::optional<SCR_Difficult> curDiff;  // the run's row, taken at Play

    inline static std::vector<eng::Ref<eng::GameObject>> Enemies;
    // Kills reported since the program started (the run report reads it).
    inline static int64_t totalKills = 0;

    void Update();

    void Play();

    void SetIntervalSpawnTime();
    void SpawnEnemyGroup(EnemyType type);
    void SpawnEnemy(EnemyType type, eng::Vec3 position);
    eng::Vec3 GetPositionForEnemy() const;
    EnemyType GetEnemyTypeByDiff() const;
    // The kind for a draw of 0..100 against a row's weights, in the kinds' order: the first
    // whose running sum reaches the draw; RANDOMLY past the sum.
    static EnemyType TypeForDraw(const SCR_Difficult& diff, int draw);
    // The kill report of an enemy that died during a run.
    void OnKilledEnemy();

    // The template of a kind, or none (RANDOMLY and anything else).
    const eng::Prefab* TemplateOf(EnemyType type) const;

  private:
    void SpawnEnemy(EnemyType type, eng::Vec3 position, int redraws);

    std::shared_ptr<SCR_DifficultManager> diffMgr;
};
