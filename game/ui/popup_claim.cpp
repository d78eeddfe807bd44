/*
 * Runs the reward popup from opening to payout. OnEnable fixes the bonus, delays the no-thanks
 * button and subscribes to the advertising events; the buttons then either start an advertisement
 * or close at once. When one was started, its event handler finishes the job, and both routes end
 * in Close.
 */
#include "game/ui/popup_claim.h"

#include <string>

#include "engine/statics/statics.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/services/ads_event.h"
#include "game/services/ads_manager.h"
#include "game/ui/game_menu.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"

void SCR_PopupClaim::OnEnable() {
    if (eng::GameObject* main = mainVictoryUI.Get()) main->SetActive(false);
    if (eng::GameObject* button = noThanks.Get()) button->SetActive(false);
    if (eng::ui::Text* label = coinRewardTxt.Get()) label->text = "100";
    Invoke(&SCR_PopupClaim::ShowNoThanks, delayNoThanks);
    AdsEvent::INTERSTITIAL_CLOSED.Add(this, [this] { OnInterstitialClosed(); });
    AdsEvent::REWARDED_CLOSED_AND_EARNED.Add(this, [this] { OnRewardedClosedAndEarned(); });
    const SCR_UIPlay* play = SCR_UIDirector::PlayState();
    const int tripled = 3 * (play ? play->ingameCoin : 0);
    // 7 coins give a bonus of 21; with 0 coins, or no play screen, it is 30.
    coinClaimValue = tripled > 0 ? tripled : 30;
    if (eng::ui::Text* label = coinClaim.Get()) label->text = std::to_string(coinClaimValue);
}

void SCR_PopupClaim::OnDisable() {
    // Pairs with the Add calls in OnEnable, so handlers don't pile up when the popup opens again.
    AdsEvent::INTERSTITIAL_CLOSED.Remove(this);
    AdsEvent::REWARDED_CLOSED_AND_EARNED.Remove(this);
}

void SCR_PopupClaim::ShowNoThanks() {
    if (eng::GameObject* button = noThanks.Get()) button->SetActive(true);
}

void SCR_PopupClaim::ShowAdsReward() {
    // Pays nothing here: the coins come from OnRewardedClosedAndEarned.
    SCR_AdsManager::ShowRewarded();
}

void SCR_PopupClaim::Reward() {
    // Counts the claim even when no inventory module is there to take the coins.
    ++claims;
    if (auto inventory = SCR_Modules::GetModule<SCR_Inventory>())
        inventory->ChangeCoin(coinClaimValue);
}

void SCR_PopupClaim::NoThanks() {
    if (SCR_AdsManager::CanShowInterstitial())
        SCR_AdsManager::ShowInterstitial();
    else
        Close();
}

void SCR_PopupClaim::OnInterstitialClosed() {
    Close();
}

void SCR_PopupClaim::OnRewardedClosedAndEarned() {
    Reward();
    Close();
}

void SCR_PopupClaim::Close() {
    // The popup goes off before the state change, so it is already closed when the menu is
    // requested.
    GetGameObject()->SetActive(false);
    SCR_UIDirector::ChangeState(SCR_UIDirector::MenuState());
}

namespace {
const eng::StaticsOwner kStatics{
    eng::StaticVar(eng::StaticKind::Play, "SCR_PopupClaim::claims", SCR_PopupClaim::claims, "0",
                   "rewards claimed since the start, for the run report"),
};
}  // namespace
