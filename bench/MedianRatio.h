#pragma once
// Benchmarks that compare two ways of doing one thing run their repetitions interleaved at random,
// so that a change in the machine's load between them does not decide the ratio; the medians are
// compared.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace petbench {

// Runs every registered benchmark with random interleaving and returns each one's median real time,
// in the benchmark's own unit, by function name.
inline std::map<std::string, double> RunInterleavedMedians(int argc, char** argv) {
    class MedianReporter : public benchmark::ConsoleReporter {
    public:
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& run : runs)
                if (run.aggregate_name == "median")
                    medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            ConsoleReporter::ReportRuns(runs);
        }
        std::map<std::string, double> medians;
    };

    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.medians;
}

}  // namespace petbench
