#pragma once
// The local analytics service: every activation and event is one JSON line appended to a
// file (analytics.jsonl in the data folder), written at once so a killed process keeps it:
//
//   {"time":"2024-05-01T20:14:03","kind":"event","name":"EndGame","value":41.5,
//    "params":{"TimeInSeconds":41.5}}
//   {"time":"...","kind":"activate"}
//
// Initialisation finishes on the worker thread and is reported on the main thread at the next
// Deliver; it can be told to fail. Events are kept whether or not it was initialised, as an
// SDK queues them.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/services/analytics.h"
#include "engine/services/dispatcher.h"
#include "engine/services/registry.h"

namespace eng::analytics {

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

class LocalAnalyticsService : public AnalyticsService, public services::Stepped {
  public:
    explicit LocalAnalyticsService(std::filesystem::path file, bool failInit = false);

    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::function<void()> onComplete,
                    std::function<void(bool isGameShown)> onHide) override;
    void ActivateApp() override;
    void LogEvent(const std::string& name, std::optional<float> valueToSum = {},
                  const Params& params = {}) override;

    // Main thread, once a frame: runs the callbacks that are due.
    void Deliver(double now);
    void Step(World& /*world*/, double now, float /*dt*/) override { Deliver(now); }
    // The service's own interface covering (false) or uncovering (true) the game.
    void CoverGame(bool isGameShown);
    // The wall-clock text written into each line; replaceable for reproducible runs.
    std::function<std::string()> timestamp;
    // Where each line goes instead of the file, when set: the web keeps the lines in the
    // page's storage, which outlives the page's in-memory files. It reports its own failures.
    std::function<void(const std::string& line)> lineSink;

    const std::filesystem::path& File() const { return file_; }
    int InitializeCalls() const { return initializeCalls_; }

  private:
    void Append(const std::string& line);

    std::filesystem::path file_;
    bool failInit_;
    bool initialized_ = false;
    int initializeCalls_ = 0;
    double now_ = 0;
    std::function<void(bool)> onHide_;
    services::Dispatcher dispatcher_;
};

// Local date and time as "YYYY-MM-DDTHH:MM:SS".
std::string LocalTimestamp();

}  // namespace eng::analytics
