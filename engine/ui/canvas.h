#pragma once
// The root of a user-interface tree, and the group settings of a whole screen.
#include "engine/core/component.h"

namespace eng::ui {

// Widgets under a canvas draw over the world in hierarchy order (parents before children,
// siblings in order). Canvases draw by sortingOrder, then in the order they were enabled.
class Canvas : public Component {
  public:
    int sortingOrder = 0;

    void OnEnable();
    void OnDisable();
    ~Canvas() override;

  private:
    friend class UiSystem;
    bool registered_ = false;
};

// Applies to its object and every widget below it: alpha multiplies their colours;
// interactable false turns their buttons off (drawn disabled); blocksRaycasts false lets
// presses pass through them to whatever is below.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace eng::ui
