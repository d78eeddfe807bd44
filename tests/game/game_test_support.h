#pragma once
// What the game's tests share: a fresh preference store, a temporary resource folder, a quiet
// log, and the game's process-wide state put back to a program start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/store/store.h"

namespace game_test {

// Puts every play static of the engine and the game back as a new process has it (the
// registry's ResetPlay); the fixture's resource folder, store, seed and screen stay.
void ResetGameStatics();

// A store that keeps, as the disk of a game killed at any moment would, only what MakeDurable
// made durable; `showing` says whether the player already sees the result at that moment.
class DurableStore : public eng::MemoryPrefStore {
  public:
    std::function<bool()> showing;
    bool MakeDurable() override;
    // What the disk would hold under `key` after a kill ("" when nothing).
    std::string Kept(const std::string& key) const;
    int durableCalls = 0;
    int calledWhileShowing = 0;

  private:
    Values kept_;
};

// A temporary resource folder holding small valid copies of the four data files and one frame
// per animation of "Default", the current resource root while the test runs.
class GameTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a text file under the resource folder, making its folders.
    void Write(const std::string& path, const std::string& text) const;
    void Remove(const std::string& path) const;
    // A small opaque frame image.
    void WritePng(const std::string& path) const;
    // A frame in each of the seven animation folders of a character, except `skip`.
    void WriteCharacter(const std::string& name, const std::string& skip = "") const;

    std::filesystem::path root_;
};

}  // namespace game_test
