/*
 * Turns simple shapes into cairo paths and paints them with an ink outline. Shape functions such
 * as Circle and Polygon only append to the current path, so a caller may combine several before a
 * painting call consumes them. A Canvas owns the surface and context while drawing lasts, then
 * gives up the pixels through Take. Colours are plain values, and random numbers depend only on
 * the seed and the order of the calls.
 */
#include "tools/art/paint.h"

#include <algorithm>
#include <cmath>

namespace art {

// Blends all four channels, alpha included. t is not clamped, so values outside 0..1 run past the
// two colours.
Color Mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
Color Darker(Color c, double amount) {
    Color d = Mix(c, kInk, amount);
    // Restores the alpha that Mix pulled towards the opaque ink: at alpha 0.5 and amount 0.35 it
    // would otherwise become 0.675.
    d.a = c.a;
    return d;
}
Color Lighter(Color c, double amount) {
    Color d = Mix(c, Color{1, 1, 1, 1}, amount);
    d.a = c.a;
    return d;
}
Color Alpha(Color c, double a) {
    c.a = a;
    return c;
}

Canvas::Canvas(int width, int height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
}
Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}
// Call this once, after all drawing. Destroying the context releases its hold on the surface, and
// the flush completes pending drawing before the pixels are read. Clearing both pointers keeps the
// destructor from freeing what the caller now owns.
Surface Canvas::Take() {
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_flush(surface_);
    Surface s(surface_);
    surface_ = nullptr;
    return s;
}

int Width(const Surface& s) {
    return cairo_image_surface_get_width(s.get());
}
int Height(const Surface& s) {
    return cairo_image_surface_get_height(s.get());
}

Rng::Rng(uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {
    Next();
}
uint32_t Rng::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask matters when rot is 0: shifting a 32-bit value by 32 is undefined, while 0 gives
    // the same value on both sides of the or.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}
double Rng::Uniform(double lo, double hi) {
    return lo + (hi - lo) * (Next() / 4294967296.0);
}
int Rng::Int(int lo, int hiExclusive) {
    // An empty range returns lo without drawing a number, so the sequence does not advance.
    if (hiExclusive <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<uint32_t>(hiExclusive - lo));
}

double Rad(double degrees) {
    return degrees * M_PI / 180.0;
}
// With y pointing down, a positive angle turns clockwise on screen. LimbDir goes the other way:
// from straight down, 90 degrees here leads to the left, there to the right.
Vec Rotate(Vec v, double degrees) {
    double c = std::cos(Rad(degrees)), s = std::sin(Rad(degrees));
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
Vec LimbDir(double degrees) {
    return {std::sin(Rad(degrees)), std::cos(Rad(degrees))};
}

void SetColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void Circle(cairo_t* cr, double x, double y, double r) {
    // Without a new sub-path the arc would be joined by a line to the current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The scale is undone before anything is stroked; the path keeps its shape, and the outline
    // gets an even width. Neither radius may be 0, as cairo rejects such a matrix.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so an oversized value gives a pill and not
    // crossing arcs.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}
void Polygon(cairo_t* cr, const std::vector<Vec>& pts) {
    if (pts.empty()) return;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}
void Blob(cairo_t* cr, const std::vector<Vec>& pts) {
    const size_t n = pts.size();
    if (n < 3) return;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 0; i < n; ++i) {
        // Indices wrap around to close the curve; adding n before subtracting 1 keeps the unsigned
        // index from underflowing at i = 0.
        Vec p0 = pts[(i + n - 1) % n], p1 = pts[i], p2 = pts[(i + 1) % n], p3 = pts[(i + 2) % n];
        Vec c1 = p1 + (p2 - p0) * (1.0 / 6.0);
        Vec c2 = p2 - (p3 - p1) * (1.0 / 6.0);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

// The stroke is centred on the edge, so the shape grows by half of line: a line of 8 adds 4 units
// all round.
void FillInk(cairo_t* cr, Color fill, double line) {
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}
void FillInkV(cairo_t* cr, Color top, Color bottom, double y0, double y1, double line) {
    // Flat colour with a hard lower shade: cel shading keeps the PNGs small and the look crisp.
    SetColor(cr, top);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_rectangle(cr, -1e4, y0 + (y1 - y0) * 0.62, 2e4, 2e4);
    SetColor(cr, bottom);
    cairo_fill(cr);
    cairo_restore(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}
void Shadow(cairo_t* cr, double x, double y, double rx, double ry, double alpha) {
    Ellipse(cr, x, y, rx, ry);
    cairo_set_source_rgba(cr, 0.1, 0.03, 0.08, alpha);
    cairo_fill(cr);
}
void InkStroke(cairo_t* cr, const std::vector<Vec>& pts, double width, Color c, double line) {
    if (pts.empty()) return;
    auto path = [&] {
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i)
            cairo_line_to(cr, pts[i].x, pts[i].y);
        // A lone point gets a tiny segment, which the round caps turn into a dot.
        if (pts.size() == 1) cairo_line_to(cr, pts[0].x + 0.01, pts[0].y);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path();
    SetColor(cr, kInk);
    cairo_set_line_width(cr, width + 2 * line);
    cairo_stroke(cr);
    path();
    SetColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}
void Shine(cairo_t* cr, double x, double y, double rx, double ry, double alpha) {
    cairo_save(cr);
    Ellipse(cr, x, y, rx, ry);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace art
