// LogTrace per call: the client offers no log trace (the common case, which must stay cheap), the
// client offers no manager at all (the export is looked up again on every call), and, for scale,
// a log trace that takes every line.

#include <benchmark/benchmark.h>

#include <cstring>

#include "app/PetEngine.h"
#include "app/core/LogTrace.h"

namespace {

class CountingTrace final : public IKivLogTrace {
public:
    void Trace(int32_t, const char*, int32_t, const char* text) override { bytes += std::strlen(text); }
    size_t bytes = 0;
};

class BenchManager final : public IServiceInterfaceManager {
public:
    void* GetInterface(const char* name) override {
        if (offerTrace && std::strcmp(name, "IKivLogTrace") == 0)
            return static_cast<IKivLogTrace*>(&trace);
        return nullptr;
    }
    bool offerTrace = false;
    CountingTrace trace;
};

BenchManager g_manager;
bool g_offerManager = false;

void NoManager(benchmark::State& state) {
    g_offerManager = false;
    for (auto _ : state)
        LogTrace(0, "ModelMgr", 2, "IO Thread finish Loading %s\n", "pet\\cat.nif");
}

void NoLogTrace(benchmark::State& state) {
    g_offerManager = true;
    g_manager.offerTrace = false;
    for (auto _ : state)
        LogTrace(0, "ModelMgr", 2, "IO Thread finish Loading %s\n", "pet\\cat.nif");
}

void WithLogTrace(benchmark::State& state) {
    g_offerManager = true;
    g_manager.offerTrace = true;
    for (auto _ : state)
        LogTrace(0, "ModelMgr", 2, "IO Thread finish Loading %s\n", "pet\\cat.nif");
    benchmark::DoNotOptimize(g_manager.trace.bytes);
}

// Registered in this order: the manager is kept once it was handed out.
BENCHMARK(NoManager)->Unit(benchmark::kNanosecond);
BENCHMARK(NoLogTrace)->Unit(benchmark::kNanosecond);
BENCHMARK(WithLogTrace)->Unit(benchmark::kNanosecond);

}  // namespace

extern "C" __attribute__((visibility("default"))) IServiceInterfaceManager* GetServiceInterfaceManager() {
    return g_offerManager ? &g_manager : nullptr;
}

BENCHMARK_MAIN();
