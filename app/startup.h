#pragma once
// What every front end does before its first frame and after its last.
#include <nlohmann/json.hpp>

#include "app/options.h"

namespace eng {
class World;
}

namespace app {

// Points the engine at the resources, seeds the random source, opens the preference store,
// checks the game's data and loads the scene. False (after one clear error line) when the game
// cannot start.
bool StartGame(eng::World& world, const Options& options);
// The font every label falls back to, for front ends that draw.
void LoadDefaultFont();
// The run report: frames, seconds, wall-clock seconds, errors and the game's own fields.
nlohmann::json BuildReport(double wallSeconds);
// Whether --victories levels have been won, so the run may stop early.
bool WonEnough(const Options& options);
// Writes the JSON run report when --report asked for one, with the fields of `extra` added.
// False if it cannot be written.
bool WriteReport(const Options& options, double wallSeconds,
                 const nlohmann::json& extra = nlohmann::json::object());

}  // namespace app
