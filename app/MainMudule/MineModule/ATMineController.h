// ATMineController: the third tab, "我的": the yellow top area with the header (avatar, name, real-name badge,
// three counters), the earnings card, one banner and the two grids "我的功能" and "我的服务", in a scroll container
// under the page's own top bar (title "我的", settings). It keeps no account data of its own: the header and the
// card read the signed-in account whenever they reload, and the grid entries are chosen from the account when the
// page is built (commonUICreate: at load, after a sign-in, after an inviter was bound).
//
// Every appearance, a pull-down, a finished withdrawal and a pushed real-name result refresh the account from the
// server ("qly.member.getUserInfo") and then the header and the card; a real-name submission reloads them from the
// stored account. Pulling down stops topBgHeight - 10 above the top. The bar turns yellow with its title from a
// scroll of 44 points.
//
// "我的功能": 我的浏览, 我的推荐, 发单记录, 接单记录, 我的收藏, then 绑定邀请码 (no inviter, not staff, registered less
// than 604800 s ago), 审核人员 (staff only), 推荐有奖; "我的服务": 客服中心, 常见问题, 帮助中心. Taps route as the
// tag table in the .cpp says; screens of other areas are made through the router's registry by class name.
//
// Main thread only; every block it hands out holds it weakly; its observers live as long as it does.
#pragma once

#include "MainMudule/MineModule/ATMineEarnView.h"
#include "MainMudule/MineModule/ATMineGridView.h"
#include "MainMudule/MineModule/ATMineNavView.h"
#include "MainMudule/MineModule/ATMineStatisticsView.h"
#include "packages/banner/BannerCarouselView.h"
#include "packages/refresh/RefreshControls.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/views/UIScrollView.h"

#include <cstdint>
#include <memory>
#include <vector>

class ATMineController : public UIViewController, public UIScrollViewDelegate {
public:
    const char* className() const override { return "ATMineController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void refreshUserInfo();
    void reloadTabel();
    void commonUICreate();

    // The entries of "我的功能" for the signed-in account at `now` (whole seconds since 1970).
    static std::vector<std::shared_ptr<ATMineGridItem>> functionItems(std::int64_t now);
    static std::vector<std::shared_ptr<ATMineGridItem>> serviceItems();
    // What a grid tap does.
    void didClickGridTag(std::uint64_t tag);

    void scrollViewDidScroll(UIScrollView& scroll) override;
    void scrollViewDidEndDragging(UIScrollView& scroll, bool decelerate) override;
    // A tap on the banner: the earnings guide's web page.
    void cycleScrollViewDidSelectItemAtIndex(BannerCarouselView&, long index);

    double topBgHeight() const { return topBgHeight_; }
    std::shared_ptr<ATMineNavView> navView() const { return navView_.lock(); }
    std::shared_ptr<ATMineStatisticsView> statisticsView() const { return statisticsView_.lock(); }
    std::shared_ptr<ATMineEarnView> earnView() const { return earnView_.lock(); }
    std::shared_ptr<BannerCarouselView> cycleView() const { return cycleView_.lock(); }
    std::shared_ptr<ATMineGridView> topGirdView() const { return topGirdView_.lock(); }
    std::shared_ptr<ATMineGridView> bottomGirdView() const { return bottomGirdView_.lock(); }
    std::shared_ptr<UIScrollView> scrollContainerView() const { return scrollContainerView_.lock(); }
    const std::shared_ptr<RefreshHeader>& refreshHeader() const { return refresh_; }

private:
    void createUI();
    void createNavView();
    void layoutContent();
    void observeNotifications();
    void wireCallbacks();
    void push(std::shared_ptr<UIViewController> page);
    void pushScreenNamed(const char* name);
    void clickAuthBadge();
    void openWeb(const std::string& url, bool share);

    double topBgHeight_ = 216;
    std::weak_ptr<UIView> topBackground_;
    std::weak_ptr<ATMineNavView> navView_;
    std::weak_ptr<ATMineStatisticsView> statisticsView_;
    std::weak_ptr<ATMineEarnView> earnView_;
    std::weak_ptr<BannerCarouselView> cycleView_;
    std::weak_ptr<ATMineGridView> topGirdView_;
    std::weak_ptr<ATMineGridView> bottomGirdView_;
    std::weak_ptr<UIScrollView> scrollContainerView_;
    std::weak_ptr<UIView> contentView_;
    std::shared_ptr<RefreshHeader> refresh_;
};
