#pragma once
// Painted effects shared by several families: the burst of a bomb zombie is the same fireball as
// the stand-alone explosion, and blood looks the same everywhere.
#include <cstdint>

#include "tools/art/paint.h"

namespace art {

inline constexpr Color kBloodRed = Hex(0xb0142c);
inline constexpr Color kBloodDark = Hex(0x6e0a1c);

// Fireball and smoke centred on (0, 0); t runs 0..1 over the burst; radius in design units.
void DrawExplosion(cairo_t* cr, double t, double radius, uint32_t seed);
// Blood spray centred on (0, 0); t runs 0..1.
void DrawBloodBurst(cairo_t* cr, double t, double radius, uint32_t seed);
// A flat blood splat lying on the ground.
void DrawSplat(cairo_t* cr, double radius, uint32_t seed);
// Star-shaped flash, used by hits and sparkles.
void Star(cairo_t* cr, double x, double y, double outer, double inner, int points, double turn);

}  // namespace art
