#pragma once
// One survivor on the field: the leader the player steers, a follower, a stray waiting to be
// picked up, or a body lying where it fell. There is no leader class: the leader, Instance(),
// is the first survivor of the squad list `players` of SCR_PlayerSubSpawner, so a death hands
// the lead on without any notice to the camera, the guns or the enemies.
//
// The survivor's own object holds its logical position on the ground (x right, z up the screen,
// y = 2 - 0.1 z for draw order) and its velocity. Its visual is a separate object (the shop's
// figure for the leader, a pooled skin for the others) that it places 0.86 up the screen from
// itself every frame and mirrors with its own scale; the survivor never owns or destroys it.
//
// Conditions: in play (isInvisible false, IDLE or RUN, in `players`), out of play (isInvisible
// true: the leader in the menu, a stray, a body), dead (DIE). Reset takes it out of play, Play
// brings the leader in, joining the squad brings a stray in, Die kills one in play.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "game/core/game_types.h"

class SCR_CharacterAnimation;

enum class Side { LEFT = 0, RIGHT = 1 };

class SCR_Player : public eng::Component {
  public:
    static constexpr float SPEED = 10.0f;  // units per second of a unit steering direction
    // A velocity component of this magnitude or less counts as standing still.
    static constexpr float MIN_DISTANCE_MOVE_ANIM = 0.005f;
    static constexpr float OFFSET_Y_WITH_ANIM = 0.86f;  // visual above the feet, along +z
    static constexpr float FOOTPRINT_DISTANCE = 0.75f;
    static constexpr float SQR_FOOTPRINT_DISTANCE = FOOTPRINT_DISTANCE * FOOTPRINT_DISTANCE;
    static constexpr float FOOTPRINT_OFFSET_X = 0.2f;  // the print beside the walking line

    // Designer data.
    const eng::Prefab* PFB_CARTOUCH = nullptr;             // shell casing the guns throw
    const eng::Prefab* PFB_BLOOD_EFFECT_CENTER = nullptr;  // burst at death, pooled
    const eng::Prefab* PFB_FOOTPRINT = nullptr;            // pooled footprint
    eng::Ref<eng::GameObject> circleDirection;             // kept for the designer
    eng::Ref<eng::GameObject> gun;                         // the survivor's gun object

    float speedX = 0;  // units per second
    float speedZ = 0;
    AnimationState playerState = AnimationState::NONE;  // last asked of PlayAnim
    // Set once steering or joining gave a velocity; cleared by Reset.
    bool WasFirstMove = false;
    eng::Ref<SCR_CharacterAnimation> characterAnimation;  // the visual; may be none
    bool lookBySelf = true;    // faces its walking direction (the guns take it over)
    bool isInvisible = false;  // out of play: no damage, no turning, no walk animation
    float slideTime = 0;       // seconds since the death slide began
    eng::Vec3 bloodDestination{0};
    eng::Vec3 lastFootprintPosition{0};
    Side lastFootprintSide = Side::RIGHT;

    // The leader: the first survivor of the squad, or none while there is no squad.
    static SCR_Player* Instance();
    // Ground angle of the velocity, degrees in [0, 360); 0 while standing.
    float Direction() const;

    // Into play with the shop's figure as visual: the survivor jumps under the figure.
    void Play();
    // Out of play, standing: active, no velocity, no first move, IDLE, gun unused.
    void Reset();
    // Steering: velocity = direction (x to x, y to z) times SPEED, held until changed.
    void Move(eng::Vec2 direction);
    // One hit kills a survivor in play while the game is PLAYING; the amount is ignored.
    void Damage(int damage, eng::GameObject* attacker);
    // Death: stops, plays the death frames once, tells the squad, leaves play, bleeds, and
    // slides away from the attacker when there is one.
    void Die(eng::GameObject* attacker);
    // The visual's knock-back 2 units away from the attacker, with three blood splats.
    void Slide(eng::GameObject* attacker);
    void UpdateSlide();
    // The nearest targetable live enemy strictly within `range` on the ground; earlier in the
    // list wins a tie. None when there is none.
    eng::GameObject* GetNearestEnemy(float range) const;
    void PlayAnim(AnimationState state);
    void UpdateStateAnim(float x, float z);
    void UpdateTransformOfAnimation();
    void SpawnFootprint();

    eng::GameObject* Visual() const;
    // One frame of the survivor's gun, if it is switched on.
    void StepGun();

    void Start();
    void OnEnable();
    void OnDisable();
    void Update();
};
