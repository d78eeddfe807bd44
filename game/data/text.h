#pragma once
// The stored lists of names: pieces joined with a separator, read back keeping empty pieces.
#include <string>
#include <string_view>
#include <vector>

// Splits at every `separator`, keeping empty pieces ("" gives one empty piece).
std::vector<std::string> SplitKeepingEmpty(std::string_view text, char separator);
// The pieces in order with `separator` between them.
std::string JoinWith(const std::vector<std::string>& pieces, char separator);
