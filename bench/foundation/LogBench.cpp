// Log lines per second through the asynchronous logger against plain buffered writes of the same lines.
//
// Both write to a file in a fresh temporary folder; each iteration batch ends with everything on its way to the
// disk (Log::flush, fflush), so the numbers compare finished work. The ratio is printed at the end of the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "Classes/Manager/ATLogFormatter.h"
#include "foundation/FileLogger.h"
#include "foundation/Log.h"

#include "../support/BenchRatio.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLinesPerBatch = 1000;

std::string makeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quillory-logbench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

void BM_AsyncLogger(benchmark::State& state, bool appFormat) {
    const std::string folder = makeTempFolder();
    auto logger = std::make_shared<FileLogger>(std::make_shared<LogFileManager>(folder));
    logger->setMaximumFileSize(0);
    if (appFormat)
        logger->setLogFormatter(std::make_shared<ATLogFormatter>(true));
    Log::addLogger(logger, LOG_LEVEL_DEBUG);
    for (auto _ : state) {
        for (int i = 0; i < kLinesPerBatch; ++i)
            LOG_INFO("UDP_request {} answered with code {}", i, 0);
        Log::flush();
    }
    Log::removeLogger(logger);
    state.SetItemsProcessed(state.iterations() * kLinesPerBatch);
    logger.reset();
    fs::remove_all(folder);
}

void BM_PlainBufferedWrites(benchmark::State& state) {
    const std::string folder = makeTempFolder();
    std::FILE* file = std::fopen((folder + "/plain.log").c_str(), "a");
    if (!file)
        std::abort();
    for (auto _ : state) {
        for (int i = 0; i < kLinesPerBatch; ++i) {
            const std::string line = fmt::format("UDP_request {} answered with code {}\n", i, 0);
            std::fwrite(line.data(), 1, line.size(), file);
        }
        std::fflush(file);
    }
    std::fclose(file);
    state.SetItemsProcessed(state.iterations() * kLinesPerBatch);
    fs::remove_all(folder);
}

// Real time: the logger's work happens on its writer thread, which CPU time of this thread would not count.
BENCHMARK(BM_PlainBufferedWrites)->UseRealTime();
BENCHMARK_CAPTURE(BM_AsyncLogger, plain, false)->UseRealTime();
BENCHMARK_CAPTURE(BM_AsyncLogger, appFormat, true)->UseRealTime();

// Prints each logger run's rate as a share of the plain writes of the same run.
void printRatios(const std::map<std::string, double>& rates) {
    const auto base = rates.find("BM_PlainBufferedWrites/real_time");
    if (base == rates.end() || base->second <= 0)
        return;
    for (const auto& [name, rate] : rates) {
        if (name == base->first)
            continue;
        std::printf("%s: %.0f lines/s, %.2fx the plain buffered writes (%.0f lines/s)\n", name.c_str(), rate,
                    rate / base->second, base->second);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter.itemsPerSecond());
    benchmark::Shutdown();
    return 0;
}
