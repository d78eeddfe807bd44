// The duskpatrol program: parses the options and hands over to a front end. The main loop of
// each front end stays in its own Run function, called from here.
#include <cstdio>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"
#include "app/startup.h"
#ifdef __EMSCRIPTEN__
#include "app/web.h"
#else
#include "app/balance.h"
#include "app/desktop.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef __EMSCRIPTEN__
    // A page has no command line; its address gives the options.
    args = app::PageArgs();
#endif
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(app::UsageText().c_str(), stdout);
            return 0;
        }
    }
    std::string error;
    std::optional<app::Options> options = app::ParseOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "duskpatrol: %s; see --help\n", error.c_str());
        return 2;
    }
    if (options->checkData) return app::CheckDataFiles(*options);
#ifdef __EMSCRIPTEN__
    if (options->headless) {
        // The report goes to the page's memory, where the page reads it.
        if (options->report.empty()) options->report = "/headless-report.json";
        const int code = app::RunHeadless(*options);
        app::PublishHeadlessReport(*options, code);
        return code;
    }
    return app::RunWeb(*options);
#else
    // The balance report plays its runs as copies of this program.
    if (options->balanceLevels > 0) return app::RunBalance(*options, "/proc/self/exe");
    if (options->headless) return app::RunHeadless(*options);
    return app::RunDesktop(*options);
#endif
}
