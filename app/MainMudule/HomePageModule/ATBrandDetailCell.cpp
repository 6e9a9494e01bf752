// The seller row of the brand detail.
#include "MainMudule/HomePageModule/ATBrandDetailCell.h"

#include "MainMudule/HomePageModule/ATBrandRowParts.h"
#include "MainMudule/HomePageModule/ATSellerTextHelper.h"
#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "foundation/Json.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/drawing/UIImage.h"

#include <algorithm>
#include <cmath>

namespace {

// Fills the brand detail's seller row and reports taps on its four buttons. commonInit builds the
// views once; configList keeps the seller in item_, writes the texts and asks for a new layout,
// because the tags' widths depend on their texts. Shop name, address, hours, logo and position
// come from the first entry of the seller's store list. The button handlers pass item_ on as it is
// at the tap, so a reused row reports its current seller.
std::shared_ptr<UILabel> label(const UIFont& font, const UIColor& colour) {
    auto l = std::make_shared<UILabel>();
    l->setFont(font);
    l->setTextColor(colour);
    return l;
}

// Turns coordinate text into a number, or nothing when it gives no finite value or lies beyond the
// limit on either side. The limit itself passes: with 90, "90" is kept and "90.5" refused. The
// finite test is needed for NaN, which the comparison with the limit would let through.
std::optional<double> coordinate(const std::string& text, double limit) {
    auto value = Json::toDouble(nlohmann::json(text));
    if (!value || !std::isfinite(*value) || std::fabs(*value) > limit)
        return std::nullopt;
    return value;
}

} // namespace

ATBrandDetailCell::ATBrandDetailCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    commonInit();
}

// Makes a bordered pill with a label inside, returning the label and handing the pill out through
// frame. The label is a child of the pill, so layoutSubviews gives it coordinates relative to the
// pill, not to the row.
std::shared_ptr<UILabel> ATBrandDetailCell::badge(const std::string& text, std::shared_ptr<UIView>& frame) {
    frame = UIView::create();
    frame->layer().setBorderColor(UIColor_colorWithHexString("#5B6A91", 1));
    frame->layer().setBorderWidth(0.5);
    frame->layer().setCornerRadius(8);
    frame->setClipsToBounds(true);
    auto l = label(UIFont::systemFontOfSize(11), UIColor_colorWithHexString("#5B6A91", 1));
    l->setText(text);
    frame->addSubview(l);
    contentView()->addSubview(frame);
    return l;
}

void ATBrandDetailCell::commonInit() {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    UIView& content = *contentView();
    titleLabel_ = label(UIFont::boldSystemFontOfSize(17), UIColor_textBlackColor());
    priceLabel_ = label(UIFont::systemFontOfSize(13), UIColor_textBlackColor());
    priceTagView_ = std::make_shared<ATHomePageTagView>();
    scoreTagView_ = std::make_shared<ATHomePageTagView>();
    iconView_ = ATStoreLogoView();
    brandNameLabel_ = label(UIFont::boldSystemFontOfSize(16), UIColor_textBlackColor());
    brandAddrLabel_ = label(UIFont::systemFontOfSize(13), UIColor_textBlackColor());
    brandTimeLabel_ = label(UIFont::systemFontOfSize(12), UIColor_textDarkGrayColor());
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{titleLabel_, priceLabel_, priceTagView_, scoreTagView_,
                                                        iconView_, brandNameLabel_, brandAddrLabel_, brandTimeLabel_})
        content.addSubview(v);
    statusLabel_ = badge("营业中", statusView_);
    moreLabel_ = badge("查看更多门店>", moreContainerView_);

    navigateBtn_ = ATStoreNavigateButton();
    collectBtn_ = ATBrandIconButton("收藏", "icon_brand_detail_collected");
    chatBtn_ = ATBrandIconButton("咨询", "icon_brand_detail_chat");
    recommendBtn_ = ATGradientButton::create();
    recommendBtn_->setMCornerRadius(20);
    band_ = UIView::create();
    band_->setBackgroundColor(UIColor_commonBackgroundColor());
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{navigateBtn_, collectBtn_, chatBtn_, recommendBtn_, band_})
        content.addSubview(v);
    // The actions hold the cell as a plain pointer, since this runs inside the constructor, before
    // a shared owner exists. They go through the click methods, which look up the callback and
    // item_ at the tap.
    navigateBtn_->addAction([this](UIControl&) { navigateBtnClick(); }, UIControlEventTouchUpInside);
    collectBtn_->addAction([this](UIControl&) { collectBtnClick(); }, UIControlEventTouchUpInside);
    chatBtn_->addAction([this](UIControl&) { chatBtnBtnClick(); }, UIControlEventTouchUpInside);
    recommendBtn_->addAction([this](UIControl&) { didClickRecommendBtn(); }, UIControlEventTouchUpInside);
}

std::optional<ATBrandDetailCell::Position> ATBrandDetailCell::storePosition(const ATDetailBrandItem& seller) {
    if (seller.storeList.empty())
        return std::nullopt;
    return positionOf(seller.storeList.front());
}

// Both texts must be valid, and the pair 0, 0 counts as no position. A single zero is allowed:
// latitude 0 with longitude 100 gives a position.
std::optional<ATBrandDetailCell::Position> ATBrandDetailCell::positionOf(const ATDetailStoreItem& store) {
    const auto latitude = coordinate(store.lat, 90), longitude = coordinate(store.lng, 180);
    if (!latitude || !longitude || (*latitude == 0 && *longitude == 0))
        return std::nullopt;
    return Position{*latitude, *longitude};
}

void ATBrandDetailCell::configList(const std::shared_ptr<ATDetailBrandItem>& item, std::optional<bool> pendingCollect) {
    // A null item is stored too, which makes the button handlers do nothing; the views keep what
    // they showed.
    item_ = item;
    if (!item)
        return;
    const ATDetailBrandItem& seller = *item;
    // Points into the seller's own list, so it is good only while item keeps the seller alive and
    // the list is not changed.
    const ATDetailStoreItem* store = seller.storeList.empty() ? nullptr : &seller.storeList.front();
    titleLabel_->setText(seller.title);
    priceLabel_->setAttributedText(ATSellerTextHelper::moneyLine(seller));
    priceTagView_->configTag(ATSellerTextHelper::bonusTag(seller));
    scoreTagView_->configTag(ATSellerTextHelper::keepTag(seller));
    if (store)
        sd_setImageWithURL(iconView_, store->storeLogo, ATStoreLogoPlaceholder());
    else {
        // A reused row may still be loading the previous seller's logo; without the cancel that
        // picture could arrive later and replace the placeholder.
        sd_cancelCurrentImageLoad(iconView_);
        iconView_->setImage(ATStoreLogoPlaceholder());
    }
    brandNameLabel_->setText(store ? store->storeName : "");
    brandAddrLabel_->setText(store ? ATSellerTextHelper::addressLine(*store) : "");
    brandTimeLabel_->setText(store ? store->businessTime : "");
    // Hidden when the first store has no usable position, and shown again when a reused row gets a
    // seller that has one.
    navigateBtn_->setHidden(!storePosition(seller));
    recommendBtn_->setTitle(ATSellerTextHelper::recommendTitle(seller), UIControlStateNormal);
    // A pending value wins over the seller's own flag. With isCollected false and a pending true
    // the button already reads "取消收藏".
    const bool collected = pendingCollect.value_or(seller.isCollected);
    collectBtn_->setTitle(collected ? "取消收藏" : "收藏", UIControlStateNormal);
    collectBtn_->setImage(
        UIImage::imageNamed(collected ? "icon_brand_detail_collected" : "icon_brand_detail_un_collect"),
        UIControlStateNormal);
    // Tests whether a pending value is present, not what it is: a pending false disables the
    // button as well. It takes taps again after a configList without one.
    collectBtn_->setEnabled(!pendingCollect);
    setNeedsLayout();
}

void ATBrandDetailCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    titleLabel_->setFrame(CGRectMake(16, 18, std::max(0.0, width - 32), 21));
    priceLabel_->setFrame(CGRectMake(16, 43, std::max(0.0, width - 32), 17));
    // The score tag starts 6 after the bonus tag, so the bonus tag is measured first. A 70 wide
    // bonus tag puts the score tag at 92.
    const double bonusWidth = priceTagView_->intrinsicContentSize().width;
    priceTagView_->setFrame(CGRectMake(16, 67, bonusWidth, 20));
    scoreTagView_->setFrame(CGRectMake(16 + bonusWidth + 6, 67, scoreTagView_->intrinsicContentSize().width, 20));
    // The lower block is built from these two values, logoTop 103 and textLeft 106; a change to
    // the lines above has to be carried into the 67.
    const double logoTop = 67 + 20 + 16, textLeft = 16 + 80 + 10;
    iconView_->setFrame(CGRectMake(16, logoTop, 80, 80));
    brandNameLabel_->setFrame(CGRectMake(textLeft, logoTop - 2, std::max(0.0, width - textLeft - 16), 20));
    const double addrTop = logoTop - 2 + 20 + 5;
    // The button is centred on the 16 high address line: addrTop is 126, the line's middle 134, so
    // the button spans 114 to 154.
    navigateBtn_->setFrame(CGRectMake(width - 10 - 45, addrTop + 8 - 20, 45, 40));
    setImagePositionWithType(*navigateBtn_, 1, 4);
    // Stops 8 before the navigate button, at a width of 375 leaving 206. The room stays reserved
    // when that button is hidden.
    brandAddrLabel_->setFrame(CGRectMake(textLeft, addrTop, std::max(0.0, width - 10 - 45 - 8 - textLeft), 16));
    brandTimeLabel_->setFrame(CGRectMake(textLeft, addrTop + 16 + 5, std::max(0.0, width - textLeft - 16), 15));
    const double badgeTop = addrTop + 16 + 5 + 15 + 6;
    // Rounded up so that a fractional text width is not cut, plus 5 on each side. A text 33.2 wide
    // gives a pill of 44 and a label of 34, and the second pill then starts at 106 + 44 + 6 = 156.
    const double statusWidth = std::ceil(statusLabel_->intrinsicContentSize().width) + 10;
    statusView_->setFrame(CGRectMake(textLeft, badgeTop, statusWidth, 16));
    statusLabel_->setFrame(CGRectMake(5, 0, statusWidth - 10, 16));
    const double moreWidth = std::ceil(moreLabel_->intrinsicContentSize().width) + 10;
    moreContainerView_->setFrame(CGRectMake(textLeft + statusWidth + 6, badgeTop, moreWidth, 16));
    moreLabel_->setFrame(CGRectMake(5, 0, moreWidth - 10, 16));
    // The action row: 17 under the logo, 40 high, 28 above the row's bottom (which holds the 10-high band).
    const double actionTop = logoTop + 80 + 17;
    // The icon buttons are 56 high but share the middle of the 40 high recommend button: actionTop
    // is 200, the middle 220, so they span 192 to 248.
    collectBtn_->setFrame(CGRectMake(9, actionTop + 20 - 28, 56, 56));
    chatBtn_->setFrame(CGRectMake(9 + 56, actionTop + 20 - 28, 56, 56));
    setImagePositionWithType(*collectBtn_, 2, 3);
    setImagePositionWithType(*chatBtn_, 2, 3);
    const double recommendLeft = 9 + 56 + 56 + 8;
    // Takes the width left over after the icon buttons: from 129 to 16 before the right edge,
    // which is 230 in a 375 wide row.
    recommendBtn_->setFrame(CGRectMake(recommendLeft, actionTop, std::max(0.0, width - 16 - recommendLeft), 40));
    // Measured from the cell's bottom, so it follows whatever height the row is given; at 268 it
    // starts at 258.
    band_->setFrame(CGRectMake(0, bounds().size.height - 10, width, 10));
}

// This and the three handlers below do nothing until both a callback and a seller are set, so a
// row that was not filled yet can be tapped without effect.
void ATBrandDetailCell::navigateBtnClick() {
    if (clickDetailNavigateBlock && item_)
        clickDetailNavigateBlock(item_);
}

void ATBrandDetailCell::collectBtnClick() {
    if (clickDetailCollectBlock && item_)
        clickDetailCollectBlock(item_);
}

void ATBrandDetailCell::chatBtnBtnClick() {
    if (clickDetailChatBlock && item_)
        clickDetailChatBlock(item_);
}

void ATBrandDetailCell::didClickRecommendBtn() {
    if (clickDetailRecommendBlock && item_)
        clickDetailRecommendBlock(item_);
}
