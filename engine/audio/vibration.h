#pragma once
// A short buzz of the device, where it has one: the front end that can vibrate installs its
// motor (the browser's navigator.vibrate); elsewhere a buzz is only counted. Main thread.
#include <functional>

namespace eng::vibration {

// The front end's motor, given the buzz's length in milliseconds; none switches it off.
void SetMotor(std::function<void(int milliseconds)> motor);
// One buzz: counted, and passed to the motor if there is one.
void Vibrate(int milliseconds);
// Buzzes asked for since the start (or the last ResetCount), with a motor or without.
int Count();
void ResetCount();

}  // namespace eng::vibration
