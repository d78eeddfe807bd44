#include "app/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <limits>
#include <map>
#include <sstream>
#include <type_traits>

#include "engine/store/store.h"
#include "game/data/data_check.h"

namespace app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // The web build's C++ library has no floating-point from_chars. strtod reads the same
        // numbers once the leading blanks and plus sign that from_chars refuses are refused.
        if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+')
            return false;
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size() || errno == ERANGE) return false;
        // "nan" and "inf" read as numbers, but no option means anything by them.
        if (!std::isfinite(value) || !std::isfinite(static_cast<T>(value))) return false;
        out = static_cast<T>(value);
        return true;
    } else {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end;
    }
}

// Why the value just refused is wrong, when a check knows better than the option's help text.
std::string& Why() {
    static std::string why;
    return why;
}

bool Refuse(const std::string& why) {
    Why() = why;
    return false;
}

// A number from `lo` to `hi`, both included.
template <class T>
bool ParseInRange(const std::string& text, T lo, T hi, T& out) {
    T value{};
    if (!ParseNumber(text, value)) return Refuse("not a number");
    if (value < lo || value > hi) {
        std::ostringstream range;
        range << std::setprecision(7) << "out of range: from " << lo << " to " << hi;
        return Refuse(range.str());
    }
    out = value;
    return true;
}

// The sides of a window or screenshot, in pixels.
constexpr int kSideMin = 16;
constexpr int kSideMax = 16384;

bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return Refuse("not WIDTHxHEIGHT");
    return ParseInRange(text.substr(0, x), kSideMin, kSideMax, w) &&
           ParseInRange(text.substr(x + 1), kSideMin, kSideMax, h);
}

namespace fs = std::filesystem;

// A file the run reads: it must be there, be a file, and be readable.
bool ReadableFile(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return Refuse("empty");
    if (fs::is_directory(path, ec)) return Refuse("a folder, not a file");
    if (!fs::exists(path, ec)) return Refuse("no such file");
    if (access(path.c_str(), R_OK) != 0) return Refuse("cannot be read");
    return true;
}

// A file the run writes at its end: tried now, so that a long run does not end in nothing. A
// file that is not there yet is made and taken away again; one that is there is left as it is.
// Missing folders on the way are made by the writer; the nearest one there must take them.
bool WritableFile(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return Refuse("empty");
    if (fs::is_directory(path, ec)) return Refuse("a folder, not a file");
    const bool existed = fs::exists(path, ec);
    fs::path folder = fs::path(path).parent_path();
    if (!existed && !folder.empty() && !fs::exists(folder, ec)) {
        while (folder.has_parent_path() && folder != folder.parent_path() &&
               !fs::exists(folder, ec))
            folder = folder.parent_path();
        if (!fs::is_directory(folder, ec)) return Refuse(folder.string() + " is not a folder");
        if (access(folder.c_str(), W_OK | X_OK) != 0)
            return Refuse("no folder can be made in " + folder.string());
        return true;
    }
    if (!existed && !folder.empty() && !fs::is_directory(folder, ec))
        return Refuse(folder.string() + " is not a folder");
    const int fd = open(path.c_str(), existed ? O_WRONLY : O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return Refuse(std::string("cannot be written: ") + std::strerror(errno));
    close(fd);
    if (!existed) unlink(path.c_str());
    return true;
}

// A folder the run reads from.
bool ExistingFolder(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return Refuse("empty");
    if (!fs::exists(path, ec)) return Refuse("no such folder");
    if (!fs::is_directory(path, ec)) return Refuse("a file, not a folder");
    return true;
}

// A folder the run keeps its files in, made when missing.
bool UsableFolder(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return Refuse("empty");
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) return Refuse("a file, not a folder");
    return true;
}

struct OptionRule {
    bool takesValue;
    std::function<bool(Options&, const std::string&)> apply;
    const char* help;
    bool takesTwo = false;  // the value is two words, passed joined by one blank
};

bool ParsePair(const std::string& text, int max, int& a, int& b) {
    const size_t blank = text.find(' ');
    return blank != std::string::npos && ParseInRange(text.substr(0, blank), 1, max, a) &&
           ParseInRange(text.substr(blank + 1), 1, max, b);
}

// The longest run an option can ask for: eleven and a half days, far past any soak.
constexpr double kSecondsMax = 1e6;
// Balance runs at once: each is a whole game in its own process.
constexpr int kJobsMax = 64;
// Rows and runs of one balance report.
constexpr int kBalanceMax = 1000;

// Every option, and the one place its value is checked. A rule stores the value and says
// whether it is good: numbers through ParseInRange (finite, within their range), paths through
// ReadableFile, WritableFile, ExistingFolder or UsableFolder, anything else through Refuse(why).
// A refused value is then one line naming the option, the value and the why (or the help text).
const std::map<std::string, OptionRule>& Rules() {
    static const std::map<std::string, OptionRule> rules = {
        {"--headless",
         {false, [](Options& o, const std::string&) { return o.headless = true; },
          "run without a window, on virtual time"}},
        {"--seconds",
         {true,
          [](Options& o, const std::string& v) {
              return ParseInRange(v, 0.0, kSecondsMax, o.seconds);
          },
          "S: seconds to run (virtual seconds when headless), 0 to 1000000"}},
        {"--seed",
         {true,
          [](Options& o, const std::string& v) {
              uint64_t s = 0;
              if (!ParseInRange<uint64_t>(v, 0, std::numeric_limits<uint64_t>::max(), s))
                  return false;
              o.seed = s;
              return true;
          },
          "N: seed of the shared random source"}},
        {"--data-dir",
         {true,
          [](Options& o, const std::string& v) {
              o.dataDir = v;
              return UsableFolder(v);
          },
          "DIR: folder of the preference store and analytics"}},
        {"--resources",
         {true,
          [](Options& o, const std::string& v) {
              o.resources = v;
              return ExistingFolder(v);
          },
          "DIR: resource folder to use instead of the built-in one"}},
        {"--script",
         {true,
          [](Options& o, const std::string& v) {
              o.script = v;
              return ReadableFile(v);
          },
          "FILE: timed pointer input"}},
        {"--report",
         {true,
          [](Options& o, const std::string& v) {
              o.report = v;
              return WritableFile(v);
          },
          "FILE: write a JSON report on exit"}},
        {"--screenshot",
         {true,
          [](Options& o, const std::string& v) {
              o.screenshot = v;
              return WritableFile(v);
          },
          "FILE: save a PNG of the last frame (with --seconds)"}},
        {"--window",
         {true,
          [](Options& o, const std::string& v) {
              return ParseSize(v, o.windowWidth, o.windowHeight);
          },
          "WxH: window size in pixels, each side 16 to 16384"}},
        {"--fullscreen",
         {false, [](Options& o, const std::string&) { return o.fullscreen = true; },
          "fill the screen"}},
        {"--autopilot",
         {false, [](Options& o, const std::string&) { return o.autopilot = true; },
          "let the autopilot play through pointer input"}},
        {"--victories",
         {true,
          [](Options& o, const std::string& v) {
              return ParseInRange(v, 1, std::numeric_limits<int>::max(), o.victories);
          },
          "N: stop once N levels have been won (before --seconds runs out)"}},
        {"--fps",
         {false, [](Options& o, const std::string&) { return o.fps = true; },
          "show the frame-rate display"}},
        {"--ads-fill",
         {true,
          [](Options& o, const std::string& v) {
              float f = 0;
              if (!ParseInRange(v, 0.0f, 1.0f, f)) return false;
              o.adsFill = f;
              return true;
          },
          "RATE: share of advertisement loads that succeed, 0 to 1"}},
        {"--ads-latency",
         {true,
          [](Options& o, const std::string& v) {
              float f = 0;
              if (!ParseInRange(v, 0.0f, 3600.0f, f)) return false;
              o.adsLatency = f;
              return true;
          },
          "S: seconds an advertisement takes to load, 0 to 3600"}},
        {"--monkey",
         {true,
          [](Options& o, const std::string& v) {
              return ParseInRange<uint64_t>(v, 1, std::numeric_limits<uint32_t>::max(), o.monkey);
          },
          "N: send N seeded random pointer events, checking the game's invariants every frame "
          "(headless)"}},
        {"--stage",
         {true,
          [](Options& o, const std::string& v) {
              o.stage = v;
              return v == "victory" || v == "rewarded" || Refuse("not victory or rewarded");
          },
          "NAME: start in a staged state for screenshots: victory or rewarded"}},
        {"--single-run",
         {false, [](Options& o, const std::string&) { return o.singleRun = true; },
          "stop at the first victory or defeat; the autopilot never continues"}},
        {"--balance",
         {true,
          [](Options& o, const std::string& v) {
              return ParsePair(v, kBalanceMax, o.balanceLevels, o.balanceRuns);
          },
          "LEVELS RUNS: play every difficulty row up to LEVELS RUNS times with the autopilot and "
          "write a table (--report, or balance.md in --data-dir) and a PNG plot next to it; "
          "each 1 to 1000; levels past the table's last row are marked",
          true}},
        {"--jobs",
         {true,
          [](Options& o, const std::string& v) { return ParseInRange(v, 1, kJobsMax, o.jobs); },
          "N: balance runs played at once, 1 to 64 (default: one per processor)"}},
        {"--sample-every",
         {true,
          [](Options& o, const std::string& v) {
              return ParseInRange(v, 1.0 / 60.0, kSecondsMax, o.sampleEvery);
          },
          "S: add memory, live objects and play counters to the report every S virtual seconds "
          "and after every return to the menu (headless)"}},
        {"--check-data",
         {false, [](Options& o, const std::string&) { return o.checkData = true; },
          "check the data files of --resources (or the built-in ones), print every fault, and "
          "exit 1 if there is one"}},
        {"--until-screen",
         {true,
          [](Options& o, const std::string& v) {
              o.untilScreen = v;
              return !v.empty();
          },
          "NAME: stop (and take the --screenshot) a moment after the screen NAME is shown, such "
          "as Victory or GameOver; the autopilot leaves it alone; --seconds is the cap"}},
        {"--pilot",
         {true,
          [](Options& o, const std::string& v) {
              o.bothPilots = v == "both";
              const std::optional<autopilot::Pilot> pilot = autopilot::PilotByName(v);
              if (pilot) o.pilot = *pilot;
              return pilot || o.bothPilots;
          },
          "NAME: who plays with --autopilot and --balance: expert (the default) or novice, a new "
          "player's hand; --balance also takes both, to play every row with each"}},
        {"--analytics-fail",
         {false, [](Options& o, const std::string&) { return o.analyticsFail = true; },
          "make the analytics service fail to start"}},
    };
    return rules;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        auto it = Rules().find(name);
        if (it == Rules().end()) {
            *error = "unknown option '" + name + "'";
            std::vector<std::string_view> known;
            for (const auto& [option, rule] : Rules())
                known.push_back(option);
            if (name.starts_with("--"))
                *error += " (nearest: " + std::string(NearestKey(name, known)) + ")";
            return std::nullopt;
        }
        std::string value;
        if (it->second.takesValue) {
            if (i + 1 >= args.size()) {
                *error = "option " + name + " needs a value";
                return std::nullopt;
            }
            value = args[++i];
            if (it->second.takesTwo) {
                if (i + 1 >= args.size()) {
                    *error = "option " + name + " needs two values";
                    return std::nullopt;
                }
                value += " " + args[++i];
            }
        }
        Why().clear();
        if (!it->second.apply(options, value)) {
            *error = "bad value '" + value + "' for " + name + ": " +
                     (Why().empty() ? std::string(it->second.help) : Why());
            return std::nullopt;
        }
    }
    // Options that make no sense together.
    if (options.headless && !options.screenshot.empty()) {
        *error =
            "--screenshot needs a window, not --headless (SDL_VIDEODRIVER=offscreen draws "
            "one without a display)";
        return std::nullopt;
    }
    // One game has one pilot; only the balance report can play a row with each.
    if (options.bothPilots && options.balanceLevels == 0) {
        *error = "--pilot both needs --balance";
        return std::nullopt;
    }
    return options;
}

std::string UsageText() {
    std::string text = "usage: duskpatrol [options]\n\noptions:\n";
    for (const auto& [name, rule] : Rules())
        text += "  " + name + "  " + rule.help + "\n";
    text +=
        "\n"
        "controls:\n"
        "  drag one finger (or the mouse) to steer the squad; the guns aim and fire by "
        "themselves\n"
        "  drag the shop's row sideways to choose a skin; tap its button to buy or to play\n"
        "  Escape pauses and resumes a run, closes an open panel, and quits from the main menu\n"
        "\n"
        "progress (level, coins, skins, sound) is kept in " +
        (eng::DefaultDataDir() / eng::kPrefsFileName).string() +
        " (or in --data-dir); the browser keeps it in the page's localStorage\n"
        "\n"
        "exit codes: 0 done, 1 the game could not start or a file could not be written, 2 bad "
        "input (an option or a script), 3 an invariant broke (--autopilot, --monkey), 4 a script "
        "step could not be done\n"
        "\n"
        "examples:\n"
        "  duskpatrol                                   play in a window\n"
        "  duskpatrol --headless --autopilot --seconds 600 --report run.json\n"
        "                                               ten virtual minutes of autopilot play, "
        "with a report\n"
        "  SDL_VIDEODRIVER=offscreen duskpatrol --window 360x640 --seconds 3 --screenshot "
        "menu.png\n"
        "                                               a picture of the menu at a phone's shape\n";
    return text;
}

}  // namespace app
