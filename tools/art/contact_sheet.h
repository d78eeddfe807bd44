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
