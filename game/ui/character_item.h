#pragma once
// One character of the shop's row: its figure plays the character's idle loop while the menu
// shows, grows towards highlightSize as it nears the centre of the screen, and is tinted
// notUnlockedColor while the skin is not owned.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

class SCR_CharacterAnimation;

class SCR_CharacterItem : public eng::Component {
  public:
    float highlightSize = 1.3f;  // scale exactly at the centre
    eng::Color notUnlockedColor{0.2f, 0.2f, 0.25f, 1.0f};

    int price() const { return price_; }
    // The figure's animation, found on the item's object the first time it is asked for.
    SCR_CharacterAnimation* anim();
    // A free skin (price 0 or less), or one the inventory owns.
    bool wasUnlocked();

    void OnEnable();
    void OnDisable();
    void Update();

    void Set(const std::string& name, int price);
    void UpdateColorUnlockStatus();

  private:
    int price_ = 0;
    eng::Ref<SCR_CharacterAnimation> anim_;
};
