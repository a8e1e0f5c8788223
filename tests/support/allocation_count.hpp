#pragma once
// Counts the heap allocations (operator new) made on the calling thread since it started,
// so a test can ask whether a stretch of play touched the heap. Its source replaces the
// global operator new of the test programs that link it (tests/CMakeLists.txt).
#include <cstdint>

namespace test_support {

std::uint64_t allocationsOnThisThread();

}  // namespace test_support
