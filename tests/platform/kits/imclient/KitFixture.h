// KitFixture: a fake service on loopback and a connection of the test's own to it.
#pragma once

#include "KitRecorder.h"

#include "fake-service/core/FakeService.h"
#include "kits/imclient/IMClient.h"
#include "kits/imclient/ReqClient.h"
#include "kits/imclient/ServiceLink.h"

#include <gtest/gtest.h>

#include <memory>

// Gives each test its own service and recorder, and leaves connecting as a separate step so that a
// test can first change `settings` or reset the service. Both clients share one link and report to
// the same recorder. The wait helpers count everything recorded so far, not just what is new.
class KitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        service = fakeservice::FakeService::start();
        ASSERT_TRUE(service);
        settings.host = "127.0.0.1";
        settings.port = service->port();
    }

    // Makes the connection and both clients; call after adjusting `settings`.
    void connectClients() {
        link = imclient::ServiceLink::create(settings);
        req = std::make_unique<ReqClient>(link);
        im = std::make_unique<IMClient>(link);
        req->setDelegate(recorder);
        im->setDelegate(recorder);
    }

    // The answers recorded for `id`.
    std::vector<RecordedAnswer> answersFor(std::uint32_t id) {
        std::vector<RecordedAnswer> out;
        for (auto& a : recorder->answerList()) {
            if (a.id == id)
                out.push_back(a);
        }
        return out;
    }

    bool waitForAnswers(std::size_t count) {
        // Reads `answers` directly because the predicate already runs under the recorder's lock;
        // answerList() would lock the same mutex again.
        return recorder->waitUntil([&] { return recorder->answers.size() >= count; });
    }

    bool waitForStates(std::size_t count) {
        return recorder->waitUntil([&] { return recorder->states.size() >= count; });
    }

    // Destroyed in reverse order: the clients go first, the service last.
    std::unique_ptr<fakeservice::FakeService> service;
    imclient::ServiceSettings settings;
    std::shared_ptr<KitRecorder> recorder = std::make_shared<KitRecorder>();
    std::shared_ptr<imclient::ServiceLink> link;
    std::unique_ptr<ReqClient> req;
    std::unique_ptr<IMClient> im;
};
