/*
 * Sets up the small world each game test runs in and takes it down again. SetUp resets the
 * statics, makes a temporary folder, points the resource root at it, installs an in-memory
 * preference store, then fills the folder through Write and WriteCharacter, which resolve their
 * paths against root_. TearDown resets the play statics and deletes the folder. DurableStore
 * copies all its values at each MakeDurable call, and Kept reads only that copy.
 */
#include "tests/game/game_test_support.h"

#include <stdlib.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "engine/statics/statics.h"
#include "engine/store/store.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace game_test {

void ResetGameStatics() {
    eng::Statics::ResetPlay();
}

void GameTest::SetUp() {
    // Each test starts as a new process would, whatever the tests before it left.
    eng::Statics::ResetAll();
    // mkdtemp replaces the six X characters in place, so it needs a writable string; root_ is
    // taken from it only after the call.
    std::string tmpl = (fs::temp_directory_path() / "dusk_game_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    eng::SetResourceRoot(root_);
    eng::SetPrefs(std::make_unique<eng::MemoryPrefStore>());
    eng::SetLogEcho(false);
    eng::ClearLog();
    eng::Random::Seed(7);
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
    // The error_code overload keeps a failed removal from throwing out of the teardown.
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
    // 4 by 4 pixels of 4 bytes, all 255, give opaque white; the 16 passed below is the row stride,
    // 4 * 4 bytes.
    std::vector<unsigned char> pixels(4 * 4 * 4, 255);
    ASSERT_NE(stbi_write_png((root_ / path).c_str(), 4, 4, 4, pixels.data(), 16), 0);
}

void GameTest::WriteCharacter(const std::string& name, const std::string& skip) const {
    for (const char* anim : {"Idle", "Run", "Die", "Die2", "Win", "Win2", "Win3"}) {
        const std::string folder = "Characters/" + name + "/" + anim;
        // The skipped folder is still made, so that it is found empty rather than missing.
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
    // An unset showing counts as not showing; calling an empty std::function would throw.
    if (showing && showing()) ++calledWhileShowing;
    kept_ = AllValues();
    return true;
}

std::string DurableStore::Kept(const std::string& key) const {
    auto it = kept_.find(key);
    if (it == kept_.end()) return "";
    // A number comes back as decimal text, so 5 reads as "5"; a stored empty string looks the same
    // as an absent key.
    const int* number = std::get_if<int>(&it->second);
    return number ? std::to_string(*number) : std::get<std::string>(it->second);
}

}  // namespace game_test
