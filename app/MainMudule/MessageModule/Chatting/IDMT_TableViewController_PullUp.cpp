// Pull up to type: dragging the message table well past its last row opens the keyboard.
#include "MainMudule/MessageModule/Chatting/IDMT_TableViewController.h"

namespace {
// Opens the keyboard when the message table is pulled far enough, using the scroll position and
// the drag flags kept by the class. A pull counts only once a call has seen the offset or the
// overshoot between 10 and 50 pt, so a jump straight past 60 does nothing.
constexpr double kZoneStart = 10;
constexpr double kZoneEnd = 50;
constexpr double kOpenPast = 60;
} // namespace

void IDMT_TableViewController::scrollToFirstResponderIfPulledUp(UIScrollView& scrollView) {
    if (&scrollView != messageTableView().get() || textViewInputViewType() != 0 || !isViewDidAppear() ||
        isEditingState())
        return;
    const double y = scrollView.contentOffset().y;
    const double contentHeight = scrollView.contentSize().height;
    const double height = scrollView.frame().size.height;
    // Distance past the resting bottom: content 1000, height 600 and inset 0 rest at 400, so y 465
    // gives 65 and passes the limit.
    const double overshoot = y - (contentHeight - height + scrollView.contentInset().bottom);
    if ((y > kZoneStart && y < kZoneEnd) || (overshoot > kZoneStart && overshoot < kZoneEnd))
        isMeetScrollToFirstResponderState_ = true;
    // Content that fits the table has no bottom to pass, so y itself is measured.
    if (contentHeight > height) {
        if (!(overshoot > kOpenPast && (isShouldScrollToFirstResponder_ || isUserDragging_)))
            return;
    } else if (!(y > kOpenPast)) {
        return;
    }
    auto bar = messageInputView();
    auto text = bar ? bar->inputTextView() : nullptr;
    if (!isMeetScrollToFirstResponderState_ || !text || !text->isUserInteractionEnabled())
        return;
    setIsShouldScrollWithDelegateMethod(true);
    text->becomeFirstResponder();
}
