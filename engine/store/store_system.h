#pragma once
// Gives the preference store its retries: once a frame, after the game's Update, changes the
// disk refused are tried again when their pause is over, so progress made while the disk was
// full reaches it as soon as there is room, even if the game writes nothing more.
#include "engine/core/world.h"
#include "engine/store/store.h"

namespace eng {

class PrefsSystem : public WorldSystem {
  public:
    explicit PrefsSystem(World& /*world*/) {}
    void AfterUpdate(float /*dt*/) override { Prefs().Poll(); }
};

}  // namespace eng
