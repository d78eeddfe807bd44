#include "game/services/facebook_manager.h"

#include "engine/log/log.h"
#include "engine/time/time.h"

void SCR_FacebookManager::Reset() {
    startTime = {};
    initialized = false;
}

void SCR_FacebookManager::Init() {
    if (initialized) return;
    if (service_) {
        if (service_->IsInitialized())
            service_->ActivateApp();
        else
            service_->Initialize(InitCallback, OnHideGame);
    }
    // Set at once: a failed start is not tried again.
    initialized = true;
}

void SCR_FacebookManager::InitCallback() {
    if (service_ && service_->IsInitialized())
        service_->ActivateApp();
    else
        eng::LogMessage("Failed to Initialize the Facebook SDK");
}

void SCR_FacebookManager::OnHideGame(bool isGameShown) {
    eng::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void SCR_FacebookManager::StartGame() {
    startTime = clock();
    if (service_) service_->LogEvent("StartGame");
}

void SCR_FacebookManager::EndGame() {
    const float seconds = std::chrono::duration<float>(clock() - startTime).count();
    if (service_) service_->LogEvent("EndGame", seconds, {{"TimeInSeconds", seconds}});
}
