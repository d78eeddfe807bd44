#pragma once
// The endless field.
//
// SCR_Ground scatters scenery (decorations, power poles, grass tufts) just beyond the screen's
// edge around the leader: one batch before its first frame (at the menu), then one each time
// the leader has walked more than `distanceToNewOne` while PLAYING. Each item lies beyond the
// edge by its own larger extent plus up to half the screen's width, so it never appears on
// screen. Items are pooled children of the ground.
//
// AutoDisableWhenVeryOutScreen, on a template, switches its copy off (back to the pool) once it
// is more than `distance` from the leader, which keeps the live scenery bounded.
//
// SCR_GroundTiles lays the ground picture under the camera as a grid of tiles that jumps by
// whole tiles as the camera moves, so the field never ends. It covers the camera's view as it
// is this frame, whatever the zoom and the window's shape.
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/resources/sprite.h"
#include "game/core/range.h"

class SCR_Ground : public eng::Component {
  public:
    float distanceToNewOne = 6;
    const eng::Prefab* decorationObj = nullptr;   // decorations and grass
    eng::Vec3 decorationScale{1};                 // decorationObj's own scale, which sizes items
    const eng::Prefab* PFB_POWER_POLE = nullptr;  // the power pole
    std::vector<const eng::Sprite*> decorations;
    SCR_Range numberDeco;
    std::vector<const eng::Sprite*> grassSprites;
    SCR_Range numberGrass;
    const eng::Sprite* powerPoleSprite = nullptr;
    eng::Vec3 oldPos{0};  // the leader at the last batch; the origin outside PLAYING

    void SpawnRandomlyDecoration();
    void SpawnRandomlyGrass();
    void SpawnDecorate(const eng::Sprite* sprite, eng::Vec3 position);
    void SpawnPowerPole(const eng::Sprite* sprite, eng::Vec3 position);
    // How far beyond the screen's edge an item goes: its larger extent at the template's scale
    // plus a random extra of up to half the screen's width.
    float GetSizeSprite(const eng::Sprite* sprite) const;

    void Start();
    void Update();

  private:
    // A random point beyond the screen's edge at the item's margin, at the depth rule's height.
    eng::Vec3 PlaceFor(const eng::Sprite* sprite) const;
    void Spawn(const eng::Prefab& prefab, const eng::Sprite* sprite, eng::Vec3 position);
};

class AutoDisableWhenVeryOutScreen : public eng::Component {
  public:
    float distance = 25;

    void Update();
};

class SCR_GroundTiles : public eng::Component {
  public:
    const eng::Sprite* tile = nullptr;
    const char* sortingLayer = "Ground";

    void Start();
    void LateUpdate();
    // The side of one tile in world units (1 without a picture).
    float TileSize() const;

  private:
    void Cover(size_t count);
    std::vector<eng::Transform*> tiles_;
};
