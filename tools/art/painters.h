#pragma once
// One entry point per family of sprites; each paints its sprites into the art set.
#include "tools/art/art_set.h"

namespace art {

void PaintCharacters(ArtSet& set);  // survivors: every skin, seven animations each
void PaintEnemies(ArtSet& set);     // zombie, bomb zombie, their body parts
void PaintDog(ArtSet& set);         // dog zombie and its body parts
void PaintDuck(ArtSet& set);        // duck and its body parts
void PaintCombat(ArtSet& set);      // guns, bullets, casings, flashes, blood, hits
void PaintField(ArtSet& set);       // ground tile, grass tufts, footprint
void PaintScenery(ArtSet& set);     // decorations, power pole, start-field car
void PaintPickups(ArtSet& set);     // coins, sparkle, help box, finding arrow, tutorial hand
void PaintInterface(ArtSet& set);   // title, buttons, panels, bars, shop, ad frame
void PaintIcons(ArtSet& set);       // interface icons, sound toggle, coin icon

inline void PaintAll(ArtSet& set) {
    PaintCharacters(set);
    PaintEnemies(set);
    PaintDog(set);
    PaintDuck(set);
    PaintCombat(set);
    PaintField(set);
    PaintScenery(set);
    PaintPickups(set);
    PaintInterface(set);
    PaintIcons(set);
}

}  // namespace art
