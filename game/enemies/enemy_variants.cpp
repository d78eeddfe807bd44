/*
 * Gives three enemy kinds their own steps on top of the base enemy. The standing one runs a
 * one-way chain: Update sees the leader near and schedules Die, Die schedules the blast, and the
 * blast picks its victims only when it goes off. The dog runs the base steps first and then keeps
 * its animation flag and its bar in step with them. The duck latches its entry to the near zone,
 * so a flight is drawn once per visit. Reset clears the latches of the bomb and the duck.
 */
#include "game/enemies/enemy_variants.h"

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/enemies/health_bar.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"

// ---- bomb zombie ------------------------------------------------------------------------------

void SCR_ZombieIdle::OnEnable() {
    Idle();
}

// The data row is ignored on purpose of the override: the base's reading of it does not run for
// this kind.
void SCR_ZombieIdle::ApplyProperties(const eng::JsonNode& /*data*/) {}

void SCR_ZombieIdle::Reset() {
    SCR_Enemy::Reset();
    readyToExplode = false;
}

void SCR_ZombieIdle::Update() {
    if (state == EnemyState::DIE) return;
    eng::Vec3 leader;
    if (!LeaderGround(leader)) return;
    eng::Transform& t = GetGameObject()->GetTransform();
    eng::Vec3 scale = t.LocalScale();
    // Turns to the leader by the sign of the x scale alone; fabs keeps the size, so repeated turns
    // never change it. A leader straight ahead counts as being on the right.
    scale.x = leader.x - t.Position().x >= 0 ? std::fabs(scale.x) : -std::fabs(scale.x);
    t.SetLocalScale(scale);
    // The flag lets the fuse be lit once. Without it, each frame in range would schedule another
    // Die. Nothing here puts the fuse out if the leader walks away again.
    if (!readyToExplode && SqrDistanceToLeader() <= SQR_CLOSE_RANGE) {
        if (animator) animator->SetBool("Close", true);
        readyToExplode = true;
        Invoke(&SCR_ZombieIdle::Die, READY_TO_EXPLODE_DURATION);
    }
}

void SCR_ZombieIdle::Damage(int /*damage*/) {}

void SCR_ZombieIdle::Die() {
    // A second call must stop here, or the effects would play twice and a second blast would be
    // scheduled.
    if (state == EnemyState::DIE) return;
    SCR_Enemy::Die();
    const eng::Vec3 at = GetTransform().Position();
    for (const eng::Prefab* effect : {PFB_BLOOD_EFFECT_CENTER, PFB_BLOOD_EFFECT_STREAM})
        if (effect) SCR_Pool::GetFreeObject(*effect)->GetTransform().SetPosition(at);
    Invoke(&SCR_ZombieIdle::KillPlayerInRange, KILL_PLAYER_DELAY);
}

void SCR_ZombieIdle::KillPlayerInRange() {
    // A blast after the run has ended (a win, a loss, the menu) harms nobody: the celebrating
    // squad must not lose its last survivor to a fuse lit before the winning kill.
    if (SCR_Gameplay::State != GameState::PLAYING) return;
    const SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance();
    if (!squad) return;
    const eng::Vec3 own = GetTransform().Position();
    // Collected first: every death changes the squad list.
    std::vector<eng::Ref<SCR_Player>> inRange;
    for (SCR_Player* player : squad->players) {
        // Players already dying are passed over, so none dies twice, and invisible ones are
        // spared.
        if (!player || player->isInvisible || player->playerState == AnimationState::DIE) continue;
        const eng::Vec3 p = player->GetTransform().Position();
        const float dx = p.x - own.x;
        const float dz = p.z - own.z;
        // Compares squares, so no root is needed, and ignores height. Offsets of 6 and 2 give 36 +
        // 4 = 40, which is still hit; 6 and 3 give 45, which is not.
        if (dx * dx + dz * dz <= SQR_EXPLODE_RADIUS) inRange.emplace_back(player);
    }
    for (const eng::Ref<SCR_Player>& ref : inRange)
        if (SCR_Player* player = ref.Get()) player->Die(nullptr);
}

// ---- dog zombie -------------------------------------------------------------------------------

void SCR_ZombieRun::Awake() {
    SCR_Enemy::Awake();
    if (!PFB_HEALTH_BAR) return;
    // One bar is made per dog and then only switched on and off with it. Its target is set right
    // away because the bar cannot place itself without one.
    eng::GameObject* bar = eng::Instantiate(*PFB_HEALTH_BAR);
    scrHealthBar = bar->GetComponent<SCR_HealthBar>();
    if (SCR_HealthBar* b = scrHealthBar.Get()) b->target = GetGameObject();
}

void SCR_ZombieRun::OnEnable() {
    SCR_HealthBar* bar = scrHealthBar.Get();
    if (!bar) return;
    bar->GetGameObject()->SetActive(true);
    // A dog switched on again starts with a full bar, whatever share the bar showed when it was
    // switched off.
    bar->SetHealthPercentage(1);
}

void SCR_ZombieRun::OnDisable() {
    if (SCR_HealthBar* bar = scrHealthBar.Get()) bar->GetGameObject()->SetActive(false);
}

void SCR_ZombieRun::ApplyProperties(const eng::JsonNode& data) {
    SCR_Enemy::ApplyProperties(data);
    // Without a row the charge fields keep their present values.
    if (data == nullptr) return;
    chargePrepareDistance = data["chargePrepareDistance"].AsFloat();
    preparationTime = data["preparationTime"].AsFloat();
    chargeDistance = data["chargeDistance"].AsFloat();
    chargeSpeed = data["chargeSpeed"].AsFloat();
}

void SCR_ZombieRun::Update() {
    SCR_Enemy::Update();
    if (state == EnemyState::WALK && animator)
        animator->SetBool("Close", SqrDistanceToLeader() <= SQR_CLOSE_RANGE);
}

void SCR_ZombieRun::MoveForward(eng::Vec3 dir) {
    // The dog keeps its own pace at every difficulty.
    eng::Transform& t = GetGameObject()->GetTransform();
    t.SetPosition(t.Position() + dir * curSpeed * eng::Time::DeltaTime());
}

void SCR_ZombieRun::Damage(int damage) {
    SCR_Enemy::Damage(damage);
    // The casts keep the division from dropping the fraction: 3 health of 4 fills 0.75, not 0. A
    // maximum of 0 shows an empty bar instead of dividing by zero.
    if (SCR_HealthBar* bar = scrHealthBar.Get())
        bar->SetHealthPercentage(
            maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0);
}

// ---- duck -------------------------------------------------------------------------------------

void SCR_Duck::Reset() {
    SCR_Enemy::Reset();
    if (animator) {
        animator->SetBool("Close", false);
        animator->SetBool("Fly", false);
    }
    closeToPlayer = false;
}

void SCR_Duck::Update() {
    SCR_Enemy::Update();
    if (state != EnemyState::WALK) return;
    const float s = SqrDistanceToLeader();
    // Leaving tests above the limit and entering tests up to it, so one frame can never do both.
    // At 12 units the square is 144, inside 160; at 13 it is 169, outside. The speed is put back
    // only after a flight, since a visit on foot never raised it.
    if (closeToPlayer && s > SQR_CLOSE_RANGE) {
        if (flyable) {
            if (animator) animator->SetBool("Fly", false);
            extraSpeed = 1;
        } else if (animator) {
            animator->SetBool("Close", false);
        }
        closeToPlayer = false;
    }
    if (!closeToPlayer && s <= SQR_CLOSE_RANGE) {
        // Drawn before the branch that reads it, and only on entry; the result then holds until
        // the duck leaves, so the exit undoes the same animation flag that was set.
        SetFlyable();
        if (flyable) {
            if (animator) animator->SetBool("Fly", true);
            extraSpeed = FLY_SPEED_MULTIPLIER;
        } else if (animator) {
            animator->SetBool("Close", true);
        }
        closeToPlayer = true;
    }
}

void SCR_Duck::SetFlyable() {
    flyable = eng::Random::Range(0.0f, 1.0f) < FLY_CHANCE;
}
