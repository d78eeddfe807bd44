#pragma once
// Puts a fresh game into a named state for screenshots and manual checks (--stage NAME):
// "victory" wins a run and leaves its reward popup open; "rewarded" loses a run and plays the
// continue's rewarded advertisement. Not part of normal play.
#include <string>

namespace eng {
class GameObject;
}

namespace game {

// Set before the first scene load; an unknown or empty name stages nothing.
void SetStage(const std::string& name);
bool IsStage(const std::string& name);
// Adds the staging component to a scene object when a stage was set.
void AddStagePlayer(eng::GameObject* object);

}  // namespace game
