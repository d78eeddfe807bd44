#pragma once
// A sprite drawn in the world at its object's transform, sorted by sorting layer, order in
// layer and height. The animator writes its frames and colour through SpriteTarget and
// ColorTarget. It joins the render system's list while enabled, so drawing walks only the
// live sprite renderers, never the scene.
#include <string>
#include <string_view>

#include "engine/anim/anim_target.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_types.h"

namespace eng {

struct Sprite;

class SpriteRenderer : public Component, public SpriteTarget, public ColorTarget {
  public:
    const Sprite* sprite = nullptr;
    Color color;
    bool flipX = false;
    int orderInLayer = 0;
    BlendMode blend = BlendMode::Alpha;

    ~SpriteRenderer() override;
    void OnEnable();
    void OnDisable();

    // The layer by the name the scene defines ("Character", "BodyPart", ...); the index is
    // looked up once here, not per frame.
    void SetSortingLayerName(std::string_view name);
    const std::string& SortingLayerName() const { return layerName_; }
    int SortingLayerId() const { return layerId_; }
    void SetSortingLayerId(int id) { layerId_ = id; }

    void SetSprite(const Sprite* s) override { sprite = s; }
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

  private:
    friend class RenderSystem;
    // Next to the public fields: the draw reads them all for every sprite, from as few cache
    // lines as it can.
    int layerId_ = 0;
    int slot_ = -1;  // index in the render system's list while enabled
    std::string layerName_ = "Default";
};

}  // namespace eng
