#pragma once
// The balance report (--balance LEVELS RUNS): the autopilot plays every difficulty row up to
// LEVELS, RUNS times each from a fresh store, and the results go to a Markdown table and a plot
// that designers tune "Datas/Difficults" by. The pilot is the expert, the novice (pilot.h), or
// both one after the other, each with its own table and its own curves in the one plot.
#include <string>
#include <vector>

#include "app/options.h"

namespace app {

// What one difficulty row gave over its runs.
struct BalanceRow {
    int level = 0;
    int killTarget = 0;  // from the table, for reading the row next to its results
    // The level lies past the table's last row and is played on that row, as a player would
    // play it; the table marks it so that its results are not read as a row of their own.
    bool pastTable = false;
    int runs = 0;
    int wins = 0;
    int timeouts = 0;       // runs that reached the time cap undecided (not wins)
    double runSeconds = 0;  // mean virtual seconds from the start drag to the result
    double coins = 0;       // mean coins held after the run (the store starts empty)
    double kills = 0;       // mean kills
    double WinRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0; }
};

// One pilot's rows.
struct BalanceSeries {
    autopilot::Pilot pilot = autopilot::Pilot::Expert;
    std::vector<BalanceRow> rows;
};

// Plays the runs as child processes of `program` (this executable), several at once, and writes
// the table and the plot. Returns the process exit code.
int RunBalance(const Options& options, const std::string& program);

// The Markdown table of the rows.
std::string BalanceTable(const std::vector<BalanceRow>& rows);

}  // namespace app
