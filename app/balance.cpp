/*
 * Measures the difficulty table by playing it: every pilot, level and run becomes a job, a
 * separate headless process of the game with a store and folder of its own. RunBalance lists the
 * jobs, RunAll prepares and launches them side by side, and Collect averages the reports they
 * leave into one row per level. The job's folder is the link between the steps, as the child
 * writes its report there and the parent reads it back after the child has ended. The result is a
 * Markdown table, printed and saved, with a plot beside it.
 */
#include "app/balance.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/balance_plot.h"
#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/store/store.h"
#include "game/data/difficult_manager.h"
#include "game/data/progress.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Virtual seconds after which an undecided run is stopped; the longest rows take a few minutes.
constexpr double kRunCap = 900.0;

// One run to play. Its folder holds the store, the log and the report, so no two jobs may share
// one.
struct Job {
    int level = 0;
    uint64_t seed = 0;
    fs::path dir;
    autopilot::Pilot pilot = autopilot::Pilot::Expert;
};

// The pilots the report plays, in the order their tables come.
std::vector<autopilot::Pilot> Pilots(const Options& options) {
    if (options.bothPilots) return {autopilot::Pilot::Expert, autopilot::Pilot::Novice};
    return {options.pilot};
}

fs::path ResourceRoot(const Options& options) {
    return options.resources.empty() ? fs::path(DUSK_DEFAULT_RESOURCES)
                                     : fs::path(options.resources);
}

// The kill target of every row of the difficulty table, in order, read as the game reads them
// (a faulty row, a text for a number, reads as 0 rather than stopping the report).
std::vector<int> KillTargets(const Options& options) {
    std::vector<int> targets;
    std::ifstream in(ResourceRoot(options) / "Datas/Difficults.json");
    std::stringstream text;
    text << in.rdbuf();
    for (const eng::JsonNode& row : eng::JsonNode::Parse(text.str())["DIFFICULT"].AsArray())
        targets.push_back(row["targetEnemies"].AsInt());
    return targets;
}

// A fresh store on the level and its row, as a player who has just won the level before has.
bool SeedStore(const Job& job) {
    std::error_code ec;
    fs::create_directories(job.dir, ec);
    std::unique_ptr<eng::PrefStore> store = eng::OpenSqlitePrefs(job.dir / eng::kPrefsFileName);
    // A store in any other state might not keep the level, and the run would then start from the
    // wrong place.
    if (store->State() != eng::StoreState::Saving) return false;
    store->SetInt(SCR_LevelManager::SAVE_LEVEL, job.level);
    // Levels count from 1 and table rows from 0, so level 3 plays row 2. The row is not clamped
    // here for levels past the table.
    store->SetInt(SCR_DifficultManager::SAVE_DIFFICULT, job.level - 1);
    // The store is closed on return, before the child process opens the same file.
    return store->Flush();
}

// Starts one run and returns at once with the child's process id, or a negative number when the
// fork failed. RunAll does the waiting.
pid_t Launch(const std::string& program, const Options& options, const Job& job) {
    std::vector<std::string> args = {program,       "--headless",
                                     "--autopilot", "--single-run",
                                     "--seed",      std::to_string(job.seed),
                                     "--seconds",   std::to_string(kRunCap),
                                     "--data-dir",  job.dir.string(),
                                     "--report",    (job.dir / "report.json").string(),
                                     "--pilot",     autopilot::PilotName(job.pilot)};
    // Passed on only when given; otherwise the child finds its resources by its own default.
    if (!options.resources.empty()) {
        args.push_back("--resources");
        args.push_back(options.resources);
    }
    const std::string log = (job.dir / "log.txt").string();
    const pid_t pid = fork();
    // Both the parent and a failed fork leave here; what follows runs in the child.
    if (pid != 0) return pid;
    // The child: its own lines go to its folder, so the table stays readable.
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Without a log file the run still goes ahead, writing to the parent's output.
    if (fd >= 0) {
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    // execv wants writable strings and a null pointer at the end. The pointers lead into args,
    // which must not change from here on.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv failed. _exit skips the exit handlers and stream buffers copied from
    // the parent, and the non-zero code makes RunAll count the run as failed.
    _exit(127);
}

// Runs every job, `jobs` at a time. False when a run could not be started or gave no report.
bool RunAll(const std::string& program, const Options& options, const std::vector<Job>& all) {
    // hardware_concurrency may return 0 when the count is unknown, and a width of 0 would start
    // nothing.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t width = options.jobs > 0 ? static_cast<size_t>(options.jobs) : cores;
    // From process id to the job's place in `all`, to name the run when it ends.
    std::map<pid_t, size_t> running;
    size_t next = 0;
    bool ok = true;
    while (next < all.size() || !running.empty()) {
        // Tops the pool up, then waits for one child to end. With 5 jobs and a width of 2, two
        // start at once and each later one starts as another finishes.
        while (next < all.size() && running.size() < width) {
            if (!SeedStore(all[next])) return false;
            const pid_t pid = Launch(program, options, all[next]);
            if (pid < 0) return false;
            running[pid] = next++;
        }
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) return false;
        const auto it = running.find(done);
        // A child that was not launched here is none of this pool's business.
        if (it == running.end()) continue;
        // A run killed by a signal fails as well as one with a non-zero exit code. The remaining
        // jobs still play, so one failure does not cost the whole table.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            eng::LogError("balance: the run with seed " + std::to_string(all[it->second].seed) +
                          " failed; see " + (all[it->second].dir / "log.txt").string());
            ok = false;
        }
        running.erase(it);
    }
    return ok;
}

// The rows of one pilot's runs.
std::vector<BalanceRow> Collect(const Options& options, const std::vector<Job>& all,
                                autopilot::Pilot pilot) {
    const std::vector<int> targets = KillTargets(options);
    // Row i stands for level i + 1, and the jobs must come from the same balanceLevels, since
    // their level is used as an index below.
    std::vector<BalanceRow> rows(static_cast<size_t>(options.balanceLevels));
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].level = static_cast<int>(i) + 1;
        // Past the table the last row stays in force.
        if (!targets.empty()) rows[i].killTarget = targets[std::min(i, targets.size() - 1)];
        // With a table of 30 rows, level 32 has i = 31: it takes the target of row 29 and is
        // marked as past the table.
        rows[i].pastTable = i >= targets.size();
    }
    for (const Job& job : all) {
        if (job.pilot != pilot) continue;
        std::ifstream in(job.dir / "report.json");
        // The last argument turns off exceptions, so a missing or broken report gives a discarded
        // value. Such a run is left out of the averages and of the run count.
        const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
        if (report.is_discarded()) continue;
        BalanceRow& row = rows[static_cast<size_t>(job.level - 1)];
        ++row.runs;
        if (report.value("victories", 0) > 0) ++row.wins;
        // Neither won nor lost means the run was stopped by the time cap.
        if (report.value("victories", 0) + report.value("defeats", 0) == 0) ++row.timeouts;
        // These three fields hold sums until the loop below divides them by the number of runs.
        row.runSeconds += report.value("runSeconds", 0.0);
        row.coins += report.value("coins", 0.0);
        row.kills += report.value("kills", 0.0);
    }
    for (BalanceRow& row : rows) {
        // A level without a single report has nothing to average, and dividing would be by zero.
        if (row.runs == 0) continue;
        row.runSeconds /= row.runs;
        row.coins /= row.runs;
        row.kills /= row.runs;
    }
    return rows;
}

// An explicit report path wins; otherwise the table goes to the data folder. The runs themselves
// do not use that folder.
fs::path TablePath(const Options& options) {
    if (!options.report.empty()) return options.report;
    const fs::path dir =
        options.dataDir.empty() ? eng::DefaultDataDir() : fs::path(options.dataDir);
    return dir / "balance.md";
}

// Who plays, in the report's words.
std::string PilotText(autopilot::Pilot pilot) {
    if (pilot == autopilot::Pilot::Expert) return "the expert autopilot";
    return "the novice autopilot, a new player's hand (it " +
           autopilot::DescribeHandicaps(autopilot::Handicaps{}) + ")";
}

// What the tables show and how they were made, above them, with the plot.
std::string Heading(const Options& options, const std::string& plotName) {
    const std::vector<autopilot::Pilot> pilots = Pilots(options);
    std::string command = "duskpatrol --balance " + std::to_string(options.balanceLevels) + " " +
                          std::to_string(options.balanceRuns);
    if (options.bothPilots)
        command += " --pilot both";
    else if (options.pilot != autopilot::Pilot::Expert)
        command += std::string(" --pilot ") + autopilot::PilotName(options.pilot);
    std::string who = PilotText(pilots.front());
    if (pilots.size() > 1) who += ", and then " + PilotText(pilots.back()) + ",";
    char text[640];
    std::snprintf(text, sizeof text,
                  " plays each difficulty row %d times, every run from a fresh store on that "
                  "level and row, to its first victory or defeat (no continue; undecided after "
                  "%.0f virtual seconds). Every row replays the same seeds. Run length is in "
                  "virtual seconds from the start; coins are those held after the run.\n\n",
                  options.balanceRuns, kRunCap);
    // The plot is linked by file name alone, so the link holds as long as the table and the
    // picture stay in the same folder.
    return "# Balance report\n\n`" + command + "`: " + who + text +
           "![Win rate, run length and coins per run by level](" + plotName + ")\n\n";
}

// A table per pilot; under a heading of its own when there are two.
std::string Tables(const std::vector<BalanceSeries>& all) {
    std::string out;
    for (const BalanceSeries& series : all) {
        if (all.size() > 1) {
            std::string name = autopilot::PilotName(series.pilot);
            // toupper is undefined for negative values, which a plain char may hold, hence the
            // cast.
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
            out += (out.empty() ? "## " : "\n## ") + name + "\n\n";
        }
        out += BalanceTable(series.rows);
    }
    return out;
}

}  // namespace

std::string BalanceTable(const std::vector<BalanceRow>& rows) {
    std::ostringstream out;
    out << "| Level | Kill target | Runs | Win rate | Run length (s) | Coins per run | Kills | "
           "Undecided |\n";
    out << "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    char line[256];
    int past = 0;
    for (const BalanceRow& r : rows) {
        // WinRate is a fraction, so 0.75 prints as 75 %. The star after a level points to the note
        // under the table.
        std::snprintf(line, sizeof line, "| %d%s | %d | %d | %.0f %% | %.1f | %.1f | %.1f | %d |\n",
                      r.level, r.pastTable ? "*" : "", r.killTarget, r.runs, 100.0 * r.WinRate(),
                      r.runSeconds, r.coins, r.kills, r.timeouts);
        out << line;
        past += r.pastTable ? 1 : 0;
    }
    // The blank line ends the table, and the backslash keeps Markdown from reading the star as
    // formatting.
    if (past > 0)
        out << "\n\\* " << past << (past == 1 ? " level lies" : " levels lie")
            << " past the last row of \"Datas/Difficults\" and " << (past == 1 ? "is" : "are")
            << " played on that row, as the game plays every level past the table.\n";
    return out.str();
}

int RunBalance(const Options& options, const std::string& program) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "duskbalance-XXXXXX").string();
    // mkdtemp replaces the X's in place with a unique ending, so two reports running at once do
    // not mix their folders.
    if (!mkdtemp(pattern.data())) {
        eng::LogError("balance: cannot make a folder for the runs");
        return 1;
    }
    const fs::path scratch = pattern;
    std::vector<Job> jobs;
    for (const autopilot::Pilot pilot : Pilots(options))
        for (int level = 1; level <= options.balanceLevels; ++level)
            for (int run = 0; run < options.balanceRuns; ++run) {
                // Every row replays the same seeds, so the differences between rows come from
                // the table rather than from the draws; both pilots play them too.
                const uint64_t seed = static_cast<uint64_t>(run) + 1u + options.seed.value_or(0);
                char name[48];
                // Pilot, level and run together make the folder name unique within this report.
                std::snprintf(name, sizeof name, "%s-L%d-%d", autopilot::PilotName(pilot), level,
                              run);
                jobs.push_back({level, seed, scratch / name, pilot});
            }
    const bool ok = RunAll(program, options, jobs);
    std::vector<BalanceSeries> series;
    // Collected even after a failure, so the runs that did finish still show.
    for (const autopilot::Pilot pilot : Pilots(options))
        series.push_back({pilot, Collect(options, jobs, pilot)});
    // After a failure the folders stay, because the logged message points to a log inside them.
    if (ok) fs::remove_all(scratch, ec);

    const fs::path tablePath = TablePath(options);
    fs::path plotPath = tablePath;
    plotPath.replace_extension(".png");
    const std::string table = Heading(options, plotPath.filename().string()) + Tables(series);
    // Printed before the file is written, so the table is not lost if the path cannot be written.
    std::fputs(table.c_str(), stdout);
    if (tablePath.has_parent_path()) fs::create_directories(tablePath.parent_path(), ec);
    std::ofstream out(tablePath);
    out << table;
    // Closing first flushes the last bytes, so the check below also catches a write that fails at
    // the very end.
    out.close();
    if (!out) {
        eng::LogError("balance: cannot write " + tablePath.string());
        return 1;
    }
    const fs::path font = ResourceRoot(options) / "Fonts/DejaVuSans-Bold.ttf";
    if (!WriteBalancePlot(plotPath.string(), series, font.string())) return 1;
    // The table and plot exist by now, but a failed run still shows in the exit code.
    return ok ? 0 : 1;
}

}  // namespace app
