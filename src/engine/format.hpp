#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// How numbers are written: the digit group separator and the decimal point.
struct NumberCulture {
    char groupSeparator = ',';
    char decimalPoint = '.';
};

// Process-wide; the default is ',' and '.'.
void setNumberCulture(NumberCulture culture);
NumberCulture numberCulture();

// One argument of a format pattern. Float and double stay apart because they print with
// different precision by default (7 and 15 significant digits), so that 0.15f * 100 prints
// "15". Bool prints "True"/"False", char as the character.
class FormatArg {
  public:
    using Value = std::variant<std::int64_t, double, float, std::string>;

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
        : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(bool v) : value_(std::string(v ? "True" : "False")) {}
    FormatArg(char c) : value_(std::string(1, c)) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(std::string v) : value_(std::move(v)) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}

    const Value& value() const { return value_; }

  private:
    Value value_;
};

// Composite formatting as the game's text tables write it:
//   "{0}" "{1} / {0}" (any order, repeated)   "{{" "}}" literal braces
//   "{0,5}" "{0,-5}"  right / left aligned in a field of 5 characters
//   "{0:F1}"  fixed decimals, halves away from zero ("F" alone: 2)
//   "{0:N0}"  fixed decimals with digit groups          "{0:P0}"  percent, "13%"
//   "{0:D3}"  integers with at least 3 digits            "{0:G4}"  4 significant digits
//   "{0:#,###}" "{0:#,##0}" "{0:00}" "{0:0.##}"  digit pictures: '0' always shows a digit,
//   '#' only a significant one (so "#,###" writes 0 as ""), ',' between digits groups,
//   ',' before the point divides by 1000, '%' multiplies by 100, "pos;neg;zero" sections,
//   'quoted' and \escaped literals. Exponent pictures ("0.0E+0") are not supported.
// Without a specifier integers print plainly, strings as they are, floats with up to 7 and
// doubles with up to 15 significant digits and no trailing zeros. Specifiers do not apply to
// strings. A placeholder without an argument, an unsupported specifier or a stray brace is
// left in the text as written, with one warning per pattern in the development log.
std::string formatString(std::string_view pattern, const std::vector<FormatArg>& args);
std::string formatString(std::string_view pattern, const std::vector<FormatArg>& args,
                         const NumberCulture& culture);
// The same over any list of arguments (format() hands it an array on the stack).
std::string formatList(std::string_view pattern, std::span<const FormatArg> args);
std::string formatList(std::string_view pattern, std::span<const FormatArg> args,
                       const NumberCulture& culture);

// The same written into `out`, which keeps its room: a text redrawn often reuses its string.
void formatListInto(std::string& out, std::string_view pattern, std::span<const FormatArg> args);

// One value with one specifier, as "{0:F1}" would write it; an unsupported specifier is
// warned about once and the value printed plainly.
std::string formatValue(const FormatArg& value, std::string_view specifier = {});
std::string formatValue(const FormatArg& value, std::string_view specifier,
                        const NumberCulture& culture);

// Call it qualified, engine::format(...): with std::string arguments an unqualified call may
// also find std::format by argument-dependent lookup.
template <class... A>
std::string format(std::string_view pattern, const A&... args) {
    // On the stack: texts are formatted every second and on every meal.
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    return formatList(pattern, std::span<const FormatArg>(list));
}

// format() into a kept string: with room enough (and numbers or short texts as arguments)
// nothing touches the heap.
template <class... A>
void formatInto(std::string& out, std::string_view pattern, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    formatListInto(out, pattern, std::span<const FormatArg>(list));
}

}  // namespace engine
