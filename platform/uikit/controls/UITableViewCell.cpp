// Table cell basics.
#include "uikit/controls/UITableViewCell.h"

UITableViewCell::UITableViewCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UIView(CGRectMake(0, 0, 320, 44)), style_(style), reuseIdentifier_(reuseIdentifier) {
    setBackgroundColor(UIColor::whiteColor());
    contentView_ = std::make_shared<UIView>(bounds());
    addSubview(contentView_);
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType t) {
    if (t == accessoryType_)
        return;
    accessoryType_ = t;
    setNeedsLayout();
}

void UITableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
}
void UITableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
}

void UITableViewCell::layoutSubviews() {
    // A built-in accessory takes 38 points on the right, as on the device.
    double accessory = accessoryType_ == UITableViewCellAccessoryType::none ? 0 : 38;
    CGRect b = bounds();
    // The cell places its content view. A row's own constraints on the content view (a height it wants) take part
    // only while the table measures the row; left to the solver after that, the content view would keep no width
    // and no place in its cell, and a row whose height the delegate gives would show nothing.
    contentView_->setTranslatesAutoresizingMaskIntoConstraints(true);
    contentView_->setFrame(CGRectMake(0, 0, std::max(0.0, b.size.width - accessory), b.size.height));
}
