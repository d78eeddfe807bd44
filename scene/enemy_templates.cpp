#include "scene/enemy_templates.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/sprite.h"
#include "engine/scene_render/sprite_renderer.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/enemy_variants.h"
#include "game/enemies/health_bar.h"
#include "game/ui/progress_bar.h"
#include "game/ui/ui_play.h"
#include "game/world/auto_fade.h"
#include "game/world/auto_layer.h"
#include "game/world/pooled_effect.h"
#include "scene/scene_values.h"
#include "scene/sound_build.h"
#include "scene/squad_templates.h"
#include "scene/ui_build.h"

namespace game {
namespace {

using Sprites = std::vector<const eng::Sprite*>;

// ---- designer values --------------------------------------------------------------------------

// Frame rates: a shamble of 8 frames in 0.8 s, a gallop of 8 in 0.5 s, a waddle of 6 in 0.5 s.
constexpr float kZombieWalkFps = 10;
constexpr float kZombieIdleFps = 6;
constexpr float kDogRunFps = 16;
constexpr float kDuckWalkFps = 12;
constexpr float kDuckFlyFps = 18;
constexpr float kCloseFps = 12;
constexpr float kDieFps = 12;
constexpr float kBurstFps = 14;
constexpr float kStreamFps = 16;
// A body lies a second and a half before it fades out in 0.2 s and goes back to the pool.
constexpr float kBodyFadeDelay = 1.5f;
// Thrown parts slow down hard (drag 10 per second: 2 to 4 units of flight) and fade after 1 s.
constexpr float kBodyPartDrag = 10;
constexpr float kBodyPartFadeDelay = 1.0f;
// Hit volumes: upright cylinders (tall capsules) around the body above the feet, so the hit does
// not depend on the drawing height.
constexpr float kVolumeHeight = 8;
struct Volume {
    float radius;
    float up;  // centre above the feet, along the screen's up
};
constexpr Volume kZombieVolume{0.42f, 0.5f};
constexpr Volume kBombVolume{0.45f, 0.5f};
constexpr Volume kDogVolume{0.45f, 0.4f};
constexpr Volume kDuckVolume{0.35f, 0.35f};
// How many of a kind one spawn tick places around one point: normal zombies in threes to sixes,
// ducks in flocks of eight to sixteen; bomb and dog zombies come alone.
constexpr SCR_EnemySpawner::GroupSize kZombieGroup{3, 6};
constexpr SCR_EnemySpawner::GroupSize kDuckGroup{8, 16};
// The dog's bar is the frame's size; the fill sits 5 units inside it.
constexpr eng::Vec2 kHealthBarSize{150, 28};
constexpr float kHealthFillInset = 5;
// The level bar sits under the level label: 820 wide, the fill 12 inside the frame.
constexpr eng::Vec2 kProgressBarSize{820, 84};
constexpr float kProgressBarTop = -165;
constexpr float kProgressFillInset = 12;
constexpr float kProgressLabelSize = 64;

// ---- small components -------------------------------------------------------------------------

// Draws its object by the field's depth rule: lower on the screen is nearer the camera.
class GroundDepth : public eng::Component {
  public:
    void LateUpdate() {
        eng::Transform& t = GetGameObject()->GetTransform();
        eng::Vec3 p = t.Position();
        p.y = SCR_AutoLayer::GetYFromZ(p.z);
        t.SetPosition(p);
    }
};

Sprites Frames(const std::string& folder) {
    return eng::LoadAllSprites(folder).value_or(Sprites{});
}

// Looked up once per kind, when its template first builds a copy, not at every copy.
Sprites Parts(const std::vector<std::string>& names) {
    Sprites out;
    for (const std::string& name : names)
        if (const eng::Sprite* s = eng::LoadSprite("Sprites/BodyParts/" + name)) out.push_back(s);
    return out;
}

std::shared_ptr<eng::Clip> Loop(const char* name, const Sprites& frames, float fps) {
    const float length = frames.empty() ? 1 : static_cast<float>(frames.size()) / fps;
    auto clip = std::make_shared<eng::Clip>(name, length, true);
    clip->SpriteFrames("", frames, fps);
    return clip;
}

std::shared_ptr<eng::Clip> Once(const char* name, const Sprites& frames, float fps) {
    const float length = frames.empty() ? 1 : static_cast<float>(frames.size()) / fps;
    auto clip = std::make_shared<eng::Clip>(name, length, false);
    clip->SpriteFrames("", frames, fps);
    return clip;
}

// The first frame held: a creature without idle art stands still on it.
std::shared_ptr<eng::Clip> Still(const char* name, const Sprites& frames) {
    auto clip = std::make_shared<eng::Clip>(name, 1, true);
    if (!frames.empty()) clip->SpriteKeys("", {{0, frames.front()}});
    return clip;
}

// A clip that sounds `effect` as it starts (and at each loop, for a looping one).
std::shared_ptr<eng::Clip> Sounding(std::shared_ptr<eng::Clip> clip, Sfx effect) {
    clip->Event(0, SoundEvent(effect));
    return clip;
}

// Every kind: "Walk" and "Idle" triggers, the "Die" number (1 or 2 picks the fall), and the
// "Close" and "Fly" flags the kinds use. Walking and standing swap on their triggers (a trigger
// for the state already shown restarts it, so none is left over); the fall wins from anywhere.
std::shared_ptr<eng::AnimatorController> BaseController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddTrigger("Walk").AddTrigger("Idle").AddInt("Die").AddBool("Close").AddBool("Fly");
    return c;
}

void WalkIdleSwaps(eng::AnimatorController& c, const std::vector<const char*>& moving) {
    for (const char* state : moving) {
        c.AddTransition(state, "Idle", {eng::Condition::Trigger("Idle")});
        c.AddTransition(state, state, {eng::Condition::Trigger("Walk")});
    }
    c.AddTransition("Idle", "Idle", {eng::Condition::Trigger("Idle")});
    c.AddTransition("Idle", moving.front(), {eng::Condition::Trigger("Walk")});
}

std::shared_ptr<const eng::AnimatorController> ZombieController() {
    static const auto controller = [] {
        const std::string root = "Sprites/Enemies/Zombie/";
        auto c = BaseController();
        c->AddState("Walk", Loop("Walk", Frames(root + "Walk"), kZombieWalkFps))
            .AddState("Idle", Loop("Idle", Frames(root + "Idle"), kZombieIdleFps))
            .AddState("Die1",
                      Sounding(Once("Die1", Frames(root + "Die"), kDieFps), Sfx::ENEMY_DEATH))
            .AddState("Die2",
                      Sounding(Once("Die2", Frames(root + "Die2"), kDieFps), Sfx::ENEMY_DEATH))
            .AddAnyStateTransition("Die1", {eng::Condition::IntEquals("Die", 1)})
            .AddAnyStateTransition("Die2", {eng::Condition::IntEquals("Die", 2)});
        WalkIdleSwaps(*c, {"Walk"});
        return c;
    }();
    return controller;
}

// The bomb zombie stands; "Close" lights its fuse, and its death is the burst.
std::shared_ptr<const eng::AnimatorController> BombController() {
    static const auto controller = [] {
        const std::string root = "Sprites/Enemies/Bomb/";
        auto c = BaseController();
        c->AddState("Stand", Loop("Stand", Frames(root + "Stand"), kZombieIdleFps))
            .AddState("Arming", Loop("Arming", Frames(root + "Arming"), kCloseFps))
            .AddState("Burst",
                      Sounding(Once("Burst", Frames(root + "Burst"), kBurstFps), Sfx::BOMB_BLAST))
            .AddAnyStateTransition("Burst", {eng::Condition::IntGreater("Die", 0)})
            .AddTransition("Stand", "Arming", {eng::Condition::Bool("Close", true)});
        return c;
    }();
    return controller;
}

// The dog gallops, lunges barking with open jaws while "Close", and stands on its first stride.
std::shared_ptr<const eng::AnimatorController> DogController() {
    static const auto controller = [] {
        const std::string root = "Sprites/Enemies/Dog/";
        const Sprites run = Frames(root + "Run");
        auto c = BaseController();
        c->AddState("Run", Loop("Run", run, kDogRunFps))
            .AddState("Close",
                      Sounding(Loop("Close", Frames(root + "Close"), kCloseFps), Sfx::DOG_BARK))
            .AddState("Idle", Still("Idle", run))
            .AddState("Die", Sounding(Once("Die", Frames(root + "Die"), kDieFps), Sfx::ENEMY_DEATH))
            .AddAnyStateTransition("Die", {eng::Condition::IntGreater("Die", 0)})
            .AddTransition("Run", "Close", {eng::Condition::Bool("Close", true)})
            .AddTransition("Close", "Run", {eng::Condition::Bool("Close", false)});
        WalkIdleSwaps(*c, {"Run", "Close"});
        return c;
    }();
    return controller;
}

// The duck waddles, hops quacking while "Close" and beats its wings while "Fly".
std::shared_ptr<const eng::AnimatorController> DuckController() {
    static const auto controller = [] {
        const std::string root = "Sprites/Enemies/Duck/";
        const Sprites walk = Frames(root + "Walk");
        auto c = BaseController();
        c->AddState("Walk", Loop("Walk", walk, kDuckWalkFps))
            .AddState("Close",
                      Sounding(Loop("Close", Frames(root + "Close"), kCloseFps), Sfx::DUCK))
            .AddState("Fly", Sounding(Loop("Fly", Frames(root + "Fly"), kDuckFlyFps), Sfx::DUCK))
            .AddState("Idle", Still("Idle", walk))
            .AddState("Die", Sounding(Once("Die", Frames(root + "Die"), kDieFps), Sfx::ENEMY_DEATH))
            .AddAnyStateTransition("Die", {eng::Condition::IntGreater("Die", 0)})
            .AddTransition("Walk", "Fly", {eng::Condition::Bool("Fly", true)})
            .AddTransition("Walk", "Close", {eng::Condition::Bool("Close", true)})
            .AddTransition("Close", "Walk", {eng::Condition::Bool("Close", false)})
            .AddTransition("Fly", "Walk", {eng::Condition::Bool("Fly", false)});
        WalkIdleSwaps(*c, {"Walk", "Close", "Fly"});
        return c;
    }();
    return controller;
}

// An enemy's root with its visual child: sprite, animator, hit volume, the death fade that
// switches the whole enemy off, the contact relay, and the sounds its animations play.
template <class Kind>
Kind* BuildEnemy(eng::GameObject& root, std::shared_ptr<const eng::AnimatorController> controller,
                 Volume volume, const Sprites& parts, std::initializer_list<Sfx> sounds) {
    eng::GameObject* visual = root.CreateChild("Visual");
    visual->SetTag("Enemy");
    visual->SetLayer(kEnemyPhysicsLayer);
    visual->GetTransform().SetLocalEulerAngles(values::kFlat);
    auto* renderer = visual->AddComponent<eng::SpriteRenderer>();
    renderer->SetSortingLayerName(kLayerCharacter);
    visual->AddComponent<eng::Animator>(std::move(controller));
    // The visual lies flat: its local y is the screen's up and its local z the height.
    auto* hit = visual->AddComponent<eng::CapsuleCollider>();
    hit->radius = volume.radius;
    hit->height = kVolumeHeight;
    hit->direction = 2;
    hit->center = {0, volume.up, 0};
    auto* fade = visual->AddComponent<SCR_AutoFade>();
    fade->delay = kBodyFadeDelay;
    fade->completeAction = AutoFadeCompleteAction::DEACTIVATE_PARENT;
    fade->SetEnabled(false);
    visual->AddComponent<SCR_EnemyEvents>();
    visual->AddComponent<GroundDepth>();
    for (Sfx sound : sounds)
        AddSound(*visual, sound);
    auto* enemy = root.AddComponent<Kind>();
    enemy->parts = parts;
    return enemy;
}

}  // namespace

// ---- templates --------------------------------------------------------------------------------

const eng::Prefab& ZombieTemplate() {
    static const eng::Prefab prefab{
        "Zombie", [](eng::GameObject& root) {
            static const Sprites parts =
                Parts({"Zombie_Head", "Zombie_Arm", "Zombie_Arm", "Zombie_Leg", "Zombie_Torso"});
            BuildEnemy<SCR_Enemy>(root, ZombieController(), kZombieVolume, parts,
                                  {Sfx::ENEMY_DEATH});
        }};
    return prefab;
}

const eng::Prefab& BombZombieTemplate() {
    static const eng::Prefab prefab{
        "BombZombie", [](eng::GameObject& root) {
            static const Sprites parts =
                Parts({"Bomb_Head", "Bomb_Arm", "Bomb_Arm", "Bomb_Leg", "Bomb_Torso"});
            auto* bomb = BuildEnemy<SCR_ZombieIdle>(root, BombController(), kBombVolume, parts,
                                                    {Sfx::BOMB_BLAST});
            bomb->PFB_BLOOD_EFFECT_CENTER = &BloodBurstTemplate();
            bomb->PFB_BLOOD_EFFECT_STREAM = &BloodStreamTemplate();
        }};
    return prefab;
}

const eng::Prefab& DogZombieTemplate() {
    static const eng::Prefab prefab{
        "DogZombie", [](eng::GameObject& root) {
            static const Sprites parts =
                Parts({"Dog_Head", "Dog_Torso", "Dog_Leg", "Dog_Leg", "Dog_Tail"});
            BuildEnemy<SCR_ZombieRun>(root, DogController(), kDogVolume, parts,
                                      {Sfx::DOG_BARK, Sfx::ENEMY_DEATH})
                ->PFB_HEALTH_BAR = &HealthBarTemplate();
        }};
    return prefab;
}

const eng::Prefab& DuckTemplate() {
    static const eng::Prefab prefab{
        "Duck", [](eng::GameObject& root) {
            static const Sprites parts = Parts({"Duck_Head", "Duck_Wing", "Duck_Leg", "Duck_Body"});
            BuildEnemy<SCR_Duck>(root, DuckController(), kDuckVolume, parts,
                                 {Sfx::DUCK, Sfx::ENEMY_DEATH});
        }};
    return prefab;
}

const eng::Prefab& BodyPartTemplate() {
    // Pooled: every death takes parts put back as new; the fade hands each back.
    static const eng::Prefab prefab{"BodyPart", [](eng::GameObject& root) {
                                        root.GetTransform().SetLocalEulerAngles(values::kFlat);
                                        root.AddComponent<SCR_PooledEffect>();
                                        auto* renderer = root.AddComponent<eng::SpriteRenderer>();
                                        renderer->SetSortingLayerName(kLayerBodyPart);
                                        root.AddComponent<eng::Rigidbody>()->drag = kBodyPartDrag;
                                        auto* fade = root.AddComponent<SCR_AutoFade>();
                                        fade->delay = kBodyPartFadeDelay;
                                        fade->completeAction = AutoFadeCompleteAction::DEACTIVATE;
                                    }};
    return prefab;
}

// The spray of a bomb's burst: its frames once, then it hands its pooled object back.
const eng::Prefab& BloodStreamTemplate() {
    static const eng::Prefab prefab{
        "BloodStream", [](eng::GameObject& root) {
            static const auto controller = [] {
                auto spray = Once("Stream", Frames("Sprites/Effects/BloodStream"), kStreamFps);
                spray->Event(spray->length, [](eng::GameObject& o) {
                    if (auto* pooled = o.GetComponent<SCR_PooledEffect>()) pooled->Release();
                });
                auto c = std::make_shared<eng::AnimatorController>();
                c->AddState("Stream", spray);
                return std::shared_ptr<const eng::AnimatorController>(c);
            }();
            root.GetTransform().SetLocalEulerAngles(values::kFlat);
            root.AddComponent<SCR_PooledEffect>();
            root.AddComponent<eng::SpriteRenderer>()->SetSortingLayerName(kLayerSpray);
            root.AddComponent<eng::Animator>(controller);
        }};
    return prefab;
}

const eng::Prefab& HealthBarTemplate() {
    static const eng::Prefab prefab{
        "HealthBar", [](eng::GameObject& root) {
            auto* rect = root.AddComponent<eng::ui::RectTransform>();
            rect->Place({0.5f, 0.5f}, {0, 0}, kHealthBarSize);
            ui_build::AddImage(&root, "Sprites/UI/Bars/Health_Frame")->raycastTarget = false;
            eng::GameObject* fill = ui_build::Fill(&root, "Foreground", kHealthFillInset);
            ui_build::AddImage(fill, "Sprites/UI/Bars/Health_Fill")->raycastTarget = false;
            root.AddComponent<SCR_HealthBar>();
        }};
    return prefab;
}

// ---- the spawner and the bar ------------------------------------------------------------------

void SetUpEnemySpawner(SCR_EnemySpawner& spawner) {
    SetUpEnemySpawnerBlood(spawner);
    spawner.PFB_ZOMBIE = &ZombieTemplate();
    spawner.PFB_ZOMBIE_IDLE = &BombZombieTemplate();
    spawner.PFB_ZOMBIE_RUN = &DogZombieTemplate();
    spawner.PFB_DUCK = &DuckTemplate();
    spawner.groupSizes = {{EnemyType::ZOMBIE, kZombieGroup}, {EnemyType::DUCK, kDuckGroup}};
    spawner.PFB_BODY_PART = &BodyPartTemplate();
}

void SetUpEnemyPhysics(eng::World& world) {
    world.System<eng::PhysicsWorld>().SetLayerCollision(kEnemyPhysicsLayer, kEnemyPhysicsLayer,
                                                        false);
}

SCR_ProgressBar* BuildProgressBar(SCR_UIPlay& play) {
    eng::GameObject* screen = play.GetGameObject();
    eng::GameObject* parent = screen->Find("SafeArea");
    if (!parent) parent = screen;
    eng::GameObject* object =
        ui_build::Rect(parent, "ProgressBar", {0.5f, 1}, {0, kProgressBarTop}, kProgressBarSize);
    ui_build::AddImage(object, "Sprites/UI/Bars/Progress_Frame")->raycastTarget = false;
    eng::GameObject* fill = ui_build::Fill(object, "Fill", kProgressFillInset);
    eng::ui::Image* fillImage = ui_build::AddImage(fill, "Sprites/UI/Bars/Progress_Fill");
    fillImage->raycastTarget = false;
    fillImage->fillAmount = 0;
    eng::GameObject* label = ui_build::Fill(object, "Target");
    eng::ui::Text* text = ui_build::AddText(label, "0/0", kProgressLabelSize);
    text->raycastTarget = false;
    // Light letters with a dark rim read on the yellow fill and on the empty bar alike.
    text->outlineColor = values::kRimColor;
    text->outlineWidth = values::kRimWidth;
    auto* bar = object->AddComponent<SCR_ProgressBar>();
    bar->UI_contentBar = fillImage;
    bar->presentTarget = text;
    return bar;
}

}  // namespace game
