// ShellFixture: a fresh sandbox, the manual clock and the embedded fake service (one per test process, serving the
// app's fixtures), which the request, upload and IM channels reach through the environment set before their first use;
// every test starts from the service's script as it started.
#pragma once

#include "AppEntry/EmbeddedService.h"
#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Database/ATAccountDBHelper.h"
#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATUdpConfig.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "fake-service/core/FakeFixtures.h"
#include "fake-service/core/FakeService.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "kits/carrierlogin/CarrierLogin.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/MainLoopWait.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/UIView.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// The service the app runs against in `make run` (frames, HTTP commands, uploads and downloads, put together as in
// the service program), started once per test process; tests script answers on its frame service.
inline fakeservice::FakeService& shellService() {
    static std::unique_ptr<ATEmbeddedService> service = [] {
        const char* source = std::getenv("QUILLORY_SOURCE_DIR");
        auto started = ATEmbeddedService::start(std::string(source ? source : ".") + "/resources/fake-service");
        if (!started)
            ADD_FAILURE() << "the embedded fake service did not start: " << started.error();
        return started ? std::move(started).value() : nullptr;
    }();
    return service->frameService();
}

// The frame service's script as the service started, which every test starts from.
inline const fakeservice::FakeService::Script& shellServiceScript() {
    static const auto script = shellService().saveScript();
    return *script;
}

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        shellService().restoreScript(shellServiceScript());
        carrierlogin::CarrierLogin::reset(); // the carrier kit's scripted outcome and its pre-login cache
        ATUdpConfig::configApp(3, 0);
    }
    void TearDown() override {
        if (ATAccountManager::currentAccount())
            ATAccountManager::exitAccount();
        endUnansweredRequests();
        signOutPushChannel();
    }

    // Requests the service left unanswered (held, or forgotten when the script was restored) end in their time-out
    // here: each holds a mark of outside work, under which the next test's virtual time would never move.
    void endUnansweredRequests() {
        auto channel = ATUdpNetwork::shared();
        if (channel->pendingCount() == 0)
            return;
        clock.advance(kBeyondRequestTimeout);
        EXPECT_TRUE(testsupport::turnMainLoopUntil([&] { return channel->pendingCount() == 0; }, 5))
            << channel->pendingCount() << " requests still wait for an answer";
    }
    static constexpr double kBeyondRequestTimeout = 120;

    // The push channel of the process signed out, as the test's member may have signed it in (a restored sign-in
    // does): the service answers every request on that connection for the channel's member, so the next test's
    // member would be answered as this one. Waits for the confirmation, so that it reaches no later test.
    static void signOutPushChannel() {
        shellService().restoreScript(shellServiceScript()); // the service confirms sign-outs again
        bool confirmed = false;
        auto observer = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(observer, ATUserDidUDPExistSuccessNotification,
                                                          [&](const NSNotification&) { confirmed = true; });
        ATIMClientManager::shared()->logout();
        EXPECT_TRUE(testsupport::turnMainLoopUntil([&] { return confirmed; }, 5)) << "the push channel signed out";
    }

    // Runs the main loop until `done` holds (virtual time moves to due timers; answers are waited for).
    static bool runUntil(const std::function<bool()>& done, double timeout = 10) {
        return RunLoop::main().runUntil(done, timeout);
    }
    // Lets `seconds` of virtual time pass with the loop running.
    static void runFor(double seconds) {
        (void)RunLoop::main().runUntil([] { return false; }, seconds);
    }

    // A signed-in member stored as the account of a sign-in answer.
    static void signIn(std::int64_t uid, int professionStatus, const std::string& token = "token-1") {
        ATAccountManager::exitAccount();
        ASSERT_TRUE(ATAccountManager::setupAccountInfo({{"uid", uid},
                                                        {"session_token", token},
                                                        {"tel", "13800000000"},
                                                        {"user_info", {{"profession_state", professionStatus}}}}));
    }

    static CGPoint centreInWindow(const UIView& view) {
        const CGRect r = view.convertRectToView(view.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }

    TestSandbox sandbox;
    ScopedApplication application;
    TestClock clock;
};
