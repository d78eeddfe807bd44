/*
 * Shows a character's frames one by one on its renderer. Play copies the frame list for a state
 * and resets the counters; LateUpdate then consumes them, showing a frame when the clock reaches
 * nextFrame and counting a pass at the end of the list. Running and paused are separate flags, and
 * either can hold the frames still.
 */
#include "game/squad/character_animation.h"

#include <algorithm>

#include "engine/random/random.h"
#include "engine/time/time.h"
#include "game/data/animation_loader.h"
#include "game/data/modules.h"

void SCR_CharacterAnimation::Play(AnimationState state, int times) {
    if (state != currentState) Stop();
    currentState = state;
    currentSprites = GetAnimationWithState(state);
    currentIndex = 0;
    countTimes = times;
    numberTimes = times;
    isRunning_ = true;
    isPaused_ = false;
    // Zero is already due, so the next LateUpdate shows the first frame without waiting out the
    // old one.
    nextFrame = 0;
}

void SCR_CharacterAnimation::Stop() {
    currentState = AnimationState::NONE;
    isRunning_ = false;
    isPaused_ = false;
}

std::vector<const eng::Sprite*> SCR_CharacterAnimation::GetAnimationWithState(
    AnimationState state) const {
    const auto loader = SCR_Modules::GetModule<SCR_AnimationLoader>();
    if (!loader) return {};
    const SCR_CharacterSpriteSet& set = loader->GetCharacter(characterName);
    switch (state) {
        case AnimationState::RUN:
            return set.run;
        case AnimationState::DIE:
            return set.die_1;
        case AnimationState::CELEB: {
            // Drawn once per call, so a looping celebration keeps the same win until Play is
            // called again.
            const int pick = eng::Random::Range(0, 3);
            return pick == 0 ? set.win_1 : pick == 1 ? set.win_2 : set.win_3;
        }
        default:
            return set.idle;
    }
}

void SCR_CharacterAnimation::LateUpdate() {
    eng::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!renderer || !isRunning_ || isPaused_) return;
    if (currentSprites.empty()) return;
    const double now = eng::Time::Now();
    if (now < nextFrame) return;
    if (countTimes <= 0 && numberTimes >= 0) return;
    // The floor of 1 keeps a zero or negative fps from dividing by zero or setting a time in the
    // past.
    nextFrame = now + 1.0 / std::max(fps, 1);
    renderer->SetSprite(currentSprites[static_cast<size_t>(currentIndex)]);
    ++currentIndex;
    if (currentIndex < static_cast<int>(currentSprites.size())) return;
    currentIndex = 0;
    if (numberTimes < 0) return;
    // With one pass of three frames, the third showing brings countTimes to 0 and ends the run
    // with that frame still on screen.
    if (--countTimes <= 0) isRunning_ = false;
}
