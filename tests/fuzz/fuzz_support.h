#pragma once
// What every fuzz target does once and per input: a quiet log that does not grow.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/log.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The log keeps every line in memory; a long run would otherwise grow without end.
inline void QuietLog() {
    eng::SetLogEcho(false);
    eng::ClearLog();
}

}  // namespace fuzz
