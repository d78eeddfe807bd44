/*
 * Turns the text of a timed input script into a list of events, then plays that list into Input as
 * the run's clock advances. ParseScript splits the text into lines; ParseLine checks each and
 * appends its events, a drag becoming a press, a row of moves and a release. ScriptPlayer::Feed is
 * meant for one call a frame: it takes due events from next_ onward and stops early after a press,
 * release or tap, so playback may run later than the written times but keeps their order. Widgets
 * are located when a tap is played, not when it is parsed.
 */
#include "engine/platform/headless/script.h"

#include <algorithm>
#include <sstream>

#include "engine/input/input.h"
#include "engine/log/log.h"

namespace eng {
namespace {

// Returns false in every case, so a caller can report and leave in one statement; a null `error`
// just drops the message.
bool Fail(std::string* error, int line, const std::string& why) {
    if (error) *error = "script line " + std::to_string(line) + ": " + why;
    return false;
}

// Appends the events of one line; false with *error set when the line is malformed.
bool ParseLine(std::string_view raw, int lineNo, std::vector<ScriptEvent>& out,
               std::string* error) {
    // The cut comes before any parsing, so a widget name cannot contain '#'.
    std::string line(raw.substr(0, raw.find('#')));
    std::istringstream in(line);
    double time = 0;
    std::string verb;
    if (!(in >> time)) {
        // Without clear() the next read would fail too, and a line of plain text would pass as
        // blank.
        in.clear();
        std::string rest;
        if (!(in >> rest)) return true;  // blank or comment only
        return Fail(error, lineNo, "expected a time in seconds first");
    }
    if (time < 0) return Fail(error, lineNo, "negative time");
    if (!(in >> verb))
        return Fail(error, lineNo, "expected press, move, release, drag, tap or key");
    ScriptEvent e;
    e.time = time;
    if (verb == "press" || verb == "move" || verb == "release") {
        if (!(in >> e.position.x >> e.position.y)) return Fail(error, lineNo, verb + " needs x y");
        e.kind = verb == "press"  ? ScriptEvent::Kind::Press
                 : verb == "move" ? ScriptEvent::Kind::Move
                                  : ScriptEvent::Kind::Release;
        out.push_back(e);
    } else if (verb == "drag") {
        Vec2 from, to;
        double duration = 0;
        if (!(in >> from.x >> from.y >> to.x >> to.y >> duration) || duration < 0)
            return Fail(error, lineNo, "drag needs x0 y0 x1 y1 duration");
        out.push_back({time, ScriptEvent::Kind::Press, from, {}});
        // About 60 moves a second and at least one, so a drag of duration 0 still reaches `to`. A
        // 0.5 s drag at 2 s presses at 2.0, makes 30 moves up to 2.5 and releases at about 2.517.
        const int steps = std::max(1, static_cast<int>(duration * 60.0));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            out.push_back(
                {time + duration * t, ScriptEvent::Kind::Move, glm::mix(from, to, t), {}});
        }
        out.push_back({time + duration + 1.0 / 60.0, ScriptEvent::Kind::Release, to, {}});
    } else if (verb == "tap") {
        // Takes the rest of the line, so names may contain spaces; the loop below also drops the
        // '\r' of a CRLF line.
        std::getline(in >> std::ws, e.widget);
        while (!e.widget.empty() && std::isspace(static_cast<unsigned char>(e.widget.back())))
            e.widget.pop_back();
        if (e.widget.empty()) return Fail(error, lineNo, "tap needs a widget name");
        e.kind = ScriptEvent::Kind::Tap;
        out.push_back(e);
    } else if (verb == "key") {
        std::string name;
        if (!(in >> name)) return Fail(error, lineNo, "key needs a key name (escape)");
        if (name != "escape") return Fail(error, lineNo, "unknown key '" + name + "' (escape)");
        e.kind = ScriptEvent::Kind::Key;
        e.key = Key::Escape;
        out.push_back(e);
    } else {
        return Fail(error, lineNo, "unknown action '" + verb + "'");
    }
    std::string extra;
    if (verb != "tap" && (in >> extra)) return Fail(error, lineNo, "unexpected '" + extra + "'");
    return true;
}

}  // namespace

std::optional<std::vector<ScriptEvent>> ParseScript(std::string_view text, std::string* error) {
    std::vector<ScriptEvent> events;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        if (!ParseLine(text.substr(pos, end - pos), ++lineNo, events, error)) return std::nullopt;
        pos = end + 1;
    }
    // Lines may be out of order and drags may overlap others. Stability keeps events of equal time
    // as written, so a zero-length drag's press stays ahead of its move.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return events;
}

void ScriptPlayer::Feed(double now) {
    if (failed_) return;
    if (pendingRelease_) {
        Input::Release(releaseAt_);
        pendingRelease_ = false;
        return;  // the rest waits a frame so the release is seen on its own
    }
    // The tolerance lets an event fire on its frame when the clock has rounded to just under the
    // event's time.
    while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
        const ScriptEvent& e = events_[next_++];
        switch (e.kind) {
            case ScriptEvent::Kind::Press:
                Input::Press(e.position);
                break;
            case ScriptEvent::Kind::Move:
                Input::MoveTo(e.position);
                break;
            case ScriptEvent::Kind::Release:
                Input::Release(e.position);
                break;
            case ScriptEvent::Kind::Tap: {
                std::optional<Vec2> at = locator_ ? locator_(e.widget) : std::nullopt;
                if (!at) {
                    LogError("script: the tap at " + std::to_string(e.time) +
                             " s cannot be done: no widget named " + e.widget + " on screen");
                    // next_ is already past this tap, so if it was the last event Finished() is
                    // true as well; callers need Failed() to tell the two apart.
                    failed_ = true;
                    return;
                }
                Input::Press(*at);
                pendingRelease_ = true;
                // Kept so the release lands where the press did, even if the widget has moved by
                // the next Feed.
                releaseAt_ = *at;
                return;
            }
            case ScriptEvent::Kind::Key:
                Input::PressKey(e.key);
                break;
        }
        // A press and a release of the same pointer in one frame would cancel out; keep them
        // in separate frames as a finger does.
        if (e.kind == ScriptEvent::Kind::Press || e.kind == ScriptEvent::Kind::Release) return;
    }
}

}  // namespace eng
