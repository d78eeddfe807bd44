#pragma once
// A short-lived effect handed out by the pool again and again (a bullet hit's spray, a death's
// burst and spray, thrown body parts). Each time the pool hands it out after its first life it
// is put back as its template built it, so a reused copy looks and lasts exactly like a fresh
// one: its local rotation and scale, its renderer's sprite and colour, a body at rest, no tween
// left over from a life cut short, and its SCR_AutoFade counting from zero at full alpha,
// switched on or off as built. Its animator needs nothing: an animator restarts at its entry
// state whenever it is switched on. Whoever takes the copy then places it (position, mirror,
// sprite, velocity).
//
// An effect that ends by itself hands its copy back with Release, which keeps the last look on
// screen for the frame it ends in, as a destroyed copy would stay until the end of its frame.
//
// Add it to the template's root before the other components, so the copy is reset before
// their own activation steps run.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
struct Sprite;
}

class SCR_PooledEffect : public eng::Component {
  public:
    void Awake();
    void OnEnable();
    // Switches the copy off, back into the pool, once this frame has been drawn.
    void Release();

  private:
    void SwitchOff();

    eng::Vec3 angles_{0};  // as the template set them: the same angles give the same rotation
    eng::Vec3 scale_{1};
    const eng::Sprite* sprite_ = nullptr;
    eng::Color color_;
    bool fadeOn_ = false;
    bool used_ = false;        // the first life has begun
    uint64_t releasedIn_ = 0;  // the frame Release was called in
};
