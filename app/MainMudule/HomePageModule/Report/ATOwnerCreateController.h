// ATOwnerCreateController: "推荐业主", the home-owner report form. Five required rows (name with "通讯录", phone,
// community through the location picker, house number, brand and store through the brand-then-store picker) and
// a remark; "提交" is enabled exactly while name, phone, community and house number hold text and a brand is chosen.
// Sending posts "qly.report.saveReport" under the busy box; success posts ATPageRefreshOfRecommandCreateNoti and
// pushes the result screen, failure shows the server's message for 1.2 s and keeps every input.
//
// Opened with an owner (`ownerItem`: rows filled, its id sent as "owner_id") and/or a seller of a brand
// (`sourceBrandItem`: brand and store chosen). A picked contact's first non-empty number is cleaned (cleanPhone); a
// community whose coordinates are not finite is refused with a message and never sent.
//
// Main thread only; every callback it hands out holds it weakly.
#pragma once

#include "MainMudule/HomePageModule/Model/ATBrandChooseStoreListItem.h"
#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATOwnerListItem.h"
#include "MainMudule/HomePageModule/Report/ATOwnerCreateInputView.h"
#include "MainMudule/HomePageModule/Report/ATOwnerCreateItemView.h"
#include "Shared/ATGradientButton.h"
#include "contacts/CNContactPickerViewController.h"
#include "packages/keyboard/ReturnKeyHandler.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/views/UIScrollView.h"

#include <memory>
#include <optional>
#include <string>

class ATOwnerCreateController : public UIViewController, public CNContactPickerDelegate, public UIScrollViewDelegate {
public:
    const char* className() const override { return "ATOwnerCreateController"; }
    ~ATOwnerCreateController() override;

    std::shared_ptr<ATOwnerListItem> ownerItem;
    std::shared_ptr<ATDetailBrandItem> sourceBrandItem;
    void setOwnerItem(std::shared_ptr<ATOwnerListItem> item) { ownerItem = std::move(item); }
    void setSourceBrandItem(std::shared_ptr<ATDetailBrandItem> item) { sourceBrandItem = std::move(item); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // The number of a picked contact: blanks around it trimmed, then every "-", "(", ")", space and no-break
    // space removed, then one leading "+86" or "0086". Nothing for a text that is then empty.
    static std::optional<std::string> cleanPhone(const std::string& number);

    // The flows, as the rows' taps run them.
    void presentContactPicker();
    void openLocationPicker();
    void openBrandPicker();
    // What the pickers hand back.
    void chooseCommunity(const std::string& name, double latitude, double longitude);
    void chooseBrand(const std::shared_ptr<ATHomePageBrandItem>& brand,
                     const std::shared_ptr<ATBrandChooseStoreListItem>& store);
    void didClickCreateBtn();

    void contactPickerDidSelectContact(CNContactPickerViewController& picker, const CNContact& contact) override;
    void scrollViewDidScroll(UIScrollView& scroll) override;

    // State, for tests.
    std::shared_ptr<ATOwnerCreateItemView> nameView() const { return nameView_.lock(); }
    std::shared_ptr<ATOwnerCreateItemView> phoneView() const { return phoneView_.lock(); }
    std::shared_ptr<ATOwnerCreateItemView> communityView() const { return communityView_.lock(); }
    std::shared_ptr<ATOwnerCreateItemView> houseView() const { return houseView_.lock(); }
    std::shared_ptr<ATOwnerCreateItemView> brandView() const { return brandView_.lock(); }
    std::shared_ptr<ATOwnerCreateInputView> remarkInputView() const { return remarkInputView_.lock(); }
    std::shared_ptr<ATGradientButton> createBtn() const { return createBtn_.lock(); }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ATHomePageBrandItem>& selectedBrandItem() const { return selectedBrandItem_; }
    const std::shared_ptr<ATBrandChooseStoreListItem>& selectedStoreItem() const { return selectedStoreItem_; }
    const std::string& communityLatitude() const { return communityLatitude_; }
    const std::string& communityLongitude() const { return communityLongitude_; }
    const std::shared_ptr<ReturnKeyHandler>& returnKeyHandler() const { return returnKeys_; }
    // The parameters "提交" sends now.
    nlohmann::json commitParameters() const;

private:
    void createUI();
    void wireRows();
    void prefill();
    void configEnabelStatus();
    void attachKeyboardTracker();
    void layoutCreateBtn(double lift);
    void reqForCommit();

    std::weak_ptr<ATOwnerCreateItemView> nameView_, phoneView_, communityView_, houseView_, brandView_;
    std::weak_ptr<ATOwnerCreateInputView> remarkInputView_;
    std::weak_ptr<ATGradientButton> createBtn_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIImageView> headerView_;
    std::vector<std::shared_ptr<UIView>> labels_;
    std::vector<std::shared_ptr<UIImageView>> cards_;
    std::string communityAddress_, communityLatitude_, communityLongitude_;
    std::shared_ptr<ATHomePageBrandItem> selectedBrandItem_;
    std::shared_ptr<ATBrandChooseStoreListItem> selectedStoreItem_;
    std::shared_ptr<ReturnKeyHandler> returnKeys_;
    bool trackerAttached_ = false;
    double buttonLift_ = 0;
};
