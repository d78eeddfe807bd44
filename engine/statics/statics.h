#pragma once
// Every piece of process-wide mutable state of the engine and the game, listed in one registry:
// its name, its value when the process starts, who puts it back, and what a scene reload does
// to it.
//
// The owner of a static lists it from its own .cpp with one registrar object, so the listing is
// linked into a program exactly when the static is:
//
//     const StaticsOwner kStatics{
//         StaticVar(StaticKind::Setup, "eng::Input::g_width", g_width, "540",
//                   "the screen's width, pixels"),
//     };
//
// A scene reload itself touches none of them: the world destroys the scene's objects and
// builds the scene again, and only game code changes a static on its way. Putting statics back
// to their start values is for tests, which play many games in one process: ResetPlay before
// each game, ResetAll for a whole new process. The game never calls either.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// Who puts a static back to its start value.
enum class StaticKind {
    Play,     // changed by playing; ResetPlay and ResetAll put it back
    Setup,    // set by a front end or a test fixture before play; only ResetAll puts it back
    Lasting,  // a cache or the engine's own bookkeeping, right for any game: never put back
};

// What a scene reload does to a static.
enum class OnReload {
    Kept,     // lives on as it is
    Renewed,  // game code empties or sets it again on the way through a reload (`note` says who)
};

const char* StaticKindName(StaticKind kind);
const char* OnReloadName(OnReload onReload);

struct StaticEntry {
    std::string name;   // as the code spells it (a function's own static as Function()::name)
    std::string start;  // its value when the process starts, in words
    StaticKind kind = StaticKind::Play;
    OnReload onReload = OnReload::Kept;
    std::string note;               // what it holds, or who changes it around a reload
    std::function<void()> reset;    // back to the start value; none for a lasting one
    std::function<bool()> atStart;  // whether it holds the start value; none for a lasting one
};

class Statics {
  public:
    static void Add(StaticEntry entry);
    // In the order the registrars ran (one owner's entries stay together).
    static const std::vector<StaticEntry>& All();
    static const StaticEntry* Find(const std::string& name);
    // Every play static back to its start value: a game as a new process would start it, with
    // the fixture's resource folder, store, seed and screen kept.
    static void ResetPlay();
    // Every static back to its start value, as a new process has it.
    static void ResetAll();
    // The names of the statics that do not hold their start value, of one kind or of both
    // kinds that are put back.
    static std::vector<std::string> NotAtStart();
    static std::vector<std::string> NotAtStart(StaticKind kind);
    // The listing as a Markdown table sorted by name, as docs/architecture.md shows it.
    static std::string Table();
};

// Lists a variable whose start value is the one it holds now, at static initialisation: the
// registrar comes after the variable's definition or its header in the owner's .cpp, so the
// variable is initialised first. The type needs == and copies.
template <class T>
StaticEntry StaticVar(StaticKind kind, std::string name, T& var, std::string start,
                      std::string note, OnReload onReload = OnReload::Kept) {
    StaticEntry e{std::move(name), std::move(start), kind, onReload, std::move(note), {}, {}};
    if (kind == StaticKind::Lasting) return e;
    e.reset = [&var, first = var] { var = first; };
    e.atStart = [&var, first = var] { return var == first; };
    return e;
}

// Lists a static that is put back and checked some other way (a list of callbacks, a slot
// with its own Reset).
StaticEntry StaticWith(StaticKind kind, std::string name, std::string start, std::string note,
                       std::function<void()> reset, std::function<bool()> atStart,
                       OnReload onReload = OnReload::Kept);

// A static kept for the whole process and never put back (a cache, the engine's bookkeeping).
StaticEntry StaticLasting(std::string name, std::string start, std::string note);

// The registrar object of one owner: `const eng::StaticsOwner kStatics{...};` at namespace
// scope of the owner's .cpp.
struct StaticsOwner {
    StaticsOwner(std::initializer_list<StaticEntry> entries);
};

}  // namespace eng
