// Counts the heap allocations of a benchmark program, so a benchmark can report how many a
// steady-state frame or step makes. Linking `wobble_bench_alloc` replaces the global
// `operator new` of the program with a counting one.
#pragma once

#include <cstdint>

namespace bench {

/// Allocations made through `operator new` since the program started, on every thread.
std::uint64_t AllocationCount();
/// Counts (and, while tracing, prints) an allocation made outside `operator new`: a benchmark
/// calls it from a library's allocator hook (Bullet's), so the library's heap use is seen too.
void CountLibraryAllocation();
/// Allocations counted by CountLibraryAllocation since the program started.
std::uint64_t LibraryAllocationCount();

/// While on, every counted allocation on this thread also prints its call stack to standard
/// error (set WOBBLE_BENCH_ALLOC_TRACE=1 to let a benchmark switch it on around its timed
/// part): the quickest way to find what allocates in a frame.
void TraceAllocations(bool on);
bool AllocationTraceRequested();

}  // namespace bench
