// List-time formatting with the shared calendar and formatter, against a new calendar and formatter per call.
//
// Prints the ratio of the two, measured in the same run: how much scrolling a list of dated cells saves by sharing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Shared/ATDateHelper.h"
#include "foundation/NSDate.h"

#include "../support/BenchRatio.h"

namespace {

// Dates a month or more old: the path that formats a full date, as most rows of a long list do.
std::string oldTimestamp(int i) {
    return std::to_string(1700000000 - 86400 * (40 + i % 300));
}

void BM_CellDisplayTimeShared(benchmark::State& state) {
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ATDateHelper::cellDisplayTime(oldTimestamp(i++)));
}
BENCHMARK(BM_CellDisplayTimeShared);

// The same reading of fields and the same date text, with a calendar and a formatter made for the call.
void BM_CellDisplayTimeNewFormatter(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        const NSDate date = ATDateHelper::dateFromTimestamp(oldTimestamp(i++));
        NSCalendar calendar;
        calendar.setFirstWeekday(2);
        benchmark::DoNotOptimize(calendar.components(date));
        benchmark::DoNotOptimize(calendar.components(NSDate::date()));
        const NSDateFormatter formatter("yyyy-MM-dd");
        benchmark::DoNotOptimize(formatter.stringFromDate(date));
    }
}
BENCHMARK(BM_CellDisplayTimeNewFormatter);

} // namespace

int main(int argc, char** argv) {
    const ScopedDefaultTimeZone zone("Asia/Shanghai");
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double shared = reporter.secondsPerIteration("BM_CellDisplayTimeShared");
    const double fresh = reporter.secondsPerIteration("BM_CellDisplayTimeNewFormatter");
    if (shared > 0 && fresh > 0) {
        std::printf("cellDisplayTime: a new formatter per call takes %.1fx the time of the shared formatters\n",
                    fresh / shared);
    }
    benchmark::Shutdown();
    return 0;
}
