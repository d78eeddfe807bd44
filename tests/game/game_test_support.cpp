#include "tests/game/game_test_support.h"

#include <stdlib.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/audio/vibration.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "engine/store/store.h"
#include "game/core/camera.h"
#include "game/core/game_event.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/data/modules.h"
#include "game/services/ads_event.h"
#include "game/services/ads_manager.h"
#include "game/services/facebook_manager.h"
#include "game/ui/popup_claim.h"
#include "game/ui/sound_effect.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace game_test {

void ResetGameStatics() {
    SCR_Gameplay::State = GameState::WELCOME;
    SCR_Gameplay::instance = nullptr;
    SCR_Gameplay::SCREEN_WIDTH = SCR_Gameplay::SCREEN_HEIGHT = 0;
    SCR_Gameplay::CANVAS_WIDTH = SCR_Gameplay::CANVAS_HEIGHT = 0;
    SCR_Gameplay::runs = SCR_Gameplay::victories = SCR_Gameplay::defeats = 0;
    SCR_Gameplay::continues = SCR_PopupClaim::claims = 0;
    SCR_GameEvent::ResetAP.Clear();
    SCR_GameEvent::GameOver.Clear();
    SCR_GameEvent::GameContinue.Clear();
    SCR_Pool::Flush();
    SCR_Modules::Clear();
    SCR_AdsManager::Reset();
    SCR_AdsManager::SetService(nullptr);
    AdsEvent::INTERSTITIAL_CLOSED.Clear();
    AdsEvent::REWARDED_LOADED.Clear();
    AdsEvent::REWARDED_START_TO_SHOW.Clear();
    AdsEvent::REWARDED_CLOSED_AND_EARNED.Clear();
    SCR_FacebookManager::Reset();
    SCR_FacebookManager::SetService(nullptr);
    SCR_SoundEffect::ResetCounts();
    eng::vibration::ResetCount();
}

void GameTest::SetUp() {
    std::string tmpl = (fs::temp_directory_path() / "dusk_game_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    eng::SetResourceRoot(root_);
    eng::SetPrefs(std::make_unique<eng::MemoryPrefStore>());
    eng::SetLogEcho(false);
    eng::ClearLog();
    eng::Random::Seed(7);
    ResetGameStatics();
    Write("Datas/Difficults.json",
          R"({"DIFFICULT": [{"targetEnemies": 10, "enemySpawnIntervalMin": 2,
              "enemySpawnIntervalMax": 3, "percentZombie": 100, "enemySpeedExtra": 1}]})");
    Write("Datas/Enemies.json", R"({"Normal": {"maxHealth": 3}, "Dog": {}, "Bomb": {},
              "Duck": {"maxHealth": 1}})");
    Write("Datas/ItemShop.json", R"({"Character": [{"id": "Default", "price": 0}]})");
    Write("Datas/CharacterDatas.txt", "Default");
    WriteCharacter("Default");
}

void GameTest::TearDown() {
    ResetGameStatics();
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void GameTest::Write(const std::string& path, const std::string& text) const {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path, std::ios::binary) << text;
}

void GameTest::Remove(const std::string& path) const {
    fs::remove(root_ / path);
}

void GameTest::WritePng(const std::string& path) const {
    fs::create_directories((root_ / path).parent_path());
    std::vector<unsigned char> pixels(4 * 4 * 4, 255);
    ASSERT_NE(stbi_write_png((root_ / path).c_str(), 4, 4, 4, pixels.data(), 16), 0);
}

void GameTest::WriteCharacter(const std::string& name, const std::string& skip) const {
    for (const char* anim : {"Idle", "Run", "Die", "Die2", "Win", "Win2", "Win3"}) {
        const std::string folder = "Characters/" + name + "/" + anim;
        if (anim == skip) {
            fs::create_directories(root_ / folder);
            continue;
        }
        WritePng(folder + "/" + anim + "_0.png");
    }
}

}  // namespace game_test

namespace game_test {

bool DurableStore::MakeDurable() {
    ++durableCalls;
    if (showing && showing()) ++calledWhileShowing;
    kept_ = AllValues();
    return true;
}

std::string DurableStore::Kept(const std::string& key) const {
    auto it = kept_.find(key);
    if (it == kept_.end()) return "";
    const int* number = std::get_if<int>(&it->second);
    return number ? std::to_string(*number) : std::get<std::string>(it->second);
}

}  // namespace game_test
