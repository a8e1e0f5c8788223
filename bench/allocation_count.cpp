/*
 * Replaces the global operator new and delete, so that every request made through them passes
 * noteAllocation before malloc or aligned_alloc supplies the memory. A thread-local switch decides
 * whether a request counts, while the totals are atomics shared by all counting threads. A call
 * stack is kept as well when the environment asks for it and a frame is marked as measured. The
 * functions in bench turn these switches and read, reset or print what was gathered.
 */
#include "allocation_count.hpp"

#include <execinfo.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Only the threads that asked count: a frame's work handed to a background thread is off
// the frame.
thread_local bool countingHere = false;
std::atomic<std::uint64_t> counted{0};
std::atomic<std::uint64_t> countedBytes{0};

// SQUID_SEA_TRACE_ALLOCATIONS=1 keeps the call stacks of the first counted allocations,
// printed (as addresses, for addr2line) after the run.
constexpr int kTraceDepth = 10;
constexpr int kTraceCapacity = 4096;
std::array<std::array<void*, kTraceDepth>, kTraceCapacity> traces{};
// Runs on past kTraceCapacity when more allocations arrive than there are slots, so readers must
// clamp it: at 5000, 4096 traces exist.
std::atomic<int> traceCount{0};
// Set while backtrace runs, so that an operator new call made inside it is counted but does not
// start another trace and recurse.
thread_local bool tracing = false;
// Only the measured frames are traced: the interface drawn between them renders texts anew,
// which the frame's count leaves out.
std::atomic<bool> inMeasuredFrame{false};
bool traceWanted() {
    // Read once and kept. Only the variable's presence matters, not its value.
    static const bool wanted = std::getenv("SQUID_SEA_TRACE_ALLOCATIONS") != nullptr;
    return wanted;
}

// Runs before the memory is requested, so a failed allocation counts too, and the bytes are those
// asked for, without any rounding.
void noteAllocation(std::size_t size) {
    if (!countingHere) return;
    counted.fetch_add(1, std::memory_order_relaxed);
    countedBytes.fetch_add(size, std::memory_order_relaxed);
    if (tracing || !traceWanted() || !inMeasuredFrame.load(std::memory_order_relaxed)) return;
    // The fetch_add hands each thread a slot of its own, so the stack can be written without a
    // lock.
    const int i = traceCount.fetch_add(1, std::memory_order_relaxed);
    if (i >= kTraceCapacity) return;
    tracing = true;
    backtrace(traces[static_cast<std::size_t>(i)].data(), kTraceDepth);
    tracing = false;
}

void* allocate(std::size_t size) {
    noteAllocation(size);
    // malloc(0) may return null, which would look like a failure here; operator new must return a
    // real pointer even for size 0.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    noteAllocation(size);
    // For size 100 and alignment 64 the rounding below gives 163 / 64 * 64 = 128; size 0 is taken
    // as 1 and becomes 64.
    const auto a = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    noteAllocation(size);
    // Calls malloc directly because allocate reports failure by throwing, and an exception leaving
    // a noexcept function ends the program.
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    noteAllocation(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    // free accepts memory from both malloc and aligned_alloc, so the sized and aligned forms below
    // can ignore their extra arguments.
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace bench {

// Affects the calling thread alone; turning it off leaves the totals as they are.
void countAllocationsHere(bool on) {
    countingHere = on;
}

// This total is never reset, so the count for a stretch of work is the difference between two
// readings.
std::uint64_t allocationCount() {
    return counted.load(std::memory_order_relaxed);
}

std::uint64_t allocatedBytes() {
    return countedBytes.load(std::memory_order_relaxed);
}

void clearAllocatedBytes() {
    countedBytes.store(0);
}

void traceAllocationsInFrame(bool inFrame) {
    inMeasuredFrame.store(inFrame, std::memory_order_relaxed);
}

void restartAllocationTraces() {
    // Only the index goes back to 0; the slots keep their addresses until new traces overwrite
    // them.
    traceCount.store(0);
}

void printAllocationTraces() {
    if (!traceWanted()) return;
    const int n = std::min(traceCount.load(), kTraceCapacity);
    // The function's address in this run, set against its address in the binary, gives the load
    // offset to take off the traced addresses before looking them up.
    std::printf("allocation marker %p\n", reinterpret_cast<void*>(&printAllocationTraces));
    for (int i = 0; i < n; ++i) {
        std::printf("allocation %d:", i);
        for (void* a : traces[static_cast<std::size_t>(i)]) std::printf(" %p", a);
        std::printf("\n");
    }
}

}  // namespace bench
