#pragma once
// How the open shop shows what each skin is and costs. Under every figure a caption gives the
// skin's name and its price beside a coin ("Owned" once it is the player's), the price in red
// while the coins do not reach it. Figures and captions fade out towards the backdrop's side
// edges, so the row never spills over the field. The buy-or-play button says the same by its
// look alone: a price the coins do not reach is red on a greyed button, which still takes the
// press (the shop then logs that the money is short), and the price moves right of the coin.
//
// It reads the shop and the inventory and changes only looks: no call of the shop's, no state.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui
class SCR_CharacterShop;
class SCR_CharacterItem;

class SCR_ShopLabels : public eng::Component {
  public:
    eng::Ref<SCR_CharacterShop> shop;
    eng::Ref<eng::ui::Button> buyButton;  // the shop's buy-or-play button
    // A caption: a rectangle with the texts "Name" and "Price" and the image "Coin" below it.
    const eng::Prefab* captionTemplate = nullptr;
    float captionDrop = 1.0f;  // world units from a figure's feet down to its caption
    float fadeWidth = 0.4f;    // world units over which a figure fades out at an edge
    float edgeInset = 0.2f;    // about half a figure: it is gone before it crosses the edge
    eng::Color priceColor{1, 1, 1, 1};
    eng::Color tooDearColor{1, 0.3f, 0.25f, 1};
    eng::Color ownedColor{1, 1, 1, 1};
    eng::Color labelColor{1, 1, 1, 1};  // the button's own label colour
    eng::Color greyedColor{0.55f, 0.55f, 0.55f, 1};
    float priceInset = 140;  // canvas units the button's price keeps clear for the coin
    float digitWidth = 34;   // a caption's price digit, canvas units: the coin sits before them
    float coinGap = 42;      // from the coin's centre to the first digit

    void LateUpdate();
    void OnDisable();

  private:
    void PlaceCaptions(SCR_CharacterShop& shop, int coins);
    void LookOfButton(SCR_CharacterShop& shop, int coins);
    float EdgeAlpha(float x) const;
    void Restore();

    std::vector<eng::Ref<eng::GameObject>> captions_;
    float halfWidth_ = 0;
    float centreX_ = 0;
    bool shown_ = false;
};
