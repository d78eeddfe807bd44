/*
 * Runs one survivor's frame in a fixed order: walk, face, fire the gun, place the figure, choose
 * its animation, leave a footprint. Move only stores a velocity for the next Update to use, while
 * playerState and isInvisible decide how much of the frame applies. Damage judges whether a hit
 * counts and passes on to Die, which starts Slide; from there a tween moves the figure while the
 * survivor's own object stays where it fell. Blood, bursts and footprints come from the pool.
 */
#include "game/squad/player.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/core/tavrin_help.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_places.h"
#include "game/enemies/enemy_spawner.h"
#include "game/squad/character_animation.h"
#include "game/squad/player_sub_spawner.h"
#include "game/ui/character_shop.h"
#include "game/weapons/gun.h"
#include "game/world/auto_layer.h"

namespace {

void PlaceSplat(eng::Vec3 position) {
    const SCR_EnemySpawner* spawner = SCR_EnemySpawner::Instance();
    if (!spawner || !spawner->PFB_BLOOD) return;
    SCR_Pool::GetFreeObject(*spawner->PFB_BLOOD)->GetTransform().SetPosition(position);
}

}  // namespace

// Read from the squad list on each call, so a pointer kept across a death may name a survivor who
// no longer leads.
SCR_Player* SCR_Player::Instance() {
    const SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance();
    return squad && !squad->players.empty() ? squad->players.front() : nullptr;
}

float SCR_Player::Direction() const {
    const float angle = TavrinHelp::Helper::AngleFromToBy0D({0, 0}, {speedX, speedZ});
    return TavrinHelp::Helper::NormalizeAngle(angle);
}

eng::GameObject* SCR_Player::Visual() const {
    const SCR_CharacterAnimation* anim = characterAnimation.Get();
    return anim ? anim->GetGameObject() : nullptr;
}

void SCR_Player::Play() {
    characterAnimation = SCR_CharacterShop::currentCharacterAnim();
    // The reverse of UpdateTransformOfAnimation: a figure at z 5 puts the survivor at z 4.14, so
    // the figure doesn't jump when the next Update places it.
    if (const eng::GameObject* visual = Visual())
        GetTransform().SetPosition(visual->GetTransform().Position() -
                                   eng::Vec3(0, 0, OFFSET_Y_WITH_ANIM));
    isInvisible = false;
}

void SCR_Player::Reset() {
    if (!GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(true);
    speedX = 0;
    speedZ = 0;
    WasFirstMove = false;
    isInvisible = true;
    // Also replaces DIE, which would otherwise make Damage refuse hits and Update leave the figure
    // where it lay.
    PlayAnim(AnimationState::IDLE);
    // Parked again: back in play, the gun waits for its next fly-in before it aims or fires.
    if (eng::GameObject* g = gun.Get())
        if (SCR_Gun* weapon = g->GetComponent<SCR_Gun>()) weapon->UnUse();
}

void SCR_Player::Move(eng::Vec2 direction) {
    // A direction of (0.6, 0.8) gives speeds 6 and 8. Nothing is normalized here, so a longer
    // vector would walk faster than SPEED.
    speedX = direction.x * SPEED;
    speedZ = direction.y * SPEED;
    WasFirstMove = true;
}

void SCR_Player::Damage(int /*damage*/, eng::GameObject* attacker) {
    // Strays and bodies take no hits, and a second hit in the same frame can't kill twice.
    if (isInvisible || playerState == AnimationState::DIE) return;
    if (SCR_Gameplay::State != GameState::PLAYING) return;
    Die(attacker);
}

void SCR_Player::Die(eng::GameObject* attacker) {
    const AnimationState previous = playerState;
    speedX = 0;
    speedZ = 0;
    // Playing the state again would restart the death frames from the first one.
    if (previous != AnimationState::DIE) PlayAnim(AnimationState::DIE);
    // The squad is told before isInvisible is set and the gun is switched off; its handler sees
    // the speeds already at zero and the state already DIE.
    if (SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance()) squad->Die(this);
    isInvisible = true;
    if (eng::GameObject* g = gun.Get()) g->SetActive(false);
    if (PFB_BLOOD_EFFECT_CENTER)
        SCR_Pool::GetFreeObject(*PFB_BLOOD_EFFECT_CENTER)
            ->GetTransform()
            .SetPosition(GetTransform().Position());
    if (attacker) Slide(attacker);
}

// Only the ground distance counts. With the attacker at x 0, z 0 and the survivor at x 3, z 4, the
// length is 5, the direction (0.6, 0.8) and the destination x 4.2, z 5.6. The splats lie 0.5, 1
// and 1.5 units along that way.
void SCR_Player::Slide(eng::GameObject* attacker) {
    const eng::Vec3 p = GetTransform().Position();
    const eng::Vec3 a = attacker->GetTransform().Position();
    eng::Vec3 dir(p.x - a.x, 0, p.z - a.z);
    const float length = glm::length(dir);
    // An attacker on the very same spot gives no direction; the zero vector then keeps the
    // destination at the survivor instead of dividing by zero.
    dir = length > 0 ? dir / length : eng::Vec3(0);
    const eng::Vec3 dest = p + 2.0f * dir;
    slideTime = 0;
    if (eng::GameObject* visual = Visual())
        eng::Tween::MoveTo(visual, dest)
            .Delay(0.04f)
            .Duration(0.4f)
            .Ease(eng::EaseType::OutSine)
            .OnUpdate(this, &SCR_Player::UpdateSlide);
    PlaceSplat(0.75f * p + 0.25f * dest);
    PlaceSplat(0.5f * (p + dest));
    // Only stored here; UpdateSlide places this splat, so without a figure to tween it never
    // appears.
    bloodDestination = 0.25f * p + 0.75f * dest;
}

void SCR_Player::UpdateSlide() {
    const float dt = eng::Time::DeltaTime();
    // The third splat lands a moment after the body starts to move.
    if (slideTime < 0.05f && slideTime + dt >= 0.05f) PlaceSplat(bloodDestination);
    slideTime += dt;
}

namespace {

bool Targetable(const eng::GameObject& object) {
    const SCR_Enemy* enemy = object.GetComponent<SCR_Enemy>();
    return enemy && enemy->IsTargetable();
}

}  // namespace

// Keeps the best distance so far as the limit, so each accepted enemy narrows the search. An enemy
// that can't be targeted leaves the limit alone: with a range of 10 and enemies at 6 (not
// targetable), 8 and 7, the answer moves from 8 to 7.
eng::GameObject* SCR_Player::GetNearestEnemy(float range) const {
    const eng::Vec2 self = TavrinHelp::Helper::ToXZ(GetTransform().Position());
    eng::GameObject* best = nullptr;
    float limit = range;
    // The distance first: the component look-up is the dear part, and every gun of the squad
    // runs this search over every enemy each frame.
    if (const std::vector<eng::CrowdPlace>* places = CurrentEnemyPlaces()) {
        const eng::CrowdPlace* p = places->data();
        const eng::CrowdPlace* end = p + places->size();
        float cut = eng::SquaredDistanceCut(limit);
        while (p != end) {
            // A tight walk to the next enemy nearer than the best so far; the look-up after it.
            float d = 0;
            p = eng::CrowdPlaces::NextNearer(p, end, self, limit, cut, d);
            if (p == end) break;
            if (Targetable(*p->object)) {
                best = p->object;
                limit = d;
                // The squared cut is derived from the limit and has to follow it, or farther
                // enemies would still pass the quick test.
                cut = eng::SquaredDistanceCut(limit);
            }
            // Steps past the enemy just looked at; an untargetable one would otherwise be found
            // again without end.
            ++p;
        }
        return best;
    }
    // The slower route when there is no list of places. References whose enemy is gone are
    // skipped.
    for (const eng::Ref<eng::GameObject>& ref : SCR_EnemySpawner::Enemies) {
        eng::GameObject* object = ref.Get();
        if (!object) continue;
        const float d =
            glm::distance(self, TavrinHelp::Helper::ToXZ(object->GetTransform().Position()));
        // Equal distances are refused, so the earlier enemy keeps a tie, and the component look-up
        // is reached only by nearer ones.
        if (d >= limit || !Targetable(*object)) continue;
        best = object;
        limit = d;
    }
    return best;
}

void SCR_Player::PlayAnim(AnimationState state) {
    // Recorded even without a figure, because Damage and Update decide by this state.
    playerState = state;
    SCR_CharacterAnimation* anim = characterAnimation.Get();
    if (!anim) return;
    // OnDisable may have hidden the figure, so it is switched on again before playing.
    if (!anim->GetGameObject()->ActiveSelf()) anim->GetGameObject()->SetActive(true);
    anim->Play(state, state == AnimationState::DIE ? 1 : -1);
}

void SCR_Player::UpdateStateAnim(float x, float z) {
    const bool moving =
        std::fabs(x) > MIN_DISTANCE_MOVE_ANIM || std::fabs(z) > MIN_DISTANCE_MOVE_ANIM;
    const AnimationState state = moving ? AnimationState::RUN : AnimationState::IDLE;
    // Only a change calls PlayAnim. Calling it every frame would restart the animation each time
    // and freeze it on its first frame.
    if (state != playerState) PlayAnim(state);
}

void SCR_Player::UpdateTransformOfAnimation() {
    eng::GameObject* visual = Visual();
    if (!visual) return;
    eng::Transform& t = visual->GetTransform();
    t.SetPosition(GetTransform().Position() + eng::Vec3(0, 0, OFFSET_Y_WITH_ANIM));
    // The figure is a separate object, so the mirrored x scale that turns the survivor has to be
    // copied over.
    t.SetLocalScale(GetTransform().LocalScale());
}

void SCR_Player::SpawnFootprint() {
    const eng::Vec3 position = GetTransform().Position();
    const eng::Vec2 d(position.x - lastFootprintPosition.x, position.z - lastFootprintPosition.z);
    // Moved on even when there is no prefab, so the distance starts anew and this isn't called
    // again every frame.
    lastFootprintPosition = position;
    if (!PFB_FOOTPRINT) return;
    // The signed angle from the travel to screen up: right +90, up 0, left -90.
    const float a = std::atan2(d.x, d.y) * TavrinHelp::RAD_TO_DEG;
    eng::GameObject* print = SCR_Pool::GetFreeObject(*PFB_FOOTPRINT);
    eng::Transform& t = print->GetTransform();
    t.SetPosition(position);
    t.SetLocalEulerAngles({90, a, 0});
    if (!print->Children().empty())
        print->Children().front()->GetTransform().SetLocalPosition({FOOTPRINT_OFFSET_X, 0, 0});
    // Alternate feet: the mirrored print sits on the other side of the walking line.
    const bool right = lastFootprintSide == Side::RIGHT;
    t.SetLocalScale({right ? 1.0f : -1.0f, 1, 1});
    lastFootprintSide = right ? Side::LEFT : Side::RIGHT;
}

void SCR_Player::Start() {
    eng::Transform& t = GetTransform();
    const eng::Vec3 p = t.Position();
    t.SetPosition({p.x, SCR_AutoLayer::GetYFromZ(p.z), p.z});
    // Taken after the height is set, so the first print is measured from the starting place and
    // not from the world origin.
    lastFootprintPosition = t.Position();
    lastFootprintSide = Side::RIGHT;
}

void SCR_Player::OnEnable() {
    // Besides resetting the state, this brings back a figure that OnDisable hid.
    PlayAnim(AnimationState::IDLE);
}

void SCR_Player::OnDisable() {
    // The figure doesn't belong to this object, so it would stay on screen if it weren't switched
    // off here.
    if (eng::GameObject* visual = Visual()) visual->SetActive(false);
}

void SCR_Player::StepGun() {
    eng::GameObject* g = gun.Get();
    if (!g || !g->ActiveInHierarchy()) return;
    if (SCR_Gun* weapon = g->GetComponent<SCR_Gun>(); weapon && weapon->IsActiveAndEnabled())
        weapon->AimAndFire();
}

void SCR_Player::Update() {
    // Outside a run the survivor stands, but its gun still aims and fires (after the win).
    if (SCR_Gameplay::State != GameState::PLAYING) {
        StepGun();
        return;
    }
    const float dt = eng::Time::DeltaTime();
    eng::Transform& t = GetTransform();
    eng::Vec3 p = t.Position();
    p.x += speedX * dt;
    p.z += speedZ * dt;
    // Uses the new z; the old one would leave the draw order a frame behind the walk.
    p.y = SCR_AutoLayer::GetYFromZ(p.z);
    t.SetPosition(p);
    if (lookBySelf && !isInvisible) {
        eng::Vec3 scale = t.LocalScale();
        // Zero counts as right, so a survivor standing still or walking straight up or down faces
        // right.
        scale.x = speedX >= 0 ? 1.0f : -1.0f;
        t.SetLocalScale(scale);
    }
    // The gun turns after the survivor has faced its way: a swing behind it turns the survivor
    // round, and the figure placed below shows the facing the frame ends with.
    StepGun();
    // A body stays where its death slide left it instead of snapping back to its feet.
    if (playerState == AnimationState::DIE) return;
    UpdateTransformOfAnimation();
    // Otherwise UpdateStateAnim would replace the celebration with idle or run on the next line.
    if (playerState == AnimationState::CELEB) return;
    if (!isInvisible) UpdateStateAnim(speedX, speedZ);
    const eng::Vec3 step = p - lastFootprintPosition;
    // The limit is 0.75 squared, 0.5625. At 10 units a second that is a print roughly every 0.075
    // seconds, rounded up to a whole frame.
    if (glm::dot(step, step) >= SQR_FOOTPRINT_DISTANCE) SpawnFootprint();
}
