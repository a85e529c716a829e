// A benchmark main that prints, after the usual table, the time of each of our benchmarks as a
// ratio of its reference's (median real time when repeated, below 1 is faster).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_ratio {

using Pairs = std::vector<std::pair<std::string, std::string>>;  // ours, reference

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median") continue;
            double& slot = m_times[run.run_name.function_name];
            if (aggregate || slot == 0.0) slot = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios(const Pairs& pairs) const {
        for (const auto& [ours, reference] : pairs) {
            auto a = m_times.find(ours), b = m_times.find(reference);
            if (a == m_times.end() || b == m_times.end() || b->second == 0.0) continue;
            std::printf("ratio %s / %s = %.2f\n", ours.c_str(), reference.c_str(),
                        a->second / b->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

inline int Main(int argc, char** argv, const Pairs& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(pairs);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_ratio
