// Interface art, in canvas units (one pixel per unit on a canvas 2048 units high): the title,
// buttons, icons, panels, bars, the shop's backdrop and the advertisement frame.
#include <cmath>
#include <string>

#include "tools/art/fx.h"
#include "tools/art/painters.h"

namespace art {
namespace {

// Used for the rim of the title lettering and for the face of both panels.
constexpr Color kCream = Hex(0xfff4dc);
// Outline width of the buttons and the ribbon. A stroke is centred on its path, so half of it, 3
// units, falls outside the shape and needs room on the canvas.
constexpr double kUiLine = 6;

// Sets a vertical gradient as the source and leaves the painting to the caller. Stops run from 0
// at y0 to 1 at y1, in the user coordinates in force at the call; beyond them cairo continues the
// end colours.
void GradientV(cairo_t* cr, double y0, double y1,
               std::initializer_list<std::pair<double, Color>> stops) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    for (auto [t, c] : stops)
        cairo_pattern_add_color_stop_rgba(g, t, c.r, c.g, c.b, c.a);
    cairo_set_source(cr, g);
    // The context holds its own reference to the pattern, so this drops only the local one.
    cairo_pattern_destroy(g);
}

// ---- title ----

void TextPathCentered(cairo_t* cr, const char* text, double size, double x, double y) {
    // The face is looked up by name, so the lettering depends on this font being installed where
    // the tool runs.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // Centres the inked box of the text, not its advance width. The bearings are the offset from
    // the text origin to that box: with width 100 and x_bearing 4 the origin goes to x - 54, and
    // the ink spans x - 50 to x + 50.
    cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text);
}

// One line of lettering: drop shadow, a cream outer rim, the ink outline, a sunset fill and a
// glossy highlight on the upper half.
void TitleLine(cairo_t* cr, const char* text, double size, double y, Color top, Color bottom) {
    // An estimate of the height of the capitals, used only to place the gradient and the gloss:
    // 162.8 for size 220.
    const double h = size * 0.74;
    cairo_save(cr);
    cairo_translate(cr, 0, 10);
    TextPathCentered(cr, text, size, 0, y);
    SetColor(cr, Alpha(Hex(0x1a0c18), 0.55));
    cairo_set_line_width(cr, 44);
    cairo_stroke(cr);
    cairo_restore(cr);
    TextPathCentered(cr, text, size, 0, y);
    SetColor(cr, kCream);
    cairo_set_line_width(cr, 40);
    cairo_stroke(cr);
    TextPathCentered(cr, text, size, 0, y);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 22);
    cairo_stroke(cr);
    TextPathCentered(cr, text, size, 0, y);
    GradientV(cr, y - h / 2, y + h / 2, {{0, top}, {0.55, Mix(top, bottom, 0.5)}, {1, bottom}});
    cairo_fill(cr);
    // A clip can only be narrowed, so the save and restore around it are what let later drawing
    // leave the letters.
    cairo_save(cr);
    TextPathCentered(cr, text, size, 0, y);
    cairo_clip(cr);
    // Starts 10 units above the estimated top of the letters and stops above their middle. For
    // size 220 it ends about 23 units above y.
    cairo_rectangle(cr, -2000, y - h / 2 - 10, 4000, h * 0.42);
    SetColor(cr, Alpha(Hex(0xffffff), 0.28));
    cairo_fill(cr);
    cairo_restore(cr);
}

Surface Title() {
    const int W = 1040, H = 520;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // Only x is centred; y still counts from the top of the canvas.
    cairo_translate(cr, W / 2.0, 0);
    // A setting sun behind the lettering, cut by dusk stripes.
    cairo_save(cr);
    Circle(cr, 0, 250, 230);
    cairo_clip(cr);
    // The stops span the sun exactly: centre 250 and radius 230 give 20 to 480.
    GradientV(cr, 20, 480, {{0, Hex(0xffe25a)}, {0.5, Hex(0xff8a2a)}, {1, Hex(0xe8365a)}});
    cairo_paint(cr);
    for (int i = 0; i < 5; ++i) {
        // Stripes thicken downwards while their spacing stays 34: the first covers 300 to 308, the
        // last 436 to 456. They are wider than the sun, and the clip trims them to its edge.
        cairo_rectangle(cr, -300, 300 + i * 34, 600, 8 + i * 3);
        SetColor(cr, Hex(0x5a2a5a));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Drawn after the clip is gone, since the clip would cut off the outer half of this outline.
    Circle(cr, 0, 250, 230);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_save(cr);
    // Turns about the top centre, so both lines rise to the right by the same angle and the lower
    // one shifts further sideways.
    cairo_rotate(cr, Rad(-4));
    TitleLine(cr, "DUSK", 220, 165, Hex(0xffe98a), Hex(0xff8a1f));
    TitleLine(cr, "PATROL", 170, 365, Hex(0xff9ab8), Hex(0xd8244a));
    cairo_restore(cr);
    return c.Take();
}

// ---- buttons ----

Surface Button(Color base, int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double r = h * 0.32, lip = h * 0.12, m = kUiLine / 2 + 2;
    RoundRect(cr, m, m + lip, w - 2 * m, h - 2 * m - lip, r);  // the darker lip under the face
    FillInk(cr, Darker(base, 0.35), kUiLine);
    RoundRect(cr, m, m, w - 2 * m, h - 2 * m - lip, r);
    GradientV(cr, m, h - lip, {{0, Lighter(base, 0.25)}, {1, Darker(base, 0.08)}});
    // FillInk takes a flat colour, so the gradient fill and the outline are done by hand here;
    // preserving the path lets the stroke reuse it.
    cairo_fill_preserve(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, kUiLine);
    cairo_stroke(cr);
    // The radius is half the height, which makes the gloss a pill.
    RoundRect(cr, m + r * 0.5, m + 8, w - 2 * m - r, (h - lip) * 0.26, (h - lip) * 0.13);
    SetColor(cr, Alpha(Hex(0xffffff), 0.35));
    cairo_fill(cr);
    return c.Take();
}

Surface RoundButton(Color base, int d) {
    Canvas c(d, d);
    cairo_t* cr = c.cr();
    // The radius is what remains after both margins and the lip, so the lower circle ends exactly
    // at d - m. For d = 170 the lip is 11.9 and r is 74.05.
    const double m = kUiLine / 2 + 2, lip = d * 0.07, r = (d - 2 * m - lip) / 2;
    Circle(cr, d / 2.0, m + r + lip, r);
    FillInk(cr, Darker(base, 0.35), kUiLine);
    Circle(cr, d / 2.0, m + r, r);
    GradientV(cr, m, m + 2 * r, {{0, Lighter(base, 0.25)}, {1, Darker(base, 0.08)}});
    cairo_fill_preserve(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, kUiLine);
    cairo_stroke(cr);
    Ellipse(cr, d / 2.0, m + r * 0.45, r * 0.6, r * 0.25);
    SetColor(cr, Alpha(Hex(0xffffff), 0.35));
    cairo_fill(cr);
    return c.Take();
}

// ---- panels and bars ----

Surface Panel(int w, int h, Color face, Color rim) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double m = 8;
    // The drop shadow has the rim's size but sits 10 lower. The rim gives up those 10 units of
    // height so that both fit on the canvas.
    RoundRect(cr, m, m + 10, w - 2 * m, h - 2 * m - 10, 44);
    SetColor(cr, Alpha(Hex(0x1a0c18), 0.45));
    cairo_fill(cr);
    RoundRect(cr, m, m, w - 2 * m, h - 2 * m - 10, 44);
    FillInk(cr, rim, 8);
    // The 54 is twice the inset of 22 plus the 10 kept for the shadow, so the rim shows 22 units
    // wide on all four sides. At h = 900 the rim ends at 882 and the face at 860.
    RoundRect(cr, m + 22, m + 22, w - 2 * m - 44, h - 2 * m - 54, 28);
    FillInk(cr, face, 5);
    RoundRect(cr, m + 40, m + 34, w - 2 * m - 80, 16, 8);
    SetColor(cr, Alpha(Hex(0xffffff), 0.35));
    cairo_fill(cr);
    return c.Take();
}

Surface Ribbon(int w, int h, Color base) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double t = h * 0.22;
    // Side is -1 for the left tail and 1 for the right. The last corner is moved 24 units towards
    // the middle, which cuts a notch into each end: x = 30 on the left, w - 30 on the right.
    for (int side = -1; side <= 1; side += 2) {  // folded ends
        double x0 = side < 0 ? 6 : w - 6;
        double x1 = side < 0 ? 70 : w - 70;
        // The .0 in these coordinates keeps them double; a plain int expression in the braces
        // would be a narrowing conversion and fail to compile.
        Polygon(cr, {{x0, t + 14},
                     {x1, t + 14},
                     {x1, h - 10.0},
                     {x0, h - 10.0},
                     {x0 + side * -24, (t + h) / 2.0}});
        FillInk(cr, Darker(base, 0.3), kUiLine);
    }
    // Painted after the tails and starting at x = 44, it covers their inner ends, which reach to
    // 70, so they seem to fold behind it.
    RoundRect(cr, 44, 8, w - 88, h - t - 16, 14);
    GradientV(cr, 8, h - t, {{0, Lighter(base, 0.2)}, {1, Darker(base, 0.05)}});
    cairo_fill_preserve(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, kUiLine);
    cairo_stroke(cr);
    RoundRect(cr, 64, 18, w - 128, 14, 7);
    SetColor(cr, Alpha(Hex(0xffffff), 0.35));
    cairo_fill(cr);
    return c.Take();
}

// A bar's frame: a dark trough the fill image sits in (inset `inset` on every side).
Surface BarFrame(int w, int h, double inset) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    RoundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2.0);
    // The outline grows with the bar but is at least 3: a height of 72 gives 5.76, and 28 gives 3.
    // The path lies 3 units in, so above a height of 75 half the outline would no longer fit.
    FillInk(cr, Hex(0x2e2032), std::max(3.0, h * 0.08));
    RoundRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, (h - 2 * inset) / 2.0);
    SetColor(cr, Hex(0x140a14));
    cairo_fill(cr);
    return c.Take();
}

// Has no margin or ink, as the fill covers its whole canvas. Its size must be that of the frame
// less twice the inset.
Surface BarFill(int w, int h, Color top, Color bottom) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    RoundRect(cr, 0, 0, w, h, h / 2.0);
    GradientV(cr, 0, h, {{0, top}, {1, bottom}});
    cairo_fill(cr);
    RoundRect(cr, h * 0.3, h * 0.14, w - h * 0.6, h * 0.26, h * 0.13);
    SetColor(cr, Alpha(Hex(0xffffff), 0.45));
    cairo_fill(cr);
    return c.Take();
}

// The frame of the full-screen advertisement: a thick gold-rimmed border with a tag.
Surface AdFrame() {
    const int W = 1152, H = 2048;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // Both rectangles run in the same direction, so the winding rule would fill the middle too.
    // Even-odd paints only the ring between them, 34 units wide, and keeps the inside transparent.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    RoundRect(cr, 6, 6, W - 12, H - 12, 48);
    RoundRect(cr, 40, 40, W - 80, H - 80, 24);
    FillInk(cr, Hex(0x2e2032), 8);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    RoundRect(cr, 24, 24, W - 48, H - 48, 36);
    SetColor(cr, Hex(0xffc42a));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    RoundRect(cr, 60, 60, 140, 64, 18);  // the "AD" tag
    FillInk(cr, Hex(0xffc42a), 6);
    // The centre of the tag: 60 + 140 / 2 and 60 + 64 / 2.
    TextPathCentered(cr, "AD", 44, 130, 92);
    SetColor(cr, kInk);
    cairo_fill(cr);
    return c.Take();
}

// ---- the shop's backdrop (a world sprite behind the row of skins) ----

Surface ShopBackground() {
    const int W = 1100, H = 640;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    RoundRect(cr, 8, 8, W - 16, H - 16, 60);
    GradientV(cr, 0, H,
              {{0, Alpha(Hex(0x3a2450), 0.92)},
               {0.6, Alpha(Hex(0x6a3050), 0.92)},
               {1, Alpha(Hex(0xa8483a), 0.92)}});
    cairo_fill_preserve(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {  // light beams from above
        // Beams stand 156 apart and are 140 wide at the foot, so they never overlap and their
        // faint tint does not add up.
        double x = 80 + i * 156;
        Polygon(cr, {{x - 18, 16}, {x + 18, 16}, {x + 70, H - 120.0}, {x - 70, H - 120.0}});
        SetColor(cr, Alpha(Hex(0xffd8a0), 0.08));
        cairo_fill(cr);
    }
    Rng rng(8);
    for (int i = 0; i < 40; ++i) {  // stars in the dusk sky
        Circle(cr, rng.Uniform(40, W - 40), rng.Uniform(30, H * 0.5), rng.Uniform(1.5, 3.5));
        SetColor(cr, Alpha(Hex(0xfff0d0), rng.Uniform(0.4, 0.9)));
        cairo_fill(cr);
    }
    // Painted last, with its top at 490, to hide the feet of the beams, which end at 520.
    RoundRect(cr, 30, H - 150, W - 60, 110, 40);  // the stage floor
    FillInk(cr, Hex(0x4a2a3a), 6);
    return c.Take();
}

Surface Pedestal() {
    Canvas c(200, 90);
    cairo_t* cr = c.cr();
    // The lower ellipse is the side of the stand and the upper one, 10 units higher, its top
    // surface.
    Ellipse(cr, 100, 52, 92, 30);
    FillInk(cr, Hex(0x7a4a6a), 6);
    Ellipse(cr, 100, 42, 92, 30);
    FillInk(cr, Hex(0xc88ab0), 6);
    Ellipse(cr, 100, 42, 60, 16);
    SetColor(cr, Alpha(Hex(0xffffff), 0.3));
    cairo_fill(cr);
    return c.Take();
}

}  // namespace

void PaintInterface(ArtSet& set) {
    // The icons folder gets the same settings again in PaintIcons, which PaintAll runs later, so a
    // change here must be made there as well.
    for (const char* f : {"Sprites/UI", "Sprites/UI/Buttons", "Sprites/UI/Icons",
                          "Sprites/UI/Panels", "Sprites/UI/Bars"})
        set.SetFolder(f, {1, 0.5, 0.5});
    set.AddTrimmed("Sprites/UI/Title", Title());
    set.Add("Sprites/UI/AdFrame", AdFrame());

    const std::string b = "Sprites/UI/Buttons/";
    set.Add(b + "Button_Green", Button(Hex(0x4cc84a), 480, 170));
    set.Add(b + "Button_Orange", Button(Hex(0xff9a1f), 480, 170));
    set.Add(b + "Button_Blue", Button(Hex(0x3a9af0), 480, 170));
    set.Add(b + "Button_Red", Button(Hex(0xf0463a), 480, 170));
    set.Add(b + "Button_Grey", Button(Hex(0x9a94a4), 480, 170));
    set.Add(b + "Button_Small", Button(Hex(0x9a94a4), 300, 110));
    set.Add(b + "Button_Round", RoundButton(Hex(0x3a9af0), 170));

    const std::string p = "Sprites/UI/Panels/";
    set.Add(p + "Panel", Panel(720, 900, kCream, Hex(0xff9a1f)));
    set.Add(p + "Popup", Panel(640, 640, kCream, Hex(0x8a4ad8)));
    set.Add(p + "Header", Ribbon(640, 150, Hex(0xf0463a)));

    const std::string bars = "Sprites/UI/Bars/";
    // Each fill is sized to its frame: 820 - 2 * 12 = 796 by 72 - 2 * 12 = 48, and for health 150
    // - 2 * 5 = 140 by 28 - 2 * 5 = 18. Change the frame, inset and fill together, along with the
    // insets quoted in the notes.
    set.Add(bars + "Progress_Frame", BarFrame(820, 72, 12));
    set.Add(bars + "Progress_Fill", BarFill(796, 48, Hex(0xfff06a), Hex(0xff9a1f)));
    set.Add(bars + "Health_Frame", BarFrame(150, 28, 5));
    set.Add(bars + "Health_Fill", BarFill(140, 18, Hex(0xff6a5a), Hex(0xc81a2a)));

    const char* notes[][2] = {
        {"Sprites/UI/Title", "main menu title lettering"},
        {"Sprites/UI/AdFrame", "frame of the full-screen advertisement (clear inside)"},
        {"Sprites/UI/Buttons/Button_Green", "button background: play, claim"},
        {"Sprites/UI/Buttons/Button_Orange", "button background: shop, buy"},
        {"Sprites/UI/Buttons/Button_Blue", "button background: continue, settings"},
        {"Sprites/UI/Buttons/Button_Red", "button background: no thanks, quit"},
        {"Sprites/UI/Buttons/Button_Grey", "button background: disabled"},
        {"Sprites/UI/Buttons/Button_Small", "small button background (no thanks)"},
        {"Sprites/UI/Buttons/Button_Round",
         "round icon button background (settings, sound, pause)"},
        {"Sprites/UI/Panels/Panel", "panel (settings, results)"},
        {"Sprites/UI/Panels/Popup", "reward popup panel"},
        {"Sprites/UI/Panels/Header", "ribbon header of a panel"},
        {"Sprites/UI/Bars/Progress_Frame", "level progress bar frame (fill inset 12)"},
        {"Sprites/UI/Bars/Progress_Fill", "level progress bar fill"},
        {"Sprites/UI/Bars/Health_Frame", "dog zombie health bar frame (fill inset 5)"},
        {"Sprites/UI/Bars/Health_Fill", "dog zombie health bar fill"},
        {"Sprites/Shop/ShopBackground", "shop backdrop behind the row of skins (world sprite)"},
        {"Sprites/Shop/Pedestal", "stand under a skin in the shop (world sprite)"},
    };
    // This also describes the two shop sprites, which are added only after the loop.
    for (auto& n : notes)
        set.Describe(n[0], n[1]);
    // The shop sprites belong to the world and not to the canvas, hence a first value of 200 where
    // the interface folders have 1.
    set.SetFolder("Sprites/Shop", {200, 0.5, 0.5});
    set.Add("Sprites/Shop/ShopBackground", ShopBackground());
    set.Add("Sprites/Shop/Pedestal", Pedestal());
}

}  // namespace art
