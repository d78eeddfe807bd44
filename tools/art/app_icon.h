#pragma once
#include "tools/art/art_set.h"

namespace art {

// The game's home-screen icon, `size` pixels square: the default survivor standing before a
// low dusk sun. Full bleed, with the figure inside the middle 80 %, so a phone may crop it to a
// circle or a rounded square.
Surface RenderAppIcon(const ArtSet& set, int size);

}  // namespace art
