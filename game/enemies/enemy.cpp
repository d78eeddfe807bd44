/*
 * Runs one enemy's life: Reset starts it walking, Update steers it at the leader, and Damage takes
 * health and may lead to Die. The state decides what each step may do; DIE stops the steering and
 * makes a second Die return at once, until Reset brings the pooled object back through Walk.
 * Contacts arrive from the visual child, whose relay turns bullets into Damage and squad members
 * into Attack. Die takes the enemy off the spawner's live list and, during a run, leaves a coin
 * and reports the kill back to the spawner.
 */
#include "game/enemies/enemy.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/random/random.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/core/define.h"
#include "game/core/game_event.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/enemies/enemy_spawner.h"
#include "game/squad/player.h"
#include "game/world/auto_fade.h"
#include "game/world/coin_spawner.h"

namespace {

constexpr const char* kLayerCharacter = "Character";
constexpr const char* kLayerBodyPart = "BodyPart";

eng::Vec3 Ground(eng::Vec3 v) {
    return {v.x, 0, v.z};
}

// A zero vector is returned as it is, because dividing by its length would put NaN into positions.
eng::Vec3 NormalizedOrZero(eng::Vec3 v) {
    const float length = glm::length(v);
    return length > 0 ? v / length : eng::Vec3(0);
}

void PlaceSplat(eng::Vec3 position) {
    const SCR_EnemySpawner* spawner = SCR_EnemySpawner::Instance();
    if (!spawner || !spawner->PFB_BLOOD) return;
    SCR_Pool::GetFreeObject(*spawner->PFB_BLOOD)->GetTransform().SetPosition(position);
}

// Whether a timer going from `before` to `after` this frame passed `mark`.
bool Passes(float before, float after, float mark) {
    // Strict before and inclusive after, so a mark fires in one frame only: going from 0.98 to 1.0
    // passes 1.0, and going on from 1.0 to 1.02 does not.
    return before < mark && after >= mark;
}

}  // namespace

// ---- lifetime ---------------------------------------------------------------------------------

void SCR_Enemy::Awake() {
    const auto& children = GetGameObject()->Children();
    child = children.empty() ? nullptr : children.front();
    if (child) {
        animator = child->GetComponent<eng::Animator>();
        collider = child->GetComponent<eng::Collider>();
        spriteRenderer = child->GetComponent<eng::SpriteRenderer>();
    }
    // A body already on the ground neither stands up at the game over nor dies again at the
    // continue; a pooled object is such a body until it is placed again.
    SCR_GameEvent::GameOver.Add(this, [this] {
        if (state != EnemyState::DIE) Idle();
    });
    SCR_GameEvent::GameContinue.Add(this, [this] {
        if (GetGameObject()->ActiveInHierarchy()) Die();
    });
}

// The handlers capture `this`, so they have to be gone before the object is, or the next event
// would call into a dead enemy.
void SCR_Enemy::OnDestroy() {
    SCR_GameEvent::GameOver.Remove(this);
    SCR_GameEvent::GameContinue.Remove(this);
}

void SCR_Enemy::ApplyProperties(const eng::JsonNode& data) {
    // On a null node the numbers from the object's previous use stay in place, and Reset then
    // draws from those.
    if (data == nullptr) {
        eng::LogError("Enemy ApplyProperties data was null!");
        return;
    }
    maxHealth = data["maxHealth"].AsInt();
    health = maxHealth;
    speedMVMin = data["speedMVMin"].AsFloat();
    speedMVMax = data["speedMVMax"].AsFloat();
    isFollowPlayer = data["isFollowPlayer"].AsBool();
}

void SCR_Enemy::Reset() {
    health = maxHealth;
    extraSpeed = 1;
    // The speed is drawn once per life, so enemies of one kind walk at different paces within the
    // kind's limits.
    curSpeed = eng::Random::Range(speedMVMin, speedMVMax);
    // This and the next line undo what Die changed on the pooled visual; without them a reused
    // enemy could not be hit and would be drawn on the layer for bodies.
    if (collider) collider->SetEnabled(true);
    if (spriteRenderer) spriteRenderer->SetSortingLayerName(kLayerCharacter);
    idleTime = eng::Random::Range(IDLE_TIME_MIN, IDLE_TIME_MAX);
    time = 0;
    hasIdlePhase = eng::Random::Range(0.0f, 1.0f) < IDLE_CHANCE;
    if (child)
        if (auto* fade = child->GetComponent<SCR_AutoFade>()) fade->Reset();
    Walk();
}

// ---- walking ----------------------------------------------------------------------------------

void SCR_Enemy::Update() {
    const float old = time;
    time = old + eng::Time::DeltaTime();
    if (state == EnemyState::IDLE) {
        // Both marks count from the last Reset, not from the start of the pause: with an idleTime
        // of 2 the walk resumes as the timer passes 3 seconds.
        if (Passes(old, time, idleTime + IDLE_DURATION)) Walk();
        return;
    }
    if (state == EnemyState::DIE) return;

    // Outside a run the enemies keep their last heading and walk on in a straight line.
    eng::Transform& t = GetGameObject()->GetTransform();
    // Filled only when LeaderGround returns true; the && makes sure it is not read otherwise.
    eng::Vec3 leader;
    if (SCR_Gameplay::State == GameState::PLAYING && LeaderGround(leader))
        direction = NormalizedOrZero(leader - Ground(t.Position()));
    // The sign is set on the absolute value, so repeated frames facing the same way do not flip
    // the sprite back and forth. With direction.x at 0 it keeps its last facing.
    eng::Vec3 scale = t.LocalScale();
    if (direction.x > 0) scale.x = std::fabs(scale.x);
    if (direction.x < 0) scale.x = -std::fabs(scale.x);
    t.SetLocalScale(scale);

    if (hasIdlePhase && Passes(old, time, idleTime)) {
        Idle();
        return;
    }
    MoveForward(direction);
}

void SCR_Enemy::MoveForward(eng::Vec3 dir) {
    eng::Transform& t = GetGameObject()->GetTransform();
    // A speed of 3 with a factor of 1.5 over a 0.02 second frame moves the enemy 0.09 units. The
    // direction must be unit length, or it would scale the speed as well.
    t.SetPosition(t.Position() + dir * curSpeed * extraSpeed * eng::Time::DeltaTime());
}

void SCR_Enemy::Walk() {
    // The state changes only together with the animation trigger, so an enemy without an animator
    // keeps the state it had.
    if (!animator) return;
    animator->SetTrigger("Walk");
    state = EnemyState::WALK;
}

void SCR_Enemy::Idle() {
    if (!animator) return;
    animator->SetTrigger("Idle");
    state = EnemyState::IDLE;
}

// ---- fighting ---------------------------------------------------------------------------------

void SCR_Enemy::Attack() {
    // The cooldown runs down only inside this call, so it stands still while nothing is touched.
    // With steps of 0.03 seconds, a strike is followed by the next on the fourth call (0.07, 0.04,
    // 0.01, then below 0).
    attackCooldown -= eng::Time::DeltaTime();
    if (attackCooldown > 0) return;
    // Whoever the enemy touches, the blow lands on the leader.
    if (SCR_Player* leader = SCR_Player::Instance()) leader->Damage(1, GetGameObject());
    attackCooldown = ATTACK_COOLDOWN;
}

void SCR_Enemy::Damage(int damage) {
    // The unclamped result decides the kill, the clamped one is stored: 1 health minus 3 gives -2,
    // which kills and leaves 0. A body already dead returns early from Die but is still pushed.
    const int h = health - damage;
    health = std::max(h, 0);
    if (h <= 0) Die();
    // The body is knocked back as it falls, too.
    Slide();
}

void SCR_Enemy::Slide() {
    const eng::Vec3 own = GetTransform().Position();
    // Stays zero without a leader, or with the leader on the same ground spot; the target is then
    // the enemy's own place and the three splats fall together.
    eng::Vec3 away(0);
    if (const SCR_Player* leader = SCR_Player::Instance())
        away = NormalizedOrZero(Ground(own - leader->GetTransform().Position()));
    const eng::Vec3 dest = own + away * SLIDE_DISTANCE;
    // Each hit restarts the clock that UpdateSlide uses to time the third splat.
    slideTime = 0;
    eng::Tween::MoveTo(GetGameObject(), dest)
        .Delay(SLIDE_DELAY)
        .Duration(SLIDE_DURATION)
        .Ease(eng::EaseType::OutSine)
        .OnUpdate(this, &SCR_Enemy::UpdateSlide);
    // The splats lie at a quarter, half and three quarters of the way: sliding from x = 4 to x = 6
    // puts them at 4.5, 5 and 5.5. The first two appear at once, the last is only remembered here.
    PlaceSplat(0.75f * own + 0.25f * dest);
    PlaceSplat(0.5f * (own + dest));
    bloodDestination = 0.25f * own + 0.75f * dest;
}

void SCR_Enemy::UpdateSlide() {
    const float dt = eng::Time::DeltaTime();
    // Tests the crossing before adding the frame, so the splat falls once per slide. With frames
    // of 0.02 seconds it comes on the third call, going from 0.04 to 0.06.
    if (slideTime < SPAWN_BLOOD_TIME && slideTime + dt >= SPAWN_BLOOD_TIME)
        PlaceSplat(bloodDestination);
    slideTime += dt;
}

void SCR_Enemy::Die() {
    // One death per life: a body hit by a late call (a bomb's own fuse after a continue killed
    // it) neither throws parts again nor counts a second kill.
    if (state == EnemyState::DIE) return;
    auto& live = SCR_EnemySpawner::Enemies;
    const auto it = std::find_if(live.begin(), live.end(),
                                 [this](const auto& ref) { return ref.Get() == GetGameObject(); });
    // A loop over Enemies that may kill must not hold on to this entry's iterator, because the
    // erase makes it invalid.
    if (it != live.end()) live.erase(it);
    curSpeed = 0;
    if (collider) collider->SetEnabled(false);
    if (spriteRenderer) spriteRenderer->SetSortingLayerName(kLayerBodyPart);
    AnimDie();
    // Set before the kill is reported below, so a Die call coming back from there stops at the
    // guard.
    state = EnemyState::DIE;
    GenerateBodyParts();
    if (child)
        if (auto* fade = child->GetComponent<SCR_AutoFade>()) fade->SetEnabled(true);
    if (SCR_Gameplay::State != GameState::PLAYING) return;
    // The coin lies on the field before the kill moves the bar, which may end the level.
    if (SCR_CoinSpawner* coins = SCR_CoinSpawner::Instance())
        if (SCR_Coin* coin = coins->SpawnCoin(GetTransform().Position()))
            coin->value = KILL_COIN_VALUE;
    if (SCR_EnemySpawner* spawner = SCR_EnemySpawner::Instance()) spawner->OnKilledEnemy();
}

void SCR_Enemy::AnimDie() {
    if (animator) animator->SetInteger("Die", eng::Random::Range(1, NUMBER_DIE_ANIMATIONS + 1));
}

float SCR_Enemy::BodyPartSpeed(float draw) {
    return draw >= 0 ? draw + BODY_PART_SPEED_MIN : draw;
}

void SCR_Enemy::GenerateBodyParts() {
    const SCR_EnemySpawner* spawner = SCR_EnemySpawner::Instance();
    if (!spawner || !spawner->PFB_BODY_PART) return;
    const eng::Vec3 at = GetTransform().Position();
    for (const eng::Sprite* sprite : parts) {
        // Pooled parts may still carry the place, sprite and velocity of an earlier death, so all
        // three are set anew.
        eng::GameObject* part = SCR_Pool::GetFreeObject(*spawner->PFB_BODY_PART);
        part->GetTransform().SetPosition(at);
        if (auto* renderer = part->GetComponentInChildren<eng::SpriteRenderer>())
            renderer->SetSprite(sprite);
        const float vx =
            BodyPartSpeed(eng::Random::Range(-BODY_PART_SPEED_RANGE, BODY_PART_SPEED_RANGE));
        const float vz =
            BodyPartSpeed(eng::Random::Range(-BODY_PART_SPEED_RANGE, BODY_PART_SPEED_RANGE));
        if (auto* body = part->GetComponent<eng::Rigidbody>()) body->velocity = {vx, 0, vz};
    }
}

void SCR_Enemy::ShootPlayer() {
    if (SCR_Player* leader = SCR_Player::Instance()) eng::Destroy(leader->GetGameObject());
}

// ---- the leader -------------------------------------------------------------------------------

bool SCR_Enemy::LeaderGround(eng::Vec3& out) {
    const SCR_Player* leader = SCR_Player::Instance();
    // `out` is left untouched here; callers must check the result before reading it.
    if (!leader) return false;
    out = Ground(leader->GetTransform().Position());
    return true;
}

float SCR_Enemy::SqrDistanceToLeader() const {
    eng::Vec3 leader;
    // Stands for "out of reach": no real distance on the field comes near it, so range checks fail
    // without a special case.
    if (!LeaderGround(leader)) return 1e30f;
    const eng::Vec3 d = leader - Ground(GetGameObject()->GetTransform().Position());
    // Left squared to spare the root: 3 units right and 4 up gives 25, so a range of 5 has to be
    // compared as 25.
    return glm::dot(d, d);
}

// ---- contact relay ----------------------------------------------------------------------------

void SCR_EnemyEvents::Awake() {
    const eng::GameObject* parent = GetGameObject()->Parent();
    // Looked up once and kept. Without an enemy on the parent it stays null and both contact
    // handlers do nothing.
    scrEnemy = parent ? parent->GetComponent<SCR_Enemy>() : nullptr;
}

void SCR_EnemyEvents::OnTriggerEnter(eng::Collider& other) {
    if (!scrEnemy) return;
    const GameState s = SCR_Gameplay::State;
    if (s != GameState::PLAYING && s != GameState::VICTORY) return;
    // Every bullet costs 1 health, whatever fired it; the bullet itself is not touched here.
    if (other.GetGameObject()->CompareTag(Define::BULLET_TAG)) scrEnemy->Damage(1);
}

void SCR_EnemyEvents::OnTriggerStay(eng::Collider& other) {
    if (!scrEnemy || SCR_Gameplay::State != GameState::PLAYING) return;
    if (!other.GetGameObject()->CompareTag(Define::PLAYER_TAG)) return;
    // The component is sought on the touching object itself, so a tagged object without it draws
    // no strike.
    const auto* player = other.GetGameObject()->GetComponent<SCR_Player>();
    // Strays and bodies are out of play and never draw a strike.
    if (player && !player->isInvisible && player->playerState != AnimationState::DIE)
        scrEnemy->Attack();
}
