#pragma once
// The balance plot: win rate, run length and coins per run by level, three stacked panels drawn
// into an RGBA buffer and saved as PNG, one curve per pilot in each, named in a legend on top.
// Each panel carries its title, its scale and the levels.
#include <string>
#include <vector>

#include "app/balance.h"

namespace app {

// Words are set in the font at `fontPath`. False (and logged) when the file cannot be written.
bool WriteBalancePlot(const std::string& path, const std::vector<BalanceSeries>& series,
                      const std::string& fontPath);

}  // namespace app
