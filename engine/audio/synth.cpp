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

// A sine of a phase in [0, 1) from two parabolas, within 0.1 % of the true one: the effects'
// strands are short and noisy, and the set renders in a fraction of the time std::sin takes.
float FastSine(float phase) {
    const float x = phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;  // -1..1..-1 over the cycle
    const float y = 1 - x * x;                                     // a parabola peaking at 1
    const float s = phase < 0.5f ? y : -y;
    return 0.225f * (s * std::fabs(s) - s) + s;
}

float Wave(Wave wave, float phase, float duty, uint32_t& noise) {
    return wave == Wave::Sine ? FastSine(phase) : Sample(wave, phase, duty, noise);
}

// Glides, decays and the wobble advance by a constant step per sample, the filter's coefficient
// is worked out again every 16 samples, and nothing is divided per sample, so the whole effect
// set renders in a few milliseconds.
void AddLayer(const Layer& layer, float* out, size_t count, uint32_t& noise) {
    const float rate = static_cast<float>(kSampleRate);
    const float n = static_cast<float>(count);
    const float toHz = layer.toHz > 0 ? layer.toHz : layer.hz;
    const float toLowPass = layer.toLowPass > 0 ? layer.toLowPass : layer.lowPass;
    const float hzStep = std::pow(toHz / layer.hz, 1.0f / n);
    const float lowPassStep = layer.lowPass > 0 ? std::pow(toLowPass / layer.lowPass, 1.0f / n) : 1;
    const float decayStep = layer.decay > 0 ? std::exp(-1.0f / (layer.decay * rate)) : 1;
    const float highPass = layer.highPass > 0 ? OnePole(layer.highPass) : 0.0f;
    const auto attackSamples = static_cast<size_t>(layer.attack * rate);
    const float attackStep = attackSamples > 0 ? 1.0f / static_cast<float>(attackSamples) : 1;
    const auto tailSamples = static_cast<size_t>(kTail * rate);
    const float tailStep = 1.0f / static_cast<float>(tailSamples);
    const float vibratoStep = layer.vibratoHz / rate;
    // A narrow square sits off zero by its duty; an effect is centred, so it starts and ends
    // on silence.
    const float offset = layer.wave == Wave::Square ? 2 * layer.duty - 1 : 0.0f;
    // 2^(semitones / 12) for the wobble's small swings, to the second order.
    const float wobble = layer.vibratoDepth * 0.6931472f / 12;
    float hz = layer.hz / rate, cutoff = layer.lowPass, lowA = 0, decay = 1, attack = 0;
    float phase = 0, vibrato = 0;
    float low1 = 0, low2 = 0, lowHigh = 0;  // filter states: two low-pass poles, the high-pass
    for (size_t i = 0; i < count; ++i) {
        float step = hz;
        if (wobble > 0) {
            const float x = wobble * FastSine(vibrato);
            step *= 1 + x + 0.5f * x * x;
            vibrato += vibratoStep;
            if (vibrato >= 1) vibrato -= 1;
        }
        hz *= hzStep;
        phase += step;
        if (phase >= 1) phase -= std::floor(phase);
        float value = Wave(layer.wave, phase, layer.duty, noise) - offset;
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
        float envelope;
        if (i < attackSamples) {
            envelope = attack;
            attack += attackStep;
        } else {
            envelope = decay;
            decay *= decayStep;
        }
        if (count - i < tailSamples) envelope *= static_cast<float>(count - i) * tailStep;
        out[i] += value * envelope * layer.level;
    }
}

}  // namespace

AudioClip RenderEffect(std::string name, const std::vector<Layer>& layers, float peak) {
    AudioClip clip{std::move(name), {}};
    size_t total = 0;
    for (const Layer& layer : layers)
        total = std::max(total, static_cast<size_t>(layer.start * kSampleRate) +
                                    static_cast<size_t>(layer.length * kSampleRate));
    clip.samples.assign(total, 0.0f);
    uint32_t noise = 0x2545f491u;
    for (const Layer& layer : layers) {
        const auto count = static_cast<size_t>(layer.length * kSampleRate);
        if (count > 0)
            AddLayer(layer, clip.samples.data() + static_cast<size_t>(layer.start * kSampleRate),
                     count, noise);
    }
    float loudest = 0;
    for (float s : clip.samples)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0)
        for (float& s : clip.samples)
            s *= peak / loudest;
    return clip;
}

}  // namespace eng::audio
