// The dusk field underfoot: the seamless ground tile, grass tufts and the footprint.
#include <cmath>
#include <string>

#include "tools/art/fx.h"
#include "tools/art/painters.h"
#include "tools/art/rig.h"

namespace art {
namespace {

constexpr double kPpu = kFigurePixelsPerUnit;

// ---- ground ----

Surface Ground() {
    const int N = 512;
    Canvas c(N, N);
    cairo_t* cr = c.cr();
    SetColor(cr, Hex(0x9c7456));
    cairo_paint(cr);
    // The fixed seed makes the tile repeatable. All marks share this one sequence, so adding or
    // removing a draw moves the marks after it.
    Rng rng(2024);
    // Every mark is drawn at the nine offsets of the tile, so it wraps across the edges.
    auto wrapped = [&](auto draw) {
        for (int ox = -1; ox <= 1; ++ox)
            for (int oy = -1; oy <= 1; ++oy) {
                cairo_save(cr);
                cairo_translate(cr, ox * N, oy * N);
                draw();
                cairo_restore(cr);
            }
    };
    auto blobAt = [&](double x, double y, double r, Color col, int n) {
        std::vector<Vec> pts;
        // The outline has its own generator, seeded from place and radius, so the number of points
        // doesn't disturb the main sequence.
        Rng local(static_cast<uint64_t>(x * 31 + y * 7 + r));
        for (int i = 0; i < n; ++i) {
            double a = 2 * M_PI * i / n, rr = r * local.Uniform(0.7, 1.2);
            // Heights are squashed to 0.7, so the patches look like ground seen at a slant.
            pts.push_back({x + rr * std::cos(a), y + rr * std::sin(a) * 0.7});
        }
        wrapped([&] {
            Blob(cr, pts);
            SetColor(cr, col);
            cairo_fill(cr);
        });
    };
    for (int i = 0; i < 9; ++i)
        blobAt(rng.Uniform(0, N), rng.Uniform(0, N), rng.Uniform(50, 95), Hex(0x91694e), 9);
    for (int i = 0; i < 8; ++i)
        blobAt(rng.Uniform(0, N), rng.Uniform(0, N), rng.Uniform(30, 60), Hex(0xa67d5a), 8);
    for (int i = 0; i < 10; ++i)
        blobAt(rng.Uniform(0, N), rng.Uniform(0, N), rng.Uniform(18, 40), Hex(0x94804c), 8);
    // Short dry blades and pebbles.
    for (int i = 0; i < 70; ++i) {
        double x = rng.Uniform(0, N), y = rng.Uniform(0, N), h = rng.Uniform(5, 10),
               lean = rng.Uniform(-3, 3);
        Color col = i % 2 ? Hex(0x7a8a3c) : Hex(0xb09a52);
        wrapped([&] {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + lean, y - h);
            SetColor(cr, col);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        });
    }
    for (int i = 0; i < 26; ++i) {
        double x = rng.Uniform(0, N), y = rng.Uniform(0, N), r = rng.Uniform(2.5, 5.5);
        wrapped([&] {
            // A dark ellipse 1.2 lower leaves a thin shaded rim under the pebble.
            Ellipse(cr, x, y + 1.2, r, r * 0.7);
            SetColor(cr, Hex(0x6e4e38));
            cairo_fill(cr);
            Ellipse(cr, x, y, r, r * 0.7);
            SetColor(cr, Hex(0xc0a282));
            cairo_fill(cr);
        });
    }
    return c.Take();
}

// ---- grass ----

Surface Tuft(int kind) {
    CentredCanvas p(140, 110);
    cairo_t* cr = p.cr();
    Rng rng(40 + kind);
    Shadow(cr, 0, 8, 14 + kind * 2, 4, 0.22);
    const int blades = 6 + kind * 2;
    const Color cols[3] = {Hex(0x6f9a36), Hex(0x8ab43e), Hex(0xa5c24a)};
    for (int i = 0; i < blades; ++i) {
        double x = rng.Uniform(-10 - kind * 2, 10 + kind * 2);
        double h = rng.Uniform(12, 22) * (kind == 4 ? 1.3 : 1.0);
        // Blades lean away from the middle, so the tuft fans out: one rooted at x = 7 leans 4,
        // give or take 3.
        double lean = (x / 14) * 8 + rng.Uniform(-3, 3);
        double w = rng.Uniform(2.5, 4);
        cairo_move_to(cr, x - w, 8);
        // Up the left edge to the tip, then down the right edge to the root line at y = 8.
        cairo_curve_to(cr, x - w * 0.5, 8 - h * 0.5, x + lean - 1, 8 - h * 0.8, x + lean, 8 - h);
        cairo_curve_to(cr, x + lean * 0.6 + 1, 8 - h * 0.6, x + w * 0.5, 8 - h * 0.3, x + w, 8);
        cairo_close_path(cr);
        FillInk(cr, cols[i % 3], 1.5);
    }
    if (kind == 2 || kind == 3) {  // little dusk flowers
        for (int i = 0; i < 3; ++i) {
            double x = rng.Uniform(-10, 10), y = rng.Uniform(-12, -4);
            // Painted after the blades so that they hide no petals.
            Star(cr, x, y, 3.2, 1.6, 5, 0);
            FillInk(cr, kind == 2 ? Hex(0xffd04a) : Hex(0xff8ab0), 1.1);
        }
    }
    return p.canvas.Take();
}

Surface Footprint() {
    Canvas c(48, 30);
    cairo_t* cr = c.cr();
    cairo_translate(cr, 24, 15);
    const Color mud = Alpha(Hex(0x4a2e22), 0.75);
    Ellipse(cr, 6, 0, 11, 7.5);  // sole, toe to the right
    SetColor(cr, mud);
    cairo_fill(cr);
    // The sole ends at x = -5 and the heel begins at -7.5. The gap matters because the mud is
    // translucent and an overlap would show darker. The heel reuses the colour already set.
    Ellipse(cr, -14, 0, 6.5, 6);  // heel
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {  // tread
        cairo_move_to(cr, 1 + i * 5, -5);
        cairo_line_to(cr, 1 + i * 5, 5);
    }
    // Nearly the colour of the ground tile, so the tread bars look like earth showing through.
    SetColor(cr, Alpha(Hex(0x9a7352), 0.9));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    return c.Take();
}

}  // namespace

void PaintField(ArtSet& set) {
    set.SetFolder("Sprites/Field", {kPpu, 0.5, 0.5});
    // At 100 pixels per unit the 512 pixel tile covers 5.12 units, while the rest of the field
    // uses the figures' scale.
    set.SetFolder("Sprites/Field/Ground", {100, 0.5, 0.5});
    // Add and not AddTrimmed, because the tile repeats only if its full square is kept.
    set.Add("Sprites/Field/Ground/Ground", Ground());
    set.Describe("Sprites/Field/Ground/Ground",
                 "seamless ground tile of the field (100 px per unit)");
    set.SetFolder("Sprites/Field/Grass", {kPpu, 0.5, 0.5});
    // The five indices are exactly the kinds that Tuft tells apart, so the loop and Tuft must
    // change together.
    for (int i = 0; i < 5; ++i) {
        set.AddTrimmed("Sprites/Field/Grass/Tuft_" + std::to_string(i), Tuft(i));
        set.Describe("Sprites/Field/Grass/Tuft_" + std::to_string(i), "grass tuft");
    }
    set.AddTrimmed("Sprites/Field/Footprint", Footprint());
    set.Describe("Sprites/Field/Footprint", "shoe print, toe towards +x");
}

}  // namespace art
