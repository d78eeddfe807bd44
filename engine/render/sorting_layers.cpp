/*
 * Turns layer names into drawing indices by a linear search of a list that is never empty, so
 * index 0 always exists as the fallback.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>

#include "engine/log/log.h"

namespace eng {

SortingLayers::SortingLayers(std::vector<std::string> names) : names_(std::move(names)) {
    if (names_.empty()) names_.push_back("Default");
}

int SortingLayers::IndexOf(std::string_view name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it != names_.end()) return static_cast<int>(it - names_.begin());
    // IndexOf may run for every sprite each frame, so reported names are remembered to keep the
    // log short.
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        LogError("Unknown sorting layer '" + std::string(name) + "'; drawing it in '" +
                 names_.front() + "'");
    }
    return 0;
}

}  // namespace eng
