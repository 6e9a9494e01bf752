// The screens the shell and the page-link router open whose own pages live in other modules of the app. Each is a
// plain page named after its screen class, with the settings its openers hand it (ids, selected tab), showing its
// title, those settings and a line that says it is a stand-in for that class, so that the shell's tabs and every
// link lead somewhere a person can see.
//
// Main thread only, like every controller.
#pragma once

#include "uikit/UILabel.h"
#include "uikit/UIViewController.h"

#include <memory>
#include <string>

#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"

// The records the router makes with only their id set; the screens load the rest.
struct ATGrabOrderItem {
    std::string taskId;
};
struct ATOrderDetailItem {
    std::string taskId;
};

class ATPlaceholderScreen : public UIViewController {
public:
    void viewDidLoad() override;
    // The page's heading ("首页").
    virtual std::string screenTitle() const = 0;
    // A second line naming the settings the page was opened with ("" for none).
    virtual std::string settingsLine() const { return {}; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    // "占位页面 · <class name>": the page says it stands in for the screen of that class.
    const std::shared_ptr<UILabel>& standInLabel() const { return standInLabel_; }

private:
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> settingsLabel_;
    std::shared_ptr<UILabel> standInLabel_;
};

#define AT_PLACEHOLDER_SCREEN(Name, Title)                                                                             \
    const char* className() const override {                                                                           \
        return #Name;                                                                                                  \
    }                                                                                                                  \
    std::string screenTitle() const override {                                                                         \
        return Title;                                                                                                  \
    }

class ATMineController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATMineController, "我的")
};
class ATOwnerListController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATOwnerListController, "我的业主")
    // The seller a report started here goes to.
    std::shared_ptr<ATDetailBrandItem> sourceBrandItem;
    void setSourceBrandItem(std::shared_ptr<ATDetailBrandItem> item) { sourceBrandItem = std::move(item); }
};
class ATRecommendContainerController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATRecommendContainerController, "我的推荐")
    long defalutSelectIndex = 0;
    std::string settingsLine() const override { return "tab " + std::to_string(defalutSelectIndex); }
};
class ATRecommendDetailController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATRecommendDetailController, "推荐详情")
    std::shared_ptr<ATRecommendListItem> recommendListItem;
    std::string settingsLine() const override {
        return recommendListItem ? "reportId " + recommendListItem->reportId : "";
    }
};
class ATRecommendQuestionController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATRecommendQuestionController, "提出异议")
    std::shared_ptr<ATRecommendListItem> listItem;
    std::string settingsLine() const override { return listItem ? "reportId " + listItem->reportId : ""; }
};
class ATBothWorkContainerController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATBothWorkContainerController, "工作任务")
    long defalutSelectIndex = 0;
    std::string settingsLine() const override { return "tab " + std::to_string(defalutSelectIndex); }
};
class ATRecruitWorkerDetailController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATRecruitWorkerDetailController, "招工详情")
    std::shared_ptr<ATOrderDetailItem> detailItem;
    std::string settingsLine() const override { return detailItem ? "taskId " + detailItem->taskId : ""; }
};
class ATGrabOrderDetailController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATGrabOrderDetailController, "抢活详情")
    std::shared_ptr<ATGrabOrderItem> orderItem;
    std::string settingsLine() const override { return orderItem ? "taskId " + orderItem->taskId : ""; }
};
class ATVideoPlayListController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATVideoPlayListController, "新手学院")
    bool shouldDisplayBackView = false;
};
class ATAuthCardController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATAuthCardController, "实名认证")
};
class ATWithdrawController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATWithdrawController, "提现")
};
class ATWithdrawRecordController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATWithdrawRecordController, "提现记录")
};
class ATPrizeRecordController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATPrizeRecordController, "奖励记录")
};
// The new-version page, presented with the custom style over the current screen.
class ATVersionUpdateController : public ATPlaceholderScreen {
public:
    AT_PLACEHOLDER_SCREEN(ATVersionUpdateController, "发现新版本")
    ATVersionUpdateController() { modalPresentationStyle = UIModalPresentationStyle::custom; }
    bool forceUpdate = false;
    std::string targetVersion;
    std::string updateContent;
    std::string targetUrl;
    std::string settingsLine() const override { return "是否升级到" + targetVersion + "版本？"; }
};

#undef AT_PLACEHOLDER_SCREEN
