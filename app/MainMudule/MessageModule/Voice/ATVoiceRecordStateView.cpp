// The recording status line.
#include "MainMudule/MessageModule/Voice/ATVoiceRecordStateView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "uikit/controls/UIActivityIndicatorView.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIImage.h"

#include <cstdio>

namespace {
// Shows what the recorder is doing in one line: hint, spinner, level picture with running time, or
// cancel hint. updateVoiceRecorderViewStatus switches between these and ends with a forced layout,
// while the duration and level updates are dropped unless the status is 2 or 3. The level picture,
// duration label and spinner are built by their getters on first use. The cancel label works
// differently: it is created on entering status 3 and destroyed on leaving it, so its mere
// existence is read as state.
std::shared_ptr<UILabel> greyLabel(double size) {
    auto label = UILabel::create();
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(UIColor::grayColor());
    label->setTextAlignment(NSTextAlignment::center);
    label->setFont(UIFont::systemFontOfSize(size));
    return label;
}
} // namespace

std::shared_ptr<ATVoiceRecordStateView> ATVoiceRecordStateView::create() {
    auto view = std::make_shared<ATVoiceRecordStateView>();
    view->commonInit();
    return view;
}

// The state label must exist before status 0 is applied, because that branch writes to it without
// a null check. Applying the status also builds the other three parts through their getters.
void ATVoiceRecordStateView::commonInit() {
    stateLabel_ = greyLabel(16);
    addSubview(stateLabel_);
    updateVoiceRecorderViewStatus(0);
}

std::shared_ptr<UIImageView> ATVoiceRecordStateView::levelView() {
    if (!levelView_) {
        levelView_ = UIImageView::create(UIImage::imageNamed(levelImage_));
        levelView_->setHidden(true);
        addSubview(levelView_);
    }
    return levelView_;
}

std::shared_ptr<UILabel> ATVoiceRecordStateView::durationLabel() {
    if (!durationLabel_) {
        durationLabel_ = greyLabel(14);
        durationLabel_->setText("0:00");
        durationLabel_->setHidden(true);
        addSubview(durationLabel_);
    }
    return durationLabel_;
}

std::shared_ptr<UIActivityIndicatorView> ATVoiceRecordStateView::indicatorView() {
    if (!indicatorView_) {
        indicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::gray);
        addSubview(indicatorView_);
    }
    return indicatorView_;
}

// In a view 300 wide and 20 high the state label starts at x 50, or at 65 while preparing, which
// leaves room for the spinner at 112.5.
void ATVoiceRecordStateView::layoutSubviews() {
    const CGRect b = bounds();
    const double cx = b.size.width / 2;
    const double cy = b.size.height / 2;
    stateLabel_->setFrame(CGRectMake(cx - 100 + (preparingOffset_ ? 15 : 0), cy - 10, 200, 20));
    // The fields are tested directly, because calling the getters here would add subviews in the
    // middle of a layout pass.
    if (indicatorView_)
        indicatorView_->setFrame(CGRectMake(cx - 30 - 7.5, cy - 7.5, 15, 15));
    if (levelView_)
        levelView_->setFrame(CGRectMake(cx - 65.5, cy - 7, 131, 14));
    if (durationLabel_)
        durationLabel_->setFrame(CGRectMake(cx - 25, cy - 6.5, 50, 13));
    if (cancelLabel_)
        cancelLabel_->setFrame(b);
}

void ATVoiceRecordStateView::updateVoiceRecorderViewStatus(unsigned status) {
    viewStatus_ = status;
    auto dropCancelHint = [this] {
        if (cancelLabel_) {
            cancelLabel_->removeFromSuperview();
            cancelLabel_.reset();
        }
    };
    switch (status) {
        case 0:
            preparingOffset_ = false;
            stateLabel_->setHidden(false);
            stateLabel_->setText("长按说话/点击录音");
            levelView()->setHidden(true);
            durationLabel()->setHidden(true);
            indicatorView()->stopAnimating();
            dropCancelHint();
            break;
        case 1:
            preparingOffset_ = true;
            stateLabel_->setText("准备中...");
            indicatorView()->startAnimating();
            dropCancelHint();
            break;
        case 2:
            // Coming back from the cancel hint needs no more than removing it: status 3 left the
            // views beneath untouched, and going on would set the running time back to 0:00.
            if (cancelLabel_) {
                dropCancelHint();
                break;
            }
            indicatorView()->stopAnimating();
            stateLabel_->setHidden(true);
            levelView()->setHidden(false);
            durationLabel()->setHidden(false);
            durationLabel()->setText("0:00");
            break;
        case 3:
            // Status 3 can be set again on each finger move, so an existing label is kept. It is
            // laid over the whole line instead of hiding the parts below.
            if (!cancelLabel_) {
                cancelLabel_ = greyLabel(16);
                cancelLabel_->setBackgroundColor(UIColor_chatBackgroundColor());
                cancelLabel_->setText("松开取消发送");
                addSubview(cancelLabel_);
            }
            break;
        default:
            break;
    }
    // Forces the pass at once, so that a label created above gets its frame and the preparing
    // offset takes effect.
    setNeedsLayout();
    layoutIfNeeded();
}

void ATVoiceRecordStateView::updateVoiceRecorderViewDuration(std::int32_t seconds) {
    if (viewStatus_ != 2 && viewStatus_ != 3)
        return;
    // The two digits are printed separately to keep the leading zero: 65 seconds give 1, 0 and 5,
    // shown as 1:05.
    const std::int32_t rest = seconds % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%d%d", seconds / 60, rest / 10, rest % 10);
    durationLabel()->setText(text);
}

std::string ATVoiceRecordStateView::levelImageName(double x) {
    // Levels above 0.4 and up to 0.5 keep the fourth picture: the bands stay in order without a gap.
    const char* digit = "1";
    // A level of 0.1 falls through to picture 1 and 0.25 gives picture 3. Anything above 1.0
    // matches no band either and also gets picture 1.
    if (x > 0.1 && x <= 0.2)
        digit = "2";
    else if (x > 0.2 && x <= 0.3)
        digit = "3";
    else if (x > 0.3 && x <= 0.5)
        digit = "4";
    else if (x > 0.5 && x <= 0.8)
        digit = "5";
    else if (x > 0.8 && x <= 1.0)
        digit = "6";
    return std::string("icon_chat_recorder_volume") + digit;
}

void ATVoiceRecordStateView::updateVoiceRecorderViewPeakPowerForChannel(double level) {
    if (viewStatus_ != 2 && viewStatus_ != 3)
        return;
    levelImage_ = levelImageName(level);
    levelView()->setImage(UIImage::imageNamed(levelImage_));
}
