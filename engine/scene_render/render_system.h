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

namespace eng {

class SpriteRenderer;
class Transform;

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

    void Add(SpriteRenderer* sprite);
    void Remove(SpriteRenderer* sprite);
    // The overlay lives as long as the world, as world systems do; nullptr draws none.
    void SetOverlay(ScreenOverlay* overlay) { overlay_ = overlay; }

    void AddEffect(const WorldEffect* effect);
    void RemoveEffect(const WorldEffect* effect);
    size_t SpriteCount() const { return sprites_.size(); }

    void Draw() override;
    const FrameStats& Stats() const { return renderer_.Stats(); }

  private:
    // A live sprite renderer with its object's transform, found once when it joins: the draw
    // reads both for every sprite, and knowing the transform's address up front lets the loop
    // fetch the next sprites' memory while it works on this one.
    struct SpriteSlot {
        SpriteRenderer* renderer;
        const Transform* transform;
    };
    void SubmitSprites();

    Renderer renderer_;
    SortingLayers layers_;
    bool gpu_ = false;
    std::vector<SpriteSlot> sprites_;
    std::vector<const WorldEffect*> effects_;
    ScreenOverlay* overlay_ = nullptr;
};

}  // namespace eng
