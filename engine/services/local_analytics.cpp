/*
 * Turns activations and events into JSON lines and passes them to Append, which gives each to
 * lineSink when one is set and otherwise to the file. Logging takes effect inside the call, while
 * the initialisation and cover callbacks go through the dispatcher and wait for Deliver.
 */
#include "engine/services/local_analytics.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace eng::analytics {

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The two platforms take the same arguments in opposite order.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

LocalAnalyticsService::LocalAnalyticsService(std::filesystem::path file, bool failInit)
    : timestamp(LocalTimestamp), file_(std::move(file)), failInit_(failInit) {}

void LocalAnalyticsService::Initialize(std::function<void()> onComplete,
                                       std::function<void(bool)> onHide) {
    ++initializeCalls_;
    onHide_ = std::move(onHide);
    const bool ok = !failInit_;
    dispatcher_.Post(now_, [this, ok, done = std::move(onComplete)] {
        return [this, ok, done] {
            // Set before the callback, so IsInitialized already gives the outcome inside it.
            initialized_ = ok;
            if (done) done();
        };
    });
}

void LocalAnalyticsService::ActivateApp() {
    Append(nlohmann::json{{"time", timestamp()}, {"kind", "activate"}}.dump());
}

void LocalAnalyticsService::LogEvent(const std::string& name, std::optional<float> valueToSum,
                                     const Params& params) {
    nlohmann::json line{{"time", timestamp()}, {"kind", "event"}, {"name", name}};
    // Tests for presence, not for zero: a value of 0 is written, and only a missing one leaves the
    // key out.
    if (valueToSum) line["value"] = *valueToSum;
    if (!params.empty()) line["params"] = params;
    Append(line.dump());
}

void LocalAnalyticsService::Deliver(double now) {
    now_ = now;
    dispatcher_.Deliver(now);
}

void LocalAnalyticsService::CoverGame(bool isGameShown) {
    dispatcher_.Post(now_, [this, isGameShown] {
        return [this, isGameShown] {
            if (onHide_) onHide_(isGameShown);
        };
    });
}

void LocalAnalyticsService::Append(const std::string& line) {
    if (lineSink) {
        lineSink(line);
        return;
    }
    std::error_code ec;
    // A bare file name has no folder to make. A failure here is not reported through ec, because
    // the open below then fails and the check after the flush logs it.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app);
    out << line << '\n';
    out.flush();
    if (!out) LogError("analytics: cannot write " + file_.string());
}

}  // namespace eng::analytics
