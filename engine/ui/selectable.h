#pragma once
// Widgets that take presses: buttons and toggles. A click fires on release over the same
// widget the press began on, as on phones; sliding off and releasing elsewhere cancels it.
// A widget that is disabled, not interactable, or under a non-interactable CanvasGroup gets no
// click and draws its disabled look.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
struct Sprite;
}

namespace eng::ui {

class Graphic;

class Selectable : public Component {
  public:
    bool interactable = true;
    // The graphic that shows the state; the Graphic on this object when left unset.
    Graphic* targetGraphic = nullptr;
    // Looks: colours multiply the graphic's own colour; a sprite, when set, replaces an
    // image's sprite in that state.
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    const Sprite* pressedSprite = nullptr;
    const Sprite* disabledSprite = nullptr;

    // Interactable, enabled, on an active object and allowed by its groups.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

  protected:
    friend class UiSystem;
    virtual void Click() = 0;
    // Shows the state: normal, pressed or disabled.
    virtual void ApplyLook();

    bool pressed_ = false;
    bool groupsAllow_ = true;
};

class Button : public Selectable {
  public:
    // Handlers run in the order they were added.
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }

  protected:
    void Click() override;
};

class Toggle : public Selectable {
  public:
    // Shown while on (a tick), hidden while off.
    Graphic* checkmark = nullptr;
    // Shown while off, hidden while on: the look of the off state when the on look does not
    // cover it (a crossed-out icon under a plain one).
    Graphic* offGraphic = nullptr;
    std::vector<std::function<void(bool)>> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Tells the listeners only when the value changes.
    void SetIsOn(bool on);

  protected:
    void Click() override { SetIsOn(!isOn_); }
    void ApplyLook() override;

  private:
    bool isOn_ = false;
};

}  // namespace eng::ui
