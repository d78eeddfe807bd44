/*
 * Counts requests for a buzz and forwards them to a replaceable motor, which lives in a function's
 * static so that it is constructed on first use, whatever the order of static initialisation.
 */
#include "engine/audio/vibration.h"

#include <utility>

#include "engine/statics/statics.h"

namespace eng::vibration {
namespace {

std::function<void(int)>& Motor() {
    static std::function<void(int)> motor;
    return motor;
}
int g_count = 0;

const StaticsOwner kStatics{
    StaticWith(
        StaticKind::Setup, "eng::vibration::Motor()::motor", "none",
        "the front end's vibration motor", [] { Motor() = {}; }, [] { return !Motor(); }),
    StaticVar(StaticKind::Play, "eng::vibration::g_count", g_count, "0",
              "vibrations asked for since the start"),
};

}  // namespace

void SetMotor(std::function<void(int milliseconds)> motor) {
    Motor() = std::move(motor);
}

void Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    // Counted before the motor runs, so a motor that reads Count() already sees this buzz.
    ++g_count;
    if (Motor()) Motor()(milliseconds);
}

int Count() {
    return g_count;
}

void ResetCount() {
    g_count = 0;
}

}  // namespace eng::vibration
