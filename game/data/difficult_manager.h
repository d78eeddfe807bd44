#pragma once
// The difficulty table from "Datas/Difficults" and the index of the current row, kept in the
// preference store. Each victory moves the index one row on; past the end the last row stays in
// force (and the clamped index is stored).
#include <optional>
#include <vector>

#include "game/core/enemy_kinds.h"
#include "game/data/modules.h"

// One row: the kill target of a level and what the enemy spawner draws from during its run.
struct SCR_Difficult {
    int targetEnemies = 0;            // kills that win the level
    float enemySpawnIntervalMin = 0;  // seconds between spawn ticks, lower end
    float enemySpawnIntervalMax = 0;  // upper end
    int percentSpawnAround = 0;       // chance that a spawn comes ahead of the squad
    float enemySpeedExtra = 0;        // every enemy's walking speed is multiplied by it
    // The weights of the enemy kinds, one per kind in the kinds' order and read cumulatively:
    // percentZombie, percentZombieIdle (bomb zombie), percentZombieRun (dog zombie),
    // percentDuck.
#define DUSK_ENEMY_KIND_WEIGHT(TYPE, SECTION, WEIGHT, TEMPLATE, NUMBERS) int WEIGHT = 0;
    DUSK_ENEMY_KINDS(DUSK_ENEMY_KIND_WEIGHT)
#undef DUSK_ENEMY_KIND_WEIGHT

    SCR_Difficult() = default;
    // Reads the keys of one row, the kinds' weights under their own names; a missing key reads
    // as 0.
    explicit SCR_Difficult(const eng::JsonNode& dataJson);

    // The weight of a kind in the kind draw; 0 for RANDOMLY.
    int Weight(EnemyType type) const;
};

class SCR_DifficultManager : public SCR_BaseModule {
  public:
    static constexpr const char* SAVE_DIFFICULT = "savedifficult";

    int index = 0;
    // The rows in file order; none when the module got no data.
    std::optional<std::vector<SCR_Difficult>> difficults;

    // `data` is the "DIFFICULT" array, or none.
    explicit SCR_DifficultManager(const eng::JsonNode& data);
    void LoadData(const eng::JsonNode& data);
    void Save() const;
    // The current row, or none without rows. An index past the table is pulled back to the
    // last row and stored; so is a negative one, to row 0.
    const SCR_Difficult* Current();
    // Moves the index by `value`, stores it, and returns Current().
    const SCR_Difficult* ChangeDifficult(int value);
    // Back to row 0, not stored.
    void Reset() { index = 0; }
};
