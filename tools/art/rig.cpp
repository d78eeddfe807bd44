/*
 * Turns a look and a pose into a painted figure. Solve walks the joint angles out from the hip
 * into positions, and DrawFigure hands those to the part painters from back to front. Animations
 * start as a few keyed poses, which SampleKeys blends through Lerp into frames for
 * AddFigureAnimation to render. The thrown parts skip Solve and give the same painters fixed
 * joints around the origin.
 */
#include "tools/art/rig.h"

#include <algorithm>
#include <cmath>

#include "tools/art/rig_parts.h"

namespace art {

using namespace rig;

namespace {

// Takes a point given relative to the hip and tilts it with the torso. Since y grows downwards,
// points above the hip have negative y.
Vec TorsoPoint(const Pose& p, Vec hip, Vec local) {
    return hip + Rotate(local, p.lean);
}

// Arms hang from the torso, so its lean is added to both segments. With lean 10, upper 30 and
// lower 20, the upper arm points at 40 degrees and the forearm at 60.
void SolveArm(const Pose& p, Vec shoulder, Limb limb, Vec& elbow, Vec& hand) {
    elbow = shoulder + LimbDir(limb.upper + p.lean) * kUpperArm;
    hand = elbow + LimbDir(limb.upper + limb.lower + p.lean) * kForearm;
}

// Leg angles leave out the lean, so the torso can tilt without swinging the legs. The foot takes
// the shin's angle: upper 20 and lower -30 give -10.
void SolveLeg(Vec hipJoint, Limb limb, Vec& knee, Vec& ankle, double& foot) {
    knee = hipJoint + LimbDir(limb.upper) * kThigh;
    ankle = knee + LimbDir(limb.upper + limb.lower) * kShin;
    foot = limb.upper + limb.lower;
}

Joints Solve(const Look& look, const Pose& p) {
    Joints j;
    j.hip = {p.x, kHipY + p.y};
    // Set before the points below, which all measure up from the hip by this length; breathing
    // thus lifts head and shoulders together.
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

}  // namespace

Pose Lerp(const Pose& a, const Pose& b, double t) {
    auto l = [t](double x, double y) { return x + (y - x) * t; };
    auto limb = [&](Limb x, Limb y) { return Limb{l(x.upper, y.upper), l(x.lower, y.lower)}; };
    // Copying a whole pose settles the eyes and mouth, with b taking over at exactly 0.5. A new
    // continuous field in Pose needs its own line below, or it will jump at the midpoint.
    Pose p = t < 0.5 ? a : b;
    p.x = l(a.x, b.x);
    p.y = l(a.y, b.y);
    p.lean = l(a.lean, b.lean);
    p.head = l(a.head, b.head);
    p.turn = l(a.turn, b.turn);
    p.pivotX = l(a.pivotX, b.pivotX);
    p.pivotY = l(a.pivotY, b.pivotY);
    p.breathe = l(a.breathe, b.breathe);
    // Angles blend as plain numbers without wrapping, so going from 350 to 10 swings back through
    // 180.
    p.armNear = limb(a.armNear, b.armNear);
    p.armFar = limb(a.armFar, b.armFar);
    p.legNear = limb(a.legNear, b.legNear);
    p.legFar = limb(a.legFar, b.legFar);
    p.flutter = l(a.flutter, b.flutter);
    p.shadowX = l(a.shadowX, b.shadowX);
    p.shadowScale = l(a.shadowScale, b.shadowScale);
    p.glow = l(a.glow, b.glow);
    // Shown only while both poses have it, so the thumb does not appear during a blend into or out
    // of the gesture.
    p.thumbUp = a.thumbUp && b.thumbUp;
    return p;
}

// The keys must not be empty and must be sorted by t. A single key yields its pose for every
// frame.
std::vector<Pose> SampleKeys(const std::vector<Key>& keys, int n, bool loop) {
    std::vector<Pose> out;
    for (int i = 0; i < n; ++i) {
        // Four frames sit at 0, 1/3, 2/3 and 1, but at 0, 0.25, 0.5 and 0.75 in a loop, where the
        // end would repeat the start. A single frame uses 0.
        double t = loop ? static_cast<double>(i) / n : n > 1 ? static_cast<double>(i) / (n - 1) : 0;
        size_t k = 0;
        // Finds the last key at or before t but stops one short of the end, so that a following
        // key exists to blend towards.
        while (k + 2 < keys.size() && keys[k + 1].t <= t)
            ++k;
        const Key& a = keys[k];
        const Key& b = keys[std::min(k + 1, keys.size() - 1)];
        // Two keys at the same time would divide by zero, so the later one is used outright. With
        // keys at 0.4 and 1, t = 0.5 gives u = 0.167, which the easing below lowers to about
        // 0.074.
        double u = b.t > a.t ? std::clamp((t - a.t) / (b.t - a.t), 0.0, 1.0) : 1.0;
        u = u * u * (3 - 2 * u);
        out.push_back(Lerp(a.pose, b.pose, u));
    }
    return out;
}

void DrawFigure(cairo_t* cr, const Look& look, const Pose& p) {
    const Joints j = Solve(look, p);
    // Painted before the rotation is set, so the shadow stays flat on the ground while the figure
    // falls.
    Shadow(cr, p.shadowX, 1, 24 * p.shadowScale * look.bulk, 6.5);
    cairo_save(cr);
    // These three steps turn the figure about (pivotX, pivotY) instead of about its feet.
    cairo_translate(cr, p.pivotX, p.pivotY);
    cairo_rotate(cr, Rad(p.turn));
    cairo_translate(cr, -p.pivotX, -p.pivotY);
    // Far limbs go first and the near arm last, over torso and head, which gives the side view its
    // depth.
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
    // Moving before scaling keeps the anchor in pixels: the feet land on (240, 296) whatever the
    // figure scale.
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
    // The anchor given here is the one RenderFigure draws at, which keeps the feet in place from
    // frame to frame.
    set.AddAnimation(folder, name, std::move(frames), kFigurePixelsPerUnit, kFigureAnchor, prefix);
}

// ---- thrown body parts ----

void DrawStump(cairo_t* cr, Vec at, double r) {
    Circle(cr, at.x, at.y, r);
    FillInk(cr, kFlesh, 1.6);
    Circle(cr, at.x, at.y, r * 0.45);
    SetColor(cr, Hex(0xf0e0c8));
    cairo_fill(cr);
    // The drip is last and hangs from the middle of the cut to 1.5 r below it, partly covering the
    // bone.
    Blob(cr, {{at.x - r, at.y},
              {at.x, at.y + r * 0.4},
              {at.x + r, at.y},
              {at.x + r * 0.3, at.y + r * 1.5},
              {at.x - r * 0.4, at.y + r * 1.1}});
    SetColor(cr, Alpha(kBlood, 0.9));
    cairo_fill(cr);
}

Surface RenderPart(const std::function<void(cairo_t*)>& draw, int size) {
    Canvas c(size, size);
    // At the default size of 220 the origin is at pixel 110, leaving about 58 design units on each
    // side.
    cairo_translate(c.cr(), size / 2.0, size / 2.0);
    cairo_scale(c.cr(), kFigureScale, kFigureScale);
    draw(c.cr());
    return c.Take();
}

void DrawHeadPart(cairo_t* cr, const Look& look) {
    Pose p;
    p.eyes = Eyes::Dead;
    p.mouth = look.zombie ? Mouth::Teeth : Mouth::Hurt;
    Joints j;
    // Only the head centre is set, as no body is solved here; if DrawHead comes to depend on
    // another joint, it must be filled in too.
    j.headC = {0, 0};
    // Painted before the head, which then overlaps the top of the neck cut.
    DrawStump(cr, {1, 17}, 6);
    DrawHead(cr, look, p, j);
}

void DrawArmPart(cairo_t* cr, const Look& look) {
    Vec shoulder = {-10, -4}, elbow = {1, 2}, hand = {11, -4};
    DrawArm(cr, look, shoulder, elbow, hand, 0);
    // Here the stump follows the limb, so the cut covers the shoulder end; DrawLegPart does the
    // same at the hip.
    DrawStump(cr, shoulder, 4.5);
}

void DrawLegPart(cairo_t* cr, const Look& look) {
    Vec hip = {-12, -6}, knee = {1, -2}, ankle = {8, 9};
    DrawLeg(cr, look, hip, knee, ankle, 30, 0);
    DrawStump(cr, hip, 5.5);
}

void DrawTorsoPart(cairo_t* cr, const Look& look) {
    Pose p;
    Joints j;
    // The hip lies below the origin because the torso extends upwards from it, which brings the
    // piece near the centre.
    j.hip = {0, 13};
    j.len = kTorsoLen;
    DrawStump(cr, {2, 13 - kTorsoLen + 1}, 5);
    DrawTorso(cr, look, p, j);
}

}  // namespace art
