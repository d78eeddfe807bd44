#pragma once
// A footprint a walking survivor leaves behind: it fades from opaque to clear over three
// seconds in every game state and then goes back to the pool. The survivor lays it flat and
// turns it along its walk; the print sprite sits on the first child, offset sideways.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/scene_render/sprite_renderer.h"

class SCR_Footprint : public eng::Component {
  public:
    static constexpr float DURATION = 3.0f;

    float time = 0;  // age, seconds
    eng::Ref<eng::SpriteRenderer> spriteRenderer;

    // Age 0 and opaque, colour kept.
    void Reset();

    void Start();
    void Update();
};
