#include "engine/scene_render/sprite_renderer.h"

#include "engine/core/world.h"
#include "engine/scene_render/render_system.h"

namespace eng {

SpriteRenderer::~SpriteRenderer() {
    if (slot_ >= 0) GetGameObject()->GetWorld().System<RenderSystem>().Remove(this);
}

void SpriteRenderer::OnEnable() {
    GetGameObject()->GetWorld().System<RenderSystem>().Add(this);
}

void SpriteRenderer::OnDisable() {
    GetGameObject()->GetWorld().System<RenderSystem>().Remove(this);
}

void SpriteRenderer::SetSortingLayerName(std::string_view name) {
    layerName_ = std::string(name);
    layerId_ = GetGameObject()->GetWorld().System<RenderSystem>().Layers().IndexOf(name);
}

}  // namespace eng
