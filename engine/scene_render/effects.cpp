/*
 * Connects trails and particle bursts to the render system, which draws them through the
 * WorldEffect pointers they register. Enabling adds the pointer and disabling removes it, while
 * each component advances its own simulation with the frame's delta time.
 */
#include "engine/scene_render/effects.h"

#include "engine/core/game_object.h"
#include "engine/time/time.h"

namespace eng {

namespace {

RenderSystem& SystemOf(const Component& c) {
    return c.GetGameObject()->GetWorld().System<RenderSystem>();
}

}  // namespace

void TrailEffect::OnEnable() {
    SystemOf(*this).AddEffect(this);
    registered_ = true;
}

void TrailEffect::OnDisable() {
    SystemOf(*this).RemoveEffect(this);
    registered_ = false;
}

TrailEffect::~TrailEffect() {
    // The render system holds a plain pointer, so an effect destroyed while still enabled must be
    // taken out here. The flag skips the lookup through the object and its world otherwise.
    if (registered_) SystemOf(*this).RemoveEffect(this);
}

void TrailEffect::LateUpdate() {
    trail.Update(GetTransform().Position(), Time::DeltaTime());
}

void TrailEffect::SetSortingLayerName(std::string_view name) {
    trail.style.sortingLayer = SystemOf(*this).Layers().IndexOf(name);
}

void ParticleBurst::OnEnable() {
    SystemOf(*this).AddEffect(this);
    registered_ = true;
}

void ParticleBurst::OnDisable() {
    SystemOf(*this).RemoveEffect(this);
    registered_ = false;
}

ParticleBurst::~ParticleBurst() {
    if (registered_) SystemOf(*this).RemoveEffect(this);
}

void ParticleBurst::Update() {
    particles.Update(Time::DeltaTime());
}

void ParticleBurst::Emit(int n) {
    // The position goes into a copy, leaving the configured params unchanged between bursts.
    BurstParams p = params;
    p.position = GetTransform().Position();
    particles.Emit(n, p);
}

void ParticleBurst::SetSortingLayerName(std::string_view name) {
    particles.sortingLayer = SystemOf(*this).Layers().IndexOf(name);
}

}  // namespace eng
