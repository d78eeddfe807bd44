#include "ui/game_setting.h"

void SCR_GameSetting::Show() {
    SCR_BaseState::Show();
}

void SCR_GameSetting::SetSound() {
    // The sound switch is kept by the sound manager, which drives the toggle's effect.
}
