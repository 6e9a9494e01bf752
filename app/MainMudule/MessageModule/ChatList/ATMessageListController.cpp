/*
 * Pages one group's notices out of the local store into a table and hands taps to a router that
 * may open another screen. Each read starts at dbOffset_, has its time headers decided, and is
 * appended to messageItems_, the list the table is filled from. A notice that arrives by
 * notification goes in at row 0 and moves dbOffset_ on by one, so list and offset change together.
 * Scrolling near the end starts the footer, which reads the next page; the scroll position also
 * decides whether an arrival scrolls the list or shows the tip.
 */
#include "MainMudule/MessageModule/ChatList/ATMessageListController.h"

#include "Classes/Manager/Database/ATNoticeMessageDBHelper.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Network/Messaging/ATMessageReadManager.h"
#include "MainMudule/MessageModule/ChatList/ATChatListScreens.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <mutex>

namespace {

// A function-local static is built on first use, so install may run at any point of start-up. The
// reference lets install replace the stored router.
ATPageLinkRouter::Router& installedRouter() {
    static ATPageLinkRouter::Router router;
    return router;
}

const std::string kUnsupportedId = "unBuildCellId";

// Matches the whole id string. Ids and cell numbers differ at the end of the table: id "8" uses
// cell 6, while "6" and "7" fall through to the unsupported identifier.
std::string identifierFor(const std::string& tplId) {
    static const std::pair<const char*, const char*> table[] = {
        {"1", "kATMessageTemplate1CellIdentifier"}, {"2", "kATMessageTemplate2CellIdentifier"},
        {"3", "kATMessageTemplate3CellIdentifier"}, {"4", "kATMessageTemplate4CellIdentifier"},
        {"5", "kATMessageTemplate5CellIdentifier"}, {"8", "kATMessageTemplate6CellIdentifier"},
    };
    for (const auto& [id, identifier] : table)
        if (tplId == id)
            return identifier;
    return kUnsupportedId;
}

} // namespace

// A later call replaces the earlier router, and an empty function returns to the state without
// one.
void ATPageLinkRouter::install(Router router) {
    installedRouter() = std::move(router);
}

void ATPageLinkRouter::getTargetControllerWithPushInfo(const nlohmann::json& link, Completion completion) {
    // The order of the tests matters: contains must succeed before the const operator[] is used,
    // because that operator requires the key to exist.
    if (!link.is_object() || link.empty() || !link.contains("page") || !link["page"].is_string()) {
        if (completion)
            completion(false, nullptr);
        return;
    }
    // The completion is moved into the router here, so control must return before the fallback
    // call below.
    if (installedRouter()) {
        installedRouter()(link, std::move(completion));
        return;
    }
    if (completion)
        completion(false, nullptr);
}

std::shared_ptr<ATMessageListController>
ATMessageListController::initWithMessageGroup(std::shared_ptr<ATChatListItem> group) {
    auto page = std::make_shared<ATMessageListController>();
    // A null group becomes an empty item, which is why the other methods dereference groupItem_
    // without a check.
    page->groupItem_ = group ? std::move(group) : std::make_shared<ATChatListItem>();
    return page;
}

ATMessageListController::~ATMessageListController() {
    // Removal goes by address, so it must be the address given at registration. The class has
    // several bases, and a pointer to one of them may hold a different address.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

void ATMessageListController::viewDidLoad() {
    view()->setBackgroundColor(UIColor::whiteColor());
    setTitle(groupItem_->nickname.empty() ? "消息通知" : groupItem_->nickname);
    shouldScrollToTop_ = true;
    // The table must exist before the first load: a full first page creates the footer, and the
    // footer is attached only at its creation. Registration follows the load, so an arrival is put
    // on top of a filled list instead of being overwritten by it.
    setupViews();
    loadMessages();
    registerNotification();
    readMessage();
}

void ATMessageListController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->navigationBar()->setBarTintColor(UIColor::whiteColor());
}

void ATMessageListController::setupViews() {
    auto table = UITableView::create(view()->bounds(), UITableViewStyle::plain);
    table->setBackgroundColor(UIColor::whiteColor());
    table->separatorStyle = UITableViewCellSeparatorStyle::none;
    // The number is that of the cell class, not the template id. The identifiers must stay the
    // same as those in identifierFor, or a dequeue finds nothing registered.
    for (int i = 1; i <= 6; ++i) {
        const std::string identifier = "kATMessageTemplate" + std::to_string(i) + "CellIdentifier";
        const std::string cellName = "ATMessageTemplate" + std::to_string(i) + "Cell";
        table->registerCell(identifier, [cellName](const std::string&) -> std::shared_ptr<UITableViewCell> {
            return ATNoticeCellTable::makeCell(cellName);
        });
    }
    // Row heights come from the cells' own constraints, so each cell needs an unbroken vertical
    // chain from top to bottom; 100 is only the guess used before a row is measured.
    table->estimatedRowHeight = 100;
    table->rowHeight = UITableViewAutomaticDimension;
    table->dataSource = weakSelf(this);
    table->setDelegate(strongSelf(this));
    view()->addSubview(table);
    table->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(view()->mas_safeAreaLayoutGuide()); });
    // Only a weak reference is kept, the view tree being the owner. tableView() can therefore
    // return null, and callers test for it.
    tableView_ = table;
}

void ATMessageListController::registerNotification() {
    std::weak_ptr<ATMessageListController> weak = weakSelf(this);
    NSNotificationCenter::defaultCenter().addObserver(std::shared_ptr<const void>(strongSelf(this)),
                                                      ATMessageCenterDidReceivedNoticeMessageNoti,
                                                      [weak](const NSNotification& note) {
                                                          auto notice = note.object.as<ATNoticeMessageItem>();
                                                          if (auto self = weak.lock(); self && notice)
                                                              self->didReceiveNewMessage(notice);
                                                      });
}

void ATMessageListController::loadMessages() {
    dbOffset_ = 0;
    auto page = ATNoticeMessageDBHelper::selectMessageItemsWithMsgtype(groupItem_->groupId, 0);
    // The offset counts rows as read, including null entries that are dropped from the list, so
    // the next read starts at the right row of the store.
    dbOffset_ += static_cast<std::int32_t>(page.size());
    // A full page means there may be more. With 40 stored notices the third read returns none, and
    // the footer is hidden then.
    isShowTableViewFooterView(static_cast<long>(page.size()) == kPageSize);
    messageItems_ = configTimeStatusWithNewList(page);
    if (auto table = tableView())
        table->reloadData();
    if (messageItems_.empty())
        yf_showPlaceholderViewWithType(view(), 1, nullptr);
    else
        yf_removePlaceholderView(view());
}

void ATMessageListController::refreshMoreMessageList() {
    auto page = ATNoticeMessageDBHelper::selectMessageItemsWithMsgtype(groupItem_->groupId, dbOffset_);
    dbOffset_ += static_cast<std::int32_t>(page.size());
    isShowTableViewFooterView(static_cast<long>(page.size()) == kPageSize);
    // The headers are decided before the append, because the comparison starts from the last row
    // already listed.
    auto timed = configTimeStatusWithNewList(page);
    messageItems_.insert(messageItems_.end(), timed.begin(), timed.end());
    if (auto table = tableView())
        table->reloadData();
    // The reload has changed the content height, so the footer has to be moved below the new last
    // row.
    if (footer_)
        footer_->placeUnderContent();
}

void ATMessageListController::isShowTableViewFooterView(bool show) {
    // Both load methods pass through here, so a refresh started by the footer is ended whatever
    // the read returned.
    if (footer_ && footer_->isRefreshing())
        footer_->endRefreshing();
    if (show) {
        if (!footer_) {
            // The page owns the footer and the footer owns this block; a strong capture would keep
            // both alive for good.
            std::weak_ptr<ATMessageListController> weak = weakSelf(this);
            footer_ = RefreshFooter::footerWithRefreshingBlock([weak] {
                if (auto self = weak.lock())
                    self->refreshMoreMessageList();
            });
            if (auto table = tableView())
                footer_->attachTo(table);
        }
        footer_->setHidden(false);
    } else if (footer_) {
        footer_->setHidden(true);
    }
}

// Expects the page newest first. The method is const for the controller but writes
// timeDisplayStatus into the shared notices. From an empty list, times 1000, 900 and 650 give
// shown, hidden, shown: 100 is within the gap of 300, 350 is beyond it. A difference of exactly
// 300 stays hidden.
std::vector<std::shared_ptr<ATNoticeMessageItem>> ATMessageListController::configTimeStatusWithNewList(
    const std::vector<std::shared_ptr<ATNoticeMessageItem>>& page) const {
    std::vector<std::shared_ptr<ATNoticeMessageItem>> out;
    std::shared_ptr<ATNoticeMessageItem> reference = messageItems_.empty() ? nullptr : messageItems_.back();
    for (const auto& notice : page) {
        if (!notice)
            continue;
        if (!reference || reference->time - notice->time > kHeaderGap) {
            notice->timeDisplayStatus = true;
            reference = notice;
        } else {
            notice->timeDisplayStatus = false;
        }
        out.push_back(notice);
    }
    return out;
}

void ATMessageListController::didReceiveNewMessage(const std::shared_ptr<ATNoticeMessageItem>& notice) {
    if (!notice || notice->msgType != groupItem_->groupId)
        return;
    // Counts the arrival as one more row ahead of the next page: with 20 rows loaded, the next
    // read starts at 21 and not at a row already listed.
    dbOffset_ += 1;
    notice->timeDisplayStatus = true;
    // The list must grow before the table is told of the new row, since the table asks for its row
    // count during the insertion and expects it to match.
    messageItems_.insert(messageItems_.begin(), notice);
    auto table = tableView();
    if (table)
        table->insertRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 0)}, UITableViewRowAnimation::none);
    yf_removePlaceholderView(view());
    if (shouldScrollToTop_ && table && table->numberOfRowsInSection(0) > 0)
        table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPosition::top, true);
    else
        configMessageTipVisible(true);
    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidMessageReadNotification);
}

// The tip is built on the first call and then only moved. Hidden, it lies one tip height above the
// safe area: with a top inset of 88 it rests at y 42 and slides to 88. The insets are read on each
// call, so a changed layout is followed.
void ATMessageListController::configMessageTipVisible(bool visible) {
    const UIEdgeInsets insets = view()->safeAreaInsets();
    const CGRect bounds = view()->bounds();
    const CGRect safe = CGRectMake(insets.left, insets.top, bounds.size.width - insets.left - insets.right, 0);
    if (!tipView_) {
        tipView_ = UIView::create(CGRectMake(safe.origin.x, safe.origin.y - kTipHeight, safe.size.width, kTipHeight));
        tipView_->setBackgroundColor(UIColor::colorWithWhite(1, 0.95));
        auto label = UILabel::create(tipView_->bounds());
        label->setText("您有新消息");
        label->setTextColor(*UIColor_colorWithHexString("#ffaa24"));
        label->setFont(UIFont::systemFontOfSize(14));
        label->setTextAlignment(NSTextAlignment::center);
        tipView_->addSubview(label);
        auto tap = std::make_shared<UITapGestureRecognizer>();
        // The page owns the tip, which owns the recognizer and its block, so the block must not
        // own the page.
        std::weak_ptr<ATMessageListController> weak = weakSelf(this);
        tap->addAction([weak](UIGestureRecognizer& r) {
            if (r.state() != UIGestureRecognizerStateRecognized)
                return;
            if (auto self = weak.lock())
                self->tipClickHandle();
        });
        tipView_->addGestureRecognizer(tap);
        view()->addSubview(tipView_);
    }
    tipVisible_ = visible;
    // The animation block holds the tip and plain values only, so it does not need the page.
    auto tip = tipView_;
    UIView::animateWithDuration(0.5, [tip, safe, visible] {
        tip->setFrame(
            CGRectMake(safe.origin.x, safe.origin.y - (visible ? 0 : kTipHeight), safe.size.width, kTipHeight));
    });
}

void ATMessageListController::tipClickHandle() {
    configMessageTipVisible(false);
    auto table = tableView();
    if (table && table->numberOfRowsInSection(0) > 0)
        table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPosition::top, true);
}

void ATMessageListController::readMessage() {
    // Takes the greatest id in the store and not in the loaded page. The notification is posted
    // after the count is cleared, so observers that look it up find the new value.
    const auto messageId = ATNoticeMessageDBHelper::selectMaxMessageIdWithMsgType(groupItem_->groupId);
    ATMessageReadManager::shared().clearChatUserReceivedMessageCountWithContactId(
        static_cast<std::int32_t>(groupItem_->groupId), messageId, 1);
    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidMessageReadNotification);
}

long ATMessageListController::numberOfRowsInSection(UITableView&, long) {
    return static_cast<long>(messageItems_.size());
}

std::shared_ptr<UITableViewCell> ATMessageListController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                NSIndexPath indexPath) {
    // An index outside the list gives a blank cell instead of an invalid access.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(messageItems_.size()))
        return std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "");
    const auto& notice = messageItems_[static_cast<std::size_t>(indexPath.row)];
    const std::string identifier = identifierFor(notice->tplId);
    // This identifier is not registered with the table, so the dequeue may return null and the
    // cell is built here. Its text never varies, so a reused cell needs no further setup.
    if (identifier == kUnsupportedId) {
        auto cell = std::dynamic_pointer_cast<UITableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
        if (!cell) {
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, identifier);
            auto label = UILabel::create();
            label->setFont(UIFont::systemFontOfSize(18));
            label->setTextColor(UIColor_textDarkGrayColor());
            label->setText(kUnsupportedText);
            cell->contentView()->addSubview(label);
            label->mas_makeConstraints([&](ConstraintMaker& make) {
                make.left().equalTo(cell->contentView()).offset(15);
                make.right().lessThanOrEqualTo(cell->contentView()).offset(-15);
                make.top().equalTo(cell->contentView()).offset(12);
                make.bottom().equalTo(cell->contentView()).offset(-12);
            });
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ATBaseMessageCell>(
        tableView.dequeueReusableCellWithIdentifier(identifier, indexPath));
    if (!cell)
        return std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "");
    cell->configMessageTypeItem(notice);
    if (auto six = std::dynamic_pointer_cast<ATMessageTemplate6Cell>(cell)) {
        std::weak_ptr<ATMessageListController> weak = weakSelf(this);
        // Set at each configuration, for reused cells too. The index is tested against the item's
        // list at the time of the tap.
        six->tapLinkListViewBlock = [weak](const std::shared_ptr<ATNoticeMessageItem>& item, long index) {
            auto self = weak.lock();
            if (!self || !item || !item->tplLinkList.is_array() || index < 0 ||
                index >= static_cast<long>(item->tplLinkList.size()))
                return;
            self->openLink(item->tplLinkList[static_cast<std::size_t>(index)]);
        };
    }
    return cell;
}

void ATMessageListController::openLink(const nlohmann::json& link) {
    // The router may answer after the page has gone; the weak reference turns such an answer into
    // nothing.
    std::weak_ptr<ATMessageListController> weak = weakSelf(this);
    ATPageLinkRouter::getTargetControllerWithPushInfo(link, [weak](bool ok, std::shared_ptr<UIViewController> screen) {
        auto self = weak.lock();
        if (!self || !ok || !screen)
            return;
        if (auto nav = self->navigationController())
            nav->pushViewController(screen, true);
    });
}

void ATMessageListController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(messageItems_.size()))
        return;
    // A notice whose link is no dictionary with a "page" is turned down by the router, so the tap
    // has no effect.
    openLink(messageItems_[static_cast<std::size_t>(indexPath.row)]->linkParamer);
}

void ATMessageListController::scrollViewDidScroll(UIScrollView& scrollView) {
    auto table = tableView();
    if (!table || &scrollView != table.get())
        return;
    const double y = scrollView.contentOffset().y;
    shouldScrollToTop_ = y < kTopZone;
    if (y > preOffsetY_ && scrollView.contentSize().height > scrollView.bounds().size.height) {
        const CGPoint bottom{scrollView.bounds().size.width / 2, y + scrollView.bounds().size.height};
        auto path = table->indexPathForRowAtPoint(bottom);
        // Row numbers start at 0: with 20 rows this matches when row 17 touches the bottom edge,
        // with two rows still below it. The footer tests stop a second read while one is running
        // or when no more pages are expected.
        if (path && table->numberOfRowsInSection(0) == path->row + 3 && footer_ && !footer_->isHidden() &&
            !footer_->isRefreshing())
            footer_->beginRefreshing();
    }
    // Stored last, because the test above needs the previous position to tell downward from upward
    // movement.
    preOffsetY_ = y;
}
