#include "game/squad/player_sub_spawner.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/statics/statics.h"
#include "engine/time/time.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/squad/character_animation.h"
#include "game/squad/player.h"
#include "game/squad/rescue.h"
#include "game/ui/character_shop.h"
#include "game/ui/game_menu.h"
#include "game/ui/result_screens.h"
#include "game/ui/ui_director.h"
#include "game/world/auto_layer.h"

namespace {

// The game-over screen declares the defeat when it shows; a scene without the screen director
// declares it through the game flow straight away.
void ShowGameOver() {
    if (SCR_UIDirector::Instance() && SCR_UIDirector::GameOverState()) {
        SCR_UIDirector::ChangeState(SCR_UIDirector::GameOverState());
        return;
    }
    if (SCR_Gameplay* flow = SCR_Gameplay::instance.Get()) flow->Defeat();
}

bool Remove(std::vector<SCR_Player*>& list, const SCR_Player* player) {
    auto it = std::find(list.begin(), list.end(), player);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

void SCR_PlayerSubSpawner::Awake() {
    SCR_Singleton<SCR_PlayerSubSpawner>::Awake();
    // The first leader; it also waits as a stray until the menu clears the squad.
    if (SCR_Player* first = Spawn(SCR_GameMenu::PLAYER_MENU_POSITION, false))
        players.push_back(first);
}

void SCR_PlayerSubSpawner::Play() {
    originAnimation = SCR_CharacterShop::currentCharacterAnim();
    time = intervalSpawn.GetRandomAsFloat();
    playerDirection = {0, 0};
}

SCR_Player* SCR_PlayerSubSpawner::Spawn(eng::Vec3 position, bool addArrow) {
    if (!playerTemplate) return nullptr;
    eng::GameObject* object = SCR_Pool::GetFreeObject(*playerTemplate);
    object->GetTransform().SetPosition(position);
    SCR_Player* player = object->GetComponent<SCR_Player>();
    if (!player) return nullptr;
    // A reused survivor must not lay a print along the jump to its new spot.
    player->lastFootprintPosition = object->GetTransform().Position();
    unFolloweryet.push_back(player);

    SCR_CharacterAnimation* anim = nullptr;
    if (skinTemplate) {
        eng::GameObject* visual = SCR_Pool::GetFreeObject(*skinTemplate);
        anim = visual->GetComponent<SCR_CharacterAnimation>();
        if (anim) {
            if (const SCR_CharacterAnimation* figure = SCR_CharacterShop::currentCharacterAnim())
                anim->characterName = figure->characterName;
            anim->Play(AnimationState::IDLE, -1);
        }
        eng::Transform& t = visual->GetTransform();
        const eng::Vec3 euler = t.LocalEulerAngles();
        t.SetLocalEulerAngles({90, euler.y, euler.z});
    }
    player->characterAnimation = anim;
    player->UpdateTransformOfAnimation();
    player->Reset();

    if (addArrow) {
        if (findArrowTemplate)
            if (auto* arrow =
                    SCR_Pool::GetFreeObject(*findArrowTemplate)->GetComponent<SCR_FindingArrow>())
                arrow->SetTarget(object);
        if (helpBoxTemplate)
            SCR_Pool::GetFreeObject(*helpBoxTemplate)
                ->GetTransform()
                .SetPosition({position.x, SCR_AutoLayer::GetYFromZ(position.z), position.z});
    }
    return player;
}

void SCR_PlayerSubSpawner::AddFollower(SCR_Player* follower, SCR_Player* /*beFollow*/) {
    if (!follower || std::find(players.begin(), players.end(), follower) != players.end()) return;
    players.push_back(follower);
    follower->isInvisible = false;
    Remove(unFolloweryet, follower);
    follower->WasFirstMove = true;
    follower->speedX = playerDirection.x * SCR_Player::SPEED;
    follower->speedZ = playerDirection.y * SCR_Player::SPEED;
}

void SCR_PlayerSubSpawner::Die(SCR_Player* dier) {
    if (players.size() <= 1) {
        ShowGameOver();
        return;
    }
    // Only a squad member moves to the dead; the next in line leads when it was the leader.
    if (!Remove(players, dier)) return;
    died.push_back(dier);
}

void SCR_PlayerSubSpawner::Clear() {
    for (size_t i = 1; i < players.size(); ++i)
        players[i]->GetGameObject()->SetActive(false);
    for (SCR_Player* stray : unFolloweryet)
        stray->GetGameObject()->SetActive(false);
    for (SCR_Player* body : died)
        body->GetGameObject()->SetActive(false);
    // Erase rather than resize: GCC 12 at -O3 misreads the resize as writing past the list.
    if (players.size() > 1) players.erase(players.begin() + 1, players.end());
    unFolloweryet.clear();
    died.clear();
    if (!players.empty()) players.front()->characterAnimation = originAnimation;
}

void SCR_PlayerSubSpawner::Update() {
    if (SCR_Gameplay::State != GameState::PLAYING) return;
    if (unFolloweryet.empty()) time -= eng::Time::DeltaTime();
    if (time >= 0 || !unFolloweryet.empty()) return;
    const SCR_Gameplay* flow = SCR_Gameplay::instance.Get();
    if (!flow) return;
    const float margin = distanceSpawn.GetRandomAsFloat();
    // A spread of 180 degrees either way covers the whole circle around the leader.
    Spawn(flow->GetRandomlyPositionAroundPlayer(margin, flow->GetRandomAngleForwardPlayer(180)),
          true);
    time = intervalSpawn.GetRandomAsFloat();
}

namespace {
const eng::StaticsOwner kStatics{
    SCR_Singleton<SCR_PlayerSubSpawner>::InstanceStatic(
        "SCR_Singleton<SCR_PlayerSubSpawner>::instance_"),
};
}  // namespace
