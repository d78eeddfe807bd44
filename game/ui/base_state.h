#pragma once
// A screen: a component on the root object of its widgets. Showing activates that object and
// hiding deactivates it; screens override both to do their own work on the way in and out.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

class SCR_BaseState : public eng::Component {
  public:
    virtual void Show() { GetGameObject()->SetActive(true); }
    virtual void Hide() { GetGameObject()->SetActive(false); }
    bool IsShow() const { return GetGameObject()->ActiveSelf(); }
};
