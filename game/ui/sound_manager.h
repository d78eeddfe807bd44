#pragma once
// The game's one audio source and its sound switch. The switch is the source's mute flag and
// is kept under "mute" as the sound-on flag: 1 (the default) when sound is on, 0 when off.
//
// Its object outlives scene reloads; the scene makes one only when none exists yet, so one
// tune plays however many runs go by. The clips are the game's own synthesised sounds. The
// effects of a run are played on the same source by the objects that make them
// (ui/sound_effect.h), so the one switch silences everything.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "game/core/singleton.h"

enum class Music { MAIN_MENU = 0, GAMEPLAY = 1 };
enum class Sound { ULTIMATE = 0, GAME_OVER = 1 };

class SCR_SoundManager : public SCR_Singleton<SCR_SoundManager> {
  public:
    static constexpr const char* SAVE_KEY = "mute";
    using Clip = std::shared_ptr<const eng::audio::AudioClip>;

    Clip sndMainMenu;
    Clip sndGameplay;
    Clip sndUltimate;
    Clip sndHit;
    Clip sndHitGirl;
    Clip sndGameOver;
    eng::Ref<eng::AudioSource> source;

    void Awake() override;

    // Whether the shared source is heard (the stored switch while there is none).
    static bool IsEnable();
    // Switches sound on or off and stores the choice.
    static void OnOff(bool isOn);
    // No effect: the source's tune is set up with the scene and plays on.
    static void PlayMusic(Music music);
    static void PlaySound(Sound sound);
    static void Stop();
};
