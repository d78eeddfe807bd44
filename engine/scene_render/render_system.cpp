#include "engine/scene_render/render_system.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/renderer_sprite.h"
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

int RenderSystem::Join(SpriteRenderer* sprite) {
    const auto slot = static_cast<int>(states_.size());
    SpriteState state;
    state.transform = &sprite->GetTransform();
    states_.push_back(state);
    owners_.push_back(sprite);
    return slot;
}

void RenderSystem::Swap(size_t a, size_t b) {
    if (a == b) return;
    std::swap(states_[a], states_[b]);
    std::swap(owners_[a], owners_[b]);
    owners_[a]->slot_ = static_cast<int>(a);
    owners_[b]->slot_ = static_cast<int>(b);
}

// A renderer that starts drawing goes to the end of the live ones, and one that stops takes the
// last live one into its place: O(1) each way. The draw submits the live ones in this order and
// sprites tied on layer, order and height keep it, so one leaving may swap two tied ones.
void RenderSystem::Add(SpriteRenderer* sprite) {
    sprite->Write();  // makes its state on first use
    const auto slot = static_cast<size_t>(sprite->slot_);
    if (slot >= live_) Swap(slot, live_++);
}

void RenderSystem::Remove(SpriteRenderer* sprite) {
    if (sprite->slot_ < 0) return;
    const auto slot = static_cast<size_t>(sprite->slot_);
    if (slot < live_) Swap(slot, --live_);
}

void RenderSystem::Leave(SpriteRenderer* sprite) {
    if (sprite->slot_ < 0) return;
    Remove(sprite);
    Swap(static_cast<size_t>(sprite->slot_), states_.size() - 1);
    states_.pop_back();
    owners_.pop_back();
    sprite->slot_ = -1;
}

void RenderSystem::AddEffect(const WorldEffect* effect) {
    if (std::find(effects_.begin(), effects_.end(), effect) == effects_.end())
        effects_.push_back(effect);
}

void RenderSystem::RemoveEffect(const WorldEffect* effect) {
    effects_.erase(std::remove(effects_.begin(), effects_.end(), effect), effects_.end());
}

// The states lie in order, but each transform sits with its object somewhere on the heap: the
// loop asks for the world matrices a few sprites early so that those waits overlap.
void RenderSystem::SubmitSprites() {
    const SpriteState* states = states_.data();
    const size_t n = live_;
    for (size_t i = 0; i < n; ++i) {
        if (i + kFetchAhead < n) {
            // The world matrix and its dirty flag fill the back of the transform.
            const auto* t = reinterpret_cast<const char*>(states[i + kFetchAhead].transform);
            FetchAhead(t + sizeof(Transform) / 2);
            FetchAhead(t + sizeof(Transform) - 1);
        }
        const SpriteState& s = states[i];
        if (s.sprite == nullptr) continue;
        renderer_.DrawSpriteInline(*s.sprite, s.quad, s.transform->LocalToWorld(), s.color, s.flipX,
                                   s.layer, s.order, s.blend);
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
