#pragma once

// Heap allocations made through operator new (replaced for the whole benchmark program),
// counted on the threads that turned counting on: a measured frame's thread, so work the
// frame hands to a background thread is not the frame's.
//
// SQUID_SEA_TRACE_ALLOCATIONS=1 also keeps the call stacks of the first allocations counted
// inside a frame marked as measured, printed (as addresses, for addr2line; the marker line
// gives printAllocationTraces' own address) by printAllocationTraces.

#include <cstdint>

namespace bench {

void countAllocationsHere(bool on);
std::uint64_t allocationCount();  // counted so far, on every counting thread
std::uint64_t allocatedBytes();   // their bytes since clearAllocatedBytes
void clearAllocatedBytes();

void traceAllocationsInFrame(bool inFrame);
void restartAllocationTraces();  // the traces kept start afresh
void printAllocationTraces();    // nothing unless traces were asked for

}  // namespace bench
