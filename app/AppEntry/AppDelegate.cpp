// The application delegate: start-up and the channels' callbacks.
#include "AppEntry/AppDelegate.h"

#include "AppEntry/ATTabBarController.h"
#include "AppEntry/RootViewController.h"
#include "Classes/Manager/ATLoggerManager.h"
#include "Classes/Network/ATHttpSettings.h"
#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATNetworkReachabilityManager.h"
#include "Classes/Network/ATUdpConfig.h"
#include "Classes/Network/ATUdpFileTaskManager.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessageCenter.h"
#include "LoginModule/ATAccountManager.h"
#include "Shared/ATGradientButton.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "kits/crashreport/CrashReport.h"
#include "packages/keyboard/KeyboardManager.h"
#include "uikit/drawing/UIScreen.h"

// Brings the app up step by step and afterwards passes channel events on. Launch prepares the
// service clients and registers this object as their receiver before the root controller is made,
// and schedules the introduction if its stored flag is not set. Later, IM packets and connection
// changes go to ATMessageCenter, an IM sign-out goes to the account manager, and two request error
// codes become a notification that the tab bar shell observes. Each launch stage adds its name to
// steps_, so that list mirrors the real order.
bool AppDelegate::didFinishLaunchingWithOptions(UIApplication& application, const nlohmann::json&) {
    QUILLORY_ASSERT_MAIN_THREAD();
    window_ = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
    window_->setBackgroundColor(UIColor::whiteColor());
    step("window");

    const auto version = NSBundle::mainBundle().stringForInfoDictionaryKey("CFBundleShortVersionString");
    CrashReport::start(version);
    step("crash report");
    // Uploads and requests go to the same service: one environment for both (the test one for the embedded
    // service, whose file server speaks plain HTTP).
    const unsigned environment = ATHttpSettings::serviceEnvironment();
    ATUdpFileTaskManager::shared()->setupWithProjectType(3, static_cast<std::int32_t>(environment));
    step("file uploader");
    ATUdpConfig::configApp(3, environment);
    step("request client");
    // shared_from_this needs an owner that is already a shared_ptr; launchApp creates the delegate
    // with make_shared before it launches the application.
    auto self = shared_from_this();
    ATIMClientManager::shared()->setCallbackDelegate(std::static_pointer_cast<ATIMClientCallbackDelegate>(self));
    step("IM channel");
    ATUdpNetwork::shared()->setCallbackDelegate(std::static_pointer_cast<ATUdpNetworkCallbackDelegate>(self));
    step("request channel");
    ATLoggerManager::startServer();
    step("logging");
    (void)ATNetworkReachabilityManager::sharedNetManager();
    step("reachability");
    KeyboardManager::shared().setShouldResignOnTouchOutside(true);
    KeyboardManager::shared().keyboardDistanceFromTextField = 30;
    step("keyboard");
    application.setApplicationIconBadgeNumber(0);
    step("badge");
    // Comes after both receivers are set: loading the tab bar shell can sign in to the IM channel
    // and send requests, whose callbacks need a target.
    window_->setRootViewController(makeRootViewController());
    step("tab bar");
    if (!NSUserDefaults::standardUserDefaults().boolForKey(ATUserDefaultsOfLaunchGuideDisplayed)) {
        std::weak_ptr<AppDelegate> weak = self;
        // The delay lets this method finish first, so the window is key and visible before the
        // introduction is laid over it. The weak reference keeps the waiting step from prolonging
        // the delegate's life.
        dispatch_after(0.1, dispatch_get_main_queue(), [weak] {
            if (auto delegate = weak.lock())
                delegate->displayLaunchGuide();
        });
        step("introduction scheduled");
    }
    window_->makeKeyAndVisible();
    step("visible");
    return true;
}

void AppDelegate::displayLaunchGuide() {
    const CGRect bounds = UIScreen::mainScreen().bounds();
    const double w = bounds.size.width, h = bounds.size.height;
    const bool inset = ATHasHomeIndicatorInset();
    auto intro = IntroductionView::create(
        bounds, {"icon_launch_guide_01", "icon_launch_guide_02", "icon_launch_guide_03", "icon_launch_guide_04"});
    // On a 375 by 812 screen with the inset, x is 87.5 and y is 812 - 34 - 25 = 753.
    intro->pageControl()->setFrame(CGRectMake(w / 2 - 100, h - (inset ? 34 : 0) - 25, 200, 30));
    intro->pageControl()->pageIndicatorTintColor = UIColor_textPlaceholderColor();
    intro->pageControl()->currentPageIndicatorTintColor = UIColor_textDarkGrayColor();
    // Added to the window and not to the root's view, so it covers the tab bar too. The window
    // owns it; the delegate keeps only a weak reference, which empties once the view is gone.
    window_->addSubview(intro);
    introductionView_ = intro;

    // On the same screen the top is 812 - 64 - 44 = 704 and the bottom 748, 5 points above the
    // page control. Without the inset both move down by 34 and the gap stays, so change the two
    // formulas together.
    auto enter = ATGradientButton::create(CGRectMake(w / 2 - 106, h - (inset ? 64 : 30) - 44, 212, 44));
    enter->setTitle("立即体验", UIControlStateNormal);
    // Half of the height of 44, which makes the ends round.
    enter->setMCornerRadius(22);
    enter->titleLabel()->setFont(UIFont::systemFontOfSize(18));
    intro->setEnterButton(enter);
    std::weak_ptr<AppDelegate> weak = shared_from_this();
    intro->setDidSelectedEnter([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto view = self->introductionView_.lock())
            view->removeFromSuperview();
        self->introductionView_.reset();
        auto& defaults = NSUserDefaults::standardUserDefaults();
        // Stored only when the button is pressed: an app closed during the introduction shows it
        // again at the next launch.
        defaults.setBool(true, ATUserDefaultsOfLaunchGuideDisplayed);
        (void)defaults.synchronize();
    });
}

void AppDelegate::imClientDidOutputLog(const std::string& line) {
    LOG_DEBUG("UDP_{}", line);
}

void AppDelegate::imClientDidOk() {
    ATMessageCenter::shared()->imClientDidOk();
}

void AppDelegate::imClientDidTimeout() {
    ATMessageCenter::shared()->imClientDidTimeout();
}

// Posts no notification itself, unlike the request error path below.
void AppDelegate::imClientDidLoginOut() {
    ATAccountManager::exitAccount();
}

void AppDelegate::imClientDidReceiveMessage(const std::string& packet) {
    ATMessageCenter::shared()->imClientDidReceiveMessage(packet);
}

void AppDelegate::udpNetworkOutputLog(const std::string& line) {
    LOG_DEBUG("{}", line);
}

void AppDelegate::udpNetworkCommonReqErrorCallback(const std::string& code) {
    // The codes are compared as text, and any other code is left alone here.
    if (code != "100010" && code != "110111")
        return;
    LOG_WARN("账号登陆退出_接口请求异地操作");
    auto post = [] {
        NSNotificationCenter::defaultCenter().postNotificationName(ATUserDidExistForReqErrorNotification);
    };
    // Observers run on the posting thread, and the shell's handler presents pages, so a call from
    // another thread is queued to the main one. On the main thread the handlers have finished
    // before this returns.
    if (RunLoop::isMainThread())
        post();
    else
        dispatch_async(dispatch_get_main_queue(), post);
}
