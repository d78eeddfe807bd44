#pragma once
// The balance plot: win rate, run length and coins per run by level, three stacked panels drawn
// into an RGBA buffer and saved as PNG. Each panel carries its title, its top value and the levels.
#include <string>
#include <vector>

#include "app/balance.h"

namespace app {

// False (and logged) when the file cannot be written.
bool WriteBalancePlot(const std::string& path, const std::vector<BalanceRow>& rows);

}  // namespace app
