/*
 * Helpers that load sprites and attach renderers for the template builders.
 */
#include "scene/sprite_build.h"

#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scene_render/sprite_renderer.h"

namespace game {

std::vector<const eng::Sprite*> Frames(const char* folder) {
    return eng::LoadAllSprites(folder).value_or(std::vector<const eng::Sprite*>{});
}

// Missing paths leave no gap: if the second of three is absent, index 1 holds the third.
std::vector<const eng::Sprite*> Sprites(const std::vector<std::string>& paths) {
    std::vector<const eng::Sprite*> out;
    for (const std::string& path : paths)
        if (const eng::Sprite* s = eng::LoadSprite(path)) out.push_back(s);
    return out;
}

// The sprite may be null, as SkinTemplate passes it when an animation supplies the picture.
eng::SpriteRenderer* AddSprite(eng::GameObject& object, const eng::Sprite* sprite,
                               const char* layer) {
    auto* renderer = object.AddComponent<eng::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSortingLayerName(layer);
    return renderer;
}

}  // namespace game
