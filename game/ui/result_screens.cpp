#include "game/ui/result_screens.h"

#include "engine/store/store.h"
#include "game/core/gameplay.h"
#include "game/services/ads_event.h"
#include "game/services/ads_manager.h"
#include "game/ui/game_menu.h"
#include "game/ui/ui_director.h"

// ---- game over ------------------------------------------------------------------------------

void SCR_GameOver::OnEnable() {
    AdsEvent::INTERSTITIAL_CLOSED.Add(this, [this] { OnInterstitialClosed(); });
    AdsEvent::REWARDED_CLOSED_AND_EARNED.Add(this, [this] { OnRewardedClosedAndEarned(); });
}

void SCR_GameOver::OnDisable() {
    AdsEvent::INTERSTITIAL_CLOSED.Remove(this);
    AdsEvent::REWARDED_CLOSED_AND_EARNED.Remove(this);
}

void SCR_GameOver::Show() {
    if (SCR_Gameplay* flow = SCR_Gameplay::instance.Get()) flow->Defeat();
    SCR_BaseState::Show();
    if (eng::GameObject* button = noThanks.Get()) button->SetActive(false);
    Invoke(&SCR_GameOver::ShowNoThanks, noThanksDelay);
}

void SCR_GameOver::ShowNoThanks() {
    if (eng::GameObject* button = noThanks.Get()) button->SetActive(true);
}

void SCR_GameOver::NoThanks() {
    // With an interstitial due the screen waits for it to be closed.
    if (SCR_AdsManager::CanShowInterstitial())
        SCR_AdsManager::ShowInterstitial();
    else
        SCR_UIDirector::ChangeState(SCR_UIDirector::MenuState());
}

void SCR_GameOver::Continue() {
    SCR_AdsManager::ShowRewarded();
}

void SCR_GameOver::OnInterstitialClosed() {
    SCR_UIDirector::ChangeState(SCR_UIDirector::MenuState());
}

void SCR_GameOver::OnRewardedClosedAndEarned() {
    if (SCR_UIDirector* director = SCR_UIDirector::Instance()) director->Continue();
}

// ---- victory --------------------------------------------------------------------------------

void SCR_GameVictory::Show() {
    // The level won (stored by the progress bar at the winning kill) is on the disk for good
    // before the victory shows; the second since the kill has almost always done it already.
    eng::Prefs().MakeDurable();
    if (SCR_Gameplay* flow = SCR_Gameplay::instance.Get()) flow->Victory();
    SCR_BaseState::Show();
    if (eng::GameObject* popup = popupClaim.Get()) popup->SetActive(true);
}

void SCR_GameVictory::Hide() {
    SCR_BaseState::Hide();
}
