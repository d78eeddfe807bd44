/*
 * Keeps one copy of the enemies' places, created on first use, and checks it against the spawner's
 * live list each time the places are asked for.
 */
#include "game/enemies/enemy_places.h"

#include "engine/statics/statics.h"
#include "game/enemies/enemy_spawner.h"

namespace {

eng::CrowdPlaces& Copy() {
    static eng::CrowdPlaces copy;
    return copy;
}

const eng::StaticsOwner kStatics{
    eng::StaticLasting("Copy()::copy", "empty",
                       "the enemies' places as last copied; checked against the list before use"),
};

}  // namespace

const std::vector<eng::CrowdPlace>* CurrentEnemyPlaces() {
    return Copy().Current(SCR_EnemySpawner::Enemies);
}
