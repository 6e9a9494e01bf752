// Time-outs, keep-alive and reconnect delays of the connection, driven by the manual clock.
#include "KitFixture.h"

#include "support/TestClock.h"

// These tests move a manual clock past the link's time limits and watch what the delegate and the
// fake service see. The clock stands still between calls to advance, so a test first waits until
// the service has seen the request, ping or login, and then moves time. Advancing too early would
// use up the time before the awaited timer was running.
class ServiceLinkTimeTest : public KitFixture {
protected:
    TestClock clock;
};

TEST_F(ServiceLinkTimeTest, UnansweredRequestTimesOutOnceAndIsCancelledAtTheService) {
    connectClients();
    // The service takes the request and gives no answer, so the time-out is what ends it.
    service->drop("never");
    req->requestWithId(1, "never", "");
    ASSERT_TRUE(service->waitUntil([&] { return service->requestCount("never") == 1; }));
    clock.advance(settings.requestTimeout);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answersFor(1).at(0).code, imclient::kTransportTimeout);
    EXPECT_TRUE(service->waitUntil([&] { return service->framesOfType("cancel") == 1; }));
    EXPECT_EQ(answersFor(1).size(), 1u);
}

TEST_F(ServiceLinkTimeTest, SilentServiceIsPingedThenGivenUp) {
    // Set far out so that the request ends through the missing pong; its own time-out would give
    // kTransportTimeout instead.
    settings.requestTimeout = 1000;
    connectClients();
    service->setAnswerPings(false);
    service->hold("slow");
    req->requestWithId(1, "slow", "");
    ASSERT_TRUE(service->waitUntil([&] { return service->heldCount("slow") == 1; }));

    clock.advance(settings.keepAliveInterval);
    ASSERT_TRUE(service->waitUntil([&] { return service->framesOfType("ping") == 1; }));
    // The second step comes after the ping has arrived, because the wait for a pong begins with
    // the ping.
    clock.advance(settings.keepAliveTimeout);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answersFor(1).at(0).code, imclient::kTransportConnectionFailed);
    EXPECT_TRUE(service->waitUntil([&] { return service->openConnections() == 0; }));
}

TEST_F(ServiceLinkTimeTest, AnsweredPingKeepsTheConnection) {
    connectClients();
    // Each round trip after a ping proves its pong has been read: the service answers frames in order.
    req->keepAlive();
    req->requestWithId(1, "any", "");
    ASSERT_TRUE(waitForAnswers(1));
    // This ping comes from the explicit keepAlive call; the clock has not moved yet.
    EXPECT_EQ(service->framesOfType("ping"), 1u);

    clock.advance(settings.keepAliveInterval);
    ASSERT_TRUE(service->waitUntil([&] { return service->framesOfType("ping") == 2; }));
    req->requestWithId(2, "any", "");
    ASSERT_TRUE(waitForAnswers(2));
    // The pong was read before request 2 was answered, so letting its time limit pass must not
    // close the link. Request 3 then proves that it still works.
    clock.advance(settings.keepAliveTimeout);
    req->requestWithId(3, "any", "");
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_EQ(service->acceptedConnections(), 1u);
}

TEST_F(ServiceLinkTimeTest, UnansweredLoginReportsTimeoutAndRetriesAfterTheDelay) {
    connectClients();
    service->setLoginState(std::nullopt);
    im->login("{}");
    ASSERT_TRUE(service->waitUntil([&] { return service->loginTexts().size() == 1; }));
    clock.advance(settings.loginTimeout);
    ASSERT_TRUE(waitForStates(1));
    EXPECT_EQ(recorder->stateList().at(0), 1u);

    // The service is made to accept logins before the clock moves, because moving it starts the
    // retry.
    service->setLoginState(0);
    clock.advance(settings.reconnectMinDelay);
    ASSERT_TRUE(waitForStates(2));
    EXPECT_EQ(recorder->stateList(), (std::vector<unsigned>{1, 0}));
    // The second login text was sent by the retry alone; the test called login once.
    EXPECT_EQ(service->loginTexts().size(), 2u);
}

TEST_F(ServiceLinkTimeTest, SessionComesBackWhenTheServiceDoes) {
    connectClients();
    im->login("{}");
    ASSERT_TRUE(waitForStates(1));
    // The port is saved because the new service has to listen where the old one did for the
    // reconnect to find it.
    std::uint16_t port = service->port();
    service.reset(); // the connection drops and the immediate reconnect is refused
    ASSERT_TRUE(waitForStates(2));
    EXPECT_EQ(recorder->stateList().at(1), 1u);

    clock.advance(settings.reconnectMinDelay); // a second refused attempt; the delay doubles
    std::string error;
    service = fakeservice::FakeService::start(port, &error);
    ASSERT_TRUE(service) << error;
    // The wait after the first refused attempt was one minimum delay and after the second it is
    // two. The new service is already listening when this third attempt starts.
    clock.advance(2 * settings.reconnectMinDelay);
    ASSERT_TRUE(waitForStates(3));
    EXPECT_EQ(recorder->stateList(), (std::vector<unsigned>{0, 1, 0})); // one time-out for the whole outage
}
