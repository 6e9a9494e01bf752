// SyncPageFuzz: one "msg.member.msg.sync" page as the sync after a connect reads, stores and counts it, for a
// signed-in member with a real per-user database in a scratch sandbox (removed again when the fuzzer exits). The
// page comes from an in-process fake service over the real request channel; every later page of the run says "end".
// A manual clock moves the run's pauses along.
//
// Input: the page's "data" object (JSON). Properties: nothing crashes or throws; the run ends, whatever the page
// holds; the stored sync point never moves back.
#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Network/ATUdpConfig.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "Classes/Network/Messaging/ATMessagePreloadManager.h"
#include "Classes/Network/Messaging/ATMessagingNetwork.h"
#include "FuzzCheck.h"
#include "FuzzScratchHome.h"
#include "fake-service/core/FakeService.h"
#include "foundation/Clock.h"
#include "foundation/Json.h"
#include "foundation/ManualClock.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "kits/imclient/ReqClient.h"
#include "kits/imclient/ServiceLink.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr std::int64_t kUid = 1234;

struct Harness {
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<fakeservice::FakeService> service;
    std::shared_ptr<imclient::ServiceLink> link;
    std::shared_ptr<ATUdpNetwork> network;
    std::mutex pageMutex;
    nlohmann::json page; // the page the next run gets first
    std::atomic<bool> served{false};
};

Harness& harness() {
    static Harness* made = [] {
        auto* h = new Harness;
        (void)RunLoop::main();
        (void)fuzzScratchHome("sync-fuzz");
        h->clock = std::make_shared<ManualClock>();
        Clock::setCurrent(h->clock);
        ATUdpConfig::configApp(3, 0);
        h->service = fakeservice::FakeService::start();
        FUZZ_CHECK(h->service != nullptr);
        h->service->answerWith("msg.member.msg.sync", [h](const fakeservice::FakeRequest&) {
            if (h->served.exchange(true))
                return fakeservice::FakeAnswer::ok({{"end", 1}, {"list", nlohmann::json::array()}});
            std::lock_guard lock(h->pageMutex);
            return fakeservice::FakeAnswer::ok(h->page);
        });
        h->service->answer("msg.member.msg.arriveBatch", {{"code", 0}, {"data", nlohmann::json::array()}});
        imclient::ServiceSettings settings;
        settings.host = "127.0.0.1";
        settings.port = h->service->port();
        h->link = imclient::ServiceLink::create(settings);
        h->network = ATUdpNetwork::create(std::make_unique<ReqClient>(h->link));
        ATMessagingNetwork::setNetwork(h->network);
        auto account = std::make_shared<ATAccount>();
        account->uid = kUid;
        ATCurrentAccountSource::install([account] { return account; });
        ATMessageParserManager::shared().setPacketPause(0);
        return h;
    }();
    return *made;
}

// Turns the main loop, moving the manual clock past the run's pauses, until no sync runs (false after 20 s).
bool waitForIdleSync() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ATMessagePreloadManager::shared().isSyncChatlist()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        RunLoop::main().runUntil([] { return false; }, 0.002);
        harness().clock->advance(0.5);
        std::this_thread::yield();
    }
    return true;
}

std::int64_t storedSyncPoint() {
    auto text = NSUserDefaults::standardUserDefaults().stringForKey(ATMessagePreloadManager::syncPointKey(kUid));
    return text ? ATMessageParserManager::integerValue(nlohmann::json(*text)) : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& h = harness();
    auto parsed = Json::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!parsed || !parsed->is_object())
        return 0;
    FUZZ_CHECK(waitForIdleSync());
    {
        std::lock_guard lock(h.pageMutex);
        h.page = *parsed;
    }
    h.served = false;
    const std::int64_t before = storedSyncPoint();
    ATMessagePreloadManager::shared().syncChatlist();
    FUZZ_CHECK(waitForIdleSync());
    FUZZ_CHECK(storedSyncPoint() >= before);
    return 0;
}
