// The forwarding result box: its parts (laid out by frame) and the three buttons.
#include "MainMudule/MessageModule/ChatList/ATForwardDoneAlertView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/controls/UIImageView.h"

#include <cmath>

namespace {

constexpr double kTitleTop = 22, kTextGap = 27, kLineGap = 22, kRowHeight = 50, kTick = 32;

} // namespace

std::shared_ptr<ATForwardDoneAlertView> ATForwardDoneAlertView::initWithFrame(CGRect frame, bool onlyContinueBtn) {
    auto view = std::make_shared<ATForwardDoneAlertView>(frame);
    view->build(onlyContinueBtn);
    return view;
}

std::shared_ptr<UIButton> ATForwardDoneAlertView::rowButton(const std::string& title, CGRect frame) {
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    button->setTitleColor(UIColor_buttonNormalBackgroundColor(), UIControlStateNormal);
    button->setTitleColor(UIColor_buttonHighlightedBackgroundColor(), UIControlStateHighlighted);
    box_->addSubview(button);
    return button;
}

void ATForwardDoneAlertView::build(bool onlyContinueBtn) {
    setBackgroundColor(UIColor::clearColor());
    const CGRect all = bounds();
    auto dim = UIView::create(all);
    dim->setBackgroundColor(UIColor_colorWithHex(0x000000, 0.4f));
    addSubview(dim);

    const double width = all.size.width - 40;
    auto title = UILabel::create();
    title->setFont(UIFont::systemFontOfSize(17));
    title->setTextColor(UIColor_textBlackColor());
    title->setTextAlignment(NSTextAlignment::center);
    title->setText("提示");
    const double titleHeight = std::ceil(UIFont::systemFontOfSize(17).lineHeight());
    title->setFrame(CGRectMake(0, kTitleTop, width, titleHeight));

    done_ = UILabel::create();
    done_->setFont(UIFont::systemFontOfSize(15));
    done_->setTextColor(UIColor_textBlackColor());
    done_->setText("转发成功");
    done_->sizeToFit();
    const CGSize textSize = done_->frame().size;
    const double textTop = kTitleTop + titleHeight + kTextGap;
    const double pairWidth = kTick + 10 + textSize.width;
    const double pairLeft = std::floor((width - pairWidth) / 2);
    done_->setFrame(CGRectMake(pairLeft + kTick + 10, textTop, textSize.width, textSize.height));
    auto tick = UIImageView::create(UIImage::imageNamed("icon_common_roundselect_selected"));
    tick->setFrame(CGRectMake(pairLeft, textTop + (textSize.height - kTick) / 2, kTick, kTick));

    const double lineTop = textTop + textSize.height + kLineGap;
    const double height = lineTop + 0.5 + kRowHeight;
    box_ = UIView::create(CGRectMake(20, std::floor((all.size.height - height) / 2), width, height));
    box_->setBackgroundColor(UIColor::whiteColor());
    box_->layer().setCornerRadius(6);
    box_->layer().setMasksToBounds(true);
    addSubview(box_);
    box_->addSubview(title);
    box_->addSubview(tick);
    box_->addSubview(done_);

    close_ = UIButton::buttonWithType(UIButtonType::custom);
    close_->setFrame(CGRectMake(width - 30, 0, 30, 30));
    close_->setImage(UIImage::imageNamed("icon_common_forward_close"), UIControlStateNormal);
    box_->addSubview(close_);

    auto line = UIView::create(CGRectMake(0, lineTop, width, 0.5));
    line->setBackgroundColor(UIColor_tableViewSeparatorColor());
    box_->addSubview(line);

    const double rowTop = lineTop + 0.5;
    if (onlyContinueBtn) {
        continue_ = rowButton("继续转发", CGRectMake(0, rowTop, width, kRowHeight));
    } else {
        const double half = std::floor(width / 2);
        continue_ = rowButton("继续转发", CGRectMake(0, rowTop, half, kRowHeight));
        chat_ = rowButton("进入会话", CGRectMake(half + 0.5, rowTop, width - half - 0.5, kRowHeight));
        auto middle = UIView::create(CGRectMake(half, rowTop, 0.5, kRowHeight));
        middle->setBackgroundColor(UIColor_tableViewSeparatorColor());
        box_->addSubview(middle);
    }

    std::weak_ptr<ATForwardDoneAlertView> weak = strongSelf(this);
    auto wire = [&](const std::shared_ptr<UIButton>& button, void (ATForwardDoneAlertView::*action)()) {
        if (!button)
            return;
        button->addAction(
            [weak, action](UIControl&) {
                if (auto self = weak.lock())
                    ((*self).*action)();
            },
            UIControlEventTouchUpInside);
    };
    wire(close_, &ATForwardDoneAlertView::closeClicked);
    wire(continue_, &ATForwardDoneAlertView::continueClicked);
    wire(chat_, &ATForwardDoneAlertView::chatClicked);
}

void ATForwardDoneAlertView::hidView() {
    setHidden(true);
    removeFromSuperview();
}

void ATForwardDoneAlertView::closeClicked() {
    auto keep = strongSelf(this);
    hidView();
    if (auto d = delegate.lock())
        d->forwardDoneViewClickCloseBtn();
}

void ATForwardDoneAlertView::continueClicked() {
    auto keep = strongSelf(this);
    hidView();
    if (auto d = delegate.lock())
        d->forwardDoneViewClickContinueBtn();
}

void ATForwardDoneAlertView::chatClicked() {
    auto keep = strongSelf(this);
    hidView();
    if (auto d = delegate.lock())
        d->forwardDoneViewClickChatBtn(chatUser);
}
