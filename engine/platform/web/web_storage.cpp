/*
 * Keeps capped logs of lines in localStorage, one item per name. Each append reads, splits and
 * rewrites the whole item, so a line containing a newline counts as several from the next append
 * on.
 */
#include "engine/platform/web/web_storage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace eng::web_storage {
namespace {

// clang-format off
EM_JS(int, DuskAppendLine, (const char* name, const char* line, int maxLines), {
    try {
        var key = UTF8ToString(name);
        var old = window.localStorage.getItem(key);
        // Splitting an empty string would give one empty line, hence the test.
        var lines = old ? old.split('\n') : [];
        lines.push(UTF8ToString(line));
        // With 2000 lines stored, the push makes 2001 and slice(1) drops the oldest.
        if (lines.length > maxLines) lines = lines.slice(lines.length - maxLines);
        window.localStorage.setItem(key, lines.join('\n'));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, DuskReadItem, (const char* name), {
    var text = "";
    try {
        text = window.localStorage.getItem(UTF8ToString(name)) || "";
    } catch (e) {
        text = "";
    }
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

}  // namespace

bool AppendLine(const std::string& name, const std::string& line) {
    return DuskAppendLine(name.c_str(), line.c_str(), kMaxLines) != 0;
}

std::string Read(const std::string& name) {
    char* text = DuskReadItem(name.c_str());
    std::string result = text ? text : "";
    // DuskReadItem allocates the copy with _malloc, so it is released here once `result` holds the
    // text.
    free(text);
    return result;
}

}  // namespace eng::web_storage
