#pragma once
// The whole art set held in memory: every sprite under its resource path, the sprite settings of
// each folder, and the plain-text data the art comes with. Painters fill it; the writer and the
// contact sheet read it.
#include <map>
#include <string>
#include <vector>

#include "tools/art/paint.h"

namespace art {

struct Sprite {
    std::string path;  // relative to the resource folder, without ".png"
    Surface image;
};

// Written as the folder's "_sprite.json". Pivot is a fraction of the image, from the bottom left.
struct FolderInfo {
    double pixelsPerUnit = 100;
    double pivotX = 0.5, pivotY = 0.5;
};

class ArtSet {
  public:
    void Add(const std::string& path, Surface image);
    // Frames go to folder/name/<prefix>_0 ... <prefix>_N (the prefix defaults to the name), all
    // cropped to their common bounds so that the anchor point (in the frames' own pixels) stays
    // put; the folder's pivot is that anchor.
    void AddAnimation(const std::string& folder, const std::string& name,
                      std::vector<Surface> frames, double pixelsPerUnit, Vec anchor,
                      const std::string& prefix = "");
    // A single sprite cropped to its painted pixels, so its centre (the default pivot) is the
    // centre of what is drawn.
    void AddTrimmed(const std::string& path, Surface image);
    void SetFolder(const std::string& folder, FolderInfo info);
    void AddText(const std::string& path, const std::string& text);
    // What a sprite or an animation folder is, for the sprite list of the documentation.
    void Describe(const std::string& pathOrFolder, const std::string& text);

    const std::vector<Sprite>& Sprites() const { return sprites_; }
    const std::map<std::string, FolderInfo>& Folders() const { return folders_; }
    const std::map<std::string, std::string>& Texts() const { return texts_; }
    // One markdown table row per single sprite and per animation folder, in painting order.
    std::string ListMarkdown() const;

  private:
    std::vector<Sprite> sprites_;
    std::map<std::string, FolderInfo> folders_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::string> descriptions_;
    std::map<std::string, int> animations_;  // folder -> frame count
};

// The text in lower case (ASCII), for descriptions built from part names.
std::string Lowercase(std::string text);

// Copies the rectangle out of an image (pixels outside the image come out clear).
Surface Crop(const Surface& image, int x, int y, int w, int h);

// Writes every sprite as PNG, every folder setting and every text under `root`. Returns the number
// of failures (0 on success).
int WriteArtSet(const ArtSet& set, const std::string& root);

}  // namespace art
