#include "app/options.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <type_traits>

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
        out = static_cast<T>(value);
        return true;
    } else {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end;
    }
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 &&
           h > 0;
}

struct OptionRule {
    bool takesValue;
    std::function<bool(Options&, const std::string&)> apply;
    const char* help;
    bool takesTwo = false;  // the value is two words, passed joined by one blank
};

bool ParsePair(const std::string& text, int& a, int& b) {
    const size_t blank = text.find(' ');
    return blank != std::string::npos && ParseNumber(text.substr(0, blank), a) &&
           ParseNumber(text.substr(blank + 1), b) && a > 0 && b > 0;
}

const std::map<std::string, OptionRule>& Rules() {
    static const std::map<std::string, OptionRule> rules = {
        {"--headless",
         {false, [](Options& o, const std::string&) { return o.headless = true; },
          "run without a window, on virtual time"}},
        {"--seconds",
         {true,
          [](Options& o, const std::string& v) {
              return ParseNumber(v, o.seconds) && o.seconds >= 0;
          },
          "S: seconds to run (virtual seconds when headless)"}},
        {"--seed",
         {true,
          [](Options& o, const std::string& v) {
              uint64_t s = 0;
              if (!ParseNumber(v, s)) return false;
              o.seed = s;
              return true;
          },
          "N: seed of the shared random source"}},
        {"--data-dir",
         {true,
          [](Options& o, const std::string& v) {
              o.dataDir = v;
              return !v.empty();
          },
          "DIR: folder of the preference store and analytics"}},
        {"--resources",
         {true,
          [](Options& o, const std::string& v) {
              o.resources = v;
              return !v.empty();
          },
          "DIR: resource folder to use instead of the built-in one"}},
        {"--script",
         {true,
          [](Options& o, const std::string& v) {
              o.script = v;
              return !v.empty();
          },
          "FILE: timed pointer input"}},
        {"--report",
         {true,
          [](Options& o, const std::string& v) {
              o.report = v;
              return !v.empty();
          },
          "FILE: write a JSON report on exit"}},
        {"--screenshot",
         {true,
          [](Options& o, const std::string& v) {
              o.screenshot = v;
              return !v.empty();
          },
          "FILE: save a PNG of the last frame (with --seconds)"}},
        {"--window",
         {true,
          [](Options& o, const std::string& v) {
              return ParseSize(v, o.windowWidth, o.windowHeight);
          },
          "WxH: window size in pixels"}},
        {"--fullscreen",
         {false, [](Options& o, const std::string&) { return o.fullscreen = true; },
          "fill the screen"}},
        {"--autopilot",
         {false, [](Options& o, const std::string&) { return o.autopilot = true; },
          "let the autopilot play through pointer input"}},
        {"--victories",
         {true,
          [](Options& o, const std::string& v) {
              return ParseNumber(v, o.victories) && o.victories > 0;
          },
          "N: stop once N levels have been won (before --seconds runs out)"}},
        {"--fps",
         {false, [](Options& o, const std::string&) { return o.fps = true; },
          "show the frame-rate display"}},
        {"--ads-fill",
         {true,
          [](Options& o, const std::string& v) {
              float f = 0;
              if (!ParseNumber(v, f) || f < 0 || f > 1) return false;
              o.adsFill = f;
              return true;
          },
          "RATE: share of advertisement loads that succeed (0..1)"}},
        {"--ads-latency",
         {true,
          [](Options& o, const std::string& v) {
              float f = 0;
              if (!ParseNumber(v, f) || f < 0) return false;
              o.adsLatency = f;
              return true;
          },
          "S: seconds an advertisement takes to load"}},
        {"--monkey",
         {true,
          [](Options& o, const std::string& v) { return ParseNumber(v, o.monkey) && o.monkey > 0; },
          "N: send N seeded random pointer events, checking the game's invariants every frame "
          "(headless)"}},
        {"--stage",
         {true,
          [](Options& o, const std::string& v) {
              o.stage = v;
              return v == "victory" || v == "rewarded";
          },
          "NAME: start in a staged state for screenshots: victory or rewarded"}},
        {"--single-run",
         {false, [](Options& o, const std::string&) { return o.singleRun = true; },
          "stop at the first victory or defeat; the autopilot never continues"}},
        {"--balance",
         {true,
          [](Options& o, const std::string& v) {
              return ParsePair(v, o.balanceLevels, o.balanceRuns);
          },
          "LEVELS RUNS: play every difficulty row up to LEVELS RUNS times with the autopilot and "
          "write a table (--report, or balance.md in --data-dir) and a PNG plot next to it",
          true}},
        {"--jobs",
         {true,
          [](Options& o, const std::string& v) { return ParseNumber(v, o.jobs) && o.jobs > 0; },
          "N: balance runs played at once (default: one per processor)"}},
        {"--sample-every",
         {true,
          [](Options& o, const std::string& v) {
              return ParseNumber(v, o.sampleEvery) && o.sampleEvery > 0;
          },
          "S: add memory, live objects and play counters to the report every S virtual seconds "
          "and after every return to the menu (headless)"}},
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
        if (!it->second.apply(options, value)) {
            *error = "bad value '" + value + "' for " + name;
            return std::nullopt;
        }
    }
    // One game has one pilot; only the balance report can play a row with each.
    if (options.bothPilots && options.balanceLevels == 0) {
        *error = "--pilot both needs --balance";
        return std::nullopt;
    }
    return options;
}

std::string UsageText() {
    std::string text = "usage: duskpatrol [options]\n";
    for (const auto& [name, rule] : Rules())
        text += "  " + name + "  " + rule.help + "\n";
    return text;
}

}  // namespace app
