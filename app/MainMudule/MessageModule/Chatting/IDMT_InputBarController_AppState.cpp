// The member's keyboard operation, the first scroll to the last row, and the input bar level's answers to the
// screen being hidden or shown and to the application leaving and coming back.
#include "MainMudule/MessageModule/Chatting/IDMT_InputBarController.h"

#include "Shared/ATHasHomeIndicatorInset.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIApplicationNotifications.h"

#include <algorithm>

namespace {
constexpr double kMinimumBarHeight = 53;

double navigationAllowance() {
    return ATHasHomeIndicatorInset() ? 88 : 64;
}
} // namespace

void IDMT_InputBarController::inputTextViewWillBeginEditing(UITextView&) {
    if (auto up = mt_InputBarControllerDelegate())
        up->chatCtlShouldReconfigMenuItems();
    isUserOperateWithKeyboard_ = true;
    setTextViewInputViewType(1);
}

void IDMT_InputBarController::firstScrollToBottomAnimated(bool animated) {
    auto table = messageTableView();
    if (!table || table->numberOfSections() < 1)
        return;
    const double contentHeight = table->contentSize().height;
    if (contentHeight + kMinimumBarHeight + navigationAllowance() <= table->frame().size.height)
        return;
    // The table already ends above the bar, so the last row's bottom is the end of the content (and its inset);
    // an offset further down would leave an empty band above the bar.
    const double bottom = contentHeight - table->bounds().size.height + table->contentInset().bottom;
    table->setContentOffset(CGPointMake(0, std::max(-table->contentInset().top, bottom)), animated);
}

void IDMT_InputBarController::firstScrollToBottomOnceLaidOut() {
    // The screen takes its place under the navigation bar after it was told it will appear: the last row is
    // brought up once the view has its final height.
    auto weak = weakSelf(this);
    RunLoop::main().post([weak] {
        auto self = weak.lock();
        auto root = self ? self->viewIfLoaded() : nullptr;
        if (!root)
            return;
        root->layoutIfNeeded();
        self->firstScrollToBottomAnimated(false);
    });
}

void IDMT_InputBarController::addForeBackgroundChangeNoti() {
    removeForeBackgroundChangeNoti();
    auto& center = NSNotificationCenter::defaultCenter();
    auto weak = weakSelf(this);
    auto on = [&](const char* name, void (IDMT_InputBarController::*handler)()) {
        appStateObservers_.push_back(
            center.addObserver(std::weak_ptr<const void>(), name, [weak, handler](const NSNotification&) {
                if (auto self = weak.lock())
                    ((*self).*handler)();
            }));
    };
    on(UIApplicationWillResignActiveNotification, &IDMT_InputBarController::didEnterBackGround);
    on(UIApplicationWillEnterForegroundNotification, &IDMT_InputBarController::didEnterForeground);
    on(UIApplicationDidBecomeActiveNotification, &IDMT_InputBarController::didEnterForeground);
}

void IDMT_InputBarController::removeForeBackgroundChangeNoti() {
    for (auto t : appStateObservers_)
        NSNotificationCenter::defaultCenter().removeObserver(t);
    appStateObservers_.clear();
}

void IDMT_InputBarController::didEnterBackGround() {
    isDidEnterBackgroundOrDisappear_ = true;
    removeObservers();
}

void IDMT_InputBarController::didEnterForeground() {
    if (!isDidEnterBackgroundOrDisappear_)
        return;
    isDidEnterBackgroundOrDisappear_ = false;
    isUserOperateWithKeyboard_ = false;
    addObservers();
    if (textViewInputViewType() != 1)
        return;
    auto bar = messageInputView();
    if (!bar)
        return;
    bar->inputTextView()->becomeFirstResponder();
    // The keyboard comes back at its largest known height.
    if (inputViewBottomLayoutConstraint() != storedKeyboardHeight_) {
        setInputViewBottomLayoutConstraint(storedKeyboardHeight_);
        layoutBottomViews();
        if (auto up = mt_InputBarControllerDelegate())
            up->scrollToBottomAnimated(false);
    }
}
