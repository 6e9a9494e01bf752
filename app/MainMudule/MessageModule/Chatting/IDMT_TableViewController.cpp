// Rows of the message table and the rules of its scrolling.
#include "MainMudule/MessageModule/Chatting/IDMT_TableViewController.h"

#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Message/ATMessageItem+Factory.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellGestureManager.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfVoiceCell.h"
#include "MainMudule/MessageModule/Cells/IDOtherBaseMessageCell.h"
#include "MainMudule/MessageModule/Cells/IDTableViewCellUtility.h"
#include "MainMudule/MessageModule/Chatting/ATMenuCtlView.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayer.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"

#include <optional>
#include <set>

namespace {
// Compared with >=, so a difference of exactly 120 in msgTime already brings a time row.
constexpr double kTimeRowGap = 120;
// Distance from the end of the content below which the table counts as being at the bottom. At
// exactly 240 it does not.
constexpr double kBottomZone = 240;
const std::string kTimeCell = "IDOtherMessageOfTimeCell";
const std::string kTipCell = "IDOtherMessageOfRedPacketCell";
} // namespace

// The router's delegate: forwards to the controller it was made for (held weakly).
class IDMT_CellGestureBridge : public IDMessageCellGestureManagerDelegate {
public:
    explicit IDMT_CellGestureBridge(std::weak_ptr<IDMT_TableViewController> owner) : owner_(std::move(owner)) {}
    std::optional<NSIndexPath> menuControllerSelectedIndexPath() override {
        auto o = owner_.lock();
        return o ? o->menuControllerSelectedIndexPath_ : std::nullopt;
    }
    // The selection is stored in the controller, not here, so a write after the controller is gone
    // is dropped.
    void setMenuControllerSelectedIndexPath(NSIndexPath p) override {
        if (auto o = owner_.lock())
            o->menuControllerSelectedIndexPath_ = p;
    }
    std::shared_ptr<UITableView> cellGestureResponseTableView() override {
        auto o = owner_.lock();
        return o ? o->messageTableView() : nullptr;
    }
    std::vector<ATMessageItemPtr> cellGestureResponseDataSource() override {
        auto o = owner_.lock();
        return o ? o->messageArraySnapshot() : std::vector<ATMessageItemPtr>{};
    }
    // Like the other handlers that return the controller's answer, this reports false once the
    // controller is gone.
    bool cellGestureLongPressCell(IDBaseMessageCell& cell, CGRect rect) override {
        auto o = owner_.lock();
        return o && o->cellLongPress(cell, rect);
    }
    bool cellGetureClickResendMessage(const ATMessageItemPtr& m) override {
        auto o = owner_.lock();
        return o && o->cellResend(m);
    }
    bool cellGetureClickCancelMessage(const ATMessageItemPtr& m) override {
        auto o = owner_.lock();
        return o && o->cellCancel(m);
    }
    bool cellGesturePlayVoiceOfMessageCell(IDMessageOfVoiceCell& cell) override {
        auto o = owner_.lock();
        return o && o->cellPlayVoice(cell);
    }
    std::shared_ptr<UINavigationController> cellGestureResponseNavigationController() override {
        auto o = owner_.lock();
        auto* nav = o ? o->navigationController() : nullptr;
        // shared_from_this gives a pointer to a base type, so it is cast back to the type nav
        // already had. The navigation controller must itself be owned by a shared_ptr.
        return nav ? std::static_pointer_cast<UINavigationController>(nav->shared_from_this()) : nullptr;
    }
    bool messageCellDidClickTranslateAudioMessage(const ATMessageItemPtr& m) override {
        auto o = owner_.lock();
        return o && o->cellTranslateVoice(m);
    }
    bool messageCellDidRetryTranslate(const ATMessageItemPtr& m) override {
        auto o = owner_.lock();
        return o && o->cellRetryTranslate(m);
    }
    bool cellGestureClickApplyMessageWithMsgid(std::int64_t msgid) override {
        auto o = owner_.lock();
        return o && o->scrollToMessageWithMsgid(msgid);
    }
    // Reports true even when the controller is gone, unlike the handlers that pass on its answer.
    bool cellGestureResetInputStatus() override {
        if (auto o = owner_.lock())
            o->cellGestureResetInputStatus();
        return true;
    }
    std::int64_t chatType() override {
        auto o = owner_.lock();
        // The fallback 1 is the chat type for which readVisibleCells and readMessage record reads.
        return o ? o->chatType() : 1;
    }
    std::shared_ptr<ATContactItem> chatUser() override {
        auto o = owner_.lock();
        return o ? o->chatUser() : nullptr;
    }

private:
    // The controller keeps the bridge in bridge_, so a strong pointer back would form a cycle and
    // neither would be freed.
    std::weak_ptr<IDMT_TableViewController> owner_;
};

IDMT_TableViewController::IDMT_TableViewController() = default;

IDMT_TableViewController::~IDMT_TableViewController() {
    // The table can outlive this controller when others still hold it, so its links back are cut
    // here.
    if (messageTableView()) {
        messageTableView()->dataSource.reset();
        messageTableView()->setDelegate(nullptr);
    }
}

void IDMT_TableViewController::cellGestureResetInputStatus() {
    didUserTouchScreenForReCountTime();
    // Only the keyboard is closed: an open panel stays for the member's return from the page.
    auto bar = messageInputViewIfMade();
    if (bar && bar->inputTextView()->isFirstResponder())
        resetInputView();
}

// Each view is detached before its reference is dropped, because the superview would otherwise
// keep it on screen.
void IDMT_TableViewController::removeRemindViews() {
    for (const auto& banner : atRemindViewArray_)
        if (banner)
            banner->removeFromSuperview();
    atRemindViewArray_.clear();
    if (messageRemindView_)
        messageRemindView_->removeFromSuperview();
    messageRemindView_ = nullptr;
}

std::shared_ptr<IDMessageCellGestureManagerDelegate> IDMT_TableViewController::cellGestureBridge() {
    // Made on the first call and reused, so callers share one bridge.
    if (!bridge_)
        bridge_ = std::make_shared<IDMT_CellGestureBridge>(weakSelf(this));
    return bridge_;
}

void IDMT_TableViewController::viewDidLoad() {
    IDMT_InputBarController::viewDidLoad();
}

// This controller serves both tables, which is why the table callbacks compare the table's address
// before they use message rows.
void IDMT_TableViewController::configTables() {
    auto self = strongSelf(this);
    for (auto& table : {messageTableView(), chatlistTableView()}) {
        table->dataSource = self;
        table->setDelegate(self);
    }
}

void IDMT_TableViewController::viewDidAppear(bool animated) {
    IDMT_InputBarController::viewDidAppear(animated);
    // Reads are recorded from here until viewDidDisappear, and rows already on screen are caught
    // up at once.
    startRecordReadAction();
}

void IDMT_TableViewController::viewDidDisappear(bool animated) {
    IDMT_InputBarController::viewDidDisappear(animated);
    closeRecordReadAction();
}

std::shared_ptr<ATMessageItem> IDMT_TableViewController::factoryDateMessageWithDate(std::int64_t msgTime) {
    auto row = ATMessageItemFactory::factoryDateMessageWithDate(msgTime);
    // The gap checks read msgTime from whatever row is last, so a time row must carry one as well.
    row->msgTime = msgTime;
    return row;
}

// Each message is compared with the message before it, not with the last time row. Times 1000,
// 1100 and 1220 give time row, 1000, 1100, time row, 1220: the first has no predecessor, 100 is
// below the gap and 120 reaches it. A slow chat with steps of 100 gets just the first time row.
ATMessageList IDMT_TableViewController::rowsWithTimeRows(const ATMessageList& oldestFirst) {
    ATMessageList out;
    // In the worst case each message brings its own time row, hence twice the size.
    out.reserve(oldestFirst.size() * 2);
    // A plain pointer is enough, since oldestFirst holds the messages for the whole loop.
    const ATMessageItem* previous = nullptr;
    for (const auto& m : oldestFirst) {
        if (!m)
            continue;
        if (!previous || double(m->msgTime) - double(previous->msgTime) >= kTimeRowGap)
            out.push_back(factoryDateMessageWithDate(m->msgTime));
        out.push_back(m);
        previous = m.get();
    }
    return out;
}

// Takes the opposite order from rowsWithTimeRows, so the list is copied in reverse first. Passing
// an oldest-first list here would turn the conversation upside down.
ATMessageList IDMT_TableViewController::insertDateMessage(const ATMessageList& newestFirst) {
    return rowsWithTimeRows(ATMessageList(newestFirst.rbegin(), newestFirst.rend()));
}

// The callers here test the result for null before they read the row, and new callers should do
// the same.
std::shared_ptr<ATMessageItem> IDMT_TableViewController::rowAt(std::size_t index) const {
    return messageRows().at(index);
}

// Appends one message, with a time row above it if the gap calls for one. The guid is not compared
// with the rows already there, as insertMessageList does, so a repeated message would get a second
// row.
bool IDMT_TableViewController::insertOneDataMessage(const std::shared_ptr<ATMessageItem>& message, bool isSend) {
    if (!message)
        return false;
    ATMessageList added;
    const auto previous = messageRows().last();
    // With no rows the reference time is 0, so a first message with msgTime of 120 or more gets a
    // time row.
    const std::int64_t lastTime = previous ? previous->msgTime : 0;
    if (double(message->msgTime) - double(lastTime) >= kTimeRowGap)
        added.push_back(factoryDateMessageWithDate(message->msgTime));
    added.push_back(message);
    // The result of append serves as the index of the first new row. With 10 rows before and a
    // time row plus a message added, the paths are 10 and 11.
    const auto before = std::int64_t(editableRows().append(added));
    std::vector<NSIndexPath> paths;
    for (std::size_t i = 0; i < added.size(); ++i)
        paths.push_back(NSIndexPath::indexPathForRow(long(before) + long(i), 0));
    insertRowsAtIndexPathsAndWaitForAnimationDone(paths, isSend ? "1" : "0", before, true);
    return true;
}

void IDMT_TableViewController::insertRowsAtIndexPathsAndWaitForAnimationDone(const std::vector<NSIndexPath>& paths,
                                                                             const std::string& isSend,
                                                                             std::int64_t beforeCount, bool animated) {
    if (!messageTableView())
        return;
    // UITableView raises an exception when its row count after an insert does not match the data
    // source. Rows are therefore inserted only if the paths end at the last row, the counts add up
    // and the table still shows the old count. With 10 before, 2 paths and 12 rows it inserts; if
    // another append has already made it 13, the whole table is reloaded.
    const auto count = std::int64_t(messageRows().count());
    const bool tail = !paths.empty() && paths.back().row == count - 1 &&
                      beforeCount + std::int64_t(paths.size()) == count &&
                      messageTableView()->numberOfRowsInSection(0) == beforeCount;
    if (tail)
        messageTableView()->insertRowsAtIndexPaths(paths, UITableViewRowAnimation::none);
    else
        messageTableView()->reloadData();
    // A sent message scrolls down from wherever the member is reading. A received one does so only
    // near the bottom, and otherwise adds 1 to the badge, even if a time row came with it.
    if (isShouldRunToBottom_ || isSend != "0")
        scrollToBottomAnimated(animated);
    else
        showNewMessageCount(1);
}

void IDMT_TableViewController::showNewMessageCount(std::int64_t added) {
    // The number adds up over calls until scrollViewDidScroll finds the table near the bottom and
    // sets it back to 0.
    noRunBottomMessageNumber_ += added;
    auto badge = noRunToBottomMessageButton();
    badge->setHidden(false);
    badge->setTitle(std::to_string(noRunBottomMessageNumber_), UIControlStateNormal);
}

// Adds a batch with a single append and reload. Messages are expected oldest first, because each
// is compared in time with the one before it. A message already shown gets no second row, but if
// it is the member's own, its row takes over the read state.
void IDMT_TableViewController::insertMessageList(const ATMessageList& messages) {
    ATMessageList fresh;
    std::set<std::string> freshGuids;
    std::int64_t incoming = 0;
    // Taken before the append, so the first new message is compared with the last row now in the
    // table.
    const auto previous = messageRows().last();
    for (const auto& m : messages) {
        if (!m)
            continue;
        // The rows do not contain this batch yet, so repeats inside it are looked up in
        // freshGuids.
        const bool shown = isExistMessage(*m) || (!m->guid.empty() && freshGuids.count(m->guid) > 0);
        // Only messages that get a row count on the badge: one already shown was counted when it came.
        if (!m->isMyMsg && !shown)
            ++incoming;
        if (!shown) {
            // fresh.back() is a message here, as a time row is pushed only right before its
            // message. With the last row at 1000 and new messages at 1050 and 1180, the gaps are
            // 50 and 130, so only the second gets a time row.
            const ATMessageItem* reference = !fresh.empty() ? fresh.back().get() : previous.get();
            double refTime = reference ? double(reference->msgTime) : 0;
            if (double(m->msgTime) - refTime >= kTimeRowGap)
                fresh.push_back(factoryDateMessageWithDate(m->msgTime));
            fresh.push_back(m);
            if (!m->guid.empty())
                freshGuids.insert(m->guid);
        } else if (m->isMyMsg) {
            takeReadStateOfOwnMessage(*m);
        }
    }
    editableRows().append(fresh);
    if (messageTableView())
        messageTableView()->reloadData();
    // A batch with nothing new from others, such as the member's own messages, scrolls down even
    // when the member was reading further up.
    if (incoming == 0 || isShouldRunToBottom_)
        scrollToBottomAnimated(true);
    else
        showNewMessageCount(incoming);
}

// Deletes from the database first, then from the rows. The result tells only whether a row was
// removed; the outcome of the database call is ignored. A message with an empty guid is matched to
// no row.
bool IDMT_TableViewController::deleteOneMessage(const std::shared_ptr<ATMessageItem>& message) {
    if (!message)
        return false;
    if (message->categoryType() == 0 && !message->guid.empty())
        (void)ATMessageDBHelper::deleteMessageWithGuid(message->guid);
    bool found = false;
    auto& rows = editableRows();
    const auto at = message->guid.empty() ? std::optional<std::size_t>() : rows.read([&](const ATMessageList& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->categoryType() == 0 && list[i]->guid == message->guid)
                return std::optional<std::size_t>(i);
        return std::optional<std::size_t>();
    });
    if (at) {
        const std::size_t i = *at;
        found = rows.removeAt(i);
        // Two time rows that now meet keep the lower one; the list never ends with a time row.
        auto above = i > 0 ? rows.at(i - 1) : nullptr;
        // After the removal, index i holds the row that followed the deleted one. From time, A,
        // time, B, deleting A leaves two time rows at 0 and 1, and the one at 0 goes.
        auto below = rows.at(i);
        if (above && below && above->categoryType() == 1 && below->categoryType() == 1)
            (void)rows.removeAt(i - 1);
        // Deleting the sole message under a time row leaves that time row last, so it is removed
        // too, down to an empty list if need be.
        while (!rows.empty() && rows.last()->categoryType() == 1)
            (void)rows.removeAt(rows.count() - 1);
    }
    if (messageTableView())
        messageTableView()->reloadData();
    return found;
}

bool IDMT_TableViewController::updateVoiceMessage(const std::shared_ptr<ATMessageItem>& message) {
    if (!message || !messageTableView())
        return false;
    // The lowest row that is the message itself or carries its guid.
    const auto at = messageRows().read([&](const ATMessageList& list) {
        // The test comes before the decrement, so the unsigned index reaches 0 without wrapping,
        // and an empty list is not entered.
        for (std::size_t i = list.size(); i-- > 0;)
            if (list[i] == message || (!message->guid.empty() && list[i]->guid == message->guid))
                return std::optional<std::size_t>(i);
        return std::optional<std::size_t>();
    });
    if (!at)
        return false;
    // The row may hold another object with the same guid. It is swapped for the given one, so the
    // reload draws the new state.
    if (rowAt(*at) != message)
        (void)editableRows().replaceAt(*at, message);
    messageTableView()->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(long(*at), 0)},
                                               UITableViewRowAnimation::none);
    return true;
}

// Turns the message into a tip in place, so the number of rows is unchanged and reloading the
// single row is enough. Nothing happens when the guid has no row.
bool IDMT_TableViewController::revokeMessageWithGuid(const std::string& guid, const std::string& tipText) {
    const std::int64_t index = searchMessageIndexWithGuid(guid);
    auto row = index >= 0 ? rowAt(std::size_t(index)) : nullptr;
    if (!row)
        return false;
    // The row stays a guid-carrying row (a tip), so it keeps its place in the rows' index.
    row->msgType = 120;
    row->content = tipText;
    // Category 2 makes cellForRowAtIndexPath draw the tip cell. It also keeps the row out of read
    // records, selection by tap and deleteOneMessage, which work on category 0.
    row->setCategoryType(2);
    (void)ATMessageDBHelper::updateMessageRevoke(*row);
    const bool last = std::size_t(index) + 1 == messageRows().count();
    if (messageTableView())
        messageTableView()->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(long(index), 0)},
                                                   UITableViewRowAnimation::automatic);
    // The tip can differ in height from the message it replaces, so the end of the table is
    // brought back into view.
    if (last)
        scrollToBottomAnimated(true);
    return true;
}

bool IDMT_TableViewController::isExistMessage(const ATMessageItem& message) const {
    return messageRows().containsGuid(message.guid);
}

std::int64_t IDMT_TableViewController::searchMessageIndexWithGuid(const std::string& guid) const {
    return messageRows().indexOfGuid(guid);
}

// Copies the read state only onto a row that is still unread, so a late, older copy of the message
// cannot turn a read row back to unread. The table is not reloaded here; insertMessageList does
// that afterwards.
void IDMT_TableViewController::takeReadStateOfOwnMessage(const ATMessageItem& message) {
    if (message.guid.empty())
        return;
    messageRows().read([&](const ATMessageList& list) {
        for (const auto& row : list)
            if (row->categoryType() == 0 && row->guid == message.guid && !row->isRead) {
                row->isRead = message.isRead;
                row->readTime = message.readTime;
                return;
            }
    });
}

// Goes by the flag on each row and so returns table order, whereas mSelectedMsgArray gets its
// messages in the order they were tapped.
ATMessageList IDMT_TableViewController::configSelectedMessages() const {
    ATMessageList out;
    for (const auto& m : messageArraySnapshot())
        if (m->categoryType() == 0 && m->isSelectedWhenEditing)
            out.push_back(m);
    return out;
}

// Returns true even when scrolling is not allowed or there is nothing to scroll to, so the result
// does not show that the table moved.
bool IDMT_TableViewController::scrollToBottomAnimated(bool animated) {
    if (!shouldAllowScroll() || !messageTableView() || messageTableView()->numberOfSections() < 1)
        return true;
    // The table's own count is used rather than that of messageRows, since scrolling to a row the
    // table does not know yet raises an exception.
    long rows = messageTableView()->numberOfRowsInSection(0);
    if (rows > 0)
        messageTableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(rows - 1, 0),
                                                   UITableViewScrollPosition::bottom, animated);
    return true;
}

// Passing false stops scrollViewDidScroll from asking for older messages. It also makes
// getMoreMsgDoneWithNeedRemeberContentOffset skip its reload and offset correction. The header is
// removed in both cases, whichever view it is.
void IDMT_TableViewController::configCouldPullDown(bool could) {
    isNoMoreChatMsg_ = !could;
    if (messageTableView() && messageTableView()->tableHeaderView())
        messageTableView()->setTableHeaderView(nullptr);
}

void IDMT_TableViewController::startRecordReadAction() {
    setIsNeedRecordRead(true);
    // Rows already on screen do not pass through cellForRowAtIndexPath again by themselves, so
    // they are marked here.
    readVisibleCells();
}

void IDMT_TableViewController::closeRecordReadAction() {
    setIsNeedRecordRead(false);
}

void IDMT_TableViewController::readVisibleCells() {
    if (chatType() != 1 || !messageTableView())
        return;
    for (auto path : messageTableView()->indexPathsForVisibleRows())
        if (auto m = rowAt(std::size_t(path.row));
            m && m->categoryType() == 0 && !m->isRead && !m->isMyMsg && m->msgType != 5)
            readMessage(m);
}

void IDMT_TableViewController::readMessage(const std::shared_ptr<ATMessageItem>& message) {
    if (chatType() != 1 || !message || message->isMyMsg || message->isRead)
        return;
    // Set before the callback, so further calls for the same message stop at the check above and
    // it is recorded once.
    message->isRead = true;
    if (auto record = context().recordRead)
        record(message);
}

// Gathers requests into one reload. Calls at 0, 1 and 2 s lead to a single reload at 3 s, and a
// call after that starts a new wait.
void IDMT_TableViewController::reloadMyTabel() {
    if (isReloadMyTabel_)
        return;
    isReloadMyTabel_ = true;
    auto weak = weakSelf(this);
    RunLoop::main().performAfter(weak, 3.0, [weak] {
        if (auto self = weak.lock())
            self->reloadTableForFreshHead();
    });
}

void IDMT_TableViewController::reloadTableForFreshHead() {
    if (messageTableView())
        messageTableView()->reloadData();
    // Cleared after the reload, so a request made while the table reloads starts no further timer.
    isReloadMyTabel_ = false;
}

void IDMT_TableViewController::freshMoreMessage() {
    if (auto d = mt_ScrollVCViewDelegate())
        d->freshMoreMessages();
}

// Ends a load of older messages and keeps the rows the member was looking at in place, although
// new rows were put above them. With scrollToLast the table goes to the last row instead.
void IDMT_TableViewController::getMoreMsgDoneWithNeedRemeberContentOffset(bool scrollToLast) {
    // Runs before the measuring below, so the loading header is no longer part of the content
    // height.
    hideFreshView();
    isNeedFreshNow_ = false;
    if (!isNoMoreChatMsg_ && messageTableView()) {
        messageTableView()->reloadData();
        // reloadData alone leaves the layout for later; contentSize is read right after this, so
        // the layout is forced now.
        messageTableView()->layoutIfNeeded();
        double h = messageTableView()->contentSize().height;
        if (h > lastContentSize_.height) {
            // The offset moves by the growth in height less 36. With an old height of 2000, a new
            // one of 3236 and an offset of 100, the new offset is 3236 - 2000 - 36 + 100 = 1300.
            lastContentOffset_ =
                CGPointMake(lastContentOffset_.x, h - lastContentSize_.height - 36 + lastContentOffset_.y);
            messageTableView()->setContentOffset(lastContentOffset_, false);
        }
    }
    if (scrollToLast && messageTableView() && messageTableView()->numberOfRowsInSection(0) > 0)
        messageTableView()->scrollToRowAtIndexPath(
            NSIndexPath::indexPathForRow(messageTableView()->numberOfRowsInSection(0) - 1, 0),
            UITableViewScrollPosition::bottom, false);
}

void IDMT_TableViewController::hideFreshView() {
    // The header is removed only if it is the loading view, so a no-message label shown there
    // stays.
    if (messageTableView() && messageTableView()->tableHeaderView() == freshView())
        messageTableView()->setTableHeaderView(nullptr);
    freshActiveView()->stopAnimating();
    // While this is set, scrolling starts no further load, so each load has to end here before the
    // next can begin.
    isLoading_ = false;
    isMeetFreshRequire_ = false;
}

void IDMT_TableViewController::showNoMsgLabel() {
    if (messageTableView())
        messageTableView()->setTableHeaderView(noMessageLabel());
}

void IDMT_TableViewController::hideNoMsgLabel() {
    // The same header place is shared with the loading view, which must not be removed by mistake.
    if (messageTableView() && messageTableView()->tableHeaderView() == noMessageLabel())
        messageTableView()->setTableHeaderView(nullptr);
}

// Unlike scrollToBottomAnimated, this does not ask shouldAllowScroll, as the member tapped the
// button. The badge is not reset here; scrollViewDidScroll does that once the end is near.
void IDMT_TableViewController::didClickRunToBottomBtn() {
    if (messageTableView() && messageTableView()->numberOfSections() > 0 &&
        messageTableView()->numberOfRowsInSection(0) > 0)
        messageTableView()->scrollToRowAtIndexPath(
            NSIndexPath::indexPathForRow(messageTableView()->numberOfRowsInSection(0) - 1, 0),
            UITableViewScrollPosition::bottom, true);
}

long IDMT_TableViewController::numberOfRowsInSection(UITableView& table, long) {
    if (&table != messageTableView().get())
        return long(chatlistArray().size());
    return long(messageRows().count());
}

std::optional<double> IDMT_TableViewController::heightForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    if (&table != messageTableView().get())
        return 77.0;
    auto m = rowAt(std::size_t(path.row));
    // A missing row gets almost no height, which matches the empty cell cellForRowAtIndexPath
    // returns for it.
    return m ? IDTableViewCellUtility::heightForRowWithMessage(*m, chatType(), context().rows) : 0.01;
}

std::shared_ptr<UITableViewCell> IDMT_TableViewController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    if (&table != messageTableView().get())
        return chatlistCellForRow(table, path);
    auto m = rowAt(std::size_t(path.row));
    if (&table != messageTableView().get() || !m)
        return std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "empty");
    // Time rows (1) and tips (2) return early, so the read record, gesture and voice steps below
    // apply to ordinary messages only.
    if (m->categoryType() == 1 || m->categoryType() == 2) {
        const std::string& id = m->categoryType() == 1 ? kTimeCell : kTipCell;
        // The cast gives null both when no cell is queued and when the queued one has another
        // type; either way a new cell is made under the same identifier.
        auto cell = std::dynamic_pointer_cast<IDOtherBaseMessageCell>(table.dequeueReusableCellWithIdentifier(id));
        if (!cell) {
            if (m->categoryType() == 1)
                cell = std::make_shared<IDOtherMessageOfTimeCell>(UITableViewCellStyle::defaultStyle, id);
            else
                cell = std::make_shared<IDOtherMessageOfRedPacketCell>(UITableViewCellStyle::defaultStyle, id);
        }
        cell->configOtherMessage(m, chatType(), isEditingState(), isChatBackgroundSkinEnable());
        return cell;
    }
    // Building a cell counts as reading it, but only while recording is on. Type 5 is skipped here
    // and in readVisibleCells; readMessage itself does not check for it.
    if (chatType() == 1 && isNeedRecordRead() && !m->isMyMsg && !m->isRead && m->msgType != 5)
        readMessage(m);
    auto cell = IDTableViewCellUtility::dequeueReusableIDMessageCellWithMessage(m, path, table);
    cell->setContext(rowContext());
    cell->configChateMessageCell(m, path, chatType(), isEditingState());
    cell->gestureDelegate = IDMessageCellGestureManager::sharedManager();
    if (auto voice = std::dynamic_pointer_cast<IDMessageOfVoiceCell>(cell)) {
        if (!m->audioLoaded())
            if (auto load = context().loadVoice)
                load(m);
        std::string playing = ATAudioPlayer::audioPlayerCurrentID().value_or("");
        // Cells are reused, so one that showed the playing message may now show another. While
        // something plays, both cases are therefore set explicitly, and a message without a guid
        // counts as not playing.
        if (!playing.empty()) {
            if (!m->guid.empty() && playing == m->guid)
                voice->startPlayAudio();
            else
                voice->stopPlayAudio();
        }
    }
    return cell;
}

void IDMT_TableViewController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    if (&table != messageTableView().get()) {
        if (auto d = mt_TableViewControllerDelegate_.lock())
            d->didSelectChatlist(path);
        return;
    }
    // Any tap on a message row closes the input, also outside editing.
    resetInputView();
    auto m = rowAt(std::size_t(path.row));
    if (!m || !isEditingState() || m->categoryType() != 0 || !m->isEnableSelected())
        return;
    // The flag on the message and the list of selected messages must change together: the flag
    // drives the cell and configSelectedMessages, the list drives the edit buttons.
    m->isSelectedWhenEditing = !m->isSelectedWhenEditing;
    // This iterator is later passed to erase on editableSelectedMessages, so both accessors must
    // refer to the same vector, unchanged in between.
    auto it = std::find(mSelectedMsgArray().begin(), mSelectedMsgArray().end(), m);
    if (m->isSelectedWhenEditing && it == mSelectedMsgArray().end())
        editableSelectedMessages().push_back(m);
    else if (!m->isSelectedWhenEditing && it != mSelectedMsgArray().end())
        editableSelectedMessages().erase(it);
    configEditBtnsState(mSelectedMsgArray().empty());
    // cellForRowAtIndexPath on the table gives a cell only for a visible row. If there is none,
    // the row is reloaded instead.
    if (auto cell = std::dynamic_pointer_cast<IDBaseMessageCell>(table.cellForRowAtIndexPath(path)))
        cell->configEditSelectViewState(m->isSelectedWhenEditing);
    else
        table.reloadRowsAtIndexPaths({path}, UITableViewRowAnimation::none);
}

void IDMT_TableViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    // Comes before the table check, so scrolling the chat list also hides an open menu.
    if (ATMenuCtlView::isMenuCtlShown())
        NSNotificationCenter::defaultCenter().postNotificationName(ATMenuCtlViewShouldHideWhenScrollViewDidScrollNoti);
    if (&scrollView != messageTableView().get())
        return;
    scheduleUnReadTopAudioCell();
    const double y = scrollView.contentOffset().y;
    // Loads older messages ahead of time, before the top is reached. A drag that starts at 700 and
    // gets to 450 triggers it, while one from 300 down to 400 does not, because start_y_ is then
    // smaller. Until the first drag isFirstLoadData_ can hold this back, so scrolling done by code
    // does not load.
    if (y > 0 && y < 500 && !isNoMoreChatMsg_ && !isFirstLoadData_) {
        // Saved again on each such scroll step, even during a load, so the later offset correction
        // starts from the latest position.
        lastContentSize_ = scrollView.contentSize();
        lastContentOffset_ = scrollView.contentOffset();
        if (start_y_ > y) {
            isNeedFreshNow_ = true;
            if (!isLoading_) {
                isLoading_ = true;
                freshMoreMessage();
            }
        }
    } else if (!isNoMoreChatMsg_ && y <= -1 && !isMeetFreshRequire_) {
        // Saved before the loading header is set, so its height does not enter the remembered
        // size.
        lastContentSize_ = scrollView.contentSize();
        lastContentOffset_ = scrollView.contentOffset();
        isMeetFreshRequire_ = true;
        messageTableView()->setTableHeaderView(freshView());
        freshActiveView()->startAnimating();
        // Pulling past the top only notes the request; scrollViewDidEndDecelerating starts the
        // load once the table has come to rest.
        isNeedFreshNow_ = true;
    }
    // With a content height of 3000, a frame of 600 and y at 2200 the distance is 200, which
    // counts as bottom; at 2100 it is 300 and does not. Content shorter than the frame can give a
    // negative distance, which counts as bottom too.
    double distance = scrollView.contentSize().height - scrollView.frame().size.height - y;
    if (distance < kBottomZone) {
        if (!noRunToBottomMessageButton()->isHidden()) {
            noRunToBottomMessageButton()->setHidden(true);
            noRunBottomMessageNumber_ = 0;
        }
        isShouldRunToBottom_ = true;
    } else {
        isShouldRunToBottom_ = false;
    }
    scrollToFirstResponderIfPulledUp(scrollView);
}

void IDMT_TableViewController::scrollViewWillBeginDragging(UIScrollView& scrollView) {
    if (&scrollView == messageTableView().get()) {
        setIsUserDidDragged(true);
        isFirstLoadData_ = false;
        // Reference for the rest of the drag: scrollViewDidScroll compares against it to detect
        // upward movement, and scrollViewDidEndDragging to see which way the release went.
        start_y_ = scrollView.contentOffset().y;
        isUserScrolling_ = true;
        isShouldScrollToFirstResponder_ = false;
        isUserDragging_ = true;
    }
    resetInputView();
}

void IDMT_TableViewController::scrollViewWillEndDragging(UIScrollView&, CGPoint, CGPoint*) {
    isUserDragging_ = false;
}

void IDMT_TableViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) {
    if (&scrollView != messageTableView().get())
        return;
    isUserScrolling_ = false;
    isFirstLoadData_ = false;
    // A larger offset than at the start means the content was pulled up. Without momentum the call
    // below clears this again at once, so it lasts only while the table coasts.
    isShouldScrollToFirstResponder_ = scrollView.contentOffset().y > start_y_;
    // A release without momentum ends the scroll here.
    if (!decelerate)
        scrollViewDidEndDecelerating(scrollView);
}

void IDMT_TableViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    if (&scrollView != messageTableView().get())
        return;
    isFirstLoadData_ = false;
    isUserDragging_ = false;
    isShouldScrollToFirstResponder_ = false;
    isMeetScrollToFirstResponderState_ = false;
    // Picks up the request left by a pull past the top. A load already started during scrolling
    // has set isLoading_, so it is not asked for twice.
    if (isNeedFreshNow_ && !isLoading_) {
        // Set before the call, so that a load which finishes inside it can still clear the flag
        // through hideFreshView.
        isLoading_ = true;
        freshMoreMessage();
    }
}
