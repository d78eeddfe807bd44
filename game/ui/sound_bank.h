#pragma once
// The game's sounds, synthesised once per process: two looping tunes and four effects.
#include <memory>

#include "engine/audio/mixer.h"

namespace game {

struct SoundBank {
    using Clip = std::shared_ptr<const eng::audio::AudioClip>;
    Clip mainMenu, gameplay, ultimate, hit, hitGirl, gameOver;
};

const SoundBank& Sounds();

}  // namespace game
