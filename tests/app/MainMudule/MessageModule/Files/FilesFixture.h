// Set-up of the chat file pages' tests: a signed-in member (uid 77) in a fresh sandbox on a phone screen with the
// fixed text engine and the real clock, a window whose navigation stack holds a page, the fake HTTP server, and
// stored file messages.
#pragma once

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "Shared/ATNavigationController.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/NSFileManager.h"
#include "packages/hud/ProgressHUD.h"
#include "platform/quicklook/QuickLookTestSupport.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/MainLoopWait.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

// Builds the surroundings of a file page in its constructor and takes them down step by step in
// its destructor. Tests store messages with fileMessage, drive pages in the window, and call
// settle or settleUntil so that work waiting on the main loop can run; both lay the window out
// afterwards, so frames are up to date when read. The static helpers turn a HUD or a file into
// plain strings, with an empty string where there is nothing to read.
struct FilesFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the sandbox, the text engine
    // and the screen are there before the window and the controllers are made, and outlast them.
    TestSandbox sandbox;
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile::phone(375, true)};
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UIViewController> base = std::make_shared<UIViewController>();
    std::shared_ptr<UINavigationController> nav = ATNavigationController::create(base);
    FakeHttpServer http;
    int guidCounter = 0;

    FilesFixture() {
        auto account = std::make_shared<ATAccount>();
        account->uid = 77;
        // The lambda holds its own reference, which keeps the account alive after the constructor
        // returns.
        ATCurrentAccountSource::install([account] { return account; });
        // Port 0 lets the system pick a free port. EXPECT is used because gtest's ASSERT macros
        // cannot be used in a constructor.
        EXPECT_TRUE(http.start(0));
        window->setFrame(UIScreen::mainScreen().bounds());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    ~FilesFixture() override {
        // The pages go first, and the loop turns once more while server, database and account are
        // still in place for whatever they do on leaving.
        window->setRootViewController(nullptr);
        settle(0.1);
        http.stop();
        ATDatabaseManager::closeUserTableDatabase();
        ATCurrentAccountSource::install(nullptr);
    }

    // A stored file message of chat 9 with the name, the address (a path on the fake server or any text) and size.
    std::shared_ptr<ATMessageItem> fileMessage(const std::string& name, const std::string& address,
                                               std::int64_t size = 1234, std::int64_t time = 1700000000) {
        auto m = std::make_shared<ATMessageItem>();
        // One counter feeds both ids, so the first message is "file-guid-1" with msgid 501 and no
        // two in a test collide.
        m->guid = "file-guid-" + std::to_string(++guidCounter);
        m->chatId = 9;
        m->fromId = 10;
        m->msgid = 500 + guidCounter;
        m->msgType = ATMessageItem::kTypeFile;
        m->filename = name;
        // "/f/1" becomes the server's base address plus "/f/1"; any other text, empty included, is
        // stored as given, which is how tests bring in bad addresses.
        m->fileurl = !address.empty() && address[0] == '/' ? http.baseUrl() + address : address;
        m->filesize = size;
        m->msgTime = time;
        EXPECT_TRUE(ATMessageDBHelper::insertMessage(*m));
        return m;
    }
    // Turns the main loop for `seconds` of real time.
    void settle(double seconds = 0.05) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The steady clock ends the wait; the extra second is only an upper bound. It also runs on
        // a clock that changes of the system time do not move.
        testsupport::turnMainLoopUntil([&] { return std::chrono::steady_clock::now() > end; }, seconds + 1);
        window->layoutIfNeeded();
    }
    bool settleUntil(const std::function<bool()>& done, double seconds = 20) {
        bool ok = testsupport::turnMainLoopUntil(done, seconds);
        window->layoutIfNeeded();
        return ok;
    }
    CGPoint centre(UIView& v) const {
        // A null target view means window coordinates, the ones TouchDriver is given.
        CGRect r = v.convertRectToView(v.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    // A missing or hidden HUD gives an empty string, so comparing with "" checks that no message
    // is showing.
    static std::string hudText(const std::shared_ptr<UIView>& view) {
        if (auto hud = ProgressHUD::HUDForView(*view); hud && !hud->isHidden())
            return hud->label()->text() + hud->detailsLabel()->text();
        return {};
    }
    static bool exists(const std::string& path) {
        return !path.empty() && NSFileManager::defaultManager().fileExistsAtPath(path);
    }
    // A file that cannot be read looks like an empty one here; exists() tells the two apart.
    static std::string contents(const std::string& path) {
        auto text = NSFileManager::defaultManager().stringContentsAtPath(path);
        return text.ok() ? text.value() : std::string();
    }
    void screenshot(const std::string& name) { saveScreenshot(window->layer(), name); }
};
