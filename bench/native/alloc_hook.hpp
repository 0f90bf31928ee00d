// Counts heap allocations made anywhere in the process while enabled.
#pragma once

struct AllocCounts {
    long allocations;
    long bytes;
};

void AllocHook_Reset();
void AllocHook_Enable(bool on);
AllocCounts AllocHook_Read();
