#include "engine/log/log.h"

#include <cstdio>

namespace eng {
namespace {

// Bounded so that a soak run that logs every frame cannot grow without limit.
constexpr size_t kMaxKeptEntries = 10000;

std::vector<LogEntry>& Entries() {
    static std::vector<LogEntry> entries;
    return entries;
}
bool g_echo = true;

void Write(LogLevel level, std::string_view text) {
    if (g_echo) {
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
    }
    auto& entries = Entries();
    if (entries.size() >= kMaxKeptEntries) entries.erase(entries.begin());
    entries.push_back({level, std::string(text)});
}

}  // namespace

void LogMessage(std::string_view text) {
    Write(LogLevel::Message, text);
}
void LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}
const std::vector<LogEntry>& LogEntries() {
    return Entries();
}

std::vector<std::string> LogErrors() {
    std::vector<std::string> errors;
    for (const auto& e : Entries())
        if (e.level == LogLevel::Error) errors.push_back(e.text);
    return errors;
}

bool LogContains(std::string_view text) {
    for (const auto& e : Entries())
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

void ClearLog() {
    Entries().clear();
}
void SetLogEcho(bool echo) {
    g_echo = echo;
}

}  // namespace eng
