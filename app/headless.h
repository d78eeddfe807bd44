#pragma once
#include "app/options.h"

namespace app {

// Runs the game without a window on virtual time (every frame 1/60 s) and writes the report.
// Returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace app
