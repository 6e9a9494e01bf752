// Speed of the messaging core: pushed packets from raw text to the stored message and its chat-list row (the
// dispatcher's work without its per-packet pause, and its paced drain storing the packets that waited together)
// against plain inserts of the same rows; a post-connect sync of
// 1,000, 10,000 and 100,000 messages in pages of 20 against the fake service over loopback (wall time, time per
// message as the history grows, peak memory); and the image service's memory-cache hit against decoding the picture
// file each time. Every folder the program makes is inside one temporary folder, removed at the end.
#include <benchmark/benchmark.h>

#include "../support/BenchRatio.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Network/ATUdpConfig.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "Classes/Network/Messaging/ATMessagePreloadManager.h"
#include "Classes/Network/Messaging/ATMessagingNetwork.h"
#include "fake-service/core/FakeMessaging.h"
#include "fake-service/core/FakeService.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "kits/imclient/ServiceLink.h"
#include "packages/webimage/SDImageCache.h"
#include "uikit/drawing/ImageCodec.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::int64_t g_uid = 1;
std::filesystem::path g_root; // made by main, removed at the end

// A fresh folder inside the program's temporary folder.
std::string makeHome() {
    static int made = 0;
    auto home = g_root / ("home-" + std::to_string(++made));
    std::filesystem::create_directories(home);
    return home.string();
}

void freshUser() {
    static std::string home = makeHome();
    Sandbox::setHome(home);
    ATDatabaseManager::closeUserTableDatabase();
    auto account = std::make_shared<ATAccount>();
    account->uid = ++g_uid;
    ATCurrentAccountSource::install([account] { return account; });
}

std::string packet(std::int64_t n) {
    return fakeservice::FakeMessaging::chatPacket(100 + n % 50, 500 + n % 50, "bench-" + std::to_string(n), n, n,
                                                  "message text number " + std::to_string(n))
        .dump();
}

long peakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

void BM_PacketToStoreAndRow(benchmark::State& state) {
    freshUser();
    std::int64_t n = 0;
    for (auto _ : state)
        ATMessageParserManager::shared().parsePacket(packet(++n));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PacketToStoreAndRow)->Iterations(20000)->UseRealTime();

// Packets that arrive together, stored as the drain stores them without its pause: one transaction a batch.
// Argument: packets a batch. Items are packets.
void BM_PacketsToStoreAndRowInBatches(benchmark::State& state) {
    freshUser();
    const auto batch = static_cast<std::size_t>(state.range(0));
    std::int64_t n = 1000000; // keys apart from the one-by-one run's
    std::vector<std::string> texts;
    for (auto _ : state) {
        texts.clear();
        for (std::size_t i = 0; i < batch; ++i)
            texts.push_back(packet(++n));
        ATMessageParserManager::shared().parsePackets(texts);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PacketsToStoreAndRowInBatches)->ArgName("batch")->Arg(20)->Iterations(1000)->UseRealTime();

// The app's paced drain: the packets that waited together (here while the parser was syncing) are stored in one
// transaction before the first of them is announced. Timed from going live to the first announcement on the main
// loop; the announcements that follow, one a pause, are left out of the time (the pause here is 1 ms instead of
// the app's 0.03 s so the run is short; it paces only the announcements). Argument: packets waiting. Items are
// packets.
void BM_PacedDrainStoresTheWaitingPackets(benchmark::State& state) {
    freshUser();
    auto& parser = ATMessageParserManager::shared();
    parser.setPacketPause(0.001);
    const auto waiting = static_cast<std::size_t>(state.range(0));
    std::int64_t n = 2000000;
    std::size_t told = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, ATMessageCenterDidReceivedMessageNoti,
                                                      [&](const NSNotification&) { ++told; });
    for (auto _ : state) {
        state.PauseTiming();
        told = 0;
        parser.updateParserState(2);
        for (std::size_t i = 0; i < waiting; ++i)
            parser.receivedOnlineMessage(packet(++n));
        state.ResumeTiming();
        parser.updateParserState(1);
        RunLoop::main().runUntil([&] { return told > 0; }, 60);
        state.PauseTiming();
        RunLoop::main().runUntil([&] { return told == waiting; }, 60);
        state.ResumeTiming();
    }
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    parser.setPacketPause(0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PacedDrainStoresTheWaitingPackets)->ArgName("waiting")->Arg(20)->Iterations(200)->UseRealTime();

void BM_PlainInsertOfTheSameRows(benchmark::State& state) {
    freshUser();
    std::int64_t n = 0;
    for (auto _ : state) {
        ++n;
        ATMessageItem m;
        m.guid = "bench-" + std::to_string(n);
        m.chatId = 100 + n % 50;
        m.fromId = 500 + n % 50;
        m.msgid = n;
        m.versionId = n;
        m.content = "message text number " + std::to_string(n);
        m.contentParamer = {{"type", "0"}, {"content", m.content}};
        benchmark::DoNotOptimize(ATMessageDBHelper::insertMessage(m));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainInsertOfTheSameRows)->Iterations(20000)->UseRealTime();

// Argument: the messages waiting in the service's history.
void BM_SyncInPagesOf20(benchmark::State& state) {
    const std::int64_t waiting = state.range(0);
    ATUdpConfig::configApp(3, 0);
    auto service = fakeservice::FakeService::start();
    fakeservice::FakeMessaging messaging(*service);
    messaging.setPageSize(20);
    for (std::int64_t i = 1; i <= waiting; ++i)
        messaging.addToHistory(nlohmann::json::parse(packet(i)));
    imclient::ServiceSettings settings;
    settings.host = "127.0.0.1";
    settings.port = service->port();
    auto link = imclient::ServiceLink::create(settings);
    auto network = ATUdpNetwork::create(std::make_unique<ReqClient>(link));
    ATMessagingNetwork::setNetwork(network);
    auto owner = std::make_shared<int>(0);
    for (auto _ : state) {
        freshUser();
        bool finished = false;
        NSNotificationCenter::defaultCenter().addObserver(owner, ATMessageCenterSyncChatlistDataFinishNoti,
                                                          [&](const NSNotification&) { finished = true; });
        auto start = std::chrono::steady_clock::now();
        ATMessagePreloadManager::shared().syncChatlist();
        RunLoop::main().runUntil([&] { return finished; }, 3600);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        NSNotificationCenter::defaultCenter().removeObserver(owner.get());
        state.counters["stored"] = static_cast<double>(ATDatabaseManager::userTableOfMessage()->count().valueOr(0));
        state.counters["wall_s"] = seconds;
        state.counters["us_per_message"] = seconds * 1e6 / static_cast<double>(waiting);
        state.counters["peak_rss_MB"] = static_cast<double>(peakRssKb()) / 1024.0;
    }
    state.SetItemsProcessed(state.iterations() * waiting);
    ATMessagingNetwork::setNetwork(nullptr);
}
BENCHMARK(BM_SyncInPagesOf20)
    ->ArgName("messages")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

std::vector<std::uint8_t> picture() {
    return ImageCodec::encodePNG(*CGImage::create(320, 240));
}

void BM_ImageMemoryCacheHit(benchmark::State& state) {
    SDImageCache cache(makeHome());
    const std::string key = "http://img.bench/a.png";
    auto data = picture();
    cache.storeImage(SDImageCache::decodeImageData(data), &data, key, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.imageFromMemoryCacheForKey(key));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImageMemoryCacheHit)->UseRealTime();

void BM_ImageDecodeFileEachTime(benchmark::State& state) {
    SDImageCache cache(makeHome());
    const std::string key = "http://img.bench/a.png";
    auto data = picture();
    (void)cache.storeImageDataToDisk(data, key);
    for (auto _ : state) {
        cache.clearMemory();
        benchmark::DoNotOptimize(cache.imageFromDiskCacheForKey(key));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImageDecodeFileEachTime)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    RunLoop::main();
    std::string pattern = (std::filesystem::temp_directory_path() / "quillory-msgbench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    g_root = pattern;
    ATMessageParserManager::shared().setPacketPause(0);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& rates = reporter.itemsPerSecond();
    auto rate = [&](const std::string& name) {
        auto it = rates.find(name);
        return it == rates.end() ? 0.0 : it->second;
    };
    double packets = rate("BM_PacketToStoreAndRow/iterations:20000/real_time");
    double plain = rate("BM_PlainInsertOfTheSameRows/iterations:20000/real_time");
    if (packets > 0 && plain > 0)
        std::printf("packets to store and chat-list row: %.0f/s, plain inserts %.0f/s (%.2fx the cost)\n", packets,
                    plain, plain / packets);
    double batched = rate("BM_PacketsToStoreAndRowInBatches/batch:20/iterations:1000/real_time");
    if (batched > 0 && plain > 0)
        std::printf("packets in batches of 20: %.0f/s (%.2fx the cost of a plain insert)\n", batched, plain / batched);
    double paced = rate("BM_PacedDrainStoresTheWaitingPackets/waiting:20/iterations:200/real_time");
    if (paced > 0 && plain > 0)
        std::printf("paced drain, 20 packets waiting: %.0f/s stored (%.2fx the cost of a plain insert)\n", paced,
                    plain / paced);
    double hit = rate("BM_ImageMemoryCacheHit/real_time");
    double decode = rate("BM_ImageDecodeFileEachTime/real_time");
    if (hit > 0 && decode > 0)
        std::printf("image memory hit %.0f/s, decoding the file %.0f/s (%.0fx faster)\n", hit, decode, hit / decode);
    // How the sync's cost per message grows with the history: 1.0 everywhere is linear growth of the whole sync.
    const double base = rate("BM_SyncInPagesOf20/messages:1000/iterations:1/real_time");
    for (const char* size : {"1000", "10000", "100000"}) {
        double r = rate(std::string("BM_SyncInPagesOf20/messages:") + size + "/iterations:1/real_time");
        if (r > 0 && base > 0)
            std::printf("sync of %s messages: %.0f messages/s, %.2fx the cost per message of 1,000\n", size, r,
                        base / r);
    }
    benchmark::Shutdown();
    ATDatabaseManager::closeUserTableDatabase();
    std::error_code ignored;
    std::filesystem::remove_all(g_root, ignored);
    return 0;
}
