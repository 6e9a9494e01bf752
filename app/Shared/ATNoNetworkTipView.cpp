// The no-network bar.
#include "Shared/ATNoNetworkTipView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/views/ConstraintMaker.h"

// Creates the bar in two steps, since build() needs a shared pointer to the view for its
// constraints and so cannot run in the constructor. A bar made by the constructor alone stays
// empty.
std::shared_ptr<ATNoNetworkTipView> ATNoNetworkTipView::initWithFrame(CGRect frame) {
    auto v = std::make_shared<ATNoNetworkTipView>(frame);
    v->build();
    return v;
}

void ATNoNetworkTipView::build() {
    auto self = strongSelf(this);
    setBackgroundColor(UIColor_colorWithHexString("fee5e8"));
    layer().setCornerRadius(9);
    setClipsToBounds(true);
    layer().setBorderColor(UIColor::clearColor());
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed("icon_common_warning"));
    addSubview(icon);
    icon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.width().height().equalTo(20.0);
        make.leading().equalTo(self).offset(28);
        make.centerY().equalTo(self);
    });
    auto label = UILabel::create();
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(UIColor_redPointColor());
    label->setText("当前网络不可用，请检查你的网络设置");
    addSubview(label);
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        // The icon ends at 28 + 20 = 48, which leaves 22 points before the text.
        make.leading().equalTo(self).offset(70);
        make.centerY().equalTo(self);
        // Only an upper bound: a short text keeps its natural width, and a long one stops 15
        // points before the edge.
        make.trailing().lessThanOrEqualTo(self).offset(-15);
    });
    // The view owns the label as a subview, so a weak pointer is enough here.
    tipLabel_ = label;
}
