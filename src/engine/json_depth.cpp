/*
 * Counts open brackets in one loop without recursion, so measuring a deeply nested text cannot
 * itself exhaust the stack.
 */
#include "engine/json_depth.hpp"

#include "engine/json_scan.hpp"

namespace engine {

bool jsonDepthWithin(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    JsonStringSkipper strings;
    for (const char c : text) {
        if (strings.skips(c)) continue;
        switch (c) {
            case '[':
            case '{':
                if (++depth > limit) return false;
                break;
            case ']':
            case '}':
                // A stray closer leaves zero alone, since the unsigned depth would wrap.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace engine
