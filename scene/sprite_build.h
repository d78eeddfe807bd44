#pragma once
// Small pieces the scene's template builders share: sprites by path and frame folder, and a
// sprite renderer on a sorting layer. A template whose copies the pool makes by the hundred
// keeps what these return in a static, so a new copy looks nothing up by path.
#include <string>
#include <vector>

#include "engine/resources/sprite.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace game {

// Every frame of a sprite folder in frame order; empty when the folder is missing.
std::vector<const eng::Sprite*> Frames(const char* folder);
// The sprites of the paths that exist, in order (a missing one is noted by LoadSprite).
std::vector<const eng::Sprite*> Sprites(const std::vector<std::string>& paths);
eng::SpriteRenderer* AddSprite(eng::GameObject& object, const eng::Sprite* sprite,
                               const char* layer);

}  // namespace game
