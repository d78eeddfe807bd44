#include "engine/scene_render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/sprite_renderer.h"

namespace eng {

namespace {

// How many sprites ahead the draw loop asks for memory: enough to cover a miss to main memory
// at the time one sprite takes, few enough that the lines are still there when it gets to them.
constexpr size_t kFetchAhead = 8;

void FetchAhead(const void* p) {
    __builtin_prefetch(p);
}

}  // namespace

void RenderSystem::Add(SpriteRenderer* sprite) {
    if (sprite->slot_ >= 0) return;
    sprite->slot_ = static_cast<int>(sprites_.size());
    sprites_.push_back({sprite, &sprite->GetTransform()});
}

// Swap-remove: O(1); sprites tied on layer, order and height may swap places when one leaves.
void RenderSystem::Remove(SpriteRenderer* sprite) {
    if (sprite->slot_ < 0) return;
    auto slot = static_cast<size_t>(sprite->slot_);
    sprites_[slot] = sprites_.back();
    sprites_[slot].renderer->slot_ = static_cast<int>(slot);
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

// The sprites are scattered over the heap with their objects, and most of the loop's time went
// to waiting for each one's fields and world matrix; asking for them a few sprites early lets
// those waits overlap.
void RenderSystem::SubmitSprites() {
    const SpriteSlot* slots = sprites_.data();
    const size_t n = sprites_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kFetchAhead < n) {
            const SpriteSlot& next = slots[i + kFetchAhead];
            FetchAhead(&next.renderer->sprite);
            FetchAhead(&next.renderer->layerId_);
            // The world matrix and its dirty flag fill the back of the transform.
            const auto* t = reinterpret_cast<const char*>(next.transform);
            FetchAhead(t + sizeof(Transform) / 2);
            FetchAhead(t + sizeof(Transform) - 1);
        }
        const SpriteRenderer& s = *slots[i].renderer;
        if (s.sprite == nullptr) continue;
        renderer_.DrawSprite(*s.sprite, slots[i].transform->LocalToWorld(), s.color, s.flipX,
                             s.layerId_, s.orderInLayer, s.blend);
    }
}

void RenderSystem::Draw() {
    glm::ivec2 viewport(std::max(1, Input::ScreenWidth()), std::max(1, Input::ScreenHeight()));
    Camera* camera = Camera::Main();
    renderer_.SetClearColor(camera ? camera->background : Color{0.0f, 0.0f, 0.0f, 1.0f});
    renderer_.BeginFrame(viewport, camera ? camera->View() : CameraView{});

    SubmitSprites();
    for (const WorldEffect* e : effects_)
        e->DrawEffect(renderer_);

    if (overlay_) overlay_->DrawOverlay(renderer_);

    if (gpu_) {
        renderer_.EndFrame();
    } else {
        // No texture to take the new pictures' pixels: a headless run packs and drops them as
        // a phone uploads and drops them.
        renderer_.Build();
        renderer_.Atlas().ClearUploads();
    }
}

}  // namespace eng
