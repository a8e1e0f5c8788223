#pragma once

#include <cstddef>

namespace engine {

// Room for `size` and as much again when `kept` (a string or a vector kept from frame to
// frame) has less than that: filled again a little larger (a count that gained a digit, a
// squid with a few more parts), it then grows nothing.
template <class Kept>
void makeRoomFor(Kept& kept, std::size_t size) {
    if (kept.capacity() < size) kept.reserve(2 * size);
}

// After filling `kept`: room for as much again as it holds once less than a quarter is
// left, so it touches the heap about once for each doubling of what it holds.
template <class Kept>
void keepRoomToGrow(Kept& kept) {
    makeRoomFor(kept, kept.size() + kept.size() / 4);
}

}  // namespace engine
