/*
 * Assembles widgets by adding components to game objects. Rect and Fill create and place a child,
 * AddImage, AddText and AddButton dress an object the caller already has, and Label joins Fill
 * with AddText. Each returns a pointer to what it made, so the caller can go on adjusting it.
 */
#include "scene/ui_build.h"

#include "engine/resources/sprite.h"
#include "game/ui/sound_effect.h"
#include "scene/scene_values.h"
#include "scene/sound_build.h"

namespace game::ui_build {

eng::GameObject* Rect(eng::GameObject* parent, std::string name, eng::Vec2 anchor,
                      eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject* object = parent->CreateChild(std::move(name));
    auto* rect = object->AddComponent<eng::ui::RectTransform>();
    rect->Place(anchor, position, size);
    // Sharing the anchor's fraction makes the offset run between matching points: anchor {0, 0}
    // with position {20, 30} puts the child's own corner that far from the same corner of its
    // parent.
    rect->pivot = anchor;
    return object;
}

eng::GameObject* Fill(eng::GameObject* parent, std::string name, float inset) {
    eng::GameObject* object = parent->CreateChild(std::move(name));
    object->AddComponent<eng::ui::RectTransform>()->Stretch(inset);
    return object;
}

eng::ui::Image* AddImage(eng::GameObject* object, std::string_view spritePath, eng::Color color) {
    auto* image = object->AddComponent<eng::ui::Image>();
    image->sprite = spritePath.empty() ? nullptr : eng::LoadSprite(spritePath);
    image->color = color;
    return image;
}

eng::ui::Text* AddText(eng::GameObject* object, std::string text, float size, eng::HAlign hAlign,
                       eng::VAlign vAlign) {
    auto* label = object->AddComponent<eng::ui::Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->hAlign = hAlign;
    label->vAlign = vAlign;
    label->color = values::kTextColor;
    return label;
}

eng::ui::Button* AddButton(eng::GameObject* object, std::string_view spritePath,
                           std::function<void()> onClick) {
    AddImage(object, spritePath);
    auto* button = object->AddComponent<eng::ui::Button>();
    // The tap is heard first, whatever the press goes on to do.
    eng::Ref<SCR_SoundEffect> tap = AddSound(*object, Sfx::BUTTON_TAP);
    // The listener keeps a Ref and looks it up at each press, so if the sound component is gone
    // the press is silent and onClick still runs.
    button->AddListener([tap] {
        if (SCR_SoundEffect* sound = tap.Get()) sound->Play();
    });
    button->AddListener(std::move(onClick));
    return button;
}

eng::ui::Text* Label(eng::GameObject* parent, std::string name, std::string text, float size) {
    eng::ui::Text* label = AddText(Fill(parent, std::move(name)), std::move(text), size);
    // With no inset the text covers its whole parent, so as a raycast target it would catch
    // presses meant for the button.
    label->raycastTarget = false;
    return label;
}

}  // namespace game::ui_build
