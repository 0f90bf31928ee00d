// Counts heap allocations: process-wide while enabled (linked into bench_calls),
// and per thread at all times (preloaded into the benchmark JVM, whose own
// threads allocate alongside the calling thread and the host main thread).
#pragma once

struct AllocCounts {
    long allocations;
    long bytes;
};

void AllocHook_Reset();
void AllocHook_Enable(bool on);
AllocCounts AllocHook_Read();

// Looked up by name in the benchmark JVM, where the hook is preloaded.
extern "C" long BenchMalloc_ThreadAllocations();
