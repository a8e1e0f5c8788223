#include "engine/json_numbers.hpp"

#include <nlohmann/json.hpp>

#include "engine/json_scan.hpp"
#include "engine/number_text.hpp"

namespace engine {

namespace {

bool startsNumber(char c) {
    return c == '-' || (c >= '0' && c <= '9');
}

bool inNumber(char c) {
    return startsNumber(c) || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Beyond a double in magnitude, by the parser's own reading: from_chars only says "out of
// range", which a number too close to zero is too, and the parser takes that one as 0.
bool overflows(std::string_view token) {
    if (!numberOutOfRange(token)) return false;
    return nlohmann::json::parse(token, nullptr, false).is_discarded();
}

}  // namespace

std::optional<std::string> quoteOverflowingNumbers(std::string_view text) {
    std::optional<std::string> out;
    std::size_t copied = 0;  // text before this is in `out` already
    JsonStringSkipper strings;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (strings.skips(c) || !startsNumber(c)) continue;
        std::size_t end = i;
        while (end < text.size() && inNumber(text[end])) ++end;
        const std::string_view token = text.substr(i, end - i);
        if (overflows(token)) {
            if (!out) out.emplace();
            out->append(text.substr(copied, i - copied));
            out->append("\"").append(token).append("\"");
            copied = end;
        }
        i = end - 1;
    }
    if (out) out->append(text.substr(copied));
    return out;
}

}  // namespace engine
