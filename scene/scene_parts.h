#pragma once
// The builders of the main scene's parts, called in order by the scene's builder.
namespace eng {
class World;
class GameObject;
}  // namespace eng
class SCR_CharacterShop;
class SCR_CameraController;
class SCR_UIDirector;

namespace game {

// The carousel of skins at the menu spot, its backdrop, and the tutorial hand.
SCR_CharacterShop* BuildShop(eng::World& world);
void BuildTutorialHand(eng::World& world);
// The canvas with the director and its four screens; links the shop's button and label.
SCR_UIDirector* BuildScreens(eng::World& world, SCR_CharacterShop* shop,
                             SCR_CameraController* zoom);

}  // namespace game
