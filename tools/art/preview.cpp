/*
 * Composes a still picture of a play scene from sprites already in the set, so their scale, pivots
 * and overlaps can be seen together. The ground is tiled over the canvas first; then Place looks
 * up each sprite and its folder's settings and draws it at a world position. Painting order is the
 * only depth there is: later calls cover earlier ones.
 */
#include <cmath>
#include <string>

#include "tools/art/contact_sheet.h"

namespace art {
namespace {

constexpr int kW = 540, kH = 960;
// The picture is 10 world units high, which makes 96 pixels per unit and a width of 5.625 units.
constexpr double kPixelsPerUnit = kH / 10.0;

// A linear search for the exact path. The pointer refers to the set's own sprite, so it must not
// outlive the set or a change to its list; null means no match.
const Sprite* Find(const ArtSet& set, const std::string& path) {
    for (const Sprite& s : set.Sprites())
        if (s.path == path) return &s;
    return nullptr;
}

FolderInfo InfoOf(const ArtSet& set, const std::string& path) {
    // The folder is everything before the last slash, so "Sprites/Weapons/Rifle" looks up
    // "Sprites/Weapons". A folder that isn't registered gets the default settings.
    auto it = set.Folders().find(path.substr(0, path.rfind('/')));
    return it == set.Folders().end() ? FolderInfo{} : it->second;
}

// Draws a sprite with its pivot on world point (x, y), y up, (0, 0) at the screen centre.
void Place(cairo_t* cr, const ArtSet& set, const std::string& path, double x, double y,
           bool flip = false, double angle = 0) {
    const Sprite* s = Find(set, path);
    // A missing sprite is skipped silently, so a misspelt or renamed path shows up only as a gap
    // in the picture.
    if (!s) return;
    const FolderInfo info = InfoOf(set, path);
    // Converts sprite pixels to preview pixels: at 170 per unit, k is 96 / 170, about 0.56.
    const double k = kPixelsPerUnit / info.pixelsPerUnit;
    const double w = Width(s->image), h = Height(s->image);
    cairo_save(cr);
    // World y points up and cairo's down, hence the minus: (1, 1) lands on pixel (366, 384). The
    // angle below is negated for the same reason, so positive angles turn anticlockwise.
    cairo_translate(cr, kW / 2.0 + x * kPixelsPerUnit, kH / 2.0 - y * kPixelsPerUnit);
    cairo_rotate(cr, -angle * M_PI / 180);
    cairo_scale(cr, flip ? -k : k, k);
    // Being the last transform set, this acts on the image first and puts the pivot on the origin,
    // so scaling, flipping and turning happen about it. pivotY counts from the bottom, hence 1 -
    // pivotY.
    cairo_translate(cr, -info.pivotX * w, -(1 - info.pivotY) * h);
    cairo_set_source_surface(cr, s->image.get(), 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

Surface RenderPlayPreview(const ArtSet& set) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    const Sprite* ground = Find(set, "Sprites/Field/Ground/Ground");
    if (ground) {
        cairo_save(cr);
        const double k = kPixelsPerUnit / InfoOf(set, ground->path).pixelsPerUnit;
        // The scale applies to the pattern as well, so the tile repeats at its world size,
        // starting from the top left corner; its pivot is not used.
        cairo_scale(cr, k, k);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(ground->image.get());
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        // The context holds its own reference to the pattern, so ours can be released here.
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    const std::string d = "Sprites/Field/";
    Place(cr, set, d + "Grass/Tuft_0", -2.2, 3.1);
    Place(cr, set, d + "Grass/Tuft_2", 1.9, 1.2);
    Place(cr, set, d + "Grass/Tuft_4", -1.0, -3.4);
    Place(cr, set, d + "Grass/Tuft_3", 2.3, -2.0);
    Place(cr, set, "Sprites/Blood/Splat_2", 1.2, 2.2);
    Place(cr, set, "Sprites/Field/Footprint", -0.35, -1.3, false, 90);
    Place(cr, set, "Sprites/Field/Footprint", -0.15, -0.9, false, 90);
    Place(cr, set, d + "Decor/Rock_0", -2.0, 1.8);
    Place(cr, set, d + "Decor/Bush_1", 2.1, 3.6);
    Place(cr, set, d + "Decor/Barrel", -2.1, -1.6);
    Place(cr, set, d + "Decor/Crate", 1.9, -3.6);
    Place(cr, set, d + "Pole/PowerPole", -1.9, 2.3);
    Place(cr, set, "Sprites/Pickups/CoinSpin/CoinSpin_1", 0.9, -0.6);
    Place(cr, set, "Sprites/Pickups/CoinSpin/CoinSpin_3", 1.4, -1.4);
    Place(cr, set, "Sprites/Enemies/Zombie/Walk/Walk_2", 0.8, 2.6, true);
    Place(cr, set, "Sprites/Enemies/Zombie/Walk/Walk_5", -0.9, 3.3);
    Place(cr, set, "Sprites/Enemies/Dog/Run/Run_1", 1.6, 0.6, true);
    Place(cr, set, "Sprites/Enemies/Duck/Walk/Walk_3", -1.7, -0.2);
    Place(cr, set, "Sprites/Enemies/Bomb/Arming/Arming_3", 0.4, 4.2, true);
    Place(cr, set, "Characters/Default/Run/Default_Run_2", 0, 0);
    // Follows the runner at the origin so that the rifle lies over the body. Its 35 degrees match
    // the first bullet below.
    Place(cr, set, "Sprites/Weapons/Rifle", 0.28, 0.52, false, 35);
    Place(cr, set, "Characters/Medic/Run/Medic_Run_5", -0.7, -0.6);
    Place(cr, set, "Characters/Rocker/Run/Rocker_Run_0", 0.5, -1.2);
    Place(cr, set, "Sprites/Weapons/Bullet", 0.55, 1.25, false, 35);
    Place(cr, set, "Sprites/Weapons/Bullet", 0.7, 1.8, false, 40);
    Place(cr, set, "Sprites/Effects/Hit/Hit_1", 0.75, 2.45);
    Place(cr, set, "Sprites/Weapons/Shell_0", -0.3, 0.3);
    Place(cr, set, "Sprites/Markers/HelpBox_Open", -1.5, -2.45);
    Place(cr, set, "Characters/Ninja/Idle/Ninja_Idle_0", -1.4, -3.85);
    Place(cr, set, d + "Car", 0.6, -4.2);
    return c.Take();
}

}  // namespace art
