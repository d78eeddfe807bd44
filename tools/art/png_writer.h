#pragma once
// A small PNG encoder. By default it stores a palette image of at most 256 colours (see
// quantize.h); `fullColour` keeps straight RGBA, or RGB when every pixel is opaque, with a filter
// chosen per row. Deflate runs at its maximum; the bytes depend only on the pixels.
#include <string>

#include "tools/art/paint.h"

namespace art {

// Returns false and leaves no promise about the file when it cannot be written.
bool WritePng(const Surface& image, const std::string& file, bool fullColour = false);

}  // namespace art
