// The difficulty table: any "Datas/Difficults" text gives rows (or none), moving through them,
// past both ends, always lands on a row or on none, and the spawner's draw of an enemy kind
// reads any row.
#include <cmath>

#include "engine/json/json.h"
#include "engine/store/store.h"
#include "game/data/data_check.h"
#include "game/data/difficult_manager.h"
#include "game/enemies/enemy_spawner.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    eng::SetPrefs(nullptr);
    const eng::JsonNode root = eng::JsonNode::Parse(fuzz::Text(data, size));
    fuzz::CheckOneLineEach(CheckDifficultsData(root));
    SCR_DifficultManager manager(root["DIFFICULT"]);
    const bool hasRows = manager.difficults && !manager.difficults->empty();
    for (int step : {0, 1, 1000, -1, -5000, 3}) {
        const SCR_Difficult* row = manager.ChangeDifficult(step);
        if ((row != nullptr) != hasRows) __builtin_trap();
        if (row) {
            // No endless number reaches the game.
            if (!std::isfinite(row->enemySpawnIntervalMin) ||
                !std::isfinite(row->enemySpawnIntervalMax) || !std::isfinite(row->enemySpeedExtra))
                __builtin_trap();
            for (int draw = 0; draw <= 100; draw += 25)
                if (SCR_EnemySpawner::TypeForDraw(*row, draw) > EnemyType::RANDOMLY)
                    __builtin_trap();
            volatile float sink = row->enemySpawnIntervalMin + row->enemySpawnIntervalMax +
                                  row->enemySpeedExtra + static_cast<float>(row->targetEnemies) +
                                  static_cast<float>(row->percentZombie);
            (void)sink;
        }
    }
    return 0;
}
