#pragma once
// The squad's templates and designer values: the survivor, its visual, the finding arrow, the
// help box, the footprint, the shell casing, and the blood a death leaves. Templates are
// long-lived values (the pool keys on their address), built on first use.
#include "engine/core/prefab.h"

class SCR_PlayerSubSpawner;
class SCR_EnemySpawner;

namespace game {

// The sorting layers of the field (the scene lists them back to front). What a death leaves
// lying about, the dead body, its parts and the casings, lies under the live figures; blood
// sprays in the air cover them.
inline constexpr const char* kLayerGround = "Ground";
inline constexpr const char* kLayerBodyPart = "BodyPart";
inline constexpr const char* kLayerCharacter = "Character";
inline constexpr const char* kLayerSpray = "Spray";
inline constexpr const char* kLayerMarker = "Effect";

const eng::Prefab& SurvivorTemplate();
const eng::Prefab& SkinTemplate();
const eng::Prefab& FindingArrowTemplate();
const eng::Prefab& HelpBoxTemplate();
const eng::Prefab& FootprintTemplate();
const eng::Prefab& CartouchTemplate();
const eng::Prefab& BloodBurstTemplate();
// The burst a survivor leaves when it dies, with its cry.
const eng::Prefab& SurvivorBurstTemplate();
const eng::Prefab& BloodSplatTemplate();

// The squad manager's designer values and templates.
void SetUpSquad(SCR_PlayerSubSpawner& squad);
// The knock-back blood splat the spawner lends to every death slide.
void SetUpEnemySpawnerBlood(SCR_EnemySpawner& spawner);

}  // namespace game
