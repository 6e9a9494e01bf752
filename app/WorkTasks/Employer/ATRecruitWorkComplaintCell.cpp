// The complaint screen's rows.
#include "WorkTasks/Employer/ATRecruitWorkComplaintCell.h"

#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "foundation/Utf16.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"

// Builds and sizes the rows of the complaint list. A reason cell is filled by configList, and its
// text box reports edits through textViewDidChange to didInputCellTextChangedBlock, so the typed
// text is kept outside the cell and comes back as otherText. Each static rowHeight repeats the
// sums of its cell's layoutSubviews, so the two must be changed together.
ATRecruitWorkComplaintCell::ATRecruitWorkComplaintCell(UITableViewCellStyle style, const std::string& id)
    : UITableViewCell(style, id) {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    auto& content = *contentView();
    statusView = std::make_shared<UIImageView>();
    content.addSubview(statusView);
    titleLabel = ATWorkTaskHelper::label(UIFont::systemFontOfSize(16), UIColor_textBlackColor());
    content.addSubview(titleLabel);
    inputContainerView = std::make_shared<UIView>();
    inputContainerView->layer().setBorderWidth(0.5);
    inputContainerView->layer().setBorderColor(UIColor_tableViewSeparatorColor());
    inputContainerView->layer().setCornerRadius(10);
    inputContainerView->setClipsToBounds(true);
    content.addSubview(inputContainerView);
    textView = PlaceholderTextView::create();
    textView->setPlaceholder("请输入原因");
    textView->setFont(UIFont::systemFontOfSize(15));
    textView->setTextColor(UIColor_textBlackColor());
    inputContainerView->addSubview(textView);
}

// The open "其他" row is 16 + 24 + 20 + 68 + 30 = 158 points: top margin, title, gap, box and bottom
// margin. Any other row, and "其他" when not chosen, is 56.
double ATRecruitWorkComplaintCell::rowHeight(const ATComplaintTagItem& item) {
    return item.tagType == 1 && item.isSelected ? 16 + 24 + 20 + 68 + 30 : 56;
}

void ATRecruitWorkComplaintCell::configList(const ATComplaintTagItem& item, const std::string& otherText) {
    // The delegate is set here because no shared_ptr to the cell exists yet while its constructor
    // runs.
    textView->setDelegate(std::shared_ptr<UITextViewDelegate>(strongSelf(this)));
    titleLabel->setText(item.tagType == 1 ? std::string("其他") : item.title);
    statusView->setImage(UIImage::imageNamed(item.isSelected ? "icon_commom_select_status_selected"
                                                             : "icon_commom_select_status_normal"));
    showsBox_ = item.tagType == 1 && item.isSelected;
    inputContainerView->setHidden(!showsBox_);
    // A box that already holds otherText is left alone, so a table reload does not rewrite it.
    // Rows of another type skip the refill, as their box stays hidden.
    if (item.tagType == 1 && textView->text() != otherText) {
        if (otherText.empty())
            textView->setChangePlaceholder("请输入原因");
        else {
            textView->setTextColor(UIColor_textBlackColor());
            // The qualified call runs UITextView's own setText and bypasses any override in
            // PlaceholderTextView.
            textView->UITextView::setText(otherText);
            textView->UITextView::setTextColor(UIColor_textBlackColor());
        }
    }
    setNeedsLayout();
}

// Clips the text first and reports it afterwards, so the listener gets just what the box holds.
// 200 units pass unchanged; 205 are cut to the limit and written back to the box.
void ATRecruitWorkComplaintCell::textViewDidChange(UITextView&) {
    std::string text = textView->text();
    if (Utf16::length(text) > kMaxUnits) {
        text = Utf16::truncate(text, kMaxUnits);
        textView->UITextView::setText(text);
    }
    if (didInputCellTextChangedBlock)
        didInputCellTextChangedBlock(text);
}

void ATRecruitWorkComplaintCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double w = contentView()->bounds().size.width;
    statusView->setFrame(CGRectMake(24, 16, 24, 24));
    titleLabel->setFrame(CGRectMake(24 + 24 + 8, 16, std::max(0.0, w - 56 - 16), 24));
    inputContainerView->setFrame(CGRectMake(25, 16 + 24 + 20, std::max(0.0, w - 50), 68));
    // The text view sits inside the 68-point box with 5 points above and below and 15 at each
    // side.
    textView->setFrame(CGRectMake(15, 5, std::max(0.0, w - 50 - 30), 58));
}

ATRecruitWorkComplaintTextCell::ATRecruitWorkComplaintTextCell(UITableViewCellStyle style, const std::string& id)
    : UITableViewCell(style, id) {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    titleLabel = ATWorkTaskHelper::label(UIFont::boldSystemFontOfSize(16), UIColor_textBlackColor());
    titleLabel->setText("平台将对投诉进行核实:");
    contentView()->addSubview(titleLabel);
    subTitleLabel = ATWorkTaskHelper::label(UIFont::systemFontOfSize(15), UIColor_textBlackColor(), 0);
    contentView()->addSubview(subTitleLabel);
}

// True is the worker's side, complaining about an employer; false is the employer's side,
// complaining about a worker. configCell and rowHeight share this text, so the height is measured
// on the words shown.
std::string ATRecruitWorkComplaintTextCell::rulesText(bool isGrabOrder) {
    return isGrabOrder ? "·核实用工者存在以上投诉行为，用工者将按照平台规则进行处罚。 "
                         "\n·核实为恶意投诉或虚假投诉，您将被暂停服务并扣除行为分。"
                       : "·核实工人存在以上投诉行为，工人将按照平台规则进行处罚。 "
                         "\n·核实为恶意投诉或虚假投诉，您将被暂停服务并扣除行为分。";
}

void ATRecruitWorkComplaintTextCell::configCell(bool isGrabOrder) {
    subTitleLabel->setText(rulesText(isGrabOrder));
    setNeedsLayout();
}

// Measures with a throwaway label, so no cell is needed. Its font and unlimited line count must
// match those of subTitleLabel. The fixed part is 25 + 20 + 11 = 56 above the rules and 30 below:
// rules 72 points high give a row of 158.
double ATRecruitWorkComplaintTextCell::rowHeight(bool isGrabOrder, double width) {
    UILabel probe;
    probe.setFont(UIFont::systemFontOfSize(15));
    probe.setNumberOfLines(0);
    probe.setText(rulesText(isGrabOrder));
    return 25 + 20 + 11 + probe.sizeThatFits(CGSizeMake(width - 39, 10000)).height + 30;
}

void ATRecruitWorkComplaintTextCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double w = contentView()->bounds().size.width;
    // The 39 points taken off the width are 23 on the left and 16 on the right.
    titleLabel->setFrame(CGRectMake(23, 25, w - 39, 20));
    const double h = subTitleLabel->sizeThatFits(CGSizeMake(w - 39, 10000)).height;
    subTitleLabel->setFrame(CGRectMake(23, 56, w - 39, h));
}
