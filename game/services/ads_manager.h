#pragma once
// The advertising manager: keeps one interstitial and one rewarded advertisement loaded,
// shows at most one interstitial per 30 unscaled seconds, retries a failed load after 30
// seconds of game time, and turns the advertisements' notifications into AdsEvent.
//
// Everything here is process-wide and survives scene reloads; Init may be called by every new
// scene and only the first call does anything. The stored "NO_ADS" = 1 stops interstitial
// requests (rewarded advertisements are unaffected); nothing in the game writes it.
#include <memory>
#include <string>

#include "engine/services/ads.h"
#include "engine/services/registry.h"

// Deployment settings: the two advertisement units and the two test devices added to every
// request. The defaults are the development build's.
struct SCR_AdsSettings {
    std::string interstitialUnitId = "dusk-local/interstitial-0001";
    std::string rewardedUnitId = "dusk-local/rewarded-0001";
    std::string testDeviceXiaomi = "3F6A1C0E9B2D47A8B5C1D0E2F3A4B5C6";
    std::string testDeviceSecond = "A1B2C3D4E5F60718293A4B5C6D7E8F90";
};

class SCR_AdsManager {
  public:
    static constexpr float TIME_SHOW_INTERSTITIAL = 30.0f;  // unscaled seconds between two
    static constexpr float ADS_FAILED_RELOAD_TIME = 30.0f;  // game seconds before a retry
    static constexpr const char* NO_ADS = "NO_ADS";

    inline static SCR_AdsSettings settings;

    // Back to a program start: no advertisements, timers at their start values (tests).
    static void Reset();

    static void Init(bool useInterstitial, bool useRewarded);
    // Advances the pacing and retry timers; the game flow calls it once a frame.
    static void Update();

    static bool CanShowInterstitial();
    static void ShowInterstitial();
    static bool CanShowRewarded();
    static void ShowRewarded();
    static void RequestInterstitial();
    static void RequestRewarded();

    // The advertisements' notifications.
    static void OnAdClosed_Interstitial();
    static void OnAdFailedToLoad_Interstitial();
    static void OnAdLoaded_Rewarded();
    static void OnUserEarnedReward_Rewarded();
    static void OnAdClosed_Rewarded();
    static void OnAdFailedToLoad_Rewarded();

    // State, readable for the run report and tests.
    inline static std::shared_ptr<eng::ads::Ad> interstitial;
    inline static float timeShowInterstitial = TIME_SHOW_INTERSTITIAL;
    inline static bool failedInterstitial = false;
    inline static float timeInterstitial = 0;
    inline static std::shared_ptr<eng::ads::Ad> rewarded;
    inline static bool shouldBeRewarded = false;
    inline static bool failedRewarded = false;
    inline static float timeRewarded = 0;
    inline static bool initialized = false;

  private:
    static eng::ads::AdRequest BuildRequest();
    // The advertising layer the manager works through, the engine's advertising service (none:
    // nothing loads or shows).
    static eng::ads::AdService* Service() { return eng::services::Get<eng::ads::AdService>(); }
};
