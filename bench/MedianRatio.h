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
// in the benchmark's own unit, by function name; the median CPU time of the calling thread goes to
// cpuMedians when it is given.
inline std::map<std::string, double> RunInterleavedMedians(int argc, char** argv,
                                                           std::map<std::string, double>* cpuMedians = nullptr) {
    class MedianReporter : public benchmark::ConsoleReporter {
    public:
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& run : runs)
                if (run.aggregate_name == "median") {
                    medians[run.run_name.function_name] = run.GetAdjustedRealTime();
                    cpuMedians[run.run_name.function_name] = run.GetAdjustedCPUTime();
                }
            ConsoleReporter::ReportRuns(runs);
        }
        std::map<std::string, double> medians;
        std::map<std::string, double> cpuMedians;
    };

    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (cpuMedians)
        *cpuMedians = reporter.cpuMedians;
    return reporter.medians;
}

}  // namespace petbench
