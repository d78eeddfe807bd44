#pragma once
// What an animation clip writes besides transforms and active flags. A drawable component (the
// sprite renderer, a UI image) implements these, and clips find it on their target object.
// The setters only store what they are given: they run no game code, so an animator's step
// need not guard against them switching objects or the animator off.
#include "engine/core/math.h"

namespace eng {

struct Sprite;

// Receives the frames of a sprite track.
class SpriteTarget {
  public:
    virtual ~SpriteTarget() = default;
    virtual void SetSprite(const Sprite* sprite) = 0;
};

// Receives colour and alpha tracks; an alpha track keeps the colour's red, green and blue.
class ColorTarget {
  public:
    virtual ~ColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

}  // namespace eng
