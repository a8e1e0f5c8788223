#pragma once
// Counts the heap allocations (operator new) made on the calling thread since it started,
// so a test can ask whether a stretch of play touched the heap. The world tests replace
// the global operator new for this.
#include <cstdint>

namespace test_support {

std::uint64_t allocationsOnThisThread();

}  // namespace test_support
