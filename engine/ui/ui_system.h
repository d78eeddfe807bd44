#pragma once
// The user interface's world system: draws every canvas in hierarchy order and routes the
// primary pointer to widgets. A press goes to the topmost widget graphic under the pointer
// that catches presses (the last drawn); the nearest button or toggle at or above that
// graphic receives it, if it is interactable: a disabled button on top swallows the press
// rather than letting it through. The game's own pointer reading (eng::Input) is untouched and
// still sees every press.
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/render_types.h"
#include "engine/scene_render/render_system.h"

namespace eng {
class Renderer;
}

namespace eng::ui {

class Canvas;
class Graphic;
class Selectable;

class UiSystem : public WorldSystem, public ScreenOverlay {
  public:
    // Makes sure the world has a render system and is its overlay: a screen of widgets alone
    // is drawn too.
    explicit UiSystem(World& world);

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    // Routes this frame's press and release; runs after the game's Update.
    void AfterUpdate(float dt) override;
    // Draws every active widget.
    void DrawUi(Renderer& renderer);
    // The render system's pass after the world: every widget, then this frame's labels.
    void DrawOverlay(Renderer& renderer) override;

    // The topmost graphic catching presses at a screen pixel, and the selectable that would
    // take the press there (nullptr when none, or when it is not interactable).
    Graphic* GraphicAt(Vec2 pixel) const;
    Selectable* SelectableAt(Vec2 pixel) const;
    // Centre in screen pixels of the first active widget object with that name.
    std::optional<Vec2> Locate(std::string_view name) const;
    // Centres in screen pixels of every widget a press at its centre would reach now: shown,
    // interactable, and not covered there by another graphic (random-input runs aim at them).
    std::vector<Vec2> PressableCentres() const;

  private:
    struct Visit {
        GameObject* object;
        Rect rect;  // canvas units
        float alpha;
        bool interactable;
        bool blocksRaycasts;
        uint8_t kinds;  // what the object's components are, as UiKind bits (ui_system.cpp)
    };
    template <class Fn>
    void Walk(Fn&& fn) const;
    template <class Fn>
    void WalkObject(GameObject* object, Visit parent, Fn& fn) const;
    // The outermost canvases in drawing order, written into local, or into spill when there
    // are more than local holds. Walks run every frame and nest (a pressable's own hit test
    // walks again), so the order lives on the caller's stack rather than in the system.
    static constexpr size_t kLocalCanvases = 16;
    std::span<Canvas*> Ordered(std::array<Canvas*, kLocalCanvases>& local,
                               std::vector<Canvas*>& spill) const;

    std::vector<Canvas*> canvases_;
    Ref<Selectable> pressed_;
};

// The centre of an active widget by object name, in screen pixels, in the current world; for
// scripted taps (the headless script player's "tap <name>").
std::optional<Vec2> LocateWidget(std::string_view name);
// UiSystem::PressableCentres of the current world; empty without one.
std::vector<Vec2> PressableWidgetCentres();

}  // namespace eng::ui
