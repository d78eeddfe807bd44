#include "game/world/coin_spawner.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/statics/statics.h"
#include "engine/time/time.h"
#include "game/core/define.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "game/world/auto_layer.h"

namespace {

eng::Vec3 OnTheField(eng::Vec3 ground) {
    return {ground.x, SCR_AutoLayer::GetYFromZ(ground.z), ground.z};
}

// The run's coins and the stored balance; a scene without a play screen stores them directly.
void AddToRun(int value) {
    if (SCR_UIPlay* play = SCR_UIDirector::PlayState()) {
        play->AddCoin(value);
        return;
    }
    if (const auto inventory = SCR_Modules::GetModule<SCR_Inventory>())
        inventory->ChangeCoin(value);
}

}  // namespace

// ---- SCR_Coin ----------------------------------------------------------------------------------

void SCR_Coin::Awake() {
    templateValue_ = value;
}

void SCR_Coin::OnTriggerEnter(eng::Collider& other) {
    if (other.GetGameObject()->CompareTag(Define::PLAYER_TAG)) ReceiveCoin();
}

void SCR_Coin::ReceiveCoin() {
    AddToRun(value);
    eng::GameObject* self = GetGameObject();
    self->SetActive(false);
    if (PFB_COLLECT_COIN_EFFECT)
        SCR_Pool::GetFreeObject(*PFB_COLLECT_COIN_EFFECT)
            ->GetTransform()
            .SetPosition(self->GetTransform().Position());
}

// ---- SCR_CoinSpawner ---------------------------------------------------------------------------

void SCR_CoinSpawner::Update() {
    if (SCR_Gameplay::State != GameState::PLAYING) return;
    if (eng::Time::Now() < nextTime) return;
    SpawnCoin();
    nextTime = static_cast<float>(eng::Time::Now()) + inverval;
}

void SCR_CoinSpawner::SpawnCoin() {
    const SCR_Gameplay* flow = SCR_Gameplay::instance.Get();
    if (!coinTemplate || !flow) return;
    eng::GameObject* object = SCR_Pool::GetFreeObject(*coinTemplate);
    const float angle = flow->GetRandomAngleForwardPlayer(wrongNumber);
    object->GetTransform().SetPosition(
        OnTheField(flow->GetRandomlyPositionAroundPlayer(SPAWN_MARGIN, angle)));
    // A reused copy may have served as a kill coin: a timed coin is worth the template's value.
    if (auto* coin = object->GetComponent<SCR_Coin>()) coin->value = coin->TemplateValue();
}

SCR_Coin* SCR_CoinSpawner::SpawnCoin(eng::Vec3 position) {
    if (!coinTemplate) return nullptr;
    eng::GameObject* object = SCR_Pool::GetFreeObject(*coinTemplate);
    object->GetTransform().SetPosition(OnTheField(position));
    return object->GetComponent<SCR_Coin>();
}

// ---- SMB_CollectCoinEffect ---------------------------------------------------------------------

void SMB_CollectCoinEffect::OnStateExit(eng::Animator& animator) {
    animator.GetGameObject()->SetActive(false);
}

namespace {
const eng::StaticsOwner kStatics{
    SCR_Singleton<SCR_CoinSpawner>::InstanceStatic("SCR_Singleton<SCR_CoinSpawner>::instance_"),
};
}  // namespace
