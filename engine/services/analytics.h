#pragma once
// Analytics, behind the small face a platform's analytics SDK offers: initialise it once
// (with a completion and a hide callback), report the app as activated, log named events with
// an optional value to sum and named parameters.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace eng::analytics {

class AnalyticsService {
  public:
    using Params = std::map<std::string, float>;

    virtual ~AnalyticsService() = default;
    virtual bool IsInitialized() const = 0;
    // onComplete runs on the main thread once initialisation has finished, well or not
    // (IsInitialized tells which). onHide(isGameShown) runs on the main thread whenever the
    // service's own interface covers the game (false) or uncovers it again (true).
    virtual void Initialize(std::function<void()> onComplete,
                            std::function<void(bool isGameShown)> onHide) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogEvent(const std::string& name, std::optional<float> valueToSum = {},
                          const Params& params = {}) = 0;
};

}  // namespace eng::analytics
