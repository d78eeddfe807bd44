/*
 * Runs two independent load cycles, one for each kind of advertisement. A request creates an
 * object, hooks up its handlers and loads it; a failure only sets a flag, and Update sends the
 * next request once the wait is over. The interstitial is replaced as soon as it is shown, the
 * rewarded one when it closes. All state is static, and the table at the end registers with the
 * engine how to restore each part and how to check that it is at its start value.
 */
#include "game/services/ads_manager.h"

#include "engine/statics/statics.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "game/core/action.h"
#include "game/services/ads_event.h"

void SCR_AdsManager::Reset() {
    interstitial.reset();
    rewarded.reset();
    // Starts at the full interval rather than 0, so the first interstitial need not wait 30
    // seconds.
    timeShowInterstitial = TIME_SHOW_INTERSTITIAL;
    failedInterstitial = failedRewarded = shouldBeRewarded = false;
    timeInterstitial = timeRewarded = 0;
    initialized = false;
}

void SCR_AdsManager::Init(bool useInterstitial, bool useRewarded) {
    if (initialized) return;
    // The requests go out at once; they do not wait for the service to report itself ready.
    if (Service()) Service()->Initialize([] {});
    if (useInterstitial) RequestInterstitial();
    if (useRewarded) RequestRewarded();
    initialized = true;
}

eng::ads::AdRequest SCR_AdsManager::BuildRequest() {
    return {{settings.testDeviceXiaomi, settings.testDeviceSecond}};
}

void SCR_AdsManager::RequestInterstitial() {
    // Read at every request, so a stored 1 also stops the reloads after a showing or a failure.
    if (eng::Prefs().GetInt(NO_ADS, 0) == 1) return;
    if (!Service()) return;
    // The previous object is simply dropped; a shown one still reports its closing.
    interstitial = Service()->Create(eng::ads::AdFormat::Interstitial, settings.interstitialUnitId);
    // The handlers are attached before Load, so a result reported at once is not missed.
    interstitial->onClosed = OnAdClosed_Interstitial;
    interstitial->onFailedToLoad = OnAdFailedToLoad_Interstitial;
    interstitial->Load(BuildRequest());
}

void SCR_AdsManager::RequestRewarded() {
    if (!Service()) return;
    rewarded = Service()->Create(eng::ads::AdFormat::Rewarded, settings.rewardedUnitId);
    rewarded->onLoaded = OnAdLoaded_Rewarded;
    rewarded->onUserEarnedReward = OnUserEarnedReward_Rewarded;
    rewarded->onClosed = OnAdClosed_Rewarded;
    rewarded->onFailedToLoad = OnAdFailedToLoad_Rewarded;
    rewarded->Load(BuildRequest());
}

void SCR_AdsManager::Update() {
    // Unscaled time keeps the pacing running while the game is paused; the retry waits below use
    // game time and stand still then.
    timeShowInterstitial += eng::Time::UnscaledDeltaTime();
    if (failedInterstitial) {
        timeInterstitial += eng::Time::DeltaTime();
        if (timeInterstitial >= ADS_FAILED_RELOAD_TIME) {
            // The flag and timer are cleared before the request. If the new load fails at once,
            // its handler sets them again, and clearing them afterwards would lose that retry.
            failedInterstitial = false;
            timeInterstitial = 0;
            RequestInterstitial();
        }
    }
    if (failedRewarded) {
        timeRewarded += eng::Time::DeltaTime();
        if (timeRewarded >= ADS_FAILED_RELOAD_TIME) {
            // Cleared before the request for the same reason as above.
            failedRewarded = false;
            timeRewarded = 0;
            RequestRewarded();
        }
    }
}

bool SCR_AdsManager::CanShowInterstitial() {
    // Both conditions must hold: an advertisement loaded 29 seconds after the last one still
    // waits, and after 30 seconds nothing shows until one is loaded.
    return timeShowInterstitial >= TIME_SHOW_INTERSTITIAL && interstitial &&
           interstitial->IsLoaded();
}

void SCR_AdsManager::ShowInterstitial() {
    if (!CanShowInterstitial()) return;
    interstitial->Show();
    interstitial->Release();
    // Must come after Show and Release, because it replaces the object they work on. The next
    // advertisement thus loads while this one is still being watched.
    RequestInterstitial();
    timeShowInterstitial = 0;
}

void SCR_AdsManager::OnAdClosed_Interstitial() {
    // Restarts the interval that ShowInterstitial had already started, so watching time does not
    // count. If one is watched for 20 seconds, the next may come 50 seconds after it was shown.
    timeShowInterstitial = 0;
    ActionExt::Raise(AdsEvent::INTERSTITIAL_CLOSED);
}

void SCR_AdsManager::OnAdFailedToLoad_Interstitial() {
    // Only notes the failure; Update does the retrying, and a further failure starts the wait from
    // 0 again.
    failedInterstitial = true;
    timeInterstitial = 0;
}

bool SCR_AdsManager::CanShowRewarded() {
    return rewarded && rewarded->IsLoaded();
}

void SCR_AdsManager::ShowRewarded() {
    // Checked before the notification, so handlers hear of a start only when an advertisement is
    // loaded.
    if (!CanShowRewarded()) return;
    ActionExt::Raise(AdsEvent::REWARDED_START_TO_SHOW);
    rewarded->Show();
}

void SCR_AdsManager::OnAdLoaded_Rewarded() {
    ActionExt::Raise(AdsEvent::REWARDED_LOADED);
}

void SCR_AdsManager::OnUserEarnedReward_Rewarded() {
    // The reward is only remembered here and announced on closing, when the player is back in the
    // game.
    shouldBeRewarded = true;
}

void SCR_AdsManager::OnAdClosed_Rewarded() {
    // Closing without having earned the reward raises nothing. The flag is cleared so that one
    // reward cannot be announced again at the next closing.
    if (shouldBeRewarded) {
        ActionExt::Raise(AdsEvent::REWARDED_CLOSED_AND_EARNED);
        shouldBeRewarded = false;
    }
    // Requested whether or not the reward was earned, since the closed advertisement has been used
    // up.
    RequestRewarded();
}

void SCR_AdsManager::OnAdFailedToLoad_Rewarded() {
    failedRewarded = true;
    timeRewarded = 0;
}

namespace {

bool AdsAtStart() {
    using M = SCR_AdsManager;
    // Exact comparison of the floats works because Reset assigns these same constants without
    // arithmetic.
    return !M::interstitial && !M::rewarded &&
           M::timeShowInterstitial == M::TIME_SHOW_INTERSTITIAL && !M::failedInterstitial &&
           !M::failedRewarded && !M::shouldBeRewarded && M::timeInterstitial == 0 &&
           M::timeRewarded == 0 && !M::initialized;
}

bool NoHandlers(const SCR_Action<>& event) {
    return !event.HasHandlers();
}

// The manager's state lives for the whole process: a reload's Init does nothing.
const eng::StaticsOwner kStatics{
    eng::StaticWith(eng::StaticKind::Play,
                    "SCR_AdsManager::interstitial, rewarded, timeShowInterstitial, "
                    "failedInterstitial, timeInterstitial, shouldBeRewarded, failedRewarded, "
                    "timeRewarded, initialized",
                    "no advertisements, pacing timer at 30, no failures, not initialised",
                    "the advertisements, their pacing and retry timers; all live on",
                    SCR_AdsManager::Reset, AdsAtStart),
    eng::StaticWith(
        eng::StaticKind::Setup, "SCR_AdsManager::settings", "the development build's units",
        "the advertisement units and test devices",
        [] { SCR_AdsManager::settings = SCR_AdsSettings{}; },
        [] {
            // Compares with a freshly built settings object, so changed defaults need no second
            // copy here. A new field must be added to the comparison by hand.
            const SCR_AdsSettings start;
            const SCR_AdsSettings& now = SCR_AdsManager::settings;
            return now.interstitialUnitId == start.interstitialUnitId &&
                   now.rewardedUnitId == start.rewardedUnitId &&
                   now.testDeviceXiaomi == start.testDeviceXiaomi &&
                   now.testDeviceSecond == start.testDeviceSecond;
        }),
    eng::StaticWith(
        eng::StaticKind::Play, "AdsEvent::INTERSTITIAL_CLOSED", "no handlers",
        "keeps its handlers through a reload", [] { AdsEvent::INTERSTITIAL_CLOSED.Clear(); },
        [] { return NoHandlers(AdsEvent::INTERSTITIAL_CLOSED); }),
    eng::StaticWith(
        eng::StaticKind::Play, "AdsEvent::REWARDED_LOADED", "no handlers", "as INTERSTITIAL_CLOSED",
        [] { AdsEvent::REWARDED_LOADED.Clear(); },
        [] { return NoHandlers(AdsEvent::REWARDED_LOADED); }),
    eng::StaticWith(
        eng::StaticKind::Play, "AdsEvent::REWARDED_START_TO_SHOW", "no handlers",
        "as INTERSTITIAL_CLOSED", [] { AdsEvent::REWARDED_START_TO_SHOW.Clear(); },
        [] { return NoHandlers(AdsEvent::REWARDED_START_TO_SHOW); }),
    eng::StaticWith(
        eng::StaticKind::Play, "AdsEvent::REWARDED_CLOSED_AND_EARNED", "no handlers",
        "as INTERSTITIAL_CLOSED", [] { AdsEvent::REWARDED_CLOSED_AND_EARNED.Clear(); },
        [] { return NoHandlers(AdsEvent::REWARDED_CLOSED_AND_EARNED); }),
};

}  // namespace
