// Set-up shared by the media browser tests: a sandbox with a signed-in member, the manual clock, a window with a
// navigation stack, the fake HTTP server for pictures and videos, and pictures of our own.
#pragma once

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Network/Messaging/ATWebImageFetcher.h"
#include "MainMudule/MessageModule/Browser/IDAsset.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "media/audio/AudioDevices.h"
#include "packages/webimage/SDImageCache.h"
#include "packages/webimage/SDImageCodersManager.h"
#include "platform/uikit/UikitTestSupport.h"
#include "quicklook/QLImageLoader.h"
#include "support/MainLoopWait.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

// A picture of `w` x `h` pixels: a colour wash with a darker band, so zoomed crops differ from the whole.
inline UIImagePtr drawnPicture(int w, int h) {
    UIGraphicsBeginImageContextWithOptions(CGSize{double(w), double(h)}, true, 1);
    auto* ctx = UIGraphicsGetCurrentContext();
    ctx->setFillColor(UIColor::colorWithRed(0.95, 0.75, 0.35, 1));
    ctx->fillRect(CGRectMake(0, 0, w, h));
    ctx->setFillColor(UIColor::colorWithRed(0.25, 0.45, 0.75, 1));
    ctx->fillRect(CGRectMake(w * 0.1, h * 0.3, w * 0.8, h * 0.2));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

// The picture above as PNG or JPEG bytes.
inline std::string pictureBytes(int w, int h, bool jpeg = false) {
    auto image = drawnPicture(w, h);
    auto bytes = jpeg ? ImageCodec::encodeJPEG(*image->CGImage(), 0.8) : ImageCodec::encodePNG(*image->CGImage());
    return std::string(bytes.begin(), bytes.end());
}

inline void saveBrowserShot(UIWindow& window, const std::string& name) {
    EXPECT_FALSE(saveScreenshot(window.layer(), name).empty()) << name;
}

struct BrowserFixture : ::testing::Test {
    TestSandbox sandbox;
    TestClock clock;
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile::phone(375, true)};
    FakeHttpServer http;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UIViewController> chat = std::make_shared<UIViewController>();
    std::shared_ptr<UINavigationController> nav = UINavigationController::create(chat);
    std::shared_ptr<int> observer = std::make_shared<int>(0);
    int didEnd = 0;

    BrowserFixture() {
        auto account = std::make_shared<ATAccount>();
        account->uid = 42;
        ATCurrentAccountSource::install([account] { return account; });
        AudioDevices::useFileBackend();
        EXPECT_TRUE(http.start(0));
        ATWebImageFetcher::install();
        SDImageCodersManager::setExtraDecoder(QLImageLoader::decodeHEIF); // as the app's image service does
        SDImageCache::sharedImageCache().clearMemory();
        SDImageCache::sharedImageCache().clearDisk();
        NSNotificationCenter::defaultCenter().addObserver(observer, IDAssetLoadingDidEndNotification,
                                                          [this](const NSNotification&) { ++didEnd; });
        window->setFrame(UIScreen::mainScreen().bounds());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    ~BrowserFixture() override {
        window->setRootViewController(nullptr);
        settle(1);
        http.stop();
        SDImageCodersManager::setExtraDecoder(nullptr);
        ATCurrentAccountSource::install(nullptr);
    }
    std::string url(const std::string& path) const { return http.baseUrl() + path; }
    void settle(double seconds = 0.5) {
        TouchDriver(window).wait(seconds);
        window->layoutIfNeeded();
    }
    // Turns the loop in real time (the manual clock barely moves, so timers such as a menu's 5 s hide do not fire
    // meanwhile) until `done`.
    bool until(const std::function<bool()>& done, double seconds = 10) {
        const bool ok = testsupport::turnMainLoopUntil(done, seconds);
        window->layoutIfNeeded();
        return ok;
    }
    CGPoint centre(UIView& v) const {
        CGRect r = v.convertRectToView(v.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    void tap(UIView& v) {
        TouchDriver(window).tap(centre(v));
        window->layoutIfNeeded();
    }
    static std::shared_ptr<ATMessageItem> imageMessage(const std::string& address, int w, int h) {
        auto m = std::make_shared<ATMessageItem>();
        m->msgType = ATMessageItem::kTypeImage;
        m->fileurl = address;
        m->width = w;
        m->height = h;
        m->filesize = 2516582;
        return m;
    }
};
