#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// How deep the game's JSON may nest. The deepest file it ships (the game scene) nests about
// twenty levels; a text nested thousands deep would overflow the stack of every recursive
// walk over it (the library's own serialiser among them), so readers refuse it before they
// parse it.
inline constexpr std::size_t kMaxJsonDepth = 256;

// True when no array or object of `text` opens deeper than `limit` levels. Looks only at
// brackets outside strings, so it runs before (and whatever) the parser makes of the text.
bool jsonDepthWithin(std::string_view text, std::size_t limit = kMaxJsonDepth);

}  // namespace engine
