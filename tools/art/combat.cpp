// Guns, what they fire and throw out, and what a hit leaves behind.
#include <cmath>
#include <string>

#include "tools/art/fx.h"
#include "tools/art/painters.h"
#include "tools/art/rig.h"

namespace art {
namespace {

constexpr double kPpu = kFigurePixelsPerUnit;
constexpr Color kGunMetal = Hex(0x525c74), kGunDark = Hex(0x2e3342), kWood = Hex(0xb86a30);
constexpr Color kBrass = Hex(0xf0b83a);

// Guns are painted around their grip, which sits at the centre of the picture: the default pivot
// is then the point the gun turns about in the survivor's hands.
Surface GunCanvas(double halfW, double halfH, void (*draw)(cairo_t*)) {
    // The half sizes are in figure units, measured from the grip. They must cover the longer side
    // of the gun, because paint beyond them is cut off: the rifle reaches from -36 to 43 and gets
    // 46.
    const int w = static_cast<int>(2 * halfW * kFigureScale),
              h = static_cast<int>(2 * halfH * kFigureScale);
    Canvas c(w, h);
    cairo_translate(c.cr(), w / 2.0, h / 2.0);
    cairo_scale(c.cr(), kFigureScale, kFigureScale);
    draw(c.cr());
    return c.Take();
}

// Painted from back to front, muzzle towards +x and y downwards. Each part is inked on its own, so
// later parts hide the outlines of those beneath, and changing the order changes which seams show.
void Rifle(cairo_t* cr) {
    Polygon(cr, {{-34, -5}, {-12, -5}, {-12, 4}, {-32, 9}});  // stock
    FillInk(cr, kWood);
    RoundRect(cr, -36, -6, 5, 16, 2);  // butt plate
    FillInk(cr, kGunDark, 1.8);
    Polygon(cr, {{-3, 1}, {4, 1}, {2, 12}, {-5, 11}});  // grip
    FillInk(cr, kGunDark);
    // The open top at y 2 lies under the receiver, whose lower edge is at 3 and which is painted
    // afterwards.
    cairo_move_to(cr, 9, 2);  // curved magazine
    cairo_curve_to(cr, 10, 8, 12, 12, 16, 16);
    cairo_line_to(cr, 22, 13);
    cairo_curve_to(cr, 18, 9, 17, 6, 16, 2);
    cairo_close_path(cr);
    FillInk(cr, kGunDark);
    RoundRect(cr, -14, -7, 36, 10, 2.5);  // receiver
    FillInkV(cr, Lighter(kGunMetal, 0.2), kGunMetal, -7, 3);
    RoundRect(cr, 20, -4, 22, 4, 1.5);  // barrel
    FillInk(cr, kGunDark, 1.8);
    RoundRect(cr, 40, -7, 3, 5, 1);  // front sight
    FillInk(cr, kGunDark, 1.4);
    RoundRect(cr, 18, -6, 15, 8, 3);  // handguard
    FillInk(cr, kWood);
    // Three grooves at x 22, 26 and 30, inside the handguard's span of 18 to 33. They form one
    // path and are stroked once.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 22 + i * 4, -4);
        cairo_line_to(cr, 22 + i * 4, 0);
    }
    SetColor(cr, Alpha(kInk, 0.5));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    RoundRect(cr, -2, -12, 10, 5, 1.5);  // red-dot sight
    FillInk(cr, kGunDark, 1.6);
    Circle(cr, 6, -9.5, 1.3);
    SetColor(cr, Hex(0xff3a3a));
    cairo_fill(cr);
    // A pale line just below the receiver's upper edge, laid on last so no later fill covers it.
    cairo_move_to(cr, -11, -5);
    cairo_line_to(cr, 19, -5);
    SetColor(cr, Alpha(Hex(0xffffff), 0.4));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void Pistol(cairo_t* cr) {
    Polygon(cr, {{-3, 0}, {3, 0}, {1, 10}, {-6, 10}});
    FillInk(cr, kGunDark);
    // Overlaps the top of the grip by one unit, which hides the joint.
    RoundRect(cr, -6, -6, 22, 7, 2);
    FillInkV(cr, Lighter(kGunMetal, 0.2), kGunMetal, -6, 1);
    cairo_move_to(cr, 0, -4);
    cairo_line_to(cr, 13, -4);
    SetColor(cr, Alpha(Hex(0xffffff), 0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void Shotgun(cairo_t* cr) {
    Polygon(cr, {{-24, -3}, {-8, -4}, {-6, 3}, {-22, 7}});  // stock
    FillInk(cr, kWood);
    Polygon(cr, {{-4, 1}, {2, 1}, {0, 10}, {-6, 9}});
    FillInk(cr, kGunDark);
    RoundRect(cr, -8, -5, 16, 8, 2);
    FillInk(cr, kGunMetal);
    RoundRect(cr, 6, -5, 34, 4, 1.5);
    FillInk(cr, kGunDark);
    // The tube under the barrel overlaps it by half a unit, leaving no gap between the two. The
    // pump then covers both.
    RoundRect(cr, 8, -1.5, 26, 4, 1.5);
    FillInk(cr, kGunDark);
    RoundRect(cr, 12, -2.5, 12, 6, 2.5);  // pump
    FillInk(cr, kWood);
}

// Drawn straight in pixels, without the figure scale the guns use, so its size does not follow
// that constant.
Surface Bullet() {
    Canvas c(40, 16);
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 40, 0);  // tracer tail fading out
    // Clear at the tail and opaque at the nose, so the streak trails behind a bullet flying
    // towards +x.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.6, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 0.8, 0.3, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.7, 1);
    cairo_set_source(cr, g);
    Ellipse(cr, 21, 8, 17, 4);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this gives up only ours; leaving it
    // out would leak the pattern.
    cairo_pattern_destroy(g);
    Ellipse(cr, 31, 8, 7, 3.6);
    FillInk(cr, Hex(0xfff0a0), 1.5);
    Ellipse(cr, 32, 7, 3.5, 1.2);
    SetColor(cr, Hex(0xffffff));
    cairo_fill(cr);
    return c.Take();
}

// Kind 0 is the rifle casing, 1 the shotgun shell, and any other value the short pistol casing.
// The differing angles keep the three from looking like one stamp.
Surface Shell(int kind) {
    Canvas c(30, 30);
    cairo_t* cr = c.cr();
    cairo_translate(cr, 15, 15);
    cairo_rotate(cr, Rad(kind == 0 ? -20 : kind == 1 ? 35 : 80));
    if (kind == 1) {  // shotgun shell: red hull, brass head
        RoundRect(cr, -9, -4, 13, 8, 2);
        FillInk(cr, Hex(0xd8322c), 1.5);
        RoundRect(cr, 3, -4.5, 6, 9, 1.5);
        FillInk(cr, kBrass, 1.5);
    } else {
        double len = kind == 0 ? 16 : 11;
        RoundRect(cr, -len / 2, -3, len, 6, 2.5);
        FillInkV(cr, Lighter(kBrass, 0.3), Darker(kBrass, 0.15), -3, 3, 1.5);
        // The rim is slightly taller than the case, 7 against 6, and sticks out one pixel behind
        // it.
        cairo_rectangle(cr, -len / 2 - 1, -3.5, 2.5, 7);
        FillInk(cr, Darker(kBrass, 0.2), 1.2);
    }
    return c.Take();
}

std::vector<Surface> MuzzleFlash() {
    std::vector<Surface> out;
    for (int i = 0; i < 3; ++i) {
        Canvas c(90, 60);
        cairo_t* cr = c.cr();
        // Puts the origin at the muzzle. The same 4, 30 is passed as the anchor when the animation
        // is added, and the two must stay equal or the flash comes loose from the barrel.
        cairo_translate(cr, 4, 30);
        // The comparisons count as 0 or 1, giving lengths of 60, 80 and 45: a flash, its peak and
        // its decay.
        double len = 60 + 20 * (i == 1) - 15 * (i == 2);
        std::vector<Vec> pts = {{0, -8}};
        const int spikes = 5;
        // Six points fan out from -50 to 50 degrees in steps of 20, and each frame turns them by
        // another 7 so the flash flickers.
        for (int k = 0; k <= spikes; ++k) {
            double a = Rad(-50 + 100.0 * k / spikes + i * 7);
            // Even points are long and odd ones 0.55 as long, which makes the zigzag. The integer
            // division picks point 2 as the longest: 88 in frame 1, which after the 0.9 squeeze
            // ends near x 83 of the 90 pixels.
            double r = (k % 2 == 0 ? len : len * 0.55) * (k == spikes / 2 ? 1.1 : 0.9);
            pts.push_back({r * std::cos(a) * 0.9, r * std::sin(a) * 0.42});
        }
        pts.push_back({0, 8});
        Polygon(cr, pts);
        FillInk(cr, Hex(0xffa42a), 1.8);
        cairo_save(cr);
        // Reuses the outline at 60 percent. Scaling about the muzzle keeps the bright core
        // attached to it.
        cairo_scale(cr, 0.6, 0.6);
        Polygon(cr, pts);
        SetColor(cr, Hex(0xfff4a8));
        cairo_fill(cr);
        cairo_restore(cr);
        Circle(cr, 6, 0, 7);
        SetColor(cr, Hex(0xffffff));
        cairo_fill(cr);
        out.push_back(c.Take());
    }
    return out;
}

// Runs one drawing function over the life of an effect. The size is in pixels and the radius in
// figure units, so a larger radius may need a larger canvas.
std::vector<Surface> Burst(int frames, double size,
                           void (*draw)(cairo_t*, double, double, uint32_t), double radius,
                           uint32_t seed) {
    std::vector<Surface> out;
    for (int i = 0; i < frames; ++i) {
        const int px = static_cast<int>(size);
        Canvas c(px, px);
        cairo_translate(c.cr(), size / 2, size / 2);
        cairo_scale(c.cr(), kFigureScale, kFigureScale);
        // Time is taken at the middle of each frame: eight frames run from 0.0625 to 0.9375. This
        // avoids the exact start and the fully faded end. The seed is the same for all frames.
        draw(c.cr(), (i + 0.5) / frames, radius, seed);
        out.push_back(c.Take());
    }
    return out;
}

// A spray thrown to one side (+x), the second half of a bomb zombie's burst.
void Stream(cairo_t* cr, double t, double R, uint32_t seed) {
    // Seeded anew in each frame, so droplet i draws the same angle, speed and size every time and
    // moves along one path. Adding or reordering draws changes the whole spray.
    Rng rng(seed);
    // Solid until 0.6, then fading evenly to nothing at 1; at 0.8 it is half clear.
    const double fade = t < 0.6 ? 1.0 : std::max(0.0, 1 - (t - 0.6) / 0.4);
    for (int i = 0; i < 22; ++i) {
        double a = rng.Uniform(-0.5, 0.5), speed = rng.Uniform(0.4, 1.0),
               size = rng.Uniform(0.04, 0.1);
        // The square root makes the droplets shoot out and then slow down: half the distance is
        // covered at a quarter of the time.
        double d = R * speed * std::sqrt(t) * 1.1;
        // The source sits half a radius left of the centre to leave room for the throw, and the
        // squared time bends the paths downwards.
        double x = d * std::cos(a) - R * 0.5, y = d * std::sin(a) + R * 0.35 * t * t;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        Ellipse(cr, 0, 0, R * size * 2, R * size);
        // Restoring drops the rotation but not the path, so the turned ellipse is still there for
        // the fill below.
        cairo_restore(cr);
        SetColor(cr, Alpha(i % 3 == 0 ? kBloodDark : kBloodRed, fade));
        cairo_fill(cr);
    }
}

// The seed is unused, but the parameter has to stay to match the function type Burst takes.
void Hit(cairo_t* cr, double t, double R, uint32_t) {
    // The star grows from 0.6 of the radius in the first of five frames to 1.4 in the last.
    double k = 0.5 + t;
    double alpha = t < 0.6 ? 1 : 1 - (t - 0.6) / 0.4;
    Star(cr, 0, 0, R * k, R * k * 0.38, 8, t * 40);
    SetColor(cr, Alpha(Hex(0xffe080), alpha));
    // Keeps the path so the outline can be stroked along the same star.
    cairo_fill_preserve(cr);
    SetColor(cr, Alpha(kInk, alpha * 0.9));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Circle(cr, 0, 0, R * k * 0.3);
    SetColor(cr, Alpha(Hex(0xffffff), alpha));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {  // sparks
        // Sparks start 0.6 radii out and move faster than the star grows, 1.2 against 1, so they
        // pull away from it.
        double a = Rad(i * 60 + 30), d = R * (0.6 + 1.2 * t);
        cairo_move_to(cr, d * std::cos(a), d * std::sin(a));
        cairo_line_to(cr, (d + R * 0.35) * std::cos(a), (d + R * 0.35) * std::sin(a));
    }
    SetColor(cr, Alpha(Hex(0xfff0b0), alpha));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

}  // namespace

void PaintCombat(ArtSet& set) {
    set.SetFolder("Sprites/Weapons", {kPpu, 0.5, 0.5});
    // Guns are added untrimmed. Trimming would centre the picture on the paint, and the rifle's
    // reach of -36 to 43 would move the folder's central pivot 3.5 units ahead of the grip.
    set.Add("Sprites/Weapons/Rifle", GunCanvas(46, 18, Rifle));
    set.Add("Sprites/Weapons/Pistol", GunCanvas(18, 12, Pistol));
    set.Add("Sprites/Weapons/Shotgun", GunCanvas(42, 12, Shotgun));
    set.Add("Sprites/Weapons/Bullet", Bullet());
    for (int i = 0; i < 3; ++i)
        set.AddTrimmed("Sprites/Weapons/Shell_" + std::to_string(i), Shell(i));

    set.Describe("Sprites/Weapons/Rifle", "the survivors' rifle, grip at the centre (pivot)");
    set.Describe("Sprites/Weapons/Pistol", "pistol, grip at the centre (pivot)");
    set.Describe("Sprites/Weapons/Shotgun", "shotgun, grip at the centre (pivot)");
    set.Describe("Sprites/Weapons/Bullet", "bullet with its tracer, flying +x");
    set.Describe("Sprites/Weapons/Shell_0", "rifle shell casing");
    set.Describe("Sprites/Weapons/Shell_1", "shotgun shell");
    set.Describe("Sprites/Weapons/Shell_2", "pistol casing");
    const std::string fx = "Sprites/Effects";
    set.Describe(fx + "/MuzzleFlash", "muzzle flash, pivot at the muzzle (left middle)");
    set.Describe(fx + "/BloodBurst", "blood burst where a hit lands");
    set.Describe(fx + "/BloodStream", "blood spray thrown to +x (second part of a bomb's burst)");
    set.Describe(fx + "/Explosion", "explosion: flash, fireball, smoke");
    set.Describe(fx + "/Hit", "hit flash");
    set.AddAnimation(fx, "MuzzleFlash", MuzzleFlash(), kPpu, {4, 30});
    // The anchor in these four bursts is half the canvas size, the point the drawing is centred
    // on. It has to change along with the size.
    set.AddAnimation(fx, "BloodBurst", Burst(8, 200, DrawBloodBurst, 42, 9), kPpu, {100, 100});
    set.AddAnimation(fx, "BloodStream", Burst(6, 240, Stream, 50, 21), kPpu, {120, 120});
    set.AddAnimation(fx, "Explosion", Burst(8, 260, DrawExplosion, 50, 5), kPpu, {130, 130});
    set.AddAnimation(fx, "Hit", Burst(5, 120, Hit, 14, 0), kPpu, {60, 60});

    set.SetFolder("Sprites/Blood", {kPpu, 0.5, 0.5});
    for (int i = 0; i < 6; ++i) {
        Canvas c(200, 200);
        cairo_translate(c.cr(), 100, 100);
        cairo_scale(c.cr(), kFigureScale, kFigureScale * 0.8);  // flattened: it lies on the ground
        // Radii go 24, 32, 40 and repeat, while the seed differs for each of the six, so splats of
        // equal size get different seeds.
        DrawSplat(c.cr(), 24 + 8 * (i % 3), 100 + i * 17);
        set.AddTrimmed("Sprites/Blood/Splat_" + std::to_string(i), c.Take());
        set.Describe("Sprites/Blood/Splat_" + std::to_string(i), "blood splat on the ground");
    }
}

}  // namespace art
