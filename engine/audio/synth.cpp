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

namespace {

// A one-pole filter's coefficient for a cutoff: the share of the way to the input per sample.
float OnePole(float cutoff) {
    return 1.0f - std::exp(-kTau * cutoff / static_cast<float>(kSampleRate));
}

// Ends a layer over its last 4 ms, so it never stops on a step.
constexpr float kTail = 0.004f;

// Glides and decays advance by a constant factor per sample, and the filter's coefficient is
// worked out again every few samples, so a whole effect set renders in a few milliseconds.
void AddLayer(const Layer& layer, std::vector<float>& out, uint32_t& noise) {
    const auto first = static_cast<size_t>(layer.start * kSampleRate);
    const auto count = static_cast<size_t>(layer.length * kSampleRate);
    if (count == 0) return;
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    const float n = static_cast<float>(count);
    const float toHz = layer.toHz > 0 ? layer.toHz : layer.hz;
    const float toLowPass = layer.toLowPass > 0 ? layer.toLowPass : layer.lowPass;
    const float hzStep = std::pow(toHz / layer.hz, 1.0f / n);
    const float lowPassStep = layer.lowPass > 0 ? std::pow(toLowPass / layer.lowPass, 1.0f / n) : 1;
    const float decayStep = layer.decay > 0 ? std::exp(-1.0f / (layer.decay * kSampleRate)) : 1;
    const float highPass = layer.highPass > 0 ? OnePole(layer.highPass) : 0.0f;
    const float tailSamples = kTail * kSampleRate;
    // A narrow square sits off zero by its duty; an effect is centred, so it starts and ends
    // on silence.
    const float offset = layer.wave == Wave::Square ? 2 * layer.duty - 1 : 0.0f;
    float hz = layer.hz, cutoff = layer.lowPass, lowA = 0, decay = 1;
    float phase = 0;
    float low1 = 0, low2 = 0, lowHigh = 0;  // filter states: two low-pass poles, the high-pass
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        float pitch = hz;
        if (layer.vibratoDepth > 0)
            pitch *= std::exp2(layer.vibratoDepth * std::sin(kTau * layer.vibratoHz * t) / 12);
        phase += pitch / kSampleRate;
        phase -= std::floor(phase);
        hz *= hzStep;
        float value = Sample(layer.wave, phase, layer.duty, noise) - offset;
        if (layer.lowPass > 0) {
            if (i % 16 == 0) lowA = OnePole(cutoff);
            cutoff *= lowPassStep;
            low1 += (value - low1) * lowA;
            low2 += (low1 - low2) * lowA;
            value = low2;
        }
        if (highPass > 0) {
            lowHigh += (value - lowHigh) * highPass;
            value -= lowHigh;
        }
        float envelope = 1;
        if (t < layer.attack) {
            envelope = t / layer.attack;
        } else {
            envelope = decay;
            decay *= decayStep;
        }
        envelope *= std::min(1.0f, static_cast<float>(count - i) / tailSamples);
        out[first + i] += value * envelope * layer.level;
    }
}

}  // namespace

AudioClip RenderEffect(std::string name, const std::vector<Layer>& layers, float peak) {
    AudioClip clip{std::move(name), {}};
    uint32_t noise = 0x2545f491u;
    for (const Layer& layer : layers)
        AddLayer(layer, clip.samples, noise);
    float loudest = 0;
    for (float s : clip.samples)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0)
        for (float& s : clip.samples)
            s *= peak / loudest;
    return clip;
}

}  // namespace eng::audio
