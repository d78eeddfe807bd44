/*
 * Builds the shop's objects in the world: the shop itself, its backdrop, the template for one skin
 * of the row, and the tutorial hand. BuildShop hands the shop a pointer to the item template and a
 * reference to the hidden backdrop, then returns it so a caller can wire more onto it, as
 * AddShopSounds does. Each pedestal built from the template then follows the game state by itself.
 */
#include "engine/core/world.h"
#include "engine/resources/sprite.h"
#include "engine/scene_render/effects.h"
#include "engine/scene_render/sprite_renderer.h"
#include "game/core/gameplay.h"
#include "game/squad/character_animation.h"
#include "game/squad/hand.h"
#include "game/ui/character_item.h"
#include "game/ui/character_shop.h"
#include "game/ui/game_menu.h"
#include "scene/scene_parts.h"
#include "scene/scene_values.h"

namespace game {
namespace {

// The pedestal stands under a skin only on the menu; the chosen figure walks off without it
// as the leader's visual.
class MenuPedestal : public eng::Component {
  public:
    // Checked again at each late update, so the pedestal follows the state both ways. Only the
    // renderer is switched: the object stays active and this component keeps running, able to show
    // the pedestal again.
    void LateUpdate() {
        if (auto* sprite = GetComponent<eng::SpriteRenderer>())
            sprite->SetEnabled(SCR_Gameplay::State == GameState::WELCOME);
    }
};

// One skin of the row: the figure on a pedestal. The shop lays it flat and places it.
void BuildItem(eng::GameObject& root) {
    auto* figure = root.AddComponent<eng::SpriteRenderer>();
    figure->SetSortingLayerName("Character");
    auto* anim = root.AddComponent<SCR_CharacterAnimation>();
    // The animation draws through the root's own renderer, which gets no sprite here.
    anim->spriteRenderer = figure;
    anim->fps = values::kFigureFps;
    auto* item = root.AddComponent<SCR_CharacterItem>();
    item->highlightSize = values::kHighlightSize;
    item->notUnlockedColor = values::kNotUnlockedColor;

    eng::GameObject* pedestal = root.CreateChild("Pedestal");
    pedestal->GetTransform().SetLocalPosition({0, -0.05f, 0});
    auto* stand = pedestal->AddComponent<eng::SpriteRenderer>();
    stand->SetSprite(eng::LoadSprite("Sprites/Shop/Pedestal"));
    // The backdrop lies on the same sorting layer and sets no order of its own, so the order given
    // next is what separates the two.
    stand->SetSortingLayerName("Default");
    stand->SetOrderInLayer(1);
    pedestal->AddComponent<MenuPedestal>();
}

const eng::Prefab kItemTemplate{"CharacterItem", BuildItem};

}  // namespace

SCR_CharacterShop* BuildShop(eng::World& world) {
    eng::GameObject* object = world.CreateObject("CharacterShop");
    object->GetTransform().SetLocalPosition(SCR_GameMenu::PLAYER_MENU_POSITION);
    object->GetTransform().SetLocalEulerAngles(values::kFlat);
    auto* shop = object->AddComponent<SCR_CharacterShop>();
    // The shop keeps this address, so the template has to outlive it; at namespace scope it does.
    shop->itemTemplate = &kItemTemplate;
    shop->timeSnap = values::kTimeSnap;

    eng::GameObject* backdrop = world.CreateObject("ShopBackground");
    backdrop->GetTransform().SetLocalPosition(values::kShopBackgroundPosition);
    backdrop->GetTransform().SetLocalEulerAngles(values::kFlat);
    auto* sprite = backdrop->AddComponent<eng::SpriteRenderer>();
    sprite->SetSprite(eng::LoadSprite("Sprites/Shop/ShopBackground"));
    sprite->SetSortingLayerName("Default");
    // Inactive from the start. It is an object of its own, not a child of the shop, so it must be
    // switched through shopBG.
    backdrop->SetActive(false);
    shop->shopBG = backdrop;
    return shop;
}

void BuildTutorialHand(eng::World& world) {
    eng::GameObject* object = world.CreateObject("TutorialHand");
    object->GetTransform().SetLocalPosition(values::kHandStart);
    object->GetTransform().SetLocalEulerAngles(values::kFlat);
    object->GetTransform().SetLocalScale(eng::Vec3(values::kHandScale));
    object->AddComponent<SCR_Hand>();
    auto* sprite = object->AddComponent<eng::SpriteRenderer>();
    sprite->SetSprite(eng::LoadSprite("Sprites/Markers/Hand/TutorialHand"));
    sprite->SetSortingLayerName("Foreground");
    // On the hand's own object, so the trail is drawn from wherever the hand moves.
    auto* trail = object->AddComponent<eng::TrailEffect>();
    trail->trail.style.width = 0.12f;
    trail->trail.style.tailWidth = 0.2f;
    trail->trail.style.lifetime = 0.35f;
    trail->trail.style.headColor = {1.0f, 1.0f, 1.0f, 0.55f};
    trail->SetSortingLayerName("Foreground");
}

}  // namespace game
