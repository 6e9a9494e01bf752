// The feed player's speed goals, each beside a baseline measured in the same run, over the build's titled clips
// served by the fake HTTP server on loopback with a 40 ms wait before every answer (a phone's round trip):
// - a swipe's end to the first picture of a video whose first 512,000 bytes were preloaded, against the same file
//   cold (goal: at most 0.5x);
// - after a preload the player's first range request starts at 512,000 and no byte is fetched twice (goal: both);
// - 1,000 swipes over 500 items: exactly 3 pages, at most one player at a time, resident memory flat (goal: growth
//   under 8 MB after the first 100 swipes);
// - playing a 360 x 640 H.264 clip at 25/s on the real clock, against decoding the same pictures alone (goal: at
//   most 25% of a core).
#include <benchmark/benchmark.h>

#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayContainerView.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/RunLoop.h"
#include "media/audio/AudioDevices.h"
#include "media/video/FFmpegMedia.h"
#include "packages/videoplayer/VideoCacheFile.h"
#include "packages/videoplayer/VideoPlayer.h"
#include "packages/videoplayer/VideoPreloader.h"
#include "uikit/drawing/UIScreen.h"
#include "video-fixtures/VideoFixtures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr double kRoundTrip = 0.04;

std::string clip(const std::string& name) {
    std::ifstream in(std::string(QUILLORY_VIDEO_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Server {
    FakeHttpServer http;
    Server() {
        if (!http.start())
            std::abort();
        http.serveFile("/v/large.mp4", clip("feed_03.mp4"));
        http.setDelay("/v/large.mp4", kRoundTrip);
        http.serveFile("/v/small.mp4", clip("feed_01.mp4"));
    }
    std::string url(const std::string& path) const { return http.baseUrl() + path; }
};

Server& server() {
    static Server* s = new Server;
    return *s;
}

std::string freshFolder(const char* name) {
    const std::string folder =
        (fs::temp_directory_path() / ("quillory-videoplayer-bench-" + std::to_string(getpid())) / name).string();
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    return folder;
}

bool turnUntil(const std::function<bool()>& done, double seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        RunLoop::main().runUntil([] { return false; }, 0.002);
    }
    return true;
}

// Seconds from making the player to its first picture.
double firstPicture(const std::string& folder, std::vector<std::pair<std::int64_t, std::int64_t>>* ranges = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    auto player = VideoPlayer::create(server().url("/v/large.mp4"));
    player->setCacheFolder(folder);
    player->setShouldAutoplay(true);
    player->prepareToPlay();
    turnUntil([&] { return player->shownPictureCount() > 0; });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (ranges) {
        turnUntil([&] { return !player->requestedRanges().empty(); }, 10);
        *ranges = player->requestedRanges();
    }
    player->shutdown();
    return seconds;
}

void preload(const std::string& folder) {
    auto preloader = VideoPreloader::create();
    preloader->setCacheFolder(folder);
    preloader->setCacheSize(VideoPreloader::kDefaultCacheSize);
    preloader->start(server().url("/v/large.mp4"));
    turnUntil([&] { return !preloader->isRunning(); });
}

void BM_FirstPictureCold(benchmark::State& state) {
    AudioDevices::useFileBackend();
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = freshFolder("cold");
        state.ResumeTiming();
        firstPicture(folder);
    }
}
BENCHMARK(BM_FirstPictureCold)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_FirstPicturePreloaded(benchmark::State& state) {
    AudioDevices::useFileBackend();
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = freshFolder("preloaded");
        preload(folder);
        state.ResumeTiming();
        firstPicture(folder);
    }
}
BENCHMARK(BM_FirstPicturePreloaded)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The ratio in one run (the two above report their own times too).
void BM_PreloadedOverCold(benchmark::State& state) {
    AudioDevices::useFileBackend();
    double cold = 0, warm = 0;
    std::int64_t firstStart = -1, twice = 0;
    for (auto _ : state) {
        cold += firstPicture(freshFolder("ratio-cold"));
        const auto folder = freshFolder("ratio-warm");
        preload(folder);
        std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
        warm += firstPicture(folder, &ranges);
        firstStart = ranges.empty() ? -1 : ranges.front().first;
        // Bytes asked for more than once: the preloader's [0, 512000) against every range of the player.
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            twice += std::max<std::int64_t>(0, std::min<std::int64_t>(ranges[i].second, 512000) - ranges[i].first);
            for (std::size_t j = 0; j < i; ++j)
                twice += std::max<std::int64_t>(0, std::min(ranges[i].second, ranges[j].second) -
                                                       std::max(ranges[i].first, ranges[j].first));
        }
    }
    state.counters["ratio"] = warm / std::max(cold, 1e-9);
    state.counters["first_range_start"] = static_cast<double>(firstStart);
    state.counters["bytes_fetched_twice"] = static_cast<double>(twice);
}
BENCHMARK(BM_PreloadedOverCold)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

long residentKilobytes() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_ThousandSwipesOver500Items(benchmark::State& state) {
    AudioDevices::useFileBackend();
    std::vector<ATPlayVideoItemRef> items;
    for (int i = 0; i < 500; ++i) {
        auto item = std::make_shared<ATPlayVideoItem>();
        item->videoId = "v" + std::to_string(i);
        item->videoUrl = "http://127.0.0.1:9/v" + std::to_string(i) + ".mp4"; // refused at once: no decoding
        items.push_back(item);
    }
    const double h = UIScreen::mainScreen().bounds().size.height;
    std::size_t pages = 0, players = 0;
    long after100 = 0, atEnd = 0;
    for (auto _ : state) {
        auto pager = ATVideoPlayContainerView::initVideoPlayContainerView(true);
        pager->setFrame(UIScreen::mainScreen().bounds());
        pager->layoutIfNeeded();
        pager->setModels(items, 0);
        auto scroll = pager->currentScrollContainerView();
        bool up = true;
        for (int swipe = 0; swipe < 1000; ++swipe) {
            // Up to the last, then back down: each swipe is a page's scroll and the deceleration's end.
            if (pager->index() == 499)
                up = false;
            else if (pager->index() == 0 && scroll->contentOffset().y <= 0)
                up = true;
            const double y = std::clamp(scroll->contentOffset().y + (up ? h : -h), 0.0, 2 * h);
            scroll->setContentOffset(CGPointMake(0, y));
            pager->scrollViewDidEndDecelerating(*scroll);
            RunLoop::main().runUntil([] { return false; }, 0.0);
            pages = std::max(pages, scroll->subviews().size());
            players = std::max(players, VideoPlayer::instanceCount());
            if (swipe == 100)
                after100 = residentKilobytes();
        }
        atEnd = residentKilobytes();
        pager->destoryPlayerContainerView();
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["max_players"] = static_cast<double>(players);
    state.counters["rss_growth_kb"] = static_cast<double>(atEnd - after100);
}
BENCHMARK(BM_ThousandSwipesOver500Items)->Unit(benchmark::kMillisecond)->Iterations(1);

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Playing 4 s of the small clip on the real clock: the process's CPU time over the wall time.
void BM_Playing360x640(benchmark::State& state) {
    AudioDevices::useFileBackend();
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const auto folder = freshFolder("play");
        auto player = VideoPlayer::create(server().url("/v/small.mp4"));
        player->setCacheFolder(folder);
        player->setShouldAutoplay(true);
        player->prepareToPlay();
        turnUntil([&] { return player->shownPictureCount() > 0; });
        const double cpuStart = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        turnUntil([&] { return player->currentPlaybackTime() >= 3.5; }, 10);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += processCpuSeconds() - cpuStart;
        player->shutdown();
    }
    state.counters["core_fraction"] = cpu / std::max(wall, 1e-9);
}
BENCHMARK(BM_Playing360x640)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The baseline: the same clip's pictures decoded and converted as fast as they come.
void BM_DecodingAlone360x640(benchmark::State& state) {
    const std::string path = std::string(QUILLORY_VIDEO_FIXTURE_DIR) + "/feed_01.mp4";
    for (auto _ : state) {
        auto demuxer = ffmedia::Demuxer::open(path);
        if (!demuxer)
            std::abort();
        const int stream = demuxer.value()->firstStream(AVMEDIA_TYPE_VIDEO);
        auto decoder = ffmedia::StreamDecoder::open(*demuxer.value(), stream);
        ffmedia::FramePtr frame(av_frame_alloc());
        int pictures = 0;
        while (decoder.value()->next(frame.get()) && pictures < 88) { // 3.5 s at 25/s
            benchmark::DoNotOptimize(ffmedia::imageFromFrame(frame.get(), nullptr, 720, 1280));
            av_frame_unref(frame.get());
            ++pictures;
        }
    }
}
BENCHMARK(BM_DecodingAlone360x640)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
