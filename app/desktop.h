#pragma once
#include "app/options.h"

namespace app {

// Runs the game in an SDL2 window with real time and writes the report at exit. Returns the
// process exit code.
//   --window WxH, --fullscreen   the window
//   --seconds S                  quit after S real seconds
//   --screenshot FILE            render --seconds S (default 1) at a fixed 1/60 s per frame,
//                                save the last frame as a PNG and quit
// While the window is minimised or without focus the frame loop keeps drawing and reading
// input but runs frames of zero time, so scaled and unscaled time both stand still; the first
// frame after it comes back measures its time from the moment it came back, so nothing jumps.
int RunDesktop(const Options& options);

}  // namespace app
