// Input modes, keyboard following and the making of outgoing messages.
#include "MainMudule/MessageModule/Chatting/IDMT_InputBarController.h"

#include "Classes/Manager/Database/ATEmojiDBHelper.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiDataManager.h"
#include "MainMudule/MessageModule/Chatting/IDConversationPlaceholderPages.h"
#include "MainMudule/MessageModule/Chatting/InputBar/IDAttributedTextView.h"
#include "MainMudule/MessageModule/Chatting/InputBar/IDReplayMessageLabel.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "foundation/NSFileManager.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIViewAnimation.h"
#include "uikit/views/UIWindow.h"

#include <algorithm>
#include <cmath>

// Moves the input bar between its modes (0 closed, 1 keyboard, 2 emoji panel, 3 plus panel, 4
// voice), fits its height to the text, and turns its content into messages. Mode changes end in
// animateToMode: panel modes reach it through setInputMode, the keyboard mode through the text
// view's begin-editing callback. Bar height and bottom distance are shared by typing, reply state
// and full screen, and each of these sets its values before layoutBottomViews places the views.
// Sending makes and stores the message first, then passes it on.
IDMT_InputBarController::IDMT_InputBarController() = default;

IDMT_InputBarController::~IDMT_InputBarController() {
    removeObservers();
    removeForeBackgroundChangeNoti();
}

std::int64_t IDMT_InputBarController::currentUserID() const {
    return chatUser() ? chatUser()->groupId : 0;
}

void IDMT_InputBarController::viewDidLoad() {
    IDMT_ScrollViewController::viewDidLoad();
    // The controller is its own scroll delegate. The reference is weak, as a strong one would keep
    // the controller alive forever.
    setMt_ScrollVCDelegate(weakSelf(this));
    wireInputViews();
    isFirstInit_ = true;
    isDidEnterBackgroundOrDisappear_ = true;
    storedKeyboardHeight_ = 0;
}

void IDMT_InputBarController::viewWillDisappear(bool animated) {
    IDMT_ScrollViewController::viewWillDisappear(animated);
    didEnterBackGround();
    // The text view leaves the window with the screen; the mode stays for the next appearance, which opens the
    // keyboard again in mode 1.
    if (auto bar = messageInputView(); bar && bar->inputTextView()->isFirstResponder())
        bar->inputTextView()->resignFirstResponder();
}

// Connects only the panels that exist already. The emoji panel is asked for through its "if
// loaded" accessor, so wiring doesn't build it.
void IDMT_InputBarController::wireInputViews() {
    if (auto bar = messageInputView())
        bar->delegate = weakSelf(this);
    if (auto panel = emojiMenuViewIfLoaded())
        panel->delegate = weakSelf(this);
    if (moreMenuView())
        moreMenuView()->delegate = weakSelf(this);
}

std::string IDMT_InputBarController::inputText() const {
    // The accessor isn't const, hence the cast. Without a bar the text reads as empty.
    auto bar = const_cast<IDMT_InputBarController*>(this)->messageInputView();
    return bar ? IDAttributedTextView::plainTextOf(bar->inputTextView()->attributedText()) : std::string();
}

void IDMT_InputBarController::setInputText(const std::string& text) {
    if (auto bar = messageInputView())
        bar->inputTextView()->setText(text);
    // The height is fitted here directly, so text set from code resizes the bar in the same way as
    // typing.
    growWithInputText();
}

// Mode 1 is entered from here, so a tap into the text and a button that returns to the keyboard
// take the same path.
void IDMT_InputBarController::inputTextViewDidBeginEditing(UITextView&) {
    animateToMode(1);
}

// Deselecting the button goes back to the keyboard, not to the closed bar. The face and plus
// buttons do the same.
void IDMT_InputBarController::didSendVoiceAction(bool selected) {
    setInputMode(selected ? 4 : 1);
}
void IDMT_InputBarController::didSendFaceAction(bool selected) {
    setInputMode(selected ? 2 : 1);
    // This comes after setInputMode, which builds the emoji panel. Before that the delete button
    // call would find no panel and do nothing.
    if (selected) {
        IDEmojiDataManager::sharedEmojiManager().updateRecentEmoji();
        showEmojiDeleteButtonForText();
    }
}
void IDMT_InputBarController::didSelectedMultipleMediaAction(bool selected) {
    setInputMode(selected ? 3 : 1);
}

void IDMT_InputBarController::didSendTextAction(const NSAttributedString& text) {
    sendNormalMessage(IDAttributedTextView::plainTextOf(text));
}

void IDMT_InputBarController::didContentConstantlyChange(UITextView&) {
    if (auto up = mt_InputBarControllerDelegate())
        up->inputBarContentConstantlyChange(inputText());
}

void IDMT_InputBarController::inputTextViewContentDidChange(UITextView&) {
    growWithInputText();
}

// Fits the bar's height to the text, between a least height and the room left above the bar. It
// needs a loaded view and does nothing without one.
void IDMT_InputBarController::growWithInputText() {
    auto bar = messageInputView();
    if (!bar || !viewIfLoaded())
        return;
    const auto& text = bar->inputTextView();
    const double oneLine = text->font().lineHeight() + text->textContainerInset.top + text->textContainerInset.bottom;
    // The huge height leaves the measurement unbounded, so the result is the full height of the
    // wrapped text at the current width.
    const double content = text->sizeThatFits({text->bounds().size.width, 1e6}).height;
    // The bar's bottom edge as it is now: the resting position less the distance it is raised by a
    // panel or the keyboard. A raised bar therefore has less room to grow.
    const double barBottom = inputBarRestingBottom() - inputViewBottomLayoutConstraint();
    const double tallest = std::max(kMinimumInputBarHeight, barBottom - kInputBarTopLimit);
    // The reply row, while open, sits above the text and adds its height to the bar's least height.
    const double least = kMinimumInputBarHeight + (bar->isReplyMessageState() ? kReplyRowHeight : 0);
    // Only the height beyond the first line is added. With a least height of 50, one line of 36
    // and content of 76, the bar wants 50 + 40 = 90, and a tallest height of 80 cuts that to 80.
    // The inner maximum keeps the least height even when the room is smaller.
    const double wanted = std::min(std::max(least, tallest), least + std::max(0.0, content - oneLine));
    // Changes of up to 5 points are ignored to keep the bar steady, except a return to the least
    // height. From 88 a wanted 90 is skipped, while from 53 a least height of 50 is still applied.
    if (std::abs(wanted - inputTextViewConstraintHeight()) <= 5 &&
        !(wanted == least && inputTextViewConstraintHeight() != wanted))
        return;
    setInputTextViewConstraintHeight(wanted);
    layoutBottomViews();
    // The text area changed its height with the bar: it shows the lines at the caret, never space past the end.
    bar->layoutIfNeeded();
    // The furthest offset that still fills the text area. It is zero when all the text fits.
    const double hidden = std::max(0.0, text->contentSize().height - text->bounds().size.height);
    if (text->contentOffset().y > hidden)
        text->setContentOffset(CGPointMake(0, hidden), false);
    text->scrollRangeToVisible(text->selectedRange());
    if (auto up = mt_InputBarControllerDelegate())
        up->scrollToBottomAnimated(false);
}

void IDMT_InputBarController::showEmojiDeleteButtonForText() {
    if (auto panel = emojiMenuViewIfLoaded())
        panel->configEmojiDeleteBtnShow(!inputText().empty());
}

void IDMT_InputBarController::emojiKeyboard(IDEmojiMenuView&, const std::shared_ptr<IDEmoji>& item) {
    auto bar = messageInputView();
    if (!item || !bar)
        return;
    // The bar makes the "[name]" token of a face name itself.
    if (item->type == IDEmoji::kTypeFace)
        bar->appenEmoji(item->emojiName, false);
    else if (item->type == IDEmoji::kTypeUnicode)
        bar->appenEmoji(item->emojiPath(), true);
    else
        return;
    // The insertion came from code, so the bar's change handling is run by hand.
    bar->textViewDidChange(*bar->inputTextView());
    IDEmoji used = *item; // the panel's item stays as listed; the stored row gets the time of use
    ATEmojiDBHelper::insertOneEmoji(used);
    showEmojiDeleteButtonForText();
}

// The delete button is updated after the deletion, so it disappears together with the last piece
// of text.
void IDMT_InputBarController::emojiKeyboardDidClickDeleteBtn() {
    if (auto bar = messageInputView()) {
        bar->deleteLastText();
        growWithInputText();
    }
    showEmojiDeleteButtonForText();
}

void IDMT_InputBarController::emojiKeyboardSendButtonDown() {
    if (auto bar = messageInputView()) {
        // Full screen input is left before sending, as the message is sent from the normal chat
        // layout.
        bar->resetFullScreenInputStatus();
        sendNormalMessage(inputText());
    }
}

// Mode 1 only asks for the keyboard and returns, because animateToMode then follows from
// inputTextViewDidBeginEditing. The other modes give up the keyboard first.
void IDMT_InputBarController::setInputMode(std::uint64_t mode) {
    auto bar = messageInputView();
    if (mode == 1) {
        if (bar)
            bar->inputTextView()->becomeFirstResponder();
        return;
    }
    if (bar && bar->inputTextView()->isFirstResponder())
        bar->inputTextView()->resignFirstResponder();
    // Called for its effect: the panel has to exist before animateToMode lays it out. The same
    // holds for the plus panel below.
    if (mode == 2)
        emojiMenuView();
    if (mode == 3)
        createMoreMenuView();
    animateToMode(mode);
}

void IDMT_InputBarController::animateToMode(std::uint64_t mode) {
    // Read before the new mode is stored, since the test for the plus panel needs to know which
    // mode is being left.
    const std::uint64_t previous = textViewInputViewType();
    isUserOperateWithKeyboard_ = true;
    isShouldScrollWithDelegateMethod_ = true;
    setTextViewInputViewType(mode);
    if (mode == 2 || mode == 3 || mode == 4) {
        auto root = view();
        // The space below the resting bar. It is subtracted so that the bar's bottom ends 240
        // points above the view's bottom: with a view of 812 and a resting bottom of 778, rest is
        // 34 and the bar is raised by 206, to 572. Mode 1 leaves the distance unchanged here.
        double rest = root->bounds().size.height - inputBarRestingBottom();
        setInputViewBottomLayoutConstraint(240 - rest);
    } else if (mode == 0) {
        setInputViewBottomLayoutConstraint(0);
    }
    auto self = strongSelf(this);
    // The plus panel moves in for mode 3 and out for any other open mode or when it closes; the suggestion above
    // it follows in the same animation.
    const bool plusPanelMoves = sendImageForecastBackground() && (mode != 0 || previous == 3);
    UIView::animateWithDuration(0.3, [self, plusPanelMoves, mode] {
        self->layoutBottomViews();
        if (plusPanelMoves)
            self->readPhotoFromSystemPhotoGroupWithHidden(mode != 3);
    });
    // Opening a mode covers part of the list, so its end is scrolled back into view. Closing
    // leaves the list where it is.
    if (mode != 0)
        if (auto up = mt_InputBarControllerDelegate())
            up->scrollToBottomAnimated(false);
}

void IDMT_InputBarController::resetInputView() {
    auto bar = messageInputView();
    // A panel's button must not stay selected once its panel is closed, or its next tap would deselect it.
    if (bar && textViewInputViewType() != 0)
        bar->resetAllButtonSelectStates();
    if (bar && bar->inputTextView()->isFirstResponder())
        bar->inputTextView()->resignFirstResponder();
    // A bar already at rest is not animated again. The distance is tested too, so a bar that is
    // still raised in mode 0 also comes down.
    if (textViewInputViewType() != 0 || inputViewBottomLayoutConstraint() != 0)
        animateToMode(0);
}

// Asks only a bar that has been made, so the question doesn't create one.
bool IDMT_InputBarController::isReplyMessageState() const {
    const auto& bar = messageInputViewIfMade();
    return bar && bar->isReplyMessageState();
}

void IDMT_InputBarController::enterReplyStateWithMessage(const std::shared_ptr<ATMessageItem>& message) {
    auto bar = messageInputView();
    if (!bar || !message)
        return;
    // Read before the bar is switched. Choosing a second message to reply to then changes only the
    // quoted message, and the row's height isn't added twice.
    const bool wasOpen = bar->isReplyMessageState();
    bar->configComposeApplyMessageState(true, inputTextViewConstraintHeight());
    if (!wasOpen)
        setInputTextViewConstraintHeight(inputTextViewConstraintHeight() + kReplyRowHeight);
    bar->replyMessageLabel()->setMessage(message);
    layoutBottomViews();
}

void IDMT_InputBarController::didTextViewRemoveReplyMessageState() {
    auto bar = messageInputViewIfMade();
    if (!bar || !bar->isReplyMessageState())
        return;
    bar->configComposeApplyMessageState(false, inputTextViewConstraintHeight());
    // Takes back the height added on entry, but never below the minimum of a bar without a reply
    // row.
    setInputTextViewConstraintHeight(
        std::max(kMinimumInputBarHeight, inputTextViewConstraintHeight() - kReplyRowHeight));
    layoutBottomViews();
}

void IDMT_InputBarController::inputTextViewDidFullScreenInputChanged(bool fullScreen) {
    auto root = viewIfLoaded();
    auto bar = messageInputViewIfMade();
    if (!root || !bar)
        return;
    auto* nav = navigationController();
    auto& app = UIApplication::sharedApplication();
    if (nav) {
        nav->interactivePopGestureRecognizer()->setEnabled(!fullScreen);
        nav->setNavigationBarHidden(fullScreen, true);
    }
    if (fullScreen) {
        setFullScreenInputViewTopConstraint(ATHasHomeIndicatorInset() ? 44 : 20);
        // Saved only when nothing is saved yet, so a repeated call in full screen doesn't replace
        // the original style with the default one set below.
        if (!statusBarStyleBeforeFullScreen_)
            statusBarStyleBeforeFullScreen_ = app.statusBarStyle();
        app.setStatusBarStyle(UIStatusBarStyle::defaultStyle);
    } else {
        setFullScreenInputViewTopConstraint(std::nullopt);
        if (statusBarStyleBeforeFullScreen_)
            app.setStatusBarStyle(*statusBarStyleBeforeFullScreen_);
        statusBarStyleBeforeFullScreen_.reset();
    }
    // The screen takes the navigation bar's room (or gives it back) before the bar is placed on it.
    if (nav)
        nav->view()->layoutIfNeeded();
    root->layoutIfNeeded();
    layoutBottomViews();
    auto status = fullScreenStatusView();
    status->setHidden(!fullScreen);
    if (fullScreen) {
        root->bringSubviewToFront(status);
        return;
    }
    // The text may have changed in full screen, so the normal height is worked out again before
    // the bar is animated back.
    growWithInputText();
    auto self = strongSelf(this);
    UIView::animateWithDuration(0.3, [self, bar] {
        bar->layoutIfNeeded();
        bar->inputTextView()->scrollRangeToVisible(bar->inputTextView()->selectedRange());
        self->layoutBottomViews();
        if (auto up = self->mt_InputBarControllerDelegate())
            up->scrollToBottomAnimated(false);
    });
}

void IDMT_InputBarController::sendNormalMessage(const std::string& text) {
    if (text.empty() || !chatUser())
        return;
    std::optional<IDMessageContentPiece> quote;
    auto bar = messageInputViewIfMade();
    // The bar exists whenever the reply state is true, so it can be used here without a check of
    // its own.
    if (auto replied = isReplyMessageState() ? bar->replyMessageLabel()->message() : nullptr) {
        IDMessageContentPiece q;
        q.messageSplitType = 9;
        q.atUid = std::to_string(replied->fromId);
        q.applyMsgid = std::to_string(replied->msgid);
        q.applyTime = std::to_string(replied->msgTime);
        // What the member read of the quoted message (faces as tokens, never piece JSON), without the opening
        // quotation mark of a place or file introduction.
        std::string quoted = IDReplayMessageLabel::introductionOf(*replied);
        // A search from the end limited to position 0 is a prefix test. The mark takes several
        // bytes in UTF-8, so the length comes from the string and not from a count of characters.
        if (quoted.rfind("\u201C", 0) == 0)
            quoted = quoted.substr(std::string("\u201C").size());
        q.content = quoted;
        quote = q;
        // The row is closed only after the quote has been built from its message.
        didTextViewRemoveReplyMessageState();
    }
    IDOutgoingMessageFields fields;
    fields.msgType = 0;
    fields.content = IDMessageContentWriter::contentWithText(text, quote);
    const auto& services = context();
    // The message is made and stored before the delegate gets it. A null result means that nothing
    // is handed on.
    auto message = services.makeAndStoreMessage ? services.makeAndStoreMessage(*chatUser(), fields) : nullptr;
    if (message)
        if (auto up = mt_InputBarControllerDelegate())
            up->sendMessage(message, chatType());
    // Emptying the text also shrinks the bar to its least height through growWithInputText.
    setInputText("");
    showEmojiDeleteButtonForText();
}

// Requires a chat user and an existing file. A null result tells the caller that nothing was
// queued, otherwise it gets the same object that went into the queue.
std::shared_ptr<ATMessageItem> IDMT_InputBarController::sendMediaMessage(const IDOutgoingMessageFields& fields) {
    if (!chatUser() || fields.filepath.empty() || !NSFileManager::defaultManager().fileExistsAtPath(fields.filepath))
        return nullptr;
    const auto& services = context();
    auto message = services.makeAndStoreMessage ? services.makeAndStoreMessage(*chatUser(), fields) : nullptr;
    if (message)
        queueOutgoing(message);
    return message;
}
