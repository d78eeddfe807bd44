#pragma once
// What every front end does before its first frame and after its last.
#include <nlohmann/json.hpp>
#include <string>

#include "app/options.h"

namespace eng {
class World;
}

namespace app {

// The exit code of a run whose script had a step that could not be done.
inline constexpr int kScriptStepFailed = 4;

// Points the engine at the resources, seeds the random source, opens the preference store,
// checks the game's data and loads the scene. False (after one clear error line) when the game
// cannot start.
bool StartGame(eng::World& world, const Options& options);
// --check-data: reads and checks the data files and the sprites they name, as a start does,
// with every fault on its own line; 0 when there is none, 1 otherwise.
int CheckDataFiles(const Options& options);
// The font every label falls back to, for front ends that draw.
void LoadDefaultFont();
// The run report: frames, seconds, wall-clock seconds, errors and the game's own fields.
nlohmann::json BuildReport(double wallSeconds);
// Makes the folders a file the run writes (--report, --screenshot) is to go in.
void MakeFolderFor(const std::string& file);
// Whether --victories levels have been won, so the run may stop early.
bool WonEnough(const Options& options);
// A --until-screen run's end: the named screen shown, then a moment to let its delayed buttons
// and fades settle, as a player would see it.
class ScreenStop {
  public:
    static constexpr double kHoldSeconds = 2.5;
    explicit ScreenStop(std::string screen) : screen_(std::move(screen)) {}
    // Called after every frame.
    void AfterFrame();
    bool Reached() const { return shownAt_ >= 0; }
    bool Done() const;
    // False, after one error line, when the run ended without ever showing the screen.
    bool CheckReached() const;

  private:
    std::string screen_;
    double shownAt_ = -1;
};
// Writes the JSON run report when --report asked for one, with the fields of `extra` added.
// False if it cannot be written.
bool WriteReport(const Options& options, double wallSeconds,
                 const nlohmann::json& extra = nlohmann::json::object());
// The report of a game that never started: "started" false, and the error lines that say why.
void WriteFailedStartReport(const Options& options);

}  // namespace app
