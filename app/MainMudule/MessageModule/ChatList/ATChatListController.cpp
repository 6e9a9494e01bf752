/*
 * Runs the message tab around dataList_, a snapshot of the stored chat rows that initData replaces
 * as a whole. Message notifications go through delayUpdateTable, which folds a burst into one
 * reload, and then through a check that holds the reload back while the list scrolls or a badge is
 * dragged; the end of a scroll picks it up. Swipe actions write to the store first and then call
 * initData, so the list shows what was saved. Parser states drive the title and reachability
 * drives the banner; the callbacks hold the page weakly and do their work on the main thread.
 */
#include "MainMudule/MessageModule/ChatList/ATChatListController.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Message/ATMessageItem+Factory.h"
#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATNetworkReachabilityManager.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "Classes/Network/Messaging/ATMessageReadManager.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/MessageModule/ChatList/ATChatListScreens.h"
#include "MainMudule/MessageModule/ChatList/ATMessageListController.h"
#include "MainMudule/MessageModule/ChatList/IDNameUtility.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"

namespace {

// Shared by every chat-list page; main thread only.
bool reloadPending = false;

// The three groups shown on the header card. initData leaves them out of the list, while other
// rows of category 1 stay in it.
bool isHeaderGroup(const ATChatListItem& row) {
    return row.categoryType == 1 && (row.groupId == 6 || row.groupId == 4 || row.groupId == 5);
}

void post(const char* name) {
    NSNotificationCenter::defaultCenter().postNotificationName(name);
}

} // namespace

ATChatListController::ATChatListController() = default;

// The timer started by delayUpdateTable is not stored, so it is not stopped here: it still fires,
// finds the page gone and clears reloadPending.
ATChatListController::~ATChatListController() {
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
    if (stateObserver_)
        ATMessageParserManager::shared().removeParserStateObserver(stateObserver_);
    if (scrollEndTimer_)
        scrollEndTimer_->invalidate();
    if (afterScrollTimer_)
        afterScrollTimer_->invalidate();
}

void ATChatListController::viewDidLoad() {
    IDNameUtility::installAsQuoteNameSource();
    // The order counts: initData uses the table that buildViews makes, and the observers start
    // last, so that no callback meets a half-built page.
    buildViews();
    initData();
    networkChanged();
    startObserving();
}

void ATChatListController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
    // The leading "0" keeps std::stoull from throwing on an empty state, which then reads as 0;
    // "2" becomes "02" and still reads as 2.
    const auto state = std::stoull("0" + ATMessageParserManager::shared().parserState());
    if (state != 1)
        updateSyncStatusView(state);
}

void ATChatListController::buildViews() {
    auto root = view();
    root->setBackgroundColor(UIColor_commonBackgroundColor());
    topBgHeight_ = kTopBgHeight;
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double barHeight = ATHasHomeIndicatorInset() ? 88 : 64;
    auto bar = ATBigTitleNavigationView::initWithTitle("消息", 0);
    bar->setFrame(CGRectMake(0, 0, width, barHeight));
    // The page owns the views that hold these blocks, so a strong capture would form a cycle and
    // keep the page alive for good.
    std::weak_ptr<ATChatListController> weak = weakSelf(this);
    bar->setDidClickClearBtnBlock([weak] {
        if (auto self = weak.lock())
            self->clearAll();
    });
    bar->setDidClickScanBtnBlock([weak] {
        if (auto self = weak.lock())
            if (auto nav = self->navigationController())
                nav->pushViewController(std::make_shared<ATCodeScanController>(), true);
    });
    auto background = UIImageView::create(UIImage::imageNamed("icon_message_top_bg"));
    background->setContentMode(UIViewContentMode::scaleAspectFill);
    background->setClipsToBounds(true);
    background->setFrame(CGRectMake(0, barHeight, width, topBgHeight_));
    root->addSubview(background);
    root->addSubview(bar);

    auto table = UITableView::create(CGRectMake(0, barHeight, width, root->bounds().size.height - barHeight),
                                     UITableViewStyle::plain);
    table->setBackgroundColor(UIColor::clearColor());
    table->separatorStyle = UITableViewCellSeparatorStyle::singleLine;
    table->separatorColor = UIColor_tableViewSeparatorColor();
    // 75 is the avatar's margin, its width and the gap after it (15 + 48 + 12), so the lines start
    // under the names.
    table->separatorInset = UIEdgeInsets{0, 75, 0, 0};
    table->rowHeight = 72;
    table->setTableFooterView(UIView::create());
    table->dataSource = weakSelf(this);
    table->setDelegate(strongSelf(this));
    auto header = ATChatListHeader::initWithFrame(CGRectMake(0, 0, width, 127));
    header->orderBtnClickBlock = [weak] {
        if (auto self = weak.lock())
            self->openNoticeGroup(6);
    };
    header->recommandBtnClickBlock = [weak] {
        if (auto self = weak.lock())
            self->openNoticeGroup(4);
    };
    header->prizeBtnClickBlock = [weak] {
        if (auto self = weak.lock())
            self->openNoticeGroup(5);
    };
    table->setTableHeaderView(header);
    root->addSubview(table);
    bar->bringSubviewToFront(bar);
    root->bringSubviewToFront(bar);
    titleNavView_ = bar;
    topBgView_ = background;
    listTableView_ = table;
    listHeader_ = header;
}

void ATChatListController::startObserving() {
    auto& centre = NSNotificationCenter::defaultCenter();
    std::weak_ptr<ATChatListController> weak = weakSelf(this);
    const std::weak_ptr<const void> ownerWeak = std::shared_ptr<const void>(strongSelf(this));
    for (const char* name : {ATMessageCenterDidSendMessageCallback, ATMessageCenterUpdateChatlistDataNoti,
                             ATMessageCenterDidReceivedMessageNoti, ATMessageCenterDidMessageReadNotification,
                             ATMessageCenterDidReceivedNoticeMessageNoti, ATMessageCenterSyncChatlistDataFinishNoti})
        centre.addObserver(ownerWeak, name, [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->delayUpdateTable();
        });
    // Only the weak pointer crosses to the main queue and it is locked there, so this block cannot
    // drop the last reference, and run the destructor, on the posting thread.
    centre.addObserver(ownerWeak, ATNetworkingReachabilityDidChangeNotification, [weak](const NSNotification&) {
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto self = weak.lock())
                self->networkChanged();
        });
    });
    centre.addObserver(ownerWeak, ATIMClientNetworkEnableNotification, [weak](const NSNotification&) {
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto self = weak.lock())
                self->hideNoNetworkHeader();
        });
    });
    stateObserver_ = ATMessageParserManager::shared().addParserStateObserver([weak](const std::string& state) {
        dispatch_async(dispatch_get_main_queue(), [weak, state] {
            if (auto self = weak.lock())
                self->parserStateChanged(state);
        });
    });
}

// --- loading ----------------------------------------------------------------------------------------------------

void ATChatListController::initData() {
    QUILLORY_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<ATChatListItem>> rows;
    // Null rows are dropped here, so code that walks dataList_ can use each row unchecked.
    for (auto& row : ATChatListDBHelper::selectChatList())
        if (row && !isHeaderGroup(*row))
            rows.push_back(std::move(row));
    // The table asks the page for its rows again on reloadData, so the new list has to be in place
    // before that call; the title comes last because it adds up the new rows' counts.
    dataList_ = std::move(rows);
    ++loads_;
    if (!dataList_.empty())
        yf_removePlaceholderView(listTableView_);
    listTableView_->reloadData();
    if (auto header = listHeader())
        header->reloadHeader();
    updateSyncStatusView(std::stoull("0" + ATMessageParserManager::shared().parserState()));
}

void ATChatListController::delayUpdateTable() {
    // reloadPending is a plain bool, so it may be touched on the main thread only; a call from
    // elsewhere starts over there.
    if (!RunLoop::isMainThread()) {
        std::weak_ptr<ATChatListController> weak = weakSelf(this);
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto self = weak.lock())
                self->delayUpdateTable();
        });
        return;
    }
    // The first call opens the window and later ones in it do nothing: ten messages within one
    // window cause one reload. Later calls do not restart the timer, so a steady stream cannot put
    // the reload off for ever.
    if (reloadPending)
        return;
    reloadPending = true;
    schedule(kCoalesceWindow, &ATChatListController::delayInitDataMatched);
}

void ATChatListController::delayInitDataMatched() {
    reloadPending = false;
    initDataSourceWithChechEnable();
}

void ATChatListController::initDataSourceWithChechEnable() {
    // A reload now would rebuild the cells under the finger. The flag records only that one is
    // due, so any number of held-back requests ends in a single load.
    if (isTableScrolling_ || isDragging_) {
        delayTableUpdateAfterScrolling_ = true;
        return;
    }
    initData();
}

std::shared_ptr<NSTimer> ATChatListController::schedule(double delay, void (ATChatListController::*action)()) {
    std::weak_ptr<ATChatListController> weak = weakSelf(this);
    // The flag outlives the page that set it. Without the else branch, a page destroyed during the
    // window would leave it true, and no chat-list page would reload through delayUpdateTable
    // again.
    return NSTimer::scheduledTimerWithTimeInterval(delay, false, [weak, action](NSTimer&) {
        if (auto self = weak.lock())
            ((*self).*action)();
        else
            reloadPending = false;
    });
}

// --- scrolling --------------------------------------------------------------------------------------------------

void ATChatListController::scrollViewDidScroll(UIScrollView& scrollView) {
    if (&scrollView != listTableView_.get())
        return;
    // Each scroll event restarts this timer, so it fires only once the offset has been still for
    // kScrollSettle. That ends the scrolling state even if the table reports no end of its own.
    if (scrollEndTimer_)
        scrollEndTimer_->invalidate();
    std::weak_ptr<ATChatListController> weak = weakSelf(this);
    scrollEndTimer_ = NSTimer::scheduledTimerWithTimeInterval(kScrollSettle, false, [weak](NSTimer&) {
        if (auto self = weak.lock())
            self->scrollViewDidEndScrollingAnimation(*self->listTableView_);
    });
    isTableScrolling_ = true;
    const double y = scrollView.contentOffset().y;
    if (auto background = topBgView()) {
        CGRect frame = background->frame();
        // Pulling down makes y negative: at y = -40 the picture grows by 40 pt and follows the
        // pulled list. Scrolling up keeps its base height.
        frame.size.height = y < 0 ? topBgHeight_ - y : topBgHeight_;
        background->setFrame(frame);
    }
}

void ATChatListController::scrollViewDidEndScrollingAnimation(UIScrollView&) {
    if (scrollEndTimer_)
        scrollEndTimer_->invalidate();
    isTableScrolling_ = false;
    if (afterScrollTimer_)
        afterScrollTimer_->invalidate();
    afterScrollTimer_ = schedule(kScrollSettle, &ATChatListController::didEndScrollUpdateIfNeeded);
}

void ATChatListController::didEndScrollUpdateIfNeeded() {
    if (!delayTableUpdateAfterScrolling_)
        return;
    // Cleared before the call, since the check may find a new scroll or drag and set the flag
    // again; clearing it afterwards would lose that reload.
    delayTableUpdateAfterScrolling_ = false;
    initDataSourceWithChechEnable();
    if (delayConnectUpdateAfterScrolling_)
        updateSyncStatusView(std::stoull("0" + ATMessageParserManager::shared().parserState()));
}

// --- title and banner -------------------------------------------------------------------------------------------

std::pair<std::string, bool> ATChatListController::titleForState(std::uint64_t state) const {
    if (state == 2)
        return {"接收中...", false};
    if (state != 1)
        return {"连接中...", false};
    // Sums the listed rows only, so the header card's groups do not count. Rows with 3 and 2
    // unread give "消息(5)"; a sum of 0 gives the bare title.
    long long unread = 0;
    for (const auto& row : dataList_)
        unread += row->unReadCount;
    return {unread > 0 ? "消息(" + std::to_string(unread) + ")" : "消息", true};
}

void ATChatListController::updateSyncStatusView(std::uint64_t state) {
    auto [title, live] = titleForState(state);
    lastTitle_ = title;
    if (auto bar = titleNavView())
        bar->configTitle(title, live);
}

void ATChatListController::parserStateChanged(const std::string& state) {
    // These two states change the title alone, so they show at once, even during a scroll. The
    // rest also reload the list and have to wait.
    if (state == "0" || state == "2") {
        updateSyncStatusView(state == "2" ? 2 : 0);
        return;
    }
    if (isTableScrolling_) {
        delayConnectUpdateAfterScrolling_ = true;
        return;
    }
    delayConnectUpdateAfterScrolling_ = false;
    updateSyncStatusView(std::stoull("0" + state));
    initDataSourceWithChechEnable();
}

void ATChatListController::networkChanged() {
    if (ATNetworkReachabilityManager::isReachable())
        hideNoNetworkHeader();
    else
        displayNoNetworkHeader();
}

void ATChatListController::displayNoNetworkHeader() {
    if (tipView())
        return;
    const double width = UIScreen::mainScreen().bounds().size.width;
    // The banner sits 6 pt below the bar, which is 88 or 64 pt high: 94 or 70.
    auto banner =
        std::make_shared<ATNoNetworkTipView>(CGRectMake(15, ATHasHomeIndicatorInset() ? 94 : 70, width - 30, 44));
    view()->addSubview(banner);
    tipView_ = banner;
}

// Reached from two different notifications, so a call without a banner must do nothing. Resetting
// the weak pointer lets the next loss show a new banner even if something still holds the old one.
void ATChatListController::hideNoNetworkHeader() {
    if (auto banner = tipView()) {
        banner->removeFromSuperview();
        tipView_.reset();
    }
}

// --- rows -------------------------------------------------------------------------------------------------------

std::shared_ptr<ATChatListItem> ATChatListController::rowAt(NSIndexPath indexPath) const {
    // A path can outlive the list it was made for, so it is checked on each use. Null means that
    // no such row exists now, and callers deal with that case first.
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= static_cast<long>(dataList_.size()))
        return nullptr;
    return dataList_[static_cast<std::size_t>(indexPath.row)];
}

long ATChatListController::numberOfRowsInSection(UITableView&, long) {
    return static_cast<long>(dataList_.size());
}

std::shared_ptr<UITableViewCell> ATChatListController::cellForRowAtIndexPath(UITableView& tableView,
                                                                             NSIndexPath indexPath) {
    auto row = rowAt(indexPath);
    if (!row)
        return std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "");
    auto cell =
        std::dynamic_pointer_cast<ATChatListCell>(tableView.dequeueReusableCellWithIdentifier("ATChatListCell"));
    if (!cell)
        cell = std::make_shared<ATChatListCell>(UITableViewCellStyle::defaultStyle, "ATChatListCell");
    cell->delegate = std::static_pointer_cast<SwipeTableCellDelegate>(strongSelf(this));
    std::weak_ptr<ATChatListController> weak = weakSelf(this);
    // The cell holds the badge and the badge holds its blocks, so a strong cell in them would be a
    // cycle. The blocks are set again on each use of a cell, which replaces the path of its former
    // row.
    std::weak_ptr<ATChatListCell> weakCell = cell;
    std::weak_ptr<UITableView> weakTable = listTableView_; // the one table this page serves
    const auto& badge = cell->bombButton();
    // isDragging_ keeps coalesced reloads away until the drag is cancelled or the badge is
    // dismissed; otherwise a reload could hand the dragged cell to another row.
    badge->moveBeginBlock = [weak](IDBubbleButton&) {
        if (auto self = weak.lock())
            self->isDragging_ = true;
    };
    badge->moveCancelBlock = [weak](IDBubbleButton&) {
        if (auto self = weak.lock()) {
            self->isDragging_ = false;
            self->initData();
        }
    };
    badge->dismissCallBackBlock = [weak, weakCell, weakTable, indexPath](IDBubbleButton& button) {
        auto self = weak.lock();
        if (!self)
            return;
        self->isDragging_ = false;
        button.setBagdeNumber(0);
        auto liveCell = weakCell.lock();
        auto table = weakTable.lock();
        if (liveCell && table)
            self->reloadRedPointWithTableView(*table, *liveCell, indexPath);
    };
    cell->configForChatItem(*row);
    return cell;
}

ATContactItem ATChatListController::contactForRow(const ATChatListItem& row) const {
    if (auto stored = ATContactListDBHelper::selectContactWithGroupId(row.groupId, row.contactId))
        return *stored;
    // A minimal contact for the conversation: its key and its name only, so that opening it never writes an id 0 or
    // an empty avatar over what is stored.
    ATContactItem contact;
    contact.groupId = row.groupId;
    contact.setNickname(row.nickname);
    return contact;
}

void ATChatListController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto row = rowAt(indexPath);
    if (!row)
        return;
    auto nav = navigationController();
    if (row->categoryType == 1) {
        if (nav)
            nav->pushViewController(ATMessageListController::initWithMessageGroup(row), true);
        return;
    }
    ATControllerPushHelper::chatViewCtlWithContactItem(contactForRow(*row), nav, false);
}

// The card's groups are not in dataList_, so a fresh row with only the category and group is made;
// the page opens even when the store has no row for that group.
void ATChatListController::openNoticeGroup(std::int64_t group) {
    auto row = std::make_shared<ATChatListItem>();
    row->categoryType = 1;
    row->groupId = group;
    if (auto nav = navigationController())
        nav->pushViewController(ATMessageListController::initWithMessageGroup(row), true);
}

void ATChatListController::clearAll() {
    ATChatListDBHelper::updateAllChatlistUnReadCountZero();
    delayUpdateTable();
    post(ATMessageCenterUpdateUnReadCountNoti);
}

// --- swipe actions ----------------------------------------------------------------------------------------------

std::optional<NSIndexPath> ATChatListController::currentPathOf(SwipeTableCell& cell) const {
    // Looks the cell up at the moment of use, because rows may have moved or gone since the
    // buttons were made.
    auto path = listTableView_->indexPathForCell(cell);
    if (!path || !rowAt(*path))
        return std::nullopt;
    return path;
}

std::vector<SwipeButton> ATChatListController::swipeTableCellButtons(SwipeTableCell& cell, SwipeDirection direction) {
    if (direction != SwipeDirection::rightToLeft)
        return {};
    auto path = currentPathOf(cell);
    if (!path)
        return {};
    const auto row = rowAt(*path);
    std::weak_ptr<ATChatListController> weak = weakSelf(this);
    std::vector<SwipeButton> buttons;
    // The callbacks capture no row or path; they work from the cell they are handed, so a reload
    // between swipe and tap does not hit an outdated position.
    buttons.push_back({"删除", UIColor_textRedColor(), 66, [weak](SwipeTableCell& c) {
                           if (auto self = weak.lock())
                               self->deleteRow(c);
                           return true;
                       }});
    const UIColor orange = UIColor::colorWithRed(1, 156.0 / 255, 0, 1);
    if (row->contactId > 0) {
        // replayChatUser tests the same condition when tapped; the two must stay alike for the
        // title to match the action.
        const bool unread = row->unReadCount != 0 || row->markUnRead;
        buttons.push_back({unread ? "回复:好的" : "标为未读", orange, 103, [weak](SwipeTableCell& c) {
                               if (auto self = weak.lock())
                                   if (auto p = self->currentPathOf(c))
                                       self->replayChatUser(*p);
                               return true;
                           }});
    }
    const UIColor grey = UIColor::colorWithRed(200.0 / 255, 199.0 / 255, 204.0 / 255, 1);
    buttons.push_back({row->sort ? "取消置顶" : "置顶", grey, row->sort ? 103.0 : 66.0, [weak](SwipeTableCell& c) {
                           if (auto self = weak.lock())
                               self->togglePin(c);
                           return true;
                       }});
    return buttons;
}

void ATChatListController::deleteRow(const SwipeTableCell& cell) {
    auto path = listTableView_->indexPathForCell(cell);
    auto row = path ? rowAt(*path) : nullptr;
    if (!row)
        return;
    ATChatListDBHelper::deleteChatListWithContact(*row);
    initData();
}

void ATChatListController::togglePin(const SwipeTableCell& cell) {
    auto path = listTableView_->indexPathForCell(cell);
    auto row = path ? rowAt(*path) : nullptr;
    if (!row)
        return;
    ATChatListDBHelper::updateChatlistSort(!row->sort, ATContactProtocol(*row));
    initData();
}

void ATChatListController::replayChatUser(NSIndexPath indexPath) {
    auto row = rowAt(indexPath);
    if (!row)
        return;
    // An unread row is answered and marked read; a read one is only marked unread.
    if (row->unReadCount != 0 || row->markUnRead) {
        const ATContactItem contact = contactForRow(*row);
        // The newest stored message is taken before the reply is inserted; afterwards the reply
        // itself could be the newest, and the other side's message would get no read record. A row
        // whose last message is one's own gets none.
        if (!row->isMyMsg)
            if (auto newest = ATMessageDBHelper::selectLocalMaxMessageIdWithChatId(row->groupId))
                ATMessageReadManager::shared().insertRecordForRead(newest);
        auto reply = ATMessageItemFactory::factoryAndInsertMessageWithMsgType(0, ATContactProtocol(contact), "好的", "",
                                                                              "", 0, 0, 0, "", false, "");
        // If no reply could be made, nothing is sent but the row is still cleared as read.
        if (reply)
            IDSendMessageManager::shared().sendMessage(reply, 1);
        ATMessageReadManager::shared().clearChatUserReceivedMessageCountWithContactId(row->groupId, row->msgid, 0);
        // This page observes the first notification itself and only books a later reload; the
        // initData at the end updates the list at once.
        post(ATMessageCenterDidMessageReadNotification);
        post(ATMessageCenterUpdateUnReadCountNoti);
    } else {
        // The count stays 0 and just the mark is stored; an ordinary row's cell shows it as a
        // badge of 1.
        ATChatListDBHelper::updateChatlistMarkUnRead(true, ATContactProtocol(*row));
        post(ATMessageCenterUpdateUnReadCountNoti);
    }
    initData();
}

void ATChatListController::reloadRedPointWithTableView(UITableView&, ATChatListCell&, NSIndexPath indexPath) {
    auto row = rowAt(indexPath);
    if (!row)
        return;
    ATMessageReadManager::shared().clearChatUserReceivedMessageCountWithContactId(row->groupId, row->msgid,
                                                                                  row->categoryType);
    // One's own last message and messages of type 5 get no read record; a message not found in the
    // store is skipped too.
    if (!row->isMyMsg)
        if (auto last = ATMessageDBHelper::selectMessageWithGuid(row->guid); last && last->msgType != 5)
            ATMessageReadManager::shared().insertRecordForRead(last);
}
