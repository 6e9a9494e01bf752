// The picker's bottom bar.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerBarView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/text/UIFont.h"

namespace {

// Builds the bar's buttons, lays them out and turns the owner's counts into enabled states and an
// animated number. The constructor only creates views; create then calls wireActions, because the
// tap handlers need a weak reference to a bar that is already owned by a shared pointer. Taps go
// from a button through that weak reference to the delegate, which is also weak, so a tap after
// either is gone does nothing. In the other direction the owner calls refreshBarViewState whenever
// the selection changes, and the new count is popped in by popCount.
constexpr double kButtonHeight = 30;

} // namespace

// A null config is replaced by a default one, so the rest of the class uses config_ without a
// check. Preview and done start disabled and stay so until refreshBarViewState gets a count above
// 0.
ATPhotoPickerBarView::ATPhotoPickerBarView(CGRect frame, bool previewHidden, bool editEnabled,
                                           std::shared_ptr<ATPhotoPickerConfig> config)
    : UIView(frame), config_(config ? std::move(config) : std::make_shared<ATPhotoPickerConfig>()) {
    const UIColor amber = UIColor_buttonNormalBackgroundColor();
    const UIColor amberPressed = UIColor_buttonHighlightedBackgroundColor();
    const UIColor grey = UIColor_buttonDisableBackgroundColor();
    separator_ = UIView::create(CGRectZero);
    separator_->setBackgroundColor(UIColor_tableViewSeparatorColor());
    addSubview(separator_);
    auto filled = [&](const std::shared_ptr<UIButton>& b) {
        b->setBackgroundImage(UIImage_imageWithColor(amber), UIControlStateNormal);
        b->setBackgroundImage(UIImage_imageWithColor(amberPressed), UIControlStateHighlighted);
        b->setTitleColor(config_->badgeNumColor, UIControlStateNormal);
        b->setTitleColor(config_->badgeNumDisableColor, UIControlStateDisabled);
        // Half of kButtonHeight, which gives the filled buttons round ends; the two values have to
        // change together.
        b->layer().setCornerRadius(15);
        b->setClipsToBounds(true);
    };
    // When hidden, preViewBtn_ stays null, so each later use has to test it first.
    if (!previewHidden) {
        preViewBtn_ = makeButton("预览", 50);
        filled(preViewBtn_);
        preViewBtn_->setEnabled(false);
    }
    editBtn_ = makeButton("编辑", 50);
    editBtn_->setTitleColor(amber, UIControlStateNormal);
    editBtn_->setTitleColor(amberPressed, UIControlStateHighlighted);
    editBtn_->setTitleColor(grey, UIControlStateDisabled);
    editBtn_->setEnabled(editEnabled);
    originalBtn_ = makeButton("原图", 80);
    originalBtn_->setImage(UIImage::imageNamed("icon_photo_picker_original_normal"), UIControlStateNormal);
    originalBtn_->setImage(UIImage::imageNamed("icon_photo_picker_original_selected"), UIControlStateHighlighted);
    originalBtn_->setImage(UIImage::imageNamed("icon_photo_picker_original_selected"), UIControlStateSelected);
    originalBtn_->setTitleColor(amber, UIControlStateNormal);
    originalBtn_->setTitleColor(amberPressed, UIControlStateHighlighted);
    originalBtn_->setTitleColor(grey, UIControlStateDisabled);
    originalBtn_->setImageEdgeInsets(UIEdgeInsets{0, -3, 0, 3});
    originalBtn_->setTitleEdgeInsets(UIEdgeInsets{0, 3, 0, -3});
    doneBtn_ = makeButton(config_->btnTitle.empty() ? "发送" : config_->btnTitle, 78);
    filled(doneBtn_);
    doneBtn_->setEnabled(false);
    // The label covers x 5 to 25 inside the done button and the thin line stands at 32, which
    // leaves the space to the right of it for the title.
    countLabel_ = std::make_shared<UILabel>(CGRectMake(5, 5, 20, 20));
    countLabel_->setTextAlignment(NSTextAlignment::center);
    countLabel_->setFont(UIFont::systemFontOfSize(16));
    countLabel_->setTextColor(config_->badgeNumColor);
    doneBtn_->addSubview(countLabel_);
    doneLine_ = UIView::create(CGRectMake(32, 8, 0.5, 14));
    doneLine_->setHidden(true);
    doneBtn_->addSubview(doneLine_);
}

std::shared_ptr<ATPhotoPickerBarView> ATPhotoPickerBarView::create(CGRect frame, bool previewHidden, bool editEnabled,
                                                                   std::shared_ptr<ATPhotoPickerConfig> config) {
    auto bar = std::make_shared<ATPhotoPickerBarView>(frame, previewHidden, editEnabled, std::move(config));
    bar->wireActions();
    return bar;
}

void ATPhotoPickerBarView::wireActions() {
    auto weak = weakSelf(this);
    // Makes one handler from a delegate method. It captures the bar weakly, because the bar owns
    // the buttons and the buttons own their handlers; a strong capture would form a cycle and keep
    // the bar alive.
    auto tell = [weak](void (ATPhotoPickerBarViewDelegate::*op)()) {
        return [weak, op](UIControl&) {
            auto self = weak.lock();
            if (!self)
                return;
            if (auto d = self->delegate.lock())
                ((*d).*op)();
        };
    };
    if (preViewBtn_)
        preViewBtn_->addAction(tell(&ATPhotoPickerBarViewDelegate::bottomBarDidClickPreviewBtn),
                               UIControlEventTouchUpInside);
    editBtn_->addAction(tell(&ATPhotoPickerBarViewDelegate::bottomBarDidClickEditBtn), UIControlEventTouchUpInside);
    doneBtn_->addAction(tell(&ATPhotoPickerBarViewDelegate::bottomBarDidClickDoneBtn), UIControlEventTouchUpInside);
    originalBtn_->addAction(
        [weak](UIControl&) {
            auto self = weak.lock();
            if (!self)
                return;
            // Flipped before the delegate is told, so a delegate that reads isSelected gets the
            // new state.
            self->originalBtn_->setSelected(!self->originalBtn_->isSelected());
            if (auto d = self->delegate.lock())
                d->bottomBarDidClickOriginalBtn();
        },
        UIControlEventTouchUpInside);
}

std::shared_ptr<UIButton> ATPhotoPickerBarView::makeButton(const std::string& title, double width) {
    auto b = UIButton::buttonWithType(UIButtonType::custom);
    b->setTitle(title, UIControlStateNormal);
    b->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    b->setFrame(CGRectMake(0, 0, width, kButtonHeight));
    addSubview(b);
    return b;
}

void ATPhotoPickerBarView::layoutSubviews() {
    UIView::layoutSubviews();
    CGRect b = bounds();
    double y = (b.size.height - kButtonHeight) / 2;
    separator_->setFrame(CGRectMake(0, 0, b.size.width, 0.5));
    if (preViewBtn_)
        preViewBtn_->setFrame(CGRectMake(15, y, 50, kButtonHeight));
    // With a preview button the edit button starts at 15 + 50 + 5 = 70; without one it takes the
    // place at 15.
    editBtn_->setFrame(CGRectMake(preViewBtn_ ? 15 + 50 + 5 : 15, y, 50, kButtonHeight));
    originalBtn_->setFrame(CGRectMake((b.size.width - 80) / 2, y, 80, kButtonHeight));
    doneBtn_->setFrame(CGRectMake(b.size.width - 15 - 78, y, 78, kButtonHeight));
}

// Shrinks the label to a tenth at once and lets a spring animation bring it back to full size.
// With inset false the title also slides back to the centre within the animation; with true the
// caller has already moved it. The views are captured by shared pointer, so the block does not
// depend on the bar still existing.
void ATPhotoPickerBarView::popCount(bool inset) {
    countLabel_->setTransform(CGAffineTransformMakeScale(0.1, 0.1));
    auto label = countLabel_;
    auto done = doneBtn_;
    UIView::animateWithDuration(0.7, 0, 0.4, 0.4, 0, [label, done, inset] {
        if (!inset)
            done->setTitleEdgeInsets(UIEdgeInsetsZero);
        label->setTransform(CGAffineTransformIdentity);
    });
}

void ATPhotoPickerBarView::refreshBarViewState(std::size_t all, std::size_t photos, std::size_t videos,
                                               bool photoEditable, bool videoEditable) {
    // An empty selection disables everything but the original toggle, clears the number and hides
    // the line, then returns before the code below can enable the buttons again.
    if (all == 0) {
        doneBtn_->setEnabled(false);
        if (preViewBtn_)
            preViewBtn_->setEnabled(false);
        editBtn_->setEnabled(false);
        doneLine_->setHidden(true);
        doneLine_->setBackgroundColor(config_->badgeNumDisableColor);
        countLabel_->setText("");
        popCount(false);
        return;
    }
    doneBtn_->setEnabled(true);
    if (preViewBtn_)
        preViewBtn_->setEnabled(true);
    doneLine_->setHidden(false);
    countLabel_->setText(std::to_string(all));
    // A negative right inset extends the title area by 25 to the right, so the title moves clear
    // of the count and the line.
    doneBtn_->setTitleEdgeInsets(UIEdgeInsets{0, 0, 0, -25});
    doneLine_->setBackgroundColor(config_->badgeNumColor);
    popCount(true);
    // Editing needs exactly one selected item of a kind that may be edited: counts 1, 1, 0 with
    // photoEditable true enable it, 2, 2, 0 never do. This overwrites what canEdit or the
    // constructor set before, so the last call wins.
    editBtn_->setEnabled(all == 1 && ((photos == 1 && photoEditable) || (videos == 1 && videoEditable)));
}

void ATPhotoPickerBarView::configOriginalBtnSelected(bool selected) {
    originalBtn_->setSelected(selected);
}

void ATPhotoPickerBarView::canEdit(bool enabled) {
    editBtn_->setEnabled(enabled);
}
