// IDMT_InputBarController: the second level of the conversation controller. It owns the input modes (none,
// keyboard, face panel, plus panel, voice panel), lays the input bar and the bottom panels out for a mode in one
// 0.3 s animation, follows the keyboard's frame, and makes every outgoing message (text here; media through
// sendMediaMessage) before handing it upward with sendMessage.
//
// Main thread only.
#pragma once

#include "MainMudule/MessageModule/Chatting/IDConversationPickerItems.h"
#include "MainMudule/MessageModule/Chatting/IDMT_ScrollViewController.h"
#include "MainMudule/MessageModule/Chatting/IDMessageContentWriter.h"
#include "MainMudule/MessageModule/Chatting/InputBar/IDMessageInputView.h"

#include "foundation/NSNotificationCenter.h"
#include "uikit/controllers/UIApplication.h"

// Set by the concrete controller; every operation optional (false: not answered).
class IDMT_InputBarControllerDelegate {
public:
    virtual ~IDMT_InputBarControllerDelegate() = default;
    virtual bool inputBarContentConstantlyChange(const std::string&) { return false; }
    virtual bool scrollToMessageWithMsgid(std::int64_t) { return false; }
    virtual bool scrollToBottomAnimated(bool) { return false; }
    virtual bool chatCtlShouldReconfigMenuItems() { return false; }
    virtual bool sendMessage(const std::shared_ptr<ATMessageItem>&, std::int64_t /*chatType*/) { return false; }
    virtual bool deleteOneMessage(const std::shared_ptr<ATMessageItem>&) { return false; }
    virtual bool operationRevoke(const std::shared_ptr<ATMessageItem>&) { return false; }
    // Multi-select: collecting the selection, and the confirmed deletion.
    virtual bool editCollectBtnClick(UIButton*) { return false; }
    virtual bool alertClickDeleteMessage() { return false; }
};

class IDMT_InputBarController : public IDMT_ScrollViewController,
                                public IDMT_ScrollViewControllerDelegate,
                                public IDMessageInputViewDelegate,
                                public IDEmojiMenuViewDelegate,
                                public ATPhotoPickerPicListVCDelegate {
public:
    IDMT_InputBarController();
    ~IDMT_InputBarController() override;
    const char* className() const override { return "IDMT_InputBarController"; }

    // State read outside the class.
    // The newest library picture when it was suggested (its local identifier).
    const std::string& topAsset() const { return topAsset_; }
    bool isUserOperateWithKeyboard() const { return isUserOperateWithKeyboard_; }
    bool isDidEnterBackgroundOrDisappear() const { return isDidEnterBackgroundOrDisappear_; }
    // The largest keyboard height reported since a conversation view last loaded, less the bottom allowance.
    static double storedKeyboardHeight() { return storedKeyboardHeight_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // The open chat's id (the contact's groupId).
    std::int64_t currentUserID() const;

    // Input modes.
    void setInputMode(std::uint64_t mode);
    void resetInputView() override;
    // No quick-menu items; the plus panel gets the emoji data manager's items for the chat type.
    void refreshInputMenuViewStatus();
    // Reply state: the bar's reply row shows the quoted message above the text, and the bar is 34 pt taller while
    // it is open. Leaving it takes the 34 pt back.
    void didTextViewRemoveReplyMessageState() override;
    bool isReplyMessageState() const;
    void enterReplyStateWithMessage(const std::shared_ptr<ATMessageItem>& message);
    static constexpr double kReplyRowHeight = 34;
    // Full-screen input: the navigation bar hides, the back swipe is off and the bar reaches up to the status
    // strip; off, all of that comes back and the last row is brought into view.
    void inputTextViewDidFullScreenInputChanged(bool fullScreen) override;
    // Height of the keyboard above the bar's resting bottom while it is up.
    double keyboardHeight() const { return keyboardHeight_; }

    // Sending.
    void sendNormalMessage(const std::string& text);
    // A media or file message from its fields; nothing is queued without a file that exists.
    std::shared_ptr<ATMessageItem> sendMediaMessage(const IDOutgoingMessageFields& fields);

    // Scroll delegate (the plus-panel items and the recording hand-off reach the higher levels through these).
    void didClickMoreMenuFunctionItem(const IDMoreMenuItem& item) override;

    // The input bar.
    void inputTextViewDidBeginEditing(UITextView&) override;
    void didSendVoiceAction(bool selected) override;
    void didSendTextAction(const NSAttributedString& text) override;
    void didSendFaceAction(bool selected) override;
    void didSelectedMultipleMediaAction(bool selected) override;
    void didContentConstantlyChange(UITextView& textView) override;
    void inputTextViewContentDidChange(UITextView& textView) override;
    // The bar grows and shrinks with the height of its text (changes of more than 5 pt), from its 53 pt up to a top
    // kInputBarTopLimit below the view's top; a taller text scrolls inside the bar.
    static constexpr double kInputBarTopLimit = 110;
    void growWithInputText();
    // The face panel.
    void emojiKeyboard(IDEmojiMenuView&, const std::shared_ptr<IDEmoji>& item) override;
    void emojiKeyboardDidClickDeleteBtn() override;
    void emojiKeyboardSendButtonDown() override;
    // The face panel's delete button shows exactly while the input holds text.
    void showEmojiDeleteButtonForText();
    // The bar's text as plain text (faces as their tokens).
    std::string inputText() const;
    void setInputText(const std::string& text);
    void didEndRecordingVoice(const std::shared_ptr<ATMessageItem>& message) override;
    void didCancelRecordingVoice(const std::shared_ptr<ATMessageItem>& message) override;

    // Keyboard following: the keyboard tracker attached to the view while the screen is shown (from
    // viewWillAppear to viewWillDisappear); each report places the bar on the keyboard.
    void viewWillAppear(bool animated) override;
    void addObservers();
    void removeObservers();
    bool isObserving() const { return isObserving_; }
    void keyboardFrameChanged(CGRect keyboardFrameInView, bool opening, bool closing);

    // Outgoing photos, videos, camera shots, files and places, and the recent-photo suggestion. Every kind ends in
    // one stored record handed upward with sendMessage; a photo, video or file record is made only with a file that
    // exists (picked library items are copied into the user's folders first, in the picker's order).
    static constexpr std::int64_t kImageMessageLimit = 8388608; // larger pictures go as files
    // The message kind of a picked item: video 8 (6 when messageType is 6), a picture 3, or 6 above the limit.
    static std::uint64_t messageTypeForPickedItem(const ATPhotoItem& item, std::uint64_t messageType);
    void didClickMoreTypePhoto();
    void didClickMoreTypeShortVideo();
    void didClickMoreTypeFile();
    void didClickMoreTypeLocation();
    void photoPickerFinishSelectPhotosWithoutOperation(const ATPhotoItemList& items, bool isOriginal) override;
    void photoPickerFinishEditPhoto(const ATEditPhotoItem& item) override;
    void didSendPhotoList(const ATPhotoItemList& items, std::uint64_t messageType, bool isOriginal);
    void didSendEditPhoto(const ATEditPhotoItem& item, std::uint64_t messageType);
    // The camera page's result (a photo is saved as JPEG with its small copy first).
    void sendCaptureMessage(const IDCaptureMediaItem& capture);
    void sendLocationMessage(const std::string& name, const std::string& address, double latitude, double longitude);
    void sendImportedFile(const std::string& storedPath, const std::string& fileName, std::int64_t byteCount);
    void sendChatFiles(const std::vector<std::shared_ptr<ATMessageItem>>& files);
    // The plus panel moved in (false) or out (true).
    void readPhotoFromSystemPhotoGroupWithHidden(bool hidden);
    void didClickImageForecastBtn() override;

protected:
    // State the higher levels read and change.
    void setIsShowVoiceDefalut(bool value) { isShowVoiceDefalut_ = value; }
    bool isShouldScrollWithDelegateMethod() const { return isShouldScrollWithDelegateMethod_; }
    // After a keyboard report: the upper level's scrollToBottomAnimated (true) or the first scroll rule (false).
    void setIsShouldScrollWithDelegateMethod(bool value) { isShouldScrollWithDelegateMethod_ = value; }

    // The upper level's hook, set by the level that implements it to the object itself.
    std::shared_ptr<IDMT_InputBarControllerDelegate> mt_InputBarControllerDelegate() const {
        return mt_InputBarControllerDelegate_.lock();
    }
    void setMt_InputBarControllerDelegate(std::weak_ptr<IDMT_InputBarControllerDelegate> value) {
        mt_InputBarControllerDelegate_ = std::move(value);
    }
    void wireInputViews() override;

private:
    void animateToMode(std::uint64_t mode);
    void sendPickedItem(ATPhotoItemList items, std::size_t index, std::uint64_t messageType, bool isOriginal);
    bool queueOutgoing(const std::shared_ptr<ATMessageItem>& message);
    bool isObserving_ = false;
    double keyboardHeight_ = 0;
    // The status bar's style before full-screen input, put back when it ends.
    std::optional<UIStatusBarStyle> statusBarStyleBeforeFullScreen_;

    // The member's own keyboard operation and the application's state. Keyboard reports move the bar only after
    // the member acted on the input (began editing, opened or closed a panel, long-pressed a bubble); each
    // appearance and each return to the foreground starts without that. The keyboard tracker is detached while the
    // screen is hidden or the app inactive, and the input mode is kept for the next appearance.
public:
    void inputTextViewWillBeginEditing(UITextView&) override;
    void configisUserOperateWithKeyboardState() { isUserOperateWithKeyboard_ = true; }
    // Scrolls the message table to its last row by content offset, never past the end of its content.
    void firstScrollToBottomAnimated(bool animated);
    // The first appearance's scroll, run at the next turn of the main loop when the view has its final height.
    void firstScrollToBottomOnceLaidOut();
    // Observes the application's resign-active (hidden) and enter-foreground / become-active (shown) broadcasts.
    void addForeBackgroundChangeNoti();
    void removeForeBackgroundChangeNoti();
    void didEnterBackGround();
    void didEnterForeground();

private:
    // State of this level. assetShouldDisplay_: the plus panel is out, so a suggested picture may show.
    bool assetShouldDisplay_ = false;
    bool isShowVoiceDefalut_ = false;
    std::string topAsset_;
    bool isUserOperateWithKeyboard_ = false;
    bool isShouldScrollWithDelegateMethod_ = false;
    bool isFirstInit_ = true;
    bool isDidEnterBackgroundOrDisappear_ = true;
    inline static double storedKeyboardHeight_;
    std::vector<NSNotificationToken> appStateObservers_;
    std::weak_ptr<IDMT_InputBarControllerDelegate> mt_InputBarControllerDelegate_;
};
