#pragma once
// The sprite renderer: collects a frame's sprites, world quads and UI drawing, sorts the world,
// packs everything into one vertex buffer and draws it in as few calls as the atlas pages and
// blend modes allow. Usable without any scene model: a sprite-renderer component or a UI widget
// fills a SpriteDraw or a UI call each frame.
//
// Frame:   BeginFrame(viewport, camera) -> DrawSprite / DrawWorldQuad / DrawUi* -> EndFrame().
// Order:   the world first, sorted by (sorting layer, order in layer, height y ascending, then
//          submission order); then the UI in submission order, over the world.
// Colours: straight (not premultiplied) RGBA in 0..1 everywhere in this API; textures and
//          vertices are premultiplied inside the renderer.
// Culling: a world quad wholly outside the view, or a sprite whose colour packs to zero, is
//          dropped as it is submitted (it would draw no pixel) and is not counted; so is a UI
//          image wholly off the canvas (by more than kUiMargin) or whose colour packs to zero.
// GL:      nothing calls GL until EndFrame() (or Submit()); constructing, loading images into
//          the atlas and building a frame work without a context.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/mat2x2.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/font.h"
#include "engine/render/gl_device.h"
#include "engine/render/render_types.h"
#include "engine/render/texture_atlas.h"
#include "engine/resources/sprite.h"

namespace eng {

// The top-down orthographic camera: it looks straight down the y axis at (position.x,
// position.y) = world (x, z); size is half the visible height in world units. The visible
// width follows the viewport's aspect.
struct CameraView {
    glm::vec2 position{0.0f};
    float size = 5.0f;
};

// One sprite in the world. transform is the object's local-to-world matrix (x right, y up
// towards the camera, z up the screen). The quad spans the sprite's rect / pixelsPerUnit along
// local x (width) and local y (height), offset so the pivot sits at the local origin; seen from
// above, world x is screen x and world z is screen y, and world y (height) only sorts.
struct SpriteDraw {
    const Sprite* sprite = nullptr;
    glm::mat4 transform{1.0f};
    Color color;
    bool flipX = false;  // mirrors about the pivot
    int sortingLayer = 0;
    int orderInLayer = 0;
    BlendMode blend = BlendMode::Alpha;
};

// A free-form quad in the world's ground plane (trails, ribbons). Corners are world (x, z)
// in the order bottom-left, bottom-right, top-right, top-left of the texture; sprite nullptr
// samples plain white.
struct WorldQuad {
    std::array<glm::vec2, 4> corners{};
    std::array<Color, 4> colors{};
    const Sprite* sprite = nullptr;
    int sortingLayer = 0;
    int orderInLayer = 0;
    float height = 0.0f;
    BlendMode blend = BlendMode::Alpha;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// UI drawing is in canvas units: the canvas is 2048 units high, its width follows the
// viewport's aspect (2048 * width / height), and its origin is the bottom-left corner.
struct UiImage {
    const Sprite* sprite = nullptr;  // nullptr draws a solid rectangle
    Rect rect;                       // canvas units
    Color color;
    // Share of the image shown, from its left edge: 0.25 shows the left quarter, cropped (not
    // squeezed), as a health bar fills.
    float fillAmount = 1.0f;
};

struct UiText {
    Font* font = nullptr;
    std::string_view text;  // UTF-8; '\n' starts a new line
    Rect rect;              // canvas units; the text is placed inside by the alignment
    float size = 64.0f;     // em height in canvas units
    Color color;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    // A line wider than the rectangle is drawn at the largest size that fits it.
    bool shrinkToFit = false;
    // A rim of outlineWidth canvas units round every glyph, drawn under it, so the text reads
    // on light and dark ground alike. Off while the width or the colour's alpha is 0.
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 0.0f;
};

struct FrameStats {
    int worldQuads = 0;
    int uiQuads = 0;
    int batches = 0;    // runs of one atlas page and blend mode
    int drawCalls = 0;  // GL draw calls issued by the last Submit()
};

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    TextureAtlas& Atlas() { return atlas_; }
    // Packs an image into the atlas now (at load) rather than on its first draw.
    void Preload(const Image& image) { atlas_.AddImage(image); }

    // Starts a frame for a viewport in physical pixels.
    void BeginFrame(glm::ivec2 viewport, const CameraView& camera);
    void SetClearColor(const Color& color) { clearColor_ = color; }

    void DrawSprite(const SpriteDraw& draw);
    // The same drawing from the fields themselves, for callers that keep them elsewhere (the
    // scene's sprite renderers): no SpriteDraw is filled and copied per sprite.
    void DrawSprite(const Sprite& sprite, const glm::mat4& transform, const Color& color,
                    bool flipX, int sortingLayer, int orderInLayer, BlendMode blend);
    // The same, compiled into the caller's loop (renderer_sprite.h, which such a caller
    // includes): for the render system's walk over thousands of sprites a frame.
    // quad is QuadOf(sprite), kept by the caller.
    inline void DrawSpriteInline(const Sprite& sprite, const SpriteQuad& quad,
                                 const glm::mat4& transform, const Color& color, bool flipX,
                                 int sortingLayer, int orderInLayer, BlendMode blend);
    // A sprite lying flat on the ground at `position`, turned by `angle` degrees about the
    // up axis (as Euler(90, angle, 0) would) and scaled: the cheap path for particles.
    void DrawFlatSprite(const Sprite& sprite, glm::vec3 position, float angle, glm::vec2 scale,
                        const Color& color, int sortingLayer, int orderInLayer,
                        BlendMode blend = BlendMode::Alpha);
    void DrawWorldQuad(const WorldQuad& quad);

    void DrawUiImage(const UiImage& image);
    void DrawUiText(const UiText& text);

    // Sorts and batches the frame on the CPU (no GL), then draws it. Returns this frame's stats.
    const FrameStats& EndFrame();
    // The two halves of EndFrame, for tests and benchmarks.
    const FrameStats& Build();
    void Submit();
    // Frees GL objects while the context is still current (before the window closes).
    void ReleaseGpu() { device_.Release(); }

    // The built frame: vertices in draw order and the runs that become draw calls.
    struct Batch {
        int page;
        BlendMode blend;
        size_t firstQuad, quadCount;
    };
    const std::vector<Vertex>& FrameVertices() const { return vertices_; }
    const std::vector<Batch>& FrameBatches() const { return batches_; }
    const FrameStats& Stats() const { return stats_; }
    GlDevice& Device() { return device_; }

    // Coordinates of the current frame.
    glm::ivec2 Viewport() const { return viewport_; }
    glm::vec2 CanvasSize() const;
    float PixelsPerCanvasUnit() const { return static_cast<float>(viewport_.y) / kCanvasHeight; }
    // Screen pixels (origin bottom-left) to world (x, z), and back.
    glm::vec2 ScreenToWorld(glm::vec2 pixel) const;
    glm::vec2 WorldToScreen(glm::vec2 worldXZ) const;

    static constexpr float kCanvasHeight = 2048.0f;
    // How far off the canvas, in canvas units, a UI image must lie to be dropped.
    static constexpr float kUiMargin = 1.0f;

  private:
    struct SortEntry {
        uint64_t key;
        uint32_t index;
        uint16_t page;
        BlendMode blend;
    };
    struct UiEntry {
        uint16_t page;
        BlendMode blend;
    };

    // Pushes a sprite of a packed image given its local-to-ground mapping: world (x, z) =
    // axes * local + origin.
    inline void PushSprite(const AtlasRegion& region, const Sprite& sprite, const SpriteQuad& quad,
                           const glm::mat2& axes, glm::vec2 origin, float height,
                           const Color& color, bool flipX, int layer, int order, BlendMode blend);
    // These three are defined in renderer_sprite.h.
    inline const AtlasRegion* RegionOf(const Sprite& sprite);
    inline uint32_t Pack(const Color& color);
    void SortWorld();
    void PushUiQuad(const Quad& quad, int page, BlendMode blend);
    glm::vec2 PixelToClip(glm::vec2 pixel) const;

    TextureAtlas atlas_;
    GlDevice device_;
    glm::ivec2 viewport_{1, 1};
    CameraView camera_;
    glm::vec2 worldToClipScale_{1.0f};
    Color clearColor_{0.0f, 0.0f, 0.0f, 1.0f};

    std::vector<Quad> worldQuads_;
    std::vector<SortEntry> worldOrder_;
    std::vector<SortEntry> sortScratch_;
    std::vector<Quad> uiQuads_;
    std::vector<UiEntry> uiOrder_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    FrameStats stats_;

    Color lastColor_{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t lastPacked_ = 0;  // PackPremultiplied(lastColor_)

    struct CachedRegion {
        const Image* image = nullptr;
        uint32_t imageId = 0;
        const AtlasRegion* region = nullptr;
    };
    static constexpr int kRegionCacheBits = 8;
    std::array<CachedRegion, size_t{1} << kRegionCacheBits> regionCache_{};
};

}  // namespace eng
