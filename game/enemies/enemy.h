#pragma once
// A zombie on the field: it walks straight at the leader, strikes the leader whenever it
// touches a squad member, takes hits from bullets and is knocked back by each, and at death
// falls, throws its body parts, fades and, during a run, drops a kill coin and reports the kill.
//
// The object's first child is its visual: animator, trigger collider, sprite renderer, fade
// (set to switch the whole enemy off when it ends) and the contact relay SCR_EnemyEvents. The
// root carries SCR_Enemy or one of the kinds derived from it, which override the virtual steps.
//
// Enemies come from the pool: a placement runs the activation hooks, then ApplyProperties with
// the kind's data, then Reset, then the spawner's speed factor. They are never destroyed during a
// run; the end of the death fade switches the object off, back into the pool.
//
// Every enemy object hears the game events from its creation to its destruction, pooled or not:
// GameOver makes it idle, GameContinue makes it die (without coin or kill, as the state is not
// PLAYING then). Ground plane: x right, z up the screen; every distance is measured on it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/json/json.h"

namespace eng {
class Animator;
class Collider;
class SpriteRenderer;
struct Sprite;
}  // namespace eng

enum class EnemyState { WALK = 0, IDLE = 1, DIE = 2 };

class SCR_Enemy : public eng::Component {
  public:
    static constexpr float ATTACK_COOLDOWN = 0.1f;  // seconds between two strikes
    static constexpr float IDLE_TIME_MIN = 1.0f;
    static constexpr float IDLE_TIME_MAX = 3.0f;
    static constexpr float IDLE_DURATION = 1.0f;
    static constexpr float IDLE_CHANCE = 0.0f;  // no enemy pauses on its own
    static constexpr float BODY_PART_SPEED_MIN = 20.0f;
    static constexpr float BODY_PART_SPEED_MAX = 40.0f;
    static constexpr float BODY_PART_SPEED_RANGE = 20.0f;
    static constexpr int NUMBER_DIE_ANIMATIONS = 2;
    static constexpr float SLIDE_DISTANCE = 2.0f;     // knock-back, world units
    static constexpr float SPAWN_BLOOD_TIME = 0.05f;  // the third splat, into the knock-back
    static constexpr float SLIDE_DELAY = 0.04f;
    static constexpr float SLIDE_DURATION = 0.4f;
    static constexpr int KILL_COIN_VALUE = 10;

    // Designer data: one body part is thrown per sprite.
    std::vector<const eng::Sprite*> parts;
    // From the kind's data.
    float speedMVMin = 0;
    float speedMVMax = 0;
    int maxHealth = 0;
    // The visual child's parts, bound at creation.
    eng::Animator* animator = nullptr;
    eng::Collider* collider = nullptr;
    eng::SpriteRenderer* spriteRenderer = nullptr;

    int health = 1;  // never below 0
    float attackCooldown = 0;
    float idleTime = 0;
    float time = 0;  // seconds since the last Reset
    bool hasIdlePhase = false;
    float curSpeed = 0;  // this life's walking speed; 0 once dead
    EnemyState state = EnemyState::WALK;
    bool isFollowPlayer = false;  // read from the data, kept for the designer
    float extraSpeed = 1;         // the difficulty's speed factor, set after Reset
    eng::GameObject* child = nullptr;
    float slideTime = 0;
    eng::Vec3 bloodDestination{0};
    eng::Vec3 direction{0};  // unit length on the ground, or zero

    ~SCR_Enemy() override = default;

    virtual void Awake();
    virtual void OnDestroy();
    // Takes the kind's numbers from its data node; none is logged and changes nothing.
    virtual void ApplyProperties(const eng::JsonNode& data);
    virtual void Update();
    virtual void MoveForward(eng::Vec3 dir);
    // A new life: full health, a fresh speed, collider on, body drawn upright, fade rewound.
    virtual void Reset();
    virtual void Walk();
    virtual void Idle();
    // Each physics step while touching a squad member: the strike lands on the leader.
    virtual void Attack();
    // A hit: health falls (never below 0), 0 kills, and the body is knocked back either way.
    virtual void Damage(int damage);
    virtual void Die();
    virtual void AnimDie();
    // Whether the guns may aim at it.
    virtual bool IsTargetable() const { return true; }

    // The knock-back 2 units straight away from the leader, leaving three blood splats.
    void Slide();
    void UpdateSlide();
    void GenerateBodyParts();
    // Removes the leader; only designer data (an animation event) calls it.
    void ShootPlayer();

    // The body-part velocity component for a draw in [-20, 20]: a draw of 0 or more is shifted
    // up by 20, a negative one stays.
    static float BodyPartSpeed(float draw);
    // The leader's ground position (y = 0) and whether there is a leader.
    static bool LeaderGround(eng::Vec3& out);
    // Squared ground distance from this enemy to the leader; a large value without a leader.
    float SqrDistanceToLeader() const;
};

// The contact relay on the enemy's visual child (tagged "Enemy"): a bullet entering hurts in
// PLAYING and VICTORY; a squad member in play touching it makes the enemy strike during PLAYING.
class SCR_EnemyEvents : public eng::Component {
  public:
    SCR_Enemy* scrEnemy = nullptr;

    void Awake();
    void OnTriggerEnter(eng::Collider& other);
    void OnTriggerStay(eng::Collider& other);
};
