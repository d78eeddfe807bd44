#pragma once
// The victory screen's reward popup: three times the coins picked up in the run (30 when
// there were none) for watching a rewarded advertisement, or, after delayNoThanks, a
// no-thanks button. Either way it closes back to the menu, which reloads the scene; the bonus
// is paid only for an advertisement watched to its reward.
//
// The bonus is fixed when the popup opens; the run's own coins are already in the inventory.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/widgets.h"

class SCR_PopupClaim : public eng::Component {
  public:
    eng::Ref<eng::ui::Text> coinRewardTxt;  // always reads "100"
    eng::Ref<eng::GameObject> noThanks;     // may be left unset
    float delayNoThanks = 1.25f;
    eng::Ref<eng::GameObject> mainVictoryUI;  // hidden while the popup is open; may be unset
    eng::Ref<eng::ui::Text> coinClaim;        // shows the bonus
    int coinClaimValue = 0;
    // Bonuses paid since the process started, for the run report.
    inline static int64_t claims = 0;

    void OnEnable();
    void OnDisable();

    void ShowNoThanks();
    // The claim and no-thanks buttons.
    void ShowAdsReward();
    void NoThanks();

    void Reward();
    void Close();
    void OnInterstitialClosed();
    void OnRewardedClosedAndEarned();
};
