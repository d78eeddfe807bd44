#pragma once
// The ground places of the live enemies (the spawner's `Enemies`, in list order) as the engine's
// crowd placement keeps them, for the guns' nearest-enemy searches.
#include <vector>

#include "engine/core/crowd_places.h"

// The places, current; nullptr when a listed enemy has a parent (then the search reads the
// objects themselves).
const std::vector<eng::CrowdPlace>* CurrentEnemyPlaces();
