/*
 * Plays looping music and single sounds through one shared audio source and keeps the on/off
 * choice in the preferences. Waking applies the saved choice as the source's mute flag. Later
 * calls fetch the source through the singleton and do nothing without it, except the enabled
 * query, which falls back to the saved value.
 */
#include "ui/sound_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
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

void SCR_SoundManager::PlayMusic(Music music) {
    SCR_SoundManager* manager = Instance();
    eng::AudioSource* s = SharedSource();
    // A source implies a manager, so this check also covers the manager read below.
    if (!s) return;
    const Clip& track = music == Music::MAIN_MENU ? manager->sndMainMenu : manager->sndGameplay;
    // Asking again for the track already playing must not restart it.
    if (s->IsPlaying() && s->clip == track) return;
    s->clip = track;
    s->loop = true;
    s->Play();
}

void SCR_SoundManager::PlaySound(Sound sound) {
    SCR_SoundManager* manager = Instance();
    eng::AudioSource* s = SharedSource();
    if (!s) return;
    s->PlayOneShot(sound == Sound::ULTIMATE ? manager->sndUltimate : manager->sndGameOver);
}

void SCR_SoundManager::Stop() {
    if (eng::AudioSource* s = SharedSource()) s->Stop();
}
