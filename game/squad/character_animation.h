#pragma once
// A character's sprite frames played on a sprite renderer: one frame list per animation state,
// a fixed frame rate, endless looping or a set number of passes. It is the visual of every
// survivor and the figure of every character in the shop.
//
// The frames are looked up by `characterName` in the character sprite sets each time Play
// starts an animation, so a new name changes the skin from the next Play on. Frames advance in
// LateUpdate, after every Update, so a Play made during the frame shows its first frame in the
// same frame. At most one frame a step; the next one is due 1 / fps after the current one was
// shown (late frames are not caught up).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/resources/sprite.h"
#include "engine/scene_render/sprite_renderer.h"
#include "game/core/game_types.h"

class SCR_CharacterAnimation : public eng::Component {
  public:
    eng::Ref<eng::SpriteRenderer> spriteRenderer;  // where the frames are shown
    std::string characterName;                     // key of the character's sprite set
    int fps = 24;

    AnimationState currentState = AnimationState::NONE;
    std::vector<const eng::Sprite*> currentSprites;  // the frames being played (a copy)
    int currentIndex = 0;                            // the next frame to show
    int countTimes = 0;                              // passes still to play
    int numberTimes = 0;                             // passes asked for; negative loops
    double nextFrame = 0;                            // game clock of the next frame

    bool IsRunning() const { return isRunning_; }
    void SetIsRunning(bool running) { isRunning_ = running; }
    bool IsPaused() const { return isPaused_; }
    void SetIsPaused(bool paused) { isPaused_ = paused; }

    // Starts `state` from its first frame: times < 0 loops for ever, times > 0 plays that many
    // passes and stays on the last frame, 0 shows nothing new. The same state again restarts.
    void Play(AnimationState state, int times);
    // Stopped: state NONE, not running, not paused; the shown sprite stays.
    void Stop();
    void ReloadSkin() {}
    // The frames of `state` in the character's set (the "Default" set for an unknown name):
    // RUN the run, DIE the first death, CELEB one of the three wins drawn anew, else idle.
    std::vector<const eng::Sprite*> GetAnimationWithState(AnimationState state) const;

    void LateUpdate();

  private:
    bool isRunning_ = false;
    bool isPaused_ = false;
};
