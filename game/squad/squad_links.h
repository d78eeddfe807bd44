#pragma once
// What the squad needs from the character shop and the screen director, in one place:
//
//   ShopFigure()    the animation of the shop's centred character, which the leader wears in
//                   a run and whose skin every stray copies
//   ShowGameOver()  the switch to the game-over screen when the last survivor dies; showing
//                   that screen declares the defeat
//
// A scene without a shop uses the figure in `figure` (set by the scene or a test); a scene
// without a director declares the defeat through the game flow directly.
#include "engine/core/handle.h"

class SCR_CharacterAnimation;

struct SquadLinks {
    static SCR_CharacterAnimation* ShopFigure();
    static void ShowGameOver();

    inline static eng::Ref<SCR_CharacterAnimation> figure;
};
