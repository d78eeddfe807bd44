#pragma once
// The small value types that the game's subsystems hand each other.
#include "game/core/enemy_kinds.h"  // EnemyType, made from the table of enemy kinds

// Where the game is: the main menu, a run, or one of the two result screens.
enum class GameState { WELCOME = 0, PLAYING = 1, VICTORY = 2, DEFEAT = 3 };

// The state of a survivor's sprite animation.
enum class AnimationState { NONE = 0, IDLE = 1, RUN = 2, DIE = 3, CELEB = 4 };

// "WELCOME", "PLAYING", ... as the run report and the log write them.
const char* GameStateName(GameState state);
