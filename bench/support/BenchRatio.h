// BenchRatioReporter: prints the usual console table and keeps, per run, its real time per iteration and its
// items-per-second rate, so that a benchmark program can print how its runs compare once they have all finished.
//
// Header-only; benchmark programs include it by relative path. Used on the benchmark runner's thread only.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                secondsPerIteration_[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            auto rate = run.counters.find("items_per_second");
            if (rate != run.counters.end())
                itemsPerSecond_[run.benchmark_name()] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Real seconds per iteration of the named run (with its suffixes, e.g. "BM_Write/real_time"); 0 if it did not run.
    double secondsPerIteration(const std::string& name) const { return lookup(secondsPerIteration_, name); }

    // The items-per-second rate of every run that set items processed, by run name.
    const std::map<std::string, double>& itemsPerSecond() const { return itemsPerSecond_; }

private:
    static double lookup(const std::map<std::string, double>& values, const std::string& name) {
        auto it = values.find(name);
        return it == values.end() ? 0.0 : it->second;
    }

    std::map<std::string, double> secondsPerIteration_;
    std::map<std::string, double> itemsPerSecond_;
};
