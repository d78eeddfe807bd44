#pragma once
// Draws the world each frame: the live sprite renderers and effects through the main camera,
// then the user interface, then the immediate-mode labels. It owns the renderer.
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

class RenderSystem : public WorldSystem {
  public:
    explicit RenderSystem(World& world) : world_(world) {}

    Renderer& GetRenderer() { return renderer_; }
    SortingLayers& Layers() { return layers_; }
    // Set before the scene's sprite renderers name their layers.
    void SetLayers(SortingLayers layers) { layers_ = std::move(layers); }
    void UseGpu(bool on) { gpu_ = on; }
    bool UsesGpu() const { return gpu_; }

    void Add(SpriteRenderer* sprite);
    void Remove(SpriteRenderer* sprite);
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

    World& world_;
    Renderer renderer_;
    SortingLayers layers_;
    bool gpu_ = false;
    std::vector<SpriteSlot> sprites_;
    std::vector<const WorldEffect*> effects_;
};

}  // namespace eng
