// ATHomePageController: the root screen of the first tab ("首页"): the yellow top bar (ATHomePageNavView), and under
// it a pinned pager whose header is ATHomePageHeader, whose pinned row is the category tab bar ("推荐品牌" and the
// server's top categories, 48 high) and whose lists are ATHomePageListController pages.
//
// Content: the cached content of the signed-in member shows at once (readCacheData), then "qly.advertising.
// getIndexContent" refreshes the header and, after each success, "qly.indexBrand.getTopCategory" builds the tabs.
// A failed content request shows the no-network view (its button asks for both again) unless cached content is
// shown. The cache ("ATUserDefaultsOfHomePageData") holds one JSON text per member, without the owners' names and
// addresses of "report_list", so nulls and numbers read back as they came and no member sees another's data. The
// header's height follows its content and is asked again whenever the grid or report counts change.
//
// Reloads after sign-in, sign-out, a forced sign-out, a new report (the four notifications) and on a pull-down of
// the main table. Every entry passes the sign-in and role gate, then pushes on the home's navigation stack.
//
// Main thread only; blocks and request completions hold the controller weakly.
#pragma once

#include "MainMudule/HomePageModule/ATHomePageHeader.h"
#include "MainMudule/HomePageModule/ATHomePageListController.h"
#include "MainMudule/HomePageModule/ATHomePageNavView.h"
#include "MainMudule/HomePageModule/Model/ATBrandCategoryItem.h"
#include "MainMudule/HomePageModule/Model/ATHomeComplexInfoItem.h"
#include "MainMudule/HomePageModule/Report/ATReportNotifications.h"
#include "packages/pager/PinnedPagerView.h"
#include "packages/pager/TitleTabBar.h"
#include "packages/refresh/RefreshControls.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIImageView.h"

#include <memory>
#include <string>
#include <vector>

inline constexpr const char* ATUserDefaultsOfHomePageData = "ATUserDefaultsOfHomePageData";

class ATHomePageController : public UIViewController, public PinnedPagerViewDelegate {
public:
    const char* className() const override { return "ATHomePageController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void readCacheData();
    void reqForComplexInfo();
    void reqBrandCategory();
    void refreshData();

    // The menu, "排行榜", ticker and operate taps by tag; a grid entry; a report of the strip; the search field.
    void dispatchHeaderTag(long tag);
    void openGridItem(const std::shared_ptr<ATHomeGridItem>& item);
    void openReport(const std::shared_ptr<ATRecommendListItem>& report);
    void openSearch();

    // The stored form of content for the cache: the JSON text without the owners' names and addresses.
    static std::string cacheText(const nlohmann::json& data);

    const std::shared_ptr<ATHomeComplexInfoItem>& complexInfoItem() const { return complexInfoItem_; }
    const std::vector<std::shared_ptr<ATBrandCategoryItem>>& brandCategoryList() const { return categories_; }
    const std::vector<std::string>& titles() const { return titles_; }
    bool isCacheDataLoaded() const { return isCacheDataLoaded_; }
    std::shared_ptr<ATHomePageNavView> navView() const { return navView_.lock(); }
    const std::shared_ptr<ATHomePageHeader>& header() const { return header_; }
    const std::shared_ptr<TitleTabBar>& categoryView() const { return categoryView_; }
    const std::shared_ptr<PinnedPagerView>& pagerView() const { return pagerView_; }
    const std::shared_ptr<RefreshHeader>& refreshHeader() const { return refresh_; }
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return background_; }
    // The list of a tab, when it was made.
    std::shared_ptr<ATHomePageListController> listAt(long index) const;

    // PinnedPagerViewDelegate.
    std::shared_ptr<UIView> tableHeaderViewInPagerView() override { return header_; }
    double tableHeaderViewHeightInPagerView() override;
    std::shared_ptr<UIView> viewForPinSectionHeaderInPagerView() override { return categoryView_; }
    double heightForPinSectionHeaderInPagerView() override { return 48; }
    long numberOfListsInPagerView() override { return long(titles_.size()); }
    std::shared_ptr<PagingListViewDelegate> initListAtIndex(long index) override;
    void mainTableViewDidScroll(UIScrollView& scroll) override;
    void mainTableViewDidEndDragging(UIScrollView& scroll, bool decelerate) override;

private:
    void buildViews();
    void observeNotifications();
    void applyContent(const std::shared_ptr<ATHomeComplexInfoItem>& item);
    void push(const std::shared_ptr<UIViewController>& screen);
    bool passGate();
    void updateBackSwipe(long index);
    std::string cacheKeyForMember() const;

    std::shared_ptr<ATHomeComplexInfoItem> complexInfoItem_;
    std::vector<std::shared_ptr<ATBrandCategoryItem>> categories_;
    std::vector<std::string> titles_;
    bool isCacheDataLoaded_ = false;
    std::weak_ptr<ATHomePageNavView> navView_;
    std::shared_ptr<PinnedPagerView> pagerView_;
    std::shared_ptr<ATHomePageHeader> header_;
    std::shared_ptr<TitleTabBar> categoryView_;
    std::shared_ptr<UIImageView> background_;
    std::shared_ptr<RefreshHeader> refresh_;
    std::size_t gridCount_ = 0, reportCount_ = 0;
    // Whether the brand rows were filled for a member whose role is approved (they show the bonus figures then).
    bool rowsApproved_ = false;
    void refillRowsIfRoleChanged();
};
