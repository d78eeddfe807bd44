/*
 * Maps each game state to a fixed string literal, so the returned pointer stays valid for the
 * whole process.
 */
#include "game/core/game_types.h"

const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::WELCOME:
            return "WELCOME";
        case GameState::PLAYING:
            return "PLAYING";
        case GameState::VICTORY:
            return "VICTORY";
        case GameState::DEFEAT:
            return "DEFEAT";
    }
    return "UNKNOWN";
}
