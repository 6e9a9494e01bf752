// A progress record row of the report detail.
#include "MainMudule/HomePageModule/Report/ATRecommendDetailCell.h"

#include "MainMudule/HomePageModule/Report/ATRecommendDetailImageCell.h"
#include "Shared/ATDateHelper.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "packages/attributed/AttributedStringBuilder.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>

namespace {

constexpr double kLeft = 42;

NSAttributedString infoText(const std::string& info, const std::optional<UIColor>& colour) {
    AttributedStringBuilder b;
    b.append(info).font(UIFont::systemFontOfSize(14)).lineSpacing(7);
    if (colour)
        b.color(*colour);
    return b.build();
}

double measure(const NSAttributedString& text, double width) {
    UILabel probe;
    probe.setNumberOfLines(0);
    probe.setAttributedText(text);
    return std::ceil(probe.sizeThatFits(CGSizeMake(width, 10000)).height);
}

} // namespace

ATRecommendDetailCell::ATRecommendDetailCell(const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::defaultStyle, reuseIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    timeLabel_ = UILabel::create();
    timeLabel_->setFont(UIFont_at_regularFontOrSystemOfSize(15));
    timeLabel_->setTextColor(UIColor_textBlackColor());
    dotView_ = UIView::create();
    dotView_->setBackgroundColor(UIColor_colorWithHexString("#868380", 1));
    dotView_->layer().setCornerRadius(3);
    lineView_ = UIView::create();
    lineView_->setBackgroundColor(UIColor_colorWithHexString("#868380", 1));
    titleLabel_ = UILabel::create();
    titleLabel_->setFont(UIFont::systemFontOfSize(15));
    tagView_ = UIView::create();
    tagView_->setBackgroundColor(UIColor_colorWithHexString("#EC5132", 1));
    tagView_->layer().setCornerRadius(9);
    tagLabel_ = UILabel::create();
    tagLabel_->setFont(UIFont::systemFontOfSize(12));
    tagLabel_->setTextColor(UIColor::whiteColor());
    tagView_->addSubview(tagLabel_);
    infoLabel_ = UILabel::create();
    infoLabel_->setNumberOfLines(0);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->itemSize = CGSizeMake(78, 78);
    layout->minimumInteritemSpacing = 5;
    layout->minimumLineSpacing = 5;
    grid_ = UICollectionView::create(CGRectZero, layout);
    grid_->setBackgroundColor(UIColor::whiteColor());
    grid_->setScrollEnabled(false);
    grid_->registerCell("ATRecommendDetailImageCell",
                        [](const std::string& id) { return ATRecommendDetailImageCell::create(id); });
    remarkLabel_ = UILabel::create();
    remarkLabel_->setNumberOfLines(0);
    remarkLabel_->setFont(UIFont::systemFontOfSize(14));
    remarkLabel_->setTextColor(UIColor_textLightGrayColor());
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>>{
             timeLabel_, dotView_, lineView_, titleLabel_, tagView_, infoLabel_, grid_, remarkLabel_})
        contentView()->addSubview(v);
}

std::shared_ptr<ATRecommendDetailCell> ATRecommendDetailCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<ATRecommendDetailCell>(reuseIdentifier);
    cell->grid_->dataSource = std::static_pointer_cast<UICollectionViewDataSource>(cell);
    cell->grid_->setDelegate(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(cell));
    return cell;
}

double ATRecommendDetailCell::gridHeight(std::size_t count, double screenWidth) {
    if (count == 0)
        return 0;
    const double w = screenWidth - 59;
    const long columns = long(std::floor(w / 83));
    if (columns < 2)
        return 78;
    return double((long(count) + columns - 1) / columns) * 83 - 5;
}

double ATRecommendDetailCell::infoHeight(const std::string& info, double screenWidth) {
    return std::max(17.0, measure(infoText(info, std::nullopt), screenWidth - kLeft - 15));
}

double ATRecommendDetailCell::remarkHeight(const std::string& remark, double screenWidth) {
    if (remark.empty())
        return 17;
    return std::max(17.0, measure(AttributedStringBuilder().append(remark).font(UIFont::systemFontOfSize(14)).build(),
                                  screenWidth - kLeft - 15));
}

double ATRecommendDetailCell::heightFor(const ATRecommendDetailItem& r, double screenWidth) {
    double h = 6 + 16 + 10 + 20;
    if (!r.info.empty())
        h += 5 + infoHeight(r.info, screenWidth);
    h += 10;
    if (!r.picList.empty())
        h += gridHeight(r.picList.size(), screenWidth) + 10;
    return h + remarkHeight(r.remark, screenWidth) + 21;
}

void ATRecommendDetailCell::configCell(const ATRecommendDetailItem& r) {
    imageList_.clear();
    for (const auto& url : r.picList)
        imageList_.push_back(ATRecommendDetailImageItem::remote(url));
    grid_->reloadData();
    titleLabel_->setText(r.title);
    titleLabel_->setTextColor(UIColor_colorWithHexString(r.titleColor).value_or(UIColor::blackColor()));
    hasInfo_ = !r.info.empty();
    infoLabel_->setAttributedText(infoText(r.info, UIColor_colorWithHexString(r.infoColor)));
    timeLabel_->setText(ATDateHelper::commonDisplayTime(r.time, true));
    tagView_->setHidden(r.tag.empty());
    tagLabel_->setText(r.tag);
    remarkLabel_->setText(r.remark);
    infoLabel_->setHidden(!hasInfo_);
    grid_->setHidden(imageList_.empty());
    setNeedsLayout();
}

std::shared_ptr<UICollectionViewCell> ATRecommendDetailCell::cellForItemAtIndexPath(UICollectionView& view,
                                                                                    NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATRecommendDetailImageCell>(
        view.dequeueReusableCellWithReuseIdentifier("ATRecommendDetailImageCell", path));
    if (cell && path.item() >= 0 && path.item() < long(imageList_.size()))
        cell->configImageItem(imageList_[std::size_t(path.item())], true);
    return cell;
}

void ATRecommendDetailCell::didSelectItemAtIndexPath(UICollectionView& view, NSIndexPath path) {
    view.deselectItemAtIndexPath(path, true);
}

void ATRecommendDetailCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    const double textWidth = std::max(0.0, size.width - kLeft - 15);
    timeLabel_->setFrame(CGRectMake(15, 6, std::max(0.0, size.width - 30), 16));
    dotView_->setFrame(CGRectMake(26, 6 + 16 + 18, 6, 6));
    const double lineTop = 6 + 16 + 18 + 6 - 1;
    lineView_->setFrame(CGRectMake(29 - 0.25, lineTop, 0.5, std::max(0.0, size.height - 5 - lineTop)));
    double y = 6 + 16 + 10;
    const double titleWidth = std::min(titleLabel_->sizeThatFits(CGSizeMake(1000, 20)).width, textWidth);
    titleLabel_->setFrame(CGRectMake(kLeft, y, titleWidth, 20));
    const double tagWidth = tagLabel_->sizeThatFits(CGSizeMake(1000, 18)).width + 12;
    tagView_->setFrame(CGRectMake(kLeft + titleWidth + 4, y + 1, tagWidth, 18));
    tagLabel_->setFrame(CGRectMake(6, 0, tagWidth - 12, 18));
    y += 20;
    if (hasInfo_) {
        const double info = std::max(17.0, measure(infoLabel_->attributedText(), textWidth));
        infoLabel_->setFrame(CGRectMake(kLeft, y + 5, textWidth, info));
        y += 5 + info;
    }
    y += 10;
    if (!imageList_.empty()) {
        const double grid = gridHeight(imageList_.size(), screenWidth);
        grid_->setFrame(CGRectMake(kLeft, y, screenWidth - 59, grid));
        y += grid + 10;
    }
    remarkLabel_->setFrame(CGRectMake(kLeft, y, textWidth, std::max(17.0, size.height - 21 - y)));
}
