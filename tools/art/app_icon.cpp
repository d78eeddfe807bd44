/*
 * Draws a square icon with cairo: a gradient sky, sun and ground strip, then one sprite from the
 * art set standing on them. PaintSky has to run before the figure, since its first paint covers
 * the whole surface. Without a sprite at the exact path, the icon is the backdrop alone.
 */
#include "tools/art/app_icon.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

constexpr const char* kFigure = "Characters/Default/Idle/Default_Idle_0";

const Sprite* Find(const ArtSet& set, const std::string& path) {
    for (const Sprite& s : set.Sprites())
        if (s.path == path) return &s;
    return nullptr;
}

void PaintSky(cairo_t* cr, double size) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.23, 0.16, 0.30);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.55, 0.27, 0.30);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.23, 0.16, 0.13);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    cairo_pattern_t* sun = cairo_pattern_create_radial(size * 0.5, size * 0.62, size * 0.05,
                                                       size * 0.5, size * 0.62, size * 0.34);
    cairo_pattern_add_color_stop_rgba(sun, 0.0, 1.0, 0.82, 0.42, 1.0);
    cairo_pattern_add_color_stop_rgba(sun, 0.75, 0.95, 0.55, 0.28, 0.9);
    // Alpha reaches zero at the arc's own radius, so the disc has no hard rim.
    cairo_pattern_add_color_stop_rgba(sun, 1.0, 0.95, 0.55, 0.28, 0.0);
    cairo_set_source(cr, sun);
    cairo_arc(cr, size * 0.5, size * 0.62, size * 0.34, 0, 2 * M_PI);
    cairo_fill(cr);

    // The field's edge, where the figure stands.
    cairo_set_source_rgb(cr, 0.23, 0.16, 0.13);
    // Painted after the sun, which reaches down to 0.96 of the size, so the strip hides its lower
    // part.
    cairo_rectangle(cr, 0, size * 0.8, size, size * 0.2);
    cairo_fill(cr);
}

}  // namespace

Surface RenderAppIcon(const ArtSet& set, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    const double s = size;
    PaintSky(cr, s);
    if (const Sprite* figure = Find(set, kFigure)) {
        const double w = Width(figure->image), h = Height(figure->image);
        // The tighter side decides: at size 100, a 50 x 124 sprite gets k = 0.5.
        const double k = std::min(s * 0.62 / h, s * 0.62 / w);
        cairo_save(cr);
        cairo_translate(cr, (s - w * k) / 2, s * 0.84 - h * k);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, figure->image.get(), 0, 0);
        // The filter belongs to the current source pattern, so it must follow the call that sets
        // it.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    return canvas.Take();
}

}  // namespace art
