#pragma once
// Once a frame, after the game's Update, the preference store takes in what its writer met on
// the disk (a refusal, a recovery), so the save banner and the log follow it; a store without a
// writer (the browser's) retries the changes its storage refused here, when their pause is
// over, so progress made while it was full is saved as soon as there is room.
#include "engine/core/world.h"
#include "engine/store/store.h"

namespace eng {

class PrefsSystem : public WorldSystem {
  public:
    explicit PrefsSystem(World& /*world*/) {}
    void AfterUpdate(float /*dt*/) override { Prefs().Poll(); }
};

}  // namespace eng
