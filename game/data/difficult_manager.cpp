/*
 * Reads the difficulty rows and tracks which one is in force through an index kept in the
 * preference store. LoadData takes in both; ChangeDifficult moves the index, and Current pulls it
 * into range before handing out a row. The per-kind weight code is generated from
 * DUSK_ENEMY_KINDS.
 */
#include "game/data/difficult_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/store/store.h"

SCR_Difficult::SCR_Difficult(const eng::JsonNode& dataJson)
    : targetEnemies(dataJson["targetEnemies"].AsInt()),
      enemySpawnIntervalMin(dataJson["enemySpawnIntervalMin"].AsFloat()),
      enemySpawnIntervalMax(dataJson["enemySpawnIntervalMax"].AsFloat()),
      percentSpawnAround(dataJson["percentSpawnAround"].AsInt()),
      enemySpeedExtra(dataJson["enemySpeedExtra"].AsFloat()) {
// The member's name is also its JSON key, so renaming one renames the other.
#define DUSK_ENEMY_KIND_READ(TYPE, SECTION, WEIGHT, TEMPLATE, NUMBERS) \
    WEIGHT = dataJson[#WEIGHT].AsInt();
    DUSK_ENEMY_KINDS(DUSK_ENEMY_KIND_READ)
#undef DUSK_ENEMY_KIND_READ
}

int SCR_Difficult::Weight(EnemyType type) const {
    switch (type) {
#define DUSK_ENEMY_KIND_CASE(TYPE, SECTION, WEIGHT, TEMPLATE, NUMBERS) \
    case EnemyType::TYPE:                                              \
        return WEIGHT;
        DUSK_ENEMY_KINDS(DUSK_ENEMY_KIND_CASE)
#undef DUSK_ENEMY_KIND_CASE
        case EnemyType::RANDOMLY:
            break;
    }
    return 0;
}

SCR_DifficultManager::SCR_DifficultManager(const eng::JsonNode& data) {
    LoadData(data);
}

void SCR_DifficultManager::LoadData(const eng::JsonNode& data) {
    // Without data the stored index is not read either.
    if (data == nullptr) return;
    std::vector<SCR_Difficult> rows;
    for (const eng::JsonNode& row : data.AsArray())
        rows.emplace_back(row);
    // Replacing the table invalidates row pointers that Current returned earlier.
    difficults = std::move(rows);
    index = eng::Prefs().GetInt(SAVE_DIFFICULT, 0);
}

void SCR_DifficultManager::Save() const {
    eng::Prefs().SetInt(SAVE_DIFFICULT, index);
}

const SCR_Difficult* SCR_DifficultManager::Current() {
    if (!difficults || difficults->empty()) return nullptr;
    const int n = static_cast<int>(difficults->size());
    // With 3 rows, index 3 becomes 2 and -1 becomes 0.
    if (index >= 0 && index < n) return &(*difficults)[static_cast<size_t>(index)];
    // Only a foreign write can store a negative index; row 0 is the sound reading of it.
    index = index < 0 ? 0 : n - 1;
    Save();
    return &(*difficults)[static_cast<size_t>(index)];
}

const SCR_Difficult* SCR_DifficultManager::ChangeDifficult(int value) {
    // A stored index at the int range's end (a damaged store) must not wrap past it.
    index = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(index) + value,
                                                 std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()));
    // Stores the index before it is fitted to the table; Current stores it again if it has to
    // correct it. Without rows the moved index stays as it is.
    Save();
    return Current();
}
