#include "game/ui/sound_effects.h"

#include <vector>

#include "engine/audio/synth.h"
#include "engine/statics/statics.h"

namespace {

using eng::audio::AudioClip;
using eng::audio::Layer;
using eng::audio::Wave;
using Clip = std::shared_ptr<const AudioClip>;

float Hz(float midi) {
    return eng::audio::MidiToHz(midi);
}

// A short bright note of a chime: a soft square with a triangle an octave down under it.
void Chime(std::vector<Layer>& layers, float start, float midi, float length, float level) {
    layers.push_back({.wave = Wave::Square,
                      .start = start,
                      .length = length,
                      .hz = Hz(midi),
                      .level = 0.5f * level,
                      .attack = 0.003f,
                      .decay = length * 0.45f,
                      .lowPass = 4500,
                      .duty = 0.25f});
    layers.push_back({.wave = Wave::Triangle,
                      .start = start,
                      .length = length,
                      .hz = Hz(midi - 12),
                      .level = level,
                      .attack = 0.003f,
                      .decay = length * 0.5f});
}

// The loudest sample of each effect. The tune underneath peaks near 0.3 (its average level
// near 0.14); the frequent effects (shots, hits, coins) peak a little above it, short as they
// are, so a firefight sits on the tune without burying it, and the rare events of a run (a
// blast, a death, the result) stand out clearly.
struct Recipe {
    Sfx effect;
    float peak;
    std::vector<Layer> layers;
};

std::vector<Recipe> Recipes() {
    std::vector<Recipe> r;
    // A dry crack with a low thump under it, gone in a tenth of a second: heard many times a
    // second, it stays short and dark rather than loud.
    r.push_back({Sfx::GUNSHOT,
                 0.34f,
                 {{.wave = Wave::Noise,
                   .length = 0.12f,
                   .level = 1,
                   .attack = 0.0005f,
                   .decay = 0.025f,
                   .lowPass = 5200,
                   .toLowPass = 700},
                  {.wave = Wave::Sine,
                   .length = 0.1f,
                   .hz = 170,
                   .toHz = 55,
                   .level = 0.9f,
                   .attack = 0.001f,
                   .decay = 0.035f}}});
    // A wet slap: a muffled noise and a falling knock.
    r.push_back({Sfx::BULLET_HIT,
                 0.26f,
                 {{.wave = Wave::Noise,
                   .length = 0.08f,
                   .level = 0.7f,
                   .attack = 0.001f,
                   .decay = 0.018f,
                   .lowPass = 2200,
                   .toLowPass = 500},
                  {.wave = Wave::Triangle,
                   .length = 0.08f,
                   .hz = 260,
                   .toHz = 110,
                   .level = 1,
                   .attack = 0.001f,
                   .decay = 0.025f}}});
    // A short groan sinking as the body falls, with a splat at its start.
    r.push_back({Sfx::ENEMY_DEATH,
                 0.36f,
                 {{.wave = Wave::Saw,
                   .length = 0.38f,
                   .hz = 140,
                   .toHz = 78,
                   .level = 1,
                   .attack = 0.025f,
                   .decay = 0.15f,
                   .lowPass = 1100,
                   .toLowPass = 350,
                   .vibratoHz = 7,
                   .vibratoDepth = 0.5f},
                  {.wave = Wave::Noise,
                   .length = 0.12f,
                   .level = 0.8f,
                   .attack = 0.001f,
                   .decay = 0.04f,
                   .lowPass = 1600,
                   .toLowPass = 300}}});
    // A boom: a burst of noise closing down to a rumble over a sinking sub-bass.
    r.push_back({Sfx::BOMB_BLAST,
                 0.8f,
                 {{.wave = Wave::Noise,
                   .length = 0.9f,
                   .level = 1,
                   .attack = 0.001f,
                   .decay = 0.22f,
                   .lowPass = 3200,
                   .toLowPass = 140},
                  {.wave = Wave::Sine,
                   .length = 0.9f,
                   .hz = 95,
                   .toHz = 30,
                   .level = 1.1f,
                   .attack = 0.002f,
                   .decay = 0.3f},
                  {.wave = Wave::Noise,
                   .start = 0.04f,
                   .length = 1.0f,
                   .level = 0.45f,
                   .attack = 0.05f,
                   .decay = 0.4f,
                   .lowPass = 500,
                   .toLowPass = 90}}});
    // Two quick rough barks, the second a little lower.
    for (const float at : {0.0f, 0.16f}) {
        const float lower = at > 0 ? 0.9f : 1.0f;
        Layer woof{.wave = Wave::Saw,
                   .start = at,
                   .length = 0.13f,
                   .hz = 430 * lower,
                   .toHz = 210 * lower,
                   .level = 1,
                   .attack = 0.004f,
                   .decay = 0.05f,
                   .lowPass = 1500,
                   .toLowPass = 600,
                   .highPass = 160};
        Layer breath{.wave = Wave::Noise,
                     .start = at,
                     .length = 0.06f,
                     .level = 0.35f,
                     .attack = 0.002f,
                     .decay = 0.02f,
                     .lowPass = 2500};
        if (at == 0.0f)
            r.push_back({Sfx::DOG_BARK, 0.42f, {woof, breath}});
        else
            r.back().layers.insert(r.back().layers.end(), {woof, breath});
    }
    // A nasal quack: a thin square with a fast rasp, filtered to the middle of the range.
    r.push_back({Sfx::DUCK,
                 0.34f,
                 {{.wave = Wave::Square,
                   .length = 0.17f,
                   .hz = 600,
                   .toHz = 430,
                   .level = 1,
                   .attack = 0.006f,
                   .decay = 0.09f,
                   .lowPass = 2000,
                   .highPass = 450,
                   .vibratoHz = 32,
                   .vibratoDepth = 0.7f,
                   .duty = 0.3f}}});
    // Two bright notes up a fourth.
    r.push_back({Sfx::COIN_PICKUP, 0.3f, {}});
    Chime(r.back().layers, 0, 83, 0.07f, 1);      // B5
    Chime(r.back().layers, 0.06f, 88, 0.16f, 1);  // E6
    // A rising major arpeggio: someone new in the squad.
    r.push_back({Sfx::STRAY_JOINS, 0.38f, {}});
    for (int i = 0; i < 4; ++i) {
        const float midi[] = {72, 76, 79, 84};  // C5 E5 G5 C6
        Chime(r.back().layers, 0.07f * static_cast<float>(i), midi[i], 0.18f, 1);
    }
    // A cry sliding down and a thud: one of ours is gone.
    r.push_back({Sfx::SURVIVOR_DIES,
                 0.5f,
                 {{.wave = Wave::Triangle,
                   .length = 0.55f,
                   .hz = 560,
                   .toHz = 140,
                   .level = 1,
                   .attack = 0.008f,
                   .decay = 0.22f,
                   .vibratoHz = 6,
                   .vibratoDepth = 0.35f},
                  {.wave = Wave::Noise,
                   .length = 0.14f,
                   .level = 0.6f,
                   .attack = 0.001f,
                   .decay = 0.04f,
                   .lowPass = 1400,
                   .toLowPass = 200}}});
    // A short fanfare up to a held high C.
    r.push_back({Sfx::VICTORY, 0.55f, {}});
    {
        const float midi[] = {67, 72, 76, 79};  // G4 C5 E5 G5
        for (int i = 0; i < 4; ++i)
            Chime(r.back().layers, 0.11f * static_cast<float>(i), midi[i], 0.16f, 0.8f);
        Chime(r.back().layers, 0.44f, 84, 0.75f, 1);  // C6
    }
    // Three falling notes, the last one sagging: the run is over.
    r.push_back({Sfx::GAME_OVER, 0.5f, {}});
    {
        const float midi[] = {67, 63, 60};  // G4 Eb4 C4
        for (int i = 0; i < 3; ++i) {
            const bool last = i == 2;
            r.back().layers.push_back({.wave = Wave::Triangle,
                                       .start = 0.3f * static_cast<float>(i),
                                       .length = last ? 0.9f : 0.28f,
                                       .hz = Hz(midi[i]),
                                       .toHz = last ? Hz(midi[i] - 2) : 0,
                                       .level = 1,
                                       .attack = 0.01f,
                                       .decay = last ? 0.45f : 0.2f});
            r.back().layers.push_back({.wave = Wave::Sine,
                                       .start = 0.3f * static_cast<float>(i),
                                       .length = last ? 0.9f : 0.28f,
                                       .hz = Hz(midi[i] - 12),
                                       .level = 0.5f,
                                       .attack = 0.01f,
                                       .decay = last ? 0.45f : 0.2f});
        }
    }
    // A soft click, the sound of a finger on glass.
    r.push_back({Sfx::BUTTON_TAP,
                 0.24f,
                 {{.wave = Wave::Sine,
                   .length = 0.05f,
                   .hz = 1500,
                   .toHz = 900,
                   .level = 1,
                   .attack = 0.001f,
                   .decay = 0.012f},
                  {.wave = Wave::Noise,
                   .length = 0.012f,
                   .level = 0.25f,
                   .attack = 0.0005f,
                   .decay = 0.003f,
                   .lowPass = 6000}}});
    // The till: a tick, then three quick rising notes that ring on.
    r.push_back({Sfx::PURCHASE,
                 0.42f,
                 {{.wave = Wave::Noise,
                   .length = 0.02f,
                   .level = 0.4f,
                   .attack = 0.0005f,
                   .decay = 0.005f,
                   .lowPass = 7000}}});
    Chime(r.back().layers, 0.02f, 88, 0.08f, 1);     // E6
    Chime(r.back().layers, 0.08f, 91, 0.08f, 1);     // G6
    Chime(r.back().layers, 0.14f, 96, 0.32f, 0.9f);  // C7
    return r;
}

std::array<Clip, SFX_COUNT>& Bank() {
    static std::array<Clip, SFX_COUNT> bank;
    return bank;
}

const eng::StaticsOwner kStatics{
    eng::StaticLasting("Bank()::bank", "empty", "each sound effect, made on its first use"),
};

// Only the one effect: the longest, the blast, takes under a millisecond.
Clip Synthesise(Sfx effect) {
    for (const Recipe& recipe : Recipes())
        if (recipe.effect == effect)
            return std::make_shared<AudioClip>(
                eng::audio::RenderEffect(std::string(SfxName(effect)), recipe.layers, recipe.peak));
    return nullptr;
}

}  // namespace

std::string_view SfxName(Sfx effect) {
    static constexpr std::string_view names[SFX_COUNT] = {
        "gunshot",  "bulletHit",  "enemyDeath", "bombBlast",    "dogBark",
        "duck",     "coinPickup", "strayJoins", "survivorDies", "victory",
        "gameOver", "buttonTap",  "purchase"};
    const auto i = static_cast<int>(effect);
    return i >= 0 && i < SFX_COUNT ? names[i] : std::string_view{};
}

const std::shared_ptr<const eng::audio::AudioClip>& SfxClip(Sfx effect) {
    Clip& clip = Bank()[static_cast<size_t>(effect)];
    if (!clip) clip = Synthesise(effect);
    return clip;
}

bool SfxMade(Sfx effect) {
    return Bank()[static_cast<size_t>(effect)] != nullptr;
}
