/*
 * Copies the tutorial hand's visibility to the level text and drag hint each frame, and plays the
 * hint's swell from a countdown. Nudge just fills that countdown; LateUpdate runs it down and
 * derives the font size from it.
 */
#include "game/ui/menu_hints.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/time/time.h"
#include "engine/ui/widgets.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/squad/hand.h"

void SCR_MenuHints::Start() {
    // The size is kept once as the base of every swell, so repeated nudges can't make the text
    // grow for good.
    if (const eng::GameObject* hint = dragHint.Get())
        if (const auto* text = hint->GetComponent<eng::ui::Text>()) hintSize_ = text->fontSize;
}

void SCR_MenuHints::Nudge() {
    nudge_ = NUDGE_SECONDS;
}

void SCR_MenuHints::LateUpdate() {
    const SCR_Hand* hand = SCR_Hand::instance.Get();
    const bool shown = hand && hand->GetGameObject()->ActiveSelf();
    if (eng::GameObject* object = level.Get()) {
        if (object->ActiveSelf() != shown) object->SetActive(shown);
        if (auto* label = object->GetComponent<eng::ui::Text>()) {
            const auto levels = SCR_Modules::GetModule<SCR_LevelManager>();
            label->text = "Level " + std::to_string(levels ? levels->Level() : 1);
        }
    }
    eng::GameObject* hint = dragHint.Get();
    if (!hint) return;
    // One swell, up and back, on the real clock so it plays the same whatever the time scale;
    // a nudged hint shows even where the hand does not.
    nudge_ = std::max(0.0f, nudge_ - eng::Time::UnscaledDeltaTime());
    if (hint->ActiveSelf() != (shown || nudge_ > 0)) hint->SetActive(shown || nudge_ > 0);
    if (auto* text = hint->GetComponent<eng::ui::Text>()) {
        const float phase = 1 - nudge_ / NUDGE_SECONDS;
        // Half a sine wave: with 0.3 s left, phase is 0.5 and swell 0.25, so a size of 40 shows as
        // 50.
        const float swell = nudge_ > 0 ? std::sin(phase * 3.14159265f) * NUDGE_GROWTH : 0;
        text->fontSize = hintSize_ * (1 + swell);
    }
}
