#pragma once
// What the game flow (SCR_Gameplay) asks of the subsystems it drives, as small faces.
//
// The squad, the survivors, the enemy spawner, the start-field car, the camera zoom and the
// shop are components that implement their face next to their own base class; the advertising
// and analytics services are process-wide objects. The flow reaches them through links that
// read as none until something fills them and again once the component is gone, and it skips
// a call whose link is none, so the transitions keep their order whatever the scene holds.
//
//   leader        SCR_Player.Instance: the first survivor of the squad, set by the squad
//   squad         SCR_PlayerSubSpawner.Instance
//   enemySpawner  SCR_EnemySpawner.Instance, which also owns the live-enemy list
//   ads           SCR_AdsManager
//   analytics     SCR_FacebookManager
// The shop, camera controller and car are designer links on SCR_Gameplay itself.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "game/core/game_types.h"

namespace GameFlow {

// A survivor (SCR_Player).
class Player {
  public:
    virtual ~Player() = default;
    virtual void Reset() = 0;                         // out of play, standing
    virtual void Play() = 0;                          // in play with the shop's character
    virtual void PlayAnim(AnimationState state) = 0;  // sprite animation state
    virtual eng::GameObject* Gun() const = 0;         // its `gun` scene object, or none
    virtual float Direction() const = 0;              // walking direction, degrees
};

// The squad manager (SCR_PlayerSubSpawner).
class Squad {
  public:
    virtual ~Squad() = default;
    virtual void Clear() = 0;  // back to the leader alone
    virtual void Play() = 0;   // stray spawning armed
    // The squad list `players`, leader first.
    virtual std::vector<Player*> Players() const = 0;
};

// The enemy spawner (SCR_EnemySpawner).
class EnemySpawner {
  public:
    virtual ~EnemySpawner() = default;
    virtual void ClearEnemies() = 0;  // empties the live-enemy list `Enemies`
    virtual void Play() = 0;          // starts a run of enemies
};

// The start-field car (SCR_CarDecoration).
class Car {
  public:
    virtual ~Car() = default;
    virtual void Reset() = 0;  // back in place
    virtual void Play() = 0;   // drives off
};

// The camera zoom (SCR_CameraController).
class CameraZoom {
  public:
    virtual ~CameraZoom() = default;
    virtual void ZoomIn() = 0;
};

// The character shop (SCR_CharacterShop).
class Shop {
  public:
    virtual ~Shop() = default;
    virtual void Init() = 0;  // builds its items and picks the current character
};

// The advertising service (SCR_AdsManager).
class Ads {
  public:
    virtual ~Ads() = default;
    virtual void Init(bool useInterstitial, bool useRewarded) = 0;
    virtual void Update() = 0;  // its per-frame step
};

// The analytics service (SCR_FacebookManager).
class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void Init() = 0;
    virtual void StartGame() = 0;
    virtual void EndGame() = 0;
};

// A link to a component that implements `Face`: none until set, and none again once the
// component is gone.
template <class Face>
class Link {
  public:
    Link() = default;
    Link(eng::Component* component) : component_(component) {}  // NOLINT: set like a pointer
    void Set(eng::Component* component) { component_ = component; }
    Face* Get() const { return dynamic_cast<Face*>(component_.Get()); }
    eng::Component* Component() const { return component_.Get(); }
    Face* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

  private:
    eng::Ref<eng::Component> component_;
};

struct Links {
    inline static Link<Player> leader;
    inline static Link<Squad> squad;
    inline static Link<EnemySpawner> enemySpawner;
    // Process-wide services; they outlive every scene.
    inline static Ads* ads = nullptr;
    inline static Analytics* analytics = nullptr;
};

}  // namespace GameFlow
