#include "game/ui/sound_effect.h"

#include "engine/audio/vibration.h"
#include "engine/log/log.h"
#include "engine/statics/statics.h"
#include "engine/time/time.h"
#include "game/ui/sound_manager.h"

SCR_SoundEffect::~SCR_SoundEffect() {
    Listen(false);
}

void SCR_SoundEffect::OnEnable() {
    Listen(true);
    if (playOnEnable) Play();
}

void SCR_SoundEffect::OnDisable() {
    Listen(false);
}

// The log hook lives while the object is active; the handle reads as none if the component
// goes without its deactivation step.
void SCR_SoundEffect::Listen(bool on) {
    if (listener_ != 0) eng::RemoveLogListener(listener_);
    listener_ = 0;
    if (!on || logLine.empty()) return;
    listener_ = eng::AddLogListener(
        [self = eng::Ref<SCR_SoundEffect>(this)](eng::LogLevel, std::string_view line) {
            SCR_SoundEffect* sound = self.Get();
            if (sound && line.starts_with(sound->logLine)) sound->Play();
        });
}

bool SCR_SoundEffect::Play() {
    const auto i = static_cast<size_t>(effect);
    // Real time, so a slowed game does not crowd its sounds; a clock that went back (a new
    // world in the tests) is a fresh start.
    const double now = eng::Time::UnscaledNow();
    if (everStarted_[i] && now >= lastStart_[i] && now - lastStart_[i] < minInterval) return false;
    everStarted_[i] = true;
    lastStart_[i] = now;
    ++started_[i];
    if (SCR_SoundManager* manager = SCR_SoundManager::Instance())
        if (eng::AudioSource* source = manager->source.Get())
            source->PlayOneShot(SfxClip(effect), volume);
    if (vibrateMs > 0 && SCR_SoundManager::IsEnable()) eng::vibration::Vibrate(vibrateMs);
    return true;
}

void SCR_SoundEffect::PlayOn(eng::GameObject& object, Sfx which) {
    for (const auto& component : object.Components())
        if (auto* sound = eng::ComponentCast<SCR_SoundEffect>(component.get()))
            if (sound->effect == which) {
                sound->Play();
                return;
            }
}

void SCR_SoundEffect::ResetCounts() {
    started_.fill(0);
    lastStart_.fill(0);
    everStarted_.fill(false);
}

namespace {

bool NoEffectStarted() {
    for (int i = 0; i < SFX_COUNT; ++i)
        if (SCR_SoundEffect::Started(static_cast<Sfx>(i)) != 0) return false;
    return true;
}

const eng::StaticsOwner kStatics{
    eng::StaticWith(eng::StaticKind::Play, "SCR_SoundEffect::started_, lastStart_, everStarted_",
                    "no effect started", "each effect's starts and when it last started",
                    SCR_SoundEffect::ResetCounts, NoEffectStarted),
};

}  // namespace
