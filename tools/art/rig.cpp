#include "tools/art/rig.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

constexpr double kThigh = 14, kShin = 13, kLegW = 9.5;
constexpr double kTorsoLen = 27, kTorsoW = 27;
constexpr double kUpperArm = 12, kForearm = 11, kArmW = 7.5, kHandR = 4.6;
constexpr double kHeadR = 21;
constexpr double kHipY = -(kThigh + kShin + 3.5);
constexpr Color kBlood = Hex(0xa3122a);
constexpr Color kFlesh = Hex(0xc8485a);

double TorsoWidth(const Look& l) {
    return kTorsoW * l.bulk;
}

struct Joints {
    Vec hip;
    double len = kTorsoLen;
    Vec headC;
    Vec shoulderNear, elbowNear, handNear, shoulderFar, elbowFar, handFar;
    Vec hipNear, kneeNear, ankleNear, hipFar, kneeFar, ankleFar;
    double footNear = 0, footFar = 0;
};

Vec TorsoPoint(const Pose& p, Vec hip, Vec local) {
    return hip + Rotate(local, p.lean);
}

void SolveArm(const Pose& p, Vec shoulder, Limb limb, Vec& elbow, Vec& hand) {
    elbow = shoulder + LimbDir(limb.upper + p.lean) * kUpperArm;
    hand = elbow + LimbDir(limb.upper + limb.lower + p.lean) * kForearm;
}

void SolveLeg(Vec hipJoint, Limb limb, Vec& knee, Vec& ankle, double& foot) {
    knee = hipJoint + LimbDir(limb.upper) * kThigh;
    ankle = knee + LimbDir(limb.upper + limb.lower) * kShin;
    foot = limb.upper + limb.lower;
}

Joints Solve(const Look& look, const Pose& p) {
    Joints j;
    j.hip = {p.x, kHipY + p.y};
    j.len = kTorsoLen * (1 + p.breathe);
    const double w = TorsoWidth(look);
    j.headC = TorsoPoint(p, j.hip, {2, -j.len - kHeadR + 5});
    j.shoulderNear = TorsoPoint(p, j.hip, {0, -j.len + 6});
    j.shoulderFar = TorsoPoint(p, j.hip, {-w * 0.18, -j.len + 6});
    SolveArm(p, j.shoulderNear, p.armNear, j.elbowNear, j.handNear);
    SolveArm(p, j.shoulderFar, p.armFar, j.elbowFar, j.handFar);
    j.hipNear = TorsoPoint(p, j.hip, {3, 0});
    j.hipFar = TorsoPoint(p, j.hip, {-3, 0});
    SolveLeg(j.hipNear, p.legNear, j.kneeNear, j.ankleNear, j.footNear);
    SolveLeg(j.hipFar, p.legFar, j.kneeFar, j.ankleFar, j.footFar);
    return j;
}

// ---- limbs ----

void DrawShoe(cairo_t* cr, Vec ankle, double angle, Color shoe) {
    cairo_save(cr);
    cairo_translate(cr, ankle.x, ankle.y);
    cairo_rotate(cr, -Rad(angle));
    RoundRect(cr, -5, -3, 16, 8.5, 4);
    FillInk(cr, shoe);
    cairo_move_to(cr, -4, 3.6);
    cairo_line_to(cr, 10, 3.6);
    SetColor(cr, Alpha(kInk, 0.5));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawLeg(cairo_t* cr, const Look& look, Vec hipJ, Vec knee, Vec ankle, double foot,
             double shade) {
    Color pants = Darker(look.pants, shade);
    InkStroke(cr, {hipJ, knee, ankle}, kLegW, pants);
    // A touch of light down the front of the leg keeps it round.
    SetColor(cr, Alpha(Lighter(pants, 0.35), 0.6));
    cairo_set_line_width(cr, 2.2);
    Vec off = Rotate(LimbDir((foot)), -90) * 2.2;
    cairo_move_to(cr, knee.x + off.x, knee.y + off.y);
    cairo_line_to(cr, ankle.x + off.x * 0.6, ankle.y + off.y * 0.6);
    cairo_stroke(cr);
    DrawShoe(cr, ankle, foot, Darker(look.shoes, shade));
}

void DrawArm(cairo_t* cr, const Look& look, Vec shoulder, Vec elbow, Vec hand, double shade,
             bool thumbUp = false) {
    Color sleeve = Darker(look.shirt, shade);
    if (look.top == Top::Vest || look.top == Top::Jacket) sleeve = Darker(look.shirt, shade);
    Color skin = Darker(look.skin, shade);
    // One outline around the whole arm, then the colours inside, so the sleeve has no seam.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, shoulder.x, shoulder.y);
    cairo_line_to(cr, elbow.x, elbow.y);
    cairo_line_to(cr, hand.x, hand.y);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, kArmW + 2 * kLine);
    cairo_stroke(cr);
    cairo_move_to(cr, elbow.x, elbow.y);
    cairo_line_to(cr, hand.x, hand.y);
    SetColor(cr, look.longSleeves ? sleeve : skin);
    cairo_set_line_width(cr, kArmW);
    cairo_stroke(cr);
    Vec sleeveEnd =
        look.longSleeves ? elbow + (hand - elbow) * 0.72 : elbow + (shoulder - elbow) * 0.2;
    cairo_move_to(cr, shoulder.x, shoulder.y);
    cairo_line_to(cr, elbow.x, elbow.y);
    cairo_line_to(cr, sleeveEnd.x, sleeveEnd.y);
    SetColor(cr, sleeve);
    cairo_set_line_width(cr, kArmW + 1);
    cairo_stroke(cr);
    if (thumbUp) InkStroke(cr, {{hand.x, hand.y - 2}, {hand.x - 0.5, hand.y - 8}}, 3.4, skin, 1.6);
    Circle(cr, hand.x, hand.y, kHandR);
    FillInk(cr, skin);
}

// ---- torso ----

void TorsoPath(cairo_t* cr, double w, double len) {
    RoundRect(cr, -w / 2, -len, w, len + 4, 9);
}

void DrawRags(cairo_t* cr, const Look& look, double w, double len, Color cloth) {
    Rng rng(look.seed * 31 + 7);
    // Torn hem: a zigzag edge above the belt shows the grey skin of the belly.
    std::vector<Vec> hem = {{-w / 2 - 1, -len - 1}, {w / 2 + 1, -len - 1}};
    const int teeth = 6;
    for (int i = 0; i <= teeth; ++i) {
        double x = w / 2 + 1 - (w + 2) * i / teeth;
        double y = -8 - (i % 2 == 0 ? rng.Uniform(0, 2) : rng.Uniform(4, 7));
        hem.push_back({x, y});
    }
    SetColor(cr, Darker(look.skin, 0.08));
    cairo_rectangle(cr, -w, -len, 2 * w, len + 8);
    cairo_fill(cr);
    Polygon(cr, hem);
    SetColor(cr, cloth);
    cairo_fill_preserve(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        Ellipse(cr, rng.Uniform(-w / 2 + 4, w / 2 - 4), rng.Uniform(-len + 5, -14),
                rng.Uniform(2, 3.6), rng.Uniform(1.6, 3));
        SetColor(cr, Alpha(Hex(0x5a2a20), 0.55));
        cairo_fill(cr);
    }
}

void DrawTopDetails(cairo_t* cr, const Look& look, double w, double len) {
    switch (look.top) {
        case Top::Tee:
            RoundRect(cr, w / 2 - 10, -len + 8, 7, 6, 2);  // pocket
            SetColor(cr, Alpha(Darker(look.shirt, 0.25), 0.8));
            cairo_fill(cr);
            break;
        case Top::Hoodie:
            RoundRect(cr, -2, -16, w / 2 + 1, 8, 3);  // front pouch
            FillInk(cr, Darker(look.shirt, 0.12), 1.3);
            InkStroke(cr, {{w / 2 - 4, -len + 3}, {w / 2 - 5, -len + 11}}, 1.2, look.accent, 0.8);
            break;
        case Top::Jacket:
            cairo_rectangle(cr, w / 2 - 8, -len - 2, 10, len - 4);  // open front, tee below
            SetColor(cr, look.accent);
            cairo_fill(cr);
            InkStroke(cr, {{w / 2 - 8, -len + 1}, {w / 2 - 8, -7}}, 0.6, kInk, 0.6);
            Polygon(cr, {{w / 2 - 14, -len}, {w / 2 - 6, -len}, {w / 2 - 9, -len + 7}});  // collar
            FillInk(cr, Lighter(look.shirt, 0.15), 1.2);
            break;
        case Top::Vest:
            cairo_rectangle(cr, -w / 2 - 1, -len + 1, w * 0.62, len - 7);
            SetColor(cr, look.accent);
            cairo_fill(cr);
            cairo_move_to(cr, -w / 2 + w * 0.62, -len + 1);
            cairo_line_to(cr, -w / 2 + w * 0.62 - 3, -7);
            SetColor(cr, kInk);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            break;
        case Top::Scrubs:
            Polygon(cr, {{w / 2 - 12, -len - 1}, {w / 2 + 1, -len - 1}, {w / 2 - 4, -len + 7}});
            SetColor(cr, look.skin);
            cairo_fill(cr);
            // Red cross on the chest.
            cairo_rectangle(cr, -2.5, -len + 7, 3, 9);
            cairo_rectangle(cr, -5.5, -len + 10, 9, 3);
            SetColor(cr, look.accent);
            cairo_fill(cr);
            break;
        case Top::Gi:
            cairo_move_to(cr, w / 2 - 12, -len);
            cairo_line_to(cr, w / 2 - 1, -len + 14);
            SetColor(cr, Darker(look.shirt, 0.3));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            break;
        case Top::Rags:
            DrawRags(cr, look, w, len, look.shirt);
            break;
    }
}

void DrawBackProp(cairo_t* cr, const Look& look, const Pose& p, double w, double len) {
    switch (look.propKind) {
        case Prop::Backpack:
            RoundRect(cr, -w / 2 - 9, -len + 1, 14, len - 6, 5);
            FillInkV(cr, Lighter(look.prop, 0.15), Darker(look.prop, 0.15), -len, 0);
            RoundRect(cr, -w / 2 - 11, -13, 9, 9, 3);
            FillInk(cr, Darker(look.prop, 0.12), 1.5);
            break;
        case Prop::MedBag:
            RoundRect(cr, -w / 2 - 8, -14, 13, 12, 3);
            FillInk(cr, look.prop);
            cairo_rectangle(cr, -w / 2 - 2.8, -12, 2.6, 8);
            cairo_rectangle(cr, -w / 2 - 5.5, -9.3, 8, 2.6);
            SetColor(cr, Hex(0xe0283c));
            cairo_fill(cr);
            break;
        case Prop::Guitar: {
            cairo_save(cr);
            cairo_translate(cr, -w / 2 + 2, -8);
            cairo_rotate(cr, Rad(-32));
            RoundRect(cr, -2.2, -52, 4.4, 44, 1.5);  // neck
            FillInk(cr, Hex(0x5b3a22), 1.6);
            RoundRect(cr, -4, -60, 8, 10, 2.5);  // head stock
            FillInk(cr, Hex(0x2b2b33), 1.6);
            Blob(cr, {{0, -16}, {7, -12}, {9, -3}, {8, 6}, {0, 10}, {-8, 6}, {-9, -3}, {-7, -12}});
            FillInkV(cr, Lighter(look.prop, 0.2), Darker(look.prop, 0.2), -16, 10);
            Circle(cr, 0, -4, 2.6);
            SetColor(cr, kInk);
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        }
        default:
            break;
    }
    (void)p;
}

void DrawFrontProp(cairo_t* cr, const Look& look, const Pose& p, double w, double len) {
    switch (look.propKind) {
        case Prop::Backpack:
        case Prop::Guitar:
            InkStroke(cr, {{-w / 2 + 5, -len + 1}, {w / 2 - 5, -9}}, 2.8,
                      Darker(look.propKind == Prop::Guitar ? Hex(0x2b2b33) : look.prop, 0.2), 1.0);
            break;
        case Prop::MedBag:
            InkStroke(cr, {{w / 2 - 6, -len + 1}, {-w / 2 + 3, -10}}, 2.6, Hex(0xf2f2f2), 1.0);
            break;
        case Prop::Badge: {
            std::vector<Vec> star;
            for (int i = 0; i < 10; ++i) {
                double r = i % 2 == 0 ? 4.6 : 2.0;
                double a = Rad(-90 + 36 * i);
                star.push_back({w / 2 - 9 + r * std::cos(a), -len + 11 + r * std::sin(a)});
            }
            Polygon(cr, star);
            FillInk(cr, Hex(0xffd23a), 1.2);
            // Neckerchief.
            Polygon(cr, {{w / 2 - 13, -len - 1}, {w / 2 + 1, -len - 1}, {w / 2 - 4, -len + 7}});
            FillInk(cr, look.prop, 1.5);
            break;
        }
        case Prop::Dynamite: {
            for (int i = 0; i < 4; ++i) {
                double x = -w / 2 + 4 + i * (w - 8) / 3.6;
                RoundRect(cr, x, -20, 5.5, 13, 1.5);
                FillInkV(cr, Hex(0xf04a3a), Hex(0xa8191e), -20, -7, 1.3);
            }
            InkStroke(cr, {{-w / 2, -15}, {w / 2, -15}}, 2.4, Hex(0x5b3a22), 0.9);
            // The fuse light, which glows when the zombie is armed.
            double gx = w / 2 - 2, gy = -len + 10;
            if (p.glow > 0) {
                cairo_pattern_t* g =
                    cairo_pattern_create_radial(gx, gy, 0, gx, gy, 8 + 30 * p.glow);
                cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.3, 0.9 * p.glow + 0.1);
                cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 0.3, 0.1, 0.55 * p.glow);
                cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.1, 0.0, 0);
                cairo_set_source(cr, g);
                Circle(cr, gx, gy, 8 + 30 * p.glow);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            }
            RoundRect(cr, gx - 6, gy - 4, 9, 8, 2);
            FillInk(cr, Hex(0x3b3b44), 1.4);
            Circle(cr, gx - 1.5, gy, 2.3);
            FillInk(cr, Mix(Hex(0x801010), Hex(0xff6a3a), std::min(1.0, p.glow * 1.5)), 0.8);
            break;
        }
        default:
            break;
    }
}

void DrawTorso(cairo_t* cr, const Look& look, const Pose& p, const Joints& j) {
    const double w = TorsoWidth(look), len = j.len;
    cairo_save(cr);
    cairo_translate(cr, j.hip.x, j.hip.y);
    cairo_rotate(cr, Rad(p.lean));
    DrawBackProp(cr, look, p, w, len);
    if (look.top == Top::Hoodie) {  // hood lying on the back of the neck
        Ellipse(cr, -w / 2 + 4, -len + 2, 8, 5);
        FillInk(cr, Darker(look.shirt, 0.1));
    }
    TorsoPath(cr, w, len);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    SetColor(cr, look.shirt);
    cairo_fill(cr);
    DrawTopDetails(cr, look, w, len);
    // Trousers and belt.
    cairo_rectangle(cr, -w, -6.5, 2 * w, 12);
    SetColor(cr, look.pants);
    cairo_fill(cr);
    cairo_rectangle(cr, -w, -8, 2 * w, 2.6);
    SetColor(cr, look.top == Top::Gi ? look.accent : Darker(look.pants, 0.45));
    cairo_fill(cr);
    // Shade along the back keeps the body from looking flat.
    cairo_rectangle(cr, -w / 2, -len, 4.5, len + 6);
    SetColor(cr, Alpha(kInk, 0.16));
    cairo_fill(cr);
    cairo_restore(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
    if (look.top == Top::Gi) {  // sash tails at the back
        double f = std::sin(p.flutter);
        InkStroke(cr, {{-w / 2 + 1, -6.5}, {-w / 2 - 7, -3 + 2 * f}, {-w / 2 - 13, -5 + 3 * f}}, 3,
                  look.accent, 1.2);
    }
    DrawFrontProp(cr, look, p, w, len);
    cairo_restore(cr);
}

// ---- head ----

void HairCapPath(cairo_t* cr, double grow, double fringeY) {
    const double r = kHeadR + grow;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, r, Rad(150), Rad(325));
    cairo_curve_to(cr, 13, fringeY - 6, 8, fringeY + 2, 3, fringeY - 1);
    cairo_curve_to(cr, -2, fringeY + 3, -7, fringeY + 2, -9, fringeY + 8);
    cairo_curve_to(cr, -11, 4, -14, 8, r * std::cos(Rad(150)), r * std::sin(Rad(150)));
    cairo_close_path(cr);
}

void Spikes(cairo_t* cr, double from, double to, int count, double len, Color c) {
    for (int i = 0; i < count; ++i) {
        double a = Rad(from + (to - from) * (i + 0.5) / count);
        double half = Rad((to - from) / count * 0.7);
        Vec b1 = {kHeadR * std::cos(a - half), kHeadR * std::sin(a - half)};
        Vec b2 = {kHeadR * std::cos(a + half), kHeadR * std::sin(a + half)};
        Vec tip = {(kHeadR + len) * std::cos(a + half * 0.4),
                   (kHeadR + len) * std::sin(a + half * 0.4)};
        Polygon(cr, {b1, tip, b2});
        FillInk(cr, c, 1.8);
    }
}

void DrawHairBack(cairo_t* cr, const Look& look, const Pose& p) {
    Color hair = look.hair;
    if (look.hairStyle == Hair::Ponytail) {
        double s = std::sin(p.flutter) * 3;
        Blob(cr,
             {{-16, -12}, {-27, -8 + s * 0.3}, {-31 - s, 6}, {-27 - s, 18}, {-20, 8}, {-14, -2}});
        FillInkV(cr, Lighter(hair, 0.1), Darker(hair, 0.15), -12, 18);
        Circle(cr, -19, -8, 3.2);
        FillInk(cr, look.hatAccent, 1.5);
    }
    if (look.hairStyle == Hair::Bun) {
        Circle(cr, -15, -17, 8);
        FillInk(cr, hair);
    }
}

void DrawHairFront(cairo_t* cr, const Look& look) {
    Color hair = look.hair;
    switch (look.hairStyle) {
        case Hair::None:
            return;
        case Hair::Spiky:
            Spikes(cr, 160, 330, 6, 9, hair);
            HairCapPath(cr, 1, -8);
            FillInkV(cr, Lighter(hair, 0.15), Darker(hair, 0.1), -22, 0);
            break;
        case Hair::Short:
        case Hair::Ponytail:
        case Hair::Bun:
            HairCapPath(cr, 1.2, -9);
            FillInkV(cr, Lighter(hair, 0.18), Darker(hair, 0.1), -22, 0);
            break;
        case Hair::Mohawk:
            Spikes(cr, 185, 318, 5, 14, hair);
            break;
        case Hair::Messy: {
            HairCapPath(cr, 0.5, -11);
            FillInk(cr, hair, 1.8);
            Spikes(cr, 200, 300, 4, 5, hair);
            break;
        }
    }
    // Shine on the hair.
    if (look.hairStyle != Hair::Mohawk && look.hairStyle != Hair::Messy) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, kHeadR - 4, Rad(215), Rad(255));
        SetColor(cr, Alpha(Hex(0xffffff), 0.35));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    }
}

void Tails(cairo_t* cr, Color c, double flutter, Vec at) {
    for (int i = 0; i < 2; ++i) {
        double s = std::sin(flutter + i * 1.3) * 3.5;
        double dy = i * 5;
        InkStroke(cr, {at, {at.x - 9, at.y + 2 + dy + s * 0.5}, {at.x - 18, at.y + dy + s}}, 3.6, c,
                  1.3);
    }
}

void DrawHat(cairo_t* cr, const Look& look, const Pose& p) {
    const Color hat = look.hat;
    switch (look.hatStyle) {
        case Hat::None:
            return;
        case Hat::Cap:
            Blob(cr, {{10, -4}, {31, -3}, {32, 0}, {12, 1}});  // brim
            FillInk(cr, Darker(hat, 0.15));
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -1, kHeadR + 1.5, Rad(180), Rad(360));
            cairo_close_path(cr);
            FillInkV(cr, Lighter(hat, 0.15), Darker(hat, 0.1), -22, 0);
            Circle(cr, 8, -12, 4.5);
            FillInk(cr, look.hatAccent, 1.3);
            break;
        case Hat::Boonie:
            Ellipse(cr, 1, -6, 31, 6.5);
            FillInk(cr, Darker(hat, 0.12));
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -6, kHeadR - 1, Rad(185), Rad(355));
            cairo_close_path(cr);
            FillInkV(cr, Lighter(hat, 0.15), Darker(hat, 0.08), -27, -6);
            cairo_rectangle(cr, -kHeadR + 1, -11, 2 * kHeadR - 2, 4);
            SetColor(cr, look.hatAccent);
            cairo_fill(cr);
            break;
        case Hat::Cowboy:
            cairo_move_to(cr, -33, -13);  // brim curled up at both ends
            cairo_curve_to(cr, -26, -4, 26, -4, 35, -13);
            cairo_curve_to(cr, 30, -2, -28, 2, -33, -13);
            cairo_close_path(cr);
            FillInk(cr, Darker(hat, 0.1));
            cairo_move_to(cr, -16, -8);
            cairo_curve_to(cr, -18, -26, -12, -34, -4, -28);
            cairo_curve_to(cr, 0, -32, 4, -32, 8, -29);
            cairo_curve_to(cr, 14, -34, 19, -26, 17, -8);
            cairo_close_path(cr);
            FillInkV(cr, Lighter(hat, 0.18), Darker(hat, 0.1), -33, -8);
            cairo_rectangle(cr, -16.5, -13.5, 33.5, 4);
            SetColor(cr, look.hatAccent);
            cairo_fill(cr);
            break;
        case Hat::Headband:
            Tails(cr, hat, p.flutter, {-19, -7});
            cairo_save(cr);
            Circle(cr, 0, 0, kHeadR + 0.5);
            cairo_clip(cr);
            cairo_rectangle(cr, -30, -11, 60, 5.5);
            FillInk(cr, hat, 1.4);
            cairo_restore(cr);
            break;
        case Hat::Mask: {
            cairo_save(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            Circle(cr, 0, 0, kHeadR);
            RoundRect(cr, -1, -6.5, 26, 10.5, 4);
            FillInkV(cr, Lighter(hat, 0.12), Darker(hat, 0.1), -21, 21, 1.6);
            cairo_restore(cr);
            Circle(cr, 0, 0, kHeadR);
            SetColor(cr, kInk);
            cairo_set_line_width(cr, kLine);
            cairo_stroke(cr);
            Tails(cr, look.hatAccent, p.flutter, {-19, -9});
            cairo_save(cr);
            Circle(cr, 0, 0, kHeadR + 0.5);
            cairo_clip(cr);
            cairo_rectangle(cr, -30, -13, 60, 5);
            FillInk(cr, look.hatAccent, 1.4);
            cairo_restore(cr);
            break;
        }
        case Hat::Beanie:
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -3, kHeadR + 1.5, Rad(180), Rad(360));
            cairo_close_path(cr);
            FillInkV(cr, Lighter(hat, 0.15), Darker(hat, 0.1), -24, -3);
            RoundRect(cr, -kHeadR - 2, -8, 2 * kHeadR + 4, 7, 3);
            FillInk(cr, look.hatAccent);
            Circle(cr, -2, -26, 5);
            FillInk(cr, look.hatAccent);
            break;
    }
}

void DrawEye(cairo_t* cr, double x, double y, double scale, Eyes eyes) {
    switch (eyes) {
        case Eyes::Open:
        case Eyes::Wide: {
            double k = eyes == Eyes::Wide ? 1.25 : 1.0;
            Ellipse(cr, x, y, 2.7 * scale * k, 3.7 * k);
            SetColor(cr, kInk);
            cairo_fill(cr);
            Circle(cr, x + 0.8 * scale, y - 1.3, 1.15);
            SetColor(cr, Hex(0xffffff));
            cairo_fill(cr);
            break;
        }
        case Eyes::Zombie:
            Ellipse(cr, x, y, 3.2 * scale, 3.6);
            FillInk(cr, Hex(0xf4f0c8), 1.2);
            Circle(cr, x + 0.8, y + 0.3, 1.2);
            SetColor(cr, Hex(0xc0182a));
            cairo_fill(cr);
            break;
        case Eyes::Blink:
        case Eyes::Shut:
            cairo_move_to(cr, x - 2.8 * scale, y + 0.5);
            cairo_line_to(cr, x + 2.8 * scale, y + 0.5);
            SetColor(cr, kInk);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
            break;
        case Eyes::Happy:
            cairo_move_to(cr, x - 3 * scale, y + 1);
            cairo_curve_to(cr, x - 1.5 * scale, y - 3.5, x + 1.5 * scale, y - 3.5, x + 3 * scale,
                           y + 1);
            SetColor(cr, kInk);
            cairo_set_line_width(cr, 1.9);
            cairo_stroke(cr);
            break;
        case Eyes::Dead:
            SetColor(cr, kInk);
            cairo_set_line_width(cr, 1.7);
            cairo_move_to(cr, x - 2.6, y - 2.6);
            cairo_line_to(cr, x + 2.6, y + 2.6);
            cairo_move_to(cr, x + 2.6, y - 2.6);
            cairo_line_to(cr, x - 2.6, y + 2.6);
            cairo_stroke(cr);
            break;
    }
}

void DrawMouth(cairo_t* cr, Mouth mouth, Color skin) {
    const double x = 11.5, y = 9;
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.6);
    switch (mouth) {
        case Mouth::Smile:
            cairo_move_to(cr, x - 3.5, y - 0.5);
            cairo_curve_to(cr, x - 1.5, y + 2.5, x + 2, y + 2.5, x + 4, y - 1);
            cairo_stroke(cr);
            break;
        case Mouth::Flat:
            cairo_move_to(cr, x - 3, y + 0.5);
            cairo_line_to(cr, x + 3, y + 0.5);
            cairo_stroke(cr);
            break;
        case Mouth::Open:
        case Mouth::Grin:
            cairo_move_to(cr, x - 5, y - 1.5);
            cairo_line_to(cr, x + 5, y - 1.5);
            cairo_curve_to(cr, x + 4.5, y + 6, x - 4.5, y + 6, x - 5, y - 1.5);
            cairo_close_path(cr);
            FillInk(cr, Hex(0x7a1d2a), 1.3);
            if (mouth == Mouth::Open) {
                Ellipse(cr, x, y + 2.6, 2.6, 1.4);
                SetColor(cr, Hex(0xf06a7a));
                cairo_fill(cr);
            } else {
                cairo_rectangle(cr, x - 4.3, y - 1.2, 8.6, 1.8);
                SetColor(cr, Hex(0xffffff));
                cairo_fill(cr);
            }
            break;
        case Mouth::Oh:
            Ellipse(cr, x, y + 1, 2.2, 2.8);
            FillInk(cr, Hex(0x7a1d2a), 1.3);
            break;
        case Mouth::Hurt:
            cairo_move_to(cr, x - 4, y + 1.5);
            cairo_line_to(cr, x - 1.5, y - 0.5);
            cairo_line_to(cr, x + 1, y + 1.5);
            cairo_line_to(cr, x + 4, y - 0.5);
            cairo_stroke(cr);
            break;
        case Mouth::Teeth: {
            cairo_move_to(cr, x - 6, y - 2);
            cairo_line_to(cr, x + 5, y - 3);
            cairo_curve_to(cr, x + 5, y + 5, x - 5, y + 5, x - 6, y - 2);
            cairo_close_path(cr);
            FillInk(cr, Hex(0x3a0e14), 1.3);
            for (int i = 0; i < 3; ++i) {
                double tx = x - 4 + i * 3.3;
                Polygon(cr, {{tx, y - 2.4}, {tx + 2.4, y - 2.6}, {tx + 1.2, y + 0.4}});
                SetColor(cr, Hex(0xf0ead0));
                cairo_fill(cr);
            }
            Ellipse(cr, x - 3, y + 4.5, 1.1, 2.2);  // drool of blood
            SetColor(cr, kBlood);
            cairo_fill(cr);
            break;
        }
    }
    (void)skin;
}

void DrawFace(cairo_t* cr, const Look& look, const Pose& p) {
    if (look.hatStyle != Hat::Mask) {
        Ellipse(cr, 1.5, 6.5, 3.2, 2);  // blush
        SetColor(cr, Alpha(look.zombie ? Hex(0x6a8a4a) : Hex(0xff7a7a), 0.35));
        cairo_fill(cr);
        Ellipse(cr, 17, 6.5, 2.2, 1.8);
        cairo_fill(cr);
    }
    Eyes eyes = p.eyes;
    if (look.zombie && (eyes == Eyes::Open || eyes == Eyes::Wide)) eyes = Eyes::Zombie;
    if (look.sunglasses && eyes != Eyes::Dead) {
        cairo_move_to(cr, -4, -3);
        cairo_line_to(cr, 20, -3);
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        RoundRect(cr, 0.5, -4.5, 8.5, 6.5, 2.5);
        RoundRect(cr, 11, -4.5, 8, 6.5, 2.5);
        FillInk(cr, Hex(0x1c1c2a), 1.2);
        cairo_move_to(cr, 2.5, -2.5);
        cairo_line_to(cr, 5, -2.5);
        SetColor(cr, Alpha(Hex(0xffffff), 0.7));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    } else {
        DrawEye(cr, 4.8, -1, 0.95, eyes);
        DrawEye(cr, 14.3, -1, 0.8, eyes);
    }
    if (look.zombie) {  // heavy brow
        cairo_move_to(cr, 0.5, -6.5);
        cairo_line_to(cr, 8, -5);
        cairo_move_to(cr, 11, -5);
        cairo_line_to(cr, 18, -6);
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 1.9);
        cairo_stroke(cr);
    }
    if (look.mustache) {
        Blob(cr, {{7, 4.5}, {12, 3}, {18, 4.8}, {17, 7}, {12, 5.8}, {7.5, 7}});
        FillInk(cr, look.hair, 1.1);
    }
    if (look.hatStyle != Hat::Mask) DrawMouth(cr, p.mouth, look.skin);
}

void DrawHead(cairo_t* cr, const Look& look, const Pose& p, const Joints& j) {
    cairo_save(cr);
    cairo_translate(cr, j.headC.x, j.headC.y);
    cairo_rotate(cr, Rad(p.lean + p.head));
    DrawHairBack(cr, look, p);
    Circle(cr, 0, 0, kHeadR);
    SetColor(cr, look.skin);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, -30, -30, 60, 60);
    Circle(cr, 4, -3, kHeadR);
    SetColor(cr, Darker(look.skin, 0.14));  // shade on the back of the head, away from the light
    cairo_fill(cr);
    cairo_restore(cr);
    Circle(cr, 0, 0, kHeadR);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
    if (look.zombie) {  // stitched scar across the scalp
        cairo_move_to(cr, -12, -8);
        cairo_line_to(cr, -2, -14);
        SetColor(cr, Alpha(kInk, 0.7));
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            double t = (i + 0.5) / 4.0;
            Vec c = {-12 + 10 * t, -8 - 6 * t};
            cairo_move_to(cr, c.x - 1.2, c.y - 1.8);
            cairo_line_to(cr, c.x + 1.2, c.y + 1.8);
        }
        cairo_stroke(cr);
    }
    DrawFace(cr, look, p);
    if (look.hatStyle != Hat::Mask) {
        Ellipse(cr, -6, 4, 3.2, 4.2);  // ear
        FillInk(cr, look.skin, 1.5);
        cairo_arc(cr, -6, 4.5, 1.6, Rad(200), Rad(340));
        SetColor(cr, Alpha(kInk, 0.45));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        DrawHairFront(cr, look);
    }
    DrawHat(cr, look, p);
    cairo_restore(cr);
}

}  // namespace

Pose Lerp(const Pose& a, const Pose& b, double t) {
    auto l = [t](double x, double y) { return x + (y - x) * t; };
    auto limb = [&](Limb x, Limb y) { return Limb{l(x.upper, y.upper), l(x.lower, y.lower)}; };
    Pose p = t < 0.5 ? a : b;
    p.x = l(a.x, b.x);
    p.y = l(a.y, b.y);
    p.lean = l(a.lean, b.lean);
    p.head = l(a.head, b.head);
    p.turn = l(a.turn, b.turn);
    p.pivotX = l(a.pivotX, b.pivotX);
    p.pivotY = l(a.pivotY, b.pivotY);
    p.breathe = l(a.breathe, b.breathe);
    p.armNear = limb(a.armNear, b.armNear);
    p.armFar = limb(a.armFar, b.armFar);
    p.legNear = limb(a.legNear, b.legNear);
    p.legFar = limb(a.legFar, b.legFar);
    p.flutter = l(a.flutter, b.flutter);
    p.shadowX = l(a.shadowX, b.shadowX);
    p.shadowScale = l(a.shadowScale, b.shadowScale);
    p.glow = l(a.glow, b.glow);
    p.thumbUp = a.thumbUp && b.thumbUp;
    return p;
}

std::vector<Pose> SampleKeys(const std::vector<Key>& keys, int n, bool loop) {
    std::vector<Pose> out;
    for (int i = 0; i < n; ++i) {
        double t = loop ? static_cast<double>(i) / n : n > 1 ? static_cast<double>(i) / (n - 1) : 0;
        size_t k = 0;
        while (k + 2 < keys.size() && keys[k + 1].t <= t)
            ++k;
        const Key& a = keys[k];
        const Key& b = keys[std::min(k + 1, keys.size() - 1)];
        double u = b.t > a.t ? std::clamp((t - a.t) / (b.t - a.t), 0.0, 1.0) : 1.0;
        u = u * u * (3 - 2 * u);
        out.push_back(Lerp(a.pose, b.pose, u));
    }
    return out;
}

void DrawFigure(cairo_t* cr, const Look& look, const Pose& p) {
    const Joints j = Solve(look, p);
    Shadow(cr, p.shadowX, 1, 24 * p.shadowScale * look.bulk, 6.5);
    cairo_save(cr);
    cairo_translate(cr, p.pivotX, p.pivotY);
    cairo_rotate(cr, Rad(p.turn));
    cairo_translate(cr, -p.pivotX, -p.pivotY);
    DrawArm(cr, look, j.shoulderFar, j.elbowFar, j.handFar, 0.22);
    DrawLeg(cr, look, j.hipFar, j.kneeFar, j.ankleFar, j.footFar, 0.22);
    DrawLeg(cr, look, j.hipNear, j.kneeNear, j.ankleNear, j.footNear, 0);
    DrawTorso(cr, look, p, j);
    DrawHead(cr, look, p, j);
    DrawArm(cr, look, j.shoulderNear, j.elbowNear, j.handNear, 0, p.thumbUp);
    cairo_restore(cr);
}

Surface RenderFigure(const Look& look, const Pose& pose) {
    Canvas c(kFigureW, kFigureH);
    cairo_translate(c.cr(), kFigureAnchor.x, kFigureAnchor.y);
    cairo_scale(c.cr(), kFigureScale, kFigureScale);
    DrawFigure(c.cr(), look, pose);
    return c.Take();
}

void AddFigureAnimation(ArtSet& set, const std::string& folder, const std::string& name,
                        const Look& look, const std::vector<Pose>& poses,
                        const std::string& prefix) {
    std::vector<Surface> frames;
    for (const Pose& p : poses)
        frames.push_back(RenderFigure(look, p));
    set.AddAnimation(folder, name, std::move(frames), kFigurePixelsPerUnit, kFigureAnchor, prefix);
}

// ---- thrown body parts ----

namespace {
void Stump(cairo_t* cr, Vec at, double r) {
    Circle(cr, at.x, at.y, r);
    FillInk(cr, kFlesh, 1.6);
    Circle(cr, at.x, at.y, r * 0.45);
    SetColor(cr, Hex(0xf0e0c8));
    cairo_fill(cr);
    Blob(cr, {{at.x - r, at.y},
              {at.x, at.y + r * 0.4},
              {at.x + r, at.y},
              {at.x + r * 0.3, at.y + r * 1.5},
              {at.x - r * 0.4, at.y + r * 1.1}});
    SetColor(cr, Alpha(kBlood, 0.9));
    cairo_fill(cr);
}
}  // namespace

void DrawHeadPart(cairo_t* cr, const Look& look) {
    Pose p;
    p.eyes = Eyes::Dead;
    p.mouth = look.zombie ? Mouth::Teeth : Mouth::Hurt;
    Joints j;
    j.headC = {0, 0};
    Stump(cr, {1, 17}, 6);
    DrawHead(cr, look, p, j);
}

void DrawArmPart(cairo_t* cr, const Look& look) {
    Vec shoulder = {-10, -4}, elbow = {1, 2}, hand = {11, -4};
    DrawArm(cr, look, shoulder, elbow, hand, 0);
    Stump(cr, shoulder, 4.5);
}

void DrawLegPart(cairo_t* cr, const Look& look) {
    Vec hip = {-12, -6}, knee = {1, -2}, ankle = {8, 9};
    DrawLeg(cr, look, hip, knee, ankle, 30, 0);
    Stump(cr, hip, 5.5);
}

void DrawTorsoPart(cairo_t* cr, const Look& look) {
    Pose p;
    Joints j;
    j.hip = {0, 13};
    j.len = kTorsoLen;
    Stump(cr, {2, 13 - kTorsoLen + 1}, 5);
    DrawTorso(cr, look, p, j);
}

}  // namespace art
