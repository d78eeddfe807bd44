#pragma once
// What every fuzz target does once and per input: a quiet log that does not grow.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Every fault the data check names is one line, whatever the names and values hold.
inline void CheckOneLineEach(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos)
            __builtin_trap();
}

// The log keeps every line in memory; a long run would otherwise grow without end.
inline void QuietLog() {
    eng::SetLogEcho(false);
    eng::ClearLog();
}

}  // namespace fuzz
