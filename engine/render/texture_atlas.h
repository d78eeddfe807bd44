#pragma once
// Texture atlas pages: every image a frame draws is packed into a 2048 x 2048 page the first
// time it is drawn, so sprites of many images share one texture and one draw call. The atlas
// keeps only where things are; the pixels of each packed image (premultiplied RGBA, with its
// border) wait as one upload until the GL side takes them into the page's texture, and are then
// dropped, so a phone holds each picture once, on the GPU. Without a GPU the renderer drops
// them after building the frame. Nothing here calls GL, so headless programs can pack freely.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/atlas_packer.h"
#include "engine/resources/sprite.h"

namespace eng {

// Where packed pixels ended up. origin is the content's top-left pixel in its page (padding
// excluded); page is -1 for an image that could not be packed (empty or malformed).
struct AtlasRegion {
    int page = -1;
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
    // Every pixel solid, its border extruded: filtering anywhere inside reads full alpha.
    bool opaque = false;
};

class TextureAtlas {
  public:
    static constexpr int kPageSize = 2048;
    // Border around every packed image. Image edges are extruded into it (sprites) or left clear
    // (glyphs), so linear filtering never picks up a neighbour's pixels.
    static constexpr int kPadding = 2;
    enum class Edge { Extrude, Clear };

    struct Page {
        int width = 0, height = 0;
        SkylinePacker packer;
    };
    // Pixels packed since the GL side last looked: a rectangle of a page, border included.
    struct Upload {
        int page = 0;
        glm::ivec2 at{0};             // top-left pixel in the page
        glm::ivec2 size{0};           // width and height in pixels
        std::vector<uint8_t> pixels;  // premultiplied RGBA, rows top first
    };

    TextureAtlas();

    // Packs straight-alpha RGBA pixels (w x h, rows top first) and returns their place.
    AtlasRegion Add(int w, int h, const uint8_t* rgba, Edge edge);
    // Packs an image once; later calls return the same region. Keyed by the image's address,
    // which the resource cache keeps stable for the life of the process; an image of another id
    // found at a known address is packed afresh. An image loaded from a file is decoded here and
    // its pixels are not kept (engine/resources/image.h).
    const AtlasRegion& AddImage(const Image& image);
    // The image's region if it was packed, else nullptr.
    const AtlasRegion* Find(const Image& image) const;

    // A small white square every untextured quad (trails, solid UI panels) samples from.
    const AtlasRegion& White() const { return white_; }

    // Unique per atlas for the life of the process, so caches of regions (a font's glyphs)
    // can tell a new atlas from an old one at the same address.
    uint64_t Id() const { return id_; }

    int PageCount() const { return static_cast<int>(pages_.size()); }
    const Page& GetPage(int i) const { return pages_[static_cast<size_t>(i)]; }
    // Packed pixels not yet taken into a texture, in packing order.
    const std::vector<Upload>& PendingUploads() const { return uploads_; }
    // The GL side calls this once it has uploaded them; a renderer without a GPU calls it after
    // building its frame. The pixels' memory goes back at once.
    void ClearUploads();

  private:
    Page& NewPage(int w, int h);
    // Returns whether every pixel was solid.
    bool Blit(int page, glm::ivec2 at, int w, int h, const uint8_t* rgba, Edge edge);

    std::vector<Page> pages_;
    std::vector<Upload> uploads_;
    struct Packed {
        uint32_t imageId;
        AtlasRegion region;
    };
    std::unordered_map<const Image*, Packed> images_;
    uint64_t id_;
    AtlasRegion white_;
};

}  // namespace eng
