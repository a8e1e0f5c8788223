/*
 * Turns a page address's query into typed options, or into a message saying which value was
 * refused. The query is cut at "&" and then at the first "=", both halves are decoded, and the
 * name picks the check its value must pass. The helpers share no state and report failure through
 * an empty optional or false; the first refusal ends the reading and discards the options gathered
 * so far.
 */
#include "app/url_options.hpp"

#include <algorithm>

#include "core/time_text.hpp"

namespace app {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One to nineteen digits: every such number fits the seed.
std::optional<std::uint64_t> readSeed(std::string_view text) {
    // Nineteen nines is still below 2^64, while twenty digits could wrap round in the loop below.
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// "YYYY-MM-DD HH:MM" on the local clock, a moment that exists.
std::optional<std::chrono::system_clock::time_point> readMinute(std::string_view text) {
    constexpr std::string_view kShape = "0000-00-00 00:00";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    // The shape test looks only at digits and separators, so "2026-13-40 00:00" gets this far;
    // turning it down is left to the parse.
    return core::parseStoredTime(std::string(text) + ":00");
}

// A file beside the page or below it: letters, digits, "-", "_", "." and "/" only, with
// no empty, "." or ".." step, so it can name nothing outside the page's folder.
bool isPagePath(std::string_view path) {
    if (path.empty() || path.size() > 200) return false;
    for (const char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '/';
        if (!plain) return false;
    }
    std::size_t start = 0;
    // The bound includes the end itself so that a trailing slash is seen: for "a/" the second
    // round starts at 2, finds an empty step and refuses the path.
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view step = path.substr(start, slash - start);
        if (step.empty() || step == "." || step == "..") return false;
        start = slash + 1;
    }
    return true;
}

}  // namespace

std::string decodeQueryValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" without two hex digits after it is kept as it stands, so "50%" stays "50%", while
        // "%3A" gives 3 * 16 + 10 = 58, a colon.
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<UrlOptions> readUrlOptions(std::string_view query, std::string& problem) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    UrlOptions options;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Without the test for npos, adding 1 would wrap to 0 and the loop would read the same
        // last pair for ever.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        // Decoding comes after the cutting, so an escaped "%26" or "%3D" stays part of its value.
        const std::string name = decodeQueryValue(pair.substr(0, eq));
        const std::string value =
            eq == std::string_view::npos ? std::string() : decodeQueryValue(pair.substr(eq + 1));
        // A name given twice takes its last value, though each one must pass its check.
        if (name == "seed") {
            options.seed = readSeed(value);
            if (!options.seed) {
                problem = "seed: \"" + value + "\" is not a whole number, e.g. seed=1";
                return std::nullopt;
            }
        } else if (name == "now") {
            options.now = readMinute(value);
            if (!options.now) {
                problem = "now: \"" + value +
                          "\" is not a local date and time YYYY-MM-DD HH:MM, e.g. "
                          "now=2026-12-24%2009:30";
                return std::nullopt;
            }
        } else if (name == "script") {
            // The check sees the decoded text, so "%2e%2e/x" is refused just as "../x" is.
            if (!isPagePath(value)) {
                problem = "script: \"" + value + "\" is not a file beside the page";
                return std::nullopt;
            }
            options.script = value;
        } else if (name == "frames") {
            if (value != "fixed" && value != "real") {
                problem = "frames: \"" + value + "\" is neither fixed nor real";
                return std::nullopt;
            }
            options.fixedFrames = value == "fixed";
        }
    }
    return options;
}

}  // namespace app
