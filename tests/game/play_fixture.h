#pragma once
// The game's own scene at the menu, for tests of what happens on the field: frames at 1/60 s,
// a run started through the screen director, real enemies placed as the spawner places them,
// stand-in enemies in the live list, strays recruited beside the leader, and the copies of a
// template that are in use.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/pool.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_spawner.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "scene/game_scene.h"
#include "tests/game/game_test_support.h"

namespace game_test {

inline constexpr float kFrame = 1.0f / 60;

// An enemy that only answers whether guns may aim at it.
struct StandInEnemy : SCR_Enemy {
    bool targetable = true;
    bool IsTargetable() const override { return targetable; }
};

class PlayTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Input::SetScreenSize(540, 960);
        world_ = std::make_unique<eng::World>();
        game::RegisterScenes(*world_);
        world_->LoadSceneNow(game::kMainScene);
        Frames(2);  // the director shows the menu
    }
    void TearDown() override {
        world_.reset();
        SCR_EnemySpawner::Enemies.clear();
        GameTest::TearDown();
    }

    // A run on an empty field: the opening enemies are taken away and no group comes.
    void StartRun() {
        SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
        Frames(1);
        for (const auto& ref : SCR_EnemySpawner::Enemies)
            if (ref.Get()) ref->SetActive(false);
        SCR_EnemySpawner::Enemies.clear();
        if (SCR_EnemySpawner* spawner = SCR_EnemySpawner::Instance())
            spawner->spawnEnemyCooldown = 1e9f;
    }
    // A real enemy of a kind at a ground offset from the leader, as the spawner places it.
    template <class Kind = SCR_Enemy>
    Kind* Place(EnemyType type, eng::Vec3 offset) {
        SCR_EnemySpawner::Instance()->SpawnEnemy(type, {0, 0, 0});
        eng::GameObject* object = SCR_EnemySpawner::Enemies.back().Get();
        const eng::Vec3 l = LeaderAt();
        object->GetTransform().SetPosition({l.x + offset.x, 0, l.z + offset.z});
        return object->GetComponent<Kind>();
    }
    // The same, standing still.
    SCR_Enemy* SpawnEnemy(EnemyType type, eng::Vec3 offset) {
        SCR_Enemy* enemy = Place(type, offset);
        enemy->curSpeed = 0;
        return enemy;
    }
    // A stray placed beside the leader joins at the next physics step.
    SCR_Player* Recruit(eng::Vec3 offset = {0.5f, 0, 0}) {
        SCR_Player* stray = SCR_PlayerSubSpawner::Instance()->Spawn(LeaderAt() + offset, false);
        Frames(2);
        return stray;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_->Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    static SCR_Player* Leader() { return SCR_Player::Instance(); }
    static eng::Vec3 LeaderAt() { return Leader()->GetTransform().Position(); }
    // A listed enemy at a ground offset from the leader.
    eng::GameObject* PlaceEnemy(eng::Vec3 offset, bool targetable = true) {
        eng::GameObject* o = world_->CreateObject("enemy");
        o->AddComponent<StandInEnemy>()->targetable = targetable;
        o->GetTransform().SetPosition(Leader()->GetTransform().Position() + offset);
        SCR_EnemySpawner::Enemies.push_back(o);
        return o;
    }
    static std::vector<eng::GameObject*> InUse(const eng::Prefab& prefab) {
        std::vector<eng::GameObject*> out;
        for (const auto& ref : SCR_Pool::GetObjectList(prefab))
            if (ref.Get() && ref->ActiveSelf()) out.push_back(ref.Get());
        return out;
    }
    template <class T>
    T* Root(const char* name) const {
        eng::GameObject* o = world_->FindRoot(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    std::unique_ptr<eng::World> world_;
};

}  // namespace game_test
