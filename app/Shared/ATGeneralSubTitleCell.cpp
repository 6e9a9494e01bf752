// The title-and-subtitle row.
#include "Shared/ATGeneralSubTitleCell.h"

#include "Shared/UIColor+ATAdditions.h"
#include "uikit/views/ConstraintMaker.h"

// Builds the row's views and constraints once, after which configTitle only swaps the texts, so a
// reused cell keeps its layout. The constraints run leftwards from the arrow at the right edge to
// the subtitle, whose left side may not come closer to the title than the set gap. The content
// view keeps the labels alive, while the cell holds weak pointers and locks them on use.
ATGeneralSubTitleCell::ATGeneralSubTitleCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    const auto& content = contentView();
    auto title = UILabel::create();
    title->setFont(UIFont::systemFontOfSize(17));
    auto subTitle = UILabel::create();
    subTitle->setFont(UIFont::systemFontOfSize(13));
    subTitle->setTextColor(UIColor_textDarkGrayColor());
    subTitle->setTextAlignment(NSTextAlignment::right);
    // With a long subtitle the title keeps its width and the subtitle is cut short.
    subTitle->setContentCompressionResistancePriority(UILayoutPriorityDefaultHigh - 1,
                                                      UILayoutConstraintAxis::horizontal);
    arrow_ = UIImageView::create(UIImage::imageNamed("btn_cell_accessory_view_normal"));
    // All three views join the content view before any constraint is made, because constraints
    // between views need a common ancestor.
    content->addSubview(title);
    content->addSubview(subTitle);
    content->addSubview(arrow_);

    title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
    });
    arrow_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
    });
    subTitle->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(arrow_->mas_left()).offset(-8);
        make.left().greaterThanOrEqualTo(title->mas_right()).offset(2);
        make.centerY().equalTo(content);
    });
    titleLabel_ = title;
    subTitleLabel_ = subTitle;
}

// Both texts are replaced on every call, so an empty subtitle clears what a reused cell showed
// before.
void ATGeneralSubTitleCell::configTitle(const std::string& title, const std::string& subTitle) {
    if (auto t = titleLabel_.lock())
        t->setText(title);
    if (auto s = subTitleLabel_.lock())
        s->setText(subTitle);
}
