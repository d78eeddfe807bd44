#pragma once
// Timed pointer input for headless runs, written as a player would give it. One event a line:
//   <seconds> press <x> <y>       finger down at a pixel (origin bottom left)
//   <seconds> move <x> <y>        finger moves
//   <seconds> release <x> <y>     finger up
//   <seconds> drag <x0> <y0> <x1> <y1> <duration>   press, move smoothly, release
//   <seconds> tap <widget name>   press and release on the centre of a named widget
//   <seconds> key <name>          a key goes down: escape (the back key)
// '#' starts a comment. Times are virtual seconds since the start of the run.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace eng {

struct ScriptEvent {
    enum class Kind { Press, Move, Release, Tap, Key };
    double time = 0;
    Kind kind = Kind::Press;
    Vec2 position{0};
    std::string widget;
    eng::Key key = eng::Key::Escape;
};

// Parses a script; on a bad line returns nullopt and says which line and why.
std::optional<std::vector<ScriptEvent>> ParseScript(std::string_view text, std::string* error);

// Finds where a named widget is on screen, in pixels; set by the user interface.
using WidgetLocator = std::function<std::optional<Vec2>(std::string_view name)>;

class ScriptPlayer {
  public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}
    void SetWidgetLocator(WidgetLocator locator) { locator_ = std::move(locator); }
    // Feeds the pointer with every event due by `now`. A tap presses this frame and releases
    // on the next, as a real finger does.
    void Feed(double now);
    bool Finished() const { return next_ >= events_.size() && !pendingRelease_; }
    // A step could not be done (a tap on a widget that is not shown): it was logged, and the
    // player feeds nothing more, since the rest was written for a screen that is not there.
    // The run should stop and say so in its exit code.
    bool Failed() const { return failed_; }

  private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    bool pendingRelease_ = false;
    Vec2 releaseAt_{0};
    WidgetLocator locator_;
    bool failed_ = false;
};

}  // namespace eng
