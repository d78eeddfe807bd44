#pragma once
// Particle bursts (blood, coin sparkle): sprites thrown out on the ground plane with a speed,
// a spin, a size and colour that change over their lifetime. Plain engine code: Emit a burst,
// Update it each frame, Draw it.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/render_types.h"
#include "engine/resources/sprite.h"

namespace eng {

class Renderer;

// A range [min, max]; each particle draws its own value uniformly.
struct FloatRange {
    float min = 0.0f, max = 0.0f;
};

struct BurstParams {
    const Sprite* sprite = nullptr;  // nullptr emits nothing
    glm::vec3 position{0.0f};        // world
    // Direction on screen in degrees, as an Euler y turn: 0 up the screen (+z), 90 right (+x).
    float direction = 0.0f;
    float spread = 360.0f;                   // the whole cone, centred on direction
    FloatRange speed{1.0f, 3.0f};            // world units per second
    FloatRange spin{-180.0f, 180.0f};        // degrees per second
    FloatRange angle{0.0f, 360.0f};          // starting turn
    FloatRange lifetime{0.4f, 0.8f};         // seconds
    float startSize = 1.0f, endSize = 1.0f;  // scale of the sprite
    Color startColor;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float drag = 0.0f;  // share of speed lost per second
};

class ParticleSystem {
  public:
    int sortingLayer = 0;
    int orderInLayer = 0;
    BlendMode blend = BlendMode::Alpha;

    // Its own random sequence: effects never shift the game's shared random source.
    explicit ParticleSystem(uint64_t seed = 0x2545F4914F6CDD1Dull) : rng_(seed | 1) {}

    void Emit(int count, const BurstParams& params);
    // Moves, spins and ages the particles; drops those past their lifetime.
    void Update(float dt);
    void Draw(Renderer& renderer) const;
    void Clear() { particles_.clear(); }
    size_t Count() const { return particles_.size(); }

  private:
    struct Particle {
        const Sprite* sprite;
        glm::vec3 position;
        glm::vec2 velocity;  // ground plane (x, z)
        float angle, spin;
        float age, lifetime;
        float startSize, endSize;
        Color startColor, endColor;
        float drag;
    };
    float Draw01();
    float Draw(FloatRange r) { return r.min + (r.max - r.min) * Draw01(); }

    std::vector<Particle> particles_;
    uint64_t rng_;
};

}  // namespace eng
