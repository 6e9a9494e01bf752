// ATMessageListController: the notices of one notice group, newest first, in pages of 20 from the notice table,
// each drawn by the cell its template id chooses from the fixed cell table. Opening marks the group read; a notice
// of the group that arrives while the page is open goes on top (with the "您有新消息" tip when the list is scrolled
// away from its top); taps go to the page-link router.
//
// Main thread only. The page reads the store synchronously and writes nothing but the read marking.
#pragma once

#include "Classes/Model/ATChatListItem.h"
#include "Classes/Model/ATNoticeMessageItem.h"
#include "MainMudule/MessageModule/ChatList/ATNoticeTemplateCells.h"
#include "packages/refresh/RefreshControls.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <functional>
#include <memory>
#include <vector>

// The page-link router's part this page uses: a link dictionary ("page", "key1", "key2") to a screen. The app
// installs the real router; without one, or for a value that is not a dictionary with a "page", no screen.
struct ATPageLinkRouter {
    using Completion = std::function<void(bool ok, std::shared_ptr<UIViewController> screen)>;
    using Router = std::function<void(const nlohmann::json& link, Completion completion)>;
    static void install(Router router);
    static void getTargetControllerWithPushInfo(const nlohmann::json& link, Completion completion);
};

class ATMessageListController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr long kPageSize = 20;
    static constexpr double kHeaderGap = 300;
    static constexpr double kTopZone = 200;
    static constexpr double kTipHeight = 46;
    static inline const std::string kUnsupportedText = "暂不支持的消息类型，请更新后查看！";

    static std::shared_ptr<ATMessageListController> initWithMessageGroup(std::shared_ptr<ATChatListItem> group);
    const char* className() const override { return "ATMessageListController"; }
    ~ATMessageListController() override;

    void loadMessages();
    void refreshMoreMessageList();
    void isShowTableViewFooterView(bool show);
    std::vector<std::shared_ptr<ATNoticeMessageItem>>
    configTimeStatusWithNewList(const std::vector<std::shared_ptr<ATNoticeMessageItem>>& page) const;
    void didReceiveNewMessage(const std::shared_ptr<ATNoticeMessageItem>& notice);
    void configMessageTipVisible(bool visible);
    void tipClickHandle();
    void readMessage();

    const std::vector<std::shared_ptr<ATNoticeMessageItem>>& messageItems() const { return messageItems_; }
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    const std::shared_ptr<RefreshFooter>& footer() const { return footer_; }
    std::shared_ptr<UIView> messageTipView() const { return tipView_; }
    bool isTipVisible() const { return tipVisible_; }
    std::int32_t dbOffset() const { return dbOffset_; }
    const std::shared_ptr<ATChatListItem>& groupItem() const { return groupItem_; }

    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setupViews();
    void registerNotification();
    void openLink(const nlohmann::json& link);

    std::shared_ptr<ATChatListItem> groupItem_;
    std::weak_ptr<UITableView> tableView_;
    std::vector<std::shared_ptr<ATNoticeMessageItem>> messageItems_;
    std::int32_t dbOffset_ = 0;
    double preOffsetY_ = 0;
    bool shouldScrollToTop_ = true;
    std::shared_ptr<RefreshFooter> footer_;
    std::shared_ptr<UIView> tipView_;
    bool tipVisible_ = false;
};
