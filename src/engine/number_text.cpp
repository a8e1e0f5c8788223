#include "engine/number_text.hpp"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace engine {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return true;
}

// Digits, an optional fraction and an optional exponent, with at least one digit before
// the exponent. Where the fraction starts, or npos.
bool isDecimal(std::string_view text, std::size_t& point) {
    std::size_t i = 0;
    std::size_t digits = 0;
    point = std::string_view::npos;
    for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        point = i++;
        for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t first = i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
        }
        if (i == first) return false;
    }
    return i == text.size();
}

struct Reading {
    std::optional<double> value;
    bool outOfRange = false;
};

Reading readNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view magnitude = negative ? text.substr(1) : text;
    const double sign = negative ? -1.0 : 1.0;
    if (equalsIgnoringCase(magnitude, "inf") || equalsIgnoringCase(magnitude, "infinity"))
        return {sign * std::numeric_limits<double>::infinity()};
    if (equalsIgnoringCase(magnitude, "nan"))
        return {sign * std::numeric_limits<double>::quiet_NaN()};
    std::size_t point = 0;
    if (!isDecimal(magnitude, point)) return {};
    // strtod reads the decimal point of the C library's locale, which is "." unless the
    // program changed it; the checked text is handed over in that locale's spelling.
    std::string copy(magnitude);
    if (point != std::string::npos) {
        const char* localPoint = std::localeconv()->decimal_point;
        if (localPoint && localPoint[0] != '\0' && localPoint[0] != '.')
            copy.replace(point, 1, localPoint);
    }
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return {};
    // A subnormal result is a value still; only infinity or zero from a non-zero text is
    // out of range.
    if (errno == ERANGE && (value == 0.0 || std::isinf(value))) return {std::nullopt, true};
    return {sign * value};
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    return readNumber(text).value;
}

bool numberOutOfRange(std::string_view text) {
    return readNumber(text).outOfRange;
}

}  // namespace engine
