// A console reporter that also prints, for every pair of benchmarks named "<case>/ours" and
// "<case>/reference", how many times faster ours is; and a main that runs with it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kiv_bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            std::string name = run.benchmark_name();
            for (const char* side : {"/ours", "/reference"}) {
                size_t at = name.find(side);
                if (at == std::string::npos) continue;
                std::string key = name.substr(0, at) + name.substr(at + std::string(side).size());
                times_[key][side] = run.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [key, sides] : times_) {
            auto ours = sides.find("/ours"), reference = sides.find("/reference");
            if (ours == sides.end() || reference == sides.end() || ours->second <= 0) continue;
            std::printf("ratio %s: %.2fx (reference time / our time)\n", key.c_str(),
                        reference->second / ours->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> times_;
};

inline int RunWithRatios(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace kiv_bench

#define KIV_BENCH_MAIN_WITH_RATIOS()                 \
    int main(int argc, char** argv) {                \
        return kiv_bench::RunWithRatios(argc, argv); \
    }
