// The seller's store list: its load, its bottom bar and the favourite toggle.
#include "MainMudule/HomePageModule/ATBrandListController.h"

#include "Classes/Manager/ATLocationManager.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/HomePageModule/ATBrandDetailCell.h"
#include "MainMudule/HomePageModule/ATBrandListCell.h"
#include "MainMudule/HomePageModule/ATBrandRowParts.h"
#include "MainMudule/HomePageModule/ATSellerTextHelper.h"
#include "MainMudule/HomePageModule/ATServiceChat.h"
#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "MainMudule/HomePageModule/Report/ATOwnerListController.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/drawing/UIImage.h"

#include <cstdio>

namespace {

// Loads one seller's stores and builds the whole screen only when the answer arrives, so until
// then there is no table, header or bottom bar. reqForData decodes the answer into brandItem_,
// buildScreen creates the views from it, and the table callbacks read its store list. The
// favourite toggle works on a record that may be shared with the opener: it shows the wanted state
// at once but changes the record only after the server agrees. pending_ marks a toggle request in
// flight.
std::string sixDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

} // namespace

double ATBrandListController::bottomBarHeight() {
    // The controls in the bar end at 60, so on the taller bar the additional 34 stays empty
    // beneath them.
    return ATHasHomeIndicatorInset() ? 98 : 64;
}

void ATBrandListController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    setTitle("门店列表");
    // Ids and other settings are read from here on, so openers must have set them before the view
    // loads.
    reqForData();
}

void ATBrandListController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // The openers include pages with a bar of their own (the brand detail, the pickers): this page has the
    // navigation bar with its title and back button.
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void ATBrandListController::reqForData() {
    nlohmann::json params = {{"city_code", "340100"}};
    if (!brandId.empty())
        params["brand_id"] = brandId;
    if (!sellerId.empty())
        params["seller_id"] = sellerId;
    if (const auto& fix = ATLocationManager::shared()->myLocation(); fix && fix->location) {
        // Coordinates travel as text with a fixed number of decimals: 31.82 is sent as
        // "31.820000".
        params["lat"] = sixDecimals(fix->location->coordinate().latitude);
        params["lng"] = sixDecimals(fix->location->coordinate().longitude);
    }
    std::weak_ptr<ATBrandListController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.brand.getSellerStoreList", params,
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>& data) {
            // The user may leave while the request runs. The weak pointer lets the screen go, and
            // its late answer is then dropped.
            auto self = weak.lock();
            if (!self)
                return;
            if (status != 0) {
                // The member function itself is handed over as the retry action, so a retry builds
                // its parameters afresh and picks up a location fix obtained in the meantime.
                yf_showReloadPlaceholder(*self, message, &ATBrandListController::reqForData);
                return;
            }
            // A missing or non-object answer is decoded as an empty object, and a failed decoding
            // falls back to a default item. So after a successful status brandItem_ is never null,
            // which buildScreen relies on when it dereferences it.
            self->brandItem_ = std::make_shared<ATDetailBrandItem>(
                ATDetailBrandItem::keyTable()
                    .fromJson(data && data->is_object() ? *data : nlohmann::json::object())
                    .value_or(ATDetailBrandItem{}));
            self->buildScreen();
        });
}

void ATBrandListController::buildScreen() {
    // Removes the views of an earlier load, so that a second load does not stack another table on
    // top. The loop runs over a copy because removeFromSuperview changes the list of subviews.
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(view()->subviews()))
        subview->removeFromSuperview();
    std::weak_ptr<ATBrandListController> weak = strongSelf(this);

    bottomBar_ = UIView::create();
    bottomBar_->setBackgroundColor(UIColor::whiteColor());
    // The bar and its buttons are created even when the menu is off and are merely hidden, so the
    // layout and showCollectState can use them without null checks.
    bottomBar_->setHidden(!enableBottomMenu);
    collectBtn_ = ATBrandIconButton("收藏", "icon_brand_detail_un_collect");
    collectBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->reqForCollectStore();
        },
        UIControlEventTouchUpInside);
    chatBtn_ = ATBrandIconButton("咨询", "icon_brand_detail_chat");
    chatBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                ATServiceChat::openFrom(*self);
        },
        UIControlEventTouchUpInside);
    recommendBtn_ = ATGradientButton::create();
    recommendBtn_->setMCornerRadius(20);
    recommendBtn_->setTitle(ATSellerTextHelper::recommendTitle(*brandItem_), UIControlStateNormal);
    recommendBtn_->addAction(
        [weak](UIControl&) {
            auto self = weak.lock();
            if (!self || !self->navigationController())
                return;
            auto owners = std::make_shared<ATOwnerListController>();
            // Passes the shared record, not a copy, so the owner list works with the same object
            // whose favourite flag this screen shows.
            owners->setSourceBrandItem(self->favouriteRecord());
            self->navigationController()->pushViewController(owners, true);
        },
        UIControlEventTouchUpInside);
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{collectBtn_, chatBtn_, recommendBtn_})
        bottomBar_->addSubview(v);

    listTableView_ = UITableView::create(CGRectZero);
    listTableView_->setBackgroundColor(UIColor::whiteColor());
    listTableView_->separatorColor = UIColor_tableViewSeparatorColor();
    // Starts the separator at 106, under the text column of ATBrandListCell and clear of the
    // picture.
    listTableView_->separatorInset = UIEdgeInsetsMake(0, 106, 0, 0);
    listTableView_->rowHeight = UITableViewAutomaticDimension;
    listTableView_->estimatedRowHeight = 60;
    listTableView_->allowsSelection = false;
    // An empty footer keeps the table from drawing separators for blank rows below the last store.
    listTableView_->setTableFooterView(UIView::create());
    listTableView_->registerCell("ATBrandListCell", [](const std::string& id) {
        return std::make_shared<ATBrandListCell>(UITableViewCellStyle::defaultStyle, id);
    });
    listTableView_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    listTableView_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    headerView_ =
        std::make_shared<ATBrandListHeader>(CGRectMake(0, 0, view()->bounds().size.width, ATBrandListHeader::kHeight));
    headerView_->configHeader(*brandItem_);
    listTableView_->setTableHeaderView(headerView_);
    view()->addSubview(listTableView_);
    view()->addSubview(bottomBar_);
    // Needs collectBtn_ from above. The button was created in the "not collected" look, so a
    // record that is already a favourite is corrected here.
    showCollectState(favouriteRecord()->isCollected);
    listTableView_->reloadData();
    view()->setNeedsLayout();
}

void ATBrandListController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    // Layout passes also happen before the answer arrives. The table stands for all the views
    // here, since buildScreen creates them together.
    if (!listTableView_)
        return;
    const CGSize size = view()->bounds().size;
    // With the menu off the bar takes no height and the table fills the view. With it on, a view
    // 844 high and a bar of 98 give the table 746 and put the bar at 746.
    const double bar = enableBottomMenu ? bottomBarHeight() : 0;
    listTableView_->setFrame(CGRectMake(0, 0, size.width, std::max(0.0, size.height - bar)));
    bottomBar_->setFrame(CGRectMake(0, size.height - bar, size.width, bar));
    collectBtn_->setFrame(CGRectMake(9, 4, 56, 56));
    chatBtn_->setFrame(CGRectMake(9 + 56, 4, 56, 56));
    setImagePositionWithType(*collectBtn_, 2, 3);
    setImagePositionWithType(*chatBtn_, 2, 3);
    // The two icon buttons and a gap of 8 end at 129, so in a view 375 wide the recommend button
    // gets 375 − 16 − 129 = 230.
    const double left = 9 + 56 + 56 + 8;
    recommendBtn_->setFrame(CGRectMake(left, 12, std::max(0.0, size.width - 16 - left), 40));
    headerView_->setFrame(CGRectMake(0, 0, size.width, ATBrandListHeader::kHeight));
}

void ATBrandListController::showCollectState(bool collected) {
    collectBtn_->setTitle(collected ? "取消收藏" : "收藏", UIControlStateNormal);
    collectBtn_->setImage(
        UIImage::imageNamed(collected ? "icon_brand_detail_collected" : "icon_brand_detail_un_collect"),
        UIControlStateNormal);
    // The two titles differ in length, so the icon's place above or beside the text has to be
    // worked out again after each change.
    setImagePositionWithType(*collectBtn_, 2, 3);
}

// Flips the favourite state in two steps: the button shows the new state immediately, while the
// record keeps the old one until the answer arrives. That is why a failure can be undone by simply
// showing the record again.
void ATBrandListController::reqForCollectStore() {
    auto record = favouriteRecord();
    // pending_ is tested for having a value, not for being true: a request to remove the favourite
    // stores false and must block a second tap just the same.
    if (!record || !brandItem_ || pending_)
        return;
    const bool wanted = !record->isCollected;
    pending_ = wanted;
    showCollectState(wanted);
    collectBtn_->setEnabled(false);
    std::weak_ptr<ATBrandListController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.brand.setUserCollect",
        {{"city_code", "340100"},
         {"type", "2"},
         {"brand_id", brandItem_->brandId.empty() ? brandId : brandItem_->brandId},
         {"seller_id", brandItem_->sellerId.empty() ? sellerId : brandItem_->sellerId},
         {"state", wanted ? "1" : "0"}},
        [weak, wanted](unsigned status, std::int32_t, const std::optional<std::string>& message,
                       const std::optional<nlohmann::json>&) {
            auto self = weak.lock();
            if (!self)
                return;
            // Cleared on success and failure alike, before either branch; otherwise one failed
            // request would block the toggle for as long as the screen lives.
            self->pending_.reset();
            self->collectBtn_->setEnabled(true);
            // The record is looked up again instead of being captured, so the flag goes to
            // whichever record the screen shows when the answer arrives.
            auto record = self->favouriteRecord();
            if (status != 0) {
                self->showCollectState(record->isCollected);
                at_showError(self->view(), message, 1.2);
                return;
            }
            record->isCollected = wanted;
            self->showCollectState(wanted);
            self->listTableView_->reloadData();
            if (self->storeCollectStatusChangedBlock)
                self->storeCollectStatusChangedBlock(self->sellerId, wanted);
        });
}

long ATBrandListController::numberOfRowsInSection(UITableView&, long) {
    // Gives 0 while nothing is loaded, since brandItem_ is set by the first successful answer.
    return brandItem_ ? long(brandItem_->storeList.size()) : 0;
}

std::optional<double> ATBrandListController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return ATBrandListCell::kRowHeight;
}

std::shared_ptr<UITableViewCell> ATBrandListController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto cell =
        std::dynamic_pointer_cast<ATBrandListCell>(table.dequeueReusableCellWithIdentifier("ATBrandListCell", path));
    // A path outside the store list returns the cell unconfigured, so the list is not indexed
    // beyond its end.
    if (!cell || !brandItem_ || path.row < 0 || path.row >= long(brandItem_->storeList.size()))
        return cell;
    cell->configList(brandItem_->storeList[std::size_t(path.row)]);
    // Captures neither the screen nor the row: the cell passes in its own store, so the block
    // stays right when the row is reused. The position is read again because positionOf may yield
    // nothing.
    cell->clickNavigateBtnBlock = [](const ATDetailStoreItem& store) {
        if (auto position = ATBrandDetailCell::positionOf(store))
            ATControllerPushHelper::displayNavigateAlertWithTitle(store.storeName, position->latitude,
                                                                  position->longitude);
    };
    return cell;
}
