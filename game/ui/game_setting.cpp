/*
 * Matches the sound toggle to the sound manager when the panel shows, and passes the toggle's
 * value back through SetSound.
 */
#include "game/ui/game_setting.h"

#include "game/ui/sound_manager.h"

void SCR_GameSetting::Show() {
    SCR_BaseState::Show();
    eng::ui::Toggle* toggle = soundToggle.Get();
    if (toggle && toggle->IsOn() != SCR_SoundManager::IsEnable())
        toggle->SetIsOn(SCR_SoundManager::IsEnable());
}

void SCR_GameSetting::SetSound() {
    if (const eng::ui::Toggle* toggle = soundToggle.Get()) SCR_SoundManager::OnOff(toggle->IsOn());
}
