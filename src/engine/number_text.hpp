#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The whole text as one decimal number, read as std::from_chars reads a double: an
// optional minus, digits with an optional fraction and exponent, or "inf", "infinity" and
// "nan" in any case; no plus, no spaces, no hexadecimal, never the locale's own forms.
// Nothing when the text is anything else or out of the double's range. (Our own, because
// the browser build's standard library reads no floating-point numbers with from_chars.)
std::optional<double> parseNumber(std::string_view text);
// The text is a number of that form whose value is beyond a double's range, too large or
// too close to zero (from_chars's "result out of range").
bool numberOutOfRange(std::string_view text);

}  // namespace engine
