#pragma once
// One survivor. Minimal until the squad's full survivor lands: a velocity on the ground that
// moves it each frame.
#include "core/game_flow_links.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

class SCR_CharacterAnimation;

class SCR_Player : public eng::Component, public GameFlow::Player {
  public:
    static constexpr float SPEED = 10.0f;

    eng::Ref<eng::GameObject> gun;
    float speedX = 0;
    float speedZ = 0;
    bool WasFirstMove = false;
    eng::Ref<SCR_CharacterAnimation> characterAnimation;

    // The leader: the first survivor of the squad, or none.
    static SCR_Player* Instance();

    void Update();
    void Move(eng::Vec2 direction);

    void Reset() override;
    void Play() override;
    void PlayAnim(AnimationState state) override;
    eng::GameObject* Gun() const override { return gun.Get(); }
    float Direction() const override { return 0; }
};
