#pragma once
// The depth rule of the field: anything at ground depth z is lifted to height 2 - 0.1 z, so a
// figure lower on the screen is nearer the camera and drawn in front.
#include "engine/core/component.h"

class SCR_AutoLayer : public eng::Component {
  public:
    static float GetYFromZ(float z) { return 2 - 0.1f * z; }
};
