#pragma once
// A small synthesiser for the game's own sounds: notes of simple waveforms with an attack and
// release envelope, laid end to end into a clip. No recorded samples are involved.
#include <string>
#include <vector>

#include "engine/audio/mixer.h"

namespace eng::audio {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Note {
    float midi = 69;      // 69 = A4 (440 Hz); below 0 is a rest
    float beats = 1;      // length in beats
    float volume = 0.5f;  // 0..1
    float slide = 0;      // semitones the pitch glides by over the note
};

struct Voicing {
    Wave wave = Wave::Square;
    float attack = 0.005f;  // seconds
    float release = 0.08f;  // seconds at the end of each note
    float duty = 0.5f;      // square waves: share of the period spent high
};

float MidiToHz(float midi);
// The notes at `bpm` beats a minute, one after another.
AudioClip Render(std::string name, const std::vector<Note>& notes, float bpm, Voicing voicing);
// Sums clips into one, each scaled by `gain`; the result is as long as the longest.
AudioClip MixClips(std::string name, const std::vector<const AudioClip*>& clips, float gain);

}  // namespace eng::audio
