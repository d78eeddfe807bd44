#pragma once
// The enemy spawner's shared parts that the rest of the game reads: the live-enemy list and the
// blood splat of a knock-back. The spawning itself joins this class with the enemies.
//
// `Enemies` holds the scene objects of placed, living enemies in placement order; an object
// leaves it when it dies. The game flow empties it when a run starts and after a defeat, the
// screen director before a scene reload. Entries read as none once their object is gone.
#include <vector>

#include "core/singleton.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/prefab.h"

class SCR_EnemySpawner : public SCR_Singleton<SCR_EnemySpawner> {
  public:
    const eng::Prefab* PFB_BLOOD = nullptr;  // blood splat of a knock-back, pooled

    inline static std::vector<eng::Ref<eng::GameObject>> Enemies;
};
