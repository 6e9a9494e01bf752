// NetworkFixture: a fresh sandbox, the manual clock and a fake service on loopback, with the request channel and
// the IM manager each on a connection of their own to it.
#pragma once

#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATUdpConfig.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "fake-service/core/FakeService.h"
#include "foundation/RunLoop.h"
#include "kits/imclient/ServiceLink.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <memory>

class NetworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ATUdpConfig::configApp(3, 0);
        service = fakeservice::FakeService::start();
        ASSERT_TRUE(service);
        settings.host = "127.0.0.1";
        settings.port = service->port();
        link = imclient::ServiceLink::create(settings);
    }

    void TearDown() override { ATUdpConfig::configApp(3, 0); }

    std::shared_ptr<ATUdpNetwork> makeNetwork() { return ATUdpNetwork::create(std::make_unique<ReqClient>(link)); }
    std::shared_ptr<ATIMClientManager> makeManager() {
        return ATIMClientManager::create(std::make_unique<IMClient>(link));
    }

    // Runs the main loop until `done` holds (at most 10 s of real time).
    static bool runUntil(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 10); }

    TestSandbox sandbox;
    TestClock clock;
    std::unique_ptr<fakeservice::FakeService> service;
    imclient::ServiceSettings settings;
    std::shared_ptr<imclient::ServiceLink> link;
};
