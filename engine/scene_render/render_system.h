#pragma once
// Draws the world each frame: the live sprite renderers and effects through the main camera,
// then the screen overlay (the user interface's canvases and immediate-mode labels, which the
// interface's own system hands in). It owns the renderer.
//
// Without a GL device (headless runs, the default) it still collects, sorts and batches each
// frame on the CPU, so the same work is measured and tested, but it never touches GL. The
// desktop and web front ends call UseGpu(true) once their context is current.
#include <vector>

#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene_render/sprite_renderer.h"

namespace eng {

// A world-space effect (trail, particle burst) drawn with the sprites, sorted with them.
class WorldEffect {
  public:
    virtual ~WorldEffect() = default;
    virtual void DrawEffect(Renderer& renderer) const = 0;
};

// What is drawn in screen space over the world and its effects, once a frame. The user
// interface sits above the world's drawing and hands itself in, so this folder never needs to
// know about widgets.
class ScreenOverlay {
  public:
    virtual ~ScreenOverlay() = default;
    virtual void DrawOverlay(Renderer& renderer) = 0;
};

class RenderSystem : public WorldSystem {
  public:
    explicit RenderSystem(World& /*world*/) {}

    Renderer& GetRenderer() { return renderer_; }
    SortingLayers& Layers() { return layers_; }
    // Set before the scene's sprite renderers name their layers.
    void SetLayers(SortingLayers layers) { layers_ = std::move(layers); }
    void UseGpu(bool on) { gpu_ = on; }
    bool UsesGpu() const { return gpu_; }

    // Sprite renderers' states: one is made on a renderer's first use (Join), drawn from Add
    // to Remove (while the component is enabled on an active object) and dropped with Leave,
    // when the component goes.
    void Add(SpriteRenderer* sprite);
    void Remove(SpriteRenderer* sprite);
    void Leave(SpriteRenderer* sprite);
    // The overlay lives as long as the world, as world systems do; nullptr draws none.
    void SetOverlay(ScreenOverlay* overlay) { overlay_ = overlay; }

    void AddEffect(const WorldEffect* effect);
    void RemoveEffect(const WorldEffect* effect);
    // The sprite renderers drawn this frame, in the order they are submitted.
    size_t SpriteCount() const { return live_; }
    const SpriteRenderer* DrawnSprite(size_t i) const { return owners_[i]; }

    void Draw() override;
    const FrameStats& Stats() const { return renderer_.Stats(); }

  private:
    friend class SpriteRenderer;
    int Join(SpriteRenderer* sprite);
    void Swap(size_t a, size_t b);
    void SubmitSprites();

    Renderer renderer_;
    SortingLayers layers_;
    bool gpu_ = false;
    // Every sprite renderer's state, the live ones first: [0, live_) is what the draw submits,
    // in that order. The draw reads nothing else of a sprite but its transform's world matrix.
    // owners_ runs beside it, for the moves that keep each component's slot right.
    std::vector<SpriteState> states_;
    std::vector<SpriteRenderer*> owners_;
    size_t live_ = 0;
    std::vector<const WorldEffect*> effects_;
    ScreenOverlay* overlay_ = nullptr;
};

}  // namespace eng
