// MessagingFixture: a signed-in member (uid 1234, with the service account 8000000001 in conversation 8000), a fresh
// sandbox and manual clock, the fake service on loopback with its IM side scripted, the request channel and the IM
// manager on connections of their own, the messaging core wired to them, and no per-packet pause.
#pragma once

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATUdpConfig.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessageCenter.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "Classes/Network/Messaging/ATMessagePreloadManager.h"
#include "Classes/Network/Messaging/ATMessagingNetwork.h"
#include "fake-service/core/FakeMessaging.h"
#include "fake-service/core/FakeService.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "kits/imclient/ServiceLink.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"

#include "support/MainLoopWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

class MessagingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ATUdpConfig::configApp(3, 0);
        service = fakeservice::FakeService::start();
        ASSERT_TRUE(service);
        messaging = std::make_unique<fakeservice::FakeMessaging>(*service);
        settings.host = "127.0.0.1";
        settings.port = service->port();
        link = imclient::ServiceLink::create(settings);
        network = ATUdpNetwork::create(std::make_unique<ReqClient>(link));
        ATMessagingNetwork::setNetwork(network);
        ATCurrentAccountSource::install([this] {
            std::lock_guard lock(accountMutex);
            return account;
        });
        signIn(1234);
        ATMessageParserManager::shared().setPacketPause(0);
        ATMessageCenter::shared()->install();
    }

    void TearDown() override {
        ATMessageCenter::accountDidSignOut();
        drainParser();
        im.reset();
        ATDatabaseManager::closeUserTableDatabase();
        ATCurrentAccountSource::install(nullptr);
        ATMessagingNetwork::setNetwork(nullptr);
        ATMessageParserManager::shared().setPacketPause(ATMessageParserManager::kDefaultPacketPause);
        ATUdpConfig::configApp(3, 0);
    }

    std::shared_ptr<ATAccount> signIn(std::int64_t uid) {
        auto a = std::make_shared<ATAccount>();
        a->uid = uid;
        a->officialUid = "8000000001";
        a->officialGid = "8000";
        a->officialName = "客服";
        a->officialHeadUrl = "http://x/kf.png";
        std::lock_guard lock(accountMutex);
        account = a;
        return a;
    }
    void signOut() {
        ATMessageCenter::accountDidSignOut();
        ATDatabaseManager::closeUserTableDatabase();
        std::lock_guard lock(accountMutex);
        account = nullptr;
    }

    // Connects the IM channel as the app does: the center receives its callbacks.
    void connectIM() {
        im = ATIMClientManager::create(std::make_unique<IMClient>(link));
        im->setCallbackDelegate(ATMessageCenter::shared());
        im->loginWithUid(account->uid, std::string("tok"));
    }

    // Waits for the parser's queue to run dry.
    static void drainParser() {
        auto queue = ATMessageParserManager::shared().parserQueue();
        dispatch_sync(queue, [] {});
    }

    // Turns the main loop until `done` holds; other threads (the service, the parser, the sync) run meanwhile.
    static bool waitFor(const std::function<bool()>& done, double seconds = 20) {
        return testsupport::turnMainLoopUntil(done, seconds);
    }

    TestSandbox sandbox;
    TestClock clock;
    std::unique_ptr<fakeservice::FakeService> service;
    std::unique_ptr<fakeservice::FakeMessaging> messaging;
    imclient::ServiceSettings settings;
    std::shared_ptr<imclient::ServiceLink> link;
    std::shared_ptr<ATUdpNetwork> network;
    std::shared_ptr<ATIMClientManager> im;
    std::mutex accountMutex;
    std::shared_ptr<ATAccount> account;
};
