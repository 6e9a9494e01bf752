// The tab bar shell.
#include "AppEntry/ATTabBarController.h"

#include "Classes/Manager/ATLocationManager.h"
#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "LoginModule/ATPrivacyPolicyAlertController.h"
#include "LoginModule/ATRoleChooseController.h"
#include "MainMudule/HomePageModule/ATHomePageController.h"
#include "MainMudule/MessageModule/ChatList/ATChatListController.h"
#include "MainMudule/MineModule/ATMineController.h"
#include "MainMudule/MineModule/ATVersionUpdateController.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIBarItem+YLBadge.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIViewController+ATAdditions.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIApplicationNotifications.h"
#include "uikit/controls/UITabBar.h"
#include "uikit/drawing/CAAnimation.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

namespace {

// Builds a three-tab shell from a fixed table and keeps it in step with the account. viewDidLoad
// puts together the tabs, colours and marker, takes up a stored sign-in and only then starts
// observing; after that, notifications drive the work. Sign-in leads to the IM login, the badge,
// the role check and the location, while both sign-out handlers share configAccountExistFinish and
// end at the sign-in gate. Message events reach the badge through a short timer. The order of the
// tabs is fixed knowledge here: index 0 is open without the gate and index 1 carries the badge.
struct TabSpec {
    const char* title;
    const char* normal;
    const char* selected;
    std::shared_ptr<UIViewController> (*make)();
};

// The row order is the tab index. A new row also changes the marker geometry, because
// addDecorations divides the width by 3. The lambdas capture nothing, so they convert to plain
// function pointers and no page exists until installTabs calls make.
const TabSpec kTabs[] = {
    {"首页", "icon_tabbar_bottom_home_normal", "icon_tabbar_bottom_home_selected",
     [] { return std::shared_ptr<UIViewController>(std::make_shared<ATHomePageController>()); }},
    {"消息", "icon_tabbar_bottom_message_normal", "icon_tabbar_bottom_message_selected",
     [] { return std::shared_ptr<UIViewController>(std::make_shared<ATChatListController>()); }},
    {"我的", "icon_tabbar_bottom_mine_normal", "icon_tabbar_bottom_mine_selected",
     [] { return std::shared_ptr<UIViewController>(std::make_shared<ATMineController>()); }},
};

} // namespace

std::string ATTabBarController::badgeTextForCount(std::int32_t count) {
    if (count <= 0)
        return {};
    // 7 gives "7", 99 gives "99" and 100 gives "99+". The empty string returned above for 0 or
    // less is what configUnReadMessageCount takes as the order to clear the badge.
    return count < 100 ? std::to_string(count) : "99+";
}

void ATTabBarController::viewDidLoad() {
    UITabBarController::viewDidLoad();
    // The controller is its own delegate; a strong reference here would make it own itself and
    // never be released.
    delegate = weakSelf(this);
    installTabs();
    applyTheme();
    addDecorations();
    // Needs addDecorations to have run: without radianView_ the call returns at once and the
    // marker stays unplaced. The index observer is registered further down, so the first placement
    // is made by hand.
    tabBarSelectedWithIndex(0);
    // The observers are not registered yet, so a sign-in notification would go unheard at this
    // point. A restored account therefore calls the sign-in handler directly.
    if (ATAccountManager::configLoginAccount()) {
        connectIMClient();
        ATAccountManager::reqCurrentUserInfoComplicationBlock(nullptr);
        didReceiveLoginAccountSuccessNoti();
    }
    observeNotifications();
    configUnReadMessageCount();
    reqForCheckVersion();
    auto weak = weakSelf(this);
    // Covers selections made by code, such as setSelectedIndex(0) in the sign-out handlers, so
    // that the marker follows them as it follows a tap.
    observeSelectedIndex(weak, [weak](std::size_t, std::size_t index) {
        if (auto self = weak.lock())
            self->tabBarSelectedWithIndex(static_cast<long>(index));
    });
}

void ATTabBarController::installTabs() {
    std::vector<std::shared_ptr<UIViewController>> roots;
    for (const TabSpec& tab : kTabs) {
        auto root = tab.make();
        auto nav = ATNavigationController::create(root);
        // The item belongs to the navigation controller, not to the page inside it, because
        // viewControllers() holds the navigation controllers and configUnReadMessageCount looks
        // for the badge's item there.
        nav->setTabBarItem(
            UITabBarItem::create(tab.title, UIImage::imageNamed(tab.normal), UIImage::imageNamed(tab.selected)));
        roots.push_back(nav);
    }
    setViewControllers(roots);
}

void ATTabBarController::applyTheme() {
    auto& bar = *tabBar();
    bar.setTintColor(UIColor_textBlackColor());
    bar.setBackgroundColor(UIColor::whiteColor());
    bar.unselectedItemTintColor = UIColor_colorWithHexString("#565758");
    bar.translucent = false;
    // Comes after the last assignment, since the unselected colour and the translucency are set as
    // members and not through setter calls.
    bar.refresh();
}

// Each view goes in at index 0 and so pushes the earlier ones forward. From back to front the
// result is hairline, marker, white backing, then what the bar held before. The backing hides the
// lower part of the marker, and only what rises above the bar's top edge shows; swapping the
// insertions changes that picture.
void ATTabBarController::addDecorations() {
    auto& bar = *tabBar();
    const double width = UIScreen::mainScreen().bounds().size.width;
    // The taller backing is 49 plus 34, the same 34 that AppDelegate::displayLaunchGuide leaves
    // free at the bottom when the inset is present.
    auto white = std::make_shared<UIView>(CGRectMake(0, 0, width, ATHasHomeIndicatorInset() ? 83 : 49));
    white->setBackgroundColor(UIColor::whiteColor());
    bar.insertSubviewAtIndex(white, 0);
    radianView_ = std::make_shared<UIImageView>(UIImage::imageNamed("icon_tabbar_select_round"));
    bar.insertSubviewAtIndex(radianView_, 0);
    // Lies just above the bar, from y -0.4 to 0, so the white backing in front does not cover it.
    auto hairline = std::make_shared<UIView>(CGRectMake(0, -0.4, width, 0.4));
    hairline->setBackgroundColor(UIColor_colorWithHexString("#F2F2F7").value_or(UIColor::lightGrayColor()));
    bar.insertSubviewAtIndex(hairline, 0);
    // One third per tab: a width of 375 gives 125. tabBarSelectedWithIndex relies on this value,
    // which is computed once, at load.
    tabbarButtonWidth_ = width / 3;
}

void ATTabBarController::viewDidAppear(bool animated) {
    UITabBarController::viewDidAppear(animated);
    showPrivacyAlertIfNeeded();
}

// Tabs are told apart by object identity. The first one is let through without a check; for the
// others the result of presentLoginController is the answer, so false leaves the current tab
// selected.
bool ATTabBarController::shouldSelectViewController(UITabBarController&, UIViewController& root) {
    const auto& tabs = viewControllers();
    if (!tabs.empty() && tabs.front().get() == &root)
        return true;
    return ATControllerPushHelper::presentLoginController(strongSelf(this));
}

// Turns the tapped controller back into its index; a controller that is not among the tabs leaves
// the marker where it is.
void ATTabBarController::didSelectViewController(UITabBarController&, UIViewController& root) {
    const auto& tabs = viewControllers();
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].get() == &root)
            tabBarSelectedWithIndex(static_cast<long>(i));
}

void ATTabBarController::tabBarSelectedWithIndex(long index) {
    // The index is signed, and a negative one would turn into a huge position in the cast below.
    // The marker is null until addDecorations has run.
    if (index < 0 || !radianView_)
        return;
    auto button = tabBar()->buttonAtIndex(static_cast<std::size_t>(index));
    if (!button)
        return;
    const double w = tabbarButtonWidth_;
    // The centre of the tab's third: with a button width of 125, index 0 gives 62.5, index 1 gives
    // 187.5 and index 2 gives 312.5. The y of -3 puts the centre above the bar's top edge.
    radianView_->setCenter(CGPointMake(w * static_cast<double>(index) + w * 0.5, -3));
    auto bounce = CAKeyframeAnimation::animationWithKeyPath("transform.translation.y");
    bounce->values = {0.0, -4.0, 0.0};
    bounce->duration = 0.3;
    // The fixed key makes a new bounce replace one still running, so quick changes of tab restart
    // the movement instead of piling up.
    radianView_->layer().addAnimation(bounce, "bounce");
    if (auto icon = button->imageView())
        icon->layer().addAnimation(bounce->copy(), "bounce");
}

void ATTabBarController::showPrivacyAlertIfNeeded() {
    // A key that was never stored reads as false, so a fresh install gets the dialog. This method
    // does not set the flag itself.
    if (NSUserDefaults::standardUserDefaults().boolForKey(ATUserDefaultsOfPrivacyGuideAgree))
        return;
    auto nav = ATNavigationController::create(std::make_shared<ATPrivacyPolicyAlertController>());
    setAt_automaticallySetModalPresentationStyle(*nav, false);
    nav->modalPresentationStyle = UIModalPresentationStyle::custom;
    presentViewController(nav, false);
}

void ATTabBarController::connectIMClient() {
    auto account = ATAccountManager::currentAccount();
    if (!account)
        return;
    ATIMClientManager::shared()->loginWithUid(account->uid, account->sessionId);
}

void ATTabBarController::configUnReadMessageCount() {
    // Index 1 is the message tab; the size check covers a call made before installTabs has filled
    // the list.
    auto item = viewControllers().size() > 1 ? viewControllers()[1]->tabBarItem() : nullptr;
    if (!item)
        return;
    // Decided before the table is read, so a signed-out shell clears its badge without a query and
    // unreadReads_ does not grow.
    if (!ATAccountManager::isSignedIn()) {
        yl_clearBadge(*item);
        return;
    }
    ++unreadReads_;
    const std::string text = badgeTextForCount(ATChatListDBHelper::selectUnReadMessageCount());
    if (text.empty()) {
        yl_clearBadge(*item);
        return;
    }
    yl_badge(*item)->setBackgroundColor(UIColor_textRedColor());
    yl_showBadgeText(*item, text);
}

// Gathers bursts into one table read: each change cancels the waiting timer and starts a new 0.4 s
// wait. Changes at 0, 0.2 and 0.3 s lead to a single read at 0.7 s.
void ATTabBarController::didMessageUnReadCountChanged() {
    if (badgeTimer_)
        badgeTimer_->invalidate();
    auto weak = weakSelf(this);
    badgeTimer_ = NSTimer::scheduledTimerWithTimeInterval(0.4, false, [weak](NSTimer&) {
        if (auto self = weak.lock())
            self->configUnReadMessageCount();
    });
}

void ATTabBarController::observeNotifications() {
    auto& center = NSNotificationCenter::defaultCenter();
    auto weak = weakSelf(this);
    std::weak_ptr<const void> owner = weak;
    // The outer lambda is used only inside this function and may capture by reference. The inner
    // one outlives it, so it copies the weak reference and the handler.
    auto on = [&](const char* name, void (ATTabBarController::*handler)()) {
        center.addObserver(owner, name, [weak, handler](const NSNotification&) {
            if (auto self = weak.lock())
                ((*self).*handler)();
        });
    };
    on(UIApplicationDidBecomeActiveNotification, &ATTabBarController::reqForCheckVersion);
    on(ATUserDidLoginSuccessNotification, &ATTabBarController::didReceiveLoginAccountSuccessNoti);
    on(ATUserDidUDPLoginSuccessNotification, &ATTabBarController::configAccountLoginFinish);
    on(ATUserDidUDPExistSuccessNotification, &ATTabBarController::didExistAccountFinish);
    on(ATUserDidExistForReqErrorNotification, &ATTabBarController::didExistAccountForReqError);
    // These five names share the delayed handler, so several of them posted for one batch of
    // messages still cost one read.
    for (const char* name : {ATMessageCenterDidReceivedMessageNoti, ATMessageCenterDidReceivedNoticeMessageNoti,
                             ATMessageCenterSyncChatlistDataFinishNoti, "ATMessageCenterUpdateUnReadCountNoti",
                             "ATMessageCenterDidMessageReadNotification"})
        on(name, &ATTabBarController::didMessageUnReadCountChanged);
}

void ATTabBarController::didReceiveLoginAccountSuccessNoti() {
    connectIMClient();
    configUnReadMessageCount();
    // A strong reference on purpose: the queued step keeps the shell alive until it runs.
    // releaseApp discards pending work at the end, which also frees this reference.
    auto self = strongSelf(this);
    dispatch_after(0.5, dispatch_get_main_queue(), [self] { self->checkRole(); });
    reqForSetCity();
    ATLocationManager::shared()->startLocation();
}

void ATTabBarController::checkRole() {
    auto account = ATAccountManager::currentAccount();
    // The role page is for a signed-in account with a positive uid whose professionStatus is still
    // 0; any other value ends the check.
    if (!account || account->uid <= 0 || account->professionStatus != 0)
        return;
    auto weak = weakSelf(this);
    // The top controller is looked up when this runs, not when it is created. After a dismissal it
    // therefore finds the page that is left, not the one just closed.
    auto present = [weak] {
        auto self = weak.lock();
        auto top = ATControllerPushHelper::getTopDisplayCtl();
        if (!self || !top)
            return;
        auto nav = ATNavigationController::create(std::make_shared<ATRoleChooseController>());
        top->presentViewController(nav, true);
        self->roleNavCtl_ = nav;
    };
    // Avoids two role pages at once: one still on screen closes first and the new one opens from
    // its completion. A page already released or no longer presented goes straight to present().
    if (auto held = roleNavCtl_.lock(); held && held->presentingViewController()) {
        held->dismissViewControllerAnimated(false, present);
        return;
    }
    present();
}

void ATTabBarController::reqForSetCity() {
    ATUdpNetwork::shared()->reqWithInterface("qly.member.setUserCity", {{"city_code", "340100"}}, nullptr);
}

void ATTabBarController::configAccountLoginFinish() {
    ATMessageParserManager::shared().updateParserState(1);
}

// The part both sign-outs share. The account is exited before the badge update is scheduled, so
// the check 0.4 s later judges the state after the sign-out.
void ATTabBarController::configAccountExistFinish() {
    ATAccountManager::exitAccount();
    ATMessageParserManager::shared().updateParserState(0);
    didMessageUnReadCountChanged();
}

void ATTabBarController::didExistAccountFinish() {
    configAccountExistFinish();
    // The HUD and the pushed pages of the selected tab go before the gate comes up, so they are
    // not left behind it. Only a navigation controller has a stack to pop, hence the cast.
    if (auto selected = selectedViewController()) {
        at_hideHUD(selected->view());
        if (auto* nav = dynamic_cast<UINavigationController*>(selected.get()))
            nav->popToRootViewControllerAnimated(false);
    }
    presentGateAfterSignOut(nullptr);
    // Rests the shell on the one tab that shouldSelectViewController opens without a sign-in.
    setSelectedIndex(0);
}

void ATTabBarController::didExistAccountForReqError() {
    configAccountExistFinish();
    // The alert waits for the gate, so the top controller found then is the one the member sees.
    // Its button has no handler: it closes the alert and leaves the sign-in page.
    presentGateAfterSignOut([] {
        auto alert = UIAlertController::alertControllerWithTitle(std::string("您的账号已在其他设备登录"), std::nullopt,
                                                                 UIAlertControllerStyle::alert);
        alert->addAction(UIAlertAction::actionWithTitle("重新登录", UIAlertActionStyle::defaultStyle, nullptr));
        if (auto top = ATControllerPushHelper::getTopDisplayCtl())
            top->presentViewController(alert, true);
    });
    setSelectedIndex(0);
}

void ATTabBarController::presentGateAfterSignOut(std::function<void()> presented) {
    auto self = strongSelf(this);
    // A page the member signed out from (the review page's "退出登录") still covers the shell: it closes first, or
    // the sign-in page could not be presented.
    if (auto covering = presentedViewController(); covering && !covering->isBeingDismissed()) {
        // A controller presents one page at a time, so the gate opens from the completion of the
        // dismissal. The callback has been moved into the lambda, and the return keeps the call
        // below from using the emptied one.
        dismissViewControllerAnimated(false, [self, presented = std::move(presented)] {
            ATControllerPushHelper::presentLoginController(self, presented);
        });
        return;
    }
    ATControllerPushHelper::presentLoginController(self, std::move(presented));
}

void ATTabBarController::reqForCheckVersion() {
    auto weak = weakSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "user.soft.getNewVersion", nlohmann::json::object(),
        [weak](unsigned status, std::int32_t, const std::optional<std::string>&,
               const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self || status != ATUdpNetwork::kStatusSuccess || !data || !data->is_object())
                return;
            // A missing or non-string field becomes an empty string, so an incomplete reply still
            // gives the page a value for each text.
            auto text = [&](const char* key) {
                auto it = data->find(key);
                return it != data->end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            // The field may arrive as a number or as text: 2 and "2" both end as 2. Any other type
            // leaves 0, which shows no page.
            long renewal = 0;
            if (auto it = data->find("is_renewal"); it != data->end()) {
                if (it->is_number_integer())
                    renewal = it->get<long>();
                else if (it->is_string())
                    renewal = ATUdpNetwork::leadingInteger(it->get<std::string>());
            }
            // 1 opens the page with forceUpdate false, 2 and 3 open it with true, and any other
            // value opens nothing.
            if (renewal == 1 || renewal == 2 || renewal == 3)
                self->showAlertControllerWithForceExist(renewal != 1, text("content"), text("version"), text("url"));
        });
}

void ATTabBarController::showAlertControllerWithForceExist(bool forced, const std::string& content,
                                                           const std::string& version, const std::string& jumpUrl) {
    auto page = std::make_shared<ATVersionUpdateController>();
    // The fields are filled before presenting, because presenting loads the page's view.
    page->forceUpdate = forced;
    page->targetVersion = version;
    page->updateContent = content;
    page->targetUrl = jumpUrl;
    page->modalPresentationStyle = UIModalPresentationStyle::custom;
    presentViewController(page, false);
}
