// ATBrandDetailController: the page of one brand. One "qly.brand.getBrandInfo" (with "lat" / "lng" to six decimals
// when the location service has a fix) fills a pinned pager: its header is the store table (one ATBrandDetailCell
// per seller) carrying the photo carousel as its own header; its pinned row is the tab bar "案例欣赏", "产品图",
// "风格图", "介绍"; its pages are three galleries (types 3, 1, 2) and the intro. Its own bar (ATBrandDetaiNavView)
// lies over the top: clear over the photos, white once the offset plus the bar's height reaches the carousel.
//
// The pager's header is exactly the carousel plus the store table's laid-out rows, so the tabs sit right under the
// last seller. A failed load shows the no-network view (the bar stays in front, so back works); its button loads
// again.
//
// Favourites (brand from the bar, sellers from the rows): one request in flight per button, which is off meanwhile
// and shows the requested state; success keeps it (and, for the brand, calls storeCollectStatusChangedBlock once
// with the brand id and the new state), failure puts the server's state back and shows the message for 1.2 s. The
// bar's collect button is off until the brand has loaded. A seller's state changed on its store list shows on every
// row of that seller.
//
// Rows: 导航 (hidden without a store or a readable position) opens the map-app sheet for the first store; 咨询 the
// customer-service chat (ATServiceChat); the recommend button the owner list with the seller; a tap elsewhere the
// seller's store list (ATBrandListController, bottom bar on).
//
// Main thread only; completions and callbacks hold the screen weakly.
#pragma once

#include "MainMudule/HomePageModule/ATBrandDetaiNavView.h"
#include "MainMudule/HomePageModule/Model/ATDetailTotalBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "packages/banner/BannerCarouselView.h"
#include "packages/navbar/PageBarPreferences.h"
#include "packages/pager/PinnedPagerView.h"
#include "packages/pager/TitleTabBar.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ATBrandDetailController : public UIViewController,
                                public PinnedPagerViewDelegate,
                                public UITableViewDataSource,
                                public UITableViewDelegate {
public:
    const char* className() const override { return "ATBrandDetailController"; }

    std::shared_ptr<ATHomePageBrandItem> brandItem;
    std::function<void(const std::string& brandId, bool collected)> storeCollectStatusChangedBlock;
    void setBrandItem(std::shared_ptr<ATHomePageBrandItem> item) { brandItem = std::move(item); }
    void setStoreCollectStatusChangedBlock(std::function<void(const std::string&, bool)> block) {
        storeCollectStatusChangedBlock = std::move(block);
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void reqForData();
    void reqForCollectBrand();
    void reqForCollectStore(const std::shared_ptr<ATDetailBrandItem>& seller);
    void clickNavigateBtn(const std::shared_ptr<ATDetailBrandItem>& seller);
    void openStoreList(const std::shared_ptr<ATDetailBrandItem>& seller);

    const std::shared_ptr<ATDetailTotalBrandItem>& topBrandItem() const { return topBrandItem_; }
    const std::shared_ptr<ATBrandDetaiNavView>& navView() const { return navView_; }
    const std::shared_ptr<BannerCarouselView>& detailHeader() const { return detailHeader_; }
    const std::shared_ptr<UITableView>& listTableView() const { return listTableView_; }
    const std::shared_ptr<PinnedPagerView>& pagingView() const { return pagingView_; }
    const std::shared_ptr<TitleTabBar>& categoryView() const { return categoryView_; }
    const std::vector<std::string>& titles() const { return titles_; }
    // The bar's height: 88 on a phone with a home indicator, else 64.
    static double barHeight();
    // The carousel's height for a screen `width` wide: ceil(0.84 × width).
    static double carouselHeight(double width);
    bool isBrandCollectPending() const { return brandPending_.has_value(); }
    bool isSellerCollectPending(const std::string& sellerId) const { return sellerPending_.count(sellerId) > 0; }

    // PinnedPagerViewDelegate.
    std::shared_ptr<UIView> tableHeaderViewInPagerView() override { return listTableView_; }
    double tableHeaderViewHeightInPagerView() override;
    std::shared_ptr<UIView> viewForPinSectionHeaderInPagerView() override { return categoryView_; }
    double heightForPinSectionHeaderInPagerView() override { return 48; }
    long numberOfListsInPagerView() override { return long(titles_.size()); }
    std::shared_ptr<PagingListViewDelegate> initListAtIndex(long index) override;
    void mainTableViewDidScroll(UIScrollView& scroll) override;
    std::optional<bool> mainTableShouldRecognizeSimultaneouslyWith(UIGestureRecognizer& other) override;

    // The store table.
    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override;
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;

private:
    void createUI();
    void createPager();
    void applyAnswer(const nlohmann::json& data);
    void layoutHeader();
    void sellerStateChanged(const std::string& sellerId, bool collected);

    std::shared_ptr<ATDetailTotalBrandItem> topBrandItem_;
    std::shared_ptr<ATBrandDetaiNavView> navView_;
    std::shared_ptr<BannerCarouselView> detailHeader_;
    std::shared_ptr<UITableView> listTableView_;
    std::shared_ptr<PinnedPagerView> pagingView_;
    std::shared_ptr<TitleTabBar> categoryView_;
    std::vector<std::string> titles_;
    double lastOffsetY_ = 0;
    bool downPullGes_ = false;
    std::optional<bool> brandPending_;          // the state a brand request in flight asked for
    std::map<std::string, bool> sellerPending_; // the same per seller id
    PageBarPreferences::Saved pageBar_;
};
