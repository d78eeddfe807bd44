// Survivors: the skins (looks) and the seven motions every skin plays.
#include <cmath>
#include <string>

#include "tools/art/painters.h"
#include "tools/art/rig.h"

namespace art {
namespace {

// The name serves as folder name, frame prefix and entry in the character list, so changing it
// renames the resources. The blurb only goes into the descriptions.
struct Skin {
    const char* name;
    const char* blurb;
    Look look;
};

// Each block starts from a fresh Look, so a field it leaves out keeps the Look default and nothing
// carries over from the skin before. The order here is also the order of the names in the
// character list.
std::vector<Skin> Skins() {
    std::vector<Skin> skins;
    {
        Look l;  // red jacket, spiky brown hair: the hero of the box art
        l.skin = Hex(0xf5c7a0);
        l.hair = Hex(0x6b3d22);
        l.shirt = Hex(0xe2322e);
        l.accent = Hex(0xf4f1e6);
        l.pants = Hex(0x2f5fa8);
        l.shoes = Hex(0xf7f3ea);
        l.hairStyle = Hair::Spiky;
        l.top = Top::Jacket;
        l.longSleeves = true;
        skins.push_back({"Default", "red jacket, spiky brown hair", l});
    }
    {
        Look l;  // jungle green, wide-brimmed hat, big backpack
        l.skin = Hex(0xd9a070);
        l.hair = Hex(0x2e2118);
        l.shirt = Hex(0x5d8c2f);
        l.accent = Hex(0x41661e);
        l.pants = Hex(0xc49a5a);
        l.shoes = Hex(0x5a3a22);
        l.hat = Hex(0x8d9a44);
        l.hatAccent = Hex(0x4d5522);
        l.prop = Hex(0xb06a2c);
        l.hairStyle = Hair::Short;
        l.hatStyle = Hat::Boonie;
        l.top = Top::Tee;
        l.propKind = Prop::Backpack;
        skins.push_back({"Ranger", "green shirt, wide-brimmed hat, backpack", l});
    }
    {
        Look l;  // teal scrubs, blond ponytail, first-aid bag
        l.skin = Hex(0xf9d7bd);
        l.hair = Hex(0xf2c240);
        l.shirt = Hex(0x2bb7b0);
        l.accent = Hex(0xe8283c);
        l.pants = Hex(0x1f8c87);
        l.shoes = Hex(0xffffff);
        l.hatAccent = Hex(0xff5fa0);
        l.prop = Hex(0xfafafa);
        l.hairStyle = Hair::Ponytail;
        l.top = Top::Scrubs;
        l.propKind = Prop::MedBag;
        skins.push_back({"Medic", "teal scrubs, blond ponytail, first-aid bag", l});
    }
    {
        Look l;  // purple mohawk, black vest, shades, guitar on the back
        l.skin = Hex(0xeab48c);
        l.hair = Hex(0xb13cff);
        l.shirt = Hex(0xff4fa3);
        l.accent = Hex(0x26232e);
        l.pants = Hex(0x3a3f58);
        l.shoes = Hex(0x1d1d24);
        l.prop = Hex(0xff8a1f);
        l.hairStyle = Hair::Mohawk;
        l.top = Top::Vest;
        l.propKind = Prop::Guitar;
        l.sunglasses = true;
        skins.push_back({"Rocker", "purple mohawk, black vest, shades, guitar", l});
    }
    {
        Look l;  // cowboy hat, tan vest, star badge, moustache
        l.skin = Hex(0xa86e48);
        l.hair = Hex(0x2a1a12);
        l.shirt = Hex(0x4d86c9);
        l.accent = Hex(0xc8934f);
        l.pants = Hex(0x6b4a30);
        l.shoes = Hex(0x3b2416);
        l.hat = Hex(0xa0683a);
        l.hatAccent = Hex(0x3b2416);
        l.prop = Hex(0xd9302c);
        l.hairStyle = Hair::Short;
        l.hatStyle = Hat::Cowboy;
        l.top = Top::Vest;
        l.longSleeves = true;
        l.mustache = true;
        l.propKind = Prop::Badge;
        skins.push_back({"Sheriff", "cowboy hat, tan vest, star badge, moustache", l});
    }
    {
        Look l;  // night-blue wrap, red headband and sash
        l.skin = Hex(0xeeb98f);
        l.hair = Hex(0x1b1b2a);
        l.shirt = Hex(0x2b3566);
        l.accent = Hex(0xe0262e);
        l.pants = Hex(0x232a52);
        l.shoes = Hex(0x16162a);
        l.hat = Hex(0x2b3566);
        l.hatAccent = Hex(0xe0262e);
        l.hairStyle = Hair::None;
        l.hatStyle = Hat::Mask;
        l.top = Top::Gi;
        l.longSleeves = true;
        skins.push_back({"Ninja", "night-blue wrap, red headband and sash", l});
    }
    {
        Look l;  // yellow beanie, green hoodie, orange trainers
        l.skin = Hex(0xc98a5e);
        l.hair = Hex(0x1e140e);
        l.shirt = Hex(0x34c47a);
        l.accent = Hex(0xffffff);
        l.pants = Hex(0x41424d);
        l.shoes = Hex(0xff7a1a);
        l.hat = Hex(0xffcc22);
        l.hatAccent = Hex(0xff8a1a);
        l.hairStyle = Hair::Short;
        l.hatStyle = Hat::Beanie;
        l.top = Top::Hoodie;
        l.longSleeves = true;
        skins.push_back({"Skater", "yellow beanie, green hoodie, orange trainers", l});
    }
    return skins;
}

// Base pose that most motions copy and then change. A limb is a pair of angles in degrees: the
// swing of the whole limb, then the bend of its middle joint. Knees bend with negative values and
// elbows mostly with positive ones.
Pose Standing() {
    Pose p;
    p.armNear = {-5, 18};
    p.armFar = {6, 12};
    p.legNear = {4, -2};
    p.legFar = {-4, 2};
    return p;
}

std::vector<Pose> Idle() {
    std::vector<Pose> out;
    // Frame i sits at i/6 of a turn. The full turn itself is left out because it would repeat
    // frame 0 and make the loop stutter.
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        // Breath (sine) and the arms' sway (cosine) are a quarter turn apart, so no two
        // frames of the loop are alike.
        double ph = 2 * M_PI * i / n, b = std::sin(ph), c = std::cos(ph);
        Pose p = Standing();
        p.breathe = 0.035 * b;
        p.y = 0.6 * b;
        p.head = 2 * b + c;
        // The swing follows the cosine and the elbow the sine. In frame 1, at 60 degrees, the near
        // arm is at about -3.5 and 21.5. The far arm swings the opposite way.
        p.armNear = {-5 + 3 * c, 18 + 4 * b};
        p.armFar = {6 - 3 * c, 12 + 3 * b};
        p.flutter = ph;
        // One closed frame out of six, in the low half of the breath.
        p.eyes = i == 4 ? Eyes::Blink : Eyes::Open;
        out.push_back(p);
    }
    return out;
}

std::vector<Pose> Run() {
    std::vector<Pose> out;
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        double ph = 2 * M_PI * i / n;
        // Gives the leg for one point of the stride. The thigh swings 40 degrees either way, and
        // the knee folds while the thigh comes forward. Clamping the cosine at zero keeps the
        // supporting leg at a bend of 12, and squaring makes the fold start and end softly, up to
        // 90.
        auto leg = [](double q) {
            double bend = std::max(0.0, std::cos(q + 0.5));
            return Limb{40 * std::sin(q), -(12 + 78 * bend * bend)};
        };
        Pose p;
        p.legNear = leg(ph);
        // Half a turn behind the near leg. At phase 0 the near leg is folded to about -72 while
        // the far one stands at -12, and both thighs point straight down.
        p.legFar = leg(ph + M_PI);
        // The sign is opposite to the near leg's swing, so each arm goes against the leg on its
        // own side.
        p.armNear = {-48 * std::sin(ph), 78};
        p.armFar = {48 * std::sin(ph), 78};
        p.lean = 12;
        p.head = -5 + 2 * std::sin(2 * ph);
        // Smaller y is higher. The body is lowest, at 2, when the legs pass and highest, at -2.5,
        // when they are spread, which gives two bobs per cycle.
        p.y = 2 - 4.5 * std::abs(std::sin(ph));
        // Two whole turns per cycle, so the fluttering parts meet their starting point when the
        // loop restarts.
        p.flutter = 2 * ph;
        p.mouth = Mouth::Flat;
        p.shadowScale = 0.95;
        out.push_back(p);
    }
    return out;
}

// Falls backwards: recoil, stagger, drop onto the back, bounce, lie still.
std::vector<Pose> Die() {
    // Each later key is a copy of an earlier one, so a value set here lasts until a key overrides
    // it. Changing an early pose therefore also shifts the later ones. Negative lean and turn go
    // backwards.
    Pose hit = Standing();
    hit.lean = -18;
    hit.head = -14;
    hit.x = -2;
    hit.armNear = {70, 40};
    hit.armFar = {50, 40};
    hit.legNear = {14, -8};
    hit.eyes = Eyes::Wide;
    hit.mouth = Mouth::Oh;
    // The feet step back under the falling weight: x goes on from -2 to -6, and both knees begin
    // to give.
    Pose stagger = hit;
    stagger.lean = -30;
    stagger.x = -6;
    stagger.y = 3;
    stagger.legNear = {22, -28};
    stagger.legFar = {-10, -16};
    stagger.armNear = {115, 30};
    stagger.armFar = {95, 30};
    stagger.eyes = Eyes::Shut;
    stagger.mouth = Mouth::Hurt;
    Pose falling = stagger;
    // From here the whole figure is turned, not just the upper body leaned. The pivot sits at the
    // x of -6 the stagger has reached, so the turn starts from where the body stands.
    falling.turn = -50;
    falling.pivotX = -6;
    falling.pivotY = -3;
    falling.armNear = {145, 20};
    falling.armFar = {125, 20};
    falling.legNear = {32, -22};
    falling.legFar = {12, -12};
    // The shadow moves back and widens with the body, reaching -42 and twice its size once the
    // figure lies flat.
    falling.shadowX = -20;
    falling.shadowScale = 1.4;
    Pose impact = falling;
    // Goes five degrees beyond flat. The bounce then lifts to -84 and the rest settles at -90,
    // which gives the landing its weight.
    impact.turn = -95;
    impact.lean = -20;
    impact.head = -6;
    impact.armNear = {165, 8};
    impact.armFar = {135, 20};
    impact.legNear = {36, -10};
    impact.legFar = {16, -6};
    impact.shadowX = -42;
    impact.shadowScale = 2.0;
    impact.eyes = Eyes::Dead;
    Pose bounce = impact;
    bounce.turn = -84;
    bounce.head = 6;
    bounce.armNear = {150, 30};
    bounce.legNear = {30, -20};
    // Copied from the impact and not from the bounce, so the dead eyes and the lean of -20 stay
    // while the limbs set below go slack.
    Pose rest = impact;
    rest.turn = -90;
    rest.head = 2;
    rest.armNear = {150, 16};
    rest.armFar = {118, 26};
    rest.legNear = {22, -14};
    rest.legFar = {6, -4};
    rest.mouth = Mouth::Flat;
    // Key times are fractions of the motion, rising from 0 to 1, and eight frames are taken from
    // them. The drop from stagger to falling has the longest span, 0.24.
    return SampleKeys(
        {{0, hit}, {0.18, stagger}, {0.42, falling}, {0.64, impact}, {0.82, bounce}, {1, rest}}, 8);
}

// Knees buckle, the body tips forward onto its face.
std::vector<Pose> Die2() {
    // Positive lean and turn go forwards, the mirror of the other death. As there, each key
    // inherits from the one before it.
    Pose jolt = Standing();
    jolt.lean = 14;
    jolt.head = 16;
    jolt.armNear = {-40, 25};
    jolt.armFar = {-30, 25};
    jolt.eyes = Eyes::Wide;
    jolt.mouth = Mouth::Oh;
    Pose kneel = jolt;
    // Folding the knees to -140 shortens the legs, so the body has to sink by 18 or the figure
    // would hang in the air.
    kneel.y = 18;
    kneel.lean = 22;
    kneel.head = 22;
    kneel.legNear = {52, -140};
    kneel.legFar = {40, -130};
    kneel.armNear = {12, 12};
    kneel.armFar = {4, 10};
    kneel.eyes = Eyes::Shut;
    kneel.mouth = Mouth::Hurt;
    kneel.shadowScale = 1.1;
    Pose tip = kneel;
    // Now the whole figure tips, about a point in front of its centre. Legs and height are still
    // those of the kneeling pose.
    tip.turn = 48;
    tip.pivotX = 10;
    tip.pivotY = -2;
    tip.lean = 20;
    tip.armNear = {70, 10};
    tip.armFar = {55, 10};
    tip.shadowX = 20;
    tip.shadowScale = 1.5;
    Pose impact = tip;
    impact.turn = 92;
    // The body rises from 18 to 12 and then 8 as the legs unfold from -140 through -70 to -22,
    // since the kneeling drop is no longer needed.
    impact.y = 12;
    impact.lean = 8;
    impact.head = 8;
    impact.armNear = {160, 10};
    impact.armFar = {140, 10};
    impact.legNear = {30, -70};
    impact.legFar = {22, -60};
    impact.shadowX = 38;
    impact.shadowScale = 2.0;
    impact.eyes = Eyes::Dead;
    Pose rest = impact;
    // Settles back from 92 to 88 degrees, a small recoil in place of the separate bounce key of
    // the backward fall.
    rest.turn = 88;
    rest.y = 8;
    rest.lean = 2;
    rest.head = 4;
    rest.legNear = {14, -22};
    rest.legFar = {6, -12};
    rest.armNear = {168, 6};
    rest.armFar = {150, 8};
    rest.mouth = Mouth::Flat;
    return SampleKeys({{0, jolt}, {0.25, kneel}, {0.5, tip}, {0.72, impact}, {1, rest}}, 8);
}

// Crouch and jump with the arms flung up in a V.
std::vector<Pose> WinJump() {
    // Opens and closes the loop. The arms have opposite signs, which spreads them into the V.
    Pose stand = Standing();
    stand.armNear = {100, 20};
    stand.armFar = {-110, -10};
    stand.eyes = Eyes::Happy;
    stand.mouth = Mouth::Grin;
    // Gathers for the leap: the body sinks, the knees bend and the arms drop out of the V so that
    // they have a way to swing up.
    Pose crouch = stand;
    crouch.y = 7;
    crouch.lean = 10;
    crouch.legNear = {30, -55};
    crouch.legFar = {20, -45};
    crouch.armNear = {-30, 30};
    crouch.armFar = {-20, 30};
    crouch.shadowScale = 1.05;
    Pose up = stand;
    // Negative y lifts the figure. The shadow shrinks with height, to 0.6 here and 0.55 at the
    // top, and that is what makes the jump read as leaving the ground.
    up.y = -28;
    up.lean = -4;
    up.legNear = {34, -70};
    up.legFar = {12, -45};
    up.armNear = {122, 6};
    up.armFar = {-138, 0};
    up.mouth = Mouth::Open;
    up.shadowScale = 0.6;
    // The peak is only 4 higher than the key before it, so the figure seems to hang for a moment
    // while the legs stretch out again.
    Pose top = up;
    top.y = -32;
    top.legNear = {18, -35};
    top.legFar = {2, -25};
    top.head = -8;
    top.armNear = {128, 0};
    top.shadowScale = 0.55;
    // Starts from the crouch to get its bent knees, lean and grin, then puts the arms back up so
    // the V is held through the landing.
    Pose land = crouch;
    land.y = 5;
    land.armNear = {95, 30};
    land.armFar = {-100, 10};
    land.eyes = Eyes::Happy;
    // The last key is the first pose again, so the motion ends where it began and can repeat.
    return SampleKeys(
        {{0, stand}, {0.15, crouch}, {0.4, up}, {0.58, top}, {0.82, land}, {1, stand}}, 8, true);
}

// Thumb up to the camera, bobbing on the toes.
std::vector<Pose> WinThumb() {
    std::vector<Pose> out;
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        double ph = 2 * M_PI * i / n, s = std::sin(ph);
        Pose p = Standing();
        // The raised arm, the lean and the head share one sine, so they sway together. In frame 2,
        // where it is 1, the arm is at 90 and 16 and the lean is -3.
        p.armNear = {82 + 8 * s, 10 + 6 * s};
        p.thumbUp = true;
        p.armFar = {-30, 80};
        // The absolute value turns one sway into two bobs, each rising 3 from the ground and never
        // sinking below it.
        p.y = -3 * std::abs(std::sin(ph));
        p.lean = -6 + 3 * s;
        p.head = -10 + 5 * s;
        p.legNear = {8 + 4 * s, -6};
        p.legFar = {-6, 4};
        p.flutter = ph;
        // The happy eyes last three frames, beginning at the top of the sway.
        p.eyes = i >= 2 && i <= 4 ? Eyes::Happy : Eyes::Open;
        p.mouth = Mouth::Grin;
        out.push_back(p);
    }
    return out;
}

// A little dance: arms swing in turns, hips sway, feet tap.
std::vector<Pose> WinDance() {
    std::vector<Pose> out;
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        double ph = 2 * M_PI * i / n, s = std::sin(ph);
        // Starts from the plain Pose because all four limbs are set below.
        Pose p;
        // The two arms are mirror images in time: at a sine of 1 the near one is at 95 and 50
        // while the far one is at -15 and 90.
        p.armNear = {40 + 55 * s, 70 - 20 * s};
        p.armFar = {40 - 55 * s, 70 + 20 * s};
        p.x = 3 * s;
        p.lean = 10 * s;
        // Tilts against the lean, so the head stays close to upright while the body sways.
        p.head = -12 * s;
        // Uses the cosine so the body is highest in the middle of the sway and lowest at its ends,
        // where the weight is on one foot.
        p.y = 1 - 5 * std::abs(std::cos(ph));
        // The clamp lets a leg lift only during its own half of the beat. At a sine of 1 the near
        // leg is at 32 and -40 and the far one rests at -8 and 0.
        p.legNear = {8 + 24 * std::max(0.0, s), -40 * std::max(0.0, s)};
        p.legFar = {-8 + 24 * std::max(0.0, -s), -40 * std::max(0.0, -s)};
        p.flutter = 2 * ph;
        p.eyes = Eyes::Happy;
        // Alternates each frame; an even frame count keeps the alternation going across the loop.
        p.mouth = i % 2 == 0 ? Mouth::Open : Mouth::Grin;
        out.push_back(p);
    }
    return out;
}

}  // namespace

void PaintCharacters(ArtSet& set) {
    std::string names;
    for (const Skin& skin : Skins()) {
        const std::string folder = std::string("Characters/") + skin.name;
        const std::string prefix = skin.name;
        // Frames are named <Name>_<Anim>_<N> inside the animation folder.
        auto add = [&](const std::string& anim, const std::vector<Pose>& poses, const char* what) {
            AddFigureAnimation(set, folder, anim, skin.look, poses, prefix + "_" + anim);
            // The key must be the animation's folder, without prefix or frame number, since that
            // is what the sprite list looks up.
            set.Describe(folder + "/" + anim, prefix + " (" + skin.blurb + "): " + what);
        };
        // The poses do not depend on the skin; only the look passed with them differs. All skins
        // thus have the same motions and frame counts.
        add("Idle", Idle(), "breathing idle with a blink");
        add("Run", Run(), "run cycle");
        add("Die", Die(), "hit, falls on the back");
        add("Die2", Die2(), "knees buckle, falls on the face");
        add("Win", WinJump(), "jumps with the arms flung up");
        add("Win2", WinThumb(), "thumb up, bobbing");
        add("Win3", WinDance(), "little dance");
        // The comma goes in front of each name but the first, so the list has no trailing comma:
        // Default,Ranger,Medic and so on.
        names += (names.empty() ? "" : ",") + prefix;
    }
    set.AddText("Datas/CharacterDatas.txt", names);
}

}  // namespace art
