/*
 * Shows the first idle frame of the named character, whatever state is asked for. Play records the
 * state and running flag before its early return, so they change even when no sprite can.
 */
#include "squad/character_animation.h"

#include "data/animation_loader.h"
#include "data/modules.h"

void SCR_CharacterAnimation::Play(AnimationState state, int times) {
    currentState = state;
    IsRunning = times != 0;
    auto loader = SCR_Modules::GetModule<SCR_AnimationLoader>();
    eng::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!loader || !renderer || times == 0) return;
    const SpriteList& idle = loader->GetCharacter(characterName).idle;
    if (!idle.empty()) renderer->sprite = idle.front();
}

void SCR_CharacterAnimation::Stop() {
    currentState = AnimationState::NONE;
    IsRunning = false;
}
