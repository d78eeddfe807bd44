#pragma once
// The squad's fields of the run report:
//   squad        survivors in the squad (leader included)
//   strays, dead strays waiting and survivors lying dead
//   members      [{x, z, speedX, speedZ}] of the squad in list order, the leader first
//   strayPlaces  [{x, z}] of the strays waiting
//   arrows       [{x, z, angle, shown, targetX, targetZ}] of the finding arrows in use
#include <nlohmann/json.hpp>

namespace game {

void FillSquadReport(nlohmann::json& report);

}  // namespace game
