#pragma once
// A small PNG encoder. By default it stores a palette image (see quantize.h), deflated by
// libdeflate's slowest level; `fullColour` keeps straight RGBA, or RGB when every pixel is opaque,
// with a filter chosen per row and zlib at its maximum. The bytes depend only on the pixels.
#include <string>

#include "tools/art/paint.h"
#include "tools/art/quantize.h"

namespace art {

// Returns false and leaves no promise about the file when it cannot be written. A palette image
// holds at most `colours`.
bool WritePng(const Surface& image, const std::string& file, bool fullColour = false,
              int colours = kPaletteColours);

// The image as its palette PNG of at most `colours` will show it in the game (for the contact
// sheet).
Surface StoredLook(const Surface& image, int colours = kPaletteColours);

}  // namespace art
