#pragma once
// The GL side of the sprite renderer: one shader, a few streaming vertex buffers taken in turn,
// one static index buffer and a texture per atlas page. Created on first use, so constructing a
// renderer never touches GL; everything here needs a current GLES2 (or WebGL 1) context.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/render_types.h"
#include "engine/render/texture_atlas.h"

namespace eng {

class GlDevice {
  public:
    // 16-bit indices address 65536 vertices: the most quads one draw call can take.
    static constexpr int kMaxQuadsPerDraw = 16384;

    GlDevice() = default;
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Compiles the shader and makes the buffers; false (and logged) when GL refuses.
    bool Init();
    bool Ready() const { return program_ != 0; }
    // True once Init failed; it is not tried again, so a broken driver logs once, not per frame.
    bool Failed() const { return failed_; }
    // Frees every GL object; call while the context is still current.
    void Release();

    // Makes page textures match the atlas, uploading only rows changed since the last call.
    void SyncAtlas(TextureAtlas& atlas);
    // Sets the viewport and clears the frame.
    void BeginPass(glm::ivec2 viewport, const Color& clearColor);
    // Streams this frame's vertices into the vertex buffer whose turn it is.
    void Upload(const Vertex* vertices, size_t count);
    // Draws quads [firstQuad, firstQuad + quadCount) of the uploaded vertices with one atlas
    // page and blend mode; splits past the 16-bit index range. Returns the draw calls issued.
    int DrawQuads(size_t firstQuad, size_t quadCount, int page, BlendMode blend);

    // Frames of vertices in flight: a frame writes the buffer drawn that many frames before.
    static constexpr int kVertexBuffers = 3;

  private:
    void BindVertexRange(size_t firstVertex);

    bool failed_ = false;
    uint32_t program_ = 0;
    // Each buffer keeps its store from frame to frame and only grows, so a frame's upload is a
    // write into it rather than a new store every frame.
    uint32_t vertexBuffers_[kVertexBuffers] = {};
    size_t vertexCapacity_[kVertexBuffers] = {};
    int nextVertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    int positionAttr_ = -1, uvAttr_ = -1, colorAttr_ = -1;
    std::vector<uint32_t> textures_;
    int boundPage_ = -1;
    int blend_ = -1;
    size_t boundFirstVertex_ = static_cast<size_t>(-1);
};

}  // namespace eng
