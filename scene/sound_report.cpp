/*
 * Copies the sound counters into the run report, replacing fields already there under the same
 * keys.
 */
#include "scene/sound_report.h"

#include "engine/audio/mixer.h"
#include "engine/audio/vibration.h"
#include "game/ui/sound_effect.h"

namespace game {

void FillSoundReport(nlohmann::json& report) {
    nlohmann::json sounds = nlohmann::json::object();
    for (int i = 0; i < SFX_COUNT; ++i) {
        const auto effect = static_cast<Sfx>(i);
        // Silent effects get an entry too. Names must differ, or a later count replaces an earlier
        // one.
        sounds[std::string(SfxName(effect))] = SCR_SoundEffect::Started(effect);
    }
    report["sounds"] = sounds;
    report["soundPeak"] = eng::audio::Mixer::Get().MaxPeak();
    report["vibrations"] = eng::vibration::Count();
}

}  // namespace game
