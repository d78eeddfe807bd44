#pragma once
// The pause panel over a run: Resume, the sound switch and Menu. Showing it stops game time
// (the play screen's Pause); Resume hides it and lets time run again; Menu leaves the run for
// the main menu, with the coins picked up so far kept and no defeat counted.
//
// While it is shown, game time stays stopped whoever else sets it: the analytics service lets
// time run again when its own interface uncovers the game, and the panel stops it again in the
// same frame, after the services have spoken and before the next frame's time is taken.
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/widgets.h"
#include "game/ui/base_state.h"

class SCR_UIPlay;

class SCR_GamePause : public SCR_BaseState {
  public:
    eng::Ref<SCR_UIPlay> play;
    eng::Ref<eng::ui::Toggle> soundToggle;

    void LateUpdate();

    void Show() override;
    // The panel's buttons.
    void Resume();
    void Menu();
    void SetSound();

  private:
    void ShowSoundState();
};
