// IDMT_TableViewController: the third level of the conversation controller: data source and delegate of the
// message table (messages, time rows, tip rows) and of the side list, and the only place that changes rows: time
// rows of a loaded page, one appended message, a synced batch, deletion, revoke, replacement, multi-select, read
// marking of visible rows, scrolling to the bottom and the paging triggers of the table's scrolling.
//
// Main thread only. Rows change only through the rows' own operations; a background scan takes a snapshot.
#pragma once

#include "MainMudule/MessageModule/Chatting/IDATRemindView.h"
#include "MainMudule/MessageModule/Chatting/IDMT_InputBarController.h"

class IDMT_TableViewController;
class IDMessageCellGestureManagerDelegate;

// Set by the concrete controller.
class IDMT_TableViewControllerDelegte {
public:
    virtual ~IDMT_TableViewControllerDelegte() = default;
    virtual bool didSelectChatlist(NSIndexPath) { return false; }
};

class IDMT_TableViewController : public IDMT_InputBarController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public IDMT_InputBarControllerDelegate {
public:
    IDMT_TableViewController();
    ~IDMT_TableViewController() override;
    const char* className() const override { return "IDMT_TableViewController"; }

    // State read outside the class.
    std::int64_t mCurrenMsgNum() const { return mCurrenMsgNum_; }
    bool localNotExistMsg() const { return localNotExistMsg_; }
    const std::optional<NSIndexPath>& menuControllerSelectedIndexPath() const {
        return menuControllerSelectedIndexPath_;
    }
    bool isShouldRunToBottom() const { return isShouldRunToBottom_; }
    std::int64_t noRunBottomMessageNumber() const { return noRunBottomMessageNumber_; }
    bool isNoMoreChatMsg() const { return isNoMoreChatMsg_; }
    bool isLoading() const { return isLoading_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // A time row for a message time (never stored).
    static std::shared_ptr<ATMessageItem> factoryDateMessageWithDate(std::int64_t msgTime);
    // Rows in display order (oldest first) with time rows, from messages newest first.
    static ATMessageList insertDateMessage(const ATMessageList& newestFirst);
    // Rows with time rows from messages already oldest first (the first always gets one).
    static ATMessageList rowsWithTimeRows(const ATMessageList& oldestFirst);

    bool insertOneDataMessage(const std::shared_ptr<ATMessageItem>& message, bool isSend) override;
    void insertRowsAtIndexPathsAndWaitForAnimationDone(const std::vector<NSIndexPath>& paths, const std::string& isSend,
                                                       std::int64_t beforeCount, bool animated);
    void insertMessageList(const ATMessageList& messages);
    bool deleteOneMessage(const std::shared_ptr<ATMessageItem>& message) override;
    bool updateVoiceMessage(const std::shared_ptr<ATMessageItem>& message);
    // Turns the row of the message with this guid into the revoke tip; false when the guid is not shown.
    bool revokeMessageWithGuid(const std::string& guid, const std::string& tipText = "你撤回了一条消息");
    bool isExistMessage(const ATMessageItem& message) const;
    std::int64_t searchMessageIndexWithGuid(const std::string& guid) const;
    ATMessageList configSelectedMessages() const;
    bool scrollToBottomAnimated(bool animated) override;
    bool shouldAllowScroll() const { return !isUserScrolling_; }
    void configCouldPullDown(bool could);
    void startRecordReadAction();
    void closeRecordReadAction();
    void readVisibleCells();
    void readMessage(const std::shared_ptr<ATMessageItem>& message);
    void reloadMyTabel();
    void reloadTableForFreshHead();
    bool scrollToMessageWithMsgid(std::int64_t) override { return true; }
    void createATOrNewMessageReminderView() {}

    // Paging and notices of the table's scrolling.
    void freshMoreMessage();
    void getMoreMsgDoneWithNeedRemeberContentOffset(bool scrollToLast);
    void hideFreshView();
    void showNoMsgLabel();
    void hideNoMsgLabel();
    void didClickRunToBottomBtn() override;

    // Table data source and delegate.
    long numberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint* target) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    // Side list: its rows (IDRecentContactCell) and, while a chat is open, the open chat as its 77 pt header.
    std::optional<double> heightForHeaderInSection(UITableView& table, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> chatlistCellForRow(UITableView& table, NSIndexPath path);
    // Pull up to type: a drag more than 60 pt past the bottom (after passing 10 to 50 pt) opens the keyboard.
    void scrollToFirstResponderIfPulledUp(UIScrollView& scrollView);

    // The router's view of this screen (the gesture manager's delegate).
    std::shared_ptr<IDMessageCellGestureManagerDelegate> cellGestureBridge();
    // Before the router opens a page for a row: the keyboard closes when the text box has it.
    void cellGestureResetInputStatus();

    // Jump banners (none is made in this app): the new-message banner and the mention and reply banners.
    const std::shared_ptr<IDATRemindView>& messageRemindView() const { return messageRemindView_; }
    const std::vector<std::shared_ptr<IDATRemindView>>& atRemindViewArray() const { return atRemindViewArray_; }
    // Takes every banner off the screen and forgets them.
    void removeRemindViews();

    // The to-text hint on the topmost wholly visible unread received voice (none while a voice plays or converts);
    // scrolling runs it again 0.15 s after the last scroll. Scrolling also hides a shown long-press menu.
    void calcuteCurrentUnReadTopAudioCell();
    void scheduleUnReadTopAudioCell();

protected:
    // State the higher levels read and change.
    void setMCurrenMsgNum(std::int64_t value) { mCurrenMsgNum_ = value; }
    void setLocalNotExistMsg(bool value) { localNotExistMsg_ = value; }
    void setMenuControllerSelectedIndexPath(std::optional<NSIndexPath> value) {
        menuControllerSelectedIndexPath_ = std::move(value);
    }
    void setIsFirstLoadData(bool value) { isFirstLoadData_ = value; }
    void setIsShouldRunToBottom(bool value) { isShouldRunToBottom_ = value; }
    void setNoRunBottomMessageNumber(std::int64_t value) { noRunBottomMessageNumber_ = value; }

    // The upper level's hook, set by the level that implements it to the object itself.
    void setMt_TableViewControllerDelegate(std::weak_ptr<IDMT_TableViewControllerDelegte> value) {
        mt_TableViewControllerDelegate_ = std::move(value);
    }

    void configTables() override;
    // Cell actions the concrete controller answers (the bridge forwards).
    friend class IDMT_CellGestureBridge;
    virtual bool cellLongPress(class IDBaseMessageCell&, CGRect) { return false; }
    virtual bool cellResend(const std::shared_ptr<ATMessageItem>&) { return false; }
    virtual bool cellCancel(const std::shared_ptr<ATMessageItem>&) { return false; }
    virtual bool cellPlayVoice(class IDMessageOfVoiceCell&) { return false; }
    // Speech-to-text buttons of a voice row (the "转文字" and retry buttons).
    virtual bool cellTranslateVoice(const std::shared_ptr<ATMessageItem>&) { return false; }
    virtual bool cellRetryTranslate(const std::shared_ptr<ATMessageItem>&) { return false; }
    std::shared_ptr<ATMessageItem> rowAt(std::size_t index) const;

private:
    // Tests put the screen into states its own operations reach only through long sequences.
    friend class IDConversationTestAccess;
    // State of this level.
    std::int64_t mCurrenMsgNum_ = 0;
    bool localNotExistMsg_ = false;
    std::optional<NSIndexPath> menuControllerSelectedIndexPath_;
    bool isReloadMyTabel_ = false;
    bool isShouldScrollToFirstResponder_ = false;
    bool isUserDragging_ = false;
    bool isMeetScrollToFirstResponderState_ = false;
    bool isFirstLoadData_ = true;
    bool isShouldRunToBottom_ = true;
    std::int64_t noRunBottomMessageNumber_ = 0;
    bool isNoMoreChatMsg_ = false;
    bool isLoading_ = false;
    bool isNeedFreshNow_ = false;
    bool isMeetFreshRequire_ = false;
    bool isUserScrolling_ = false;
    double start_y_ = 0;
    CGSize lastContentSize_{};
    CGPoint lastContentOffset_{};
    std::uint64_t unReadTopAudioCellGeneration_ = 0;
    void showNewMessageCount(std::int64_t added);
    // A synced copy of an own message that is shown: its row takes the read state (once it is read).
    void takeReadStateOfOwnMessage(const ATMessageItem& message);
    std::shared_ptr<IDMessageCellGestureManagerDelegate> bridge_;
    std::shared_ptr<IDATRemindView> messageRemindView_;
    std::vector<std::shared_ptr<IDATRemindView>> atRemindViewArray_;
    std::weak_ptr<IDMT_TableViewControllerDelegte> mt_TableViewControllerDelegate_;
};
