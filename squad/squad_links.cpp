/*
 * Gives out the shop figure and turns game over into the gameplay's Defeat.
 */
#include "squad/squad_links.h"

#include "core/gameplay.h"
#include "squad/character_animation.h"

SCR_CharacterAnimation* SquadLinks::ShopFigure() {
    return figure.Get();
}

void SquadLinks::ShowGameOver() {
    if (SCR_Gameplay* flow = SCR_Gameplay::instance.Get()) flow->Defeat();
}
