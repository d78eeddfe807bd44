// Every shot of a whole seeded game, played by the autopilot on the shipped data from a later
// difficulty row: each bullet leaves from its gun's muzzle along its barrel as the frame that
// fired it ends, and the survivor's figure faces the way the survivor does. A follower faces its
// walking direction and its gun may then turn it round to aim behind it; if the survivor's own step
// came after the gun's, the survivor would turn back (and walk on) after the shot, and the bullet
// would fly off where the gun no longer points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "app/autopilot.h"
#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/weapons/bullet.h"
#include "game/weapons/gun.h"
#include "scene/game_scene.h"
#include "scene/weapon_templates.h"
#include "tests/game/game_test_support.h"

namespace {

constexpr float kFrame = 1.0f / 60;

float GroundAngle(eng::Vec3 v) {
    return std::atan2(v.z, v.x) * 57.2957795f;
}

float AngleBetween(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360 - d);
}

class SeededRunTest : public game_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::SetResourceRoot(DUSK_RESOURCES_DIR);
        // Row 13 brings every kind of enemy, and the squad grows with the strays it picks up.
        eng::Prefs().SetInt("savedifficult", 12);
        eng::Input::SetScreenSize(540, 960);
        world_ = std::make_unique<eng::World>();
        game::RegisterScenes(*world_);
        world_->LoadSceneNow(game::kMainScene);
    }
    void TearDown() override {
        world_.reset();
        GameTest::TearDown();
    }

    // Every survivor of the scene that carries a gun.
    static std::vector<SCR_Player*> Survivors() {
        std::vector<SCR_Player*> all;
        if (const SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance())
            for (const auto* list : {&squad->players, &squad->unFolloweryet, &squad->died})
                all.insert(all.end(), list->begin(), list->end());
        return all;
    }

    std::unique_ptr<eng::World> world_;
};

struct Shot {
    const SCR_Player* survivor;
    const SCR_Gun* gun;
};

// The bullet that the gun fired this frame: still at the muzzle, as it has not moved yet.
const SCR_Bullet* BulletAtMuzzle(const SCR_Gun& gun) {
    const eng::Vec3 muzzle = gun.shootPoint->GetTransform().Position();
    for (const auto& ref : SCR_Pool::GetObjectList(game::BulletTemplate())) {
        const eng::GameObject* b = ref.Get();
        if (b && b->ActiveSelf() && glm::distance(b->GetTransform().Position(), muzzle) < 1e-4f)
            return b->GetComponent<SCR_Bullet>();
    }
    return nullptr;
}

TEST_F(SeededRunTest, EveryBulletFliesAlongItsGunAsTheFrameOfTheShotEnds) {
    autopilot::Autopilot pilot(5);
    int shots = 0, followerShots = 0, turnedRound = 0;
    for (int frame = 0; frame < 150 * 60; ++frame) {
        // Handles, not pointers: a return to the menu rebuilds the scene within the frame.
        std::vector<std::pair<eng::Ref<SCR_Gun>, float>> before;
        for (const SCR_Player* p : Survivors())
            if (SCR_Gun* gun = p->gun ? p->gun->GetComponent<SCR_Gun>() : nullptr)
                before.emplace_back(gun, gun->nextFire);
        eng::Input::BeginFrame();
        pilot.Feed(eng::Time::UnscaledNow());
        world_->Frame(kFrame);

        std::vector<Shot> fired;
        for (const SCR_Player* p : Survivors())
            for (const auto& [ref, next] : before)
                if (const SCR_Gun* gun = ref.Get();
                    gun && p->gun.Get() == gun->GetGameObject() && gun->nextFire != next)
                    fired.push_back({p, gun});
        for (const Shot& shot : fired) {
            ++shots;
            const eng::Transform& t = shot.gun->GetTransform();
            const float barrel = GroundAngle(t.TransformPoint({1, 0, 0}) - t.Position());
            const SCR_Bullet* bullet = BulletAtMuzzle(*shot.gun);
            ASSERT_NE(bullet, nullptr) << "frame " << frame << ": no bullet at the muzzle";
            ASSERT_LT(AngleBetween(GroundAngle(bullet->speed), barrel), 0.01f)
                << "frame " << frame << ": bullet at " << GroundAngle(bullet->speed)
                << " degrees, barrel at " << barrel;
            // In a run the figure shows the facing the frame ends with, turned round or not
            // (after the win the squad stands and celebrates: its figures stay as they were).
            const eng::GameObject* figure = shot.survivor->Visual();
            if (figure && SCR_Gameplay::State == GameState::PLAYING) {
                ASSERT_EQ(figure->GetTransform().LocalScale().x,
                          shot.survivor->GetTransform().LocalScale().x)
                    << "frame " << frame;
            }
            if (shot.survivor == SCR_Player::Instance()) continue;
            ++followerShots;
            // Walking one way and aiming the other: the gun turned its survivor round.
            const float facing = shot.survivor->GetTransform().LocalScale().x;
            if ((shot.survivor->speedX >= 0) != (facing > 0)) ++turnedRound;
        }
    }
    // The run must have made the shots that tell the orders apart.
    EXPECT_GT(shots, 300);
    EXPECT_GT(followerShots, 100);
    EXPECT_GT(turnedRound, 10);
}

}  // namespace
