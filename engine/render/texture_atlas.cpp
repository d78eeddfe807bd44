#include "engine/render/texture_atlas.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/statics/statics.h"

namespace eng {

namespace {

constexpr int kWhiteSize = 4;

// Its counter lives here rather than in the constructor so the registry can list it.
uint64_t g_nextId = 1;
const StaticsOwner kStatics{
    StaticLasting("eng::g_nextId", "1", "the next texture atlas's id; ids are never reused"),
};

uint8_t Premultiply(uint8_t c, uint8_t a) {
    return static_cast<uint8_t>((c * a + 127) / 255);
}

}  // namespace

TextureAtlas::TextureAtlas() {
    id_ = g_nextId++;
    std::vector<uint8_t> white(kWhiteSize * kWhiteSize * 4, 255);
    white_ = Add(kWhiteSize, kWhiteSize, white.data(), Edge::Extrude);
}

TextureAtlas::Page& TextureAtlas::NewPage(int w, int h) {
    pages_.push_back(Page{w, h, SkylinePacker(w, h)});
    return pages_.back();
}

AtlasRegion TextureAtlas::Add(int w, int h, const uint8_t* rgba, Edge edge) {
    if (w <= 0 || h <= 0 || rgba == nullptr) return {};
    int padded_w = w + 2 * kPadding;
    int padded_h = h + 2 * kPadding;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (auto at = pages_[i].packer.Insert(padded_w, padded_h)) {
            const bool solid = Blit(static_cast<int>(i), *at, w, h, rgba, edge);
            return {static_cast<int>(i), *at + kPadding, {w, h}, solid && edge == Edge::Extrude};
        }
    }
    // An image larger than a page gets a page of its own size (GLES2 allows any size as long
    // as the texture neither repeats nor has mipmaps).
    Page& page = NewPage(std::max(kPageSize, padded_w), std::max(kPageSize, padded_h));
    auto at = page.packer.Insert(padded_w, padded_h);
    const bool solid = Blit(static_cast<int>(pages_.size() - 1), *at, w, h, rgba, edge);
    return {static_cast<int>(pages_.size() - 1),
            *at + kPadding,
            {w, h},
            solid && edge == Edge::Extrude};
}

bool TextureAtlas::Blit(int page, glm::ivec2 at, int w, int h, const uint8_t* rgba, Edge edge) {
    const int pw = w + 2 * kPadding;
    const int ph = h + 2 * kPadding;
    const size_t rowBytes = static_cast<size_t>(pw) * 4;
    Upload upload{page, at, {pw, ph}, std::vector<uint8_t>(rowBytes * static_cast<size_t>(ph))};
    uint8_t* out = upload.pixels.data();
    bool solid = true;
    for (int py = 0; py < ph; ++py, out += rowBytes) {
        const bool border_row = py < kPadding || py >= kPadding + h;
        if (border_row && edge == Edge::Clear) continue;  // the buffer starts clear
        const uint8_t* src = &rgba[static_cast<size_t>(std::clamp(py - kPadding, 0, h - 1)) *
                                   static_cast<size_t>(w) * 4];
        uint8_t* dst = out + kPadding * 4;
        for (int x = 0; x < w; ++x, src += 4, dst += 4) {
            // Most of a sprite is either solid or empty; only its soft edge needs the products.
            const uint8_t a = src[3];
            if (a == 255) {
                std::copy_n(src, 4, dst);
                continue;
            }
            solid = false;
            if (a != 0) {
                dst[0] = Premultiply(src[0], a);
                dst[1] = Premultiply(src[1], a);
                dst[2] = Premultiply(src[2], a);
                dst[3] = a;
            }  // an empty pixel stays clear
        }
        if (edge == Edge::Clear) continue;
        // The border repeats the row's first and last pixels.
        for (int x = 0; x < kPadding; ++x) {
            std::copy_n(out + kPadding * 4, 4, out + x * 4);
            std::copy_n(out + (kPadding + w - 1) * 4, 4, out + (kPadding + w + x) * 4);
        }
    }
    uploads_.push_back(std::move(upload));
    return solid;
}

const AtlasRegion& TextureAtlas::AddImage(const Image& image) {
    auto it = images_.find(&image);
    if (it != images_.end() && it->second.imageId == image.id) return it->second.region;
    AtlasRegion region;
    size_t expected = static_cast<size_t>(std::max(image.width, 0)) *
                      static_cast<size_t>(std::max(image.height, 0)) * 4;
    if (expected != 0 && image.rgba.size() >= expected) {
        region = Add(image.width, image.height, image.rgba.data(), Edge::Extrude);
    } else if (expected != 0 && image.rgba.empty() && !image.path.empty()) {
        // Decoded for this packing only: the page's copy is the one that is drawn. A file that
        // no longer decodes is reported by DecodePixels and draws nothing.
        if (Pixels decoded = DecodePixels(image))
            region = Add(image.width, image.height, decoded.get(), Edge::Extrude);
    } else {
        LogError("Atlas: image '" + image.path + "' has no pixels to pack");
    }
    Packed& packed = images_[&image];
    packed = {image.id, region};
    return packed.region;
}

const AtlasRegion* TextureAtlas::Find(const Image& image) const {
    auto it = images_.find(&image);
    if (it == images_.end() || it->second.imageId != image.id) return nullptr;
    return &it->second.region;
}

void TextureAtlas::ClearUploads() {
    // Swapped, not cleared: the list's own buffer goes too, as after the menu's burst of
    // pictures.
    if (!uploads_.empty()) std::vector<Upload>().swap(uploads_);
}

}  // namespace eng
