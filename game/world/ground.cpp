#include "game/world/ground.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/scene_render/sprite_renderer.h"
#include "game/core/camera.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/core/tavrin_help.h"
#include "game/squad/player.h"
#include "game/world/auto_layer.h"

// ---- SCR_Ground --------------------------------------------------------------------------------

void SCR_Ground::Start() {
    SpawnRandomlyDecoration();
    SpawnRandomlyGrass();
}

void SCR_Ground::Update() {
    if (SCR_Gameplay::State != GameState::PLAYING) {
        oldPos = eng::Vec3(0);
        return;
    }
    const SCR_Player* leader = SCR_Player::Instance();
    if (!leader) return;
    const eng::Vec3 p = leader->GetTransform().Position();
    if (glm::length(oldPos - p) > distanceToNewOne) {
        SpawnRandomlyDecoration();
        SpawnRandomlyGrass();
        oldPos = p;
    }
}

void SCR_Ground::SpawnRandomlyDecoration() {
    const int n = numberDeco.GetRandomAsInt();
    const int kinds = static_cast<int>(decorations.size());
    for (int i = 0; i < n; ++i) {
        // One chance more than there are decorations: the last one is the power pole.
        const int k = eng::Random::Range(0, kinds + 1);
        if (k == kinds) {
            if (PFB_POWER_POLE) SpawnPowerPole(powerPoleSprite, PlaceFor(powerPoleSprite));
        } else {
            const eng::Sprite* sprite = decorations[static_cast<size_t>(k)];
            SpawnDecorate(sprite, PlaceFor(sprite));
        }
    }
}

void SCR_Ground::SpawnRandomlyGrass() {
    if (grassSprites.empty()) return;
    const int n = numberGrass.GetRandomAsInt();
    for (int i = 0; i < n; ++i) {
        const auto pick = eng::Random::Range(0, static_cast<int>(grassSprites.size()));
        const eng::Sprite* sprite = grassSprites[static_cast<size_t>(pick)];
        SpawnDecorate(sprite, PlaceFor(sprite));
    }
}

eng::Vec3 SCR_Ground::PlaceFor(const eng::Sprite* sprite) const {
    const float margin = GetSizeSprite(sprite);
    const float angle = static_cast<float>(eng::Random::Range(0, 360)) * TavrinHelp::DEG_TO_RAD;
    const SCR_Player* leader = SCR_Player::Instance();
    const eng::Vec3 p = leader ? leader->GetTransform().Position() : eng::Vec3(0);
    const float k = std::cos(angle);
    const float s = std::sin(angle);
    // Where the ray from the leader leaves a screen-sized rectangle centred on it, then the
    // margin further along the ray. (The game flow's blend of the two half-sizes falls inside
    // the screen's corners on diagonals, where an item would pop into sight.)
    const float halfW = SCR_Gameplay::SCREEN_WIDTH * 0.5f;
    const float halfH = SCR_Gameplay::SCREEN_HEIGHT * 0.5f;
    const float toSide = std::fabs(k) > 1e-6f ? halfW / std::fabs(k) : halfH / std::fabs(s);
    const float toTop = std::fabs(s) > 1e-6f ? halfH / std::fabs(s) : toSide;
    const float reach = std::min(toSide, toTop) + margin;
    const float x = p.x + k * reach;
    const float z = p.z + s * reach;
    return {x, SCR_AutoLayer::GetYFromZ(z), z};
}

float SCR_Ground::GetSizeSprite(const eng::Sprite* sprite) const {
    float size = 0;
    if (sprite) {
        size = sprite->w > sprite->h ? static_cast<float>(sprite->w) * decorationScale.x
                                     : static_cast<float>(sprite->h) * decorationScale.y;
        size /= sprite->pixelsPerUnit;
    }
    return size + eng::Random::Range(0.0f, SCR_Gameplay::SCREEN_WIDTH * 0.5f);
}

void SCR_Ground::SpawnDecorate(const eng::Sprite* sprite, eng::Vec3 position) {
    if (decorationObj) Spawn(*decorationObj, sprite, position);
}

void SCR_Ground::SpawnPowerPole(const eng::Sprite* sprite, eng::Vec3 position) {
    if (PFB_POWER_POLE) Spawn(*PFB_POWER_POLE, sprite, position);
}

void SCR_Ground::Spawn(const eng::Prefab& prefab, const eng::Sprite* sprite, eng::Vec3 position) {
    eng::GameObject* item = SCR_Pool::GetFreeObject(prefab);
    item->GetTransform().SetPosition(position);
    item->SetParent(GetGameObject(), true);
    if (auto* renderer = item->GetComponentInChildren<eng::SpriteRenderer>()) {
        renderer->SetSprite(sprite);
        // 51 chances in 101.
        renderer->SetFlipX(eng::Random::Range(0, 101) <= 50);
    }
}

// ---- AutoDisableWhenVeryOutScreen --------------------------------------------------------------

void AutoDisableWhenVeryOutScreen::Update() {
    const SCR_Player* leader = SCR_Player::Instance();
    if (!leader) return;
    if (glm::distance(leader->GetTransform().Position(), GetTransform().Position()) > distance)
        GetGameObject()->SetActive(false);
}

// ---- SCR_GroundTiles ---------------------------------------------------------------------------

float SCR_GroundTiles::TileSize() const {
    return tile ? static_cast<float>(tile->w) / tile->pixelsPerUnit : 1.0f;
}

void SCR_GroundTiles::Start() {
    LateUpdate();
}

// The visible rectangle is read from the camera each frame, not from the extents measured at
// the scene's load: the menu's zoom, the victory's close-up and a window resized during play
// all change what the player sees.
void SCR_GroundTiles::LateUpdate() {
    const SCR_Camera* camera = SCR_Camera::Main();
    if (!camera) return;
    const float size = TileSize();
    const eng::Vec2 low = camera->ScreenToWorld({0, 0});
    const eng::Vec2 high = camera->ScreenToWorld({static_cast<float>(eng::Input::ScreenWidth()),
                                                  static_cast<float>(eng::Input::ScreenHeight())});
    // Tiles are centred on whole multiples of their size; one spare on every side hides the
    // camera's follow of this frame.
    const auto first = [size](float edge) {
        return static_cast<int>(std::floor(edge / size + 0.5f)) - 1;
    };
    const auto last = [size](float edge) {
        return static_cast<int>(std::ceil(edge / size - 0.5f)) + 1;
    };
    const int c0 = first(std::min(low.x, high.x));
    const int r0 = first(std::min(low.y, high.y));
    const int columns = last(std::max(low.x, high.x)) - c0 + 1;
    const int rows = last(std::max(low.y, high.y)) - r0 + 1;
    Cover(static_cast<size_t>(columns * rows));
    size_t i = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            tiles_[i++]->SetPosition(
                {static_cast<float>(c0 + c) * size, -10, static_cast<float>(r0 + r) * size});
    for (size_t k = 0; k < tiles_.size(); ++k) {
        eng::GameObject* piece = tiles_[k]->GetGameObject();
        if (piece->ActiveSelf() != (k < i)) piece->SetActive(k < i);
    }
}

// Makes tiles until there are `count`; a larger view (a zoom out, a bigger window) makes more,
// and they stay for later frames.
void SCR_GroundTiles::Cover(size_t count) {
    while (tiles_.size() < count) {
        eng::GameObject* piece = GetGameObject()->CreateChild("Tile");
        piece->GetTransform().SetLocalEulerAngles({90, 0, 0});
        auto* renderer = piece->AddComponent<eng::SpriteRenderer>();
        renderer->SetSprite(tile);
        renderer->SetSortingLayerName(sortingLayer);
        tiles_.push_back(&piece->GetTransform());
    }
}
