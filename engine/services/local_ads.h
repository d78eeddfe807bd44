#pragma once
// The local advertising service: advertisements that load after a set latency, fail at a set
// fill rate, and show as a full-screen overlay over everything the game draws.
//
// - Loads: each one's outcome is drawn on the worker thread from the service's own random
//   sequence (never the game's shared one), in the order the loads were made, so a seeded
//   headless run fills and fails the same advertisements every time.
// - Overlay: a canvas of its own, kept across scene loads and sorted above every other. An
//   interstitial shows its close button ("AdClose") at once. A rewarded advertisement counts
//   down (label "AdCountdown"), sends its reward when the count reaches 0, then shows the close
//   button; until then "AdSkip" closes it without the reward. Scripts tap them by name.
// - Clock: unscaled engine seconds, advanced by Tick, so latency and countdown run on while
//   the game is paused and follow virtual time in headless runs.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/services/ads.h"
#include "engine/services/dispatcher.h"
#include "engine/services/registry.h"

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace eng::ads {

struct LocalAdSettings {
    float fillRate = 1.0f;       // share of loads that succeed, 0..1
    float latency = 1.5f;        // seconds from a load to its outcome
    float rewardSeconds = 5.0f;  // a rewarded advertisement's countdown
    uint64_t seed = 0x5eed;      // the fill draws' own sequence
};

class LocalAdService : public AdService, public services::Stepped {
  public:
    explicit LocalAdService(LocalAdSettings settings = {});
    ~LocalAdService() override;

    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<Ad> Create(AdFormat format, const std::string& unitId) override;
    bool Showing() const override;

    // Main thread, once a frame: delivers the notifications that are due and runs the overlay
    // in `world` (its countdown advanced by dt unscaled seconds).
    void Tick(World& world, double now, float dt);
    void Step(World& world, double now, float dt) override { Tick(world, now, dt); }

    // The overlay's controls, for tests and tools that have no pointer.
    void Close();  // the close button, when it shows
    void Skip();   // the rewarded advertisement's skip, before its reward

    const LocalAdSettings& Settings() const { return settings_; }
    void SetFillRate(float rate) { settings_.fillRate = rate; }
    void SetLatency(float seconds) { settings_.latency = seconds; }
    // Loads made so far, and requests' test devices as last seen (tests).
    int LoadsMade() const { return loads_; }
    const AdRequest& LastRequest() const { return lastRequest_; }
    services::Dispatcher& Notifications() { return dispatcher_; }

  private:
    class LocalAd;
    friend class LocalAd;

    void StartLoad(const std::shared_ptr<LocalAd>& ad, const AdRequest& request);
    void StartShow(const std::shared_ptr<LocalAd>& ad);
    void Finish(bool earned);
    void ShowOverlay(World& world);
    void BuildOverlay(World& world);
    void UpdateOverlay();
    bool DrawFill();  // worker thread only

    LocalAdSettings settings_;
    uint64_t rngState_;  // worker thread only
    double now_ = 0;
    int loads_ = 0;
    AdRequest lastRequest_;

    std::shared_ptr<LocalAd> showing_;  // kept until closed, whatever its owner does
    float countdown_ = 0;
    bool earned_ = false;
    Ref<GameObject> overlay_;
    // Last, so its worker stops before anything it reads goes.
    services::Dispatcher dispatcher_;
};

}  // namespace eng::ads
