/*
 * Keeps a list of the program's static variables, each with a way to put it back and to check that
 * it is at its start value. StaticsOwner objects fill the list as they are constructed; the
 * resets, the NotAtStart checks and the table then walk it. An entry's kind decides which resets
 * reach it.
 */
#include "engine/statics/statics.h"

#include <algorithm>

namespace eng {
namespace {

// Made on first use: registrars in other files may run before anything here is initialised.
std::vector<StaticEntry>& Entries() {
    static std::vector<StaticEntry> entries;
    return entries;
}

// The registry lists itself: it is a static too, and no reset may ever empty it.
const StaticsOwner kStatics{
    StaticLasting("eng::Entries()::entries", "this list", "every registrar's entries"),
};

// A table cell: a pipe would split the cell.
std::string Cell(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

// Play entries are reset every time, Setup entries only with setupToo. Lasting entries made by
// StaticLasting are passed over because their reset is empty, not because of their kind. A reset
// must not add entries, as growing the list would break this loop.
void ResetKinds(bool setupToo) {
    for (const StaticEntry& e : Entries())
        if (e.reset && (e.kind == StaticKind::Play || setupToo)) e.reset();
}

}  // namespace

const char* StaticKindName(StaticKind kind) {
    switch (kind) {
        case StaticKind::Play:
            return "play";
        case StaticKind::Setup:
            return "setup";
        case StaticKind::Lasting:
            return "lasting";
    }
    return "play";
}

const char* OnReloadName(OnReload onReload) {
    return onReload == OnReload::Renewed ? "renewed" : "kept";
}

void Statics::Add(StaticEntry entry) {
    Entries().push_back(std::move(entry));
}

const std::vector<StaticEntry>& Statics::All() {
    return Entries();
}

// Gives the first match, as Add does not refuse duplicate names. The pointer leads into the
// vector, so a later Add may invalidate it.
const StaticEntry* Statics::Find(const std::string& name) {
    for (const StaticEntry& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}

void Statics::ResetPlay() {
    ResetKinds(false);
}

void Statics::ResetAll() {
    ResetKinds(true);
}

// Lists Play names first, then Setup; Lasting entries are not checked.
std::vector<std::string> Statics::NotAtStart() {
    std::vector<std::string> names = NotAtStart(StaticKind::Play);
    for (std::string& name : NotAtStart(StaticKind::Setup))
        names.push_back(std::move(name));
    return names;
}

std::vector<std::string> Statics::NotAtStart(StaticKind kind) {
    std::vector<std::string> names;
    // An entry without a check is skipped, not reported. With one service still set, for example,
    // the services' slot list is named here until it is cleared.
    for (const StaticEntry& e : Entries())
        if (e.kind == kind && e.atStart && !e.atStart()) names.push_back(e.name);
    return names;
}

std::string Statics::Table() {
    // Sorts pointers, so the list keeps its registration order, which can vary between builds,
    // while the table comes out by name.
    std::vector<const StaticEntry*> sorted;
    for (const StaticEntry& e : Entries())
        sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(),
              [](const StaticEntry* a, const StaticEntry* b) { return a->name < b->name; });
    std::string out =
        "| static | at start | put back | on reload | what |\n|---|---|---|---|---|\n";
    for (const StaticEntry* e : sorted)
        out += "| `" + e->name + "` | " + Cell(e->start) + " | " + StaticKindName(e->kind) + " | " +
               OnReloadName(e->onReload) + " | " + Cell(e->note) + " |\n";
    return out;
}

StaticEntry StaticWith(StaticKind kind, std::string name, std::string start, std::string note,
                       std::function<void()> reset, std::function<bool()> atStart,
                       OnReload onReload) {
    // The entry's fields are in a different order from the parameters: kind and onReload sit
    // between start and note.
    return {std::move(name),  std::move(start),  kind, onReload, std::move(note),
            std::move(reset), std::move(atStart)};
}

StaticEntry StaticLasting(std::string name, std::string start, std::string note) {
    return {std::move(name),
            std::move(start),
            StaticKind::Lasting,
            OnReload::Kept,
            std::move(note),
            {},
            {}};
}

StaticsOwner::StaticsOwner(std::initializer_list<StaticEntry> entries) {
    // Copied, because the elements of an initializer_list are const.
    for (const StaticEntry& e : entries)
        Statics::Add(e);
}

}  // namespace eng
