#pragma once
// The engine's log: two levels, one line per entry, written to standard error and kept in
// memory so tests and the headless report can read what the game said.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Message, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// Writes a message line ("Not Enough Money to Purchase" and the like).
void LogMessage(std::string_view text);
// Writes an error line; the headless report counts these.
void LogError(std::string_view text);

// How many entries the log keeps: past this, each new entry drops the oldest, so a soak run
// that logs every frame cannot grow without limit.
inline constexpr size_t kLogCapacity = 10000;

// The kept entries, oldest first: every entry since the start of the process or the last
// ClearLog(), or the newest kLogCapacity of them. A copy: cheap enough for a report or a test.
std::vector<LogEntry> LogEntries();
// Every error line, oldest first, or the newest kLogCapacity of them: errors are kept apart
// from the messages, so a flood of messages cannot hide one.
std::vector<std::string> LogErrors();
bool LogContains(std::string_view text);
void ClearLog();
// Tests and benchmarks silence standard error; entries are still kept.
void SetLogEcho(bool echo);

// Calls `listener` with every line written from now on, after it is kept; the number it gives
// back removes it. A listener may add or remove listeners, but must not write to the log.
// Main thread, as the log itself.
using LogListener = std::function<void(LogLevel, std::string_view)>;
int AddLogListener(LogListener listener);
void RemoveLogListener(int id);

}  // namespace eng
