/*
 * Times runs and reports them to the analytics service, if there is one. Init either activates the
 * app directly or leaves that to InitCallback once the service has started. StartGame must come
 * before EndGame, which measures from the time stored there.
 */
#include "game/services/facebook_manager.h"

#include "engine/log/log.h"
#include "engine/statics/statics.h"
#include "engine/time/time.h"

void SCR_FacebookManager::Reset() {
    startTime = {};
    initialized = false;
}

void SCR_FacebookManager::Init() {
    if (initialized) return;
    if (Service()) {
        if (Service()->IsInitialized())
            Service()->ActivateApp();
        else
            Service()->Initialize(InitCallback, OnHideGame);
    }
    // Set at once: a failed start is not tried again.
    initialized = true;
}

void SCR_FacebookManager::InitCallback() {
    // The callback alone does not mean success, so the service is asked again before the app is
    // activated.
    if (Service() && Service()->IsInitialized())
        Service()->ActivateApp();
    else
        eng::LogMessage("Failed to Initialize the Facebook SDK");
}

void SCR_FacebookManager::OnHideGame(bool isGameShown) {
    eng::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void SCR_FacebookManager::StartGame() {
    // Stored even without a service, so the run's length does not depend on one.
    startTime = clock();
    if (Service()) Service()->LogEvent("StartGame");
}

void SCR_FacebookManager::EndGame() {
    // The float duration keeps fractions: 1500 milliseconds give 1.5. The start time is left in
    // place for a later end.
    const float seconds = std::chrono::duration<float>(clock() - startTime).count();
    if (Service()) Service()->LogEvent("EndGame", seconds, {{"TimeInSeconds", seconds}});
}

namespace {

// The clock every process starts with, kept to tell whether a front end put its own in.
const std::function<SCR_FacebookManager::TimePoint()> kStartClock = SCR_FacebookManager::clock;

// Two std::function objects cannot be compared with each other, so the clock's check compares the
// types of the callables they hold. kStartClock must be defined above this table, which uses it.
const eng::StaticsOwner kStatics{
    eng::StaticWith(eng::StaticKind::Play, "SCR_FacebookManager::startTime, initialized",
                    "no run started, not initialised",
                    "the analytics' start and the run's start; live on", SCR_FacebookManager::Reset,
                    [] {
                        return !SCR_FacebookManager::initialized &&
                               SCR_FacebookManager::startTime == SCR_FacebookManager::TimePoint{};
                    }),
    eng::StaticWith(
        eng::StaticKind::Setup, "SCR_FacebookManager::clock", "the system clock",
        "the clock runs are timed with; headless runs put it on virtual time",
        [] { SCR_FacebookManager::clock = kStartClock; },
        [] { return SCR_FacebookManager::clock.target_type() == kStartClock.target_type(); }),
};

}  // namespace
