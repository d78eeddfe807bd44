#pragma once
// The scene's top-down camera as a component: it looks straight down at its object's world
// (x, z); orthographicSize is half the visible height in world units, the visible width follows
// the screen's aspect. The first enabled camera is the main one the render system draws with.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace eng {

class Camera : public Component {
  public:
    float orthographicSize = 5.0f;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};

    ~Camera() override;
    void OnEnable();
    void OnDisable();

    // The first enabled camera on an active object, or nullptr. Cameras leave the list when
    // disabled or destroyed, so the pointer never dangles.
    static Camera* Main();

    CameraView View() const;
    // Screen pixels (origin bottom left, Input's screen size) to world (x, z), and back.
    Vec2 ScreenToWorld(Vec2 pixel) const;
    Vec2 WorldToScreen(Vec2 worldXZ) const;
};

}  // namespace eng
