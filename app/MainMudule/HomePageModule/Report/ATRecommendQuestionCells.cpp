// The objection form's rows.
#include "MainMudule/HomePageModule/Report/ATRecommendQuestionCells.h"

#include "MainMudule/HomePageModule/Report/ATRecommendDetailImageCell.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "foundation/Utf16.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cmath>

namespace {

// Builds the rows of the objection form and passes the user's input out through callbacks. The
// constructors make the subviews, while create() connects delegates and taps, which need an owning
// shared_ptr that doesn't exist yet inside a constructor. A tap or an edit first updates the row's
// own state and views, then runs the form's callback if one is set. Layout is done by hand with
// fixed offsets, which must stay in step with kHeight and rowHeight() in the header, since those
// give the rows their heights.
constexpr double kSide = 24;

std::shared_ptr<UILabel> rowTitle(const std::string& text) {
    auto label = UILabel::create();
    label->setText(text);
    label->setFont(UIFont::boldSystemFontOfSize(17));
    label->setTextColor(UIColor_textBlackColor());
    return label;
}

// The view keeps the recognizer and the recognizer keeps the action, so an action must capture its
// cell weakly or the cell would own itself.
void onTap(const std::shared_ptr<UIView>& view, std::function<void()> action) {
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(view, [action = std::move(action)](UIGestureRecognizer&) { action(); });
    view->addGestureRecognizer(tap);
}

} // namespace

ATRecommendQuestionTypeView::ATRecommendQuestionTypeView() {
    statusView_ = UIImageView::create(UIImage::imageNamed("icon_commom_select_status_normal"));
    titleLabel_ = UILabel::create();
    titleLabel_->setFont(UIFont::systemFontOfSize(16));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    addSubview(statusView_);
    addSubview(titleLabel_);
}

// Also clears the selection, so a caller that wants it kept has to set it again afterwards.
void ATRecommendQuestionTypeView::configView(unsigned kind) {
    titleLabel_->setText(kind == 0 ? "业主已成交" : kind == 1 ? "成交金额不符" : "其他");
    configSelected(false);
}

void ATRecommendQuestionTypeView::configSelected(bool selected) {
    selected_ = selected;
    statusView_->setImage(
        UIImage::imageNamed(selected ? "icon_commom_select_status_selected" : "icon_commom_select_status_normal"));
}

// The mark is centred: at height 40 it sits at y 9.5. The text starts at 29, the mark's 21 plus a
// gap of 8, and its width is kept from going negative.
void ATRecommendQuestionTypeView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    statusView_->setFrame(CGRectMake(0, (size.height - 21) / 2, 21, 21));
    titleLabel_->setFrame(CGRectMake(29, 0, std::max(0.0, size.width - 29 - 2), size.height));
}

ATRecommendQuestionTypeCell::ATRecommendQuestionTypeCell()
    : UITableViewCell(UITableViewCellStyle::defaultStyle, "ATRecommendQuestionTypeCell") {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    titleLabel_ = rowTitle("异议类型");
    dealView_ = std::make_shared<ATRecommendQuestionTypeView>();
    dealView_->configView(1);
    // Set after configView, which would clear it, and in agreement with isSelectedOther starting
    // as false.
    dealView_->configSelected(true);
    otherView_ = std::make_shared<ATRecommendQuestionTypeView>();
    otherView_->configView(2);
    dealContainerView_ = UIView::create();
    amountLabel_ = UILabel::create();
    amountLabel_->setText("实际成交金额");
    unitLabel_ = UILabel::create();
    unitLabel_->setText("元");
    for (const auto& l : {amountLabel_, unitLabel_}) {
        l->setFont(UIFont::systemFontOfSize(16));
        l->setTextColor(UIColor_textDarkGrayColor());
        dealContainerView_->addSubview(l);
    }
    dealInputView_ = ATShadowInputView::initWithbtnShow(false, false);
    dealInputView_->setPlaceHolder("输入金额");
    dealInputView_->setTextFont(UIFont_at_regularFontOrSystemOfSize(18));
    dealInputView_->setTextFieldType(3);
    dealContainerView_->addSubview(dealInputView_);
    // The list's type is written out because its members are pointers to different classes, from
    // which no common type could be deduced.
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{titleLabel_, dealView_, dealContainerView_, otherView_})
        contentView()->addSubview(v);
}

// Use this to make the cell: one built by the constructor alone has no input delegate and ignores
// taps.
std::shared_ptr<ATRecommendQuestionTypeCell> ATRecommendQuestionTypeCell::create() {
    auto cell = std::make_shared<ATRecommendQuestionTypeCell>();
    cell->dealInputView_->delegate = std::static_pointer_cast<ATShadowInputViewDelegate>(cell);
    std::weak_ptr<ATRecommendQuestionTypeCell> weak = cell;
    onTap(cell->dealView_, [weak] {
        if (auto self = weak.lock())
            self->tapDealView();
    });
    onTap(cell->otherView_, [weak] {
        if (auto self = weak.lock())
            self->tapOtherView();
    });
    return cell;
}

// Changes the wording without losing the user's choice, which configView would reset: it is saved
// before and restored after. Code 2 gives wording 0, any other code wording 1.
void ATRecommendQuestionTypeCell::configList(const ATRecommendListItem& report) {
    const bool selected = dealView_->isSelected();
    dealView_->configView(report.processStatus == 2 ? 0 : 1);
    dealView_->configSelected(selected);
}

// The flag and both marks change before the callback, so the form reads the new choice. Tapping
// the option already chosen reports again.
void ATRecommendQuestionTypeCell::tapDealView() {
    isSelectedOther = false;
    dealView_->configSelected(true);
    otherView_->configSelected(false);
    if (didChangeTypeBlock)
        didChangeTypeBlock();
}

// An amount already typed stays in its box, and inputText() still returns it while the other
// option is chosen.
void ATRecommendQuestionTypeCell::tapOtherView() {
    isSelectedOther = true;
    dealView_->configSelected(false);
    otherView_->configSelected(true);
    if (didChangeTypeBlock)
        didChangeTypeBlock();
}

void ATRecommendQuestionTypeCell::shadowInputViewTextDidChanged(const std::string& text, ATShadowInputView&) {
    if (didInputCellTextChangedBlock)
        didInputCellTextChangedBlock(text);
}

// The parts start at y 16, 50, 92 and 158; the last ends at 198, and 12 below it make up kHeight,
// 210.
void ATRecommendQuestionTypeCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    const double content = std::max(0.0, width - 2 * kSide);
    titleLabel_->setFrame(CGRectMake(kSide, 16, content, 21));
    double y = 16 + 21 + 13;
    dealView_->setFrame(CGRectMake(kSide, y, content, 40));
    y += 40 + 2;
    // Indented 30 further than the options and ending 10 before the right edge: at width 375 it
    // runs from 54 to 365.
    dealContainerView_->setFrame(CGRectMake(kSide + 30, y, std::max(0.0, width - 10 - kSide - 30), 40));
    // The label is measured so the box follows its text: a label 96 wide puts the box at 103 and
    // the unit at 240.
    const double amountWidth = amountLabel_->sizeThatFits(CGSizeMake(200, 40)).width;
    amountLabel_->setFrame(CGRectMake(0, 0, amountWidth, 40));
    dealInputView_->setFrame(CGRectMake(amountWidth + 7, 0, 130, 40));
    unitLabel_->setFrame(CGRectMake(amountWidth + 7 + 130 + 7, 0, 20, 40));
    y += 40 + 26;
    otherView_->setFrame(CGRectMake(kSide, y, content, 40));
}

ATRecommendQuestionTextCell::ATRecommendQuestionTextCell()
    : UITableViewCell(UITableViewCellStyle::defaultStyle, "ATRecommendQuestionTextCell") {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    titleLabel_ = rowTitle("备注信息");
    textView_ = PlaceholderTextView::create();
    textView_->setFont(UIFont::systemFontOfSize(17));
    textView_->setTextColor(UIColor_textBlackColor());
    textView_->setChangePlaceholder("请输入备注信息", UIColor_textLightGrayColor());
    textView_->setPlaceholder("请输入备注信息");
    textView_->setMaxLength(kMaxLength);
    countLabel_ = UILabel::create();
    countLabel_->setFont(UIFont::systemFontOfSize(12));
    countLabel_->setTextColor(UIColor_textLightGrayColor());
    // The limit is written out here and in textViewDidChange, so both texts must change along with
    // kMaxLength.
    countLabel_->setText("0/200");
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{titleLabel_, textView_, countLabel_})
        contentView()->addSubview(v);
}

// Without the delegate set here, edits would reach neither the counter nor the form.
std::shared_ptr<ATRecommendQuestionTextCell> ATRecommendQuestionTextCell::create() {
    auto cell = std::make_shared<ATRecommendQuestionTextCell>();
    cell->textView_->setDelegate(std::static_pointer_cast<UITextViewDelegate>(cell));
    return cell;
}

void ATRecommendQuestionTextCell::textViewDidChange(UITextView&) {
    // Trimmed before the text is read, so the counter and the form get the shortened text. Lengths
    // are in UTF-16 units, where an emoji such as 😀 counts as 2.
    textView_->enforceMaxLength();
    const std::string text = textView_->text();
    countLabel_->setText(std::to_string(Utf16::length(text)) + "/200");
    if (didInputCellTextChangedBlock)
        didInputCellTextChangedBlock(text);
}

// The text box spans y 53 to 133 and the counter 136 to 150; with 20 below, that is kHeight, 170.
void ATRecommendQuestionTextCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double content = std::max(0.0, contentView()->bounds().size.width - 2 * kSide);
    titleLabel_->setFrame(CGRectMake(kSide, 16, content, 21));
    textView_->setFrame(CGRectMake(kSide, 16 + 21 + 16, content, 80));
    countLabel_->setFrame(CGRectMake(kSide, 16 + 21 + 16 + 80 + 3, content, 14));
}

ATRecommendQuestionImageCell::ATRecommendQuestionImageCell()
    : UITableViewCell(UITableViewCellStyle::defaultStyle, "ATRecommendQuestionImageCell") {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    titleLabel_ = rowTitle("上传订单、送货信息等凭证");
    // Taken from the screen, as the cell has no final width yet. 48 is both side margins and 15
    // the three gaps of 5: at 375 the side is 312 / 4 − 1 = 77. Four tiles and their gaps take 323
    // of the 327 available, so the fourth stays on the line.
    itemWidth = (UIScreen::mainScreen().bounds().size.width - 48 - 15) * 0.25 - 1;
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->itemSize = CGSizeMake(itemWidth, itemWidth);
    layout->minimumInteritemSpacing = 5;
    layout->minimumLineSpacing = 15;
    grid_ = UICollectionView::create(CGRectZero, layout);
    grid_->setBackgroundColor(UIColor::whiteColor());
    // The grid is made as high as all its lines, so scrolling is left to the table around it.
    grid_->setScrollEnabled(false);
    grid_->registerCell("ATRecommendDetailImageCell",
                        [](const std::string& id) { return ATRecommendDetailImageCell::create(id); });
    // One line, the same height configImageCell gives for an empty list.
    gridHeight_ = itemWidth;
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(grid_);
}

std::shared_ptr<ATRecommendQuestionImageCell> ATRecommendQuestionImageCell::create() {
    auto cell = std::make_shared<ATRecommendQuestionImageCell>();
    cell->grid_->dataSource = std::static_pointer_cast<UICollectionViewDataSource>(cell);
    cell->grid_->setDelegate(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(cell));
    return cell;
}

// Replaces the tiles and works out the new grid height. As rowHeight() follows from it, the form
// has to ask for the row's height again after this call.
void ATRecommendQuestionImageCell::configImageCell(const Records& list) {
    imageList_ = list;
    // Rounds up to whole lines of four. Counting at least one record keeps one line for an empty
    // list and keeps rows - 1, which is unsigned, from wrapping. Five records give 2 lines, 2 * 77
    // + 15 = 169 with tiles of 77.
    const std::size_t rows = (std::max<std::size_t>(list.size(), 1) + 3) / 4;
    gridHeight_ = double(rows) * itemWidth + double(rows - 1) * 15;
    setNeedsLayout();
    grid_->reloadData();
}

std::optional<CGSize> ATRecommendQuestionImageCell::sizeForItemAtIndexPath(UICollectionView&, NSIndexPath) {
    return CGSizeMake(itemWidth, itemWidth);
}

std::shared_ptr<UICollectionViewCell> ATRecommendQuestionImageCell::cellForItemAtIndexPath(UICollectionView& view,
                                                                                           NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATRecommendDetailImageCell>(
        view.dequeueReusableCellWithReuseIdentifier("ATRecommendDetailImageCell", path));
    if (!cell || path.item() < 0 || path.item() >= long(imageList_.size()))
        return cell;
    cell->configImageItem(imageList_[std::size_t(path.item())], false);
    // Needs a cell owned by a shared_ptr, as create() returns. Held weakly because this cell owns
    // the grid, which holds the tiles and their callbacks.
    std::weak_ptr<ATRecommendQuestionImageCell> weak =
        std::static_pointer_cast<ATRecommendQuestionImageCell>(shared_from_this());
    // Only reports the wish to delete: the tile stays until the form passes a new list to
    // configImageCell.
    cell->clickDeleteBlock = [weak](const std::shared_ptr<ATRecommendDetailImageItem>& record) {
        if (auto self = weak.lock(); self && self->didDeleteImageItemCellBlock)
            self->didDeleteImageItemCellBlock(record);
    };
    return cell;
}

// The index is checked against the present list, so a tap on a tile no longer in it is ignored.
void ATRecommendQuestionImageCell::didSelectItemAtIndexPath(UICollectionView& view, NSIndexPath path) {
    view.deselectItemAtIndexPath(path, true);
    if (path.item() >= 0 && path.item() < long(imageList_.size()) && didClickImageItemCellBlock)
        didClickImageItemCellBlock(imageList_[std::size_t(path.item())]);
}

void ATRecommendQuestionImageCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double content = std::max(0.0, contentView()->bounds().size.width - 2 * kSide);
    titleLabel_->setFrame(CGRectMake(kSide, 16, content, 21));
    // Uses the height stored by configImageCell, which asks for a new layout whenever it changes
    // that value.
    grid_->setFrame(CGRectMake(kSide, 16 + 21 + 16, content, gridHeight_));
}
