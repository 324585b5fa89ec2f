/*
 * Replaces the program's global new and delete so that a benchmark can read how many heap
 * allocations its code makes. Every form of new here passes through Count, which bumps a
 * process-wide total and then, if the calling thread has tracing on, prints a backtrace to
 * standard error. Library allocations reported by a call are kept in a second total. Frees are not
 * counted, so the totals only rise, and a caller measures by subtracting two readings.
 */
#include "bench/common/AllocationCounter.h"

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> gAllocations{0};
std::atomic<std::uint64_t> gLibraryAllocations{0};
// Per thread, unlike the totals: switching the trace on affects only the calling thread.
thread_local bool gTrace = false;
thread_local bool gInTrace = false;

void Trace() {
    if (gTrace && !gInTrace) {
        gInTrace = true;  // backtrace itself may allocate on its first call
        void* frames[32];
        const int depth = backtrace(frames, 32);
        std::fputs("-- allocation\n", stderr);
        // Writes straight to the descriptor, without the malloc that backtrace_symbols would need.
        backtrace_symbols_fd(frames, depth, 2);
        gInTrace = false;
    }
}

void Count() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
}

void* Allocate(std::size_t size) {
    Count();
    // malloc(0) may return null, which would be mistaken for exhausted memory, so zero asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    const auto a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment: 40 bytes at 32 become 71 / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace bench {

std::uint64_t AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

void CountLibraryAllocation() {
    gLibraryAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
}

std::uint64_t LibraryAllocationCount() {
    return gLibraryAllocations.load(std::memory_order_relaxed);
}

void TraceAllocations(bool on) {
    gTrace = on;
}

bool AllocationTraceRequested() {
    const char* value = std::getenv("WOBBLE_BENCH_ALLOC_TRACE");
    // Looks at the first character only, so "10" also counts as on.
    return value && value[0] == '1';
}

}  // namespace bench

// These replace the global operators, so malloc and free are their matching pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    // Failure comes back as null, not as an exception, and the attempt is still counted.
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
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
