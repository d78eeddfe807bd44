#pragma once
// The two result screens. Showing the victory screen declares the win to the game flow, and
// showing the game-over screen declares the defeat; their panels, the reward popup and the
// continue offer are built on these.
#include "ui/base_state.h"

class SCR_GameVictory : public SCR_BaseState {
  public:
    void Show() override;
};

class SCR_GameOver : public SCR_BaseState {
  public:
    void Show() override;
};
