#pragma once
// The enemies' templates and designer values: the normal, bomb and dog zombies and the duck with
// their animation controllers, contact relays, fades and body parts; the body part, the bomb's
// burst effects, the dog's health bar; the spawner's links; the level progress bar on the play
// screen. Templates are long-lived values (the pool keys on their address), built on first use.
#include "engine/core/prefab.h"

namespace eng {
class World;
}
class SCR_EnemySpawner;
class SCR_ProgressBar;
class SCR_UIPlay;

namespace game {

// The physics layer of the enemies' hit volumes (the bullets have 8); enemies never test each
// other.
inline constexpr int kEnemyPhysicsLayer = 9;

const eng::Prefab& ZombieTemplate();
const eng::Prefab& BombZombieTemplate();
const eng::Prefab& DogZombieTemplate();
const eng::Prefab& DuckTemplate();
const eng::Prefab& BodyPartTemplate();
const eng::Prefab& BloodStreamTemplate();
const eng::Prefab& HealthBarTemplate();

// The spawner's templates (and the knock-back's blood splat).
void SetUpEnemySpawner(SCR_EnemySpawner& spawner);
// The enemies' layer in the world's layer matrix.
void SetUpEnemyPhysics(eng::World& world);
// The level's progress bar under the play screen's level label.
SCR_ProgressBar* BuildProgressBar(SCR_UIPlay& play);

}  // namespace game
