#pragma once
// The tutorial hand of the main menu: while shown it traces a figure eight on the ground, two
// loops of radius 0.75 touching at (0, -4.5), inviting the player to drag. The path is fixed in
// the world, not on the screen.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class SCR_Hand : public eng::Component {
  public:
    static constexpr float RADIUS = 0.75f;
    static constexpr float SPEED = 0.125f;  // radians a frame (not a second)
    static constexpr float OFFSET_Z = -4.5f;

    float angle = 0;
    bool leftCircle = true;

    inline static eng::Ref<SCR_Hand> instance;

    void Awake();
    void Start();
    void Update();

    void Show();
    void Hide();
};
