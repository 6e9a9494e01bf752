// The IM channel over loopback: sign-in, pushed packets and states, reconnects and sign-out.
#include "KitFixture.h"

class IMClientTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        connectClients();
    }

    void signIn() {
        im->login(kLogin);
        ASSERT_TRUE(waitForStates(1));
        ASSERT_EQ(recorder->stateList().at(0), 0u);
    }

    static constexpr const char* kLogin = "{\n  \"uid\": 123,\n  \"token\": \"t\"\n}";
};

TEST_F(IMClientTest, SignInThenPacketsAndOtherDeviceReportArrive) {
    signIn();
    EXPECT_EQ(service->loginTexts(), (std::vector<std::string>{kLogin}));

    service->pushMessage("{\"code\":5,\"content\":\"{}\"}");
    service->pushFrame({{"type", "msg"}, {"data", {{"code", 2}}}}); // an object is handed on as its JSON text
    service->pushOtherLogin();
    ASSERT_TRUE(recorder->waitUntil([&] { return recorder->otherLogins == 1; }));
    ASSERT_TRUE(recorder->waitUntil([&] { return recorder->packets.size() == 2; }));
    EXPECT_EQ(recorder->packets[0], "{\"code\":5,\"content\":\"{}\"}");
    EXPECT_EQ(nlohmann::json::parse(recorder->packets[1]), nlohmann::json({{"code", 2}}));
}

TEST_F(IMClientTest, DroppedConnectionReportsTimeoutAndSignsInAgain) {
    signIn();
    service->dropConnections();
    ASSERT_TRUE(waitForStates(3));
    EXPECT_EQ(recorder->stateList(), (std::vector<unsigned>{0, 1, 0}));
    EXPECT_EQ(service->loginTexts().size(), 2u);
    EXPECT_EQ(service->acceptedConnections(), 2u);
}

TEST_F(IMClientTest, ServiceStatesPassThroughAndEndingStatesStopReSignIn) {
    signIn();
    for (unsigned s : {4u, 5u, 9u, 2u})
        service->pushState(s);
    // Frames of the wrong shape are dropped without a report.
    service->pushFrame({{"type", "state"}, {"state", -1}});
    service->pushFrame({{"type", "state"}, {"state", "1"}});
    service->pushFrame({{"type", "state"}, {"state", 1ull << 40}});
    service->pushFrame({{"type", "state"}});
    service->pushState(6);
    ASSERT_TRUE(waitForStates(6));
    EXPECT_EQ(recorder->stateList(), (std::vector<unsigned>{0, 4, 5, 9, 2, 6}));

    // After state 2 the session is over: a new connection (opened by a request) carries no login.
    service->dropConnections();
    ASSERT_TRUE(service->waitUntil([&] { return service->openConnections() == 0; }));
    req->requestWithId(1, "any", "");
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(service->loginTexts().size(), 1u);
    EXPECT_EQ(recorder->stateList().size(), 6u);
}

TEST_F(IMClientTest, SignOutReportsThreeOrSevenAsTheServiceAnswers) {
    signIn();
    im->logout();
    ASSERT_TRUE(waitForStates(2));
    EXPECT_EQ(recorder->stateList().at(1), 3u);

    service->setLogoutState(7);
    im->logout();
    ASSERT_TRUE(waitForStates(3));
    EXPECT_EQ(recorder->stateList().at(2), 7u);
    EXPECT_EQ(service->framesOfType("logout"), 2u);

    // Signed out: a dropped connection is no reason to sign in again.
    service->dropConnections();
    req->requestWithId(1, "any", "");
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(service->loginTexts().size(), 1u);
}

class IMClientNoServiceTest : public KitFixture {};

TEST_F(IMClientNoServiceTest, WithoutAServiceSignInTimesOutAndSignOutFails) {
    settings.reconnectMinDelay = 3600; // one attempt is enough here
    service.reset();
    connectClients();
    im->login("{}");
    ASSERT_TRUE(waitForStates(1));
    EXPECT_EQ(recorder->stateList().at(0), 1u);
    im->logout();
    ASSERT_TRUE(waitForStates(2));
    EXPECT_EQ(recorder->stateList().at(1), 7u);
}

TEST_F(IMClientTest, DestroyedDelegateIsNotCalled) {
    signIn();
    std::weak_ptr<KitRecorder> weak = recorder;
    auto second = std::make_shared<KitRecorder>();
    req->setDelegate(second);
    im->setDelegate(second);
    // An answer reaching the new delegate means the I/O thread has left every call into the old one (which holds
    // it for the call's length).
    req->requestWithId(1, "any", "");
    ASSERT_TRUE(second->waitUntil([&] { return second->answers.size() == 1; }));
    recorder.reset();
    EXPECT_TRUE(weak.expired());
    service->pushState(3);
    ASSERT_TRUE(second->waitUntil([&] { return second->states.size() == 1; }));
}
