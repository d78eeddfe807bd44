#pragma once
// The weapons' and the field's part of the run report: the coins picked up in this run, the
// coins lying on the field, the bullets in flight.
#include <nlohmann/json.hpp>

namespace game {

void FillWorldReport(nlohmann::json& report);

}  // namespace game
