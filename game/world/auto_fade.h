#pragma once
// Short-lived looks and ends of field objects.
//
// SCR_AutoFade waits `delay` seconds from the moment it is enabled, fades its sprite out over
// 0.2 s and then destroys or switches off its object or its parent; it disables itself at the
// end, so a pooled object fades again only when something enables the fade again (a dying
// enemy does, and so does a reused blood splat, see SCR_Blood).
//
// SCR_DisableMeResetAP switches its object off when the game returns to the menu; it listens
// from its creation to its destruction, so a pooled, inactive copy keeps listening.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/scene_render/sprite_renderer.h"

enum class AutoFadeCompleteAction { DESTROY = 0, DEACTIVATE = 1, DEACTIVATE_PARENT = 2 };

class SCR_AutoFade : public eng::Component {
  public:
    static constexpr float FADE_DURATION = 0.2f;

    float delay = 2;  // seconds from the start of counting to the fade
    AutoFadeCompleteAction completeAction = AutoFadeCompleteAction::DESTROY;
    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    float time = 0;
    bool fading = false;

    // Counting from zero, full alpha; the enabled flag is left alone.
    void Reset();
    void Fade();
    void UpdateAlpha(float alpha);
    void Complete();

    void Awake();
    void Update();
};

class SCR_DisableMeResetAP : public eng::Component {
  public:
    void Disable();

    void Awake();
    void OnDestroy();
};
