#pragma once
#include <string>
#include <vector>

#include "app/options.h"

namespace app {

// Runs the game in the page's canvas (WebGL 1) with the browser's animation frames as its
// frame loop. Resources come from the packaged /resources, the preference store is the page's
// localStorage. While the page is hidden the loop runs frames of zero time, and the first
// frame after it shows again measures its time from that moment, so nothing jumps. Returns
// only when the game cannot start (exit code 1); otherwise the browser keeps the loop going.
//
// The page reads the report through the exported duskpatrol_report() (the headless
// program's --report as JSON text), and hears of the first drawn frame through
// Module.duskFirstFrame(), which takes the loading screen away.
int RunWeb(const Options& options);

// The program's options from the page's address: "?seed=7&headless&seconds=20" reads as
// "--seed 7 --headless --seconds 20". A "script" value is the script's own text (it goes to a
// file in the page's memory). A headless run in the page is the native program's headless run
// compiled to WebAssembly: it measures the game's frame cost against the native build's.
std::vector<std::string> PageArgs();
// Hands a finished headless run's report to the page (window.duskpatrol.headlessReport).
void PublishHeadlessReport(const Options& options, int exitCode);

}  // namespace app
