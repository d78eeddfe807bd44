// Things the player finds: coins and their sparkle, the help box at a stray's spot, the arrow
// that points to a stray out of sight, and the tutorial hand of the main menu.
#include <cmath>
#include <string>

#include "tools/art/fx.h"
#include "tools/art/painters.h"
#include "tools/art/rig.h"

namespace art {
namespace {

// PaintPickups passes this scale for both folders and animations, so coins, markers and figures
// share one ratio of pixels to world unit.
constexpr double kPpu = kFigurePixelsPerUnit;
constexpr Color kGold = Hex(0xffc42a), kGoldDark = Hex(0xd88a10), kGoldLight = Hex(0xfff08a);

// A coin of radius r turned by `angle` degrees about its vertical axis (0 faces the camera).
void DrawCoin(cairo_t* cr, double r, double angle) {
    // The cosine gives the apparent width of the face and the sine how far the rim shows. The
    // floor of 0.08 keeps a coin seen edge on from vanishing: with r = 38 at 90 degrees, wx is
    // 3.04 and the rim is shifted by 8.36.
    const double c = std::cos(Rad(angle));
    const double wx = std::max(std::abs(c), 0.08) * r;
    const double edge = std::sin(Rad(angle)) * r * 0.22;  // the rim shows when it turns
    // The dark rim goes first so that the face drawn over it leaves only a sliver uncovered on the
    // side the coin turns from.
    Ellipse(cr, edge, 0, wx, r);
    FillInk(cr, kGoldDark, r * 0.09);
    Ellipse(cr, 0, 0, wx, r);
    FillInk(cr, kGold, r * 0.09);
    // Near edge on there is no room for the ring and star. The test also keeps the horizontal
    // scale below away from zero, which cairo rejects as an invalid matrix.
    if (std::abs(c) > 0.25) {
        cairo_save(cr);
        // Scaling by the absolute cosine squeezes ring and star with the face, and the star is not
        // mirrored past 90 degrees.
        cairo_scale(cr, std::abs(c), 1);
        Circle(cr, 0, 0, r * 0.72);
        SetColor(cr, kGoldDark);
        cairo_set_line_width(cr, r * 0.07);
        cairo_stroke(cr);
        Star(cr, 0, r * 0.04, r * 0.46, r * 0.2, 5, 0);
        FillInk(cr, kGoldLight, r * 0.06);
        cairo_restore(cr);
    }
    // The highlight is sized from wx, so it narrows with the face, but it sits outside the scaled
    // block and is drawn at every angle.
    Ellipse(cr, -wx * 0.38, -r * 0.45, wx * 0.22, r * 0.18);
    SetColor(cr, Alpha(Hex(0xffffff), 0.75));
    cairo_fill(cr);
}

// The radius of 38 leaves about 6 pixels around the coin for ink. PaintPickups repeats the centre
// (44, 44) as the spin's anchor, so the two must change together.
Surface Coin(double angle) {
    Canvas c(88, 88);
    cairo_translate(c.cr(), 44, 44);
    DrawCoin(c.cr(), 38, angle);
    return c.Take();
}

// Steps of 22.5 degrees run from 0 to 157.5. The frame at 180 is left out because it would look
// like the first one and make the loop hesitate. Only frame 4, at 90 degrees, loses its star.
std::vector<Surface> CoinSpin() {
    std::vector<Surface> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(Coin(i * 180.0 / 8));
    return out;
}

std::vector<Surface> Sparkle() {
    std::vector<Surface> out;
    for (int i = 0; i < 6; ++i) {
        // Sampling the middle of each sixth gives t from 1/12 to 11/12, so no frame is wasted on
        // an invisible end state.
        double t = (i + 0.5) / 6;
        Canvas c(160, 160);
        cairo_t* cr = c.cr();
        cairo_translate(cr, 80, 80);
        // Full strength holds for the first three frames, then fades to about 0.85, 0.55 and 0.25.
        double alpha = t < 0.5 ? 1 : 1 - (t - 0.5) * 1.8;
        // The ring widens while its line thins. In the last frame its radius is about 66, inside
        // the half canvas of 80.
        Circle(cr, 0, 0, 20 + 50 * t);
        SetColor(cr, Alpha(kGoldLight, alpha * 0.9));
        cairo_set_line_width(cr, 7 * (1 - t) + 1);
        cairo_stroke(cr);
        for (int k = 0; k < 6; ++k) {
            // Six stars stand 60 degrees apart, and the whole set turns 15 degrees a frame while
            // moving outwards. Odd ones are smaller and white.
            double a = Rad(k * 60 + 15 * i), d = 16 + 54 * t;
            double size = (k % 2 ? 9 : 13) * (1 - 0.6 * t);
            Star(cr, d * std::cos(a), d * std::sin(a), size, size * 0.3, 4, 0);
            SetColor(cr, Alpha(k % 2 ? Hex(0xffffff) : kGoldLight, alpha));
            cairo_fill(cr);
        }
        out.push_back(c.Take());
    }
    return out;
}

// Centres the inked box of the text on (x, y), not its baseline or advance width.
void Lettering(cairo_t* cr, const char* text, double size, double x, double y, Color fill,
               double line) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // The bearings run from the text origin to the corner of the ink, so subtracting them puts
    // that corner half a box up and left of the target. The font must be chosen before the extents
    // are measured.
    cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, line);
    // The stroke keeps the path for the fill, which then covers its inner half. A line of 7
    // therefore shows as about 3.5 pixels of outline.
    cairo_stroke_preserve(cr);
    SetColor(cr, fill);
    cairo_fill(cr);
}

// The sign on a stray's spot: a folded board on a stake, which pops open into a call for help.
Surface HelpBox(bool open) {
    Canvas c(open ? 240 : 140, 240);
    cairo_t* cr = c.cr();
    // Half the canvas width for either state. The origin is at the top, so both states share the
    // same heights for stake and shadow.
    const double cx = open ? 120 : 70;
    cairo_translate(cr, cx, 0);
    Shadow(cr, 0, 226, 20, 6);
    RoundRect(cr, -4, 120, 8, 108, 3);  // stake
    FillInk(cr, Hex(0x8a5a32), 3);
    if (!open) {
        RoundRect(cr, -46, 70, 92, 70, 14);
        FillInk(cr, Hex(0xffc42a), 4);
        RoundRect(cr, -38, 78, 76, 8, 4);
        SetColor(cr, Alpha(Hex(0xffffff), 0.4));
        cairo_fill(cr);
        Lettering(cr, "?", 54, 0, 106, Hex(0xffffff), 6);
    } else {
        // The tail comes before the bubble, whose lower edge at y = 154 covers the tail's top at
        // 150, so the two read as one shape.
        cairo_move_to(cr, -16, 150);  // bubble tail
        cairo_line_to(cr, 0, 176);
        cairo_line_to(cr, 14, 150);
        FillInk(cr, Hex(0xffffff), 4);
        RoundRect(cr, -110, 20, 220, 134, 30);
        FillInk(cr, Hex(0xffffff), 4);
        RoundRect(cr, -96, 30, 192, 14, 7);
        SetColor(cr, Alpha(Hex(0xffe0e0), 0.8));
        cairo_fill(cr);
        Lettering(cr, "HELP!", 64, 0, 92, Hex(0xf0323a), 7);
    }
    return c.Take();
}

Surface FindingArrow() {
    Canvas c(150, 120);
    cairo_t* cr = c.cr();
    cairo_translate(cr, 75, 60);
    std::vector<Vec> arrow = {{-52, -18}, {6, -18}, {6, -42}, {60, 0}, {6, 42}, {6, 18}, {-52, 18}};
    Polygon(cr, arrow);
    FillInk(cr, Hex(0xffd23a), 6);
    // A pale patch, mostly on the upper half, inset from the outline so the ink stays dark.
    Polygon(cr, {{-44, -11}, {12, -11}, {12, -28}, {46, 0}, {40, 4}, {-44, 4}});
    SetColor(cr, Alpha(Hex(0xffffff), 0.45));
    cairo_fill(cr);
    return c.Take();
}

// A white cartoon glove pointing up; its pivot is the finger tip, which traces the figure eight.
Surface TutorialHand() {
    Canvas c(190, 230);
    cairo_t* cr = c.cr();
    cairo_translate(cr, 75, 24);
    // The tilt turns about the origin, which is at the finger tip, so the tip hardly moves when
    // the angle changes.
    cairo_rotate(cr, Rad(-12));
    const Color glove = Hex(0xffffff), shade = Hex(0xdcd8ea);
    RoundRect(cr, -8, 150, 78, 34, 12);  // cuff
    FillInk(cr, shade, 5);
    Blob(cr,
         {{-14, 78}, {30, 66}, {74, 76}, {80, 120}, {66, 156}, {18, 160}, {-12, 140}, {-20, 104}});
    FillInk(cr, glove, 5);
    for (int i = 0; i < 3; ++i) {  // knuckles of the folded fingers
        Circle(cr, 24 + i * 19, 80 + i * 4, 13);
        FillInk(cr, glove, 4.5);
    }
    // Drawn after the palm and knuckles so that it overlaps their ink. A radius of 13 is half the
    // width of 26, which makes the tip round.
    RoundRect(cr, -12, 0, 26, 100, 13);  // the pointing finger
    FillInk(cr, glove, 5);
    cairo_move_to(cr, -4, 84);
    cairo_line_to(cr, 8, 84);
    SetColor(cr, Alpha(kInk, 0.35));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    InkStroke(cr, {{-6, 126}, {-30, 98}}, 22, glove, 5);  // thumb
    RoundRect(cr, 50, 96, 18, 48, 9);                     // shade on the back of the hand
    SetColor(cr, Alpha(shade, 0.7));
    cairo_fill(cr);
    return c.Take();
}

}  // namespace

void PaintPickups(ArtSet& set) {
    set.SetFolder("Sprites/Pickups", {kPpu, 0.5, 0.5});
    set.Add("Sprites/Pickups/Coin", Coin(0));
    set.AddAnimation("Sprites/Pickups", "CoinSpin", CoinSpin(), kPpu, {44, 44});
    set.AddAnimation("Sprites/Effects", "CoinSparkle", Sparkle(), kPpu, {80, 80});
    set.SetFolder("Sprites/Markers", {kPpu, 0.5, 0.5});
    set.AddTrimmed("Sprites/Markers/HelpBox_Closed", HelpBox(false));
    set.AddTrimmed("Sprites/Markers/HelpBox_Open", HelpBox(true));
    set.AddTrimmed("Sprites/Markers/FindingArrow", FindingArrow());
    set.Add("Sprites/Markers/Hand/TutorialHand", TutorialHand());
    // The pivot is a fraction of the 190 by 230 canvas, with y counted from the bottom. It lies at
    // pixel (76, 26), just inside the finger tip, so a change of size or translation in
    // TutorialHand must be repeated here.
    set.SetFolder("Sprites/Markers/Hand", {kPpu, 76.0 / 190.0, 1.0 - 26.0 / 230.0});
    set.Describe("Sprites/Pickups/Coin", "coin, face on");
    set.Describe("Sprites/Pickups/CoinSpin", "coin turning half a turn (loops)");
    set.Describe("Sprites/Effects/CoinSparkle", "sparkle when a coin is collected");
    set.Describe("Sprites/Markers/HelpBox_Closed", "help box at a stray's spot, closed");
    set.Describe("Sprites/Markers/HelpBox_Open", "help box opened: a call for help");
    set.Describe("Sprites/Markers/FindingArrow", "arrow pointing (+x) to a stray out of sight");
    set.Describe("Sprites/Markers/Hand/TutorialHand", "tutorial hand, pivot at the finger tip");
}

}  // namespace art
