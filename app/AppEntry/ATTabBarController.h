// ATTabBarController: the root of the app's window for the whole process. Three tabs ("首页", "消息", "我的"), each
// in its own ATNavigationController; the second and third pass the sign-in and role gate. It shows the consent
// dialog at every appearance until the member agrees, restores a stored sign-in at load, signs in to the IM channel
// after every sign-in, keeps the unread badge of the message tab, runs the sign-out and the forced sign-out, checks
// for a new version, reports the city and moves a marker under the selected tab.
//
// Main thread only; its notification observers live as long as it does.
#pragma once

#include "foundation/NSTimer.h"
#include "uikit/controllers/UITabBarController.h"
#include "uikit/controls/UIImageView.h"

#include <functional>
#include <memory>
#include <string>

class ATNavigationController;

class ATTabBarController : public UITabBarController, public UITabBarControllerDelegate {
public:
    const char* className() const override { return "ATTabBarController"; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    bool shouldSelectViewController(UITabBarController& shell, UIViewController& root) override;
    void didSelectViewController(UITabBarController& shell, UIViewController& root) override;

    void tabBarSelectedWithIndex(long index);
    void showPrivacyAlertIfNeeded();
    void connectIMClient();
    void configUnReadMessageCount();
    void didMessageUnReadCountChanged();
    void didReceiveLoginAccountSuccessNoti();
    void configAccountLoginFinish();
    void configAccountExistFinish();
    void didExistAccountFinish();
    void didExistAccountForReqError();
    void reqForCheckVersion();
    void reqForSetCity();
    void checkRole();
    void showAlertControllerWithForceExist(bool forced, const std::string& content, const std::string& version,
                                           const std::string& jumpUrl);

    // The unread badge text for a total: "" (cleared) for 0 or less, the digits below 100, else "99+".
    static std::string badgeTextForCount(std::int32_t count);

    const std::shared_ptr<UIImageView>& radianView() const { return radianView_; }
    std::shared_ptr<ATNavigationController> roleNavCtl() const { return roleNavCtl_.lock(); }
    // Table reads of the unread count so far (tests).
    std::size_t unreadReads() const { return unreadReads_; }

private:
    void installTabs();
    void applyTheme();
    void addDecorations();
    void observeNotifications();
    // The sign-in gate after a sign-out, over the shell (a page still presented over it is closed first);
    // `presented` runs once the gate is up.
    void presentGateAfterSignOut(std::function<void()> presented);

    std::weak_ptr<ATNavigationController> roleNavCtl_;
    std::shared_ptr<UIImageView> radianView_;
    double tabbarButtonWidth_ = 0;
    std::shared_ptr<NSTimer> badgeTimer_;
    std::size_t unreadReads_ = 0;
};
