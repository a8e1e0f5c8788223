#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The JSON parser stops at a number too large for a double (1e400, or an integer of 400
// digits): the whole text fails, and whatever follows the number is lost with it. This
// gives the text with each such number written as a string of its digits instead, so the
// parser reads on and the reader meets a string where it wanted a number, which it treats
// as any value it cannot take. Nothing when the text holds no such number (the common
// case: the text is only scanned, never copied). Looks only at what lies outside strings.
std::optional<std::string> quoteOverflowingNumbers(std::string_view text);

}  // namespace engine
