// A console reporter that also prints, for every pair of benchmarks named "<case>/ours" and
// "<case>/reference", how many times faster ours is; and a main that runs with it.
//
// With --benchmark_repetitions=N the ratio is that of the two sides' median times, so that one
// slow run on either side (a wake-up from an idle core, another process's burst) does not decide
// it; --benchmark_enable_random_interleaving=true also spreads a drift of the machine's speed
// over both sides.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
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
                times_[key][side].push_back(run.GetAdjustedRealTime());
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (auto& [key, sides] : times_) {
            auto ours = sides.find("/ours"), reference = sides.find("/reference");
            if (ours == sides.end() || reference == sides.end()) continue;
            const double our_time = Median(ours->second);
            if (our_time <= 0) continue;
            std::printf("ratio %s: %.2fx (reference time / our time", key.c_str(),
                        Median(reference->second) / our_time);
            if (ours->second.size() > 1 || reference->second.size() > 1)
                std::printf("; medians of %zu and %zu runs", reference->second.size(),
                            ours->second.size());
            std::printf(")\n");
        }
    }

private:
    static double Median(std::vector<double>& times) {
        std::sort(times.begin(), times.end());
        const size_t half = times.size() / 2;
        return times.size() % 2 ? times[half] : (times[half - 1] + times[half]) / 2;
    }

    std::map<std::string, std::map<std::string, std::vector<double>>> times_;
};

// `defaults` are flags taken before the command line's, which can override them.
inline int RunWithRatios(int argc, char** argv, std::vector<const char*> defaults = {}) {
    std::vector<char*> args(argv, argv + (argc > 0));
    for (const char* flag : defaults) args.push_back(const_cast<char*>(flag));
    args.insert(args.end(), argv + (argc > 0), argv + argc);
    argc = int(args.size());
    args.push_back(nullptr);
    argv = args.data();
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
