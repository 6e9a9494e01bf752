// The post form's rows and its recent-task rows.
#include "WorkTasks/Employer/ATRecruitWorkerCellView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"

namespace {
// Each call builds a fresh image view, so each row places and owns its own chevron.
std::shared_ptr<UIImageView> chevron() {
    auto v = std::make_shared<UIImageView>();
    v->setImage(UIImage::imageNamed("icon_common_cell_indicator_gray"));
    return v;
}
std::shared_ptr<UIView> separator() {
    auto v = std::make_shared<UIView>();
    v->setBackgroundColor(UIColor_tableViewSeparatorColor());
    return v;
}
} // namespace

ATRecruitWorkerCellView::ATRecruitWorkerCellView() {
    iconView = std::make_shared<UIImageView>();
    nameLabel = ATWorkTaskHelper::label(UIFont::boldSystemFontOfSize(21), UIColor_textLightGrayColor());
    indicatorView = chevron();
    lineView = separator();
    // The vector names its element type because the views are of different classes; each pointer
    // is converted to a plain view pointer so that one loop can add them all.
    for (const std::shared_ptr<UIView>& v :
         std::vector<std::shared_ptr<UIView>>{iconView, nameLabel, indicatorView, lineView})
        addSubview(v);
}

void ATRecruitWorkerCellView::configType(int type, const std::optional<std::string>& content) {
    static constexpr const char* kIcons[] = {"icon_bothWork_cell_date", "icon_bothWork_cell_address",
                                             "icon_bothWork_cell_profession"};
    static constexpr const char* kHints[] = {"选择时间", "选择小区", "所需工种"};
    // The type indexes both three-entry tables, so anything outside 0 to 2 falls back to 0: a type
    // of 7 shows the date icon and hint instead of reading past the end.
    const int t = type < 0 || type > 2 ? 0 : type;
    iconView->setImage(UIImage::imageNamed(kIcons[t]));
    // Only an absent value brings the hint back. An empty but present string counts as chosen and
    // shows as blank text.
    nameLabel->setText(content ? *content : std::string(kHints[t]));
    nameLabel->setTextColor(content ? UIColor_textBlackColor() : UIColor_textLightGrayColor());
    lineView->setHidden(t == 2);
}

void ATRecruitWorkerCellView::layoutSubviews() {
    UIView::layoutSubviews();
    const double w = bounds().size.width;
    iconView->setFrame(CGRectMake(20, 26, 18, 18));
    indicatorView->setFrame(CGRectMake(w - 22 - 6, 30, 6, 10));
    // The left inset is the 54 points of margin, icon and gap. At a width of 357 the label is 270
    // wide and ends at 324, five points before the chevron at 329. The max keeps the width from
    // going negative before the row has a real size.
    nameLabel->setFrame(CGRectMake(20 + 18 + 16, 21, std::max(0.0, w - 54 - 33), 28));
    // The 70 is the height that the form gives each row, so the line sits on the row's bottom
    // edge; changing one means changing the other.
    lineView->setFrame(
        CGRectMake(54, 70 - ATWorkTaskHelper::hairline(), std::max(0.0, w - 54 - 22), ATWorkTaskHelper::hairline()));
}

ATRecruitWorkerRecordCellView::ATRecruitWorkerRecordCellView() {
    nameLabel = ATWorkTaskHelper::label(UIFont::systemFontOfSize(17), UIColor_textBlackColor());
    subNameLabel = ATWorkTaskHelper::label(UIFont::systemFontOfSize(14), UIColor_textDarkGrayColor());
    statusLabel = ATWorkTaskHelper::label(UIFont::systemFontOfSize(13), UIColor_textDarkGrayColor());
    statusLabel->setTextAlignment(NSTextAlignment::right);
    indicatorView = chevron();
    lineView = separator();
    for (const std::shared_ptr<UIView>& v :
         std::vector<std::shared_ptr<UIView>>{nameLabel, subNameLabel, statusLabel, indicatorView, lineView})
        addSubview(v);
}

void ATRecruitWorkerRecordCellView::configView(const std::shared_ptr<ATOrderDetailItem>& record, bool hideLine) {
    item = record;
    lineView->setHidden(hideLine);
    // Without a record the labels keep their last text; only the item and the line have been
    // updated by now.
    if (!record)
        return;
    nameLabel->setText(record->professionName);
    subNameLabel->setText(record->smallAddress);
    // The text and the colour come from one lookup on the status and the evaluation flag, so they
    // cannot disagree.
    const auto look = ATWorkTaskHelper::recentTaskState(record->status, record->isBossEvaluate);
    statusLabel->setText(look.text);
    statusLabel->setTextColor(look.colour);
}

void ATRecruitWorkerRecordCellView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize s = bounds().size;
    nameLabel->setFrame(CGRectMake(16, 19, std::max(0.0, s.width - 16 - 90), 20));
    subNameLabel->setFrame(CGRectMake(16, 19 + 20 + 3, std::max(0.0, s.width - 16 - 90), 18));
    indicatorView->setFrame(CGRectMake(s.width - 22 - 6, (s.height - 10) / 2, 6, 10));
    // The label ends 4 points before the chevron. In a 78-point row it starts at 30 and the
    // chevron at 34, so both are centred on 39.
    statusLabel->setFrame(CGRectMake(s.width - 28 - 4 - 70, (s.height - 18) / 2, 70, 18));
    lineView->setFrame(CGRectMake(16, s.height - ATWorkTaskHelper::hairline(), std::max(0.0, s.width - 16 - 22),
                                  ATWorkTaskHelper::hairline()));
}
