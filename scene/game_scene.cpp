#include "scene/game_scene.h"

#include "engine/core/world.h"

namespace game {

void RegisterScenes(eng::World& world) {
    world.RegisterScene(kMainScene, [](eng::World& w) { w.CreateObject("Main Camera"); });
}

bool CheckGameData(std::string* /*error*/) {
    return true;
}

void FillReport(nlohmann::json& /*report*/) {}

}  // namespace game
