// Interface icons: white glyphs with the ink outline, 128 canvas units square, drawn over the
// generic button backgrounds.
#include <cmath>
#include <string>
#include <vector>

#include "tools/art/fx.h"
#include "tools/art/painters.h"

namespace art {
namespace {

using IconFn = void (*)(cairo_t*);

// Moves the origin to the centre and scales by size / 128, so a painter draws in a square from -64
// to 64 whatever the pixel size. The scale applies to line widths too: at size 96 the factor is
// 0.75, and an outline of 7 becomes 5.25 pixels.
Surface Icon(IconFn draw, int size = 128) {
    Canvas c(size, size);
    cairo_translate(c.cr(), size / 2.0, size / 2.0);
    cairo_scale(c.cr(), size / 128.0, size / 128.0);
    draw(c.cr());
    return c.Take();
}

const Color kGlyph = Hex(0xffffff);

void PlayIcon(cairo_t* cr) {
    Polygon(cr, {{-26, -38}, {40, 0}, {-26, 38}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    FillInk(cr, kGlyph, 8);
}

void ShopIcon(cairo_t* cr) {  // a shopping cart
    // The handle and lower rail go first, so that the basket painted next covers the part of the
    // stroke that runs behind it.
    InkStroke(cr, {{-50, -36}, {-36, -36}, {-22, 20}, {36, 20}}, 9, kGlyph, 4);
    Polygon(cr, {{-32, -22}, {48, -22}, {40, 8}, {-24, 8}});
    FillInk(cr, kGlyph, 7);
    Circle(cr, -14, 36, 9);
    FillInk(cr, kGlyph, 6);
    Circle(cr, 28, 36, 9);
    FillInk(cr, kGlyph, 6);
}

void SettingsIcon(cairo_t* cr) {  // a gear
    std::vector<Vec> pts;
    // The 32 points lie 11.25 degrees apart and take their radius in pairs: i = 0 and 1 at 48, 2
    // and 3 at 36, and so on. Each pair makes a flat top or a flat gap, which gives eight teeth.
    // The half step centres the pattern between points.
    for (int i = 0; i < 32; ++i) {
        double a = 2 * M_PI * (i + 0.5) / 32;
        double r = (i / 2) % 2 == 0 ? 48 : 36;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // The outline and the hub circle run in the same direction, so the winding rule would fill the
    // hub. Even-odd leaves it clear, while the stroke in FillInk still inks both edges.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Polygon(cr, pts);
    Circle(cr, 0, 0, 15);
    FillInk(cr, kGlyph, 7);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void VideoIcon(cairo_t* cr) {  // a film camera: the mark of a rewarded advertisement
    RoundRect(cr, -50, -30, 70, 60, 12);
    FillInk(cr, kGlyph, 7);
    Polygon(cr, {{24, -8}, {50, -26}, {50, 26}, {24, 8}});
    FillInk(cr, kGlyph, 7);
    // A plain fill without ink, so the play mark reads as printed on the camera body.
    Polygon(cr, {{-26, -14}, {0, 0}, {-26, 14}});
    SetColor(cr, Hex(0xff5a3a));
    cairo_fill(cr);
}

void ContinueIcon(cairo_t* cr) {  // a turning arrow: play on from here
    cairo_new_path(cr);
    // Sweeps 240 degrees, clockwise on screen because y points down. The path is built twice since
    // each stroke consumes it; white at 13 over ink at 26 leaves 6.5 units of ink on each side.
    cairo_arc(cr, 0, 4, 34, Rad(-200), Rad(40));
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 4, 34, Rad(-200), Rad(40));
    SetColor(cr, kGlyph);
    cairo_set_line_width(cr, 13);
    cairo_stroke(cr);
    // The end point of the arc at 40 degrees, about (26, 26). The arrowhead is placed from it, so
    // a change of the arc's centre, radius or end angle must be repeated here.
    Vec tip = {34 * std::cos(Rad(40)), 4 + 34 * std::sin(Rad(40))};
    Polygon(cr, {{tip.x - 22, tip.y - 4}, {tip.x + 20, tip.y - 14}, {tip.x + 6, tip.y + 26}});
    FillInk(cr, kGlyph, 7);
}

void ClaimIcon(cairo_t* cr) {  // a gift box
    RoundRect(cr, -42, -10, 84, 52, 6);
    FillInk(cr, Hex(0xff4a6a), 7);
    RoundRect(cr, -48, -28, 96, 22, 6);
    FillInk(cr, Hex(0xff6a86), 7);
    // The band runs from -28 to 42, exactly from the top of the lid to the bottom of the box, and
    // is painted after both to cross them.
    cairo_rectangle(cr, -8, -28, 16, 70);
    FillInk(cr, Hex(0xffd23a), 5);
    Ellipse(cr, -16, -38, 16, 10);
    FillInk(cr, Hex(0xffd23a), 5);
    Ellipse(cr, 16, -38, 16, 10);
    FillInk(cr, Hex(0xffd23a), 5);
}

void CloseIcon(cairo_t* cr) {
    InkStroke(cr, {{-30, -30}, {30, 30}}, 18, kGlyph, 5);
    InkStroke(cr, {{30, -30}, {-30, 30}}, 18, kGlyph, 5);
}

void PauseIcon(cairo_t* cr) {
    RoundRect(cr, -30, -36, 22, 72, 6);
    FillInk(cr, kGlyph, 7);
    RoundRect(cr, 8, -36, 22, 72, 6);
    FillInk(cr, kGlyph, 7);
}

// Shared by both sound icons and kept to the left half, so the toggle changes only what stands to
// the right of the cone.
void Speaker(cairo_t* cr) {
    Polygon(cr, {{-46, -16}, {-26, -16}, {2, -40}, {2, 40}, {-26, 16}, {-46, 16}});
    FillInk(cr, kGlyph, 7);
}

void SoundOnIcon(cairo_t* cr) {
    Speaker(cr);
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        // The radii are 18 and 36. With ink 17 wide, the inner wave ends at 26.5 and the outer one
        // begins at 27.5, so a wider stroke would make them merge.
        cairo_arc(cr, 4, 0, 18 + i * 18, Rad(-50), Rad(50));
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 17);
        cairo_stroke(cr);
        cairo_arc(cr, 4, 0, 18 + i * 18, Rad(-50), Rad(50));
        SetColor(cr, kGlyph);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
}

void SoundOffIcon(cairo_t* cr) {
    Speaker(cr);
    InkStroke(cr, {{18, -20}, {50, 20}}, 11, Hex(0xff4a4a), 4);
    InkStroke(cr, {{50, -20}, {18, 20}}, 11, Hex(0xff4a4a), 4);
}

void CoinIcon(cairo_t* cr) {
    // The darker disc, shifted by 4, shows as the coin's edge. It reaches 4 + 52 + 3.5 = 59.5
    // units, still inside the 64 available.
    Circle(cr, 4, 4, 52);
    FillInk(cr, Hex(0xd88a10), 7);
    Circle(cr, 0, 0, 52);
    FillInk(cr, Hex(0xffc42a), 7);
    Circle(cr, 0, 0, 36);
    SetColor(cr, Hex(0xd88a10));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    Star(cr, 0, 2, 24, 10, 5, 0);
    FillInk(cr, Hex(0xfff08a), 4);
    Ellipse(cr, -20, -26, 11, 7);
    SetColor(cr, Alpha(Hex(0xffffff), 0.7));
    cairo_fill(cr);
}

}  // namespace

void PaintIcons(ArtSet& set) {
    set.SetFolder("Sprites/UI/Icons", {1, 0.5, 0.5});
    const std::string i = "Sprites/UI/Icons/";
    set.Add(i + "Icon_Play", Icon(PlayIcon));
    set.Add(i + "Icon_Shop", Icon(ShopIcon));
    set.Add(i + "Icon_Settings", Icon(SettingsIcon));
    set.Add(i + "Icon_Continue", Icon(ContinueIcon));
    set.Add(i + "Icon_Claim", Icon(ClaimIcon));
    set.Add(i + "Icon_Video", Icon(VideoIcon));
    set.Add(i + "Icon_Close", Icon(CloseIcon));
    set.Add(i + "Icon_Pause", Icon(PauseIcon));
    set.Add(i + "Icon_Coin", Icon(CoinIcon, 96));
    set.Add(i + "Sound_On", Icon(SoundOnIcon));
    set.Add(i + "Sound_Off", Icon(SoundOffIcon));
    // These paths repeat in full the names passed to Add above, so renaming an icon means changing
    // both places.
    const char* notes[][2] = {
        {"Sprites/UI/Icons/Icon_Play", "icon: play"},
        {"Sprites/UI/Icons/Icon_Shop", "icon: shop"},
        {"Sprites/UI/Icons/Icon_Settings", "icon: settings"},
        {"Sprites/UI/Icons/Icon_Continue", "icon: continue"},
        {"Sprites/UI/Icons/Icon_Claim", "icon: claim the reward"},
        {"Sprites/UI/Icons/Icon_Video", "icon: watch an advertisement"},
        {"Sprites/UI/Icons/Icon_Close", "icon: close"},
        {"Sprites/UI/Icons/Icon_Pause", "icon: pause"},
        {"Sprites/UI/Icons/Icon_Coin", "coin icon (counter, prices)"},
        {"Sprites/UI/Icons/Sound_On", "sound toggle: on"},
        {"Sprites/UI/Icons/Sound_Off", "sound toggle: off"},
    };
    for (auto& n : notes)
        set.Describe(n[0], n[1]);
}

}  // namespace art
