#include "engine/scene_render/sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene_render/render_system.h"

namespace eng {

SpriteRenderer::~SpriteRenderer() {
    if (system_) system_->Leave(this);
}

SpriteState& SpriteRenderer::Join() {
    system_ = &GetGameObject()->GetWorld().System<RenderSystem>();
    states_ = &system_->states_;
    slot_ = system_->Join(this);
    return (*states_)[static_cast<size_t>(slot_)];
}

// Sprites are the engine's and never change once loaded, so the quad follows the pointer: an
// animator that sets the frame already shown works nothing out again.
void SpriteRenderer::SetSprite(const Sprite* s) {
    SpriteState& state = Write();
    if (state.sprite == s) return;
    state.sprite = s;
    state.quad = s ? QuadOf(*s) : SpriteQuad{};
}

void SpriteRenderer::OnEnable() {
    GetGameObject()->GetWorld().System<RenderSystem>().Add(this);
}

void SpriteRenderer::OnDisable() {
    if (system_) system_->Remove(this);
}

void SpriteRenderer::SetSortingLayerName(std::string_view name) {
    layerName_ = std::string(name);
    SetSortingLayerId(GetGameObject()->GetWorld().System<RenderSystem>().Layers().IndexOf(name));
}

}  // namespace eng
