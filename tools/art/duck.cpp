// The duck on a small rig of its own (body, neck, bill, wings, webbed feet), and the body
// parts it throws.
#include <cmath>
#include <string>

#include "tools/art/painters.h"
#include "tools/art/rig.h"

namespace art {
namespace {

// DrawDuck and the thrown parts in PaintDuck share these colours, so a severed head or body
// matches the live duck.
constexpr Color kDuckHead = Hex(0x1f8a52), kDuckChest = Hex(0x9a4a2a), kDuckBody = Hex(0xc9c3b4),
                kDuckWing = Hex(0x8d877c), kBill = Hex(0xffa81c);

// Angles are in degrees and y points down, so a negative y lifts the duck. The defaults give a
// level, living duck standing on the ground.
struct DuckPose {
    // The turns nest: turn spins everything but the shadow, tilt adds to it for body, wings and
    // head, and head adds to both. Legs ignore tilt, so a waddling body rocks without dragging its
    // feet along.
    double y = 0, tilt = 0, wing = 0, bill = 0, head = 0, turn = 0;
    // Index 0 is the near leg, index 1 the far one, which is painted first and darker. Neither is
    // read while flying is set.
    Limb legs[2];
    bool flying = false, dead = false;
    double shadow = 1;
};

// The lower angle is relative to the upper one, hence the sum for the shin: {28, -10} puts the
// thigh at 28 degrees and the shin at 18.
void DuckLeg(cairo_t* cr, Vec hip, Limb l, double shade) {
    Vec knee = hip + LimbDir(l.upper) * 7;
    Vec foot = knee + LimbDir(l.upper + l.lower) * 8;
    InkStroke(cr, {hip, knee, foot}, 3, Darker(kBill, shade), 1.6);
    // The foot is built from plain offsets around the ankle, so it stays level however the leg
    // swings.
    Polygon(cr, {{foot.x - 3, foot.y},
                 {foot.x + 8, foot.y - 1},
                 {foot.x + 9, foot.y + 2},
                 {foot.x - 2, foot.y + 2.5}});
    FillInk(cr, Darker(kBill, shade), 1.6);
}

void DuckWing(cairo_t* cr, double angle, bool up) {
    cairo_save(cr);
    // The origin moves to the shoulder before the rotation, so the wing hinges there. The feathers
    // reach backwards, so a positive angle raises them: at 90 the point (-22, 6) lands at (-6,
    // -22), above the shoulder.
    cairo_translate(cr, -2, -6);
    cairo_rotate(cr, Rad(angle));
    Blob(cr, {{-2, -6}, {10, -3}, {6, 5}, {-14, 9}, {-22, 6}, {-16, 0}});
    FillInk(cr, up ? Lighter(kDuckWing, 0.1) : kDuckWing);
    cairo_rectangle(cr, -12, 2, 8, 3);  // the blue band of the wing
    SetColor(cr, Hex(0x3a5ad8));
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawDuck(cairo_t* cr, const DuckPose& p) {
    // Drawn before the body's transform, so hops, flight and the death flip leave the shadow on
    // the ground.
    Shadow(cr, 0, 1, 22 * p.shadow, 5.5);
    cairo_save(cr);
    // The body's origin sits 22 above the ground. The hips hang 8 below it, which leaves 14 units
    // for a leg of 7 + 8.
    cairo_translate(cr, 0, -22 + p.y);
    cairo_rotate(cr, Rad(p.turn));
    if (!p.flying) {
        DuckLeg(cr, {-3, 8}, p.legs[1], 0.2);
        DuckLeg(cr, {3, 8}, p.legs[0], 0);
    } else {
        InkStroke(cr, {{-6, 9}, {-14, 12}}, 3, kBill, 1.6);
    }
    cairo_save(cr);
    cairo_rotate(cr, Rad(p.tilt));
    // The far wing goes behind the body and lags the near one, so the two don't merge into one
    // shape: at 50 degrees it stands at 25.
    DuckWing(cr, p.wing * 0.8 - 15, false);  // far wing
    Blob(cr, {{-22, -6}, {-12, -12}, {6, -13}, {18, -8}, {19, 4}, {8, 12}, {-12, 11}, {-21, 3}});
    FillInk(cr, kDuckBody);
    Blob(cr, {{6, -12}, {17, -8}, {19, 3}, {12, 9}, {6, 0}});  // chest
    FillInk(cr, kDuckChest, 1.6);
    Polygon(cr, {{-21, -4}, {-30, -12}, {-27, -2}});  // tail
    FillInk(cr, Hex(0x2a2a30), 1.6);
    cairo_save(cr);
    cairo_translate(cr, 14, -12);
    cairo_rotate(cr, Rad(p.head));
    InkStroke(cr, {{0, 0}, {2, -12}}, 8, kDuckHead, 2);
    cairo_rectangle(cr, -3.5, -4, 9, 2.6);  // white neck ring
    SetColor(cr, Hex(0xffffff));
    cairo_fill(cr);
    Circle(cr, 3, -18, 10);
    FillInk(cr, kDuckHead);
    // Bill: upper and lower halves part when it quacks.
    cairo_save(cr);
    cairo_translate(cr, 10, -16);
    // A positive angle swings the lower half down. The restore that follows keeps the upper half
    // fixed to the head.
    cairo_rotate(cr, Rad(p.bill));
    Blob(cr, {{0, 0}, {12, 1}, {13, 3}, {1, 3.5}});
    FillInk(cr, Darker(kBill, 0.1), 1.6);
    cairo_restore(cr);
    Blob(cr, {{10, -21}, {22, -18}, {23, -15}, {10, -15}});
    FillInk(cr, kBill, 1.6);
    if (p.dead) {
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 1.6);
        cairo_move_to(cr, 3, -24);
        cairo_line_to(cr, 8, -19);
        cairo_move_to(cr, 8, -24);
        cairo_line_to(cr, 3, -19);
        cairo_stroke(cr);
    } else {
        Circle(cr, 6, -21, 2.8);
        FillInk(cr, Hex(0xffe45a), 1.1);
        Circle(cr, 6.6, -21, 1.2);
        SetColor(cr, Hex(0xd0101a));
        cairo_fill(cr);
        cairo_move_to(cr, 1.5, -26);  // an angry brow
        cairo_line_to(cr, 10, -23);
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The near wing comes last to cover the body. Its lighter shade starts above 20 degrees, so in
    // DuckClose the first four frames have it and the last two, at about 8 degrees, do not.
    DuckWing(cr, p.wing, p.wing > 20);
    cairo_restore(cr);
    cairo_restore(cr);
}

std::vector<Surface> Frames(const std::vector<DuckPose>& poses) {
    std::vector<Surface> out;
    for (const DuckPose& p : poses) {
        Canvas c(kFigureW, kFigureH);
        // The translation comes before the scale because the anchor is in pixels. The same anchor
        // goes to AddAnimation, so the duck's ground point and the sprite's anchor must change
        // together.
        cairo_translate(c.cr(), kFigureAnchor.x, kFigureAnchor.y);
        cairo_scale(c.cr(), kFigureScale, kFigureScale);
        DrawDuck(c.cr(), p);
        out.push_back(c.Take());
    }
    return out;
}

std::vector<DuckPose> DuckWalk() {
    std::vector<DuckPose> out;
    for (int i = 0; i < 6; ++i) {
        // Dividing by the frame count leaves out the pose at a full turn, which would repeat frame
        // 0 and make the loop stutter.
        double ph = 2 * M_PI * i / 6, s = std::sin(ph);
        DuckPose p;
        p.tilt = 6 * s;
        p.legs[0] = {28 * s, -10};
        p.legs[1] = {-28 * s, -10};
        // The body is highest as the legs pass each other and sinks as they spread: -2 in frame 0,
        // -1 in frame 1.
        p.y = -2 * std::abs(std::cos(ph));
        p.head = -4 * s;
        p.wing = 4 * s;
        out.push_back(p);
    }
    return out;
}

// Close to its prey: wings half up, quacking, hopping mad.
std::vector<DuckPose> DuckClose() {
    std::vector<DuckPose> out;
    for (int i = 0; i < 6; ++i) {
        double ph = 2 * M_PI * i / 6, s = std::sin(ph);
        DuckPose p;
        p.tilt = -8 + 4 * s;
        p.wing = 30 + 25 * s;
        p.bill = i % 2 == 0 ? 24 : 4;
        // Clamping the sine gives a hop followed by a rest: frames 1 and 2 rise about 4.3 units,
        // the others stay down.
        p.y = -5 * std::max(0.0, s);
        p.legs[0] = {10, -20 * std::max(0.0, s)};
        p.legs[1] = {-10, -10};
        p.head = 10;
        out.push_back(p);
    }
    return out;
}

std::vector<DuckPose> DuckFly() {
    std::vector<DuckPose> out;
    for (int i = 0; i < 6; ++i) {
        double ph = 2 * M_PI * i / 6, s = std::sin(ph);
        DuckPose p;
        p.flying = true;
        p.y = -22 + 3 * s;
        p.tilt = 12;
        // The sine is mapped to 0..1 first, so the beat lies between -30 and 65 degrees.
        p.wing = 95 * (0.5 + 0.5 * s) - 30;
        p.head = -14;
        p.bill = 12;
        p.shadow = 0.65;
        out.push_back(p);
    }
    return out;
}

std::vector<DuckPose> DuckDie() {
    std::vector<DuckPose> out;
    // Negative angles tip the duck over backwards. The last two are equal, so it comes to rest
    // before the animation ends.
    const double turn[6] = {0, -30, -90, -160, -180, -180};
    for (int i = 0; i < 6; ++i) {
        DuckPose p;
        p.turn = turn[i];
        p.y = i < 2 ? -8.0 * i : -10;
        p.wing = i < 3 ? 60 : -10;
        p.bill = i < 3 ? 20 : 6;
        p.dead = i >= 2;
        p.legs[0] = {20, -10};
        p.legs[1] = {-10, -10};
        p.shadow = 1.1;
        out.push_back(p);
    }
    return out;
}

}  // namespace

void PaintDuck(ArtSet& set) {
    const std::string duck = "Sprites/Enemies/Duck", dir = "Sprites/BodyParts/";
    auto add = [&](const char* name, const std::vector<DuckPose>& poses, const char* what) {
        set.AddAnimation(duck, name, Frames(poses), kFigurePixelsPerUnit, kFigureAnchor);
        set.Describe(duck + "/" + name, std::string("duck: ") + what);
    };
    add("Walk", DuckWalk(), "waddle");
    add("Close", DuckClose(), "close to its prey, wings up, quacking and hopping");
    add("Fly", DuckFly(), "flying rush, wings beating");
    add("Die", DuckDie(), "flips onto its back");
    set.AddTrimmed(dir + "Duck_Head", RenderPart([](cairo_t* cr) {
                       DuckPose p;
                       p.dead = true;
                       cairo_translate(cr, -14, 34);
                       cairo_save(cr);
                       cairo_translate(cr, 14, -34);
                       DrawStump(cr, {0, 0}, 4.5);
                       cairo_restore(cr);
                       cairo_translate(
                           cr, 14, -12);  // reuse the duck's head drawing through a headless body
                       cairo_translate(cr, -14, 12);
                       cairo_save(cr);
                       cairo_translate(cr, 14, -34);
                       // This repeats DrawDuck's head, upper bill and crossed eyes 12 units lower,
                       // the height of the missing neck: the centre moves from -18 to -6. Changes
                       // to the head there must be repeated here.
                       Circle(cr, 3, -6, 10);
                       FillInk(cr, kDuckHead);
                       Blob(cr, {{10, -9}, {22, -6}, {23, -3}, {10, -3}});
                       FillInk(cr, kBill, 1.6);
                       SetColor(cr, kInk);
                       cairo_set_line_width(cr, 1.6);
                       cairo_move_to(cr, 3, -12);
                       cairo_line_to(cr, 8, -7);
                       cairo_move_to(cr, 8, -12);
                       cairo_line_to(cr, 3, -7);
                       cairo_stroke(cr);
                       cairo_restore(cr);
                   }));
    set.AddTrimmed(dir + "Duck_Wing", RenderPart([](cairo_t* cr) { DuckWing(cr, 0, false); }));
    set.AddTrimmed(dir + "Duck_Leg", RenderPart([](cairo_t* cr) {
                       DuckLeg(cr, {0, -6}, {20, -10}, 0);
                   }));
    set.AddTrimmed(
        dir + "Duck_Body", RenderPart([](cairo_t* cr) {
            // The same two outlines as in DrawDuck, with a stump near the point where the neck
            // joined.
            Blob(
                cr,
                {{-22, -6}, {-12, -12}, {6, -13}, {18, -8}, {19, 4}, {8, 12}, {-12, 11}, {-21, 3}});
            FillInk(cr, kDuckBody);
            Blob(cr, {{6, -12}, {17, -8}, {19, 3}, {12, 9}, {6, 0}});
            FillInk(cr, kDuckChest, 1.6);
            DrawStump(cr, {14, -11}, 4);
        }));
    for (const char* part : {"Head", "Wing", "Leg", "Body"})
        set.Describe(dir + "Duck_" + part,
                     std::string("duck's ") + Lowercase(part) + ", thrown on death");
}

}  // namespace art
