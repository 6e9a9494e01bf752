// The frame server itself: pushes reach every connection, the default answer, records and held answers.
#include "fake-service/core/FakeService.h"
#include "kits/imclient/IMClient.h"
#include "kits/imclient/ReqClient.h"
#include "kits/imclient/ServiceLink.h"

#include <gtest/gtest.h>

#include <condition_variable>

namespace {

// Turns the callbacks of both client kinds into strings in one list, so a test can compare what
// arrived and in which order. The mutex guards the list between the callbacks and the waiting
// test.
class Recorder : public ReqClientDelegate, public IMClientDelegate {
public:
    void onResponce(std::uint32_t id, std::uint32_t code, std::string data) override {
        add("resp:" + std::to_string(id) + ":" + std::to_string(code) + ":" + data);
    }
    void onNetStat(unsigned state) override { add("state:" + std::to_string(state)); }
    void onMessage(const std::string& packet) override { add("msg:" + packet); }
    void onOtherLogin(const std::string&) override { add("other"); }

    void add(const std::string& event) {
        std::lock_guard lock(mutex);
        events.push_back(event);
        changed.notify_all();
    }
    // Counts events of every kind and is met by n or more. It gives up after ten seconds and
    // returns false, so a lost event fails the test instead of hanging it.
    bool waitForCount(std::size_t n) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return events.size() >= n; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;
};

} // namespace

TEST(FakeService, PushesReachEveryOpenConnection) {
    auto service = fakeservice::FakeService::start();
    ASSERT_TRUE(service);
    imclient::ServiceSettings settings;
    settings.port = service->port();
    std::vector<std::shared_ptr<Recorder>> recorders;
    std::vector<std::unique_ptr<IMClient>> clients;
    for (int i = 0; i < 2; ++i) {
        recorders.push_back(std::make_shared<Recorder>());
        // Each client has its own link and so its own connection.
        clients.push_back(std::make_unique<IMClient>(imclient::ServiceLink::create(settings)));
        clients.back()->setDelegate(recorders.back());
        clients.back()->login("{}");
        // Waiting for the login's state event before going on makes the connection count below
        // settled.
        ASSERT_TRUE(recorders.back()->waitForCount(1));
    }
    EXPECT_EQ(service->openConnections(), 2u);
    service->pushMessage("{\"code\":2}");
    for (auto& r : recorders) {
        ASSERT_TRUE(r->waitForCount(2));
        // The whole list is compared, so an extra event received by then would fail as well.
        EXPECT_EQ(r->events, (std::vector<std::string>{"state:0", "msg:{\"code\":2}"}));
    }
}

TEST(FakeService, DefaultAnswerHeldAnswersAndRecords) {
    auto service = fakeservice::FakeService::start();
    ASSERT_TRUE(service);
    // Echoes one parameter, so each answer can be matched to its request; a request without it
    // gets an empty string.
    service->setDefaultAnswer(
        [](const fakeservice::FakeRequest& r) { return fakeservice::FakeAnswer::ok(r.params().value("echo", "")); });
    service->hold("held");
    imclient::ServiceSettings settings;
    settings.port = service->port();
    ReqClient client(imclient::ServiceLink::create(settings));
    auto recorder = std::make_shared<Recorder>();
    client.setDelegate(recorder);

    client.requestWithId(1, "held", "");
    // The held request must have arrived before the second is sent, otherwise the order of the two
    // would be open.
    ASSERT_TRUE(service->waitUntil([&] { return service->heldCount("held") == 1; }));
    client.requestWithId(2, "any", R"({"echo":"回声"})");
    // The first answer to come is the second request's, as the first is still held.
    ASSERT_TRUE(recorder->waitForCount(1));
    EXPECT_EQ(service->releaseHeld("held"), 1u);
    ASSERT_TRUE(recorder->waitForCount(2));
    // The event holds request id, result code and body. The body's keys are in alphabetical order
    // because the JSON library sorts them.
    EXPECT_EQ(recorder->events[0], R"(resp:2:0:{"code":"0","data":"回声","msg":""})");
    EXPECT_EQ(recorder->events[1], R"(resp:1:0:{"code":"0","data":"","msg":""})");

    // A held request is recorded like an answered one, so both count.
    EXPECT_EQ(service->requests().size(), 2u);
    EXPECT_EQ(service->requests("any").at(0).params()["echo"], "回声");
    service->clearRecords();
    EXPECT_TRUE(service->requests().empty());
    EXPECT_EQ(service->heldCount("held"), 0u);
}
