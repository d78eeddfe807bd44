/*
 * Finds pictures by resource path and wraps each whole image in a Sprite that is made once and
 * then shared. LoadSprite and LoadAllSprites both resolve the path through ResourceFile and end in
 * SpriteOfFile, which asks the cache, loads the image and applies the settings of the picture's
 * folder. Sprites and folder settings sit in one static cache, keyed by PictureKey strings, that
 * this code only adds to. A picture list, where it names a folder, takes the place of looking at
 * the disk for that folder's contents and settings. Paths LoadSprite cannot find are collected
 * separately for MissingSprites.
 */
#include "engine/resources/sprite.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/resources/picture_index.h"
#include "engine/resources/resources.h"
#include "engine/statics/statics.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

struct FolderSettings {
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
};

// Callers keep raw Sprite pointers, so an entry must not be erased or replaced while the game
// runs. Each Sprite has its own allocation, so its address holds when the map grows.
struct SpriteCache {
    std::unordered_map<std::string, std::unique_ptr<Sprite>> byFile;
    std::unordered_map<std::string, FolderSettings> byFolder;
};

SpriteCache& Cache() {
    static SpriteCache cache;
    return cache;
}

// The text of a folder's settings: from the resource folder's list when it names the folder
// (its files are then not looked at), else from its "_sprite.json"; nothing without one.
std::optional<std::string> SettingsText(const std::string& folderKey, const fs::path& file) {
    if (const ListedFolder* listed = ListedFolderOf(folderKey)) return listed->settings;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
}

FolderSettings ReadFolderSettings(const std::string& folderKey, const fs::path& folder) {
    FolderSettings settings;
    fs::path file = folder / "_sprite.json";
    const std::optional<std::string> text = SettingsText(folderKey, file);
    if (!text) return settings;
    std::string error;
    JsonNode root = JsonNode::Parse(*text, &error);
    if (root == nullptr) {
        LogError("Sprite settings " + file.string() + " are not valid JSON (" + error +
                 "); using defaults");
        return settings;
    }
    JsonNode ppu = root["pixelsPerUnit"];
    // A value that is not a number, or is zero or negative, leaves the default of 100 in place.
    if (ppu.IsNumber() && ppu.AsFloat() > 0.0f) settings.pixelsPerUnit = ppu.AsFloat();
    JsonNode pivot = root["pivot"];
    // A pivot without exactly two entries is ignored as a whole, which keeps the centre (0.5,
    // 0.5).
    if (pivot.Count() == 2) settings.pivot = {pivot[0].AsFloat(), pivot[1].AsFloat()};
    return settings;
}

// Settings are read on the first request for a folder and kept even when they are only the
// defaults, so a later edit to the settings file has no effect. The returned reference survives
// later insertions, because unordered_map does not move its elements when it rehashes.
const FolderSettings& SettingsOf(const std::string& folderKey, const fs::path& folder) {
    auto& byFolder = Cache().byFolder;
    auto it = byFolder.find(folderKey);
    if (it == byFolder.end())
        it = byFolder.emplace(folderKey, ReadFolderSettings(folderKey, folder)).first;
    return it->second;
}

const Sprite* CachedSprite(const std::string& key) {
    auto& byFile = Cache().byFile;
    auto it = byFile.find(key);
    return it == byFile.end() ? nullptr : it->second.get();
}

// The whole image as one sprite, with its folder's settings.
const Sprite* SpriteOfFile(const fs::path& file) {
    std::string key = PictureKey(file);
    if (const Sprite* cached = CachedSprite(key)) return cached;
    const Image* image = LoadImage(file);
    // A failure is not cached here, so the next request for the same file tries LoadImage again.
    if (!image) return nullptr;
    const size_t slash = key.rfind('/');
    // The folder key is the picture key up to its last slash: "a/b/c.png" gives "a/b". For
    // "/c.png" the slash itself is kept, giving "/", and a key without a slash gives an empty
    // string.
    const std::string folderKey =
        slash == std::string::npos ? std::string() : key.substr(0, slash == 0 ? 1 : slash);
    const FolderSettings& settings = SettingsOf(folderKey, file.parent_path());
    auto sprite = std::make_unique<Sprite>();
    sprite->image = image;
    sprite->w = image->width;
    sprite->h = image->height;
    sprite->pivot = settings.pivot;
    sprite->pixelsPerUnit = settings.pixelsPerUnit;
    sprite->name = file.stem().string();
    // The plain pointer is taken before the move, since `sprite` is null once the cache owns the
    // object.
    const Sprite* made = sprite.get();
    Cache().byFile.emplace(std::move(key), std::move(sprite));
    return made;
}

bool IsPng(const fs::directory_entry& entry) {
    std::string extension = entry.path().extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes. Lowering the extension lets "A.PNG" count as a
    // picture.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code ec;
    return extension == ".png" && entry.is_regular_file(ec);
}

}  // namespace

namespace {

std::vector<std::string>& MissingList() {
    static std::vector<std::string> missing;
    return missing;
}

const StaticsOwner kStatics{
    StaticLasting("eng::Cache()::cache (sprites)", "empty",
                  "every sprite loaded and each folder's settings, by file"),
    StaticWith(
        StaticKind::Setup, "eng::MissingList()::missing", "none",
        "the sprites asked for that were not there, for the run report",
        [] { MissingList().clear(); }, [] { return MissingList().empty(); }),
};

const Sprite* NoteMissing(std::string_view path) {
    auto& missing = MissingList();
    // The list is searched from the start on each miss, which keeps the order of first requests
    // and adds a repeated path only once.
    if (std::find(missing.begin(), missing.end(), path) == missing.end())
        missing.emplace_back(path);
    return nullptr;
}

}  // namespace

const std::vector<std::string>& MissingSprites() {
    return MissingList();
}

const Sprite* LoadSprite(std::string_view path) {
    if (path.empty()) return nullptr;
    auto file = ResourceFile(path);
    if (!file) return NoteMissing(path);
    fs::path png = *file;
    png += ".png";
    // The cache is asked first: a cached sprite stays available even if its file goes.
    std::error_code ec;
    // For "UI/coin.png" the first candidate is "UI/coin.png.png" and the second the path as given.
    // The disk is asked last, after the cache and the picture list, so a listed picture counts as
    // found before its file is there. The first candidate found settles the result: if its image
    // then fails to load, the caller gets null and the path is not noted as missing.
    for (const fs::path& candidate : {png, *file})  // also accept a path with its extension
        if (const std::string key = PictureKey(candidate);
            CachedSprite(key) || ListedSize(key) || fs::is_regular_file(candidate, ec))
            return SpriteOfFile(candidate);
    return NoteMissing(path);
}

std::optional<std::vector<const Sprite*>> LoadAllSprites(std::string_view folderPath) {
    auto folder = ResourceFile(folderPath);
    if (!folder) return std::nullopt;
    // A folder the picture list names holds the pictures it names, whether their files have come
    // or not, and is not read from the disk; any other folder is listed from the disk.
    std::vector<fs::path> files;
    if (const ListedFolder* listed = ListedFolderOf(PictureKey(*folder))) {
        for (const ListedPicture& picture : listed->pictures)
            files.push_back(*folder / picture.fileName);
    } else {
        std::error_code ec;
        if (!fs::is_directory(*folder, ec)) return std::nullopt;
        // With an error code, a folder that cannot be opened yields an end iterator instead of an
        // exception, so the result is an empty list.
        for (const auto& entry : fs::directory_iterator(*folder, ec))
            if (IsPng(entry)) files.push_back(entry.path());
    }
    // Directory order is unspecified, so the frames are sorted here: "Run_2" comes before
    // "Run_10". Files with equal stems, such as "a.png" and "a.PNG", are ordered by full name to
    // keep the result repeatable.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        std::string sa = a.stem().string(), sb = b.stem().string();
        return sa != sb ? NaturalLess(sa, sb) : a.filename() < b.filename();
    });

    std::vector<const Sprite*> sprites;
    // An image that fails to load leaves no null behind, so later frames move up and an index may
    // not match the number in a file name.
    for (const auto& file : files)
        if (const Sprite* sprite = SpriteOfFile(file)) sprites.push_back(sprite);
    return sprites;
}

}  // namespace eng
