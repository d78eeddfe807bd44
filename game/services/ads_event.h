#pragma once
// The four game-wide advertising notifications. Screens add their handlers when they are
// switched on and remove them when they are switched off; all are raised on the main thread.
#include "game/core/action.h"

struct AdsEvent {
    inline static SCR_Action<> INTERSTITIAL_CLOSED;         // the player closed an interstitial
    inline static SCR_Action<> REWARDED_LOADED;             // a rewarded advertisement is ready
    inline static SCR_Action<> REWARDED_START_TO_SHOW;      // one is about to cover the game
    inline static SCR_Action<> REWARDED_CLOSED_AND_EARNED;  // closed after its reward
};
