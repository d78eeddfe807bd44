#pragma once
// A small synthesiser for the game's own sounds: notes of simple waveforms with an attack and
// release envelope, laid end to end into a clip (the tunes), and layered strands with pitch
// glides, decays and filters (the effects). No recorded samples are involved.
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

// One strand of a sound effect: a waveform whose pitch glides (exponentially, as the ear hears
// it) from `hz` to `toHz` over the layer, shaped by a short attack and an exponential decay,
// through an optional low-pass filter whose cutoff glides too and an optional high-pass.
// Noise ignores the pitch; filtered, it makes shots, thuds and blasts.
struct Layer {
    Wave wave = Wave::Sine;
    float start = 0;      // seconds into the effect
    float length = 0.1f;  // seconds; the last few milliseconds fade to silence
    float hz = 440;
    float toHz = 0;  // 0: the pitch holds
    float level = 1;
    float attack = 0.002f;  // seconds from silence to `level`
    float decay = 0;        // seconds for the level to fall to a third (1/e); 0 holds it
    float lowPass = 0;      // cutoff in Hz; 0: no filter
    float toLowPass = 0;    // 0: the cutoff holds
    float highPass = 0;     // cutoff in Hz; 0: no filter
    float vibratoHz = 0;    // pitch wobble, and how far it swings in semitones
    float vibratoDepth = 0;
    float duty = 0.5f;  // square waves: share of the period spent high
};

// The layers summed into one clip, scaled so that its loudest sample is `peak`.
AudioClip RenderEffect(std::string name, const std::vector<Layer>& layers, float peak);

}  // namespace eng::audio
