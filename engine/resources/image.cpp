#include "engine/resources/image.h"

#include <memory>
#include <unordered_map>

#include "engine/log/log.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace eng {
namespace {

struct ImageCache {
    std::unordered_map<std::string, std::unique_ptr<Image>> byPath;
    std::vector<const Image*> inLoadOrder;
};

ImageCache& Cache() {
    static ImageCache cache;
    return cache;
}

std::string CacheKey(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal().string();
}

}  // namespace

const Image* LoadImage(const std::filesystem::path& file) {
    ImageCache& cache = Cache();
    std::string key = CacheKey(file);
    if (auto it = cache.byPath.find(key); it != cache.byPath.end()) return it->second.get();

    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(key.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        LogError("Image " + key + " could not be loaded (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    auto image = std::make_unique<Image>();
    image->width = width;
    image->height = height;
    image->rgba.assign(pixels,
                       pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    image->path = key;
    image->id = static_cast<uint32_t>(cache.inLoadOrder.size() + 1);

    const Image* loaded = image.get();
    cache.byPath.emplace(std::move(key), std::move(image));
    cache.inLoadOrder.push_back(loaded);
    return loaded;
}

std::vector<const Image*> CachedImages() {
    return Cache().inLoadOrder;
}

}  // namespace eng
