/*
 * Keeps one Image per normalised path and decodes its pixels only on request. LoadImage fills in
 * the size, from the picture list if it names the file, else from the file's header, and stores
 * the Image without pixels. DecodePixels later reads the file again and holds the result to that
 * stored size. All functions share one cache, created on first use, from which nothing is removed.
 */
#include "engine/resources/image.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/log/log.h"
#include "engine/resources/picture_index.h"
#include "engine/statics/statics.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace eng {
namespace {

struct ImageCache {
    // Each Image is held through a pointer, so its address survives a rehash of the map;
    // inLoadOrder and callers rely on that.
    std::unordered_map<std::string, std::unique_ptr<Image>> byPath;
    std::vector<const Image*> inLoadOrder;
    uint64_t decodes = 0;
};

ImageCache& Cache() {
    static ImageCache cache;
    return cache;
}

const StaticsOwner kStatics{
    StaticLasting("eng::Cache()::cache (images)", "empty", "every image decoded, by absolute path"),
};

std::string CacheKey(const std::filesystem::path& file) {
    // Normalising is textual, so "a/./b.png" and "a/b.png" share an entry, while a symbolic link
    // and its target do not.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal().string();
}

}  // namespace

const Image* LoadImage(const std::filesystem::path& file) {
    ImageCache& cache = Cache();
    std::string key = CacheKey(file);
    if (auto it = cache.byPath.find(key); it != cache.byPath.end()) return it->second.get();

    // A picture the resource folder's picture list names is not opened until it is drawn.
    int width = 0, height = 0, channels = 0;
    if (std::optional<ListedPicture> listed = ListedSize(key)) {
        width = listed->width;
        height = listed->height;
    } else if (!stbi_info(key.c_str(), &width, &height, &channels) || width <= 0 || height <= 0) {
        LogError("Image " + key + " could not be loaded (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    auto image = std::make_unique<Image>();
    image->width = width;
    image->height = height;
    image->path = key;
    // Failed loads return before this, so ids run 1, 2, 3 without gaps.
    image->id = static_cast<uint32_t>(cache.inLoadOrder.size() + 1);

    const Image* loaded = image.get();
    cache.byPath.emplace(std::move(key), std::move(image));
    cache.inLoadOrder.push_back(loaded);
    return loaded;
}

void FreePixels::operator()(uint8_t* pixels) const {
    stbi_image_free(pixels);
}

Pixels DecodePixels(const Image& image) {
    const size_t bytes = static_cast<size_t>(std::max(image.width, 0)) *
                         static_cast<size_t>(std::max(image.height, 0)) * 4;
    if (bytes == 0) return nullptr;
    if (!image.rgba.empty()) {
        if (image.rgba.size() < bytes) return nullptr;
        // The same allocator as the decoder's, so one deleter frees both.
        Pixels copy(static_cast<uint8_t*>(STBI_MALLOC(bytes)));
        if (copy) std::copy_n(image.rgba.data(), bytes, copy.get());
        return copy;
    }
    if (image.path.empty()) return nullptr;
    // Counts attempts, failed ones included; copies of in-memory pixels return earlier and are not
    // counted.
    ++Cache().decodes;
    int width = 0, height = 0, channels = 0;
    // The final 4 makes the decoder deliver RGBA whatever the file holds; channels receives the
    // file's own count.
    Pixels pixels(stbi_load(image.path.c_str(), &width, &height, &channels, 4));
    // Callers size their reads by the Image, so a file that changed size since loading must not
    // get through.
    if (!pixels || width != image.width || height != image.height) {
        LogError("Image " + image.path + " could not be decoded (" +
                 (pixels ? std::string("its size changed") : std::string(stbi_failure_reason())) +
                 ")");
        return nullptr;
    }
    return pixels;
}

uint64_t DecodeCount() {
    return Cache().decodes;
}

std::vector<const Image*> CachedImages() {
    return Cache().inLoadOrder;
}

}  // namespace eng
