/*
 * Turns resource paths into files under one root folder, reads text assets from it and orders
 * frame names. File lookups go through ResourceFile, which refuses a path that leaves the root
 * before the disk is touched; TextAssetFile then probes the extensions and LoadText reads what it
 * found. The root is one shared static read afresh by each lookup, so changing it leaves paths
 * already returned as they were.
 */
#include "engine/resources/resources.h"

#include <fstream>
#include <iterator>

#include "engine/log/log.h"
#include "engine/statics/statics.h"

namespace eng {
namespace {

std::filesystem::path& Root() {
    static std::filesystem::path root = "resources";
    return root;
}

const StaticsOwner kStatics{
    StaticVar(StaticKind::Setup, "eng::Root()::root", Root(), "\"resources\"",
              "the resource folder, chosen at start"),
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

size_t DigitRunEnd(std::string_view s, size_t from) {
    while (from < s.size() && IsDigit(s[from]))
        ++from;
    return from;
}

// Compares the digit runs a[ia, aEnd) and b[ib, bEnd) by value: <0, 0 or >0.
int CompareNumbers(std::string_view a, size_t ia, size_t aEnd, std::string_view b, size_t ib,
                   size_t bEnd) {
    // Leading zeros go first so that length can decide: "007" against "12" leaves one digit
    // against two and gives -1. Nothing is converted to an integer, so a long run cannot overflow.
    while (ia < aEnd && a[ia] == '0')
        ++ia;
    while (ib < bEnd && b[ib] == '0')
        ++ib;
    if (aEnd - ia != bEnd - ib) return aEnd - ia < bEnd - ib ? -1 : 1;
    return a.substr(ia, aEnd - ia).compare(b.substr(ib, bEnd - ib));
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), {}};
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

}  // namespace

void SetResourceRoot(std::filesystem::path root) {
    Root() = std::move(root);
}
const std::filesystem::path& ResourceRoot() {
    return Root();
}

std::optional<std::filesystem::path> ResourceFile(std::string_view path) {
    std::filesystem::path relative(path);
    // Joining a rooted path with / can replace the root instead of extending it, hence this test.
    // The loop compares whole parts, so "a..b" passes while "a/../b" is refused although it would
    // end inside the root.
    bool escapes = relative.has_root_path();
    for (const auto& part : relative)
        escapes = escapes || part == "..";
    if (escapes) {
        LogError("Resource path \"" + std::string(path) + "\" leaves the resource folder; refused");
        return std::nullopt;
    }
    return Root() / relative;
}

std::optional<std::filesystem::path> TextAssetFile(std::string_view path) {
    if (path.empty()) return std::nullopt;
    auto file = ResourceFile(path);
    if (!file) return std::nullopt;
    std::error_code ec;
    for (const char* extension : {".json", ".txt", ""}) {
        std::filesystem::path candidate = *file;
        // += appends to the name as it stands: "v1.2" becomes "v1.2.json", where replace_extension
        // would give "v1.json".
        candidate += extension;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> LoadText(std::string_view path) {
    const std::optional<std::filesystem::path> file = TextAssetFile(path);
    return file ? ReadFile(*file) : std::nullopt;
}

bool NaturalLess(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            size_t aEnd = DigitRunEnd(a, i), bEnd = DigitRunEnd(b, j);
            int order = CompareNumbers(a, i, aEnd, b, j, bEnd);
            if (order != 0) return order < 0;
            i = aEnd;
            j = bEnd;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) return i == a.size();
    // Only names equal but for leading zeros, or identical ones, get here. Plain order puts
    // "Run_02" before "Run_2", so different names never tie.
    return a < b;
}

}  // namespace eng
