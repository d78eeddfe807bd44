#include "game/ui/game_pause.h"

#include "engine/time/time.h"
#include "game/ui/game_menu.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"

void SCR_GamePause::Show() {
    SCR_BaseState::Show();
    if (SCR_UIPlay* screen = play.Get()) screen->Pause();
    ShowSoundState();
}

void SCR_GamePause::LateUpdate() {
    if (eng::Time::TimeScale() == 0) return;
    if (SCR_UIPlay* screen = play.Get()) screen->Pause();
}

void SCR_GamePause::Resume() {
    Hide();
    if (SCR_UIPlay* screen = play.Get()) screen->Resume();
}

void SCR_GamePause::Menu() {
    // Hidden first, so that nothing stops time again before the scene reloads; the way back is
    // the usual one, which neither ends the run as lost nor reports its end.
    Hide();
    if (SCR_UIPlay* screen = play.Get()) screen->Resume();
    SCR_UIDirector::ChangeState(SCR_UIDirector::MenuState());
}

void SCR_GamePause::SetSound() {
    if (const eng::ui::Toggle* toggle = soundToggle.Get()) SCR_SoundManager::OnOff(toggle->IsOn());
}

void SCR_GamePause::ShowSoundState() {
    eng::ui::Toggle* toggle = soundToggle.Get();
    if (!toggle) return;
    if (toggle->IsOn() != SCR_SoundManager::IsEnable())
        toggle->SetIsOn(SCR_SoundManager::IsEnable());
}
