// The dog zombie on a small four-legged rig of its own, and the body parts it throws.
#include <cmath>
#include <string>

#include "tools/art/painters.h"
#include "tools/art/rig.h"

namespace art {
namespace {

// Shared by the animations and the thrown parts, so a part keeps the colours of the dog it came
// from.
constexpr Color kFur = Hex(0x8c8a62), kFurDark = Hex(0x6a6848), kFurBelly = Hex(0xb8b488);
constexpr Color kGore = Hex(0xc43a4a), kBone = Hex(0xf0e8d0);

// Angles are in degrees and y grows downwards. Each pose function starts from these defaults for
// every frame, so nothing carries over from one frame to the next.
struct DogPose {
    double x = 0, y = 0, pitch = 0;  // body centre offset and tilt (nose down positive)
    Limb front[2], back[2];          // near, far
    double head = 0, jaw = 6, tail = 0;
    double turn = 0;  // roll of the whole dog when it dies
    bool dead = false;
    double shadow = 1;
};

// Walks from hip to knee to paw, 11 and 11.5 units. The second direction uses the sum of both
// angles, so a lower angle of 0 gives a straight leg. The shade darkens fur and paw alike to set
// the far legs back.
void DogLeg(cairo_t* cr, Vec hip, Limb l, double shade) {
    Vec knee = hip + LimbDir(l.upper) * 11;
    Vec paw = knee + LimbDir(l.upper + l.lower) * 11.5;
    InkStroke(cr, {hip, knee, paw}, 8.5, Darker(kFur, shade));
    Ellipse(cr, paw.x + 2, paw.y, 5.2, 3.6);
    FillInk(cr, Darker(kFurDark, shade), 1.8);
}

void DogHead(cairo_t* cr, const DogPose& p) {
    // Lower jaw first, hinged under the ear, so that it opens below the snout.
    cairo_save(cr);
    cairo_translate(cr, 2, 4);
    // The jaw angle opens the mouth when positive. The restore after the teeth ends the rotation,
    // so skull and snout stay put and cover the hinge.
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
        cairo_fill_preserve(cr);
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // Torn ear.
    Polygon(cr, {{-7, -7}, {-14, -20}, {-10, -19}, {-9, -15}, {-2, -10}});
    FillInk(cr, kFurDark);
    // The only part of the head that depends on being dead: a cross replaces the eye and brow.
    if (p.dead) {
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 1.7);
        cairo_move_to(cr, 2, -7);
        cairo_line_to(cr, 7, -2);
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

void DogBody(cairo_t* cr) {
    Blob(cr, {{-26, -7}, {-10, -15}, {12, -16}, {27, -10}, {26, 7}, {6, 11}, {-14, 10}, {-27, 4}});
    FillInk(cr, kFur);
    // Exposed ribs on the flank.
    Ellipse(cr, -2, 0, 9, 6);
    FillInk(cr, kGore, 1.5);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -7 + i * 5, -5);
        cairo_curve_to(cr, -8 + i * 5, -1, -8 + i * 5, 2, -6 + i * 5, 5);
    }
    SetColor(cr, kBone);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Blob(cr, {{-18, 6}, {4, 9}, {18, 5}, {8, 10}, {-12, 10}});  // lighter belly
    // Slightly see-through, so the fur and the lower edge of the wound still show.
    SetColor(cr, Alpha(kFurBelly, 0.8));
    cairo_fill(cr);
}

void DrawDog(cairo_t* cr, const DogPose& p) {
    // Placed before the body's transforms, so hopping, pitching and rolling leave the shadow on
    // the ground.
    Shadow(cr, p.x, 1, 36 * p.shadow, 7);
    cairo_save(cr);
    cairo_translate(cr, p.x, -34 + p.y);
    cairo_rotate(cr, Rad(p.turn));
    cairo_save(cr);
    cairo_rotate(cr, Rad(p.pitch));
    // Turns a body point by the pitch. The legs are drawn outside the body's rotation and would
    // come loose from it without this.
    auto at = [&](Vec v) { return Rotate(v, p.pitch); };
    cairo_restore(cr);
    // Tail, far legs, body, near legs, head.
    {
        Vec base = at({-25, -6});
        double a = Rad(-140 + p.tail);
        Vec tip = base + Vec{16 * std::cos(a), 16 * std::sin(a)};
        // Sits off the straight line from base to tip, which bends the tail.
        Vec mid = base + Vec{9 * std::cos(a + 0.4), 9 * std::sin(a + 0.4)};
        InkStroke(cr, {base, mid, tip}, 4.5, kFurDark);
    }
    DogLeg(cr, at({18, 4}), p.front[1], 0.2);
    DogLeg(cr, at({-17, 4}), p.back[1], 0.2);
    cairo_save(cr);
    cairo_rotate(cr, Rad(p.pitch));
    DogBody(cr);
    cairo_restore(cr);
    DogLeg(cr, at({-19, 5}), p.back[0], 0);
    DogLeg(cr, at({16, 5}), p.front[0], 0);
    cairo_save(cr);
    // The neck is found with the pitch applied, and the head's own rotation is then made around
    // it.
    Vec neck = at({28, -10});
    cairo_translate(cr, neck.x, neck.y);
    cairo_rotate(cr, Rad(p.pitch + p.head));
    DogHead(cr, p);
    cairo_restore(cr);
    cairo_restore(cr);
}

DogPose Gallop(double ph) {
    DogPose p;
    double s = std::sin(ph), c = std::cos(ph);
    // Near foreleg: the swing follows the sine, and the extra bend comes only while the cosine is
    // positive. At phase 0 the pair is {0, -50}, at half a cycle {0, -10}.
    p.front[0] = {35 * s, -10 - 40 * std::max(0.0, c)};
    p.front[1] = {35 * std::sin(ph + 0.6), -10 - 40 * std::max(0.0, std::cos(ph + 0.6))};
    p.back[0] = {-35 * s, 30 * std::max(0.0, -c)};
    p.back[1] = {-35 * std::sin(ph + 0.6), 30 * std::max(0.0, -std::cos(ph + 0.6))};
    p.pitch = 7 * s;
    p.y = -4 * std::abs(c);
    // Leans against the pitch. At a pitch of 7 the head angle is 2, at -7 it is 14, so the drawn
    // head only moves between 9 and 7 degrees.
    p.head = 8 - 6 * s;
    p.tail = 20 * std::sin(2 * ph);
    p.jaw = 14 + 6 * s;
    return p;
}

// Draws every pose around the same anchor on a canvas of the same size, so the figure keeps its
// place from frame to frame.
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
    // Phases 0, 45, ... 315 degrees; 360 is left out because it equals the first frame.
    for (int i = 0; i < 8; ++i)
        out.push_back(Gallop(2 * M_PI * i / 8));
    return out;
}

// Crouches, then lunges with the jaws wide open and snaps.
std::vector<DogPose> DogAttack() {
    std::vector<DogPose> out;
    const double pitch[6] = {-8, -12, 10, 14, 6, -4};
    // Pulls back to -7, reaches 14 at full stretch and returns to 0. The shadow follows, while the
    // pivot stays where it is.
    const double x[6] = {-4, -7, 8, 14, 8, 0};
    const double jaw[6] = {10, 18, 40, 46, 4, 12};
    for (int i = 0; i < 6; ++i) {
        DogPose p;
        p.pitch = pitch[i];
        p.x = x[i];
        p.jaw = jaw[i];
        p.head = i >= 2 && i <= 3 ? -12 : 4;
        // Frames 2 and 3 throw the forelegs forward; the others keep them folded under the body.
        p.front[0] = {i >= 2 && i <= 3 ? 60.0 : 10.0, i >= 2 && i <= 3 ? -10.0 : -30.0};
        p.front[1] = {i >= 2 && i <= 3 ? 50.0 : 0.0, -20};
        p.back[0] = {i >= 2 && i <= 3 ? -40.0 : 20.0, i < 2 ? 40.0 : 10.0};
        p.back[1] = {i >= 2 && i <= 3 ? -30.0 : 10.0, 30};
        p.y = i < 2 ? 4 : (i <= 3 ? -6 : 0);
        p.tail = 30 - i * 8;
        out.push_back(p);
    }
    return out;
}

// Yelps, rears and rolls over onto its back, legs in the air.
std::vector<DogPose> DogDie() {
    std::vector<DogPose> out;
    const double turn[6] = {0, -20, -50, -130, -178, -180};
    for (int i = 0; i < 6; ++i) {
        DogPose p;
        p.turn = turn[i];
        // Lifts by 4 and then 8 while the dog rears, then lowers the centre by 14 once it has
        // rolled past its side.
        p.y = i >= 3 ? 14 : -4 * i;
        p.head = -10 - 4 * i;
        p.jaw = 26 - 3 * i;
        // The eye becomes a cross from frame 3, the same frame in which the body drops.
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

}  // namespace

void PaintDog(ArtSet& set) {
    const std::string dog = "Sprites/Enemies/Dog", dir = "Sprites/BodyParts/";
    // Renders the poses and files the description under folder and name together, as in
    // "Sprites/Enemies/Dog/Run", so the two cannot drift apart.
    auto add = [&](const char* name, const std::vector<DogPose>& poses, const char* what) {
        set.AddAnimation(dog, name, Frames(poses), kFigurePixelsPerUnit, kFigureAnchor);
        set.Describe(dog + "/" + name, std::string("dog zombie: ") + what);
    };
    add("Run", DogRun(), "gallop");
    add("Close", DogAttack(), "close to its prey, crouches and lunges with open jaws");
    add("Die", DogDie(), "rolls over onto its back");
    set.AddTrimmed(dir + "Dog_Head", RenderPart([](cairo_t* cr) {
                       DogPose p;
                       p.dead = true;
                       p.jaw = 20;
                       // The stump goes under the head, so only its outer part shows behind the
                       // skull.
                       DrawStump(cr, {-9, 4}, 6);
                       DogHead(cr, p);
                   }));
    set.AddTrimmed(dir + "Dog_Torso", RenderPart([](cairo_t* cr) {
                       DogBody(cr);
                       // Drawn over the body, at the end where the neck was.
                       DrawStump(cr, {25, -2}, 6);
                   }));
    set.AddTrimmed(dir + "Dog_Leg", RenderPart([](cairo_t* cr) {
                       // Hip at (0, -12), so the bent leg hangs around the origin; the stump below
                       // uses the same point and must move with it.
                       DogLeg(cr, {0, -12}, {30, -40}, 0);
                       DrawStump(cr, {0, -12}, 4.5);
                   }));
    set.AddTrimmed(dir + "Dog_Tail", RenderPart([](cairo_t* cr) {
                       InkStroke(cr, {{-8, 4}, {0, -2}, {10, -4}}, 4.5, kFurDark);
                       DrawStump(cr, {-8, 4}, 3.5);
                   }));
    // The capitalised name completes the sprite's path and its lower-case form goes into the text:
    // "Leg" gives "Dog_Leg" and "dog zombie's leg, thrown on death".
    for (const char* part : {"Head", "Torso", "Leg", "Tail"})
        set.Describe(dir + "Dog_" + part,
                     std::string("dog zombie's ") + Lowercase(part) + ", thrown on death");
}

}  // namespace art
