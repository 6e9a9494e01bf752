// ATBrandListController: "门店列表", the stores of one seller of one brand: "qly.brand.getSellerStoreList" with
// "brand_id", "seller_id" (each left out when empty), "city_code" "340100" and "lat" / "lng" to six decimals when the
// location service has a fix. The answer (an ATDetailBrandItem) fills the header (ATBrandListHeader) and one
// ATBrandListCell per store; "导航" opens the map-app sheet for that store. A failed load shows the no-network view
// with the server's message; its button loads again.
//
// With `enableBottomMenu` a bottom bar (98 high on a phone with a home indicator, else 64) holds the seller's
// favourite toggle, "咨询" (the customer-service chat) and "一键推荐至该%d家门店" (the owner list with the source
// record). The favourite state is the opener's shared record (`sourceBrandItem`, else the loaded one): one request in
// flight, the button off and showing the requested state meanwhile; success flips the record and calls
// storeCollectStatusChangedBlock once with the seller id and the new state; failure puts it back and shows the
// message for 1.2 s.
//
// Openers set brandId, sellerId, sourceBrandItem and enableBottomMenu before the push. Main thread only;
// completions hold the screen weakly.
#pragma once

#include "MainMudule/HomePageModule/ATBrandListHeader.h"
#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "Shared/ATGradientButton.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UITableView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ATBrandListController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    const char* className() const override { return "ATBrandListController"; }

    std::string brandId;
    std::string sellerId;
    std::shared_ptr<ATDetailBrandItem> sourceBrandItem;
    bool enableBottomMenu = false;
    std::function<void(const std::string& sellerId, bool collected)> storeCollectStatusChangedBlock;
    void setBrandId(std::string id) { brandId = std::move(id); }
    void setSellerId(std::string id) { sellerId = std::move(id); }
    void setSourceBrandItem(std::shared_ptr<ATDetailBrandItem> item) { sourceBrandItem = std::move(item); }
    void setEnableBottomMenu(bool enable) { enableBottomMenu = enable; }
    void setStoreCollectStatusChangedBlock(std::function<void(const std::string&, bool)> block) {
        storeCollectStatusChangedBlock = std::move(block);
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void reqForData();
    void reqForCollectStore();

    const std::shared_ptr<ATDetailBrandItem>& brandItem() const { return brandItem_; }
    const std::shared_ptr<UITableView>& listTableView() const { return listTableView_; }
    const std::shared_ptr<ATBrandListHeader>& headerView() const { return headerView_; }
    const std::shared_ptr<UIView>& bottomBar() const { return bottomBar_; }
    const std::shared_ptr<UIButton>& collectBtn() const { return collectBtn_; }
    const std::shared_ptr<UIButton>& chatBtn() const { return chatBtn_; }
    const std::shared_ptr<ATGradientButton>& recommendBtn() const { return recommendBtn_; }
    bool isCollectPending() const { return pending_.has_value(); }
    // The bottom bar's height: 98 on a phone with a home indicator, else 64.
    static double bottomBarHeight();

    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override;

private:
    void buildScreen();
    void showCollectState(bool collected);
    // The record whose favourite flag this screen shows and flips.
    std::shared_ptr<ATDetailBrandItem> favouriteRecord() const {
        return sourceBrandItem ? sourceBrandItem : brandItem_;
    }

    std::shared_ptr<ATDetailBrandItem> brandItem_;
    std::shared_ptr<UITableView> listTableView_;
    std::shared_ptr<ATBrandListHeader> headerView_;
    std::shared_ptr<UIView> bottomBar_;
    std::shared_ptr<UIButton> collectBtn_;
    std::shared_ptr<UIButton> chatBtn_;
    std::shared_ptr<ATGradientButton> recommendBtn_;
    std::optional<bool> pending_;
};
