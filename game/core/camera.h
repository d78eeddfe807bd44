#pragma once
// The scene's orthographic camera as the game reads it: it looks straight down on the ground,
// centred on its object's world position, and `orthographicSize` is half the visible height in
// world units. It is the engine's camera, so the renderer draws the world through it and the
// camera zoom's size change is what the player sees.
#include "engine/scene_render/camera.h"

class SCR_Camera : public eng::Camera {
  public:
    // The camera made last that still exists, or none. A camera counts from the moment it is
    // added, so the game flow, which wakes first in the scene, finds the scene's camera.
    SCR_Camera() { main_ = this; }
    static SCR_Camera* Main() { return main_.Get(); }

  private:
    inline static eng::Ref<SCR_Camera> main_;
};
