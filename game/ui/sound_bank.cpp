/*
 * Note lists written out in code are rendered into clips held in memory: the two tunes as a bass
 * and a lead mixed together, the effects as a single voice each. The first call of Sounds renders
 * all six, and later calls return the same bank.
 */
#include "game/ui/sound_bank.h"

#include <vector>

#include "engine/audio/synth.h"
#include "engine/audio/tune.h"

namespace game {
namespace {

using eng::audio::AudioClip;
using eng::audio::Note;
using eng::audio::Voicing;
using eng::audio::Wave;

// A bass line and a lead of equal length, mixed quietly: the tune sits under the effects.
std::shared_ptr<const AudioClip> Tune(const char* name, const std::vector<Note>& bass,
                                      const std::vector<Note>& lead, float bpm) {
    return std::make_shared<AudioClip>(
        eng::audio::RenderTune(name,
                               {{bass, Voicing{Wave::Triangle, 0.01f, 0.05f, 0.5f}},
                                {lead, Voicing{Wave::Square, 0.01f, 0.06f, 0.25f}}},
                               bpm, 0.35f));
}

// Eight bars in A minor at dusk: a walking bass under a sparse lead.
std::shared_ptr<const AudioClip> MenuTune() {
    std::vector<Note> bass, lead;
    // Root, fifth, octave, fifth: 45 gives 45, 52, 57, 52. Eight roots of four one-beat notes make
    // 32 beats, which the lead's 32 entries must match.
    for (float root : {45.0f, 41.0f, 43.0f, 40.0f, 45.0f, 41.0f, 38.0f, 40.0f})
        for (float step : {0.0f, 7.0f, 12.0f, 7.0f})
            bass.push_back({root + step, 1, 0.6f});
    // A -1 takes up a beat like any other entry. The last pitch, 68, lies a semitone under the
    // opening 69 and leads back into it when the tune loops.
    const float phrase[] = {69, -1, 72, 71, 69, -1, 67, -1, 65, -1, 69, 67, 64, -1, -1, -1,
                            69, -1, 72, 74, 76, -1, 74, 72, 71, -1, 67, 69, 68, -1, -1, -1};
    for (float midi : phrase)
        lead.push_back({midi, 1, 0.3f});
    return Tune("MainMenu", bass, lead, 110);
}

// The bass alternates each root with its octave in half beats, so four roots of eight notes last
// 16 beats, the same as the lead's 16 one-beat entries. Changing one line means changing the
// other.
std::shared_ptr<const AudioClip> PlayTune() {
    std::vector<Note> bass, lead;
    for (float root : {45.0f, 45.0f, 48.0f, 43.0f})
        for (int i = 0; i < 8; ++i)
            bass.push_back({root + (i % 2 ? 12.0f : 0.0f), 0.5f, 0.6f});
    const float phrase[] = {76, 74, 72, 74, 76, 76, 76, -1, 74, 74, 72, 74, 76, 79, 79, -1};
    for (float midi : phrase)
        lead.push_back({midi, 1, 0.28f});
    return Tune("Gameplay", bass, lead, 140);
}

std::shared_ptr<const AudioClip> Effect(const char* name, const std::vector<Note>& notes, float bpm,
                                        Voicing voicing) {
    return std::make_shared<AudioClip>(eng::audio::Render(name, notes, bpm, voicing));
}

SoundBank Build() {
    SoundBank bank;
    bank.mainMenu = MenuTune();
    bank.gameplay = PlayTune();
    // At 240 beats a minute a beat is a quarter of a second, so these 3.5 beats of notes span
    // 0.875 s.
    bank.ultimate =
        Effect("Ultimate", {{72, 0.5f, 0.5f}, {76, 0.5f, 0.5f}, {79, 0.5f, 0.5f}, {84, 2, 0.5f}},
               240, Voicing{Wave::Square, 0.005f, 0.1f, 0.5f});
    bank.hit = Effect("Hit", {{40, 0.25f, 0.6f, -12}}, 240, Voicing{Wave::Noise, 0.001f, 0.03f});
    bank.hitGirl =
        Effect("HitGirl", {{79, 0.25f, 0.4f, -7}}, 240, Voicing{Wave::Square, 0.002f, 0.03f, 0.3f});
    bank.gameOver = Effect("GameOver", {{67, 1, 0.5f}, {63, 1, 0.5f}, {60, 3, 0.5f, -5}}, 150,
                           Voicing{Wave::Triangle, 0.01f, 0.3f});
    return bank;
}

}  // namespace

const SoundBank& Sounds() {
    // A local static is built once even if threads race to the first call, and the returned
    // reference stays valid until the process exits.
    static const SoundBank bank = Build();
    return bank;
}

}  // namespace game
