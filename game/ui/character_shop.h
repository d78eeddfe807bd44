#pragma once
// The character shop on the main menu: one item per character, 2.15 world units apart, on a
// row that the finger drags sideways and that snaps so one item stands in the centre. The
// centred item is the chosen skin; the leader plays with its figure. Closed, only the chosen
// figure shows and the button reads "Shop"; open, every figure shows over the backdrop and the
// button reads "Play" or the centred skin's price.
//
// The last playable choice is stored under "save_selection" and restored at the next scene.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/prefab.h"
#include "engine/ui/widgets.h"

class SCR_CharacterAnimation;
class SCR_CharacterItem;

class SCR_CharacterShop : public eng::Component {
  public:
    static constexpr float DISTANCE_EACH_CHARACTER = 2.15f;
    static constexpr const char* SAVE_SELECTION = "save_selection";
    // Releasing this close to a snap position completes the snap at once.
    static constexpr float SNAP_AT_ONCE_DISTANCE = 0.15f;

    const eng::Prefab* itemTemplate = nullptr;  // carries SCR_CharacterItem
    float timeSnap = 0.25f;
    eng::Ref<eng::ui::Text> priceText;
    eng::Ref<eng::GameObject> coinIcon;
    eng::Ref<eng::GameObject> shopBG;
    bool cheatBuy = false;

    inline static eng::Ref<SCR_CharacterShop> instance;
    inline static eng::Ref<SCR_CharacterItem> currentCharacter;
    // The chosen item's figure, which the leader wears in a run and whose skin every stray
    // copies; none while no item is chosen.
    static SCR_CharacterAnimation* currentCharacterAnim();
    // The character name of the chosen item's figure, or "".
    static std::string currentCharacterName();

    std::vector<eng::Ref<SCR_CharacterItem>> items;
    std::vector<float> snapX;
    float previousX = 0;
    bool IsOn = false;
    int currentSnap = 0;
    bool isStart = false;
    int lastPlayableSnap = 0;

    void Awake();
    void Start();
    void Update();

    void Init();
    void On();
    void Off();
    void BuyOrPlay();
    bool CanPickSkin();

    void Snap();
    void _OnSnapComplete();
    void SortItems();
    void GetItems();
    void UpdateUnlockSkinColor();

  private:
    SCR_CharacterItem* Item(int index) const;
    int ClampIndex(int index) const;
    void Drag();
};
