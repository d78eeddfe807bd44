// The rig's limbs, torso, clothes and carried props.
#include <algorithm>
#include <cmath>

#include "tools/art/rig_parts.h"

namespace art::rig {
namespace {

// Turns joint positions and a Look into cairo drawing, working from back to front so that later
// shapes hide the rough ends of earlier ones. Limbs take their joints in the caller's coordinates,
// while the torso moves the origin to the hip and tilts it, so clothes and props are written as
// offsets from there, with y negative upwards and +x towards the figure's front. DrawTorso runs
// the back prop, the clothes and the front prop in that order, and only the shirt details,
// trousers and belt are painted inside its clip. Colours and line widths stay set on the context
// between steps, so a new step has to set its own.
void DrawShoe(cairo_t* cr, Vec ankle, double angle, Color shoe) {
    cairo_save(cr);
    cairo_translate(cr, ankle.x, ankle.y);
    // Cairo turns clockwise for positive angles when y points down, so the minus sign makes a
    // positive foot angle lift the toe, which is the long +x end of the shoe.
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

}  // namespace

// Bulk widens the body but leaves its length alone: a bulk of 1.2 gives 27 * 1.2 = 32.4 units.
// Clothes and props place themselves from this width, so they follow a wider body without further
// change.
double TorsoWidth(const Look& l) {
    return kTorsoW * l.bulk;
}

// Paints trousers, highlight and shoe in that order, so the shoe covers the cut end of the leg at
// the ankle. The shade darkens trousers and shoe alike, which lets one leg sit visually behind the
// other.
void DrawLeg(cairo_t* cr, const Look& look, Vec hipJ, Vec knee, Vec ankle, double foot,
             double shade) {
    Color pants = Darker(look.pants, shade);
    InkStroke(cr, {hipJ, knee, ankle}, kLegW, pants);
    // A touch of light down the front of the leg keeps it round.
    SetColor(cr, Alpha(Lighter(pants, 0.35), 0.6));
    cairo_set_line_width(cr, 2.2);
    // The highlight's offset is turned from the foot's direction, not the shin's, and shrinks to
    // 0.6 of itself at the ankle so the light narrows towards the shoe.
    Vec off = Rotate(LimbDir((foot)), -90) * 2.2;
    cairo_move_to(cr, knee.x + off.x, knee.y + off.y);
    cairo_line_to(cr, ankle.x + off.x * 0.6, ankle.y + off.y * 0.6);
    cairo_stroke(cr);
    DrawShoe(cr, ankle, foot, Darker(look.shoes, shade));
}

// Layers the arm as ink, forearm, sleeve, thumb and hand. The sleeve has to come after the forearm
// because its stroke overlaps the elbow, and the hand comes last to cover the wrist end.
void DrawArm(cairo_t* cr, const Look& look, Vec shoulder, Vec elbow, Vec hand, double shade,
             bool thumbUp) {
    Color sleeve = Darker(look.shirt, shade);
    if (look.top == Top::Vest || look.top == Top::Jacket) sleeve = Darker(look.shirt, shade);
    Color skin = Darker(look.skin, shade);
    // One outline around the whole arm, then the colours inside, so the sleeve has no seam.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Round caps and joins keep the elbow smooth and make the three strokes end alike. Both
    // settings stay on the context after the return, since nothing here saves it.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, shoulder.x, shoulder.y);
    cairo_line_to(cr, elbow.x, elbow.y);
    cairo_line_to(cr, hand.x, hand.y);
    SetColor(cr, kInk);
    // The ink stroke is wider by one kLine on either side, and that margin is all that stays
    // visible once the colours are painted over it.
    cairo_set_line_width(cr, kArmW + 2 * kLine);
    cairo_stroke(cr);
    cairo_move_to(cr, elbow.x, elbow.y);
    cairo_line_to(cr, hand.x, hand.y);
    SetColor(cr, look.longSleeves ? sleeve : skin);
    cairo_set_line_width(cr, kArmW);
    cairo_stroke(cr);
    // With long sleeves the slightly wider sleeve stroke stops at 72% of the forearm, 7.92 units
    // along one of 11, and the rest keeps the narrower stroke in the same colour, which reads as a
    // cuff.
    Vec sleeveEnd =
        look.longSleeves ? elbow + (hand - elbow) * 0.72 : elbow + (shoulder - elbow) * 0.2;
    cairo_move_to(cr, shoulder.x, shoulder.y);
    cairo_line_to(cr, elbow.x, elbow.y);
    cairo_line_to(cr, sleeveEnd.x, sleeveEnd.y);
    SetColor(cr, sleeve);
    cairo_set_line_width(cr, kArmW + 1);
    cairo_stroke(cr);
    // The thumb goes in before the hand so that the hand's circle, 4.6 in radius, hides its lower
    // end. It points straight up whatever the forearm's angle.
    if (thumbUp) InkStroke(cr, {{hand.x, hand.y - 2}, {hand.x - 0.5, hand.y - 8}}, 3.4, skin, 1.6);
    Circle(cr, hand.x, hand.y, kHandR);
    FillInk(cr, skin);
}

namespace {

// Runs from the shoulders at -len to 4 units below the hip, so the body still overlaps the tops of
// the legs.
void TorsoPath(cairo_t* cr, double w, double len) {
    RoundRect(cr, -w / 2, -len, w, len + 4, 9);
}

// Paints belly skin first and the torn cloth over it, so skin shows wherever the hem rises. The
// skin rectangle is twice the torso's width and relies on the clip set by DrawTorso. The hem's
// tooth heights are drawn from a generator seeded by the look.
void DrawRags(cairo_t* cr, const Look& look, double w, double len, Color cloth) {
    Rng rng(look.seed * 31 + 7);
    // Torn hem: a zigzag edge above the belt shows the grey skin of the belly.
    std::vector<Vec> hem = {{-w / 2 - 1, -len - 1}, {w / 2 + 1, -len - 1}};
    const int teeth = 6;
    for (int i = 0; i <= teeth; ++i) {
        // Walks from right to left to continue from the top right corner, which keeps the polygon
        // from crossing itself. At a width of 27, x goes from 14.5 to -14.5. Even points hang at
        // -8 to -10, just above the belt, and odd ones are cut up to -12 to -15.
        double x = w / 2 + 1 - (w + 2) * i / teeth;
        double y = -8 - (i % 2 == 0 ? rng.Uniform(0, 2) : rng.Uniform(4, 7));
        hem.push_back({x, y});
    }
    SetColor(cr, Darker(look.skin, 0.08));
    cairo_rectangle(cr, -w, -len, 2 * w, len + 8);
    cairo_fill(cr);
    Polygon(cr, hem);
    SetColor(cr, cloth);
    // The path is kept because the same hem is inked right after.
    cairo_fill_preserve(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        // The stains keep 4 units from the sides and stay above -14. The height range holds only
        // while len is above 19; at 27 it is -22 to -14.
        Ellipse(cr, rng.Uniform(-w / 2 + 4, w / 2 - 4), rng.Uniform(-len + 5, -14),
                rng.Uniform(2, 3.6), rng.Uniform(1.6, 3));
        SetColor(cr, Alpha(Hex(0x5a2a20), 0.55));
        cairo_fill(cr);
    }
}

// Expects the torso's clip and an empty path. It runs before trousers and belt, so shapes that
// reach down to about -6 have their lower edge covered by the belt.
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
            // The vest covers 62% of the width from the back, leaving the shirt visible as a strip
            // at the front.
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
            // Both bars belong to one path and run the same way round, so the winding rule keeps
            // their crossing filled. An even-odd rule would leave a hole there.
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

// Runs before the torso is painted and outside its clip, so a prop can stick out behind while the
// body hides its inner part. The backpack reaches 5 units in under the back edge. Props worn only
// in front fall through to the default.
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
            // Tilts the guitar backwards about a point near the hip: the neck's top, 52 units up,
            // ends about 27.6 units further back and 44 up.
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

// Runs after the clip is lifted, so straps, badge and fuse light lie over the clothes and may pass
// the body's edge. The straps belong to the bags and guitar painted behind the torso.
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
                // Ten points, 36 degrees apart, alternate between the radii 4.6 and 2.0 and make a
                // five-pointed star. Starting at -90 puts the first tip straight up.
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
                // Dividing by 3.6 sets the sticks just closer than their own width: at w = 27 the
                // step is about 5.28 against 5.5, so they overlap slightly, and the last one ends
                // near 11.8, inside the edge at 13.5.
                double x = -w / 2 + 4 + i * (w - 8) / 3.6;
                RoundRect(cr, x, -20, 5.5, 13, 1.5);
                FillInkV(cr, Hex(0xf04a3a), Hex(0xa8191e), -20, -7, 1.3);
            }
            InkStroke(cr, {{-w / 2, -15}, {w / 2, -15}}, 2.4, Hex(0x5b3a22), 0.9);
            // The fuse light, which glows when the zombie is armed.
            double gx = w / 2 - 2, gy = -len + 10;
            if (p.glow > 0) {
                // The gradient and the circle filled with it share one radius, and the outer stop
                // is fully transparent, so the light has no visible rim. A glow of 0.5 gives a
                // radius of 23 and an alpha of 0.55 in the middle.
                cairo_pattern_t* g =
                    cairo_pattern_create_radial(gx, gy, 0, gx, gy, 8 + 30 * p.glow);
                cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.3, 0.9 * p.glow + 0.1);
                cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 0.3, 0.1, 0.55 * p.glow);
                cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.1, 0.0, 0);
                cairo_set_source(cr, g);
                Circle(cr, gx, gy, 8 + 30 * p.glow);
                cairo_fill(cr);
                // The context holds its own reference to the pattern, so this only gives up the
                // one made here.
                cairo_pattern_destroy(g);
            }
            RoundRect(cr, gx - 6, gy - 4, 9, 8, 2);
            FillInk(cr, Hex(0x3b3b44), 1.4);
            Circle(cr, gx - 1.5, gy, 2.3);
            // The lamp reaches its brightest colour at a glow of two thirds; the cap keeps the mix
            // within range while the halo goes on growing.
            FillInk(cr, Mix(Hex(0x801010), Hex(0xff6a3a), std::min(1.0, p.glow * 1.5)), 0.8);
            break;
        }
        default:
            break;
    }
}

}  // namespace

// Works in a frame that starts at the hip and leans with the pose. A positive lean tips the
// shoulders forward: at 10 degrees the top of a 27 unit torso moves about 4.7 units towards +x.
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
    // Keeping the path lets the shirt fill reuse the shape that has just become the clip.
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
        // Flutter is a phase in radians. The tail's end moves by 3 units and its middle by 2,
        // while the knot stays fixed, so the sash swings from the belt.
        double f = std::sin(p.flutter);
        InkStroke(cr, {{-w / 2 + 1, -6.5}, {-w / 2 - 7, -3 + 2 * f}, {-w / 2 - 13, -5 + 3 * f}}, 3,
                  look.accent, 1.2);
    }
    DrawFrontProp(cr, look, p, w, len);
    cairo_restore(cr);
}

// ---- head ----

}  // namespace art::rig
