// Scenery standing on the field: rocks, bushes, a stump, a crate, a barrel, a tyre, a wreck, the
// power pole and the start-field car.
#include <cmath>
#include <string>

#include "tools/art/painters.h"
#include "tools/art/rig.h"

namespace art {
namespace {

// Paints each piece of scenery onto its own canvas and hands the finished surfaces to an ArtSet.
// Every painter builds its object from the ground shadow up, using coordinates around an origin
// with y pointing down, and returns the surface it took from the canvas. PaintScenery runs them,
// most of them through a table that pairs a sprite name with a description and a painter. The
// power pole differs from the rest: it sets its own origin near the bottom of its canvas, and its
// pivot fraction must agree with that.
constexpr double kPpu = kFigurePixelsPerUnit;
constexpr double S = kFigureScale;

// Kind 0 is the broad boulder, and any other value gives the tall rock. The outline is kept in a
// list because it is traced twice, first to be filled and inked and then to clip the light and
// shade.
Surface Rock(int kind) {
    CentredCanvas p(160, 120);
    cairo_t* cr = p.cr();
    Shadow(cr, 2, 12, 26, 6);
    std::vector<Vec> outline =
        kind == 0 ? std::vector<Vec>{{-22, 10}, {-20, -4}, {-8, -14}, {8, -13}, {20, -3}, {23, 10}}
                  : std::vector<Vec>{{-16, 11}, {-17, 0}, {-6, -18}, {6, -20}, {14, -6}, {18, 11}};
    Blob(cr, outline);
    FillInk(cr, kind == 0 ? Hex(0x8d8496) : Hex(0x9a8c82));
    cairo_save(cr);
    Blob(cr, outline);
    cairo_clip(cr);
    Ellipse(cr, -6, -8, 14, 8);  // sunlit top
    SetColor(cr, Alpha(Hex(0xffe0c0), 0.35));
    cairo_fill(cr);
    // The shade reaches down to y = 20, well below the rock's foot at about 10, and the clip cuts
    // it off there.
    Ellipse(cr, 8, 12, 22, 8);
    SetColor(cr, Alpha(kInk, 0.2));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, 2, -10);
    cairo_line_to(cr, 5, -2);
    cairo_line_to(cr, 2, 4);
    SetColor(cr, Alpha(kInk, 0.6));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    return p.canvas.Take();
}

// Stacks six inked balls, and their order makes the shape: the side balls come first, and the last
// two, front and top, lie over them in a lighter green.
Surface Bush(int kind) {
    CentredCanvas p(180, 150);
    cairo_t* cr = p.cr();
    Shadow(cr, 0, 16, 32, 7);
    const Vec balls[6] = {{-18, 6}, {18, 6}, {-8, -6}, {10, -8}, {0, 8}, {0, -16}};
    const double radii[6] = {12, 12, 14, 13, 14, 11};
    Color leaf = kind == 0 ? Hex(0x4f8a3a) : Hex(0x5f7a32);
    for (int i = 0; i < 6; ++i) {
        Circle(cr, balls[i].x, balls[i].y, radii[i]);
        FillInk(cr, i >= 4 ? Lighter(leaf, 0.08) : leaf);
        // The highlight scales with its ball and sits up and to the left. The top ball, at (0,
        // -16) with radius 11, gets one at about (-3, -21), 5.5 wide and 3.1 high to each side.
        // Drawing it inside the loop lets later balls cover it.
        Ellipse(cr, balls[i].x - 3, balls[i].y - radii[i] * 0.45, radii[i] * 0.5, radii[i] * 0.28);
        SetColor(cr, Alpha(Hex(0xd8f0a0), 0.35));
        cairo_fill(cr);
    }
    // Berries wait until all balls are painted, or the later ones would hide some of them.
    if (kind == 1) {
        const Vec berries[5] = {{-12, 2}, {6, -10}, {14, 6}, {-2, 10}, {-6, -14}};
        for (Vec b : berries) {
            Circle(cr, b.x, b.y, 2.6);
            FillInk(cr, Hex(0xe0304a), 1.1);
        }
    }
    return p.canvas.Take();
}

// The bark has a flat top edge at y = -8 from -18 to 18, and the cut face is an ellipse of the
// same width centred on that edge, so it hides the straight line.
Surface Stump() {
    CentredCanvas p(140, 130);
    cairo_t* cr = p.cr();
    Shadow(cr, 2, 16, 26, 6);
    cairo_move_to(cr, -18, -8);  // bark with roots
    cairo_line_to(cr, -19, 10);
    cairo_curve_to(cr, -24, 14, -26, 16, -22, 17);
    cairo_line_to(cr, 22, 17);
    cairo_curve_to(cr, 26, 16, 22, 13, 19, 10);
    cairo_line_to(cr, 18, -8);
    cairo_close_path(cr);
    FillInk(cr, Hex(0x7a5232));
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -10 + i * 9, -4);
        cairo_line_to(cr, -11 + i * 9, 12);
    }
    SetColor(cr, Alpha(kInk, 0.45));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    Ellipse(cr, 0, -8, 18, 7);
    FillInk(cr, Hex(0xd8ad72));
    for (double r : {12.0, 7.0, 3.0}) {
        // The factor 0.39 is close to the cut face's own ratio, 7 / 18, so the rings lie in the
        // same plane: a radius of 12 gets a height of 4.68.
        Ellipse(cr, 0, -8, r, r * 0.39);
        SetColor(cr, Alpha(Hex(0x8a5a32), 0.7));
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
    return p.canvas.Take();
}

// Three faces share their corners, so moving one means moving its neighbours: (20, -14) belongs to
// all of them, and the side's lower edge rises from (20, 18) to (26, 8) by the same step as its
// upper one.
Surface Crate() {
    CentredCanvas p(150, 150);
    cairo_t* cr = p.cr();
    Shadow(cr, 3, 18, 28, 6);
    const Color wood = Hex(0xc88a48);
    Polygon(cr, {{-20, -14}, {20, -14}, {20, 18}, {-20, 18}});  // front
    FillInk(cr, wood);
    Polygon(cr, {{-20, -14}, {-12, -24}, {26, -24}, {20, -14}});  // top, seen from above
    FillInk(cr, Lighter(wood, 0.2));
    Polygon(cr, {{20, -14}, {26, -24}, {26, 8}, {20, 18}});  // side
    FillInk(cr, Darker(wood, 0.2));
    InkStroke(cr, {{-17, -11}, {17, 15}}, 4, Darker(wood, 0.12), 1.2);
    InkStroke(cr, {{-17, 15}, {17, -11}}, 4, Darker(wood, 0.12), 1.2);
    // Traces the front face once more, since the braces and the neighbouring faces have been
    // painted over parts of its ink line.
    RoundRect(cr, -20, -14, 40, 32, 0);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
    return p.canvas.Take();
}

// Layers shading and hoops over the body before the lid goes on. The lid is centred on the body's
// top edge, so its lower half covers the straight upper ends of the shading strips.
Surface Barrel() {
    CentredCanvas p(120, 150);
    cairo_t* cr = p.cr();
    Shadow(cr, 3, 20, 20, 5);
    const Color steel = Hex(0xc8452c);
    cairo_move_to(cr, -15, -16);
    cairo_line_to(cr, -15, 18);
    cairo_curve_to(cr, -15, 23, 15, 23, 15, 18);
    cairo_line_to(cr, 15, -16);
    cairo_close_path(cr);
    FillInk(cr, steel);
    cairo_rectangle(cr, -15, -16, 6, 36);
    SetColor(cr, Alpha(Hex(0xffffff), 0.18));
    cairo_fill(cr);
    cairo_rectangle(cr, 8, -16, 7, 37);
    SetColor(cr, Alpha(kInk, 0.2));
    cairo_fill(cr);
    for (double y : {-4.0, 8.0})
        InkStroke(cr, {{-15, y}, {15, y}}, 2.2, Darker(steel, 0.2), 1.0);
    Ellipse(cr, 0, -16, 15, 5.5);
    FillInk(cr, Darker(steel, 0.12));
    Circle(cr, 6, -16, 2);
    SetColor(cr, kInk);
    cairo_fill(cr);
    // The mark spans -6 to 6 and crosses the upper hoop at -4, so it has to come after the hoops.
    Polygon(cr, {{-5, 0}, {0, -6}, {5, 0}, {0, 6}});  // hazard mark
    FillInk(cr, Hex(0xffd23a), 1.1);
    return p.canvas.Take();
}

Surface Tire() {
    CentredCanvas p(130, 100);
    cairo_t* cr = p.cr();
    Shadow(cr, 2, 6, 24, 7);
    // Even-odd filling turns the two ellipses into a ring, because the inner one is counted twice
    // and stays open. The rule is set directly on the context without a save, so it is switched
    // back by hand afterwards.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Ellipse(cr, 0, 2, 22, 11);
    Ellipse(cr, 0, 1, 10, 4.5);
    FillInk(cr, Hex(0x34303a));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Ellipse(cr, 0, 5, 22, 11);  // tread face below
    cairo_save(cr);
    cairo_clip(cr);
    cairo_restore(cr);
    for (int i = 0; i < 10; ++i) {
        // Spreads ten tread marks from 18 to 162 degrees in steps of 16. The sine is positive
        // throughout, which keeps them on the lower half, facing the viewer. The first runs from
        // about (17.1, 4.6) to (20, 5.2).
        double a = M_PI * (0.1 + 0.8 * i / 9);
        cairo_move_to(cr, 18 * std::cos(a), 2 + 8.5 * std::sin(a));
        cairo_line_to(cr, 21 * std::cos(a), 2 + 10.5 * std::sin(a));
    }
    SetColor(cr, Hex(0x5a5460));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    return p.canvas.Take();
}

// All parts are fractions of the radius, so one routine serves both the wreck and the car. A
// radius of 17 gives a hub of 8.5 and a centre dot of about 3.1.
void Wheel(cairo_t* cr, double x, double y, double r) {
    Circle(cr, x, y, r);
    FillInk(cr, Hex(0x2a2630));
    Circle(cr, x, y, r * 0.5);
    FillInk(cr, Hex(0xb8b4c0), 1.5);
    Circle(cr, x, y, r * 0.18);
    SetColor(cr, kInk);
    cairo_fill(cr);
}

// Body, windows, rust and wheels are painted in that order, so the wheels overlap the lower edge
// of the body.
Surface Wreck() {
    CentredCanvas p(300, 170);
    cairo_t* cr = p.cr();
    Shadow(cr, 0, 22, 66, 10);
    const Color rust = Hex(0x9a5a3a);
    Blob(cr,
         {{-60, 12}, {-60, -6}, {-40, -12}, {-26, -30}, {16, -31}, {34, -12}, {58, -8}, {60, 12}});
    FillInk(cr, rust);
    Polygon(cr, {{-22, -26}, {-4, -26}, {-4, -13}, {-34, -13}});
    FillInk(cr, Hex(0x4a5060));
    Polygon(cr, {{2, -26}, {14, -26}, {28, -13}, {2, -13}});
    FillInk(cr, Hex(0x4a5060));
    Polygon(cr, {{6, -24}, {12, -18}, {8, -15}, {14, -14}});  // crack
    SetColor(cr, Alpha(Hex(0xffffff), 0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {  // rust holes
        // Alternates two sizes and heights so the patches look less regular: the first is at (-40,
        // 0) and 4 wide to each side, the second at (-16, 4) and 5 wide.
        Ellipse(cr, -40 + i * 24, 0 + (i % 2) * 4, 4 + i % 2, 3);
        SetColor(cr, Hex(0x5a2e1e));
        cairo_fill(cr);
    }
    Wheel(cr, -36, 14, 10);
    // Its lowest point is 20 + 4 = 24, the same as the round wheel's 14 + 10, so both stand on one
    // ground line.
    Ellipse(cr, 38, 20, 12, 4);  // a flat tyre
    FillInk(cr, Hex(0x2a2630));
    return p.canvas.Take();
}

// Uses a plain Canvas so that the origin can sit at the pole's foot, with almost the whole height
// above it for the pole.
Surface PowerPole() {
    Canvas c(160, 460);
    cairo_t* cr = c.cr();
    // The shift comes before the scale and is therefore in pixels: the origin lies 20 pixels above
    // the bottom edge of 460. Anything higher than 440 / S units would leave the canvas.
    cairo_translate(cr, 80, 440);
    cairo_scale(cr, S, S);
    Shadow(cr, 4, 0, 14, 4.5);
    const Color wood = Hex(0x6e4a30);
    Polygon(cr, {{-4, 2}, {-3, -218}, {3, -218}, {4, 2}});
    FillInk(cr, wood);
    cairo_rectangle(cr, 1, -216, 2, 216);
    SetColor(cr, Alpha(kInk, 0.25));
    cairo_fill(cr);
    RoundRect(cr, -34, -206, 68, 6, 2);  // cross arm
    FillInk(cr, Darker(wood, 0.1));
    RoundRect(cr, -26, -186, 52, 5, 2);
    FillInk(cr, Darker(wood, 0.1));
    for (double x : {-30.0, -14.0, 14.0, 30.0}) {
        // The insulators reach one unit into the cross arm, from -214 down to -205 against its top
        // at -206, so no gap shows. The lower row repeats this on the second arm.
        RoundRect(cr, x - 2.5, -214, 5, 9, 2);
        FillInk(cr, Hex(0x8ad0e0), 1.4);
    }
    for (double x : {-22.0, 22.0}) {
        RoundRect(cr, x - 2.5, -194, 5, 9, 2);
        FillInk(cr, Hex(0x8ad0e0), 1.4);
    }
    RoundRect(cr, -9, -150, 18, 14, 3);  // transformer box
    FillInk(cr, Hex(0x8a8f9a));
    // Snapped wires hanging from the arm.
    cairo_move_to(cr, -30, -212);
    // Each wire starts within an outer insulator at x = -30 or 30. The two hang to different
    // lengths and are stroked together as one path.
    cairo_curve_to(cr, -36, -190, -40, -170, -34, -150);
    cairo_move_to(cr, 30, -212);
    cairo_curve_to(cr, 38, -195, 40, -182, 36, -166);
    SetColor(cr, Hex(0x1c1418));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    return c.Take();
}

// The body outline is written out twice, once for the fill and once for the clip, and both lists
// must stay the same or the lower band and stripe will not fit the body.
Surface Car() {
    CentredCanvas p(460, 250);
    cairo_t* cr = p.cr();
    cairo_translate(cr, 0, 10);
    Shadow(cr, 0, 28, 110, 14, 0.3);
    const Color paint = Hex(0xff9a1f), dark = Hex(0xd86a10);
    // Pick-up truck facing right: cab at the front, load bed at the back.
    Blob(cr, {{-106, 20},
              {-108, -8},
              {-100, -14},
              {-20, -16},
              {-12, -44},
              {40, -46},
              {64, -18},
              {104, -12},
              {110, 4},
              {106, 22}});
    FillInk(cr, paint);
    cairo_save(cr);
    Blob(cr, {{-106, 20},
              {-108, -8},
              {-100, -14},
              {-20, -16},
              {-12, -44},
              {40, -46},
              {64, -18},
              {104, -12},
              {110, 4},
              {106, 22}});
    cairo_clip(cr);
    // The band runs down to y = 38, past the sill, and out beyond both bumpers; the clip trims it
    // to the truck's outline.
    cairo_rectangle(cr, -120, 8, 240, 30);
    SetColor(cr, dark);
    cairo_fill(cr);
    cairo_rectangle(cr, -120, -8, 240, 4);  // racing stripe
    SetColor(cr, Hex(0xffffff));
    cairo_fill(cr);
    cairo_restore(cr);
    Polygon(cr, {{-8, -40}, {36, -41}, {56, -19}, {-8, -18}});  // window
    FillInk(cr, Hex(0x7ac8e8));
    Polygon(cr, {{4, -38}, {14, -38}, {2, -20}, {-6, -20}});
    SetColor(cr, Alpha(Hex(0xffffff), 0.6));
    cairo_fill(cr);
    // A post in the body colour, painted over the glass and its glare, splits the window in two.
    InkStroke(cr, {{20, -40}, {20, -18}}, 2.5, paint, 1.2);
    Polygon(cr,
            {{-100, -14}, {-96, -20}, {-24, -20}, {-20, -16}});  // the bed's rim, seen from above
    FillInk(cr, Lighter(paint, 0.25), 1.6);
    RoundRect(cr, -4, -8, 12, 3, 1.5);  // door handle
    FillInk(cr, Hex(0xe8e0d8), 1.2);
    RoundRect(cr, 96, -10, 10, 7, 3);  // headlight
    FillInk(cr, Hex(0xfff4b0), 1.4);
    RoundRect(cr, -110, -8, 6, 8, 2);  // tail light
    FillInk(cr, Hex(0xe8283a), 1.4);
    RoundRect(cr, 98, 12, 16, 8, 3);  // bumper
    FillInk(cr, Hex(0xc8c8d0), 1.6);
    RoundRect(cr, -114, 10, 14, 8, 3);
    FillInk(cr, Hex(0xc8c8d0), 1.6);
    // The wheels go on last, covering the sill from y = 3 down to 37, so no wheel arches have to
    // be cut into the body.
    Wheel(cr, -66, 20, 17);
    Wheel(cr, 66, 20, 17);
    return p.canvas.Take();
}

}  // namespace

// Adds every sprite under its path and then describes it under that same path, so the two strings
// have to match. The folder's settings are given separately: 0.5, 0.5 puts the decor pivots in the
// middle.
void PaintScenery(ArtSet& set) {
    const std::string decor = "Sprites/Field/Decor/";
    set.SetFolder("Sprites/Field/Decor", {kPpu, 0.5, 0.5});
    // The painters are plain function pointers. Rock and Bush take a kind, so they are wrapped in
    // lambdas without captures, which convert to that type. A new decoration needs only its
    // painter and one row here.
    const struct {
        const char* name;
        const char* what;
        Surface (*paint)();
    } items[] = {
        {"Rock_0", "grey boulder", [] { return Rock(0); }},
        {"Rock_1", "tall rock", [] { return Rock(1); }},
        {"Bush_0", "round bush", [] { return Bush(0); }},
        {"Bush_1", "berry bush", [] { return Bush(1); }},
        {"Stump", "tree stump", Stump},
        {"Crate", "wooden crate", Crate},
        {"Barrel", "rusty oil barrel", Barrel},
        {"Tire", "old tyre", Tire},
        {"Wreck", "rusted car wreck", Wreck},
    };
    for (const auto& item : items) {
        set.AddTrimmed(decor + item.name, item.paint());
        set.Describe(decor + item.name, std::string("decoration: ") + item.what);
    }
    // The pole stands on its foot: its pivot is the base, not the middle.
    set.Add("Sprites/Field/Pole/PowerPole", PowerPole());
    // The 20 and 460 repeat the origin and canvas height used in PowerPole, so a change there has
    // to be made here too. The fraction, about 0.043, is measured up from the bottom edge.
    set.SetFolder("Sprites/Field/Pole", {kPpu, 0.5, 20.0 / 460.0});
    set.Describe("Sprites/Field/Pole/PowerPole", "power pole, pivot at its foot");
    set.AddTrimmed("Sprites/Field/Car", Car());
    set.Describe("Sprites/Field/Car", "the pick-up truck on the start field");
}

}  // namespace art
