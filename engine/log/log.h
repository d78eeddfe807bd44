#pragma once
// The engine's log: two levels, one line per entry, written to standard error and kept in
// memory so tests and the headless report can read what the game said.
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

// Every entry since the start of the process, or since the last ClearLog().
const std::vector<LogEntry>& LogEntries();
std::vector<std::string> LogErrors();
bool LogContains(std::string_view text);
void ClearLog();
// Tests and benchmarks silence standard error; entries are still kept.
void SetLogEcho(bool echo);

}  // namespace eng
