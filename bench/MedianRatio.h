#pragma once
// Benchmarks that compare two ways of doing one thing run their repetitions interleaved at random,
// so that a change in the machine's load between them does not decide the ratio; the medians are
// compared.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace petbench {

// The median of the values (NaN for none).
inline double MedianOf(std::vector<double> values) {
    if (values.empty())
        return std::nan("");
    const size_t half = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + long(half), values.end());
    if (values.size() % 2)
        return values[half];
    const double upper = values[half];
    return (upper + *std::max_element(values.begin(), values.begin() + long(half))) / 2.0;
}

// Runs every registered benchmark with random interleaving and returns each one's median real time
// per iteration, in the benchmark's own unit, by function name (the name a benchmark was registered
// under, without its arguments); the median CPU time of the calling thread goes to cpuMedians when
// it is given. Repetitions that failed are left out; a benchmark run once has its one time as the
// median.
inline std::map<std::string, double> RunInterleavedMedians(int argc, char** argv,
                                                           std::map<std::string, double>* cpuMedians = nullptr) {
    class MedianReporter : public benchmark::ConsoleReporter {
    public:
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& run : runs) {
                if (run.error_occurred)
                    continue;
                const std::string& name = run.run_name.function_name;
                if (run.run_type == Run::RT_Iteration) {
                    real[name].push_back(run.GetAdjustedRealTime());
                    cpu[name].push_back(run.GetAdjustedCPUTime());
                } else if (run.aggregate_name == "median") {
                    reportedReal[name] = run.GetAdjustedRealTime();
                    reportedCpu[name] = run.GetAdjustedCPUTime();
                }
            }
            ConsoleReporter::ReportRuns(runs);
        }
        std::map<std::string, std::vector<double>> real, cpu;
        std::map<std::string, double> reportedReal, reportedCpu;  // when only aggregates are reported
    };

    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::map<std::string, double> medians = reporter.reportedReal;
    for (const auto& [name, times] : reporter.real)
        medians[name] = MedianOf(times);
    if (cpuMedians) {
        *cpuMedians = reporter.reportedCpu;
        for (const auto& [name, times] : reporter.cpu)
            (*cpuMedians)[name] = MedianOf(times);
    }
    return medians;
}

// medians[numerator] / medians[denominator], NaN when either did not run.
inline double MedianRatio(const std::map<std::string, double>& medians, const std::string& numerator,
                          const std::string& denominator) {
    const auto top = medians.find(numerator), bottom = medians.find(denominator);
    if (top == medians.end() || bottom == medians.end() || bottom->second <= 0.0)
        return std::nan("");
    return top->second / bottom->second;
}

// medians[name], NaN when it did not run.
inline double MedianOf(const std::map<std::string, double>& medians, const std::string& name) {
    const auto found = medians.find(name);
    return found == medians.end() ? std::nan("") : found->second;
}

}  // namespace petbench
