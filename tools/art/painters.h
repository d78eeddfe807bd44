#pragma once
// One entry point per family of sprites; each paints its sprites into the art set.
#include "tools/art/art_set.h"

namespace art {

void PaintCharacters(ArtSet& set);  // survivors: every skin, seven animations each
void PaintEnemies(ArtSet& set);     // zombie, bomb zombie, their body parts
void PaintCreatures(ArtSet& set);   // dog zombie and duck, their body parts
void PaintCombat(ArtSet& set);      // guns, bullets, casings, flashes, blood, hits
void PaintField(ArtSet& set);       // ground, grass, decorations, pole, car, footprint
void PaintPickups(ArtSet& set);     // coins, sparkle, help box, finding arrow, tutorial hand
void PaintInterface(ArtSet& set);   // title, buttons, icons, panels, bars, shop, ad frame

inline void PaintAll(ArtSet& set) {
    PaintCharacters(set);
    PaintEnemies(set);
    PaintCreatures(set);
    PaintCombat(set);
    PaintField(set);
    PaintPickups(set);
    PaintInterface(set);
}

}  // namespace art
