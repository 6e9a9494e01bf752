// The feedback form's rows.
#include "MainMudule/MineModule/ATChargebackCells.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIWindow.h"

#include <cmath>

namespace {

// Builds the rows of a feedback form: reason chips, a text box and a grid of photos. The two grid
// cells take a list, make one button per entry and place the buttons in layoutSubviews, while taps
// and typed text go out through blocks the owner sets. Their static size functions depend only on
// the screen width and the number of entries, so a row's height can be worked out without a cell.
// Layout uses the same functions, which keeps the grid and its computed height in step.
double screenWidth() {
    return UIScreen::mainScreen().bounds().size.width;
}

// Gives the label no frame; each cell places its own heading in layoutSubviews.
std::shared_ptr<UILabel> heading(UITableViewCell& cell, const std::string& text) {
    auto l = std::make_shared<UILabel>();
    l->setText(text);
    l->setFont(UIFont::boldSystemFontOfSize(19));
    l->setTextColor(UIColor_textBlackColor());
    cell.contentView()->addSubview(l);
    return l;
}

} // namespace

// ---- reasons ------------------------------------------------------------------------------------------------------

ATChargebackReasonTypeCell::ATChargebackReasonTypeCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    titleLabel_ = heading(*this, "");
    grid_ = UIView::create();
    grid_->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(grid_);
}

std::size_t ATChargebackReasonTypeCell::chipsPerLine() {
    return screenWidth() == 320 ? 2 : 3;
}

// The 50 and 60 are the side margins of 20 plus gaps of 10, one gap for two chips and two for
// three. A screen 375 wide gives 315 / 3 - 1 = 104, and one of 320 gives 135 - 1 = 134. The test
// for 320 must match the one in chipsPerLine, or the chips would not fit their line.
double ATChargebackReasonTypeCell::chipWidth() {
    const double w = screenWidth() == 320 ? (screenWidth() - 50) / 2 : (screenWidth() - 60) / 3;
    return w - 1;
}

// Rounds up to whole lines, with 15 between them: 7 reasons at 3 per line take 3 lines, 36 * 3 +
// 15 * 2 = 138. The minimum of one line keeps the height at 36 for an empty list and stops the
// unsigned lines - 1 from wrapping round below zero.
double ATChargebackReasonTypeCell::gridHeight(std::size_t count) {
    const std::size_t lines = std::max<std::size_t>(1, (count + chipsPerLine() - 1) / chipsPerLine());
    return 36 * double(lines) + 15 * double(lines - 1);
}

void ATChargebackReasonTypeCell::configTitle(const std::string& title) {
    titleLabel_->setText(title);
}

void ATChargebackReasonTypeCell::configReasonCell(const ATChargebackReasonList& reasons) {
    reasonList_ = reasons;
    reloadChips();
    setNeedsLayout();
}

// Throws the chips away and makes new ones from reasonList_, so colours always come from the
// isSelected flags. The old chips must leave their superview first, because clearing chips_ alone
// would leave them on screen. New chips have no frame yet, which is why callers follow this with
// setNeedsLayout.
void ATChargebackReasonTypeCell::reloadChips() {
    for (auto& chip : chips_)
        chip->removeFromSuperview();
    chips_.clear();
    auto weak = weakSelf(this);
    for (std::size_t i = 0; i < reasonList_.size(); ++i) {
        const auto& reason = reasonList_[i];
        auto chip = UIButton::buttonWithType(UIButtonType::custom);
        chip->setTitle(reason->reasonTitle, UIControlStateNormal);
        chip->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
        chip->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        chip->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        chip->setBackgroundColor(reason->isSelected ? UIColor_mainColor() : UIColor_commonBackgroundColor());
        // Half the chip height of 36 set in layoutSubviews, for fully round ends.
        chip->layer().setCornerRadius(18);
        chip->layer().setBorderWidth(1);
        chip->layer().setBorderColor(UIColor::clearColor());
        chip->setClipsToBounds(true);
        chip->addAction(
            [weak, i](UIControl&) {
                if (auto self = weak.lock())
                    self->didSelectReasonAtIndex(i);
            },
            UIControlEventTouchUpInside);
        grid_->addSubview(chip);
        chips_.push_back(chip);
    }
}

// Flips the tapped reason and leaves the others alone, so any rule such as a single choice is up
// to the owner. didPreClickReasonCellBlock runs before the chips are rebuilt, so flags it changes
// on other reasons show at once; didClickReasonCellBlock runs after the rebuild.
void ATChargebackReasonTypeCell::didSelectReasonAtIndex(std::size_t index) {
    if (index >= reasonList_.size())
        return;
    auto item = reasonList_[index];
    item->isSelected = !item->isSelected;
    if (didPreClickReasonCellBlock)
        didPreClickReasonCellBlock(item);
    reloadChips();
    setNeedsLayout();
    if (didClickReasonCellBlock)
        didClickReasonCellBlock(item);
}

void ATChargebackReasonTypeCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    titleLabel_->setFrame(CGRectMake(20, 21, width - 40, 23));
    grid_->setFrame(CGRectMake(20, 21 + 23 + 30, width - 40, gridHeight(reasonList_.size())));
    const double w = chipWidth();
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const std::size_t line = i / chipsPerLine(), column = i % chipsPerLine();
        chips_[i]->setFrame(CGRectMake(double(column) * (w + 10), double(line) * (36 + 15), w, 36));
    }
}

// ---- text ---------------------------------------------------------------------------------------------------------

ATChargebackInputCell::ATChargebackInputCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    titleLabel_ = heading(*this, "您的意见或建议");
    textView_ = PlaceholderTextView::create();
    textView_->setFont(UIFont::systemFontOfSize(17));
    textView_->setTextColor(UIColor_textBlackColor());
    textView_->setPlaceholder("请输入您的意见或建议");
    textView_->setMaxLength(kMaxLength);
    contentView()->addSubview(textView_);
}

// Wiring is a separate step because the callbacks need a weak pointer to the cell, which cannot be
// had until make_shared has finished the constructor. A cell built without this function or
// wireTextView reports no text changes.
std::shared_ptr<ATChargebackInputCell> ATChargebackInputCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<ATChargebackInputCell>(UITableViewCellStyle::defaultStyle, reuseIdentifier);
    cell->wireTextView();
    return cell;
}

void ATChargebackInputCell::wireTextView() {
    auto weak = weakSelf(this);
    // The owner's block is looked up at each change, so it may be set or replaced after the cell
    // has been created.
    textView_->didChangeText = [weak](const std::string& text) {
        if (auto self = weak.lock(); self && self->didInputCellTextChangedBlock)
            self->didInputCellTextChangedBlock(text);
    };
    // Shows the message on the key window rather than in the cell, so nothing of the cell is
    // captured; without a key window nothing is shown.
    textView_->maxLengthReached = [] {
        if (auto* window = UIApplication::sharedApplication().keyWindow())
            at_showError(strongSelf(static_cast<UIView*>(window)), std::string("已达到最大输入长度"), 1);
    };
}

// The text box starts at 32 + 23 + 26 = 81 and ends at 187, so the row must be at least that high
// to hold it.
void ATChargebackInputCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    titleLabel_->setFrame(CGRectMake(20, 32, width - 40, 23));
    textView_->setFrame(CGRectMake(15, 32 + 23 + 26, width - 30, 106));
}

// ---- photos -------------------------------------------------------------------------------------------------------

ATChargebackImageCell::ATChargebackImageCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    grid_ = UIView::create();
    grid_->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(grid_);
}

// The 46 is the two margins of 20 plus two gaps of 3. A screen 375 wide gives 329 / 3 - 1, about
// 108.67; the point taken off keeps three tiles and their gaps (332) within the grid's 335.
double ATChargebackImageCell::itemWidth() {
    return (screenWidth() - 46) / 3 - 1;
}

// Counts a gap of 5 with each line and takes the last one off again. Four photos need (4 + 2) / 3
// = 2 lines, about 222.3 high at a screen width of 375; an empty list still takes one line.
double ATChargebackImageCell::gridHeight(std::size_t count) {
    const std::size_t lines = std::max<std::size_t>(1, (count + 2) / 3);
    return (itemWidth() + 5) * double(lines) - 5;
}

// Replaces all tiles on every call, so the tiles and the indexes held by their actions match
// imageList_.
void ATChargebackImageCell::configImageCell(const ATChargebackImageList& images) {
    imageList_ = images;
    for (auto& tile : tiles_)
        tile->removeFromSuperview();
    tiles_.clear();
    auto weak = weakSelf(this);
    for (std::size_t i = 0; i < imageList_.size(); ++i) {
        const auto& item = imageList_[i];
        auto tile = UIButton::buttonWithType(UIButtonType::custom);
        // The entry marked isDefalut shows the bundled picture and its filepath is not read. It is
        // an ordinary member of the list, so it counts towards the grid's height and takes a place
        // like any photo.
        auto image = item->isDefalut ? UIImage::imageNamed("icon_add_pictures_normal")
                                     : UIImage::imageWithContentsOfFile(item->filepath);
        tile->setImage(image, UIControlStateNormal);
        tile->setBackgroundColor(UIColor_commonBackgroundColor());
        if (auto view = tile->imageView()) {
            // Aspect fill covers the square by letting the longer side run over, so clipping is
            // needed to keep a picture off its neighbours.
            view->setContentMode(UIViewContentMode::scaleAspectFill);
            view->setClipsToBounds(true);
        }
        tile->setClipsToBounds(true);
        tile->addAction(
            [weak, i](UIControl&) {
                if (auto self = weak.lock())
                    self->didSelectImageAtIndex(i);
            },
            UIControlEventTouchUpInside);
        grid_->addSubview(tile);
        tiles_.push_back(tile);
    }
    setNeedsLayout();
}

// Hands over the tapped entry, the isDefalut one included, and changes nothing itself; the owner
// tells them apart and passes a new list to configImageCell.
void ATChargebackImageCell::didSelectImageAtIndex(std::size_t index) {
    if (index < imageList_.size() && didClickImageItemCellBlock)
        didClickImageItemCellBlock(imageList_[index]);
}

void ATChargebackImageCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    grid_->setFrame(CGRectMake(20, 10, width - 40, gridHeight(imageList_.size())));
    const double w = itemWidth();
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->setFrame(CGRectMake(double(i % 3) * (w + 3), double(i / 3) * (w + 5), w, w));
        if (auto view = tiles_[i]->imageView())
            view->setFrame(tiles_[i]->bounds());
    }
}
