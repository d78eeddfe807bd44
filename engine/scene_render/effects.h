#pragma once
// The renderer's trail and particle bursts as components of a scene object.
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/particles.h"
#include "engine/render/trail.h"
#include "engine/scene_render/render_system.h"

namespace eng {

// A ribbon following its object. Clear() forgets the points, e.g. when a pooled bullet
// reappears elsewhere and must not draw a streak across the screen.
class TrailEffect : public Component, public WorldEffect {
  public:
    Trail trail;

    void OnEnable();
    void OnDisable();
    ~TrailEffect() override;
    // Follows the object after the game moved it.
    void LateUpdate();
    void Clear() { trail.Clear(); }
    void SetSortingLayerName(std::string_view name);
    void DrawEffect(Renderer& renderer) const override { trail.Draw(renderer); }

  private:
    bool registered_ = false;
};

// A burst of particles thrown out from the object's position on Emit(). The particles live
// in world space: moving the object afterwards does not drag them along.
class ParticleBurst : public Component, public WorldEffect {
  public:
    BurstParams params;
    int count = 12;
    ParticleSystem particles;

    void OnEnable();
    void OnDisable();
    ~ParticleBurst() override;
    void Update();
    // Emits `count` particles at the object's world position.
    void Emit() { Emit(count); }
    void Emit(int n);
    void SetSortingLayerName(std::string_view name);
    void DrawEffect(Renderer& renderer) const override { particles.Draw(renderer); }

  private:
    bool registered_ = false;
};

}  // namespace eng
