#pragma once
// Command-line options of the duskpatrol program, shared by every front end.
#include <optional>
#include <string>
#include <vector>

#include "app/pilot.h"

namespace app {

struct Options {
    bool headless = false;
    double seconds = 0;  // 0: until the window closes (headless: 60 s)
    std::optional<uint64_t> seed;
    std::string dataDir;     // preference store, analytics and other user files
    std::string resources;   // resource folder instead of the built-in one
    std::string script;      // timed pointer input
    std::string report;      // JSON report written on exit
    std::string screenshot;  // PNG of the last frame
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    bool autopilot = false;
    int victories = 0;  // stop once this many levels are won; 0: never
    bool fps = false;
    std::optional<float> adsFill;
    std::optional<float> adsLatency;
    bool analyticsFail = false;
    uint64_t monkey = 0;  // random pointer events to send, with invariant checks (headless)
    std::string stage;    // a named state to put the game in (screenshots)
    // One run only: the autopilot declines to continue, and the game stops at the first victory
    // or defeat (the balance report's child runs).
    bool singleRun = false;
    // The balance report: every difficulty row up to balanceLevels, balanceRuns times each.
    int balanceLevels = 0;
    int balanceRuns = 0;
    int jobs = 0;  // balance runs played at once; 0: one per processor
    // Who plays with --autopilot and --balance; bothPilots: the balance report plays every row
    // with the expert and again with the novice.
    autopilot::Pilot pilot = autopilot::Pilot::Expert;
    bool bothPilots = false;
    // Headless: memory, live objects and play counters into the report every this many
    // virtual seconds and after every scene reload (soak runs); 0: none.
    double sampleEvery = 0;
    bool checkData = false;  // only check the data files, print their faults, and stop
    // Play until the screen of this name (the report's "screen") is shown, then hold still a
    // moment and stop, taking the screenshot there; --seconds is the cap. Empty: no such stop.
    std::string untilScreen;
};

// Parses argv; on a bad option returns nullopt and fills *error with one line for the user
// naming the option, the value and what is wrong with it. Every option's value is checked here,
// in its rule (a range, a file that must be readable, a path that must be writable), before
// anything runs.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
std::string UsageText();

}  // namespace app
