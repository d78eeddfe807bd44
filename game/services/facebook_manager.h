#pragma once
// The analytics manager: starts the analytics service once per process, reports the app as
// activated, and logs "StartGame" when a run starts from the menu and "EndGame" (its length in
// seconds, as value and as "TimeInSeconds") when it ends in victory or defeat. A continue is
// not a new run, so a lost, continued and won run logs two ends measured from one start.
// While the service's own interface covers the game, game time stands still.
#include <chrono>
#include <functional>

#include "engine/services/analytics.h"
#include "engine/services/registry.h"

class SCR_FacebookManager {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The local clock runs are timed with; headless runs put it on virtual time.
    inline static std::function<TimePoint()> clock = [] {
        return std::chrono::system_clock::now();
    };
    static void Reset();  // back to a program start (tests)

    static void Init();
    static void InitCallback();
    static void OnHideGame(bool isGameShown);
    static void StartGame();
    static void EndGame();

    inline static TimePoint startTime{};
    inline static bool initialized = false;

  private:
    // The engine's analytics service (none: nothing is logged).
    static eng::analytics::AnalyticsService* Service() {
        return eng::services::Get<eng::analytics::AnalyticsService>();
    }
};
