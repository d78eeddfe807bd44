/*
 * Turns the press and group flags kept by UiSystem into a tint and sprite on the target graphic at
 * each draw, and runs click and change handlers.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

namespace eng::ui {

bool Selectable::IsInteractable() const {
    return interactable && groupsAllow_ && IsActiveAndEnabled();
}

void Selectable::ApplyLook() {
    Graphic* target = targetGraphic ? targetGraphic : GetComponent<Graphic>();
    if (target == nullptr) return;
    // Tested before pressed_, so a widget disabled mid-press looks disabled.
    if (!IsInteractable()) {
        target->tint_ = disabledColor;
        target->spriteOverride_ = disabledSprite;
    } else if (pressed_) {
        target->tint_ = pressedColor;
        target->spriteOverride_ = pressedSprite;
    } else {
        target->tint_ = normalColor;
        // Drops the sprite an earlier state left behind.
        target->spriteOverride_ = nullptr;
    }
}

void Button::Click() {
    // A handler may add or remove handlers; run the ones present at the click.
    auto handlers = onClick;
    for (auto& handler : handlers)
        if (handler) handler();
}

void Toggle::ApplyLook() {
    Selectable::ApplyLook();
    if (checkmark && checkmark->Enabled() != isOn_) checkmark->SetEnabled(isOn_);
    if (offGraphic && offGraphic->Enabled() == isOn_) offGraphic->SetEnabled(!isOn_);
}

void Toggle::SetIsOn(bool on) {
    // Set before the early return, so even an unchanged value corrects the graphics.
    if (checkmark) checkmark->SetEnabled(on);
    if (offGraphic) offGraphic->SetEnabled(!on);
    if (on == isOn_) return;
    // Stored before the handlers run: one that calls SetIsOn(on) again returns early instead of
    // recursing.
    isOn_ = on;
    auto handlers = onValueChanged;
    for (auto& handler : handlers)
        if (handler) handler(on);
}

}  // namespace eng::ui
