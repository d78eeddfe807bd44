#pragma once
// The field's templates and designer values: coins and their collect sparkle, the scenery
// items, the ground and the start-field car, and the scene objects that carry them.
#include "engine/core/prefab.h"

namespace eng {
class World;
}
class SCR_CarDecoration;

namespace game {

const eng::Prefab& CoinTemplate();
const eng::Prefab& CollectCoinEffectTemplate();
const eng::Prefab& DecorationTemplate();
const eng::Prefab& PowerPoleTemplate();

// The ground with its tiles and scenery, the coin spawner, the car (returned, for the game
// flow's link) and the physics layers of the field.
SCR_CarDecoration* BuildWorld(eng::World& world);

}  // namespace game
