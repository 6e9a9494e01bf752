// The picker's store row.
#include "MainMudule/HomePageModule/ATBrandChooseStoreListCell.h"

#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "packages/attributed/AttributedStringBuilder.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/views/ConstraintMaker.h"

// Builds a store row once and refills it when the table reuses it. The constructor makes the views
// and fixes the row's height, create adds the button's tap action, configList keeps the record in
// item and writes the texts, and layoutSubviews places the views by plain arithmetic. The tap
// action reads item and moreStoreListBlock when the tap comes, so a reused row reports the store
// it was last given.
ATBrandChooseStoreListCell::ATBrandChooseStoreListCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    statusView_ = UIImageView::create(UIImage::imageNamed("icon_commom_select_status_normal"));
    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(UIFont::boldSystemFontOfSize(16));
    nameLabel_->setTextColor(UIColor_textBlackColor());
    scoreLabel_ = std::make_shared<UILabel>();
    earnLabel_ = std::make_shared<UILabel>();
    moreBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    moreBtn_->setTitle("查看门店", UIControlStateNormal);
    moreBtn_->setTitleColor(UIColor_textLightGrayColor(), UIControlStateNormal);
    moreBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    moreBtn_->setImage(UIImage::imageNamed("icon_common_cell_indicator_gray"), UIControlStateNormal);
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{statusView_, nameLabel_, scoreLabel_, earnLabel_, moreBtn_})
        contentView()->addSubview(v);
    contentView()->mas_makeConstraints([](ConstraintMaker& make) { make.height().equalTo(98.0); });
}

std::shared_ptr<ATBrandChooseStoreListCell> ATBrandChooseStoreListCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<ATBrandChooseStoreListCell>(UITableViewCellStyle::defaultStyle, reuseIdentifier);
    // The button keeps this action and the cell owns the button, so the action holds the cell
    // weakly; a strong pointer would close a cycle and the cell would not be freed. It is wired
    // here and not in the constructor because a weak pointer needs the shared owner to exist
    // first. A cell made through the constructor alone has no tap action.
    std::weak_ptr<ATBrandChooseStoreListCell> weak = cell;
    cell->moreBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock(); self && self->moreStoreListBlock)
                self->moreStoreListBlock(self->item);
        },
        UIControlEventTouchUpInside);
    return cell;
}

void ATBrandChooseStoreListCell::configList(const std::shared_ptr<ATBrandChooseStoreListItem>& store) {
    // Stored before the null test, so a null store also replaces the old record, while the labels
    // keep their texts.
    item = store;
    if (!store)
        return;
    nameLabel_->setText(store->title);
    const UIFont regular = UIFont_at_regularFontOrSystemOfSize(14);
    scoreLabel_->setAttributedText(AttributedStringBuilder()
                                       .append("守约率:")
                                       .font(UIFont::systemFontOfSize(14))
                                       .append(store->keepRatio + "%")
                                       .font(regular)
                                       .all()
                                       .color(UIColor_textBlackColor())
                                       .build());
    earnLabel_->setAttributedText(AttributedStringBuilder()
                                      .append("奖金:")
                                      .font(UIFont::systemFontOfSize(14))
                                      .append(store->keepMoneyRatio + "%")
                                      .font(regular)
                                      .all()
                                      .color(UIColor_colorWithHexString("#EC5132", 1))
                                      .build());
}

void ATBrandChooseStoreListCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    // Centred by height: in the 98 high content the 21 high mark starts at 38.5.
    statusView_->setFrame(CGRectMake(16, (size.height - 21) / 2, 21, 21));
    const double left = 16 + 21 + 15;
    nameLabel_->setFrame(CGRectMake(left, 16, std::max(0.0, size.width - 16 - left), 20));
    scoreLabel_->setFrame(CGRectMake(left, 40, 200, 18));
    earnLabel_->setFrame(CGRectMake(left, 62, 200, 18));
    // 62 + 9 is the middle of the bonus line and 20 is half the button's height, so the button
    // spans 51 to 91 around 71. At a width of 375 it starts at 297.
    moreBtn_->setFrame(CGRectMake(size.width - 8 - 70, 62 + 9 - 20, 70, 40));
    setImagePositionWithType(*moreBtn_, 1, 4);
}
