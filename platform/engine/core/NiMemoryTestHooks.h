#pragma once
// Test hooks of the engine allocator. The engine never calls these.

#include <cstddef>

// The next count allocations (NiMalloc, NiRealloc, class new of engine objects) fail; 0 clears it.
void NiMemoryTestFailNextAllocations(unsigned int count);
// Failures still armed.
unsigned int NiMemoryTestGetPendingFailures();
// Blocks currently allocated and not yet freed, over the whole process.
size_t NiMemoryTestGetLiveBlockCount();
