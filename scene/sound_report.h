#pragma once
// The sound's part of the run report: how many times each effect started, the loudest sample
// the mixer put out, and the phone's buzzes.
#include <nlohmann/json.hpp>

namespace game {

void FillSoundReport(nlohmann::json& report);

}  // namespace game
