#pragma once
// The screen director: owns the four main screens (menu, play, victory, game over) and shows
// one at a time. Going back to the menu from any other screen restarts the scene instead of
// showing the menu: the pool is flushed, the live enemies forgotten, the scene reloaded, and the
// new scene's director shows the menu.
//
// The back key (Escape) goes to the shown screen: the play screen pauses or resumes its run,
// the menu closes what is open over it (or the program), the result screens ignore it.
#include <string>

#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "game/core/singleton.h"

class SCR_BaseState;
class SCR_GameMenu;
class SCR_UIPlay;
class SCR_GameVictory;
class SCR_GameOver;

class SCR_UIDirector : public SCR_Singleton<SCR_UIDirector> {
  public:
    eng::Ref<SCR_GameMenu> menu;
    eng::Ref<SCR_UIPlay> play;
    eng::Ref<SCR_GameVictory> victory;
    eng::Ref<SCR_GameOver> gameOver;
    float delayToResult = 1.0f;  // seconds before Victory / GameOver switch
    eng::Ref<eng::ui::Button> btnContinue;
    eng::Ref<eng::ui::Button> btnClaim;
    eng::Ref<SCR_BaseState> currentStates;  // the shown screen; none before the first switch

    static SCR_GameMenu* MenuState();
    static SCR_UIPlay* PlayState();
    static SCR_GameVictory* VictoryState();
    static SCR_GameOver* GameOverState();

    void Start();
    void OnEnable();
    void OnDisable();
    void Update();

    static void ChangeState(SCR_BaseState* state);
    void ChangeStateByEvent(SCR_BaseState* state) { ChangeState(state); }

    // Delayed, state-guarded switches to a result screen.
    void Victory();
    void ShowVictory();
    void GameOver();
    void ShowGameOver();
    // Resumes the run after a rewarded continue.
    void Continue();

    void EnableRewardedButtons();
    void DisableRewardedButtons();
    // The back key, handed to the shown screen.
    void Back();
    // The shown screen's object name, or "" (the run report).
    static std::string CurrentScreenName();
};
