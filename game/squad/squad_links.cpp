/*
 * Answers two requests by trying the UI first and falling back to something a scene without that
 * UI still has: `figure` for the shop's character, the game flow for the defeat.
 */
#include "game/squad/squad_links.h"

#include "engine/statics/statics.h"
#include "game/core/gameplay.h"
#include "game/squad/character_animation.h"
#include "game/ui/character_item.h"
#include "game/ui/character_shop.h"
#include "game/ui/result_screens.h"
#include "game/ui/ui_director.h"

SCR_CharacterAnimation* SquadLinks::ShopFigure() {
    // An item without an animation also falls through to `figure`, so the result can still be
    // null.
    if (SCR_CharacterItem* item = SCR_CharacterShop::currentCharacter.Get())
        if (SCR_CharacterAnimation* anim = item->anim()) return anim;
    return figure.Get();
}

void SquadLinks::ShowGameOver() {
    if (SCR_UIDirector::Instance() && SCR_UIDirector::GameOverState()) {
        SCR_UIDirector::ChangeState(SCR_UIDirector::GameOverState());
        // The screen declares the defeat itself, so going on would declare it twice.
        return;
    }
    if (SCR_Gameplay* flow = SCR_Gameplay::instance.Get()) flow->Defeat();
}

namespace {
const eng::StaticsOwner kStatics{
    eng::StaticWith(
        eng::StaticKind::Play, "SquadLinks::figure", "none",
        "the shop's centred figure; reads none once it is gone",
        [] { SquadLinks::figure = nullptr; }, [] { return !SquadLinks::figure.Get(); }),
};
}  // namespace
