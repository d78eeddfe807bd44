/*
 * Paints stars, explosions, blood bursts and splats around the current origin, with distances and
 * radii given as fractions of R. The two animated effects keep no state: the caller passes t from
 * 0 to 1 and paints one frame per call. Each call restarts its random generator from the seed, so
 * the same seed brings back the same puffs and drops, moved on by t. For that to hold, the random
 * numbers taken must not depend on t.
 */
#include "tools/art/fx.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

// Leaves just a path, which the caller fills. Corners alternate between the two radii every 180 /
// points degrees, 36 for five points, and the -90 makes the first point face up at turn 0.
void Star(cairo_t* cr, double x, double y, double outer, double inner, int points, double turn) {
    std::vector<Vec> pts;
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        double a = Rad(turn - 90 + 180.0 * i / points);
        pts.push_back({x + r * std::cos(a), y + r * std::sin(a)});
    }
    Polygon(cr, pts);
}

namespace {

// Angles are evenly spaced and just the radius varies, so with jitter below 1 the outline cannot
// cross itself. It takes n numbers from rng, which shifts whatever the caller draws next.
std::vector<Vec> RaggedRing(Rng& rng, double r, int n, double jitter) {
    std::vector<Vec> pts;
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        double rr = r * (1 + rng.Uniform(-jitter, jitter));
        pts.push_back({rr * std::cos(a), rr * std::sin(a)});
    }
    return pts;
}

void Puff(cairo_t* cr, double x, double y, double r, Color c, double line) {
    Circle(cr, x, y, r);
    if (line > 0) {
        FillInk(cr, c, line);
    } else {
        SetColor(cr, c);
        cairo_fill(cr);
    }
}

}  // namespace

void DrawExplosion(cairo_t* cr, double t, double R, uint32_t seed) {
    Rng rng(seed);
    // Angle in radians, then distance and size as fractions of R.
    struct P {
        double a, d, s;
    };
    // Puffs and chunks are drawn up before the flash can return, so their numbers are the same at
    // any t.
    std::vector<P> puffs;
    for (int i = 0; i < 9; ++i)
        puffs.push_back({rng.Uniform(0, 2 * M_PI), rng.Uniform(0.2, 0.6), rng.Uniform(0.35, 0.5)});
    std::vector<P> chunks;
    for (int i = 0; i < 10; ++i)
        chunks.push_back(
            {rng.Uniform(0, 2 * M_PI), rng.Uniform(0.8, 1.25), rng.Uniform(0.05, 0.09)});

    if (t < 0.16) {  // the flash
        double k = 0.45 + t * 3;
        Star(cr, 0, 0, R * k, R * k * 0.45, 10, t * 200);
        FillInk(cr, Hex(0xfff3b0), 2.0);
        Circle(cr, 0, 0, R * k * 0.42);
        SetColor(cr, Hex(0xffffff));
        cairo_fill(cr);
        return;
    }
    // Growth runs from t = 0.16, where the flash ends, to 0.56. Fading starts at 0.55 and is
    // complete at 1.
    const double grow = std::min(1.0, (t - 0.16) / 0.4);
    const double fade = t < 0.55 ? 1.0 : std::max(0.0, 1 - (t - 0.55) / 0.45);
    // Smoke behind, rising and fading.
    Color smoke = Alpha(Hex(0x4a3a48), 0.85 * fade);
    for (const P& p : puffs) {
        double d = R * p.d * (0.6 + 0.6 * grow);
        Puff(cr, d * std::cos(p.a), d * std::sin(p.a) - R * 0.25 * t, R * p.s * (0.7 + 0.5 * grow),
             smoke, 0);
    }
    // Fire over it, shrinking into the smoke as it burns out.
    const double fire = t < 0.5 ? 1.0 : std::max(0.0, 1 - (t - 0.5) / 0.35);
    if (fire > 0) {
        const Color layers[3] = {Hex(0xe8401c), Hex(0xff9a1c), Hex(0xffe25a)};
        for (int layer = 0; layer < 3; ++layer) {
            double scale = (1.0 - layer * 0.28) * (0.55 + 0.45 * grow) * fire;
            // Hotter layers are smaller and use fewer puffs: all nine in red, five in orange,
            // three in yellow. Just the red one is outlined.
            for (size_t i = 0; i < puffs.size(); i += 1 + layer) {
                const P& p = puffs[i];
                double d = R * p.d * scale * 0.8;
                Puff(cr, d * std::cos(p.a), d * std::sin(p.a), R * p.s * scale, layers[layer],
                     layer == 0 ? 2.0 : 0);
            }
        }
    }
    // Flying gore and embers.
    for (size_t i = 0; i < chunks.size(); ++i) {
        const P& c = chunks[i];
        // Chunks reach full distance at about t = 0.71, and after that just keep sinking with t
        // squared.
        double d = R * c.d * (0.3 + 0.9 * std::min(1.0, t * 1.4));
        Color col =
            i % 3 == 0 ? Alpha(Hex(0xffb02a), fade) : Alpha(kBloodRed, std::min(1.0, fade * 1.3));
        Circle(cr, d * std::cos(c.a), d * std::sin(c.a) + R * 0.3 * t * t, R * c.s * (1 - 0.4 * t));
        SetColor(cr, col);
        cairo_fill(cr);
    }
}

void DrawBloodBurst(cairo_t* cr, double t, double R, uint32_t seed) {
    Rng rng(seed);
    const double fade = t < 0.6 ? 1.0 : std::max(0.0, 1 - (t - 0.6) / 0.4);
    // Core splash, big at first and breaking up.
    double core = R * 0.45 * (1 - t * 0.8);
    // The ring takes nine numbers before the drops take theirs, so skipping it would send the
    // drops elsewhere. At R = 62 the core is still about 5.6 at t = 1, so it is drawn in each
    // frame.
    if (core > 0.5) {
        Blob(cr, RaggedRing(rng, core, 9, 0.35));
        SetColor(cr, Alpha(kBloodRed, fade));
        cairo_fill_preserve(cr);
        SetColor(cr, Alpha(kBloodDark, fade));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 16; ++i) {
        double a = rng.Uniform(0, 2 * M_PI), speed = rng.Uniform(0.5, 1.0),
               size = rng.Uniform(0.05, 0.12);
        // The square root throws the drops out fast and then slows them, and needs t to be at
        // least 0.
        double d = R * speed * (0.25 + 0.75 * std::sqrt(t));
        double x = d * std::cos(a), y = d * std::sin(a) + R * 0.25 * t * t;
        double r = R * size * (1.1 - 0.6 * t);
        // Each drop is stretched along its flight.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        Ellipse(cr, 0, 0, r * (1.6 - t), r);
        // Cairo's restore leaves the current path alone, so the rotated ellipse is still there to
        // be filled.
        cairo_restore(cr);
        SetColor(cr, Alpha(i % 4 == 0 ? kBloodDark : kBloodRed, fade));
        cairo_fill(cr);
    }
}

void DrawSplat(cairo_t* cr, double R, uint32_t seed) {
    Rng rng(seed);
    // The ring reaches at most 0.84 R, while the drops start at 0.65 R, so some merge with it and
    // others lie apart. Drops can extend to 1.11 R, which the canvas has to hold.
    Blob(cr, RaggedRing(rng, R * 0.6, 12, 0.4));
    SetColor(cr, kBloodRed);
    cairo_fill_preserve(cr);
    SetColor(cr, kBloodDark);
    cairo_set_line_width(cr, R * 0.05);
    cairo_stroke(cr);
    const int drops = rng.Int(5, 9);
    for (int i = 0; i < drops; ++i) {
        double a = rng.Uniform(0, 2 * M_PI), d = R * rng.Uniform(0.65, 1.0),
               r = R * rng.Uniform(0.04, 0.11);
        Circle(cr, d * std::cos(a), d * std::sin(a), r);
        SetColor(cr, i % 2 ? kBloodRed : kBloodDark);
        cairo_fill(cr);
    }
    Ellipse(cr, -R * 0.15, -R * 0.18, R * 0.18, R * 0.1);  // wet shine
    SetColor(cr, Alpha(Hex(0xff8a8a), 0.45));
    cairo_fill(cr);
}

}  // namespace art
