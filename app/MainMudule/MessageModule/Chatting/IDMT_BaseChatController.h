// IDMT_BaseChatController: the conversation screen, the last level of the four-class controller and the one that
// is created. It opens or re-targets a chat, loads the first page (unsent messages and a database page), pages
// older messages from the database and then the server, keeps the rows in step with received, synced, revoked and
// read messages and with the send line's progress, saves and restores the draft, and answers the cell actions.
//
// Main thread only. The older database page is read on a background queue over a chat id taken on the main queue;
// its rows are merged on the main queue, and only while the same chat is open.
#pragma once

#include "MainMudule/MessageModule/Chatting/IDMT_TableViewController.h"

#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "MainMudule/MessageModule/Voice/ATVoiceTranslateManager.h"
#include "foundation/NSNotificationCenter.h"

inline const std::string IDNotificationRevokeMessage = "IDNotificationRevokeMessage";
inline const std::string ATMessageCenterMessageIsReadNoti = "ATMessageCenterMessageIsReadNoti";
inline constexpr const char* ATMessageCenterDidMessageReadNotification = "ATMessageCenterDidMessageReadNotification";
inline constexpr const char* ATMessageCenterUpdateChatlistDataNoti = "ATMessageCenterUpdateChatlistDataNoti";
inline const std::string ATMessageCenterForUserInputtingNoti = "ATMessageCenterForUserInputtingNoti";
inline const std::string ATContactOfUserInfoDidChangedNoti = "ATContactOfUserInfoDidChangedNoti";

class IDMT_BaseChatController : public IDMT_TableViewController,
                                public IDMT_ScrollViewControllerViewDelegate,
                                public IDMT_TableViewControllerDelegte,
                                public IDSendMessageManagerDelegate {
public:
    IDMT_BaseChatController();
    ~IDMT_BaseChatController() override;
    const char* className() const override { return "IDMT_BaseChatController"; }

    // State read outside the class.
    bool isShouldShowATSliderView() const { return isShouldShowATSliderView_; }
    bool isPersonMessageFreshed() const { return isPersonMessageFreshed_; }
    bool isDelayInitChatlistData() const { return isDelayInitChatlistData_; }
    bool isNavigationControllerBarsChanged() const { return isNavigationControllerBarsChanged_; }
    // A conversation screen that asks `context` for every service it and its rows use.
    static std::shared_ptr<IDMT_BaseChatController> create(std::shared_ptr<const IDConversationContext> context);

    // Opening.
    void configCurrentChatViewController(const std::shared_ptr<ATContactItem>& contact, std::int64_t chatType);
    void viewDidLoad() override;
    // The face panel's groups for the signed-in member, handed to the panel when they are loaded.
    void loadEmojiGroups();
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void back();

    // The shared edit menu's items "换行" and "全屏输入", performed by the input bar; put back whenever the text box
    // is about to edit (it clears the menu's items then).
    void configMenuCtlItems();
    bool chatCtlShouldReconfigMenuItems() override;
    // Each ends a running voice recording without sending it: a forced sign-out, the broadcast
    // "kIDOperatiPinxianMessage", a tap on a notification alert.
    void forcedExistCurrentUser() { cancelRecordingVoice(); }
    void removeVoiceViewWhenOperatePinxian() { cancelRecordingVoice(); }
    void didClickNotificationAlert() { cancelRecordingVoice(); }
    // The plus panel takes the emoji data manager's items again ("ATCommonOfConfigUpdateNoti").
    void didReceivedConfigUpdateNoti();

    void configData();
    void configNavigationItem();
    void initMessageData();
    bool freshMoreMessages() override;
    void freshMorePersonalMessage();
    void readMessageWithUid(bool isMainThread);
    void reqForReadChatUserAllMessage(std::int64_t msgid);
    void readChatUserAllMessage();
    void removeOldState();
    void removeOldData();
    void initChatlistData();
    bool didSelectChatlist(NSIndexPath) override { return true; }

    // Draft: the input's text is kept on the chat's chat-list row. The text, the contact, the voice mode and the
    // last row are taken at once; the row is written on a background queue (the drafts' own serial queue), then
    // its broadcast is posted on the main queue. The input is emptied at once, or, in background mode, on the main
    // queue once the row is written.
    void saveDraftMessage(bool clearInput, bool isBackground);
    // The chat's row takes the draft (remind state 1, the text, now) or, for no draft, the last row (or an empty
    // text message of now when there is none) with remind state 0; a chat without a row gets one only for a
    // message with content. Any thread.
    static void updateChatlistLastMessage(const std::string& text, const ATContactItem& contact, bool audioChat,
                                          const std::shared_ptr<const ATMessageItem>& last);
    void restoreDraft();

    // Live updates.
    void registerNotificationCenter();
    void receivedNewMessage(const std::shared_ptr<ATMessageItem>& message);
    void syncChatlistFinish(const ATMessageList& stored);
    void revokeMsg(const std::shared_ptr<ATMessageItem>& replacement);
    void messageIsReadNotice(const nlohmann::json& info);
    void updateTheVoice(const std::shared_ptr<ATMessageItem>& voice);

    // Sending and the send line's callbacks.
    bool sendMessage(const std::shared_ptr<ATMessageItem>& message, std::int64_t chatType) override;
    void sendMessageBeginSending(const std::string& guid, std::int32_t indexId, bool isUploading) override;
    void sendMessageFinishWithGuid(const std::string& guid, std::int64_t msgid, std::int64_t recordId,
                                   std::int32_t indexId) override;
    void sendMessageFailWithGuid(const std::string& guid, std::int32_t indexId) override;
    void sendMessageUploadingFileProgress(double progress, const std::string& guid, std::int32_t indexId) override;
    void reloadMessageCellWithSuccess(std::uint64_t status, std::int64_t msgid, std::int64_t recordId,
                                      const std::string& guid, bool shouldUpdateProgress);
    // Resend of a failed own message; false when its file is gone (the alert is shown).
    bool resendMessage(const std::shared_ptr<ATMessageItem>& message);

    // Revoke of the message with this guid, asked of the server; the answer acts on that message only.
    void operationRevokeWithGuid(const std::string& guid);
    // Whether the menu offers "撤回" for a row (own, sent, within 300 s).
    static bool canOfferRevoke(const ATMessageItem& message, double now);

    // Voice playback: a tap plays the row's voice, or stops it when it is the one playing.
    void playVoiceMessage(const std::shared_ptr<ATMessageItem>& message);

    // Typing: at most one notice every 3 s while the member types; the other party's notice animates the title.
    bool inputBarContentConstantlyChange(const std::string& text) override;
    void didReceivedInputtingNoti(std::int64_t typingUserId);
    void performAnimatedInputtingState();
    void timerFireHideInputState();

    // Multi-select.
    void beginMultiSelect();
    void endMultiSelect();

    // Navigation bar: a back button carrying the other chats' unread count, the title with the earpiece icon, the
    // contact and call buttons (or "取消" while multi-selecting). configNavigationItem rebuilds all of it;
    // didMessageUnReadCountChanged asks for one rebuild 0.4 s after the last of a burst of changes.
    struct UnreadBadge {
        double width = 0; // 0: no badge
        std::string text;
    };
    static UnreadBadge unreadBadgeForCount(std::int32_t count);
    // The navigation bar's views of the last rebuild (empty before the first).
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& navEarpieceModeBtn() const { return navEarpieceModeBtn_; }
    const std::shared_ptr<UILabel>& navUnreadBadgeLabel() const { return navUnreadBadgeLabel_; } // empty: no badge
    void didMessageUnReadCountChanged();
    void cancelUnreadCountRefresh();
    void configNavigationView();
    void configWorkRedPointNav(const std::string& text);
    void refreshVoicePlayModeStatus();
    void didClickPersonDetailBtn();
    void didClickVirtualPhone();
    // The masked call behind the call button (contact id as text, view for the progress HUD). The app installs it
    // at start; while empty the button does nothing.
    using VirtualPhoneCall = std::function<void(const std::string& contactId, const std::shared_ptr<UIView>& hud)>;
    static VirtualPhoneCall& virtualPhoneCall();

    // Reminder banner for a message of another chat (the sender becomes chatReminderUser).
    void showReminderForMessageOfAnotherChat(const ATMessageItem& message);
    // Long-press menu, its actions, multi-select and the other cell answers.
    // The menu's kinds for a message at a Unix time (empty: no menu).
    static std::vector<long> menuItemsForMessage(const ATMessageItem& message, double now);
    bool cellGestureLongPressCell(IDBaseMessageCell& cell, CGRect rect);
    void runMenuItem(long kind);
    void operationCopy();
    void operationForward();
    void operationRevoke();
    bool operationRevoke(const std::shared_ptr<ATMessageItem>& message) override;
    void operationMore();
    void operationApplyMessage();
    bool scrollViewEditMenuViewClick(UIButton& button) override;
    void editForwardBtnClick();
    bool editCollectBtnClick(UIButton*) override { return true; }
    void editDeleteBtnClick();
    bool alertClickDeleteMessage() override;
    // Deletes the selected messages whose server ids are in the "," joined list: stored records by guid and rows.
    void deleteChatRecords(const std::string& msgids);
    void onCancelBtnClick(UIButton* sender);
    void cellGestureClickAvatorWithUser(const std::shared_ptr<ATContactItem>& contact, bool isMyDevice,
                                        bool isMyFriends);
    void cellGestureLongPressAvator(const std::shared_ptr<ATContactItem>&) {}
    // A tap on the chat partner's avatar: the same as the contact button.
    void cellGestureClickChattingAvator() { didClickPersonDetailBtn(); }
    // The menu shown last (held weakly: the window owns it while it is on screen).
    std::shared_ptr<class ATMenuCtlView> shownMenuCtlView() const { return shownMenu_.lock(); }

    // The side list's refresh a moment later (one pending at a time, from any thread), and a changed contact: the
    // open chat's partner takes the new nickname, which the title shows at the next rebuild.
    void delayInitChatlistData();
    void receivedUserInfoUpdateNoti(const std::shared_ptr<ATContactItem>& contact);

    // Voice playback and speech-to-text.
    void cellGesturePlayVoiceOfMessageCell(IDMessageOfVoiceCell& cell);
    void manualAudioPlayWithStatus(long status, const std::shared_ptr<ATAudioItem>& audio, bool finish);
    void aotoAudioPlayWithStatus(long status, const std::shared_ptr<ATAudioItem>& audio, bool finish);
    void operationChangeVoicePlayType();
    void operationTranslateVoice();
    void messageCellDidClickTranslateAudioMessage(const std::shared_ptr<ATMessageItem>& message);
    void messageCellDidRetryTranslate(const std::shared_ptr<ATMessageItem>& message);
    void beginTranslateVoiceWithMessage(const std::shared_ptr<ATMessageItem>& message);
    void aotoTranslateVoiceWithStatus(long status, const std::shared_ptr<ATAudioItem>& audio, bool finish);
    std::optional<bool> isTranslating() override;
    // The screen's own speech-to-text queue, made on first use; dropVoiceTranslateManager clears and drops it.
    std::shared_ptr<ATVoiceTranslateManager> voiceTranslateManager();
    void dropVoiceTranslateManager();
    // Scrolls (0.1 s later) so that the row sits at the bottom when it is the last row or ends below the visible
    // limit of the content above the input bar.
    void bringConvertedRowIntoView(NSIndexPath path);

protected:
    bool cellLongPress(IDBaseMessageCell& cell, CGRect rect) override;
    bool cellTranslateVoice(const std::shared_ptr<ATMessageItem>& m) override;
    bool cellRetryTranslate(const std::shared_ptr<ATMessageItem>& m) override;

private:
    std::weak_ptr<class ATMenuCtlView> shownMenu_;
    std::shared_ptr<ATVoiceTranslateManager> voiceTranslateManager_;
    void putBackAndReload(const std::shared_ptr<ATMessageItem>& message, std::size_t index);

protected:
    bool cellResend(const std::shared_ptr<ATMessageItem>& m) override { return resendMessage(m); }
    // The cancel button of a video being sent: the send line drops it, the record and the row become failed.
    bool cellCancel(const std::shared_ptr<ATMessageItem>& m) override;
    bool cellPlayVoice(IDMessageOfVoiceCell& cell) override;

private:
    // Tests put the screen into states its own operations reach only through long sequences.
    friend class IDConversationTestAccess;
    // State of this level.
    bool isFirstLoad_ = true;
    bool isShouldShowATSliderView_ = false;
    bool isPersonMessageFreshed_ = false;
    bool isDelayInitChatlistData_ = false;
    bool isNavigationControllerBarsChanged_ = false;
    bool isReceivedNewMessageInserting_ = false;
    std::int64_t inputTime_ = 0;
    // Target of the pending unread-count rebuild (cancelled on its own, apart from the screen's other delays).
    std::shared_ptr<int> unreadRefreshToken_ = std::make_shared<int>(0);
    bool unreadRefreshPending_ = false;
    double unreadRefreshDue_ = 0; // monotonic time of the pending rebuild
    void scheduleUnreadCountRefresh(double delaySeconds);
    void cancelRecordingVoice();
    void showNavigationItemNow();
    void setupFirstLoad();
    std::vector<NSNotificationToken> observers_;
    std::uint64_t typingGeneration_ = 0;
    // Views of this level (the navigation bar's, remade by configNavigationItem).
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> navEarpieceModeBtn_;
    std::shared_ptr<UILabel> navUnreadBadgeLabel_;
};
