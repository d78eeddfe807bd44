/*
 * Gathers painted images, folder settings, texts and descriptions in memory, then writes them out
 * as a resource tree. Animation frames are measured together, cropped to one shared box and stored
 * as ordinary sprites, while their folder receives a pivot and a frame count. The markdown list
 * later uses those counts to fold the frames into one row, so it depends on the frames of an
 * animation lying next to each other in the sprite list. Writing happens last, reads the set
 * without changing it, and carries on after a failure so that one bad file does not stop the rest.
 */
#include "tools/art/art_set.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/art/png_writer.h"
#include "tools/art/quantize.h"

namespace art {
namespace {

// Both corners are inclusive. The start values are inverted, so the first painted pixel replaces
// all four and a box that met none still reports Empty.
struct Bounds {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < x0; }
};

// Widens the box by the painted pixels of one image; calling it for several images gives their
// union. Rows are reached through the stride because cairo may pad them.
void Grow(Bounds& b, const Surface& image) {
    const int w = Width(image), h = Height(image);
    const int stride = cairo_image_surface_get_stride(image.get());
    const uint8_t* data = cairo_image_surface_get_data(image.get());
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // The top byte is alpha, so even the faintest antialiased edge counts as painted.
            if ((row[x] >> 24) == 0) continue;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
    }
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    // Stripping stops at the decimal point at the latest, so 100.0000 becomes 100 and not 1, while
    // 0.2500 becomes 0.25.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::string Lowercase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

Surface Crop(const Surface& image, int x, int y, int w, int h) {
    Canvas c(w, h);
    // The negative offset moves the wanted corner to 0,0. A negative x or y is allowed and leaves
    // a clear margin on that side.
    cairo_set_source_surface(c.cr(), image.get(), -x, -y);
    cairo_paint(c.cr());
    return c.Take();
}

void ArtSet::Add(const std::string& path, Surface image) {
    sprites_.push_back({path, std::move(image)});
}

void ArtSet::AddAnimation(const std::string& folder, const std::string& name,
                          std::vector<Surface> frames, double pixelsPerUnit, Vec anchor,
                          const std::string& prefix) {
    Bounds b;
    for (const Surface& f : frames)
        Grow(b, f);
    // With nothing painted in any frame, a one-pixel box keeps the sizes positive; the padding
    // makes it 3 x 3.
    if (b.Empty()) b = {0, 0, 0, 0};
    const int pad = 1;
    const int x = b.x0 - pad, y = b.y0 - pad;
    const int w = b.x1 - b.x0 + 1 + 2 * pad, h = b.y1 - b.y0 + 1 + 2 * pad;
    const std::string dir = folder + "/" + name;
    for (size_t i = 0; i < frames.size(); ++i)
        Add(dir + "/" + (prefix.empty() ? name : prefix) + "_" + std::to_string(i),
            Crop(frames[i], x, y, w, h));
    // The anchor is moved into the cropped image and divided by its size, with y flipped because
    // image rows run downwards. An anchor at x 30 in a crop starting at 10 and 40 wide gives 0.5.
    // An anchor outside the crop gives a value outside 0 to 1.
    folders_[dir] = {pixelsPerUnit, (anchor.x - x) / w, 1.0 - (anchor.y - y) / h};
    animations_[dir] = static_cast<int>(frames.size());
}

void ArtSet::Describe(const std::string& pathOrFolder, const std::string& text) {
    descriptions_[pathOrFolder] = text;
}

std::string ArtSet::ListMarkdown() const {
    std::string out = "| Path | What it is | Size (px) |\n|---|---|---|\n";
    std::string lastAnimation;
    for (const Sprite& s : sprites_) {
        const std::string folder = s.path.substr(0, s.path.rfind('/'));
        const std::string size =
            std::to_string(Width(s.image)) + " x " + std::to_string(Height(s.image));
        auto anim = animations_.find(folder);
        if (anim != animations_.end()) {
            // Frames after the first are skipped, so the size shown is the first frame's, which
            // the shared crop makes true for the others.
            if (folder == lastAnimation) continue;
            lastAnimation = folder;
            auto d = descriptions_.find(folder);
            const std::string name = s.path.substr(folder.size() + 1);
            // Drops the frame number: Default_Idle_0 gives Default_Idle, and six frames are listed
            // as Default_Idle_0..5.
            const std::string stem = name.substr(0, name.rfind('_'));
            out += "| `" + folder + "/" + stem + "_0.." + std::to_string(anim->second - 1) +
                   "` | " + (d != descriptions_.end() ? d->second : "") + " (" +
                   std::to_string(anim->second) + " frames) | " + size + " |\n";
            continue;
        }
        auto d = descriptions_.find(s.path);
        out += "| `" + s.path + "` | " + (d != descriptions_.end() ? d->second : "") + " | " +
               size + " |\n";
    }
    return out;
}

void ArtSet::AddTrimmed(const std::string& path, Surface image) {
    Bounds b;
    Grow(b, image);
    if (b.Empty()) b = {0, 0, 0, 0};
    // Leaves a clear pixel on each side: paint from 10 to 19 is cropped from 9 with width 12.
    Add(path, Crop(image, b.x0 - 1, b.y0 - 1, b.x1 - b.x0 + 3, b.y1 - b.y0 + 3));
}

void ArtSet::SetFolder(const std::string& folder, FolderInfo info) {
    folders_[folder] = info;
}

void ArtSet::AddText(const std::string& path, const std::string& text) {
    texts_[path] = text;
}

int WriteArtSet(const ArtSet& set, const std::string& root) {
    namespace fs = std::filesystem;
    int failures = 0;
    auto ensureDir = [&](const fs::path& p) {
        std::error_code ec;
        fs::create_directories(p, ec);
        // Counted apart from the write that follows, so one missing directory can add two
        // failures.
        if (ec) ++failures;
    };
    for (const Sprite& s : set.Sprites()) {
        fs::path file = fs::path(root) / (s.path + ".png");
        ensureDir(file.parent_path());
        if (!WritePng(s.image, file.string(), false, PaletteColoursFor(s.path))) {
            std::fprintf(stderr, "dusk_artgen: cannot write %s\n", file.c_str());
            ++failures;
        }
    }
    for (const auto& [folder, info] : set.Folders()) {
        fs::path file = fs::path(root) / folder / "_sprite.json";
        ensureDir(file.parent_path());
        std::ofstream out(file);
        out << "{\"pixelsPerUnit\": " << Number(info.pixelsPerUnit) << ", \"pivot\": ["
            << Number(info.pivotX) << ", " << Number(info.pivotY) << "]}\n";
        if (!out) ++failures;
    }
    for (const auto& [path, text] : set.Texts()) {
        fs::path file = fs::path(root) / path;
        ensureDir(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << text;
        if (!out) ++failures;
    }
    return failures;
}

}  // namespace art
