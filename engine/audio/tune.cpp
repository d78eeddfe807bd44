/*
 * Renders tunes by adding voices into one shared sample buffer. RenderTune first measures the
 * voices to size the clip, then AddVoice walks each voice's notes with a moving write position and
 * picks the AddNote built for its waveform. AddNote runs a phase through WaveAt and adds the
 * shaped result, so voices mix by plain summing. The measuring and writing passes must agree on
 * each note's length, which is why both ask NoteSamples.
 */
#include "engine/audio/tune.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng::audio {
namespace {

// The fraction of a sample is dropped note by note, so a voice's length is the sum of these
// counts, not its total beats converted once. At 120 beats a minute one beat is 0.5 seconds, half
// of kSampleRate.
size_t NoteSamples(const Note& note, float secondsPerBeat) {
    return static_cast<size_t>(note.beats * secondsPerBeat * kSampleRate);
}

template <Wave kWave>
float WaveAt(float phase, float duty, uint32_t& noise) {
    if constexpr (kWave == Wave::Square) {
        return phase < duty ? 1.0f : -1.0f;
    } else if constexpr (kWave == Wave::Triangle) {
        return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    } else if constexpr (kWave == Wave::Saw) {
        return 2.0f * phase - 1.0f;
    } else if constexpr (kWave == Wave::Sine) {
        return std::sin(phase * 6.2831853f);
    } else {
        // The state wraps at 32 bits. Its upper 24 bits, 0 to 16777215, divided by 8388608 and
        // less 1 give -1 up to just under 1.
        noise = noise * 1664525u + 1013904223u;
        return static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
    }
}

// Adds one note of `count` samples at `out`, its waveform fixed at compile time so the loop
// has no branch on it. The envelope is worked out only at the note's two ends; in between it
// is 1 and the loop is the waveform alone.
template <Wave kWave>
void AddNote(const Note& note, const Voicing& voicing, float gain, size_t count, float* out,
             uint32_t& noise) {
    const float length = static_cast<float>(count) / kSampleRate;
    const float perSample = 1.0f / kSampleRate;
    // A zero attack becomes a slope so steep that the cap of 1 applies from sample 1 on; sample 0
    // stays silent, its time being 0.
    const float invAttack = voicing.attack > 0 ? 1.0f / voicing.attack : 1e9f;
    const float invRelease = voicing.release > 0 ? 1.0f / voicing.release : 1e9f;
    const float level = note.volume * gain;
    float step = MidiToHz(note.midi) / kSampleRate;
    // A glide's step is kept in double: tens of thousands of products in float would drift.
    const double glide =
        note.slide != 0 ? std::pow(2.0, note.slide / 12.0 / static_cast<double>(count)) : 1.0;
    // After `count` products the step has changed by 2^(slide / 12): a slide of 12 ends at double
    // the pitch, -12 at half.
    double glidingStep = step;
    // Samples [rise, fall) are past the attack and before the release.
    const auto rise =
        std::min(count, static_cast<size_t>(std::ceil(voicing.attack * kSampleRate)) + 1);
    const size_t tail = static_cast<size_t>(std::ceil(voicing.release * kSampleRate)) + 1;
    // A note no longer than its tail has no plain middle: the unsigned subtraction, which would
    // wrap, is skipped and the last loop shapes the rest.
    const size_t fall = count > tail ? std::max(rise, count - tail) : rise;
    float phase = 0;
    auto advance = [&] {
        phase += step;
        if (phase >= 1.0f) phase -= std::floor(phase);
        if (note.slide != 0) {
            glidingStep *= glide;
            step = static_cast<float>(glidingStep);
        }
    };
    auto shaped = [&](size_t i) {
        const float t = static_cast<float>(i) * perSample;
        advance();
        const float envelope = std::min({1.0f, t * invAttack, (length - t) * invRelease});
        out[i] += WaveAt<kWave>(phase, voicing.duty, noise) * level * envelope;
    };
    size_t i = 0;
    for (; i < rise; ++i)
        shaped(i);
    for (; i < fall; ++i) {
        advance();
        out[i] += WaveAt<kWave>(phase, voicing.duty, noise) * level;
    }
    for (; i < count; ++i)
        shaped(i);
}

void AddVoice(const TuneVoice& voice, float secondsPerBeat, float gain, float* out) {
    // The fixed seed makes a voice render the same each time; the state runs on between notes, so
    // repeated noise notes differ.
    uint32_t noise = 0x1234567u;
    for (const Note& note : voice.notes) {
        const size_t count = NoteSamples(note, secondsPerBeat);
        if (note.midi >= 0) {
            switch (voice.voicing.wave) {
                case Wave::Sine:
                    AddNote<Wave::Sine>(note, voice.voicing, gain, count, out, noise);
                    break;
                case Wave::Square:
                    AddNote<Wave::Square>(note, voice.voicing, gain, count, out, noise);
                    break;
                case Wave::Triangle:
                    AddNote<Wave::Triangle>(note, voice.voicing, gain, count, out, noise);
                    break;
                case Wave::Saw:
                    AddNote<Wave::Saw>(note, voice.voicing, gain, count, out, noise);
                    break;
                case Wave::Noise:
                    AddNote<Wave::Noise>(note, voice.voicing, gain, count, out, noise);
                    break;
            }
        }
        // A rest writes nothing but still takes up its time.
        out += count;
    }
}

}  // namespace

AudioClip RenderTune(std::string name, const std::vector<TuneVoice>& voices, float bpm,
                     float gain) {
    const float secondsPerBeat = 60.0f / bpm;
    size_t length = 0;
    for (const TuneVoice& voice : voices) {
        size_t samples = 0;
        for (const Note& note : voice.notes)
            samples += NoteSamples(note, secondsPerBeat);
        length = std::max(length, samples);
    }
    AudioClip clip{std::move(name), std::vector<float>(length, 0.0f)};
    for (const TuneVoice& voice : voices)
        AddVoice(voice, secondsPerBeat, gain, clip.samples.data());
    return clip;
}

}  // namespace eng::audio
