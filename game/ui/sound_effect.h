#pragma once
// A sound effect on the object that makes it, set up with the scene like its sprite. It plays
// through the sound manager's one source, so the sound switch silences it with the music:
// - when its object is switched on, with `playOnEnable` (a hit's spray, a result screen);
// - when something calls Play: an animation event (a gun's recoil, an enemy's fall), a button's
//   press;
// - when the game writes a log line starting with `logLine` while the object is active (the
//   shop's purchase).
//
// Every start is counted by effect for the run report, whether the sound is on or off and
// whether or not there is a device to hear it. An effect waits `minInterval` seconds after its
// last start from any object before it starts again, so sixteen guns firing at once are heard
// as a quick rattle, not as sixteen shots in one instant.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/ui/sound_effects.h"

class SCR_SoundEffect : public eng::Component {
  public:
    Sfx effect = Sfx::BUTTON_TAP;
    float volume = 1;       // share of the source's volume
    float minInterval = 0;  // seconds, across every object playing this effect
    bool playOnEnable = false;
    std::string logLine;  // a line of the log that plays it; empty: none
    // A buzz of the phone with the sound, in milliseconds; none while the sound is off.
    int vibrateMs = 0;

    ~SCR_SoundEffect() override;
    void OnEnable();
    void OnDisable();

    // Starts the effect unless it started less than `minInterval` ago. True when it started.
    bool Play();
    // Plays the effect on `object` that plays `which`: for animation events, on an object that
    // makes several sounds.
    static void PlayOn(eng::GameObject& object, Sfx which);

    // Starts of each effect since the start of the process (or ResetCounts, which forgets when
    // each effect last started as well).
    static int Started(Sfx which) { return started_[static_cast<size_t>(which)]; }
    static void ResetCounts();

  private:
    void Listen(bool on);

    int listener_ = 0;
    inline static std::array<int, SFX_COUNT> started_{};
    inline static std::array<double, SFX_COUNT> lastStart_{};
    inline static std::array<bool, SFX_COUNT> everStarted_{};
};
