#pragma once
// The two-legged body rig shared by every survivor skin and by the zombies: a look (colours,
// hair, headgear, clothes, prop) and a pose (joint angles) are painted into one figure. Every
// skin plays the same poses, so all skins share one motion and differ only in looks.
//
// Design space: the figure stands with its feet on (0, 0), y grows downwards, and it is about
// 100 units tall. Limb angles are in degrees from straight down, positive swinging forward
// (the figure faces +x); the lower segment's angle is relative to the upper one.
#include <functional>
#include <vector>

#include "tools/art/art_set.h"
#include "tools/art/paint.h"

namespace art {

enum class Hair { None, Spiky, Short, Ponytail, Mohawk, Messy, Bun };
enum class Hat { None, Cap, Boonie, Cowboy, Headband, Mask, Beanie };
enum class Top { Tee, Hoodie, Jacket, Vest, Scrubs, Gi, Rags };
enum class Prop { None, Backpack, MedBag, Guitar, Tails, Badge, Dynamite };
enum class Eyes { Open, Blink, Happy, Dead, Wide, Zombie, Shut };
enum class Mouth { Smile, Open, Oh, Flat, Grin, Teeth, Hurt };

struct Look {
    Color skin, hair, shirt, accent, pants, shoes, hat, hatAccent, prop;
    Hair hairStyle = Hair::Short;
    Hat hatStyle = Hat::None;
    Top top = Top::Tee;
    Prop propKind = Prop::None;
    bool longSleeves = false;
    bool sunglasses = false;
    bool mustache = false;
    bool zombie = false;  // grey-green skin, torn cloth, stains, stitches
    double bulk = 1.0;    // torso width factor (the bomb zombie is broad)
    uint32_t seed = 1;    // variation of stains and rags
};

struct Limb {
    double upper = 0, lower = 0;
};

struct Pose {
    double x = 0, y = 0;  // hip offset from standing
    double lean = 0;      // torso tilt, forward positive
    double head = 0;      // head tilt on top of the torso
    double turn = 0;      // whole figure rotated about (pivotX, pivotY), for falls
    double pivotX = 0, pivotY = 0;
    double breathe = 0;  // torso stretch as a fraction of its length
    Limb armNear, armFar, legNear, legFar;
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    double flutter = 0;  // phase of loose cloth (tails, straps), radians
    double shadowX = 0, shadowScale = 1;
    double glow = 0;       // bomb light, 0..1
    bool thumbUp = false;  // near hand shows a thumb up
};

// Blends two poses; discrete features (eyes, mouth) switch at the midpoint.
Pose Lerp(const Pose& a, const Pose& b, double t);

struct Key {
    double t;  // 0..1 along the animation
    Pose pose;
};
// Samples keyed poses into n frames, easing between keys. Frame i sits at t = i / (n - 1), or at
// t = i / n for a loop, whose last key should equal its first.
std::vector<Pose> SampleKeys(const std::vector<Key>& keys, int n, bool loop = false);

// Paints the figure (its ground shadow included) in design space on the current transform.
void DrawFigure(cairo_t* cr, const Look& look, const Pose& pose);

// Pixel frame every figure is painted into before cropping; the feet stand on kFigureAnchor.
inline constexpr int kFigureW = 480, kFigureH = 380;
inline constexpr Vec kFigureAnchor = {240, 296};
inline constexpr double kFigureScale = 1.9;  // pixels per design unit
inline constexpr double kFigurePixelsPerUnit = 170;

Surface RenderFigure(const Look& look, const Pose& pose);

// A canvas drawn in design units at figure scale, with the origin at its centre.
struct CentredCanvas {
    Canvas canvas;
    CentredCanvas(int w, int h) : canvas(w, h) {
        cairo_translate(canvas.cr(), w / 2.0, h / 2.0);
        cairo_scale(canvas.cr(), kFigureScale, kFigureScale);
    }
    cairo_t* cr() const { return canvas.cr(); }
};
// Renders every pose and files the frames as one animation (see ArtSet::AddAnimation).
void AddFigureAnimation(ArtSet& set, const std::string& folder, const std::string& name,
                        const Look& look, const std::vector<Pose>& poses,
                        const std::string& prefix = "");

// A cut end of a thrown body part: flesh, bone and a drip of blood.
void DrawStump(cairo_t* cr, Vec at, double r);
// Paints a thrown body part around the centre of a square canvas, at figure scale.
Surface RenderPart(const std::function<void(cairo_t*)>& draw, int size = 220);

// Single parts for thrown body pieces, centred on (0, 0) in design space.
void DrawHeadPart(cairo_t* cr, const Look& look);
void DrawArmPart(cairo_t* cr, const Look& look);
void DrawLegPart(cairo_t* cr, const Look& look);
void DrawTorsoPart(cairo_t* cr, const Look& look);

}  // namespace art
