#pragma once
// A blood decal on the ground: before its first frame it takes one of its looks at random and
// pops in from nothing over 0.15 s. Without `renewOnReuse` the look is chosen once in the
// object's life. A pooled splat with it draws a new look, pops in again and arms its object's
// SCR_AutoFade anew each time it is handed out, so a reused splat fades away like a new one.
#include <vector>

#include "engine/core/component.h"
#include "engine/resources/sprite.h"

class SCR_Blood : public eng::Component {
  public:
    static constexpr float POP_DURATION = 0.15f;

    std::vector<const eng::Sprite*> sprites;  // the looks to choose from
    bool renewOnReuse = false;

    void Start();
    void OnEnable();

  private:
    void TakeLook();
    bool started_ = false;
};
