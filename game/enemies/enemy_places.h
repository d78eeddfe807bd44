#pragma once
// The ground places of the live enemies (the spawner's `Enemies`, in list order) as one flat
// copy, so that the guns' nearest-enemy searches, sixteen a frame over a thousand enemies,
// walk an array instead of a handle and a transform per enemy.
//
// The copy is taken again whenever it could be out of date: the list holds other entries, or
// a listed enemy's transform changed (its place, turn, scale or parent) or ended since. Each
// listed enemy's transform is watched for that from the first copy on. An enemy under a
// parent cannot be copied (its place hangs on more than its own transform); then there is no
// copy and the search reads the objects themselves.
//
// All of this is the engine's crowd placement written in the game for now: the copy and the
// four-at-a-time walk say in the source which engine call each should become.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

struct EnemyPlace {
    float x = 0;  // ground position
    float z = 0;
    eng::GameObject* object = nullptr;  // none where the listed object is gone
};

// The copy, current; nullptr when a listed enemy has a parent.
const std::vector<EnemyPlace>* CurrentEnemyPlaces();

// The first place from p on, before end, with an object and a ground distance from `self`
// (glm's distance) under `limit`, its distance in d; end when there is none. `cut` is
// eng::SquaredDistanceCut(limit). Four places are tested at a time where the processor allows
// it.
const EnemyPlace* NextNearer(const EnemyPlace* p, const EnemyPlace* end, eng::Vec2 self,
                             float limit, float cut, float& d);
