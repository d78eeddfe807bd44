// The walking dead: the normal zombie and the bomb zombie, both on the survivors' body rig, and
// the body parts they throw when they fall.
#include <cmath>
#include <string>

#include "tools/art/fx.h"
#include "tools/art/painters.h"
#include "tools/art/rig.h"

namespace art {
namespace {

// BomberLook starts from this look, so a change here also reaches the bomber unless it is
// overridden there.
Look ZombieLook() {
    Look l;
    l.skin = Hex(0x9cc070);
    l.hair = Hex(0x3b3024);
    l.shirt = Hex(0x7189ad);
    l.accent = Hex(0x55688a);
    l.pants = Hex(0x5e4b3a);
    l.shoes = Hex(0x3a2e26);
    l.hairStyle = Hair::Messy;
    l.top = Top::Rags;
    l.zombie = true;
    l.seed = 3;
    return l;
}

Look BomberLook() {
    // Hair colour, accent, shoes, ragged top and the zombie flag carry over from the normal
    // zombie.
    Look l = ZombieLook();
    l.skin = Hex(0xb3c46a);
    l.shirt = Hex(0x8a6a48);
    l.pants = Hex(0x4b5a38);
    l.hairStyle = Hair::None;
    l.propKind = Prop::Dynamite;
    l.bulk = 1.3;
    l.seed = 11;
    return l;
}

// One moment of the walk, with ph in radians and 2 pi for a full stride. The death animations also
// start from it, so changing the gait changes their first pose.
Pose Shamble(double ph) {
    double s = std::sin(ph);
    Pose p;
    // The lower angle bends from -10 to -32 during half of the stride, and the far leg does the
    // same half a stride later. At ph = 0 the near leg is at about -30 and the far one at -10, so
    // one foot drags while the other lifts.
    p.legNear = {22 * s, -10 - 22 * std::max(0.0, std::cos(ph + 0.4))};
    p.legFar = {-22 * s, -10 - 22 * std::max(0.0, -std::cos(ph + 0.4))};
    p.armNear = {84 + 6 * s, 8};
    p.armFar = {74 - 6 * s, 14};
    p.lean = 12 + 2 * s;
    p.head = 10 + 4 * std::sin(ph + 1);
    // The body drops lowest, to 1, when the legs pass and rises to -1 at full spread.
    p.y = 1 - 2 * std::abs(s);
    p.mouth = Mouth::Teeth;
    return p;
}

// Eight steps of 45 degrees. The ninth would equal the first, so the cycle loops without a doubled
// frame.
std::vector<Pose> ZombieWalk() {
    std::vector<Pose> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(Shamble(2 * M_PI * i / 8));
    return out;
}

std::vector<Pose> ZombieIdle() {
    std::vector<Pose> out;
    for (int i = 0; i < 4; ++i) {
        // Four frames give s the values 0, 1, 0, -1, so the lean runs 8, 11, 8, 5. The head uses a
        // shifted phase and so sways out of step with the body.
        double ph = 2 * M_PI * i / 4, s = std::sin(ph);
        Pose p;
        p.legNear = {4, -4};
        p.legFar = {-4, 2};
        p.armNear = {50 + 8 * s, 25};
        p.armFar = {40 - 6 * s, 25};
        p.lean = 8 + 3 * s;
        p.head = 16 + 8 * std::sin(ph + 0.8);
        p.breathe = 0.02 * s;
        p.mouth = Mouth::Teeth;
        out.push_back(p);
    }
    return out;
}

// Knocked flat on its back.
std::vector<Pose> ZombieDie() {
    // Each key is copied from the one before and changes just what moves, so an edit to an early
    // key also reaches the later ones that don't override it.
    Pose hit = Shamble(0);
    hit.lean = -20;
    hit.head = -20;
    hit.armNear = {130, 20};
    hit.armFar = {110, 20};
    hit.eyes = Eyes::Shut;
    Pose fall = hit;
    fall.turn = -55;
    fall.pivotX = -6;
    fall.pivotY = -3;
    fall.legNear = {30, -20};
    fall.shadowX = -22;
    fall.shadowScale = 1.4;
    Pose down = fall;
    // The turn goes past flat to -94 and the last key brings it back to -90, so the body settles
    // instead of stopping dead. The shadow slides and widens along with the fall.
    down.turn = -94;
    down.armNear = {165, 5};
    down.armFar = {140, 10};
    down.shadowX = -42;
    down.shadowScale = 2;
    down.eyes = Eyes::Dead;
    Pose rest = down;
    rest.turn = -90;
    rest.head = -4;
    rest.legNear = {20, -10};
    rest.legFar = {5, -5};
    // The keys' times run from 0 to 1 over the whole animation, and six frames are taken from
    // them.
    return SampleKeys({{0, hit}, {0.3, fall}, {0.65, down}, {1, rest}}, 6);
}

// Crumples to its knees and falls on its face.
std::vector<Pose> ZombieDie2() {
    Pose jolt = Shamble(1);
    jolt.head = 30;
    jolt.armNear = {20, 10};
    jolt.armFar = {10, 10};
    Pose kneel = jolt;
    // A positive y lowers the figure, and the strongly bent lower legs fold under it, so it sinks
    // to its knees before it tips.
    kneel.y = 18;
    kneel.lean = 24;
    kneel.legNear = {52, -140};
    kneel.legFar = {40, -130};
    kneel.eyes = Eyes::Shut;
    Pose down = kneel;
    // Positive turns fall forwards, the opposite of ZombieDie. This one also overshoots, to 92,
    // and rests at 88.
    down.turn = 92;
    down.pivotX = 10;
    down.pivotY = -2;
    down.y = 10;
    down.lean = 6;
    down.legNear = {20, -40};
    down.legFar = {10, -30};
    down.armNear = {150, 10};
    down.armFar = {130, 10};
    down.shadowX = 38;
    down.shadowScale = 2;
    down.eyes = Eyes::Dead;
    Pose rest = down;
    rest.turn = 88;
    rest.legNear = {12, -18};
    rest.legFar = {6, -10};
    return SampleKeys({{0, jolt}, {0.3, kneel}, {0.7, down}, {1, rest}}, 6);
}

// Base pose for standing, arming and the swelling frames of the burst. It leaves glow alone, and
// the callers that need the fuse light set it.
Pose BomberStand(double ph) {
    double s = std::sin(ph);
    Pose p;
    p.legNear = {6, -4};
    p.legFar = {-6, 2};
    p.armNear = {20 + 5 * s, 20};
    p.armFar = {-14 - 4 * s, 20};
    p.lean = 2 * s;
    p.head = 10 + 5 * std::sin(ph + 1);
    p.breathe = 0.03 * s;
    p.mouth = Mouth::Teeth;
    p.shadowScale = 1.1;
    return p;
}

std::vector<Pose> BomberIdle() {
    std::vector<Pose> out;
    for (int i = 0; i < 4; ++i)
        out.push_back(BomberStand(2 * M_PI * i / 4));
    return out;
}

// The fuse light swells from a spark to a blaze, the body shakes and the arms go up.
std::vector<Pose> BomberArming() {
    std::vector<Pose> out;
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 makes the last frame reach exactly 1, since this plays once up to full
        // glow and is no loop.
        double k = static_cast<double>(i) / (n - 1);
        // Steps of 1.7 radians jump unevenly through the sway, which reads as trembling.
        Pose p = BomberStand(i * 1.7);
        // The side changes with each frame and the reach grows: -0.45, 0.75, -1.05, 1.35, -1.65,
        // 1.95.
        p.x = (i % 2 == 0 ? -1.5 : 1.5) * (0.3 + k);
        p.armNear = {60 + 50 * k, 30 - 20 * k};
        p.armFar = {-40 - 60 * k, 20};
        p.glow = 0.15 + 0.85 * k;
        p.eyes = Eyes::Wide;
        p.head = -6;
        out.push_back(p);
    }
    return out;
}

// For frames that are already painted. AddFigureAnimation takes poses, which cannot express the
// explosion frames.
void Register(ArtSet& set, const std::string& folder, const std::string& name,
              std::vector<Surface> frames) {
    set.AddAnimation(folder, name, std::move(frames), kFigurePixelsPerUnit, kFigureAnchor);
}

// Swells up, then bursts into a fireball with a spray of gore.
std::vector<Surface> BomberBurst(const Look& look) {
    std::vector<Surface> frames;
    for (int i = 0; i < 8; ++i) {
        Canvas c(kFigureW, kFigureH);
        cairo_t* cr = c.cr();
        cairo_translate(cr, kFigureAnchor.x, kFigureAnchor.y);
        cairo_scale(cr, kFigureScale, kFigureScale);
        if (i < 2) {
            Look swollen = look;
            // Bulk grows from the bomber's 1.3 to 1.48 and then 1.66. Full glow and spread arms
            // pick up closely from where BomberArming ends.
            swollen.bulk = look.bulk + 0.18 * (i + 1);
            Pose p = BomberStand(0);
            p.glow = 1;
            p.breathe = 0.08 * (i + 1);
            p.armNear = {100, 10};
            p.armFar = {-100, 10};
            p.eyes = Eyes::Wide;
            p.mouth = Mouth::Oh;
            DrawFigure(cr, swollen, p);
        } else {
            // Frames 2 to 7 map to t = 0 to 1. The first gives the explosion 0.1, which is still
            // its flash, and by the last one shadow, blood and smoke have faded out.
            double t = (i - 2) / 5.0;
            Shadow(cr, 0, 1, 40 * (1 - t * 0.5), 9, 0.3 * (1 - t));
            cairo_translate(cr, 0, -40);
            // Blood goes under the fire. The fixed seeds must stay the same for all frames, or the
            // drops and puffs would jump about.
            DrawBloodBurst(cr, 0.2 + 0.8 * t, 62, 77);
            DrawExplosion(cr, 0.1 + 0.9 * t, 46, 5);
        }
        frames.push_back(c.Take());
    }
    return frames;
}

// The kind is both the sprite name's prefix and the choice of wording: "Bomb" gives the bomb
// zombie's text, any other value the plain zombie's.
void AddBodyParts(ArtSet& set, const std::string& kind, const Look& look) {
    for (const char* part : {"Head", "Arm", "Leg", "Torso"})
        set.Describe("Sprites/BodyParts/" + kind + "_" + part,
                     (kind == "Bomb" ? std::string("bomb zombie's ") : std::string("zombie's ")) +
                         Lowercase(part) + ", thrown on death");
    set.AddTrimmed("Sprites/BodyParts/" + kind + "_Head",
                   RenderPart([&](cairo_t* cr) { DrawHeadPart(cr, look); }));
    set.AddTrimmed("Sprites/BodyParts/" + kind + "_Arm",
                   RenderPart([&](cairo_t* cr) { DrawArmPart(cr, look); }));
    set.AddTrimmed("Sprites/BodyParts/" + kind + "_Leg",
                   RenderPart([&](cairo_t* cr) { DrawLegPart(cr, look); }));
    set.AddTrimmed("Sprites/BodyParts/" + kind + "_Torso",
                   RenderPart([&](cairo_t* cr) { DrawTorsoPart(cr, look); }));
}

}  // namespace

void PaintEnemies(ArtSet& set) {
    const std::string z = "Sprites/Enemies/Zombie", b = "Sprites/Enemies/Bomb";
    const Look zombie = ZombieLook();
    AddFigureAnimation(set, z, "Walk", zombie, ZombieWalk());
    AddFigureAnimation(set, z, "Idle", zombie, ZombieIdle());
    AddFigureAnimation(set, z, "Die", zombie, ZombieDie());
    AddFigureAnimation(set, z, "Die2", zombie, ZombieDie2());
    set.Describe(z + "/Walk", "zombie: shambling walk, arms reaching forward");
    set.Describe(z + "/Idle", "zombie: swaying on the spot");
    set.Describe(z + "/Die", "zombie: knocked onto its back");
    set.Describe(z + "/Die2", "zombie: crumples onto its face");

    const Look bomber = BomberLook();
    AddFigureAnimation(set, b, "Stand", bomber, BomberIdle());
    AddFigureAnimation(set, b, "Arming", bomber, BomberArming());
    Register(set, b, "Burst", BomberBurst(bomber));
    set.Describe(b + "/Stand", "bomb zombie: standing, dynamite belt, fuse light dark");
    set.Describe(b + "/Arming", "bomb zombie: armed, the fuse light glows ever brighter, shaking");
    set.Describe(b + "/Burst", "bomb zombie: swells and bursts into fire and gore");

    // Body parts get a central pivot, unlike the figures, which are anchored by kFigureAnchor.
    // PaintDuck adds parts to this folder without setting it up itself.
    set.SetFolder("Sprites/BodyParts", {kFigurePixelsPerUnit, 0.5, 0.5});
    AddBodyParts(set, "Zombie", zombie);
    AddBodyParts(set, "Bomb", bomber);
}

}  // namespace art
