// Four-legged and feathered enemies: the dog zombie and the duck, each on its own small rig, and
// the body parts they throw.
#include <cmath>
#include <string>

#include "tools/art/fx.h"
#include "tools/art/painters.h"
#include "tools/art/rig.h"

namespace art {
namespace {

// ---- dog zombie ----

constexpr Color kFur = Hex(0x8c8a62), kFurDark = Hex(0x6a6848), kFurBelly = Hex(0xb8b488);
constexpr Color kGore = Hex(0xc43a4a), kBone = Hex(0xf0e8d0);

// Angles are in degrees and lengths in figure units, with y pointing down, so a negative y lifts
// the body. In the leg arrays index 1 is drawn before the body and darker, index 0 after it. The
// defaults give a living dog at rest, and a pose function sets only what differs.
struct DogPose {
    double x = 0, y = 0, pitch = 0;  // body centre offset and tilt (nose down positive)
    Limb front[2], back[2];          // near, far
    double head = 0, jaw = 6, tail = 0;
    double turn = 0;  // roll of the whole dog when it dies
    bool dead = false;
    double shadow = 1;
};

// The lower angle is added to the upper one, so swinging the hip carries the shin along and the
// lower value alone is the bend of the knee. The paw is an ellipse that stays level whatever the
// leg does.
void DogLeg(cairo_t* cr, Vec hip, Limb l, double shade) {
    Vec knee = hip + LimbDir(l.upper) * 11;
    Vec paw = knee + LimbDir(l.upper + l.lower) * 11.5;
    InkStroke(cr, {hip, knee, paw}, 8.5, Darker(kFur, shade));
    Ellipse(cr, paw.x + 2, paw.y, 5.2, 3.6);
    FillInk(cr, Darker(kFurDark, shade), 1.8);
}

// Draws around the middle of the skull at the current origin, so the caller places and turns it
// first. Of the pose it reads only the jaw and whether the dog is dead, which lets the loose head
// part reuse it with a nearly default pose.
void DogHead(cairo_t* cr, const DogPose& p) {
    // Lower jaw first, hinged under the ear, so that it opens below the snout.
    cairo_save(cr);
    cairo_translate(cr, 2, 4);
    // Turns about the hinge just set as origin. A positive angle is clockwise on a y-down canvas,
    // which drops the front of the jaw; the lower teeth are drawn before the restore and so swing
    // with it.
    cairo_rotate(cr, Rad(p.jaw));
    RoundRect(cr, 0, -2, 22, 7, 3.5);
    FillInk(cr, kFurDark);
    for (int i = 0; i < 3; ++i) {
        Polygon(cr, {{8.0 + i * 4.5, -2}, {10.0 + i * 4.5, -5.5}, {12.0 + i * 4.5, -2}});
        SetColor(cr, kBone);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    Circle(cr, 0, 0, 13);
    FillInk(cr, kFur);
    RoundRect(cr, 4, -5, 22, 11, 5);  // snout
    FillInk(cr, kFur);
    Ellipse(cr, 25, -3, 3.4, 2.8);
    FillInk(cr, Hex(0x2a1a20), 1.2);
    for (int i = 0; i < 3; ++i) {  // upper fangs
        Polygon(cr, {{10.0 + i * 4.5, 4.5}, {12.0 + i * 4.5, 9}, {14.0 + i * 4.5, 4.5}});
        SetColor(cr, kBone);
        // Keeps the path for the outline stroke below; a plain fill would clear it.
        cairo_fill_preserve(cr);
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // Torn ear.
    Polygon(cr, {{-7, -7}, {-14, -20}, {-10, -19}, {-9, -15}, {-2, -10}});
    FillInk(cr, kFurDark);
    if (p.dead) {
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 1.7);
        cairo_move_to(cr, 2, -7);
        cairo_line_to(cr, 7, -2);
        // A new move_to starts the second bar of the cross, so one stroke draws both without
        // joining them.
        cairo_move_to(cr, 7, -7);
        cairo_line_to(cr, 2, -2);
        cairo_stroke(cr);
    } else {
        Ellipse(cr, 4.5, -4.5, 3.4, 3);
        FillInk(cr, Hex(0xffe45a), 1.2);
        Circle(cr, 5.3, -4.5, 1.3);
        SetColor(cr, Hex(0xc0101a));
        cairo_fill(cr);
        cairo_move_to(cr, 0.5, -8.5);
        cairo_line_to(cr, 9, -6.5);
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
}

// Centred on the origin and free of any pose, so DrawDog and the loose torso share it.
void DogBody(cairo_t* cr) {
    Blob(cr, {{-26, -7}, {-10, -15}, {12, -16}, {27, -10}, {26, 7}, {6, 11}, {-14, 10}, {-27, 4}});
    FillInk(cr, kFur);
    // Exposed ribs on the flank.
    Ellipse(cr, -2, 0, 9, 6);
    FillInk(cr, kGore, 1.5);
    // Gathers the three ribs, starting at x = -7, -2 and 3, into one path that is stroked once
    // after the loop.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -7 + i * 5, -5);
        cairo_curve_to(cr, -8 + i * 5, -1, -8 + i * 5, 2, -6 + i * 5, 5);
    }
    SetColor(cr, kBone);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Blob(cr, {{-18, 6}, {4, 9}, {18, 5}, {8, 10}, {-12, 10}});  // lighter belly
    SetColor(cr, Alpha(kFurBelly, 0.8));
    cairo_fill(cr);
}

// The shadow is drawn before any transform and takes only the sideways offset, so it stays on the
// ground while the body hops or rolls. What follows is painted back to front, and later shapes
// cover earlier ones.
void DrawDog(cairo_t* cr, const DogPose& p) {
    Shadow(cr, p.x, 1, 36 * p.shadow, 7);
    cairo_save(cr);
    // The body's centre stands 34 units above the ground line at y = 0. The roll set next applies
    // to the legs, tail and head as well.
    cairo_translate(cr, p.x, -34 + p.y);
    cairo_rotate(cr, Rad(p.turn));
    cairo_save(cr);
    cairo_rotate(cr, Rad(p.pitch));
    // Moves a joint given in body coordinates to where the pitch puts it. Hips and neck follow the
    // body this way, while the leg angles keep their own values and do not tilt with it.
    auto at = [&](Vec v) { return Rotate(v, p.pitch); };
    cairo_restore(cr);
    // Tail, far legs, body, near legs, head.
    {
        Vec base = at({-25, -6});
        // With no wag the tail points up and back: at -140 degrees the tip is about 12 left of the
        // base and 10 above it. The middle point is turned 0.4 radians further, which gives the
        // tail its curve.
        double a = Rad(-140 + p.tail);
        Vec tip = base + Vec{16 * std::cos(a), 16 * std::sin(a)};
        Vec mid = base + Vec{9 * std::cos(a + 0.4), 9 * std::sin(a + 0.4)};
        InkStroke(cr, {base, mid, tip}, 4.5, kFurDark);
    }
    DogLeg(cr, at({18, 4}), p.front[1], 0.2);
    DogLeg(cr, at({-17, 4}), p.back[1], 0.2);
    // The pitch is confined to the body. The near hips below already went through the same
    // rotation, so leaving it on would tilt them twice.
    cairo_save(cr);
    cairo_rotate(cr, Rad(p.pitch));
    DogBody(cr);
    cairo_restore(cr);
    DogLeg(cr, at({-19, 5}), p.back[0], 0);
    DogLeg(cr, at({16, 5}), p.front[0], 0);
    cairo_save(cr);
    Vec neck = at({28, -10});
    cairo_translate(cr, neck.x, neck.y);
    // The head angle is relative to the body, so the pitch is added to it.
    cairo_rotate(cr, Rad(p.pitch + p.head));
    DogHead(cr, p);
    cairo_restore(cr);
    cairo_restore(cr);
}

// One moment of the gallop cycle, with the phase in radians and a period of 2 pi. The far legs run
// 0.6 radians ahead of the near ones so that the pairs do not overlap exactly.
DogPose Gallop(double ph) {
    DogPose p;
    double s = std::sin(ph), c = std::cos(ph);
    // The knee bends further only while the upper angle is growing, which is when the cosine is
    // positive. At phase 0 the leg is {0, -50}; a quarter cycle later it is {35, -10}. The back
    // legs swing the other way, so their test uses the negated cosine.
    p.front[0] = {35 * s, -10 - 40 * std::max(0.0, c)};
    p.front[1] = {35 * std::sin(ph + 0.6), -10 - 40 * std::max(0.0, std::cos(ph + 0.6))};
    p.back[0] = {-35 * s, 30 * std::max(0.0, -c)};
    p.back[1] = {-35 * std::sin(ph + 0.6), 30 * std::max(0.0, -std::cos(ph + 0.6))};
    p.pitch = 7 * s;
    // The absolute value makes the body bounce twice in a cycle, highest at phase 0 and pi.
    p.y = -4 * std::abs(c);
    // Works against the pitch: both add up to 8 + s in DrawDog, so the head stays within a degree
    // of 8 while the body rocks by 7 either way.
    p.head = 8 - 6 * s;
    p.tail = 20 * std::sin(2 * ph);
    p.jaw = 14 + 6 * s;
    return p;
}

// Each pose gets a fresh canvas of the same size with the origin at the same anchor. The anchor is
// also handed to AddAnimation, so the frames line up when played. Output order is pose order.
std::vector<Surface> Frames(const std::vector<DogPose>& poses) {
    std::vector<Surface> out;
    for (const DogPose& p : poses) {
        Canvas c(kFigureW, kFigureH);
        cairo_translate(c.cr(), kFigureAnchor.x, kFigureAnchor.y);
        cairo_scale(c.cr(), kFigureScale, kFigureScale);
        DrawDog(c.cr(), p);
        out.push_back(c.Take());
    }
    return out;
}

std::vector<DogPose> DogRun() {
    std::vector<DogPose> out;
    // Eight steps of 45 degrees. A ninth would repeat the first pose and make the loop hesitate.
    for (int i = 0; i < 8; ++i)
        out.push_back(Gallop(2 * M_PI * i / 8));
    return out;
}

// Crouches, then lunges with the jaws wide open and snaps.
std::vector<DogPose> DogAttack() {
    std::vector<DogPose> out;
    // Frames 0 and 1 crouch, 2 and 3 lunge, 4 and 5 recover. The tables and the index tests below
    // share this split and have to change together.
    const double pitch[6] = {-8, -12, 10, 14, 6, -4};
    const double x[6] = {-4, -7, 8, 14, 8, 0};
    // Opens to 46 degrees at the height of the lunge and falls to 4 in the next frame, which is
    // the snap.
    const double jaw[6] = {10, 18, 40, 46, 4, 12};
    for (int i = 0; i < 6; ++i) {
        DogPose p;
        p.pitch = pitch[i];
        p.x = x[i];
        p.jaw = jaw[i];
        p.head = i >= 2 && i <= 3 ? -12 : 4;
        p.front[0] = {i >= 2 && i <= 3 ? 60.0 : 10.0, i >= 2 && i <= 3 ? -10.0 : -30.0};
        p.front[1] = {i >= 2 && i <= 3 ? 50.0 : 0.0, -20};
        p.back[0] = {i >= 2 && i <= 3 ? -40.0 : 20.0, i < 2 ? 40.0 : 10.0};
        p.back[1] = {i >= 2 && i <= 3 ? -30.0 : 10.0, 30};
        // Down 4 for the crouch, up 6 for the lunge, then back to standing height.
        p.y = i < 2 ? 4 : (i <= 3 ? -6 : 0);
        p.tail = 30 - i * 8;
        out.push_back(p);
    }
    return out;
}

// Yelps, rears and rolls over onto its back, legs in the air.
std::vector<DogPose> DogDie() {
    std::vector<DogPose> out;
    // Negative turns go anticlockwise, nose up first. The last two frames are only 2 degrees
    // apart, so the body settles instead of stopping dead.
    const double turn[6] = {0, -20, -50, -130, -178, -180};
    for (int i = 0; i < 6; ++i) {
        DogPose p;
        p.turn = turn[i];
        // Rises by 4 a frame while rearing, then drops. The centre ends 34 - 14 = 20 above the
        // ground, and as the back is about 16 from the centre, the overturned body lies close to
        // the ground line.
        p.y = i >= 3 ? 14 : -4 * i;
        p.head = -10 - 4 * i;
        p.jaw = 26 - 3 * i;
        p.dead = i >= 3;
        p.front[0] = {30.0 + 8 * i, -40};
        p.front[1] = {20.0 + 6 * i, -30};
        p.back[0] = {-20.0 - 4 * i, 30};
        p.back[1] = {-10.0 - 4 * i, 20};
        p.tail = -30;
        p.shadow = 1.1;
        out.push_back(p);
    }
    return out;
}

// ---- duck ----

constexpr Color kDuckHead = Hex(0x1f8a52), kDuckChest = Hex(0x9a4a2a), kDuckBody = Hex(0xc9c3b4),
                kDuckWing = Hex(0x8d877c), kBill = Hex(0xffa81c);

// Angles are in degrees. Leg 0 is the near one and leg 1 the far one; both are ignored while
// flying. There is no sideways offset, so the duck and its shadow stay centred on the anchor.
struct DuckPose {
    double y = 0, tilt = 0, wing = 0, bill = 0, head = 0, turn = 0;
    Limb legs[2];
    bool flying = false, dead = false;
    double shadow = 1;
};

// The same two-part chain as the dog's leg, but the webbed foot is built from fixed offsets, so it
// stays flat at any leg angle.
void DuckLeg(cairo_t* cr, Vec hip, Limb l, double shade) {
    Vec knee = hip + LimbDir(l.upper) * 7;
    Vec foot = knee + LimbDir(l.upper + l.lower) * 8;
    InkStroke(cr, {hip, knee, foot}, 3, Darker(kBill, shade), 1.6);
    Polygon(cr, {{foot.x - 3, foot.y},
                 {foot.x + 8, foot.y - 1},
                 {foot.x + 9, foot.y + 2},
                 {foot.x - 2, foot.y + 2.5}});
    FillInk(cr, Darker(kBill, shade), 1.6);
}

// Turns about the shoulder. The wing trails behind it to the left, so a positive, clockwise angle
// raises the tip.
void DuckWing(cairo_t* cr, double angle, bool up) {
    cairo_save(cr);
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
    Shadow(cr, 0, 1, 22 * p.shadow, 5.5);
    cairo_save(cr);
    cairo_translate(cr, 0, -22 + p.y);
    cairo_rotate(cr, Rad(p.turn));
    // Legs come before the body, which hides the hips, and outside the tilt, so a waddling body
    // does not swing them. In flight one short stroke trails behind instead.
    if (!p.flying) {
        DuckLeg(cr, {-3, 8}, p.legs[1], 0.2);
        DuckLeg(cr, {3, 8}, p.legs[0], 0);
    } else {
        InkStroke(cr, {{-6, 9}, {-14, 12}}, 3, kBill, 1.6);
    }
    cairo_save(cr);
    cairo_rotate(cr, Rad(p.tilt));
    // Opens less than the near wing so that both can be seen: with the near wing at 50 degrees
    // this one is at 25.
    DuckWing(cr, p.wing * 0.8 - 15, false);  // far wing
    Blob(cr, {{-22, -6}, {-12, -12}, {6, -13}, {18, -8}, {19, 4}, {8, 12}, {-12, 11}, {-21, 3}});
    FillInk(cr, kDuckBody);
    Blob(cr, {{6, -12}, {17, -8}, {19, 3}, {12, 9}, {6, 0}});  // chest
    FillInk(cr, kDuckChest, 1.6);
    Polygon(cr, {{-21, -4}, {-30, -12}, {-27, -2}});  // tail
    FillInk(cr, Hex(0x2a2a30), 1.6);
    cairo_save(cr);
    // The base of the neck becomes the origin, so the head angle swings neck, head and bill
    // together, on top of the body's tilt.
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
    // Hinges the lower half at the corner of the mouth. The upper half is drawn later, outside
    // this rotation, and covers the joint.
    cairo_translate(cr, 10, -16);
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
    // Drawn last so that it lies over the body and chest; above 20 degrees it counts as raised and
    // gets the lighter colour.
    DuckWing(cr, p.wing, p.wing > 20);
    cairo_restore(cr);
    cairo_restore(cr);
}

std::vector<Surface> Frames(const std::vector<DuckPose>& poses) {
    std::vector<Surface> out;
    for (const DuckPose& p : poses) {
        Canvas c(kFigureW, kFigureH);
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
        double ph = 2 * M_PI * i / 6, s = std::sin(ph);
        DuckPose p;
        p.tilt = 6 * s;
        p.legs[0] = {28 * s, -10};
        p.legs[1] = {-28 * s, -10};
        // Highest when the legs pass each other and lowest at full stride, hence two bobs in a
        // cycle.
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
        // Open on even frames and nearly shut on odd ones. The frame count is even, so the beat
        // also holds where the loop wraps.
        p.bill = i % 2 == 0 ? 24 : 4;
        // Only the positive half of the sine lifts the duck: it is about 4.3 up in frames 1 and 2
        // and on the ground in the others.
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
        // Maps the sine to a beat between -30 and 65 degrees.
        p.wing = 95 * (0.5 + 0.5 * s) - 30;
        // Nearly cancels the tilt of 12, so the head looks ahead, and the small shadow suits the
        // height of the body.
        p.head = -14;
        p.bill = 12;
        p.shadow = 0.65;
        out.push_back(p);
    }
    return out;
}

std::vector<DuckPose> DuckDie() {
    std::vector<DuckPose> out;
    // The last two frames come out the same, which holds the final pose for a moment.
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

// ---- body parts ----

template <typename Draw>
Surface Part(Draw draw) {
    // Puts the origin in the middle of a square canvas and uses the figure's own scale, so a
    // thrown part is as large as it was on the whole body.
    Canvas c(220, 220);
    cairo_translate(c.cr(), 110, 110);
    cairo_scale(c.cr(), kFigureScale, kFigureScale);
    draw(c.cr());
    return c.Take();
}

// A cut end: a disc of gore with a bone core of 0.45 times its radius.
void Stub(cairo_t* cr, double x, double y, double r) {
    Circle(cr, x, y, r);
    FillInk(cr, kGore, 1.5);
    Circle(cr, x, y, r * 0.45);
    SetColor(cr, kBone);
    cairo_fill(cr);
}

void AddCreatureParts(ArtSet& set) {
    const std::string dir = "Sprites/BodyParts/";
    set.AddTrimmed(dir + "Dog_Head", Part([](cairo_t* cr) {
                       DogPose p;
                       p.dead = true;
                       p.jaw = 20;
                       // Drawn before the head so that the skull covers part of the cut; the torso
                       // draws its stub afterwards, on top.
                       Stub(cr, -9, 4, 6);
                       DogHead(cr, p);
                   }));
    set.AddTrimmed(dir + "Dog_Torso", Part([](cairo_t* cr) {
                       DogBody(cr);
                       Stub(cr, 25, -2, 6);
                   }));
    set.AddTrimmed(dir + "Dog_Leg", Part([](cairo_t* cr) {
                       DogLeg(cr, {0, -12}, {30, -40}, 0);
                       Stub(cr, 0, -12, 4.5);
                   }));
    set.AddTrimmed(dir + "Dog_Tail", Part([](cairo_t* cr) {
                       InkStroke(cr, {{-8, 4}, {0, -2}, {10, -4}}, 4.5, kFurDark);
                       Stub(cr, -8, 4, 3.5);
                   }));
    set.AddTrimmed(dir + "Duck_Head", Part([](cairo_t* cr) {
                       DuckPose p;
                       p.dead = true;
                       cairo_translate(cr, -14, 34);
                       cairo_save(cr);
                       cairo_translate(cr, 14, -34);
                       Stub(cr, 0, 0, 4.5);
                       cairo_restore(cr);
                       cairo_translate(
                           cr, 14, -12);  // reuse the duck's head drawing through a headless body
                       cairo_translate(cr, -14, 12);
                       cairo_save(cr);
                       // The shifts so far add up to (-14, 34), so this one brings the origin back
                       // to the middle of the canvas.
                       cairo_translate(cr, 14, -34);
                       // The head shapes of DrawDuck moved down by 12, so the skull's centre goes
                       // from y = -18 to -6. A change to the head there has to be repeated here.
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
    set.AddTrimmed(dir + "Duck_Wing", Part([](cairo_t* cr) { DuckWing(cr, 0, false); }));
    set.AddTrimmed(dir + "Duck_Leg", Part([](cairo_t* cr) { DuckLeg(cr, {0, -6}, {20, -10}, 0); }));
    set.AddTrimmed(
        dir + "Duck_Body", Part([](cairo_t* cr) {
            // Repeats the body and chest outlines of DrawDuck, so the two must be kept in step.
            Blob(
                cr,
                {{-22, -6}, {-12, -12}, {6, -13}, {18, -8}, {19, 4}, {8, 12}, {-12, 11}, {-21, 3}});
            FillInk(cr, kDuckBody);
            Blob(cr, {{6, -12}, {17, -8}, {19, 3}, {12, 9}, {6, 0}});
            FillInk(cr, kDuckChest, 1.6);
            Stub(cr, 14, -11, 4);
        }));
}

}  // namespace

void PaintCreatures(ArtSet& set) {
    const std::string dog = "Sprites/Enemies/Dog", duck = "Sprites/Enemies/Duck";
    // Passes the anchor that Frames drew around as the pivot; another value would shift the figure
    // off its feet.
    auto add = [&](const std::string& folder, const char* name, std::vector<Surface> frames) {
        set.AddAnimation(folder, name, std::move(frames), kFigurePixelsPerUnit, kFigureAnchor);
    };
    add(dog, "Run", Frames(DogRun()));
    add(dog, "Close", Frames(DogAttack()));
    add(dog, "Die", Frames(DogDie()));
    add(duck, "Walk", Frames(DuckWalk()));
    add(duck, "Close", Frames(DuckClose()));
    add(duck, "Fly", Frames(DuckFly()));
    add(duck, "Die", Frames(DuckDie()));
    set.Describe(dog + "/Run", "dog zombie: gallop");
    set.Describe(dog + "/Close",
                 "dog zombie: close to its prey, crouches and lunges with open jaws");
    set.Describe(dog + "/Die", "dog zombie: rolls over onto its back");
    set.Describe(duck + "/Walk", "duck: waddle");
    set.Describe(duck + "/Close", "duck: close to its prey, wings up, quacking and hopping");
    set.Describe(duck + "/Fly", "duck: flying rush, wings beating");
    set.Describe(duck + "/Die", "duck: flips onto its back");
    AddCreatureParts(set);
    // Names must match those used in AddCreatureParts, since the descriptions are filed under the
    // same paths.
    const char* parts[][2] = {{"Dog_Head", "dog zombie's head"}, {"Dog_Torso", "dog zombie's body"},
                              {"Dog_Leg", "dog zombie's leg"},   {"Dog_Tail", "dog zombie's tail"},
                              {"Duck_Head", "duck's head"},      {"Duck_Wing", "duck's wing"},
                              {"Duck_Leg", "duck's leg"},        {"Duck_Body", "duck's body"}};
    for (auto& p : parts)
        set.Describe(std::string("Sprites/BodyParts/") + p[0],
                     std::string(p[1]) + ", thrown on death");
}

}  // namespace art
