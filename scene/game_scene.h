#pragma once
// The game's one scene and what the front ends need of the game: the scene's name, its builder,
// and the game's fields of the run report.
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class World;
}

namespace game {

inline constexpr const char* kMainScene = "Main";

// Registers the game's scene with the world (it is built by World::LoadSceneNow).
void RegisterScenes(eng::World& world);
// Whether the scene carries the frame-rate display (--fps); set before the first load.
void ShowFpsDisplay(bool show);
// Checks that the game's data files can be read; false with a message naming the file. Once
// they can, every faulty value in them is written to the log as an error line of its own.
bool CheckGameData(std::string* error);
// Adds the game's own fields (state, screen, level, coins, ...) to a run report.
void FillReport(nlohmann::json& report);

}  // namespace game
