/*
 * Ages a print each frame and derives its opacity from the age. On expiry it resets itself before
 * switching off, so the pool hands it out opaque and at age zero.
 */
#include "game/squad/footprint.h"

#include "engine/core/game_object.h"
#include "engine/time/time.h"

namespace {

void SetAlpha(eng::SpriteRenderer* renderer, float alpha) {
    if (renderer) renderer->SetAlpha(alpha);
}

}  // namespace

void SCR_Footprint::Reset() {
    time = 0;
    SetAlpha(spriteRenderer.Get(), 1);
}

void SCR_Footprint::Start() {
    const auto& children = GetGameObject()->Children();
    if (!children.empty()) spriteRenderer = children.front()->GetComponent<eng::SpriteRenderer>();
}

void SCR_Footprint::Update() {
    time += eng::Time::DeltaTime();
    if (time >= DURATION) {
        Reset();
        GetGameObject()->SetActive(false);
        return;
    }
    // Linear fade: at 1.5 seconds the alpha is 0.5.
    SetAlpha(spriteRenderer.Get(), (DURATION - time) / DURATION);
}
