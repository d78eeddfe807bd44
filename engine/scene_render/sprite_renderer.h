#pragma once
// A sprite drawn in the world at its object's transform, sorted by sorting layer, order in
// layer and height. The animator writes its frames and colour through SpriteTarget and
// ColorTarget.
//
// The component is a handle: what the draw reads of it lives in the render system's array of
// sprite states, which the draw walks front to back without touching the components or their
// objects. The getters and setters read and write that array. The live renderers (enabled, on
// an active object) sit at the array's front, so drawing walks only them, never the scene.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_target.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_types.h"

namespace eng {

struct Sprite;
class RenderSystem;
class Transform;

// What the draw reads of one sprite renderer.
struct SpriteState {
    const Sprite* sprite = nullptr;
    const Transform* transform = nullptr;  // the owner's, for its world matrix
    SpriteQuad quad;                       // QuadOf(*sprite), taken when the sprite is set
    Color color;
    int layer = 0;
    int order = 0;
    bool flipX = false;
    BlendMode blend = BlendMode::Alpha;
};

class SpriteRenderer : public Component, public SpriteTarget, public ColorTarget {
  public:
    ~SpriteRenderer() override;
    void OnEnable();
    void OnDisable();

    const Sprite* GetSprite() const { return Read().sprite; }
    void SetSprite(const Sprite* s) override;
    Color GetColor() const override { return Read().color; }
    void SetColor(const Color& c) override { Write().color = c; }
    // Only the alpha: fades keep the colour's red, green and blue.
    void SetAlpha(float alpha) { Write().color.a = alpha; }
    bool FlipX() const { return Read().flipX; }
    void SetFlipX(bool flip) { Write().flipX = flip; }
    int OrderInLayer() const { return Read().order; }
    void SetOrderInLayer(int order) { Write().order = order; }
    BlendMode Blend() const { return Read().blend; }
    void SetBlend(BlendMode blend) { Write().blend = blend; }

    // The layer by the name the scene defines ("Character", "BodyPart", ...); the index is
    // looked up once here, not per frame.
    void SetSortingLayerName(std::string_view name);
    const std::string& SortingLayerName() const { return layerName_; }
    int SortingLayerId() const { return Read().layer; }
    void SetSortingLayerId(int id) { Write().layer = id; }

  private:
    friend class RenderSystem;
    static constexpr SpriteState kUnset{};

    // The state is made on first use: the object is known by then, never in the constructor.
    const SpriteState& Read() const {
        return slot_ >= 0 ? (*states_)[static_cast<size_t>(slot_)] : kUnset;
    }
    SpriteState& Write() { return slot_ >= 0 ? (*states_)[static_cast<size_t>(slot_)] : Join(); }
    SpriteState& Join();

    RenderSystem* system_ = nullptr;
    std::vector<SpriteState>* states_ = nullptr;  // the render system's array
    int slot_ = -1;                               // index in it; -1 until first use
    std::string layerName_ = "Default";
};

}  // namespace eng
