/*
 * The base screen is shown first, and the result is then reported only if a game flow exists.
 */
#include "ui/result_screens.h"

#include "core/gameplay.h"

void SCR_GameVictory::Show() {
    SCR_BaseState::Show();
    if (SCR_Gameplay* flow = SCR_Gameplay::instance.Get()) flow->Victory();
}

void SCR_GameOver::Show() {
    SCR_BaseState::Show();
    if (SCR_Gameplay* flow = SCR_Gameplay::instance.Get()) flow->Defeat();
}
