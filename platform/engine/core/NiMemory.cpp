#include "platform/engine/core/NiMemory.h"

#include "platform/engine/core/NiMemoryTestHooks.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<unsigned int> g_failNext{0};
std::atomic<size_t> g_liveBlocks{0};

// Consumes one armed failure, if any.
bool ShouldFail() {
    unsigned int pending = g_failNext.load(std::memory_order_relaxed);
    while (pending != 0) {
        if (g_failNext.compare_exchange_weak(pending, pending - 1, std::memory_order_relaxed))
            return true;
    }
    return false;
}

}  // namespace

void* NiMalloc(size_t size) {
    if (ShouldFail())
        return nullptr;
    // A zero-byte request still gets a distinct block, so that callers can tell it from failure.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block)
        g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void* NiRealloc(void* block, size_t size) {
    if (!block)
        return NiMalloc(size);
    if (ShouldFail())
        return nullptr;
    return std::realloc(block, size == 0 ? 1 : size);
}

void NiFree(void* block) {
    if (!block)
        return;
    g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    std::free(block);
}

void NiMemoryTestFailNextAllocations(unsigned int count) { g_failNext.store(count, std::memory_order_relaxed); }

unsigned int NiMemoryTestGetPendingFailures() { return g_failNext.load(std::memory_order_relaxed); }

size_t NiMemoryTestGetLiveBlockCount() { return g_liveBlocks.load(std::memory_order_relaxed); }
