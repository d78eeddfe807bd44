#pragma once
// The depth rule of the field: anything at ground depth z is lifted to height 2 - 0.1 z, so a
// figure lower on the screen is nearer the camera and drawn in front.
//
// As a component it sits on a visual child whose parent walks the ground: every frame it puts
// itself at the rule's height for its parent's depth, straight above the parent.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

class SCR_AutoLayer : public eng::Component {
  public:
    static float GetYFromZ(float z) { return 2 - 0.1f * z; }

    void Update() {
        const eng::GameObject* parent = GetGameObject()->Parent();
        const float z = parent ? parent->GetTransform().Position().z : 0;
        GetTransform().SetLocalPosition({0, GetYFromZ(z), 0});
    }
};
