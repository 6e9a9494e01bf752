// The IM manager against the fake service: the login text, states 0-7 with their callbacks, notifications and
// threads, packets, the other-device report, sign-out and the lifecycle hints.
#include "NetworkFixture.h"

#include "Classes/Network/ATKeyChain.h"
#include "Classes/Network/ATLoginHelper.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "kits/imclient/ConfigApi.h"

#include <condition_variable>

namespace {

class RecordingIMDelegate : public ATIMClientCallbackDelegate {
public:
    void imClientDidOutputLog(const std::string& line) override { record("log:" + line, true); }
    void imClientDidLoginOut() override { record("loginOut", true); }
    void imClientDidTimeout() override { record("timeout", false); }
    void imClientDidOk() override { record("ok", true); }
    void imClientDidReceiveMessage(const std::string& packet) override { record("packet:" + packet, false); }

    // Appends `event`, noting whether it ran on the main thread when that is what the call promises.
    void record(const std::string& event, bool expectMain) {
        std::lock_guard lock(mutex);
        events.push_back(event);
        if (RunLoop::isMainThread() != expectMain)
            wrongThread.push_back(event);
        changed.notify_all();
    }

    // Waits on this delegate alone, without running the main loop.
    bool waitFor(const std::string& event) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return std::find(events.begin(), events.end(), event) != events.end(); });
    }

    std::vector<std::string> nonLogEvents() {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (auto& e : events) {
            if (e.rfind("log:", 0) != 0)
                out.push_back(e);
        }
        return out;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;
    std::vector<std::string> wrongThread;
};

const char* const kObserved[] = {
    "ATUserDidUDPLoginSuccessNotification",  "ATIMClientNetworkEnableNotification",
    "ATUserDidExistForReqErrorNotification", "ATUserDidUDPExistSuccessNotification",
    "ATUserDidUDPExistFailNotification",
};

} // namespace

class ATIMClientManagerTest : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        manager = makeManager();
        manager->setCallbackDelegate(delegate);
        for (const char* name : kObserved) {
            NSNotificationCenter::defaultCenter().addObserver(observerOwner, name, [this](const NSNotification& n) {
                EXPECT_TRUE(RunLoop::isMainThread());
                std::string event = "note:" + n.name;
                if (auto text = n.object.as<std::string>())
                    event += "(" + *text + ")";
                delegate->record(event, true);
            });
        }
    }

    void signIn() {
        manager->loginWithUid(123, "tok");
        ASSERT_TRUE(runUntil([&] { return delegate->nonLogEvents().size() >= 3; }));
    }

    std::shared_ptr<RecordingIMDelegate> delegate = std::make_shared<RecordingIMDelegate>();
    std::shared_ptr<ATIMClientManager> manager;
    std::shared_ptr<int> observerOwner = std::make_shared<int>(0);
};

TEST_F(ATIMClientManagerTest, LoginTextMembersFollowAppTypeAndSession) {
    std::string device = ATKeyChain::gen_uuid();
    struct Case {
        unsigned app;
        std::optional<std::string> session;
        nlohmann::json expected;
    } cases[] = {
        {3,
         "tok",
         {{"uid", 123}, {"deviceid", device}, {"token", "tok"}, {"push", {{"type", "apns"}}}, {"projectid", "18"}}},
        {4,
         "tok",
         {{"uid", 123}, {"deviceid", device}, {"token", "tok"}, {"push", {{"type", "apns"}}}, {"projectid", "19"}}},
        {1, "tok", {{"uid", 123}, {"deviceid", device}, {"token", "tok"}, {"push", {{"type", "apns"}}}}},
        {2, std::nullopt, {{"uid", 123}, {"deviceid", device}, {"push", {{"type", "apns"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.app);
        ATUdpConfig::configApp(c.app, 0);
        std::string text = ATIMClientManager::loginText(123, c.session);
        EXPECT_EQ(nlohmann::json::parse(text), c.expected);
        EXPECT_NE(text.find('\n'), std::string::npos);
    }
    NSUserDefaults::standardUserDefaults().setString("apns-token", "ATUserDefaultsKeyOfRemoteNotiToken");
    EXPECT_EQ(nlohmann::json::parse(ATIMClientManager::loginText(1, "t"))["push"],
              (nlohmann::json{{"token", "apns-token"}, {"type", "apns"}}));
}

TEST_F(ATIMClientManagerTest, SignInSetsTheIdentityThenStateZeroCallsOkBeforeBothNotifications) {
    signIn();
    auto identity = ConfigApi::identity();
    EXPECT_EQ(identity.uid, 123u);
    EXPECT_EQ(identity.cookie, "session_id=tok");
    EXPECT_EQ(identity.userAgent, ATLoginHelper::resetReqUseragentWithUid(123, "tok"));

    // The service saw the new identity before the login.
    auto frames = service->frames();
    auto login = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f.type == "login"; });
    ASSERT_NE(login, frames.end());
    auto identityFrame = std::find_if(frames.begin(), login, [](const auto& f) { return f.type == "identity"; });
    ASSERT_NE(identityFrame, login);
    EXPECT_EQ(identityFrame->payload["cookie"], "session_id=tok");
    EXPECT_EQ(nlohmann::json::parse(service->loginTexts().at(0))["uid"], 123);

    EXPECT_EQ(delegate->nonLogEvents(), (std::vector<std::string>{"ok", "note:ATUserDidUDPLoginSuccessNotification",
                                                                  "note:ATIMClientNetworkEnableNotification"}));
    EXPECT_TRUE(delegate->wrongThread.empty());
    // The library's own lines (connecting...) reach the same log callback.
    std::lock_guard lock(delegate->mutex);
    auto& events = delegate->events;
    EXPECT_NE(std::find(events.begin(), events.end(), "log:😃😃😃😃😃😃😃😃😃😃😃😃登录回调=0"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "log:connected"), events.end());
}

TEST_F(ATIMClientManagerTest, EveryStateHasItsEffectOnItsThread) {
    signIn();
    struct Case {
        unsigned state;
        std::vector<std::string> effects;
    } cases[] = {
        {2, {"note:ATUserDidExistForReqErrorNotification"}},
        {3, {"loginOut", "note:ATUserDidUDPExistSuccessNotification"}},
        {4, {}},
        {5, {}},
        {6, {"note:ATUserDidExistForReqErrorNotification(版本过低，请升级后登陆)"}},
        {7, {"note:ATUserDidUDPExistFailNotification"}},
        {8, {}},
        {4000000000u, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        {
            std::lock_guard lock(delegate->mutex);
            delegate->events.clear();
        }
        // State 7 follows as a marker: effects reach the main thread in report order, so once the marker's has
        // arrived, every effect of the state under test has too.
        service->pushState(c.state);
        service->pushState(7);
        std::vector<std::string> expected = c.effects;
        expected.push_back("note:ATUserDidUDPExistFailNotification");
        ASSERT_TRUE(runUntil([&] { return delegate->nonLogEvents().size() >= expected.size(); }));
        EXPECT_EQ(delegate->nonLogEvents(), expected);
        std::lock_guard lock(delegate->mutex);
        EXPECT_EQ(delegate->events.front(), "log:😃😃😃😃😃😃😃😃😃😃😃😃登录回调=" + std::to_string(c.state));
    }
    EXPECT_TRUE(delegate->wrongThread.empty());
}

TEST_F(ATIMClientManagerTest, TimeoutAndPacketsStayOnTheLibraryThread) {
    signIn();
    service->pushMessage(R"({"code":5,"content":"{\"type\":0}"})");
    // Neither needs the main loop to run.
    ASSERT_TRUE(delegate->waitFor(R"(packet:{"code":5,"content":"{\"type\":0}"})"));
    service->pushState(1);
    ASSERT_TRUE(delegate->waitFor("timeout"));
    EXPECT_TRUE(delegate->wrongThread.empty());
}

TEST_F(ATIMClientManagerTest, DroppedConnectionTimesOutThenSignsInAgain) {
    signIn();
    service->dropConnections();
    ASSERT_TRUE(delegate->waitFor("timeout"));
    ASSERT_TRUE(runUntil([&] {
        auto events = delegate->nonLogEvents();
        return std::count(events.begin(), events.end(), "ok") == 2;
    }));
    EXPECT_EQ(service->loginTexts().size(), 2u);
}

TEST_F(ATIMClientManagerTest, OtherDeviceReportPostsTheSignOutNotification) {
    signIn();
    service->pushOtherLogin();
    ASSERT_TRUE(runUntil([&] { return delegate->nonLogEvents().size() == 4; }));
    EXPECT_EQ(delegate->nonLogEvents().back(), "note:ATUserDidExistForReqErrorNotification");
}

// The request identity outlives a refused or unanswered sign-out (the member is still signed in and requests go on
// as that member); only the library's confirmation clears it.
TEST_F(ATIMClientManagerTest, LogoutClearsTheIdentityOnlyOnceConfirmed) {
    struct Case {
        std::optional<unsigned> state;
        const char* outcome; // the last event the sign-out gives, none when it is unanswered
    } cases[] = {{7u, "note:ATUserDidUDPExistFailNotification"}, {std::nullopt, nullptr}, {3u, nullptr}};
    signIn();
    ATLoginHelper::setWebUserAgentSource([](auto answer) { answer(std::string("UA")); });
    ATLoginHelper::resetUseragentWithUid(123, "tok", nullptr);
    ASSERT_TRUE(ATLoginHelper::cachedUseragent());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state ? int(*c.state) : -1);
        service->setLogoutState(c.state);
        const std::size_t before = delegate->nonLogEvents().size();
        const std::size_t logouts = service->framesOfType("logout");
        manager->logout();
        ASSERT_TRUE(runUntil([&] { return service->framesOfType("logout") == logouts + 1; }));
        if (c.state == 3u)
            break;
        if (c.outcome) {
            ASSERT_TRUE(runUntil([&] { return delegate->nonLogEvents().size() == before + 1; }));
        }
        RunLoop::main().runUntil([] { return false; }, 0.2);
        auto events = delegate->nonLogEvents();
        ASSERT_EQ(events.size(), before + (c.outcome ? 1 : 0));
        if (c.outcome) {
            EXPECT_EQ(events.back(), c.outcome);
        }
        auto identity = ConfigApi::identity();
        EXPECT_EQ(identity.uid, 123u);
        EXPECT_EQ(identity.cookie, std::optional<std::string>("session_id=tok"));
        EXPECT_TRUE(ATLoginHelper::cachedUseragent());
    }
    ATLoginHelper::setWebUserAgentSource({});

    ASSERT_TRUE(runUntil([&] { return delegate->nonLogEvents().size() == 6; }));
    auto events = delegate->nonLogEvents();
    EXPECT_EQ(std::vector<std::string>(events.begin() + 4, events.end()),
              (std::vector<std::string>{"loginOut", "note:ATUserDidUDPExistSuccessNotification"}));
    auto identity = ConfigApi::identity();
    EXPECT_EQ(identity.uid, 0u);
    EXPECT_FALSE(identity.cookie);
    EXPECT_FALSE(ATLoginHelper::cachedUseragent());
}

TEST_F(ATIMClientManagerTest, SessionTokenNeverReachesALogLine) {
    const std::string token = "secret-session-0123456789";
    manager->loginWithUid(123, token);
    ASSERT_TRUE(runUntil([&] { return delegate->nonLogEvents().size() >= 3; }));
    manager->logout();
    ASSERT_TRUE(runUntil([&] { return delegate->nonLogEvents().size() >= 5; }));
    std::lock_guard lock(delegate->mutex);
    bool sawMasked = false;
    for (const auto& e : delegate->events) {
        EXPECT_EQ(e.find(token), std::string::npos) << e;
        sawMasked = sawMasked || e.find("se***89") != std::string::npos;
    }
    EXPECT_TRUE(sawMasked);
}

TEST_F(ATIMClientManagerTest, LifecycleNotificationsReachTheService) {
    signIn();
    auto& center = NSNotificationCenter::defaultCenter();
    center.postNotificationName("UIApplicationDidEnterBackgroundNotification");
    center.postNotificationName("UIApplicationWillEnterForegroundNotification");
    center.postNotificationName("UIApplicationWillTerminateNotification");
    ASSERT_TRUE(service->waitUntil([&] { return service->framesOfType("background") == 2; }));
    EXPECT_EQ(service->framesOfType("foreground"), 1u);
}
