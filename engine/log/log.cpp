#include "engine/log/log.h"

#include <cstdio>

#include "engine/statics/statics.h"

namespace eng {
namespace {

// The newest kLogCapacity entries, oldest first from `oldest`. It fills as a plain vector, then
// each new entry overwrites the oldest one, so a soak run that logs every frame pays neither a
// shift of the whole store nor any growth.
struct Ring {
    std::vector<LogEntry> slots;
    size_t oldest = 0;

    void Push(LogLevel level, std::string_view text) {
        if (slots.size() < kLogCapacity) {
            slots.push_back({level, std::string(text)});
            return;
        }
        LogEntry& slot = slots[oldest];
        slot.level = level;
        slot.text.assign(text);  // keeps the old line's buffer when it is large enough
        oldest = (oldest + 1) % slots.size();
    }
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (size_t i = 0; i < slots.size(); ++i)
            visit(slots[(oldest + i) % slots.size()]);
    }
    void Clear() {
        slots.clear();
        oldest = 0;
    }
};

Ring& Entries() {
    static Ring ring;
    return ring;
}
// Errors are kept in a ring of their own as well, so a message said on every frame cannot push
// an early error out of what the report lists.
Ring& Errors() {
    static Ring ring;
    return ring;
}
bool g_echo = true;

// Standard error (the browser's console on the web) sees a line said over and over, like the
// rescue arrow's note on every frame it points up or down, once; how many more times it came
// is written when a different line follows. The kept entries stay complete.
struct Echo {
    LogLevel level = LogLevel::Message;
    std::string last;
    size_t repeats = 0;
    bool any = false;

    void Write(LogLevel lineLevel, std::string_view text) {
        if (any && lineLevel == level && text == last) {
            ++repeats;
            return;
        }
        FlushRepeats();
        std::fprintf(stderr, "%s%.*s\n", lineLevel == LogLevel::Error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
        level = lineLevel;
        last.assign(text);
        any = true;
    }
    void FlushRepeats() {
        if (repeats > 0) std::fprintf(stderr, "(the line above came %zu more times)\n", repeats);
        repeats = 0;
    }
    // A line repeated up to the program's exit still gets its count.
    ~Echo() { FlushRepeats(); }
};

Echo& Echoed() {
    static Echo echo;
    return echo;
}

struct Listener {
    int id;
    LogListener call;
};
std::vector<Listener>& Listeners() {
    static std::vector<Listener> listeners;
    return listeners;
}
int g_nextListener = 1;

const StaticsOwner kStatics{
    StaticWith(
        StaticKind::Setup, "eng::Entries()::ring", "empty", "the newest log lines",
        [] { Entries().Clear(); }, [] { return Entries().slots.empty(); }),
    StaticWith(
        StaticKind::Setup, "eng::Errors()::ring", "empty", "the newest error lines",
        [] { Errors().Clear(); }, [] { return Errors().slots.empty(); }),
    StaticVar(StaticKind::Setup, "eng::g_echo", g_echo, "true",
              "whether lines go to standard error too"),
    StaticWith(
        StaticKind::Setup, "eng::Listeners()::listeners", "none", "who hears every line",
        [] { Listeners().clear(); }, [] { return Listeners().empty(); }),
    StaticLasting("eng::Echoed()::echo", "no line yet",
                  "the last echoed line and its repeats, counted up to the exit"),
    StaticLasting("eng::g_nextListener", "1", "the next listener's id; ids are never reused"),
};

void Write(LogLevel level, std::string_view text) {
    if (g_echo) Echoed().Write(level, text);
    Entries().Push(level, text);
    if (level == LogLevel::Error) Errors().Push(level, text);
    // By index and by id, so a listener that adds or removes one does not upset the walk.
    std::vector<Listener>& listeners = Listeners();
    for (size_t i = 0; i < listeners.size(); ++i) {
        const int id = listeners[i].id;
        LogListener call = listeners[i].call;
        call(level, text);
        if (i < listeners.size() && listeners[i].id != id) --i;  // it removed itself
    }
}

}  // namespace

void LogMessage(std::string_view text) {
    Write(LogLevel::Message, text);
}
void LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

std::vector<LogEntry> LogEntries() {
    std::vector<LogEntry> entries;
    entries.reserve(Entries().slots.size());
    Entries().ForEach([&](const LogEntry& e) { entries.push_back(e); });
    return entries;
}

std::vector<std::string> LogErrors() {
    std::vector<std::string> errors;
    errors.reserve(Errors().slots.size());
    Errors().ForEach([&](const LogEntry& e) { errors.push_back(e.text); });
    return errors;
}

bool LogContains(std::string_view text) {
    for (const LogEntry& e : Entries().slots)  // any order will do for a search
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

void ClearLog() {
    Entries().Clear();
    Errors().Clear();
}
int AddLogListener(LogListener listener) {
    Listeners().push_back({g_nextListener, std::move(listener)});
    return g_nextListener++;
}

void RemoveLogListener(int id) {
    std::erase_if(Listeners(), [id](const Listener& l) { return l.id == id; });
}

void SetLogEcho(bool echo) {
    if (!echo) Echoed().FlushRepeats();
    g_echo = echo;
}

}  // namespace eng
