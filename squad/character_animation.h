#pragma once
// A character's sprite frames played on a sprite renderer (the visual of a survivor and the
// figure of a shop item). Minimal until the squad's full animation lands: it shows the first
// idle frame of its character's set.
#include <string>

#include "core/game_types.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/scene_render/sprite_renderer.h"

class SCR_CharacterAnimation : public eng::Component {
  public:
    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    std::string characterName;
    int fps = 24;
    AnimationState currentState = AnimationState::NONE;
    bool IsRunning = false;

    void Play(AnimationState state, int times);
    void Stop();
};
