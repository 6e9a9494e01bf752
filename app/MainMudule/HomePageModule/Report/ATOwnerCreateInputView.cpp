// The growing remark block of the report form.
#include "MainMudule/HomePageModule/Report/ATOwnerCreateInputView.h"

#include "Shared/ATCalculateHelper.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIWindow.h"

#include <algorithm>
#include <cmath>

// Shows the remark editor and keeps its height in step with its text. An edit arrives in
// textViewDidChange, which trims the text, has measure store the new height in textHeight_, asks
// for a layout and then tells the owner. contentHeight derives from the same field, so the owner
// can resize the block from inside its callback.
ATOwnerCreateInputView::ATOwnerCreateInputView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    titleLabel_ = UILabel::create();
    titleLabel_->setText("备注");
    titleLabel_->setFont(UIFont::systemFontOfSize(16));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    textView_ = PlaceholderTextView::create();
    textView_->setFont(UIFont::systemFontOfSize(16));
    textView_->setTextColor(UIColor_textBlackColor());
    textView_->setChangePlaceholder("点击输入", UIColor_textPlaceholderColor());
    textView_->setPlaceholder("点击输入");
    textView_->setScrollEnabled(false);
    textView_->setMaxLength(kMaxLength);
    // The key window is looked up when the limit is hit, not when the view is built; with no key
    // window, no message appears. The block captures nothing, so it cannot keep this view alive.
    textView_->maxLengthReached = [] {
        if (UIWindow* window = UIApplication::sharedApplication().keyWindow())
            at_showError(std::static_pointer_cast<UIView>(window->shared_from_this()), "已达到最大输入长度", 1);
    };
    addSubview(titleLabel_);
    addSubview(textView_);
}

// The delegate is handed over as a shared pointer, which does not exist until make_shared has
// returned, so the constructor cannot set it.
std::shared_ptr<ATOwnerCreateInputView> ATOwnerCreateInputView::create(CGRect frame) {
    auto view = std::make_shared<ATOwnerCreateInputView>(frame);
    view->textView_->setDelegate(view);
    return view;
}

// Width and font size must match layoutSubviews and the text view, or the lines would wrap
// differently from the measurement. A measured 57.3 gives 58 + 1 = 59; 19.1 gives 21, raised to
// 30; 199.2 gives 201, so the height stays at 200 and scrolling starts. The 400 bound lies above
// 200, so a text that reaches it still counts as too tall.
void ATOwnerCreateInputView::measure() {
    const double width = UIScreen::mainScreen().bounds().size.width - 122;
    const CGSize size = ATCalculateHelper::calculateTextSize(textView_->text(), CGSizeMake(width, 400), 16);
    const double height = std::ceil(size.height) + 1;
    if (height > 200) {
        textView_->setScrollEnabled(true);
        textHeight_ = 200;
    } else {
        textView_->setScrollEnabled(false);
        textHeight_ = std::max(30.0, height);
    }
}

void ATOwnerCreateInputView::textViewDidChange(UITextView&) {
    // Trimming comes first, so that both the height and the reported text are those of the
    // shortened remark.
    textView_->enforceMaxLength();
    measure();
    setNeedsLayout();
    if (didInputCellTextChangedBlock)
        didInputCellTextChangedBlock(std::string(textView_->text()));
}

std::optional<bool> ATOwnerCreateInputView::shouldChangeTextInRange(UITextView&, NSRange,
                                                                    const std::string& replacement) {
    // The line break is still inserted, because the method allows every change. Only a replacement
    // that is exactly one break counts: pasting "a\nb" does not call the block.
    if (replacement == "\n" && didInputCellTextReturnBlock)
        didInputCellTextReturnBlock();
    return true;
}

void ATOwnerCreateInputView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    titleLabel_->setFrame(CGRectMake(13, 20, 60, 22));
    // Taken from the screen, as in measure, and not from this view's own width. On a 375 wide
    // screen it is 253, so in a block 351 wide the text starts at 351 - 15 - 253 = 83, clear of
    // the title that ends at 73.
    const double width = UIScreen::mainScreen().bounds().size.width - 122;
    textView_->setFrame(CGRectMake(size.width - 15 - width, 15, width, textHeight_));
}
