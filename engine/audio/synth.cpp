#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng::audio {
namespace {

constexpr float kTau = 6.2831853f;

float Sample(Wave wave, float phase, float duty, uint32_t& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase * kTau);
        case Wave::Square:
            return phase < duty ? 1.0f : -1.0f;
        case Wave::Triangle:
            return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
        case Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            return static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
    }
    return 0;
}

}  // namespace

float MidiToHz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

AudioClip Render(std::string name, const std::vector<Note>& notes, float bpm, Voicing voicing) {
    AudioClip clip{std::move(name), {}};
    const float secondsPerBeat = 60.0f / bpm;
    uint32_t noise = 0x1234567u;
    for (const Note& note : notes) {
        const auto count = static_cast<size_t>(note.beats * secondsPerBeat * kSampleRate);
        const float length = static_cast<float>(count) / kSampleRate;
        float phase = 0;
        for (size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            float value = 0;
            if (note.midi >= 0) {
                const float hz = MidiToHz(note.midi + note.slide * t / length);
                phase += hz / kSampleRate;
                phase -= std::floor(phase);
                const float attack = std::min(1.0f, t / voicing.attack);
                const float release = std::clamp((length - t) / voicing.release, 0.0f, 1.0f);
                value = Sample(voicing.wave, phase, voicing.duty, noise) * note.volume *
                        std::min(attack, release);
            }
            clip.samples.push_back(value);
        }
    }
    return clip;
}

AudioClip MixClips(std::string name, const std::vector<const AudioClip*>& clips, float gain) {
    AudioClip mix{std::move(name), {}};
    for (const AudioClip* clip : clips) {
        if (clip->samples.size() > mix.samples.size()) mix.samples.resize(clip->samples.size());
        for (size_t i = 0; i < clip->samples.size(); ++i)
            mix.samples[i] += clip->samples[i] * gain;
    }
    return mix;
}

}  // namespace eng::audio
