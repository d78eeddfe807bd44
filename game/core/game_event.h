#pragma once
// The game-wide notifications that the game flow raises. Listeners add their handler when they
// are created and remove it when they are destroyed, so a pooled, switched-off listener still
// hears them; a handler whose owner is gone is never called (see SCR_Action).
#include "game/core/action.h"

struct SCR_GameEvent {
    inline static SCR_Action<> ResetAP;       // back to the menu
    inline static SCR_Action<> GameOver;      // the squad is lost
    inline static SCR_Action<> GameContinue;  // a lost run goes on
};
