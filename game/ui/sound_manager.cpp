#include "game/ui/sound_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/statics/statics.h"
#include "engine/store/store.h"

namespace {

eng::AudioSource* SharedSource() {
    SCR_SoundManager* manager = SCR_SoundManager::Instance();
    return manager ? manager->source.Get() : nullptr;
}

}  // namespace

void SCR_SoundManager::Awake() {
    SCR_Singleton<SCR_SoundManager>::Awake();
    GetGameObject()->GetWorld().DontDestroyOnLoad(GetGameObject());
    if (eng::AudioSource* s = source.Get()) s->SetMute(eng::Prefs().GetInt(SAVE_KEY, 1) != 1);
}

bool SCR_SoundManager::IsEnable() {
    const eng::AudioSource* s = SharedSource();
    return s ? !s->Mute() : eng::Prefs().GetInt(SAVE_KEY, 1) == 1;
}

void SCR_SoundManager::OnOff(bool isOn) {
    eng::AudioSource* s = SharedSource();
    if (!s) return;
    s->SetMute(!isOn);
    eng::Prefs().SetInt(SAVE_KEY, s->Mute() ? 0 : 1);
}

// The tune is the source's own scene setup (its clip loops from the start and outlives scene
// reloads), and the effects are played by the objects that make them (SCR_SoundEffect): the
// manager's play and stop operations are kept for their callers and change nothing.
void SCR_SoundManager::PlayMusic(Music /*music*/) {}

void SCR_SoundManager::PlaySound(Sound /*sound*/) {}

void SCR_SoundManager::Stop() {}

namespace {
const eng::StaticsOwner kStatics{
    SCR_Singleton<SCR_SoundManager>::InstanceStatic("SCR_Singleton<SCR_SoundManager>::instance_"),
};
}  // namespace
