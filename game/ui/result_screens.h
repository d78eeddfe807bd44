#pragma once
// The two screens that end a run.
//
// Game over: showing it declares the defeat; its continue button plays a rewarded
// advertisement, and one watched to its reward continues the run. After noThanksDelay a
// no-thanks button appears; it goes back to the menu, through an interstitial when one is due.
//
// Victory: showing it declares the win and opens the reward popup (popup_claim.h).
//
// Both listen to the advertising notifications only while they are switched on, so a reward
// earned elsewhere never reaches them.
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "game/ui/base_state.h"

class SCR_GameOver : public SCR_BaseState {
  public:
    eng::Ref<eng::GameObject> noThanks;
    float noThanksDelay = 2.0f;

    void OnEnable();
    void OnDisable();

    void Show() override;
    void ShowNoThanks();
    // The no-thanks and continue buttons.
    void NoThanks();
    void Continue();

    void OnInterstitialClosed();
    void OnRewardedClosedAndEarned();
};

class SCR_GameVictory : public SCR_BaseState {
  public:
    eng::Ref<eng::GameObject> popupClaim;  // carries SCR_PopupClaim; switched on by Show

    void Show() override;
    void Hide() override;
};
