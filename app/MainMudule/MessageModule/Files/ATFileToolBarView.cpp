// The received-file page's bottom bar.
#include "MainMudule/MessageModule/Files/ATFileToolBarView.h"

#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIColor.h"
#include "uikit/text/UIFont.h"

namespace {

// Shows the state of a file download in one bar and passes taps on as operation codes. setupViews
// creates all the controls once; setBarStatus then picks which of them are visible, and
// layoutSubviews places them all, hidden ones included. A tap changes nothing here by itself:
// report hands the code to the owner's handler, and the owner answers with setBarStatus,
// configProgress or setOperateEnable.
UIColor linkBlue() {
    return UIColor::colorWithRed(24 / 255.0, 180 / 255.0, 237 / 255.0, 1);
}

// Vertical centre of the controls, measured from the top and not taken from the bounds, so a bar
// made taller to cover the bottom safe area keeps them in its upper 50 points.
constexpr double kCentre = 25;

} // namespace

std::shared_ptr<ATFileToolBarView> ATFileToolBarView::create(CGRect frame) {
    auto bar = std::make_shared<ATFileToolBarView>(frame);
    bar->setupViews();
    return bar;
}

ATFileToolBarView::ATFileToolBarView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::colorWithWhite(248 / 255.0, 1));
}

void ATFileToolBarView::setupViews() {
    auto weak = weakSelf(this);
    // Tag and code are separate numbers: the close button has tag 3 but reports 1, and the forward
    // button has tag 2 but reports 3. The action holds the bar weakly, since the bar owns the
    // button.
    auto make = [&](long tag, long code) {
        auto button = UIButton::buttonWithType(UIButtonType::custom);
        button->setTag(tag);
        button->setExclusiveTouch(true);
        button->addAction(
            [weak, code](UIControl&) {
                if (auto self = weak.lock())
                    self->report(code);
            },
            UIControlEventTouchUpInside);
        addSubview(button);
        return button;
    };
    downBtn = make(0, 0);
    externalOpenBtn = make(1, 2);
    externalOpenBtn->setTitle(std::string("用其他应用打开"), UIControlStateNormal);
    externalOpenBtn->setTitleColor(linkBlue(), UIControlStateNormal);
    externalOpenBtn->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    transmitBtn = make(2, 3);
    transmitBtn->setImage(UIImage::imageNamed("btn_file_review_forward_normal"), UIControlStateNormal);
    transmitBtn->setHidden(true);
    closeBtn = make(3, 1);
    closeBtn->setImage(UIImage::imageNamed("icon_common_error_tip_normal"), UIControlStateNormal);
    progressView = std::make_shared<UIProgressView>(CGRectZero);
    addSubview(progressView);
    progressLabel = std::make_shared<UILabel>(CGRectZero);
    progressLabel->setFont(UIFont::systemFontOfSize(10));
    progressLabel->setTextColor(UIColor::grayColor());
    progressLabel->setTextAlignment(NSTextAlignment::center);
    addSubview(progressLabel);
    // Must come last, because setBarStatus uses the buttons and progress views without null
    // checks.
    setBarStatus(0);
}

void ATFileToolBarView::report(long code) {
    if (operationHandle_)
        operationHandle_(code);
}

void ATFileToolBarView::setBarStatus(long status) {
    barStatus_ = status;
    // One button serves states 0 and 2, so each branch below also clears what the other one set:
    // the image or the title.
    downBtn->setHidden(status != 0 && status != 2);
    if (status == 0) {
        downBtn->setImage(UIImage::imageNamed("btn_file_review_download_normal"), UIControlStateNormal);
        downBtn->setTitle(std::nullopt, UIControlStateNormal);
    } else if (status == 2) {
        downBtn->setImage(nullptr, UIControlStateNormal);
        downBtn->setTitle(std::string("恢复下载"), UIControlStateNormal);
        downBtn->setTitleColor(linkBlue(), UIControlStateNormal);
        downBtn->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    }
    externalOpenBtn->setHidden(status != 3);
    const bool downloading = status == 1;
    progressView->setHidden(!downloading);
    progressLabel->setHidden(!downloading);
    closeBtn->setHidden(!downloading);
    // The download button's width depends on the state, 90 for the text and 40 for the icon, so a
    // new state needs a new layout.
    setNeedsLayout();
}

void ATFileToolBarView::configProgress(double fraction, const std::string& formatedSize) {
    progressView->setProgress(float(std::clamp(fraction, 0.0, 1.0)));
    progressLabel->setText(formatedSize);
}

void ATFileToolBarView::setOperateEnable(bool enable) {
    downBtn->setEnabled(enable);
    externalOpenBtn->setEnabled(enable);
    transmitBtn->setEnabled(enable);
}

void ATFileToolBarView::layoutSubviews() {
    UIView::layoutSubviews();
    const double w = bounds().size.width;
    downBtn->setFrame(CGRectMake(15, kCentre - 20, barStatus_ == 2 ? 90 : 40, 40));
    externalOpenBtn->setFrame(CGRectMake(15, kCentre - 20, 130, 40));
    transmitBtn->setFrame(CGRectMake(w - 15 - 40, kCentre - 20, 40, 40));
    // At width 375 the progress bar is 310 wide and ends at 325; the close button then spans 329
    // to 359.
    const double barWidth = std::max(0.0, w - 15 - 50);
    progressView->setFrame(CGRectMake(15, kCentre - 1, barWidth, 2));
    closeBtn->setFrame(CGRectMake(15 + barWidth + 4, kCentre - 15, 30, 30));
    // The text sits at y 8 to 22, two points above the progress bar, which starts at 24.
    progressLabel->setFrame(CGRectMake(15, kCentre - 1 - 2 - 14, barWidth, 14));
}
