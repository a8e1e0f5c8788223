#pragma once

#include <string_view>

namespace engine {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF, no sequence cut
// short. JSON carries only such text.
bool isValidUtf8(std::string_view text);

}  // namespace engine
