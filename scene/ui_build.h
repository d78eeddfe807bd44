#pragma once
// Small builders for the scene's widgets: an object with an anchored rectangle, and the images,
// labels and buttons the screens are made of. Designer code only.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/widgets.h"

namespace game::ui_build {

// A child with a rectangle of `size` whose pivot sits at `position` from the anchor point;
// pivot and anchor are the same fraction of the rectangles (top centre, bottom left, ...).
eng::GameObject* Rect(eng::GameObject* parent, std::string name, eng::Vec2 anchor,
                      eng::Vec2 position, eng::Vec2 size);
// A child that fills its parent, less `inset` on every side.
eng::GameObject* Fill(eng::GameObject* parent, std::string name, float inset = 0);

// An image of the sprite at a resource path (a solid rectangle when the path is empty).
eng::ui::Image* AddImage(eng::GameObject* object, std::string_view spritePath,
                         eng::Color color = {});
eng::ui::Text* AddText(eng::GameObject* object, std::string text, float size,
                       eng::HAlign hAlign = eng::HAlign::Center,
                       eng::VAlign vAlign = eng::VAlign::Middle);
// A button drawn with the sprite at `spritePath`, calling `onClick` after its tap sound.
eng::ui::Button* AddButton(eng::GameObject* object, std::string_view spritePath,
                           std::function<void()> onClick);
// A label that fills `parent` and passes its presses on to the button under it.
eng::ui::Text* Label(eng::GameObject* parent, std::string name, std::string text, float size);

}  // namespace game::ui_build
