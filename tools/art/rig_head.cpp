// The rig's head: face, hair styles and headgear.
#include <cmath>

#include "tools/art/rig_parts.h"

namespace art::rig {
namespace {

// Paints the head around an origin at its centre, with y pointing down and the face turned towards
// +x. DrawHead sets up that frame and then works outwards: hair behind the skull, the skin disc
// and its shading, the face, the ear and front hair, and finally the hat, which covers whatever
// lies beneath it. The Look selects styles and colours, while the Pose supplies eyes, mouth, tilt
// and the flutter phase that moves ponytail and cloth tails. A mask changes several steps at once:
// cheeks, mouth, ear and front hair are skipped, and the eyes show through its slit.
void HairCapPath(cairo_t* cr, double grow, double fringeY) {
    const double r = kHeadR + grow;
    // Without a new sub-path, cairo would join the arc to any point left over from earlier drawing
    // with a straight line.
    cairo_new_sub_path(cr);
    // Runs clockwise from low on the back of the head, over the top, to the forehead. With grow at
    // 1 the radius is 22, and the arc goes from about (-19.1, 11) to (18, -12.6).
    cairo_arc(cr, 0, 0, r, Rad(150), Rad(325));
    cairo_curve_to(cr, 13, fringeY - 6, 8, fringeY + 2, 3, fringeY - 1);
    cairo_curve_to(cr, -2, fringeY + 3, -7, fringeY + 2, -9, fringeY + 8);
    // The last curve lands exactly on the arc's first point, so closing the path adds no extra
    // edge. A smaller fringeY lifts the fringe and bares more forehead.
    cairo_curve_to(cr, -11, 4, -14, 8, r * std::cos(Rad(150)), r * std::sin(Rad(150)));
    cairo_close_path(cr);
}

// Splits the range of degrees into equal slots and centres one spike in each, with later spikes
// painted over earlier ones. The roots sit on the skull's edge, so len counts from there.
void Spikes(cairo_t* cr, double from, double to, int count, double len, Color c) {
    for (int i = 0; i < count; ++i) {
        double a = Rad(from + (to - from) * (i + 0.5) / count);
        // Half a root is 0.7 of a slot, so neighbours overlap and no scalp shows between them.
        // From 200 to 300 with 4 spikes, a slot is 25 degrees, half a root is 17.5 and the first
        // spike is centred on 212.5.
        double half = Rad((to - from) / count * 0.7);
        Vec b1 = {kHeadR * std::cos(a - half), kHeadR * std::sin(a - half)};
        Vec b2 = {kHeadR * std::cos(a + half), kHeadR * std::sin(a + half)};
        // Moving the tip by 0.4 of the half width sweeps every spike clockwise, towards the face.
        Vec tip = {(kHeadR + len) * std::cos(a + half * 0.4),
                   (kHeadR + len) * std::sin(a + half * 0.4)};
        Polygon(cr, {b1, tip, b2});
        FillInk(cr, c, 1.8);
    }
}

// Has to run before the skin disc, which then hides where ponytail and bun join the head. Other
// styles add nothing here.
void DrawHairBack(cairo_t* cr, const Look& look, const Pose& p) {
    Color hair = look.hair;
    if (look.hairStyle == Hair::Ponytail) {
        double s = std::sin(p.flutter) * 3;
        // Only the outer points carry the sway, between -3 and 3 units, while those at the tie
        // stay put, so the tail swings without coming off the head.
        Blob(cr,
             {{-16, -12}, {-27, -8 + s * 0.3}, {-31 - s, 6}, {-27 - s, 18}, {-20, 8}, {-14, -2}});
        FillInkV(cr, Lighter(hair, 0.1), Darker(hair, 0.15), -12, 18);
        Circle(cr, -19, -8, 3.2);
        // The hair tie borrows the hat's accent colour, even when no hat is worn.
        FillInk(cr, look.hatAccent, 1.5);
    }
    if (look.hairStyle == Hair::Bun) {
        Circle(cr, -15, -17, 8);
        FillInk(cr, hair);
    }
}

// Paints the hair that lies over the skull and forehead. Bald heads return at once, because
// leaving the switch would still add the shine.
void DrawHairFront(cairo_t* cr, const Look& look) {
    Color hair = look.hair;
    switch (look.hairStyle) {
        case Hair::None:
            return;
        case Hair::Spiky:
            // Spikes first, cap second: the cap hides their roots and leaves only the points
            // showing. The messy style reverses this, so its tufts lie on top of the cap.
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

// Runs last, over hair and face, so each hat paints its own parts from back to front as well.
// Brims come before crowns, which cover the brim's inner part, and bands come after crowns.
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
            // The band is as wide as the crown's full diameter, 40 units, and sits close to the
            // crown's base where the curve is almost that wide, so it needs no clip.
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
            // The tails hang outside the skull, so they must be painted before the clip that
            // follows.
            Tails(cr, hat, p.flutter, {-19, -7});
            cairo_save(cr);
            // The band's rectangle is wider than the head, and this circle trims it to the skull's
            // curve. The inked short ends fall outside the clip and do not show.
            Circle(cr, 0, 0, kHeadR + 0.5);
            cairo_clip(cr);
            cairo_rectangle(cr, -30, -11, 60, 5.5);
            FillInk(cr, hat, 1.4);
            cairo_restore(cr);
            break;
        case Hat::Mask: {
            cairo_save(cr);
            // The slit is cut by counting overlaps: a point such as (5, -1) lies inside both
            // circle and slit, counts twice and stays unpainted, so the eyes drawn earlier remain
            // visible. The restore below puts the previous fill rule back for later shapes.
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
            // Same trimming as for the headband; the clip is closed again before the function
            // returns.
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

// Draws one eye about (x, y). The scale squeezes most shapes sideways only, so the far eye looks
// turned away while keeping its height.
void DrawEye(cairo_t* cr, double x, double y, double scale, Eyes eyes) {
    switch (eyes) {
        case Eyes::Open:
        case Eyes::Wide: {
            double k = eyes == Eyes::Wide ? 1.25 : 1.0;
            Ellipse(cr, x, y, 2.7 * scale * k, 3.7 * k);
            SetColor(cr, kInk);
            cairo_fill(cr);
            // The glint's sideways offset shrinks with the eye, so it stays inside the narrower
            // far one.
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
            // The crosses ignore the scale, and both strokes share one path and a single stroke
            // call.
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

// Places the mouth at a fixed spot, forward of the head's centre to match the turned face.
void DrawMouth(cairo_t* cr, Mouth mouth, Color skin) {
    const double x = 11.5, y = 9;
    // Ink and width are set here for the mouths made of a bare line; the filled ones choose their
    // own colours.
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
            // Open and Grin share one outline. The tongue or the row of teeth has to follow its
            // fill, or the dark mouth would cover it.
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
                // Puts the fangs' left corners at 7.5, 10.8 and 14.1. Each is 2.4 wide, which
                // leaves a gap of 0.9.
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

// Builds the face from cheeks to mouth, so the mouth lies over a mustache where they meet. The
// near eye is drawn larger than the far one.
void DrawFace(cairo_t* cr, const Look& look, const Pose& p) {
    if (look.hatStyle != Hat::Mask) {
        Ellipse(cr, 1.5, 6.5, 3.2, 2);  // blush
        SetColor(cr, Alpha(look.zombie ? Hex(0x6a8a4a) : Hex(0xff7a7a), 0.35));
        cairo_fill(cr);
        Ellipse(cr, 17, 6.5, 2.2, 1.8);
        // Still uses the blush colour, because a fill clears the path but leaves the source set.
        cairo_fill(cr);
    }
    Eyes eyes = p.eyes;
    // Just the two open states turn into zombie eyes, so a zombie can still blink, smile or show
    // the crosses of a dead one.
    if (look.zombie && (eyes == Eyes::Open || eyes == Eyes::Wide)) eyes = Eyes::Zombie;
    // Dead eyes win over sunglasses; otherwise the crosses would be hidden behind the lenses.
    if (look.sunglasses && eyes != Eyes::Dead) {
        cairo_move_to(cr, -4, -3);
        cairo_line_to(cr, 20, -3);
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // Both lenses are filled as one path, over the frame's bar drawn before them.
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

}  // namespace

// Builds the whole head in a frame centred on headC. The head's own angle is added to the body's
// lean, so at rest it tilts along with the torso.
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
    // The clip is already in place, so the circle kept in the path has to go; otherwise it would
    // take part in the even-odd count below.
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, -30, -30, 60, 60);
    // Shifting the circle by (4, -3) leaves a crescent at the back and below. The point (-19, 0)
    // is about 23.2 from the shifted centre, beyond the radius of 21, and gets shaded; (19, 0) is
    // about 15.3 away and stays light.
    Circle(cr, 4, -3, kHeadR);
    SetColor(cr, Darker(look.skin, 0.14));  // shade on the back of the head, away from the light
    cairo_fill(cr);
    cairo_restore(cr);
    // The circle is traced again because a restore brings back clip and fill rule but not the
    // path. Inking after the clip is gone keeps the line's full width.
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
            // Steps along the seam at 1/8, 3/8, 5/8 and 7/8, so the first stitch is centred on
            // (-10.75, -8.75). Each one crosses the seam almost at a right angle.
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
        // Comes after the ear, so a low fringe or the back of the cap can lie over it.
        DrawHairFront(cr, look);
    }
    DrawHat(cr, look, p);
    cairo_restore(cr);
}

}  // namespace art::rig
