#include "scene/weapon_templates.h"
#include "scene/sprite_build.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/resources/sprite.h"
#include "engine/scene_render/sprite_renderer.h"
#include "game/squad/player.h"
#include "game/weapons/bullet.h"
#include "game/weapons/gun.h"
#include "game/world/auto_fade.h"
#include "game/world/pooled_effect.h"
#include "scene/sound_build.h"
#include "scene/squad_templates.h"

namespace game {
namespace {

// ---- designer values --------------------------------------------------------------------------

// A gun reaches zombies a little beyond the screen's side edges (9 units wide on a phone) but
// not those far above or below, so the squad fires at what the player can see coming.
constexpr float kGunRange = 7.5f;
// About three shots a second per gun: a squad of four keeps a steady stream going.
constexpr float kGunCooldown = 0.3f;
// Fast enough to swing onto a new target in a few frames, slow enough to be seen turning.
constexpr float kGunTurnRate = 540;
// At rest the barrel points slightly down, ahead of the facing.
constexpr float kGunIdleRotation = 345;
// The gun sits at the figure's hands: the figure stands 0.86 up the screen from the
// survivor's feet point and its hands are about half a unit above its feet; a hair nearer the
// camera than the figure so it is drawn over it.
constexpr eng::Vec3 kHandPosition{0.05f, 0.01f, 1.3f};
constexpr eng::Vec3 kMuzzle{0.52f, 0.02f, 0};
constexpr float kFlyInLength = 0.45f;
constexpr eng::Vec3 kFlyInFrom{12, 0, 0};  // off the screen, along the barrel
constexpr float kRecoilLength = 0.12f;
constexpr eng::Vec3 kRecoilKick{-0.12f, 0, 0};
constexpr float kFlashLength = 0.07f;
constexpr float kBulletRadius = 0.15f;
constexpr int kHitFps = 24;
constexpr float kHitLife = 0.15f;  // the spray holds its last frame this long, then fades

constexpr eng::Vec3 kFlat{90, 0, 0};

// Parked off screen, then flies in along the barrel and calls Use as it lands; each shot
// kicks the picture back and flashes the muzzle.
std::shared_ptr<const eng::AnimatorController> GunController() {
    static const auto controller = [] {
        auto flyIn = std::make_shared<eng::Clip>("FlyToPlayer", kFlyInLength);
        flyIn->PositionKeys("Sprite", {{0, kFlyInFrom}, {kFlyInLength, eng::Vec3(0)}})
            .ActiveKeys("Sprite/Flash", {{0, false}})
            .Event(kFlyInLength, eng::AnimEvent::Call<&SCR_Gun::Use>());
        auto recoil = std::make_shared<eng::Clip>("Fire", kRecoilLength);
        recoil->PositionKeys("Sprite", {{0, kRecoilKick}, {kRecoilLength, eng::Vec3(0)}})
            .ActiveKeys("Sprite/Flash", {{0, true}, {kFlashLength, false}})
            .SpriteFrames("Sprite/Flash", Frames("Sprites/Effects/MuzzleFlash"), 3 / kFlashLength)
            .Event(0, SoundEvent(Sfx::GUNSHOT));
        auto c = std::make_shared<eng::AnimatorController>();
        c->AddTrigger(SCR_Gun::ANIMATION_FIRE)
            .AddTrigger(SCR_Gun::ANIMATION_FLY_TO_PLAYER)
            .AddState("Parked", nullptr)
            .AddState("FlyIn", flyIn)
            .AddState("Ready", nullptr)
            .AddState("Recoil", recoil)
            .AddTransition("Parked", "FlyIn",
                           {eng::Condition::Trigger(SCR_Gun::ANIMATION_FLY_TO_PLAYER)})
            .AddTransition("FlyIn", "Ready", {}, {.hasExitTime = true})
            .AddTransition("Ready", "Recoil", {eng::Condition::Trigger(SCR_Gun::ANIMATION_FIRE)})
            .AddTransition("Recoil", "Recoil", {eng::Condition::Trigger(SCR_Gun::ANIMATION_FIRE)})
            .AddTransition("Recoil", "Ready", {}, {.hasExitTime = true});
        return c;
    }();
    return controller;
}

std::shared_ptr<const eng::AnimatorController> HitController() {
    static const auto controller = [] {
        const std::vector<const eng::Sprite*> frames = Frames("Sprites/Effects/BloodStream");
        auto spray = std::make_shared<eng::Clip>(
            "Spray", static_cast<float>(frames.size()) / static_cast<float>(kHitFps));
        spray->SpriteFrames("", frames, kHitFps);
        auto c = std::make_shared<eng::AnimatorController>();
        c->AddState("Spray", spray);
        return c;
    }();
    return controller;
}

}  // namespace

const eng::Prefab& BulletTemplate() {
    static const eng::Prefab prefab{
        "Bullet", [](eng::GameObject& root) {
            root.SetTag("Bullet");
            root.SetLayer(kBulletLayer);
            root.GetTransform().SetLocalEulerAngles(kFlat);
            // The picture flies along +x; the bullet turns its +x against the flight.
            static const eng::Sprite* const look = eng::LoadSprite("Sprites/Weapons/Bullet");
            AddSprite(root, look, kLayerCharacter)->SetFlipX(true);
            root.AddComponent<eng::SphereCollider>()->radius = kBulletRadius;
            root.AddComponent<SCR_Bullet>()->PFB_BLOOD_EFFECT = &BulletHitTemplate();
        }};
    return prefab;
}

const eng::Prefab& BulletHitTemplate() {
    static const eng::Prefab prefab{
        "BulletHit", [](eng::GameObject& root) {
            root.GetTransform().SetLocalEulerAngles(kFlat);
            // Pooled: each hit takes a spray put back as new; its fade hands it back.
            root.AddComponent<SCR_PooledEffect>();
            AddSprite(root, nullptr, kLayerSpray);
            root.AddComponent<eng::Animator>(HitController());
            AddSound(root, Sfx::BULLET_HIT, true);
            auto* fade = root.AddComponent<SCR_AutoFade>();
            // Read once, not at every copy the pool makes: listing the folder is a directory
            // scan.
            static const float life =
                static_cast<float>(Frames("Sprites/Effects/BloodStream").size()) /
                    static_cast<float>(kHitFps) +
                kHitLife;
            fade->delay = life;
            fade->completeAction = AutoFadeCompleteAction::DEACTIVATE;
        }};
    return prefab;
}

void AddGun(eng::GameObject& survivor, SCR_Player& player) {
    // The hand lies flat, so the gun's turn about its own z axis turns it on the ground.
    eng::GameObject* hand = survivor.CreateChild("Hand");
    hand->GetTransform().SetLocalPosition(kHandPosition);
    hand->GetTransform().SetLocalEulerAngles(kFlat);

    eng::GameObject* gunObject = hand->CreateChild("Gun");
    gunObject->GetTransform().SetLocalEulerAngles({0, 0, kGunIdleRotation});
    eng::GameObject* picture = gunObject->CreateChild("Sprite");
    AddSprite(*picture, eng::LoadSprite("Sprites/Weapons/Rifle"), kLayerCharacter);
    eng::GameObject* flash = picture->CreateChild("Flash");
    flash->GetTransform().SetLocalPosition(kMuzzle);
    AddSprite(*flash, nullptr, kLayerCharacter)->SetBlend(eng::BlendMode::Additive);
    flash->SetActive(false);
    eng::GameObject* muzzle = gunObject->CreateChild("ShootPoint");
    muzzle->GetTransform().SetLocalPosition(kMuzzle);

    auto* gun = gunObject->AddComponent<SCR_Gun>();
    gunObject->AddComponent<eng::Animator>(GunController());
    AddSound(*gunObject, Sfx::GUNSHOT);
    gun->owner = &survivor;
    gun->rangeAttack = kGunRange;
    gun->cooldown = kGunCooldown;
    gun->speedRotation = kGunTurnRate;
    gun->idleRotation = kGunIdleRotation;
    gun->bulletPfb = &BulletTemplate();
    gun->shootPoint = muzzle;
    player.gun = gunObject;
}

}  // namespace game
