// A 10 MB upload and download through the app's layers (ATUdpFileTaskManager, ATNetwork) against plain libcurl
// transfers of the same file to the same in-process server, measured in the same run. Both downloads write a fresh
// file: the previous one is removed before the timed region. The plain baselines skip the app's task queue, its
// resume records and its main-thread completions.
#include "../support/BenchCurl.h"
#include "../support/BenchFileServer.h"
#include "Classes/Network/ATNetwork.h"
#include "Classes/Network/ATUdpFileTaskManager.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Four benchmark functions each time one transfer per iteration, and main prints how the two
// routes compare. main first makes the home, the server, the upload file and the served copy,
// because the benchmarks reach them only through globals. Each function keeps its own sum of
// seconds around the transfer alone and leaves a bytes-per-second figure in g_ours or g_plain.
// Those figures, not the library's table, feed the closing ratio lines.
constexpr size_t kFileBytes = 10 * 1024 * 1024;

// Borrowed from the BenchFileServer in main, so it is valid only while that object lives.
FakeHttpServer* g_server = nullptr;
std::string g_filePath;
// Zero means the benchmark has not run. The library may call a function several times while it
// settles the iteration count; each call overwrites its slot, so the last one stands.
double g_ours[2] = {0, 0}; // upload, download: bytes per second
double g_plain[2] = {0, 0};

// Call this after the timing loop, when iterations() holds the full count: 30 iterations give 30 *
// 10485760 = 314572800 bytes.
void recordBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_UploadThroughManager(benchmark::State& state) {
    auto manager = ATUdpFileTaskManager::create();
    manager->setupWithProjectType(3, 0);
    double seconds = 0;
    for (auto _ : state) {
        bool done = false;
        std::int64_t result = 0;
        auto start = std::chrono::steady_clock::now();
        (void)manager->uploadFileWithModuleType(0, g_filePath, 1, nullptr,
                                                [&](std::int64_t code, const auto&, const auto&, const auto&) {
                                                    result = code;
                                                    done = true;
                                                });
        // The completion arrives while this thread runs its main loop, so the wait has to pump the
        // loop rather than block. It gives up after 60 seconds.
        RunLoop::main().runUntil([&] { return done; }, 60);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != ATUdpFileTaskManager::kResultSuccess)
            state.SkipWithError("upload failed");
        // Comes after the clock is read, so it stays out of `seconds`, though the library's own
        // real time includes it.
        g_server->clearUploads();
    }
    recordBytes(state);
    g_ours[0] = state.iterations() * kFileBytes / seconds;
}

void BM_UploadPlainCurl(benchmark::State& state) {
    std::string url = g_server->baseUrl() + "/upload";
    double seconds = 0;
    for (auto _ : state) {
        // The clock covers making and freeing the handle and form too, so each upload pays for a
        // new connection.
        auto start = std::chrono::steady_clock::now();
        CURL* curl = curl_easy_init();
        curl_mime* form = curl_mime_init(curl);
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, "file");
        curl_mime_filedata(part, g_filePath.c_str());
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
        // Without a write function libcurl would print the server's reply to standard output, in
        // the middle of the results table.
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, benchCurlDiscard);
        CURLcode code = curl_easy_perform(curl);
        // The form is freed only after the transfer, since the handle refers to it until then.
        curl_mime_free(form);
        curl_easy_cleanup(curl);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != CURLE_OK)
            state.SkipWithError("upload failed");
        g_server->clearUploads();
    }
    recordBytes(state);
    g_plain[0] = state.iterations() * kFileBytes / seconds;
}

void BM_DownloadThroughNetwork(benchmark::State& state) {
    std::string url = g_server->baseUrl() + "/files/big.bin";
    std::string target = Sandbox::documents() + "/ours.bin";
    double seconds = 0;
    for (auto _ : state) {
        bool done = false;
        bool ok = false;
        std::remove(target.c_str());
        auto start = std::chrono::steady_clock::now();
        ATNetwork::reqForDownloadWithUrl(
            url, target, nullptr,
            [&](bool success, const auto&, const auto&) {
                ok = success;
                done = true;
            },
            std::int64_t(kFileBytes));
        // If the wait runs out, `ok` is still false and the download counts as failed.
        RunLoop::main().runUntil([&] { return done; }, 60);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok)
            state.SkipWithError("download failed");
    }
    recordBytes(state);
    g_ours[1] = state.iterations() * kFileBytes / seconds;
}

void BM_DownloadPlainCurl(benchmark::State& state) {
    std::string url = g_server->baseUrl() + "/files/big.bin";
    std::string target = Sandbox::documents() + "/plain.bin";
    double seconds = 0;
    for (auto _ : state) {
        std::remove(target.c_str());
        auto start = std::chrono::steady_clock::now();
        // The time includes opening and closing the target file as well as the handle's set-up and
        // clean-up.
        CURLcode code = benchCurlDownload(url, target);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != CURLE_OK)
            state.SkipWithError("download failed");
    }
    recordBytes(state);
    g_plain[1] = state.iterations() * kFileBytes / seconds;
}

// Real time is used because much of a transfer is spent waiting or on other threads, which this
// thread's CPU time would miss.
BENCHMARK(BM_UploadThroughManager)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadPlainCurl)->Unit(benchmark::kMillisecond)->UseRealTime();
// A download takes about a tenth of a second: three seconds of them each (some thirty) keep one slow transfer on the
// busy machine from deciding the figure.
BENCHMARK(BM_DownloadThroughNetwork)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_DownloadPlainCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace

int main(int argc, char** argv) {
    RunLoop::main(); // this thread is the main thread
    // Must precede the Sandbox::documents() calls, as its constructor sets the home.
    BenchFileServer files("transfer-bench");
    if (!files.ok())
        return 1;
    FakeHttpServer& server = files.server();
    g_server = &server;
    std::string content(kFileBytes, '\0');
    // 131 is odd, so every 256 consecutive bytes hold each value once: 0, 131, then 262 & 0xff =
    // 6, and so on.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>((i * 131) & 0xff);
    g_filePath = Sandbox::documents() + "/upload.bin";
    if (!NSFileManager::defaultManager().writeAtomically(g_filePath, content))
        return 1;
    server.serveFile("/files/big.bin", content);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const char* names[2] = {"upload", "download"};
    for (int i = 0; i < 2; ++i) {
        // A benchmark left out by a filter leaves its figure at 0, so that pair prints no line and
        // nothing is divided by zero. MB here means a million bytes: one file in 0.1 s shows as
        // 104.9 MB/s.
        if (g_ours[i] > 0 && g_plain[i] > 0)
            std::printf("10 MB %s: ours %.1f MB/s, plain libcurl %.1f MB/s, ratio %.2f\n", names[i], g_ours[i] / 1e6,
                        g_plain[i] / 1e6, g_ours[i] / g_plain[i]);
    }
    benchmark::Shutdown();
    server.stop();
    (void)NSFileManager::defaultManager().removeItemAtPath(files.home());
    return 0;
}
