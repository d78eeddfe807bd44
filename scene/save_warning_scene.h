#pragma once
// The banner that says when progress cannot be kept, on a canvas of its own above every
// screen (and below the advertisement overlay), and its fields of the run report.
#include <nlohmann/json.hpp>

namespace eng {
class World;
}

namespace game {

void BuildSaveWarning(eng::World& world);
// "store": the store's state, the changes waiting for the disk, and the banner's line.
void FillStoreReport(nlohmann::json& report);

}  // namespace game
