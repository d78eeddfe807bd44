#pragma once
// The dog zombie's health bar: a widget on the play screen that follows its dog, 115 canvas
// units above it. Its child "Foreground" is the fill that shows the share of health left.
//
// It is made at scene root with its dog and moves itself under the play screen before its first
// frame, keeping its own layout; the play screen's rectangle must be centred on the camera for
// the bar to sit over the dog (the screen fills the canvas, its centre anchor is the camera's).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace eng::ui {
class Image;
class RectTransform;
}  // namespace eng::ui

class SCR_HealthBar : public eng::Component {
  public:
    static constexpr float OFFSET_Y = 115.0f;

    eng::ui::Image* foreground = nullptr;
    eng::Ref<eng::GameObject> target;
    eng::ui::RectTransform* rct = nullptr;

    void Awake();
    void Start();
    void LateUpdate();

    void SetHealthPercentage(float healthPercentage);
    void SetTarget(eng::GameObject* t) { target = t; }
    void Activate();
    void Deactivate();
    // Over the target, in canvas units from the camera's point on the screen.
    void UpdatePosition();
};
