/*
 * Scatters decorations and grass just outside the view as the leader moves, and keeps a grid of
 * ground tiles under the screen. Each scatter picks random sprites, finds a place for each on a
 * ray from the leader, and takes an object from the pool to show it. Another component switches
 * off objects the leader has left far behind. The tiles are created once and then moved every
 * frame, so their number stays fixed.
 */
#include "world/ground.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/gameplay.h"
#include "core/pool.h"
#include "core/tavrin_help.h"
#include "engine/core/game_object.h"
#include "engine/random/random.h"
#include "engine/scene_render/sprite_renderer.h"
#include "squad/player.h"
#include "world/auto_layer.h"

// ---- SCR_Ground --------------------------------------------------------------------------------

void SCR_Ground::Start() {
    SpawnRandomlyDecoration();
    SpawnRandomlyGrass();
}

void SCR_Ground::Update() {
    if (SCR_Gameplay::State != GameState::PLAYING) {
        // Outside play the mark goes back to the origin, so the first playing frame scatters again
        // only if the leader is already more than distanceToNewOne from there.
        oldPos = eng::Vec3(0);
        return;
    }
    const SCR_Player* leader = SCR_Player::Instance();
    if (!leader) return;
    const eng::Vec3 p = leader->GetTransform().Position();
    if (glm::length(oldPos - p) > distanceToNewOne) {
        SpawnRandomlyDecoration();
        SpawnRandomlyGrass();
        // The mark moves only when something was scattered, so short steps add up until they pass
        // the threshold.
        oldPos = p;
    }
}

void SCR_Ground::SpawnRandomlyDecoration() {
    const int n = numberDeco.GetRandomAsInt();
    const int kinds = static_cast<int>(decorations.size());
    for (int i = 0; i < n; ++i) {
        // One chance more than there are decorations: the last one is the power pole.
        const int k = eng::Random::Range(0, kinds + 1);
        // With 3 decorations the draw gives 0 to 3, and 3 means the pole. With an empty list every
        // draw is the pole, so the list is never indexed. A pole drawn without its prefab is
        // skipped, leaving fewer than n items.
        if (k == kinds) {
            if (PFB_POWER_POLE) SpawnPowerPole(powerPoleSprite, PlaceFor(powerPoleSprite));
        } else {
            const eng::Sprite* sprite = decorations[static_cast<size_t>(k)];
            SpawnDecorate(sprite, PlaceFor(sprite));
        }
    }
}

void SCR_Ground::SpawnRandomlyGrass() {
    // An empty list has no valid index to draw, unlike the decorations, where the pole remains.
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
    // The nearer of the two edges decides. With half-sizes 3 and 5 at 45 degrees, the side is
    // reached after 4.24 and the top after 7.07, so the reach is 4.24 plus the margin. A ray
    // almost parallel to an edge takes the other edge's distance instead of dividing by nearly
    // zero.
    const float toSide = std::fabs(k) > 1e-6f ? halfW / std::fabs(k) : halfH / std::fabs(s);
    const float toTop = std::fabs(s) > 1e-6f ? halfH / std::fabs(s) : toSide;
    const float reach = std::min(toSide, toTop) + margin;
    const float x = p.x + k * reach;
    const float z = p.z + s * reach;
    return {x, SCR_AutoLayer::GetYFromZ(z), z};
}

// The longer side in world units plus a random extra of up to half the screen's width, so items
// don't line up along the edge. A 200 by 100 sprite at scale 1 and 100 pixels per unit gives 2
// plus the extra; no sprite gives the extra alone.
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
    // A pooled object may still carry the picture of its last use, so the sprite and the flip are
    // both set on every spawn.
    if (auto* renderer = item->GetComponentInChildren<eng::SpriteRenderer>()) {
        renderer->sprite = sprite;
        // 51 chances in 101.
        renderer->flipX = eng::Random::Range(0, 101) <= 50;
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
    // Tiles count as square, with the width as the size. The fallback of 1 keeps the divisions by
    // the size valid when no tile is set.
    return tile ? static_cast<float>(tile->w) / tile->pixelsPerUnit : 1.0f;
}

void SCR_GroundTiles::Start() {
    const float size = TileSize();
    // One tile more than the screen needs on each side, so a jump never shows the edge.
    columns_ = static_cast<int>(std::ceil(SCR_Gameplay::SCREEN_WIDTH / size)) + 2;
    // A screen 10 high with tiles of 3 needs 4 rows, and the two extra make 6.
    rows_ = static_cast<int>(std::ceil(SCR_Gameplay::SCREEN_HEIGHT / size)) + 2;
    for (int i = 0; i < columns_ * rows_; ++i) {
        eng::GameObject* piece = GetGameObject()->CreateChild("Tile");
        piece->GetTransform().SetLocalEulerAngles({90, 0, 0});
        auto* renderer = piece->AddComponent<eng::SpriteRenderer>();
        renderer->sprite = tile;
        renderer->SetSortingLayerName(sortingLayer);
        tiles_.push_back(&piece->GetTransform());
    }
    // Puts the new tiles in place at once; it needs the counts and the full list built above.
    LateUpdate();
}

void SCR_GroundTiles::LateUpdate() {
    const float size = TileSize();
    // Rounding to whole tiles moves the grid in full steps, so the pattern stays still on the
    // ground while the view slides. With size 2 and a view centre of 7.3 this gives 3, and six
    // columns then start at x = 0.
    const float cx = std::floor((SCR_Gameplay::Left() + SCR_Gameplay::Right()) * 0.5f / size);
    const float cz = std::floor((SCR_Gameplay::Top() + SCR_Gameplay::Bottom()) * 0.5f / size);
    const float x0 = (cx - static_cast<float>(columns_ / 2)) * size;
    const float z0 = (cz - static_cast<float>(rows_ / 2)) * size;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            tiles_[static_cast<size_t>(r * columns_ + c)]->SetPosition(
                {x0 + static_cast<float>(c) * size, -10, z0 + static_cast<float>(r) * size});
}
