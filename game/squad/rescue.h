#pragma once
// The three small parts of a rescue.
//
// SCR_PlayerDetectionTeamate: the volume on a child of every survivor. A contact with a stray
//   (a survivor out of play that is not dead and not already in the squad) takes the stray
//   into the squad. It does not look at its own survivor, so a body's volume recruits too; the
//   test for death keeps bodies from being recruited when the squad walks over them.
// SCR_HelpBox: the sign at a stray's spot; opens once per activation, the first frame the
//   leader is within `distanceOpen` on the ground.
// SCR_FindingArrow: an arrow at the screen's edge, after every Update, on the line from the
//   leader towards a survivor out of sight. It hides while its survivor is on screen (shrunk
//   by `targetMargin`) and goes back to the pool once that survivor's object is switched off.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class SCR_Player;

class SCR_PlayerDetectionTeamate : public eng::Component {
  public:
    void OnTriggerEnter(eng::Collider& other);
    // A contact began with `other`'s object.
    void OnContact(eng::GameObject* other);
};

class SCR_HelpBox : public eng::Component {
  public:
    float distanceOpen = 3;
    eng::Ref<eng::Animator> animator;
    bool wasOpened = false;

    void Open();

    void Awake();
    void OnEnable() { wasOpened = false; }
    void Update();
};

class SCR_FindingArrow : public eng::Component {
  public:
    eng::Ref<eng::GameObject> sprite;  // the arrow picture, a child
    float targetMargin = 0.5f;         // the target counts as seen this far inside the edge
    float iconMargin = 0.8f;           // the arrow sits this far inside the edge

    // Tracks `target` from now on, placed in this same frame.
    void SetTarget(eng::GameObject* target);
    eng::GameObject* Target() const { return target_.Get(); }

    void LateUpdate();

  private:
    eng::Ref<eng::GameObject> target_;
};
