#include "scene/squad_templates.h"
#include "scene/sprite_build.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/sprite.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/time/time.h"
#include "game/enemies/enemy_spawner.h"
#include "game/squad/cartouch.h"
#include "game/squad/character_animation.h"
#include "game/squad/footprint.h"
#include "game/squad/join_cue.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/squad/rescue.h"
#include "game/world/auto_fade.h"
#include "game/world/blood.h"
#include "game/world/pooled_effect.h"
#include "scene/sound_build.h"
#include "scene/weapon_templates.h"

namespace game {
namespace {

// ---- designer values --------------------------------------------------------------------------

// Strays appear 1.5 to 3 units beyond the screen's edge, every 6 to 10 seconds without one.
constexpr float kDistanceSpawnMin = 1.5f;
constexpr float kDistanceSpawnMax = 3.0f;
constexpr float kIntervalSpawnMin = 6.0f;
constexpr float kIntervalSpawnMax = 10.0f;
// The arrow shows once the stray is less than half a unit inside the edge, and sits a unit in.
constexpr float kArrowTargetMargin = 0.5f;
constexpr float kArrowIconMargin = 1.0f;
// The help box calls out when the leader is 4 units away, and goes 2.5 s after it opened.
constexpr float kHelpBoxDistanceOpen = 4.0f;
constexpr float kHelpBoxOpenLife = 2.5f;
// A survivor's body is a 0.4-unit ball at its feet; its detection volume reaches 0.6 around
// it, so a squad member picks up a stray when their feet are a unit apart.
constexpr float kBodyRadius = 0.4f;
constexpr float kDetectionRadius = 0.6f;
// The survivors' frames: an 8-frame run cycle at 14 fps is one stride in about 0.6 s.
constexpr int kSkinFps = 14;
constexpr int kBloodBurstFps = 24;
constexpr float kSplatLife = 4.0f;

// ---- small effects ----------------------------------------------------------------------------

// Plays its frames once from each activation, then hands its pooled object back.
class OneShotFrames : public eng::Component {
  public:
    std::vector<const eng::Sprite*> frames;
    int fps = kBloodBurstFps;

    void OnEnable() { age_ = 0; }
    void Update() {
        age_ += eng::Time::DeltaTime();
        const auto index = static_cast<size_t>(age_ * static_cast<float>(fps));
        if (index >= frames.size()) {
            if (auto* pooled = GetComponent<SCR_PooledEffect>()) pooled->Release();
            return;
        }
        if (auto* renderer = GetComponent<eng::SpriteRenderer>())
            renderer->SetSprite(frames[index]);
    }

  private:
    float age_ = 0;
};

// Sprites lie flat on the ground, their top up the screen.
constexpr eng::Vec3 kFlat{90, 0, 0};

std::shared_ptr<const eng::AnimatorController> HelpBoxController() {
    static const auto controller = [] {
        auto open = std::make_shared<eng::Clip>("Open", kHelpBoxOpenLife);
        open->SpriteKeys("", {{0, eng::LoadSprite("Sprites/Markers/HelpBox_Open")}})
            .ActiveKeys("", {{0, true}, {kHelpBoxOpenLife, false}});
        auto c = std::make_shared<eng::AnimatorController>();
        c->AddTrigger("Open")
            .AddState("Closed", nullptr)
            .AddState("Opened", open)
            .AddTransition("Closed", "Opened", {eng::Condition::Trigger("Open")});
        return c;
    }();
    return controller;
}

}  // namespace

// ---- templates --------------------------------------------------------------------------------

const eng::Prefab& SurvivorTemplate() {
    static const eng::Prefab prefab{
        "Survivor", [](eng::GameObject& root) {
            root.SetTag("Player");
            auto* player = root.AddComponent<SCR_Player>();
            player->PFB_FOOTPRINT = &FootprintTemplate();
            player->PFB_CARTOUCH = &CartouchTemplate();
            player->PFB_BLOOD_EFFECT_CENTER = &SurvivorBurstTemplate();
            root.AddComponent<eng::SphereCollider>()->radius = kBodyRadius;
            // One body: the detection volume never meets its own survivor.
            root.AddComponent<eng::Rigidbody>()->isKinematic = true;
            eng::GameObject* detection = root.CreateChild("Detection");
            detection->AddComponent<eng::SphereCollider>()->radius = kDetectionRadius;
            detection->AddComponent<SCR_PlayerDetectionTeamate>();
            AddGun(root, *player);
            AddSound(root, Sfx::STRAY_JOINS);
            root.AddComponent<SCR_JoinCue>();
        }};
    return prefab;
}

const eng::Prefab& SkinTemplate() {
    static const eng::Prefab prefab{"Skin", [](eng::GameObject& root) {
                                        root.GetTransform().SetLocalEulerAngles(kFlat);
                                        auto* anim = root.AddComponent<SCR_CharacterAnimation>();
                                        anim->spriteRenderer =
                                            AddSprite(root, nullptr, kLayerCharacter);
                                        anim->characterName = "Default";
                                        anim->fps = kSkinFps;
                                    }};
    return prefab;
}

const eng::Prefab& FindingArrowTemplate() {
    static const eng::Prefab prefab{
        "FindingArrow", [](eng::GameObject& root) {
            root.GetTransform().SetLocalEulerAngles(kFlat);
            auto* arrow = root.AddComponent<SCR_FindingArrow>();
            eng::GameObject* picture = root.CreateChild("Sprite");
            AddSprite(*picture, eng::LoadSprite("Sprites/Markers/FindingArrow"), kLayerMarker);
            arrow->sprite = picture;
            arrow->targetMargin = kArrowTargetMargin;
            arrow->iconMargin = kArrowIconMargin;
        }};
    return prefab;
}

const eng::Prefab& HelpBoxTemplate() {
    static const eng::Prefab prefab{
        "HelpBox", [](eng::GameObject& root) {
            root.GetTransform().SetLocalEulerAngles(kFlat);
            AddSprite(root, eng::LoadSprite("Sprites/Markers/HelpBox_Closed"), kLayerCharacter);
            root.AddComponent<eng::Animator>(HelpBoxController());
            root.AddComponent<SCR_HelpBox>()->distanceOpen = kHelpBoxDistanceOpen;
        }};
    return prefab;
}

const eng::Prefab& FootprintTemplate() {
    static const eng::Prefab prefab{"Footprint", [](eng::GameObject& root) {
                                        root.AddComponent<SCR_Footprint>();
                                        eng::GameObject* print = root.CreateChild("Print");
                                        // The painted toe points along +x; turned a quarter so it
                                        // points along the walk.
                                        print->GetTransform().SetLocalEulerAngles({0, 0, 90});
                                        static const eng::Sprite* const look =
                                            eng::LoadSprite("Sprites/Field/Footprint");
                                        AddSprite(*print, look, kLayerGround);
                                    }};
    return prefab;
}

const eng::Prefab& CartouchTemplate() {
    static const eng::Prefab prefab{
        "Cartouch", [](eng::GameObject& root) {
            root.GetTransform().SetLocalEulerAngles(kFlat);
            AddSprite(root, nullptr, kLayerBodyPart);
            root.AddComponent<eng::Rigidbody>();
            static const std::vector<const eng::Sprite*> looks = Sprites(
                {"Sprites/Weapons/Shell_0", "Sprites/Weapons/Shell_1", "Sprites/Weapons/Shell_2"});
            root.AddComponent<SCR_Cartouch>()->sprites = looks;
        }};
    return prefab;
}

namespace {

void BuildBloodBurst(eng::GameObject& root) {
    root.GetTransform().SetLocalEulerAngles(kFlat);
    root.AddComponent<SCR_PooledEffect>();
    AddSprite(root, nullptr, kLayerSpray);
    // Listed once, not at every copy the pool makes.
    static const std::vector<const eng::Sprite*> frames = Frames("Sprites/Effects/BloodBurst");
    root.AddComponent<OneShotFrames>()->frames = frames;
}

}  // namespace

const eng::Prefab& BloodBurstTemplate() {
    // Pooled: every death takes a burst put back as new.
    static const eng::Prefab prefab{"BloodBurst", BuildBloodBurst};
    return prefab;
}

const eng::Prefab& SurvivorBurstTemplate() {
    // The same burst, with the cry of a survivor going down (and the phone's buzz).
    static const eng::Prefab prefab{"SurvivorBurst", [](eng::GameObject& root) {
                                        BuildBloodBurst(root);
                                        AddSound(root, Sfx::SURVIVOR_DIES, true);
                                    }};
    return prefab;
}

const eng::Prefab& BloodSplatTemplate() {
    static const eng::Prefab prefab{
        "BloodSplat", [](eng::GameObject& root) {
            root.GetTransform().SetLocalEulerAngles(kFlat);
            AddSprite(root, nullptr, kLayerGround);
            auto* blood = root.AddComponent<SCR_Blood>();
            static const std::vector<const eng::Sprite*> looks = Sprites(
                {"Sprites/Blood/Splat_0", "Sprites/Blood/Splat_1", "Sprites/Blood/Splat_2",
                 "Sprites/Blood/Splat_3", "Sprites/Blood/Splat_4", "Sprites/Blood/Splat_5"});
            blood->sprites = looks;
            // Pooled: every use is a new splat that soaks away after a while.
            blood->renewOnReuse = true;
            auto* fade = root.AddComponent<SCR_AutoFade>();
            fade->delay = kSplatLife;
            fade->completeAction = AutoFadeCompleteAction::DEACTIVATE;
        }};
    return prefab;
}

void SetUpSquad(SCR_PlayerSubSpawner& squad) {
    squad.playerTemplate = &SurvivorTemplate();
    squad.skinTemplate = &SkinTemplate();
    squad.findArrowTemplate = &FindingArrowTemplate();
    squad.helpBoxTemplate = &HelpBoxTemplate();
    squad.distanceSpawn = {kDistanceSpawnMin, kDistanceSpawnMax};
    squad.intervalSpawn = {kIntervalSpawnMin, kIntervalSpawnMax};
}

void SetUpEnemySpawnerBlood(SCR_EnemySpawner& spawner) {
    spawner.PFB_BLOOD = &BloodSplatTemplate();
}

}  // namespace game
