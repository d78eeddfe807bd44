#pragma once
// The settings panel over the main menu, with the sound toggle.
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "game/ui/base_state.h"

class SCR_GameSetting : public SCR_BaseState {
  public:
    eng::Ref<eng::ui::Toggle> soundToggle;

    void Show() override;
    void SetSound();
};
