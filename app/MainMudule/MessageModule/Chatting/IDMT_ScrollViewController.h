// IDMT_ScrollViewController: the first level of the conversation controller (one object of four classes:
// IDMT_ScrollViewController <- IDMT_InputBarController <- IDMT_TableViewController <- IDMT_BaseChatController).
// It owns the view tree (horizontal container with the side list and the message table, the input bar, the three
// bottom panels parked below the screen edge, filler strips and overlays) and the state all levels share: the
// screen's context (the services it and its rows use, handed by whoever opened it), the open contact, the chat type
// and the rows. Events go upward only through mt_ScrollVCDelegate() and mt_ScrollVCViewDelegate(), which the
// higher levels set to the object itself. Every level's views and state are private to it; the higher levels reach
// them through the accessors.
//
// Main thread only, except the rows' reads (messageRows(), messageArraySnapshot()), which any thread may make; rows
// are inserted, replaced and removed on the main thread only, through the rows' own operations, which take its lock.
#pragma once

#include "Classes/Model/ATChatListItem.h"
#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiMenuView.h"
#include "MainMudule/MessageModule/Chatting/IDConversationContext.h"
#include "MainMudule/MessageModule/Chatting/IDConversationRows.h"
#include "MainMudule/MessageModule/Chatting/IDMoreMenuView.h"
#include "MainMudule/MessageModule/Chatting/InputBar/IDMessageInputView.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIActivityIndicatorView.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ATVoiceRecorderView;
class IDMessageOfVoiceCell;

// Set by the input bar level. Optional operations answer false when not implemented.
class IDMT_ScrollViewControllerDelegate {
public:
    virtual ~IDMT_ScrollViewControllerDelegate() = default;
    virtual void resetInputView() = 0;
    virtual void didClickMoreMenuFunctionItem(const IDMoreMenuItem& item) = 0;
    virtual void didEndRecordingVoice(const std::shared_ptr<ATMessageItem>& message) = 0;
    virtual void didCancelRecordingVoice(const std::shared_ptr<ATMessageItem>& message) = 0;
    virtual bool insertOneDataMessage(const std::shared_ptr<ATMessageItem>&, bool /*isSend*/) { return false; }
    virtual void didClickImageForecastBtn() {}
};

// Set by the concrete controller; every operation optional.
class IDMT_ScrollViewControllerViewDelegate {
public:
    virtual ~IDMT_ScrollViewControllerViewDelegate() = default;
    virtual bool scrollViewEditMenuViewClick(UIButton&) { return false; }
    virtual bool didClickChatReminderView() { return false; }
    virtual bool freshMoreMessages() { return false; }
    // Empty when not answered.
    virtual std::optional<bool> isTranslating() { return std::nullopt; }
};

class IDMT_ScrollViewController : public UIViewController, public IDMoreMenuViewDelegate {
public:
    IDMT_ScrollViewController();
    ~IDMT_ScrollViewController() override;
    const char* className() const override { return "IDMT_ScrollViewController"; }

    // State read outside the class.
    const std::shared_ptr<ATContactItem>& chatUser() const { return chatUser_; }
    const std::shared_ptr<ATContactItem>& chatReminderUser() const { return chatReminderUser_; }
    std::int64_t chatType() const { return chatType_; }
    const std::vector<std::shared_ptr<ATChatListItem>>& chatlistArray() const { return chatlistArray_; }
    const ATMessageList& mSelectedMsgArray() const { return mSelectedMsgArray_; }
    const std::weak_ptr<IDMessageOfVoiceCell>& currentCell() const { return currentCell_; }
    const std::weak_ptr<IDMessageOfVoiceCell>& topAudioCell() const { return topAudioCell_; }
    // 0 none, 1 keyboard, 2 emoji, 3 plus panel, 4 voice.
    std::uint64_t textViewInputViewType() const { return textViewInputViewType_; }
    bool isEditingState() const { return isEditingState_; }
    bool isViewWillDisappear() const { return isViewWillDisappear_; }
    double inputViewBottomLayoutConstraint() const { return inputViewBottomLayoutConstraint_; }
    // The member has dragged the message table at least once.
    bool isUserDidDragged() const { return isUserDidDragged_; }
    // The input bar's top while full-screen input is on (the bar then reaches from there down to its bottom);
    // empty while it is off.
    const std::optional<double>& fullScreenInputViewTopConstraint() const { return fullScreenInputViewTopConstraint_; }
    bool allowsSendVoice() const { return allowsSendVoice_; }
    void setAllowsSendVoice(bool value) { allowsSendVoice_ = value; }
    const std::shared_ptr<ATMessageItem>& recordingVoiceMsg() const { return recordingVoiceMsg_; }

    std::map<std::string, std::string>& voiceDictionary() { return voiceDictionary_; }
    static constexpr double kMinimumInputBarHeight = 53;

    // The services this screen and its rows use.
    const IDConversationContext& context() const { return *context_; }
    // The row part of that context, as the rows hold it.
    std::shared_ptr<const IDMessageCellContext> rowContext() const {
        return std::shared_ptr<const IDMessageCellContext>(context_, &context_->rows);
    }

    // The rows of the message table, top to bottom (any thread may read them).
    const IDConversationRows& messageRows() const { return messageArray_; }
    // A copy of the rows taken under their lock.
    ATMessageList messageArraySnapshot() const { return messageArray_.snapshot(); }

    // Switches.
    bool allowsChatlistDisplay() const { return allowsChatlistDisplay_; }
    void setAllowsChatlistDisplay(bool allows);
    bool isAllowSideMenu() const { return allowSideMenu_; }

    // Views. The table and the side list's toggle are made by viewDidLoad, the plus panel and the photo suggestion
    // at the first appearance (the plus panel also when it is first opened); each is empty before that.
    std::shared_ptr<UITableView> chatlistTableView();
    const std::shared_ptr<UITableView>& messageTableView() const { return messageTableView_; }
    // The side list's toggle at the message table's left edge.
    const std::shared_ptr<UIButton>& mSlidingBtn() const { return mSlidingBtn_; }
    std::shared_ptr<IDMessageInputView> messageInputView();
    // The input bar when it was made (empty before viewDidLoad).
    const std::shared_ptr<IDMessageInputView>& messageInputViewIfMade() const { return messageInputView_; }
    std::shared_ptr<ATVoiceRecorderView> voiceRecordView();
    const std::shared_ptr<ATVoiceRecorderView>& voiceRecordViewIfMade() const { return voiceRecordView_; }
    std::shared_ptr<IDEmojiMenuView> emojiMenuView();
    std::shared_ptr<IDEmojiMenuView> emojiMenuViewIfLoaded() const { return emojiMenuView_; }
    const std::shared_ptr<IDMoreMenuView>& moreMenuView() const { return moreMenuView_; }
    // The strip along the view's bottom edge (of the home indicator's height on a device that has one).
    const std::shared_ptr<UIView>& homendicatorView() const { return homendicatorView_; }
    std::shared_ptr<UIView> editBottomMenuView();
    // The multi-select bar's forward button; empty until editBottomMenuView() made the bar.
    const std::shared_ptr<UIButton>& editForwardBtn() const { return editForwardBtn_; }
    std::shared_ptr<UIButton> mChatReminderView();
    // The reminder banner's text; empty until mChatReminderView() made the banner.
    const std::shared_ptr<UILabel>& mChatReminderLabel() const { return mChatReminderLabel_; }
    std::shared_ptr<UIButton> noRunToBottomMessageButton();
    // The recent-photo suggestion (a button holding the picture's image view).
    const std::shared_ptr<UIButton>& sendImageForecastBackground() const { return sendImageForecastBackground_; }
    const std::shared_ptr<UIImageView>& sendImageForecastImageView() const { return sendImageForecastImageView_; }
    std::shared_ptr<UIView> fullScreenStatusView();
    std::shared_ptr<UILabel> noMessageLabel();
    std::shared_ptr<UIView> freshView();
    std::shared_ptr<UIActivityIndicatorView> freshActiveView();

    // Recording hand-off: the placeholder row shown while a voice is recorded.
    void preCreateRecordingVoice();
    void voiceRecordPrepare();
    void voiceRecordBegin();
    void voiceRecordFinish(const std::string& path, std::int32_t seconds);
    void voiceRecordCancel();
    // The short send sound ("voice_messageSend_done.wav" of the bundle), registered once per record view and played
    // when a recording is sent; empty when the bundle lacks it or it does not decode.
    void registerVoice();
    std::optional<std::uint32_t> sendSoundID() const;

    // Life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override;

    void createTableViewContainer();
    void createMessageTableView();
    void createMoreMenuView();
    void createSendImageForecastBackground();
    void setColors();
    void configSlidingImageView();
    void chatSlidingBtnClick();
    void didClickMoreMenuFunctionItem(const IDMoreMenuItem& item) override;
    void editMenuViewClick(UIButton& button);
    void configEditBtnsState(bool noneSelected);
    virtual void didClickChatReminderView();
    virtual void didClickImageForecastBtn();
    // The new-message badge was tapped (the table level scrolls to the last row).
    virtual void didClickRunToBottomBtn() {}
    void hideSendImageForecastBackground();
    void setBackgroundColor(const UIColor& colour);
    void setBackgroundImage(const UIImagePtr& image);
    virtual void configChatBackgroundSkin() {}
    void didUserTouchScreenForReCountTime() {}
    void backToRootViewController();

    // Reminder banner for a message of another chat: slides down from 44 pt above the view's top in 0.5 s and hides
    // itself 5 s after it arrived; a new text while it is up replaces the text and restarts the 5 s.
    void showChatReminderView(const NSAttributedString& text);
    void hideChatReminderView();
    void hideChatReminderViewDirect();

    // Places the input bar, panels and strips from the current mode and bar height (the input bar level animates).
    virtual void layoutBottomViews();
    // Bottom edge of the bar area: the view's height less 34 on a home-indicator device.
    double inputBarRestingBottom() const;
    // Vertical offset of a bottom panel's top for an open (true) or parked (false) panel.
    double panelTop(bool open) const;

protected:
    // State the higher levels read and change.
    void setChatUser(std::shared_ptr<ATContactItem> value) { chatUser_ = std::move(value); }
    void setChatReminderUser(std::shared_ptr<ATContactItem> value) { chatReminderUser_ = std::move(value); }
    void setChatType(std::int64_t value) { chatType_ = value; }
    void setChatlistArray(std::vector<std::shared_ptr<ATChatListItem>> value) { chatlistArray_ = std::move(value); }
    ATMessageList& editableSelectedMessages() { return mSelectedMsgArray_; }
    void setCurrentCell(std::weak_ptr<IDMessageOfVoiceCell> value) { currentCell_ = std::move(value); }
    void setTopAudioCell(std::weak_ptr<IDMessageOfVoiceCell> value) { topAudioCell_ = std::move(value); }
    void setTextViewInputViewType(std::uint64_t value) { textViewInputViewType_ = value; }
    void setIsEditingState(bool value) { isEditingState_ = value; }
    bool isNeedRecordRead() const { return isNeedRecordRead_; }
    void setIsNeedRecordRead(bool value) { isNeedRecordRead_ = value; }
    void setIsViewWillDisappear(bool value) { isViewWillDisappear_ = value; }
    bool isViewDidAppear() const { return isViewDidAppear_; }
    void setInputViewBottomLayoutConstraint(double value) { inputViewBottomLayoutConstraint_ = value; }
    void setIsUserDidDragged(bool value) { isUserDidDragged_ = value; }
    void setFullScreenInputViewTopConstraint(std::optional<double> value) { fullScreenInputViewTopConstraint_ = value; }
    double inputTextViewConstraintHeight() const { return inputTextViewConstraintHeight_; }
    void setInputTextViewConstraintHeight(double value) { inputTextViewConstraintHeight_ = value; }
    bool isChatBackgroundSkinEnable() const { return isChatBackgroundSkinEnable_; }

    // The upper levels' hooks: the level that implements one sets it to the object itself.
    std::shared_ptr<IDMT_ScrollViewControllerDelegate> mt_ScrollVCDelegate() const {
        return mt_ScrollVCDelegate_.lock();
    }
    void setMt_ScrollVCDelegate(std::weak_ptr<IDMT_ScrollViewControllerDelegate> value) {
        mt_ScrollVCDelegate_ = std::move(value);
    }
    std::shared_ptr<IDMT_ScrollViewControllerViewDelegate> mt_ScrollVCViewDelegate() const {
        return mt_ScrollVCViewDelegate_.lock();
    }
    void setMt_ScrollVCViewDelegate(std::weak_ptr<IDMT_ScrollViewControllerViewDelegate> value) {
        mt_ScrollVCViewDelegate_ = std::move(value);
    }

    void initilzer();
    // The table level hands the tables their data source and delegate.
    virtual void configTables() {}
    // The input bar level becomes the bar's and the panels' delegate.
    virtual void wireInputViews() {}
    void wireVoiceRecordView(ATVoiceRecorderView& recorder);
    // Made with the context of the app or of a test (IDMT_BaseChatController::create); never null.
    void setContext(std::shared_ptr<const IDConversationContext> context);
    // The rows for the levels that change them (main thread only).
    IDConversationRows& editableRows() { return messageArray_; }

private:
    // Tests put the screen into states its own operations reach only through long sequences.
    friend class IDConversationTestAccess;
    // State of this level.
    std::shared_ptr<ATContactItem> chatUser_;
    std::shared_ptr<ATContactItem> chatReminderUser_;
    std::int64_t chatType_ = 1;
    std::vector<std::shared_ptr<ATChatListItem>> chatlistArray_;
    ATMessageList mSelectedMsgArray_;
    std::weak_ptr<IDMessageOfVoiceCell> currentCell_;
    std::weak_ptr<IDMessageOfVoiceCell> topAudioCell_;
    std::uint64_t textViewInputViewType_ = 0;
    bool isEditingState_ = false;
    bool isNeedRecordRead_ = false;
    bool isViewWillDisappear_ = false;
    bool isViewDidAppear_ = false;
    double inputViewBottomLayoutConstraint_ = 0;
    bool isUserDidDragged_ = false;
    std::optional<double> fullScreenInputViewTopConstraint_;
    double inputTextViewConstraintHeight_ = kMinimumInputBarHeight;
    bool allowsSendVoice_ = true;
    bool allowsSendMultiMedia_ = true;
    bool allowsSendFace_ = true;
    bool isChatBackgroundSkinEnable_ = false;
    bool isRecordingVoice_ = false;
    std::shared_ptr<ATMessageItem> recordingVoiceMsg_;
    std::shared_ptr<const IDConversationContext> context_ = std::make_shared<const IDConversationContext>();
    IDConversationRows messageArray_;
    bool allowsChatlistDisplay_ = false;
    bool allowSideMenu_ = true;
    bool didAppearOnce_ = false;
    bool inputBarMade_ = false;
    std::map<std::string, std::string> voiceDictionary_;
    std::weak_ptr<IDMT_ScrollViewControllerDelegate> mt_ScrollVCDelegate_;
    std::weak_ptr<IDMT_ScrollViewControllerViewDelegate> mt_ScrollVCViewDelegate_;
    // Views of this level.
    std::shared_ptr<UIScrollView> tableViewContainer_; // holds the side list and the message table side by side
    std::shared_ptr<UITableView> messageTableView_;
    std::shared_ptr<UIButton> mSlidingBtn_;
    std::shared_ptr<IDMoreMenuView> moreMenuView_;
    std::shared_ptr<UIView> homendicatorView_;
    std::shared_ptr<UIView> bottomFillerView_; // fills the view below the input bar
    std::shared_ptr<UIButton> editForwardBtn_, editCollcetBtn_, editDeleteBtn_;
    std::shared_ptr<UILabel> mChatReminderLabel_;
    std::shared_ptr<UIButton> sendImageForecastBackground_;
    std::shared_ptr<UIImageView> sendImageForecastImageView_;
    std::shared_ptr<UITableView> chatlistTableView_;
    std::shared_ptr<IDMessageInputView> messageInputView_;
    std::shared_ptr<ATVoiceRecorderView> voiceRecordView_;
    std::shared_ptr<IDEmojiMenuView> emojiMenuView_;
    std::shared_ptr<UIView> editBottomMenuView_;
    std::shared_ptr<UIButton> mChatReminderView_;
    std::shared_ptr<UIButton> noRunToBottomMessageButton_;
    std::shared_ptr<UIView> fullScreenStatusView_;
    std::shared_ptr<UILabel> noMessageLabel_;
    std::shared_ptr<UIView> freshView_;
    std::shared_ptr<UIActivityIndicatorView> freshActiveView_;
    std::shared_ptr<UIImageView> backgroundImageView_;
    std::uint64_t recordGeneration_ = 0;
    std::uint64_t chatReminderGeneration_ = 0; // the latest show or hide of the reminder banner
    void playSendSound();
    std::shared_ptr<const std::uint32_t> sendSound_; // disposes the registered sound with the controller
    bool barWasTranslucent_ = true;
};
