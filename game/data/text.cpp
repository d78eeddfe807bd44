/*
 * Splits and joins separator-delimited lists; joining the pieces of a split gives back the
 * original text.
 */
#include "game/data/text.h"

std::vector<std::string> SplitKeepingEmpty(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(separator, begin);
        // For the last piece `end` is npos, and substr cuts the oversized length to what remains.
        // ",Ranger" gives "" and then "Ranger".
        pieces.emplace_back(text.substr(begin, end - begin));
        if (end == std::string_view::npos) return pieces;
        begin = end + 1;
    }
}

std::string JoinWith(const std::vector<std::string>& pieces, char separator) {
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) joined += separator;
        joined += pieces[i];
    }
    return joined;
}
