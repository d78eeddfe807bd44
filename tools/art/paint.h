#pragma once
// Small drawing vocabulary shared by every sprite painter: colours, owned cairo surfaces, a fixed-
// seed random source, and the outlined shapes that give the art its cartoon look.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace art {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Color Hex(uint32_t rgb, double a = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}
Color Mix(Color a, Color b, double t);
Color Darker(Color c, double amount);   // amount 0..1 towards the outline ink
Color Lighter(Color c, double amount);  // amount 0..1 towards white
Color Alpha(Color c, double a);

// The outline colour of every sprite: a warm near-black, so outlines sit well on the dusk field.
inline constexpr Color kInk = Hex(0x24161c);
// Outline width in design units of the figures (a figure is about 100 units tall).
inline constexpr double kLine = 2.2;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A transparent ARGB canvas with its drawing context; Take() ends drawing and hands the pixels
// over.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return cr_; }
    Surface Take();

  private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

int Width(const Surface& s);
int Height(const Surface& s);

// PCG32: the same numbers on every machine, so regenerated art matches the committed art.
class Rng {
  public:
    explicit Rng(uint64_t seed);
    uint32_t Next();
    double Uniform(double lo, double hi);
    int Int(int lo, int hiExclusive);

  private:
    uint64_t state_ = 0;
};

struct Vec {
    double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, double k) {
    return {a.x * k, a.y * k};
}
Vec Rotate(Vec v, double degrees);
// Unit vector of a limb angle: 0 points straight down, positive swings forward (to the right).
Vec LimbDir(double degrees);
double Rad(double degrees);

void SetColor(cairo_t* cr, Color c);
void Circle(cairo_t* cr, double x, double y, double r);
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Polygon(cairo_t* cr, const std::vector<Vec>& pts);
// A closed smooth blob through the points (Catmull-Rom turned into Bezier segments).
void Blob(cairo_t* cr, const std::vector<Vec>& pts);

// Fills the current path with `fill`, then strokes it with the ink; the path is consumed.
void FillInk(cairo_t* cr, Color fill, double line = kLine);
// Same, with a vertical gradient from `top` to `bottom` between y0 and y1.
void FillInkV(cairo_t* cr, Color top, Color bottom, double y0, double y1, double line = kLine);
// A soft shadow ellipse on the ground.
void Shadow(cairo_t* cr, double x, double y, double rx, double ry, double alpha = 0.28);
// A round-capped stroke along the points: ink first, then the colour inside it.
void InkStroke(cairo_t* cr, const std::vector<Vec>& pts, double width, Color c,
               double line = kLine);
// Soft white shine used on rounded things (coins, helmets, bottles).
void Shine(cairo_t* cr, double x, double y, double rx, double ry, double alpha = 0.45);

}  // namespace art
