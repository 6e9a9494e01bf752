/*
 * Creates and places the button and scroll view used by the real-name steps. Both frames are
 * computed from the page's bounds alone, and creation and later layout use the same two functions,
 * so they cannot drift apart.
 */
#include "MainMudule/AuthModule/ATAuthStepLayout.h"

#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "uikit/text/UIFont.h"

std::shared_ptr<ATGradientButton> ATAuthStepLayout::stepButton(CGRect frame, const std::string& title,
                                                               std::function<void()> action) {
    auto button = ATGradientButton::create(frame);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(18));
    button->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
    button->setTitleColor(UIColor_textDarkGrayColor(), UIControlStateHighlighted);
    button->setClipsToBounds(true);
    button->setMCornerRadius(22);
    // The button keeps the action, so an action that captures the button's owner should do so
    // weakly.
    button->addAction([action = std::move(action)](UIControl&) { action(); }, UIControlEventTouchUpInside);
    return button;
}

CGRect ATAuthStepLayout::bottomButtonFrame(CGRect bounds) {
    // On a page 812 high with a home indicator the button starts at 812 - 46 - 44 = 722, and the
    // scroll view ends at 710.
    const double bottom = ATHasHomeIndicatorInset() ? 46 : 12;
    return CGRectMake(21, bounds.size.height - bottom - 44, bounds.size.width - 42, 44);
}

CGRect ATAuthStepLayout::scrollFrame(CGRect bounds) {
    return CGRectMake(0, 0, bounds.size.width, bottomButtonFrame(bounds).origin.y - 12);
}

void ATAuthStepLayout::addBottomButtonAndScrollView(UIView& page, const std::string& title,
                                                    std::function<void()> action,
                                                    std::shared_ptr<ATGradientButton>& button,
                                                    std::shared_ptr<UIScrollView>& scrollView) {
    const CGRect bounds = page.bounds();
    button = stepButton(bottomButtonFrame(bounds), title, std::move(action));
    // Starts disabled; the page enables it once its own input is complete.
    button->setEnabled(false);
    page.addSubview(button);
    scrollView = UIScrollView::create(scrollFrame(bounds));
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->keyboardDismissMode = UIScrollViewKeyboardDismissMode::onDrag;
    page.addSubview(scrollView);
}

// Accepts null for either view, because a page can be laid out before it has created them; in that
// case neither is moved.
void ATAuthStepLayout::layoutBottomButtonAndScrollView(const UIView& page, UIView* button, UIView* scrollView) {
    if (!button || !scrollView)
        return;
    button->setFrame(bottomButtonFrame(page.bounds()));
    scrollView->setFrame(scrollFrame(page.bounds()));
}
