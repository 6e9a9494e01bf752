// Opening a chat, its history, live updates, send progress, draft and the cell actions of the conversation.
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"

#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellGestureManager.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfVoiceCell.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiDataManager.h"
#include "MainMudule/MessageModule/Voice/ATAudioItem.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayer.h"
#include "MainMudule/MessageModule/Voice/ATVoiceRecorderView.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Clock.h"
#include "foundation/Dispatch.h"
#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIApplicationNotifications.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIMenuController.h"

#include <algorithm>
#include <set>

namespace {
constexpr std::int64_t kRevokeSeconds = 300;

// Input kept as a draft: not empty, and neither only blanks (spaces, tabs) nor only line breaks at its ends.
bool isDraftText(const std::string& text) {
    // Each set is tested alone: " \t" and "\n\n" are no drafts, "  hi" is one, and so is " \n",
    // because neither set covers it whole.
    auto trimmedEmpty = [&](const char* set) { return text.find_first_not_of(set) == std::string::npos; };
    return !text.empty() && !trimmedEmpty(" \t") && !trimmedEmpty("\r\n");
}
// The drafts' writes, one after another in the order they were asked for: two saves of one chat's row never land
// the wrong way round.
const dispatch_queue_t& draftQueue() {
    // Created at first use and never freed, so a save asked for late in the process still finds
    // its queue.
    static const auto* queue = new dispatch_queue_t(dispatch_queue_create("IDMT_BaseChatController.draft"));
    return *queue;
}
} // namespace

IDMT_BaseChatController::IDMT_BaseChatController() = default;

std::shared_ptr<IDMT_BaseChatController>
IDMT_BaseChatController::create(std::shared_ptr<const IDConversationContext> context) {
    auto c = std::make_shared<IDMT_BaseChatController>();
    c->setContext(std::move(context));
    c->isFirstLoad_ = true;
    return c;
}

IDMT_BaseChatController::~IDMT_BaseChatController() {
    if (IDSendMessageManager::shared().sendCommonMessageDelegate() == nullptr)
        IDSendMessageManager::shared().setSendCommonMessageDelegate(nullptr);
    // Empty when viewDidDisappear or removeOldData has already removed the observers.
    for (auto t : observers_)
        NSNotificationCenter::defaultCenter().removeObserver(t);
    RunLoop::main().cancelPerforms(this);
}

// Works in two ways. Before the view has loaded it only stores the contact and type, and
// viewDidLoad does the rest. On a loaded controller it closes the old chat and opens the new one
// in place.
void IDMT_BaseChatController::configCurrentChatViewController(const std::shared_ptr<ATContactItem>& contact,
                                                              std::int64_t type) {
    if (isFirstLoad_) {
        setIsShowVoiceDefalut(false);
        setChatUser(contact);
        setChatType(type);
        return;
    }
    // Must run while chatUser() is still the old contact, since it saves that chat's draft and
    // marks its messages read. It also comes before removeOldData, which resets the input the
    // draft is read from.
    removeOldState();
    removeOldData();
    IDEmojiDataManager::sharedEmojiManager().updateRecentEmoji();
    setChatUser(contact);
    setChatType(type);
    configData();
    readMessageWithUid(false);
}

void IDMT_BaseChatController::viewDidLoad() {
    IDMT_TableViewController::viewDidLoad();
    // From here on configCurrentChatViewController takes the re-target path.
    isFirstLoad_ = false;
    isShouldShowATSliderView_ = true;
    // Passed as weak references, so the controller does not keep itself alive through its own
    // delegates.
    setMt_InputBarControllerDelegate(weakSelf(this));
    setMt_TableViewControllerDelegate(weakSelf(this));
    setMt_ScrollVCViewDelegate(weakSelf(this));
    configData();
    readMessageWithUid(false);
    loadEmojiGroups();
    configMenuCtlItems();
}

void IDMT_BaseChatController::configMenuCtlItems() {
    // The input bar performs both, reached from the text box through the responder chain.
    UIMenuController::sharedMenuController().menuItems = {
        UIMenuItem("换行", std::string("operationLineFeed:")),
        UIMenuItem("全屏输入", std::string("operationFullScreenItem:"))};
}

bool IDMT_BaseChatController::chatCtlShouldReconfigMenuItems() {
    configMenuCtlItems();
    return true;
}

void IDMT_BaseChatController::cancelRecordingVoice() {
    if (auto recorder = voiceRecordViewIfMade())
        recorder->cancelRecordVoice();
}

void IDMT_BaseChatController::didReceivedConfigUpdateNoti() {
    auto& emoji = IDEmojiDataManager::sharedEmojiManager();
    // The shared data source is rebuilt even when this screen has no menu yet; only the hand-over
    // needs the view.
    emoji.configMoreMenuViewDataSource(chatType(), false);
    if (moreMenuView())
        moreMenuView()->setDataSource(emoji.moreMenuDataSource());
}

void IDMT_BaseChatController::loadEmojiGroups() {
    auto weak = weakSelf(this);
    IDEmojiDataManager::sharedEmojiManager().emojiGroupDataByUserID(
        std::to_string(ATCurrentAccountSource::currentUid()), chatType(), [weak](const IDEmojiGroupList& groups) {
            // Groups that arrive after the controller is gone are dropped.
            if (auto self = weak.lock())
                self->emojiMenuView()->setEmojiGroupData(groups);
        });
}

void IDMT_BaseChatController::viewWillAppear(bool animated) {
    IDMT_TableViewController::viewWillAppear(animated);
}

void IDMT_BaseChatController::viewDidAppear(bool animated) {
    IDMT_TableViewController::viewDidAppear(animated);
    // The reminder view is made at the first appearance only. viewDidDisappear raises the flag
    // again once the controller has left the stack.
    if (isShouldShowATSliderView_) {
        isShouldShowATSliderView_ = false;
        createATOrNewMessageReminderView();
    }
    startRecordReadAction();
    // A title change that came while disappearing: the name is put back on every later appearance.
    if (isNavigationControllerBarsChanged_ && chatType() == 1 && chatUser())
        configWorkRedPointNav(chatUser()->nickname());
    // The gesture manager is shared by the process, so another conversation may have become its
    // delegate in the meantime. Delegate and chat user are taken back together, as they must
    // describe the same chat.
    auto manager = IDMessageCellGestureManager::sharedManager();
    if (manager->delegate.lock() != cellGestureBridge()) {
        manager->delegate = cellGestureBridge();
        manager->chatUser = chatUser();
    }
}

// Whether the controller is still in its navigation stack (false while it is being popped).
static bool stillInStack(UIViewController& controller) {
    auto* nav = controller.navigationController();
    if (!nav)
        return false;
    for (const auto& c : nav->viewControllers())
        if (c.get() == &controller)
            return true;
    return false;
}

void IDMT_BaseChatController::viewWillDisappear(bool animated) {
    IDMT_TableViewController::viewWillDisappear(animated);
    // A page pushed on top leaves this controller in the stack, and no draft is written then. Only
    // leaving the chat saves it; the input itself is not cleared.
    if (!stillInStack(*this))
        saveDraftMessage(false, true);
}

void IDMT_BaseChatController::viewDidDisappear(bool animated) {
    IDMT_TableViewController::viewDidDisappear(animated);
    closeRecordReadAction();
    readMessageWithUid(false);
    // The teardown is for a controller that has left the stack. One merely covered by another page
    // keeps its observers and goes on receiving messages.
    if (!stillInStack(*this)) {
        for (auto t : observers_)
            NSNotificationCenter::defaultCenter().removeObserver(t);
        // Emptied so that the destructor does not remove the same tokens again.
        observers_.clear();
        removeForeBackgroundChangeNoti();
        RunLoop::main().cancelPerforms(this);
        cancelUnreadCountRefresh();
        ATAudioPlayer::stopAudio();
        dropVoiceTranslateManager();
        isShouldShowATSliderView_ = true;
        readChatUserAllMessage();
    }
}

void IDMT_BaseChatController::back() {
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// Fills the screen for the current contact. It runs at first load and again for each re-target, so
// every step has to replace what the previous chat left behind. The contact and type must be set
// before it is called.
void IDMT_BaseChatController::configData() {
    IDSendMessageManager::shared().setSendCommonMessageDelegate(strongSelf(this));
    configNavigationItem();
    configChatBackgroundSkin();
    initMessageData();
    initChatlistData();
    restoreDraft();
    auto manager = IDMessageCellGestureManager::sharedManager();
    manager->delegate = cellGestureBridge();
    manager->chatUser = chatUser();
    registerNotificationCenter();
    if (chatType() == 1)
        startRecordReadAction();
    // A reply begun in the previous chat does not carry over to this one.
    if (isReplyMessageState())
        didTextViewRemoveReplyMessageState();
    refreshInputMenuViewStatus();
}

// Loads the newest page and starts the paging count afresh. Unsent messages are counted first:
// with 2 of them the page is read at offset 2, and a page of 20 brings the count to 22, the offset
// from which freshMoreMessages goes on. Time rows are not counted, because the offset refers to
// stored messages.
void IDMT_BaseChatController::initMessageData() {
    setIsFirstLoadData(true);
    setIsShouldRunToBottom(true);
    // Server pages merged for the previous chat say nothing about this one.
    isPersonMessageFreshed_ = false;
    setNoRunBottomMessageNumber(0);
    setMCurrenMsgNum(0);
    setLocalNotExistMsg(false);
    const std::int64_t chatId = currentUserID();
    auto unsent = ATMessageDBHelper::selectUnSuccessMessageListWithChatId(chatId);
    setMCurrenMsgNum(std::int64_t(unsent.size()));
    auto page = ATMessageDBHelper::selectMessageListWithChatId(chatId, mCurrenMsgNum());
    // Unsent messages lead the newest-first list, ahead of the stored page.
    ATMessageList newestFirst(unsent.begin(), unsent.end());
    newestFirst.insert(newestFirst.end(), page.begin(), page.end());
    auto rows = insertDateMessage(newestFirst);
    editableRows().replaceAll(std::move(rows));
    setMCurrenMsgNum(mCurrenMsgNum() + std::int64_t(page.size()));
    if (messageTableView()) {
        messageTableView()->reloadData();
        // Laid out before scrolling, so that the bottom is worked out from the new rows and not
        // from the old chat's.
        messageTableView()->layoutIfNeeded();
        scrollToBottomAnimated(false);
    }
    // The first page stays "first" until the member drags the table: no older page is loaded before that.
}

// Reads the next older page on a worker and merges it on the main thread. The chat, offset and
// type are captured at the start, and the merge compares them with the state it finds, since the
// member may have changed chats while the page was read. The return value only says that loading
// has started.
bool IDMT_BaseChatController::freshMoreMessages() {
    const std::int64_t chatId = currentUserID();
    const std::int64_t offset = mCurrenMsgNum();
    const bool noLocal = localNotExistMsg();
    const std::int64_t type = chatType();
    auto weak = weakSelf(this);
    dispatch_async(dispatch_get_global_queue(0), [weak, chatId, offset, noLocal, type] {
        // An earlier pull found the local table exhausted, so the database is not asked again.
        if (noLocal) {
            if (type != 2)
                dispatch_async(dispatch_get_main_queue(), [weak] {
                    if (auto self = weak.lock())
                        self->freshMorePersonalMessage();
                });
            return;
        }
        auto page = ATMessageDBHelper::selectMessageListWithChatId(chatId, offset);
        auto rows = insertDateMessage(ATMessageList(page.begin(), page.end()));
        dispatch_async(dispatch_get_main_queue(),
                       [weak, chatId, offset, type, page = std::move(page), rows = std::move(rows)] {
                           auto self = weak.lock();
                           if (!self)
                               return;
                           if (page.empty()) {
                               if (self->currentUserID() == chatId) {
                                   // Remembered so that the next pull goes straight to the server.
                                   // For types other than 2 the server is asked at once, within
                                   // this same pull.
                                   self->setLocalNotExistMsg(true);
                                   if (type != 2) {
                                       self->freshMorePersonalMessage();
                                       return;
                                   }
                               }
                               self->getMoreMsgDoneWithNeedRemeberContentOffset(false);
                               return;
                           }
                           // Only the chat the page was read for, at the offset it was read from.
                           if (self->currentUserID() == chatId && self->mCurrenMsgNum() == offset) {
                               (void)self->editableRows().prepend(rows);
                               // Grows by the stored messages, not by the rows: a page of 20 with
                               // 3 time rows adds 23 rows but moves the offset by 20. Two pulls
                               // started at offset 20 cannot both be merged, because the first
                               // moves it to 40 and the second then fails the check above.
                               self->setMCurrenMsgNum(self->mCurrenMsgNum() + std::int64_t(page.size()));
                           }
                           self->getMoreMsgDoneWithNeedRemeberContentOffset(false);
                       });
    });
    return true;
}

// Asks the server for messages older than the oldest id shown and puts the answer above the rows.
// Without a history service it only hides the loading view.
void IDMT_BaseChatController::freshMorePersonalMessage() {
    const bool fromTopRow = isPersonMessageFreshed_;
    // Until a server page has been merged, the smallest positive id counts: ids 0, 105 and 98 give
    // 98, since 0 belongs to a message without a server id. After a merge the topmost row that is
    // not a time row decides. With no suitable row the result is 0.
    const std::int64_t oldest = messageRows().read([fromTopRow](const ATMessageList& rows) {
        std::int64_t oldest = 0;
        for (const auto& row : rows) {
            if (row->categoryType() == 1)
                continue;
            if (fromTopRow)
                return row->msgid;
            if (row->msgid > 0 && (oldest == 0 || row->msgid < oldest))
                oldest = row->msgid;
        }
        return oldest;
    });
    const std::int64_t chatId = currentUserID();
    auto weak = weakSelf(this);
    const auto& services = context();
    if (!services.requestHistory) {
        hideFreshView();
        return;
    }
    services.requestHistory(chatId, oldest, [weak, chatId](bool ok, const std::optional<nlohmann::json>& data) {
        auto self = weak.lock();
        if (!self)
            return;
        if (!ok) {
            self->hideFreshView();
            return;
        }
        ATMessageList messages;
        if (data && data->is_array()) {
            // Each record is copied, because its content may be rewritten below.
            for (auto record : *data) {
                if (!record.is_object())
                    continue;
                if (auto c = record.find("content"); c != record.end() && c->is_string()) {
                    // The content can be JSON wrapped in a string. Parsing is asked not to throw:
                    // text that is not JSON comes back as discarded, and the original string is
                    // kept.
                    auto parsed = nlohmann::json::parse(c->get<std::string>(), nullptr, false);
                    if (!parsed.is_discarded())
                        *c = parsed;
                }
                if (auto m = ATMessageItem::parserOnlineMessage(record))
                    messages.push_back(m);
            }
        }
        if (messages.empty()) {
            self->configCouldPullDown(false);
            self->getMoreMsgDoneWithNeedRemeberContentOffset(false);
            self->showNoMsgLabel();
            return;
        }
        self->isPersonMessageFreshed_ = true;
        // The answer is dropped whole when the screen has moved to another chat, or when even one
        // message belongs to a different chat.
        const bool otherChat =
            self->currentUserID() != chatId ||
            std::any_of(messages.begin(), messages.end(), [&](const auto& m) { return m->chatId != chatId; });
        if (otherChat) {
            self->getMoreMsgDoneWithNeedRemeberContentOffset(false);
            return;
        }
        // Server pages come oldest first; a repeated or already shown message is left out, and the page is put in
        // time order so that a page out of order cannot misplace a row.
        ATMessageList fresh;
        std::set<std::string> seen;
        for (const auto& m : messages) {
            // Two tests: one against the rows on screen, one against the page itself. Messages
            // without a guid skip the second, as they would all count as repeats of the first
            // empty one.
            if (self->isExistMessage(*m) || (!m->guid.empty() && !seen.insert(m->guid).second))
                continue;
            fresh.push_back(m);
        }
        // Equal times fall back to the server id: (time 100, id 7), (100, 5), (90, 9) come out as
        // 9, 5, 7.
        std::stable_sort(fresh.begin(), fresh.end(), [](const auto& a, const auto& b) {
            return a->msgTime != b->msgTime ? a->msgTime < b->msgTime : a->msgid < b->msgid;
        });
        auto rows = rowsWithTimeRows(fresh);
        // prepend answers the count from before, so 0 means that the list was empty and there was
        // no reading position to keep.
        const bool wasEmpty = self->editableRows().prepend(rows) == 0;
        self->getMoreMsgDoneWithNeedRemeberContentOffset(wasEmpty);
    });
}

// Marks the current chat read and then announces it. With true everything happens before the call
// returns, and the id passed is 0; with false the marking goes to a worker and the call returns at
// once.
void IDMT_BaseChatController::readMessageWithUid(bool isMainThread) {
    if (isMainThread) {
        reqForReadChatUserAllMessage(0);
        return;
    }
    // The rows are the main thread's (the send line updates their ids there): the newest id is read here, and
    // only the marking goes to the worker.
    const auto rows = messageArraySnapshot();
    // Looks at no more than the 15 lowest rows, time rows included in that number. Taking the
    // largest id steps over unsent rows: 0, 0, 120, 118 from the bottom up give 120. When none has
    // a server id, 0 is passed on.
    std::int64_t largest = 0;
    std::size_t looked = 0;
    for (auto it = rows.rbegin(); it != rows.rend() && looked < 15; ++it, ++looked)
        if ((*it)->categoryType() != 1)
            largest = std::max(largest, (*it)->msgid);
    const std::int64_t chatId = currentUserID();
    // Copied out of the context so that the worker needs nothing from the controller, which may be
    // gone by then.
    auto markRead = context().markChatRead;
    dispatch_async(dispatch_get_global_queue(0), [largest, chatId, markRead] {
        if (markRead)
            markRead(chatId, largest);
        // Posted after the marking and on the main thread, so observers that read the unread count
        // find it already updated.
        dispatch_async(dispatch_get_main_queue(), [] {
            NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidMessageReadNotification);
        });
    });
}

void IDMT_BaseChatController::reqForReadChatUserAllMessage(std::int64_t msgid) {
    if (auto markRead = context().markChatRead)
        markRead(currentUserID(), msgid);
    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidMessageReadNotification);
}

void IDMT_BaseChatController::readChatUserAllMessage() {
    if (chatUser())
        (void)ATMessageDBHelper::updateMessagesViewedWithChatId(chatUser()->groupId);
}

// Closes the chat being left. Everything here works on the old contact and rows, so it has to
// finish before a new contact is set.
void IDMT_BaseChatController::removeOldState() {
    endMultiSelect();
    ATAudioPlayer::stopAudio();
    hideChatReminderView();
    hideNoMsgLabel();
    // The text is copied first and the box is then cleared within this same call, so the old
    // chat's words never show in the next one.
    saveDraftMessage(true, false);
    readMessageWithUid(false);
    readChatUserAllMessage();
}

void IDMT_BaseChatController::removeOldData() {
    // Typing callbacks already queued hold the previous number, and so do nothing when they fire.
    ++typingGeneration_;
    RunLoop::main().cancelPerforms(this);
    cancelUnreadCountRefresh();
    ATAudioPlayer::stopAudio();
    dropVoiceTranslateManager();
    configCouldPullDown(true);
    resetInputView();
    removeRemindViews();
    for (auto t : observers_)
        NSNotificationCenter::defaultCenter().removeObserver(t);
    // configData registers them again for the next chat.
    observers_.clear();
}

void IDMT_BaseChatController::initChatlistData() {
    // The list is read only while its button is selected, that is, while it is open; otherwise the
    // query is skipped and the delay flag keeps its value.
    if (!allowsChatlistDisplay() || !mSlidingBtn() || !mSlidingBtn()->isSelected())
        return;
    isDelayInitChatlistData_ = false;
    setChatlistArray(ATChatListDBHelper::selectChatList());
    chatlistTableView()->reloadData();
}

// Stores what the chat list should show for this chat: the unsent text, or else the last message.
// The inputs are copied on the main thread and written on the draft queue. clearInput empties the
// box, at once when isBackground is false and after the write when it is true.
void IDMT_BaseChatController::saveDraftMessage(bool clearInput, bool isBackground) {
    auto bar = messageInputView();
    if (!bar || !chatUser())
        return;
    // The values of this moment: a re-target changes the contact and the rows right after the save starts.
    const std::string text = inputText();
    const ATContactItem contact = *chatUser();
    const bool audioChat = textViewInputViewType() == 4;
    const auto rows = messageArraySnapshot();
    // A copy: the row itself goes on changing on the main thread (send progress, read state).
    const auto last = rows.empty() ? nullptr : std::make_shared<const ATMessageItem>(*rows.back());
    auto weak = weakSelf(this);
    // The write itself uses only copied values, so the draft is stored even if the controller is
    // released first. The weak reference serves only to clear the box.
    dispatch_async(draftQueue(), [weak, text, contact, audioChat, last, clearInput, isBackground] {
        updateChatlistLastMessage(text, contact, audioChat, last);
        dispatch_async(dispatch_get_main_queue(), [weak, clearInput, isBackground] {
            // Sent after the write, so a listener reading the table finds the new row.
            NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterUpdateChatlistDataNoti);
            if (clearInput && isBackground)
                if (auto self = weak.lock())
                    self->setInputText("");
        });
    });
    // Safe for the draft only because `text` was copied above.
    if (clearInput && !isBackground)
        setInputText("");
}

void IDMT_BaseChatController::updateChatlistLastMessage(const std::string& text, const ATContactItem& contact,
                                                        bool audioChat,
                                                        const std::shared_ptr<const ATMessageItem>& last) {
    // Three outcomes: a draft is stored as a message made now, with remind state 1; without one
    // the last row is stored with state 0; and with no rows either, an empty message with the
    // current time takes its place. State 1 is what restoreDraft looks for.
    const bool draft = isDraftText(text);
    std::shared_ptr<const ATMessageItem> message = draft ? nullptr : last;
    if (!message) {
        auto made = std::make_shared<ATMessageItem>();
        made->msgType = 0;
        made->content = draft ? text : std::string();
        made->msgTime = std::int64_t(Clock::wallTimeNow());
        message = made;
    }
    ATChatListDBHelper::exitChatCtlWithInsertOrUpdateChatlistRemindState(draft ? 1 : 0, audioChat,
                                                                         ATContactProtocol(contact), *message);
}

void IDMT_BaseChatController::restoreDraft() {
    auto bar = messageInputView();
    if (!bar || !chatUser())
        return;
    auto row = ATChatListDBHelper::selectChatListItemWithContactId(chatUser()->groupId);
    // Sets the box in every case. A chat without a draft gets an empty string, which also removes
    // any text left from before.
    setInputText(row && row->remindState == 1 && !row->content.empty() ? row->content : std::string());
}

void IDMT_BaseChatController::registerNotificationCenter() {
    auto& center = NSNotificationCenter::defaultCenter();
    // Earlier registrations go first. configData runs for every chat, and a second set of
    // observers would handle each message twice.
    for (auto t : observers_)
        center.removeObserver(t);
    observers_.clear();
    addForeBackgroundChangeNoti();
    auto weak = weakSelf(this);
    // Every handler goes through this helper: it holds the controller weakly, locks it for the
    // duration of the call and stores the token for later removal.
    auto on = [&](const std::string& name, std::function<void(IDMT_BaseChatController&, const NSNotification&)> fn) {
        observers_.push_back(
            center.addObserver(std::weak_ptr<const void>(), name, [weak, fn](const NSNotification& note) {
                if (auto self = weak.lock())
                    fn(*self, note);
            }));
    };
    on(ATMessageCenterDidReceivedMessageNoti,
       [](IDMT_BaseChatController& s, const NSNotification& n) { s.receivedNewMessage(n.object.as<ATMessageItem>()); });
    on(IDNotificationRevokeMessage,
       [](IDMT_BaseChatController& s, const NSNotification& n) { s.revokeMsg(n.object.as<ATMessageItem>()); });
    on(ATMessageCenterSyncChatlistDataFinishNoti, [](IDMT_BaseChatController& s, const NSNotification& n) {
        auto list = n.object.as<ATMessageList>();
        s.syncChatlistFinish(list ? *list : ATMessageList{});
    });
    on(IDNotificationVoiceDownloadFinish,
       [](IDMT_BaseChatController& s, const NSNotification& n) { s.updateTheVoice(n.object.as<ATMessageItem>()); });
    on(ATMessageCenterForUserInputtingNoti, [](IDMT_BaseChatController& s, const NSNotification& n) {
        auto id = n.object.as<std::int64_t>();
        const auto& uid = n.userInfo.is_object() ? n.userInfo.value("uid", nlohmann::json()) : nlohmann::json();
        // The sender id comes as the object itself or as a whole number under "uid": no object and
        // {"uid": 42} gives 42, while a missing or non-integer uid gives 0.
        s.didReceivedInputtingNoti(id ? *id : uid.is_number_integer() ? uid.get<std::int64_t>() : 0);
    });
    on(ATMessageCenterDidMessageReadNotification,
       [](IDMT_BaseChatController& s, const NSNotification&) { s.didMessageUnReadCountChanged(); });
    on(ATMessageCenterMessageIsReadNoti,
       [](IDMT_BaseChatController& s, const NSNotification& n) { s.messageIsReadNotice(n.userInfo); });
    on("backWorkPlatform", [](IDMT_BaseChatController& s, const NSNotification&) { s.backToRootViewController(); });
    on("kIDOperatiPinxianMessage",
       [](IDMT_BaseChatController& s, const NSNotification&) { s.removeVoiceViewWhenOperatePinxian(); });
    on("ATCommonOfConfigUpdateNoti",
       [](IDMT_BaseChatController& s, const NSNotification&) { s.didReceivedConfigUpdateNoti(); });
    on("updateUserHeadrInfo", [](IDMT_BaseChatController& s, const NSNotification&) { s.reloadMyTabel(); });
    on("kIDFinishDownloadToReloadDataNotification",
       [](IDMT_BaseChatController& s, const NSNotification&) { s.reloadMyTabel(); });
    on(ATContactOfUserInfoDidChangedNoti, [](IDMT_BaseChatController& s, const NSNotification& n) {
        s.receivedUserInfoUpdateNoti(n.object.as<ATContactItem>());
    });
    // Shared by resigning active and entering the background, so both may run for one departure;
    // the steps can be repeated.
    auto background = [](IDMT_BaseChatController& s, const NSNotification&) {
        ATAudioPlayer::stopAudio();
        s.readMessageWithUid(false);
        s.readChatUserAllMessage();
    };
    on(UIApplicationDidEnterBackgroundNotification, background);
    on(UIApplicationWillResignActiveNotification, background);
    on(UIApplicationWillTerminateNotification, [](IDMT_BaseChatController& s, const NSNotification&) {
        // Marks read without the worker, which may get no more time once the app is ending.
        s.readMessageWithUid(true);
        s.saveDraftMessage(false, false);
    });
}

// Takes in a live message. One for another chat leaves the rows alone and only updates the
// reminder and the chat list; one for this chat is added at most once.
void IDMT_BaseChatController::receivedNewMessage(const std::shared_ptr<ATMessageItem>& message) {
    if (!message)
        return;
    didMessageUnReadCountChanged();
    if (message->chatId != currentUserID()) {
        delayInitChatlistData();
        showReminderForMessageOfAnotherChat(*message);
        return;
    }
    isReceivedNewMessageInserting_ = true;
    if (!isExistMessage(*message)) {
        configCouldPullDown(true);
        insertOneDataMessage(message, false);
        // The stored messages have grown by one at the new end, so the offset for older pages
        // moves along with them. Without this the next page would repeat a row already shown.
        setMCurrenMsgNum(mCurrenMsgNum() + 1);
        // The partner's message has arrived, so the typing title is taken down without waiting for
        // its timer.
        timerFireHideInputState();
    }
    isReceivedNewMessageInserting_ = false;
}

// Merges what a sync has brought in. With rows on screen the database is asked for everything
// above a reference id; with none, this chat's messages are picked from the list that came with
// the notification.
void IDMT_BaseChatController::syncChatlistFinish(const ATMessageList& stored) {
    const std::int64_t chatId = currentUserID();
    ATMessageList merge;
    auto rows = messageArraySnapshot();
    if (!rows.empty()) {
        // The first message row sets the reference, one lower if it is our own and unread, so that
        // it is read again. After that only the partner's rows raise it: own read 100, partner
        // 103, own 105, partner 104 end at 104. Our 105 is then fetched once more, but the count
        // below leaves it out as already shown.
        std::int64_t reference = 0;
        for (const auto& row : rows) {
            if (row->categoryType() == 1)
                continue;
            if (reference == 0)
                reference = (row->isMyMsg && !row->isRead) ? row->msgid - 1 : row->msgid;
            else if (!row->isMyMsg && row->msgid > 0 && row->msgid >= reference)
                reference = row->msgid;
        }
        merge = ATMessageDBHelper::selectMessagesBiggerThanMsgid(reference, chatId);
    } else {
        for (const auto& m : stored)
            if (m && m->chatId == chatId)
                merge.push_back(m);
    }
    if (merge.empty())
        return;
    // Display order: by time, then server id.
    std::stable_sort(merge.begin(), merge.end(), [](const auto& a, const auto& b) {
        return a->msgTime != b->msgTime ? a->msgTime < b->msgTime : a->msgid < b->msgid;
    });
    // Counted before the insert, because afterwards every message would be found as existing. A
    // guid repeated within the merge counts once; messages without a guid count one by one.
    std::int64_t added = 0;
    std::set<std::string> counted;
    for (const auto& m : merge)
        if (!isExistMessage(*m) && (m->guid.empty() || counted.insert(m->guid).second))
            ++added;
    insertMessageList(merge);
    setMCurrenMsgNum(mCurrenMsgNum() + added);
    initChatlistData();
}

// Puts the notice in the place of each message row with the same guid. It takes over the old row's
// chat, sender, time and status, so it keeps its position in the conversation.
void IDMT_BaseChatController::revokeMsg(const std::shared_ptr<ATMessageItem>& replacement) {
    if (!replacement || replacement->guid.empty())
        return;
    std::vector<NSIndexPath> changed;
    const auto rows = messageArraySnapshot();
    for (std::size_t i = rows.size(); i-- > 0;) {
        const auto& row = rows[i];
        if (row->categoryType() != 0 || row->guid != replacement->guid)
            continue;
        replacement->chatId = row->chatId;
        replacement->fromId = row->fromId;
        replacement->msgTime = row->msgTime;
        replacement->status = row->status;
        // A new item is put in the slot, not written into the old one, which keeps the guid index
        // right. Replacing moves no rows, so the indices from the snapshot still hold.
        if (editableRows().replaceAt(i, replacement))
            changed.push_back(NSIndexPath::indexPathForRow(long(i), 0));
    }
    if (messageTableView() && !changed.empty())
        messageTableView()->reloadRowsAtIndexPaths(changed, UITableViewRowAnimation::automatic);
}

// Sets the read mark on messages the partner has seen. The notice names a chat, a comma-separated
// list of ids and a time; one for another chat or another chat type is ignored.
void IDMT_BaseChatController::messageIsReadNotice(const nlohmann::json& info) {
    if (!info.is_object() || chatType() != 1)
        return;
    // Numbers may arrive as integers or as decimal text: 42 and "42" both give 42. Anything else
    // gives 0.
    auto number = [](const nlohmann::json& v) -> std::int64_t {
        if (v.is_number_integer())
            return v.get<std::int64_t>();
        if (v.is_string())
            return std::strtoll(v.get<std::string>().c_str(), nullptr, 10);
        return 0;
    };
    if (number(info.value("chatId", nlohmann::json())) != currentUserID())
        return;
    std::set<std::int64_t> ids;
    std::string list = info.value("msgids", nlohmann::json()).is_string() ? info["msgids"].get<std::string>() : "";
    // Empty parts are skipped: "12,,15" gives 12 and 15, and an empty list ends after one pass
    // with no ids.
    for (std::size_t at = 0; at <= list.size();) {
        std::size_t comma = list.find(',', at);
        std::string part = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (!part.empty())
            ids.insert(std::strtoll(part.c_str(), nullptr, 10));
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    const std::int64_t readTime = number(info.value("readTime", nlohmann::json()));
    // Lets the walk from the bottom stop as soon as every id is found. Rows already read do not
    // lower it, so the walk may then go on to the top.
    std::size_t left = ids.size();
    auto rows = messageArraySnapshot();
    for (std::size_t i = rows.size(); i-- > 0 && left > 0;) {
        auto& row = rows[i];
        if (row->categoryType() != 0 || row->isRead || !ids.count(row->msgid))
            continue;
        // Changing the row in place is allowed here: neither its guid nor its category changes,
        // and the index depends only on those.
        row->isRead = true;
        row->readTime = readTime;
        --left;
        if (messageTableView())
            if (auto cell = std::dynamic_pointer_cast<IDBaseMessageCell>(
                    messageTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(long(i), 0))))
                cell->configChateMessageCell(row, NSIndexPath::indexPathForRow(long(i), 0), chatType(), false);
    }
}

// Swaps in the downloaded voice message for the row with its guid and then redraws that cell.
// Without a guid or a matching row nothing changes.
void IDMT_BaseChatController::updateTheVoice(const std::shared_ptr<ATMessageItem>& voice) {
    if (!voice)
        return;
    const auto at =
        voice->guid.empty() ? std::optional<std::size_t>() : messageRows().read([&](const ATMessageList& rows) {
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (rows[i]->categoryType() == 0 && rows[i]->msgType == 5 && rows[i]->guid == voice->guid)
                    return std::optional<std::size_t>(i);
            return std::optional<std::size_t>();
        });
    if (at) {
        const auto row = rowAt(*at);
        // The incoming item does not know what has happened on screen, so the shown row's read and
        // viewed marks are copied before it is replaced.
        voice->isRead = row->isRead;
        voice->viewed = row->viewed;
        (void)editableRows().replaceAt(*at, voice);
    }
    if (at && messageTableView())
        if (auto cell = std::dynamic_pointer_cast<IDBaseMessageCell>(
                messageTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(long(*at), 0))))
            cell->configChateMessageCell(voice, NSIndexPath::indexPathForRow(long(*at), 0), chatType(),
                                         isEditingState());
}

bool IDMT_BaseChatController::sendMessage(const std::shared_ptr<ATMessageItem>& message, std::int64_t) {
    if (!message)
        return true;
    // updateVoiceMessage answers true when it has dealt with the voice message itself, and a
    // second row must not be added then.
    if (!(message->msgType == 5 && updateVoiceMessage(message)))
        insertOneDataMessage(message, true);
    readMessageWithUid(false);
    // Handed to the line only after the row exists, because the progress and result calls find
    // their row by guid.
    if (auto line = context().sendOnLine)
        line(message, chatType());
    setMCurrenMsgNum(mCurrenMsgNum() + 1);
    return true;
}

void IDMT_BaseChatController::sendMessageBeginSending(const std::string& guid, std::int32_t, bool isUploading) {
    // The ids are 0 until the server has answered. A message with nothing to upload goes straight
    // to nearly full progress; for an upload the bar follows sendMessageUploadingFileProgress.
    reloadMessageCellWithSuccess(ATMessageItem::kStatusSending, 0, 0, guid, !isUploading);
}

void IDMT_BaseChatController::sendMessageFinishWithGuid(const std::string& guid, std::int64_t msgid,
                                                        std::int64_t recordId, std::int32_t) {
    reloadMessageCellWithSuccess(ATMessageItem::kStatusDone, msgid, recordId, guid, false);
}

// Handles only a video that is not yet sent and answers false for anything else. The line is
// stopped first, then the stored status and the shown row are set to failed, so the message can be
// sent again.
bool IDMT_BaseChatController::cellCancel(const std::shared_ptr<ATMessageItem>& m) {
    if (!m || m->msgType != ATMessageItem::kTypeVideo || m->status == ATMessageItem::kStatusDone)
        return false;
    const std::string guid = m->guid;
    if (const auto& cancel = context().cancelOnLine)
        cancel(guid);
    (void)ATMessageDBHelper::updateMessageStatus(ATMessageItem::kStatusFailed, guid);
    sendMessageFailWithGuid(guid, 0);
    return true;
}

void IDMT_BaseChatController::sendMessageFailWithGuid(const std::string& guid, std::int32_t) {
    reloadMessageCellWithSuccess(ATMessageItem::kStatusFailed, 0, 0, guid, false);
}

// The one place where a send result reaches the screen. It may be called on any thread: off the
// main thread it posts itself there and returns. The row is always updated, the cell only if the
// table has one for it.
void IDMT_BaseChatController::reloadMessageCellWithSuccess(std::uint64_t status, std::int64_t msgid,
                                                           std::int64_t recordId, const std::string& guid,
                                                           bool shouldUpdateProgress) {
    if (!RunLoop::isMainThread()) {
        auto weak = weakSelf(this);
        dispatch_async(dispatch_get_main_queue(), [weak, status, msgid, recordId, guid, shouldUpdateProgress] {
            if (auto self = weak.lock())
                self->reloadMessageCellWithSuccess(status, msgid, recordId, guid, shouldUpdateProgress);
        });
        return;
    }
    std::int64_t index = searchMessageIndexWithGuid(guid);
    if (index < 0) {
        if (guid.empty())
            return;
        // The message is stored but has no row, so if it belongs to this chat the whole first page
        // is loaded again. A result for another chat changes nothing here.
        auto stored = ATMessageDBHelper::selectMessageWithGuid(guid);
        if (stored && stored->chatId == currentUserID())
            initMessageData();
        return;
    }
    auto row = rowAt(std::size_t(index));
    row->status = status;
    row->msgid = msgid;
    row->recordId = recordId;
    if (!messageTableView())
        return;
    auto path = NSIndexPath::indexPathForRow(long(index), 0);
    if (auto cell = std::dynamic_pointer_cast<IDBaseMessageCell>(messageTableView()->cellForRowAtIndexPath(path))) {
        cell->configChateMessageCell(row, path, chatType(), false);
        // Just short of 1.0, as the message has not been confirmed yet.
        if (shouldUpdateProgress)
            cell->setProgress(0.99, true);
    }
}

void IDMT_BaseChatController::sendMessageUploadingFileProgress(double progress, const std::string& guid, std::int32_t) {
    std::int64_t index = searchMessageIndexWithGuid(guid);
    if (index < 0 || !messageTableView())
        return;
    auto path = NSIndexPath::indexPathForRow(long(index), 0);
    // Values outside the range are cut to it: 1.2 is shown as 1 and -0.1 as 0.
    if (auto cell = std::dynamic_pointer_cast<IDBaseMessageCell>(messageTableView()->cellForRowAtIndexPath(path)))
        cell->setProgress(std::clamp(progress, 0.0, 1.0), true);
}

// Sends a stored message again under the same guid, so no new row is added. Answers false when
// there is no message, no guid or no file to send.
bool IDMT_BaseChatController::resendMessage(const std::shared_ptr<ATMessageItem>& message) {
    if (!message || message->guid.empty())
        return false;
    // These types send a local file. If it no longer exists the member is told so, and the message
    // keeps its state.
    const bool needsFile =
        message->msgType == 3 || message->msgType == 8 || message->msgType == 5 || message->msgType == 6;
    if (needsFile) {
        const std::string path = message->filepath();
        if (path.empty() || !NSFileManager::defaultManager().fileExistsAtPath(path)) {
            auto alert = UIAlertController::alertControllerWithTitle(std::string("文件已被删除，无法发送"),
                                                                     std::nullopt, UIAlertControllerStyle::alert);
            alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::defaultStyle, nullptr));
            presentViewController(alert, true);
            return false;
        }
    }
    (void)ATMessageDBHelper::updateMessageStatus(ATMessageItem::kStatusCreated, message->guid);
    // The status is reset before the line gets the message, so the states that the line reports
    // afterwards are not overwritten by this one.
    reloadMessageCellWithSuccess(ATMessageItem::kStatusCreated, 0, 0, message->guid, false);
    if (auto line = context().sendOnLine)
        line(message, chatType());
    return true;
}

// Only our own delivered messages with a server id qualify, for less than 300 seconds. With now at
// 1000.9, cut to 1000, a message of 701 is 299 old and can be revoked, while one of 700 is 300 old
// and cannot. A message time ahead of the clock gives a negative age and still passes.
bool IDMT_BaseChatController::canOfferRevoke(const ATMessageItem& message, double now) {
    return message.isMyMsg && message.msgid > 0 && message.status == ATMessageItem::kStatusDone &&
           std::int64_t(now) - message.msgTime < kRevokeSeconds;
}

void IDMT_BaseChatController::operationRevokeWithGuid(const std::string& guid) {
    std::int64_t index = searchMessageIndexWithGuid(guid);
    auto row = index >= 0 ? rowAt(std::size_t(index)) : nullptr;
    // Without a server id there is nothing the server could revoke.
    if (!row || row->msgid <= 0)
        return;
    auto weak = weakSelf(this);
    const auto& services = context();
    // Checked before the progress notice goes up, which otherwise would have no answer to take it
    // down.
    if (!services.requestRevoke)
        return;
    at_showKJSMessage(view(), "撤回中");
    // The answer is applied to the message it was asked for, found again by guid.
    services.requestRevoke(row->msgid, [weak, guid](bool ok, const std::string& message) {
        auto self = weak.lock();
        if (!self)
            return;
        if (!ok) {
            at_showError(self->view(), message.empty() ? std::string("网络请求失败，请重试") : message, 1.2);
            return;
        }
        at_hideHUD(self->view());
        self->revokeMessageWithGuid(guid);
    });
}

void IDMT_BaseChatController::beginMultiSelect() {
    // Set before the table reloads, so the cells are built in their selection form.
    setIsEditingState(true);
    editableSelectedMessages().clear();
    auto bar = editBottomMenuView();
    bar->setHidden(false);
    configEditBtnsState(true);
    if (messageTableView())
        messageTableView()->reloadData();
    configNavigationItem();
}

void IDMT_BaseChatController::endMultiSelect() {
    // Lets removeOldState call this for every change of chat, whether or not a selection is open.
    if (!isEditingState())
        return;
    // The marks live in the messages, not in the cells, so they are cleared there; otherwise the
    // next selection would open with old ticks.
    for (const auto& m : messageArraySnapshot())
        if (m->categoryType() == 0)
            m->isSelectedWhenEditing = false;
    editBottomMenuView()->setHidden(true);
    setIsEditingState(false);
    if (messageTableView())
        messageTableView()->reloadData();
    configNavigationItem();
}

bool IDMT_BaseChatController::cellPlayVoice(IDMessageOfVoiceCell& cell) {
    cellGesturePlayVoiceOfMessageCell(cell);
    return true;
}

// Sends at most one typing notice in three seconds: changes at seconds 10, 11, 12 and 13 send at
// 10 and 13. The text itself is not used.
bool IDMT_BaseChatController::inputBarContentConstantlyChange(const std::string&) {
    const std::int64_t now = std::int64_t(Clock::wallTimeNow());
    if (now - inputTime_ < 3)
        return true;
    inputTime_ = now;
    if (auto notice = context().sendTypingNotice)
        notice(ATCurrentAccountSource::currentUid(), currentUserID());
    return true;
}

// Shows the typing title and starts two timers, one for the moving dots and one to end it after 3
// seconds. Notices about anyone but the current partner, or during a selection, are ignored.
void IDMT_BaseChatController::didReceivedInputtingNoti(std::int64_t typingUserId) {
    if (typingUserId != currentUserID() || isEditingState())
        return;
    configWorkRedPointNav("对方正在输入.");
    // Each notice makes the earlier timers void. With notices at 0 and 2 seconds, the end timer
    // due at 3 finds a newer number and does nothing, so the title stays until 5.
    const std::uint64_t generation = ++typingGeneration_;
    auto weak = weakSelf(this);
    RunLoop::main().postAfter(0.3, [weak, generation] {
        if (auto self = weak.lock(); self && self->typingGeneration_ == generation)
            self->performAnimatedInputtingState();
    });
    RunLoop::main().postAfter(3.0, [weak, generation] {
        if (auto self = weak.lock(); self && self->typingGeneration_ == generation)
            self->timerFireHideInputState();
    });
}

// Reads the current dots from the title itself and goes from one to two to three and back to one,
// every 0.3 seconds.
void IDMT_BaseChatController::performAnimatedInputtingState() {
    const std::string t = titleLabel_ ? titleLabel_->text() : std::string();
    configWorkRedPointNav(t == "对方正在输入."    ? "对方正在输入.."
                          : t == "对方正在输入.." ? "对方正在输入..."
                                                  : "对方正在输入.");
    // Carried on without being raised, so the pending end timer still matches. The chain stops
    // once a new notice, the end timer or a change of chat raises it.
    const std::uint64_t generation = typingGeneration_;
    auto weak = weakSelf(this);
    RunLoop::main().postAfter(0.3, [weak, generation] {
        if (auto self = weak.lock(); self && self->typingGeneration_ == generation)
            self->performAnimatedInputtingState();
    });
}

void IDMT_BaseChatController::timerFireHideInputState() {
    // A test for the beginning of the title, so it matches any number of dots. With the normal
    // title showing nothing happens, which lets receivedNewMessage call this for each new message.
    if (!titleLabel_ || titleLabel_->text().rfind("对方正在输入", 0) != 0)
        return;
    // Raised before the title is put back; otherwise the next animation step would write the
    // typing text over it.
    ++typingGeneration_;
    configNavigationView();
}
