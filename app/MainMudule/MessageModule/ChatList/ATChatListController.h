// ATChatListController: the message tab's root page: the large title bar, the header card of the three notice
// groups, and one row per chat and per other notice group, read from the chat-list table.
//
// Main thread only. Message-centre notifications (any thread) ask for a coalesced reload: the first request of a
// burst opens a 0.2 s window and the reload runs at its end, unless the table is scrolling or a badge is being
// dragged, in which case it waits until scrolling has settled (0.1 s without a scroll step, then 0.1 s more). Row
// actions (swipe buttons, badge) look their row up again by the cell's current index path and do nothing for a row
// that is gone. It calls no server method itself: receipts and sends go through the messaging core.
#pragma once

#include "Classes/Model/ATChatListItem.h"
#include "Classes/Model/ATContactItem.h"
#include "MainMudule/MessageModule/ChatList/ATChatListCell.h"
#include "Shared/ATBigTitleNavigationView.h"
#include "Shared/ATNoNetworkTipView.h"
#include "foundation/NSTimer.h"
#include "packages/swipecell/SwipeTableCell.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <memory>
#include <vector>

class ATChatListController : public UIViewController,
                             public UITableViewDataSource,
                             public UITableViewDelegate,
                             public SwipeTableCellDelegate {
public:
    ATChatListController();
    ~ATChatListController() override;
    const char* className() const override { return "ATChatListController"; }

    static constexpr double kCoalesceWindow = 0.2;
    static constexpr double kScrollSettle = 0.1;
    static constexpr double kTopBgHeight = 92;

    void initData();
    // Any thread.
    void delayUpdateTable();
    void initDataSourceWithChechEnable();
    void delayInitDataMatched();
    void didEndScrollUpdateIfNeeded();
    void updateSyncStatusView(std::uint64_t state);
    // The title for a connection state and the live flag handed to the title bar.
    std::pair<std::string, bool> titleForState(std::uint64_t state) const;
    void networkChanged();
    void displayNoNetworkHeader();
    void hideNoNetworkHeader();
    void replayChatUser(NSIndexPath indexPath);
    void reloadRedPointWithTableView(UITableView& tableView, ATChatListCell& cell, NSIndexPath indexPath);

    const std::vector<std::shared_ptr<ATChatListItem>>& dataList() const { return dataList_; }
    const std::shared_ptr<UITableView>& listTableView() const { return listTableView_; }
    std::shared_ptr<ATChatListHeader> listHeader() const { return listHeader_.lock(); }
    std::shared_ptr<ATBigTitleNavigationView> titleNavView() const { return titleNavView_.lock(); }
    std::shared_ptr<UIImageView> topBgView() const { return topBgView_.lock(); }
    std::shared_ptr<ATNoNetworkTipView> tipView() const { return tipView_.lock(); }
    bool isDragging() const { return isDragging_; }
    bool isTableScrolling() const { return isTableScrolling_; }
    bool delayTableUpdateAfterScrolling() const { return delayTableUpdateAfterScrolling_; }
    // The title last handed to the title bar (for tests: the bar keeps the title it was made with).
    const std::string& lastTitle() const { return lastTitle_; }
    // Loads of the rows so far (for tests and benchmarks).
    std::size_t loadCount() const { return loads_; }

    // Data source and delegate.
    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) override;
    std::vector<SwipeButton> swipeTableCellButtons(SwipeTableCell& cell, SwipeDirection direction) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Appearance: the pages this one opens get the navigation bar back (ATChatListController+Appearance.cpp).
    void viewWillDisappear(bool animated) override;

private:
    void buildViews();
    void startObserving();
    void openNoticeGroup(std::int64_t group);
    void clearAll();
    void parserStateChanged(const std::string& state);
    std::shared_ptr<ATChatListItem> rowAt(NSIndexPath indexPath) const;
    std::optional<NSIndexPath> currentPathOf(SwipeTableCell& cell) const;
    ATContactItem contactForRow(const ATChatListItem& row) const;
    void deleteRow(const SwipeTableCell& cell);
    void togglePin(const SwipeTableCell& cell);
    std::shared_ptr<NSTimer> schedule(double delay, void (ATChatListController::*action)());

    std::weak_ptr<ATBigTitleNavigationView> titleNavView_;
    std::weak_ptr<UIImageView> topBgView_;
    std::shared_ptr<UITableView> listTableView_;
    std::weak_ptr<ATChatListHeader> listHeader_;
    std::vector<std::shared_ptr<ATChatListItem>> dataList_;
    std::weak_ptr<ATNoNetworkTipView> tipView_;
    bool isDragging_ = false;
    bool isTableScrolling_ = false;
    bool delayTableUpdateAfterScrolling_ = false;
    bool delayConnectUpdateAfterScrolling_ = false;
    double topBgHeight_ = kTopBgHeight;
    std::shared_ptr<NSTimer> scrollEndTimer_;
    std::shared_ptr<NSTimer> afterScrollTimer_;
    std::uint64_t stateObserver_ = 0;
    std::string lastTitle_;
    std::size_t loads_ = 0;
};
