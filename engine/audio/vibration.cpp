#include "engine/audio/vibration.h"

#include <utility>

namespace eng::vibration {
namespace {

std::function<void(int)>& Motor() {
    static std::function<void(int)> motor;
    return motor;
}
int g_count = 0;

}  // namespace

void SetMotor(std::function<void(int milliseconds)> motor) {
    Motor() = std::move(motor);
}

void Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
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
