/*
 * Simulates short-lived sprites moving on the x/z plane. Emit fixes each particle's random values
 * at birth, Update moves and expires them, and Draw derives size and colour from age. Particles
 * keep the bare sprite pointer, so the sprite must outlive them.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/render/renderer.h"

namespace eng {

float ParticleSystem::Draw01() {
    // xorshift64*: tiny and plenty for visual noise.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t r = rng_ * 2685821657736338717ull;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count, const BurstParams& p) {
    if (p.sprite == nullptr) return;
    for (int i = 0; i < count; ++i) {
        // Direction 90 with spread 60 gives angles from 60 to 120 degrees.
        float dir = glm::radians(p.direction + (Draw01() - 0.5f) * p.spread);
        float speed = Draw(p.speed);
        particles_.push_back({p.sprite, p.position, glm::vec2(std::sin(dir), std::cos(dir)) * speed,
                              Draw(p.angle), Draw(p.spin), 0.0f, std::max(Draw(p.lifetime), 1e-3f),
                              p.startSize, p.endSize, p.startColor, p.endColor, p.drag});
    }
}

void ParticleSystem::Update(float dt) {
    for (Particle& q : particles_) {
        q.age += dt;
        q.position.x += q.velocity.x * dt;
        q.position.z += q.velocity.y * dt;
        // Without the floor at zero, a long frame with strong drag would reverse the velocity.
        q.velocity *= std::max(0.0f, 1.0f - q.drag * dt);
        q.angle += q.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& q) { return q.age >= q.lifetime; });
}

void ParticleSystem::Draw(Renderer& renderer) const {
    for (const Particle& q : particles_) {
        float t = q.age / q.lifetime;
        float size = q.startSize + (q.endSize - q.startSize) * t;
        Color color = LerpColor(q.startColor, q.endColor, t);
        renderer.DrawFlatSprite(*q.sprite, q.position, q.angle, glm::vec2(size), color,
                                sortingLayer, orderInLayer, blend);
    }
}

}  // namespace eng
