#pragma once
// A sprite that waits, fades out in 0.2 s and then removes or switches off its object or its
// parent. Counting starts when the component is enabled and the fade disables it again at the
// end, so a pooled object fades once more only when something enables the fade again (an
// enemy's death does). An enemy's visual child carries one set to DEACTIVATE_PARENT.
#include "engine/core/component.h"

namespace eng {
class SpriteRenderer;
}

enum class AutoFadeCompleteAction { DESTROY = 0, DEACTIVATE = 1, DEACTIVATE_PARENT = 2 };

class SCR_AutoFade : public eng::Component {
  public:
    static constexpr float FADE_DURATION = 0.2f;

    float delay = 2;  // seconds from the start of counting to the fade
    AutoFadeCompleteAction completeAction = AutoFadeCompleteAction::DESTROY;
    eng::SpriteRenderer* spriteRenderer = nullptr;
    float time = 0;
    bool fading = false;

    void Awake();
    void Update();

    // Back to the start: nothing counted, not fading, fully opaque. The enabled flag stays.
    void Reset();
    void Fade();
    void UpdateAlpha(float alpha);
    void Complete();
};
