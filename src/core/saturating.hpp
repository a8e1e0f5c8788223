#pragma once

#include <limits>

namespace core {

// Counters of the progress record (coins, DNA, eaten fish) stop at the end of their range
// instead of wrapping round to a negative number.
inline int addSaturating(int value, int gain) {
    int sum = 0;
    if (!__builtin_add_overflow(value, gain, &sum)) return sum;
    return gain > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace core
