#pragma once
// Looping tunes: voices of notes that play together, rendered straight into one clip of the
// tune's length. A tune is the start-up's one piece of sound (the menu plays it from the first
// frame), so this path keeps to a few operations a sample: the pitch of a note is worked out
// once (a glide steps it by a constant factor), the envelope is two products, and nothing is
// rendered into a voice of its own first. The clip is exactly as long as it plays.
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"

namespace eng::audio {

struct TuneVoice {
    std::vector<Note> notes;  // one after another, each from a fresh phase
    Voicing voicing;
};

// The voices at `bpm`, each scaled by `gain`, summed; as long as the longest voice.
AudioClip RenderTune(std::string name, const std::vector<TuneVoice>& voices, float bpm, float gain);

}  // namespace eng::audio
