#pragma once
// A review picture of the whole art set: every sprite, scaled into a cell, with its name; the
// sprites of one folder stay together under the folder's path.
#include <string>

#include "tools/art/art_set.h"

namespace art {

struct SheetOptions {
    std::string only;  // keep sprites whose path contains this (all when empty)
    int thumb = 96;    // largest side of a cell's picture, in pixels
    int width = 2600;  // sheet width in pixels
};

Surface RenderContactSheet(const ArtSet& set, const SheetOptions& options);

}  // namespace art

namespace art {

// A mock-up of a moment of play at phone scale (half of a 1080 x 1920 screen, 10 world units
// high), drawn from the sprites' own pixels-per-unit and pivots: the check that the sizes and
// colours of the set work together.
Surface RenderPlayPreview(const ArtSet& set);

}  // namespace art
