#include "engine/scene_render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_system.h"

namespace eng {

void RenderSystem::Add(SpriteRenderer* sprite) {
    if (sprite->slot_ >= 0) return;
    sprite->slot_ = static_cast<int>(sprites_.size());
    sprites_.push_back(sprite);
}

// Swap-remove: O(1); sprites tied on layer, order and height may swap places when one leaves.
void RenderSystem::Remove(SpriteRenderer* sprite) {
    if (sprite->slot_ < 0) return;
    auto slot = static_cast<size_t>(sprite->slot_);
    sprites_[slot] = sprites_.back();
    sprites_[slot]->slot_ = static_cast<int>(slot);
    sprites_.pop_back();
    sprite->slot_ = -1;
}

void RenderSystem::AddEffect(const WorldEffect* effect) {
    if (std::find(effects_.begin(), effects_.end(), effect) == effects_.end())
        effects_.push_back(effect);
}

void RenderSystem::RemoveEffect(const WorldEffect* effect) {
    effects_.erase(std::remove(effects_.begin(), effects_.end(), effect), effects_.end());
}

void RenderSystem::Draw() {
    glm::ivec2 viewport(std::max(1, Input::ScreenWidth()), std::max(1, Input::ScreenHeight()));
    Camera* camera = Camera::Main();
    renderer_.SetClearColor(camera ? camera->background : Color{0.0f, 0.0f, 0.0f, 1.0f});
    renderer_.BeginFrame(viewport, camera ? camera->View() : CameraView{});

    SpriteDraw draw;
    for (const SpriteRenderer* s : sprites_) {
        if (s->sprite == nullptr) continue;
        draw.sprite = s->sprite;
        draw.transform = s->GetTransform().LocalToWorld();
        draw.color = s->color;
        draw.flipX = s->flipX;
        draw.sortingLayer = s->layerId_;
        draw.orderInLayer = s->orderInLayer;
        draw.blend = s->blend;
        renderer_.DrawSprite(draw);
    }
    for (const WorldEffect* e : effects_)
        e->DrawEffect(renderer_);

    world_.System<ui::UiSystem>().DrawUi(renderer_);
    ui::Gui::Flush(renderer_);

    if (gpu_)
        renderer_.EndFrame();
    else
        renderer_.Build();
}

}  // namespace eng
