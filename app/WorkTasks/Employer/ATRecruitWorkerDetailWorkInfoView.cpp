// The employer's task card.
#include "WorkTasks/Employer/ATRecruitWorkerDetailWorkInfoView.h"

#include "Shared/ATDateHelper.h"
#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"

// Shows three caption and value rows over a coloured band. The constructor creates all labels, so
// configInfoView may run at any time after it and only replaces the value texts. The owner calls
// layoutForWidth, which places everything and returns the height to use for the card's frame.
ATRecruitWorkerDetailWorkInfoView::ATRecruitWorkerDetailWorkInfoView() {
    setBackgroundColor(UIColor::whiteColor());
    static constexpr const char* kCaptions[] = {"时间", "地点", "工种"};
    // Pointers to the public members let one loop create them in caption order; layoutForWidth
    // relies on the same order.
    std::shared_ptr<UILabel>* values[] = {&dateLabel, &addressLabel, &workTypeLabel};
    for (int i = 0; i < 3; ++i) {
        captions_[i] = ATWorkTaskHelper::label(UIFont::systemFontOfSize(18), UIColor_textBlackColor());
        captions_[i]->setText(kCaptions[i]);
        addSubview(captions_[i]);
        *values[i] = ATWorkTaskHelper::label(UIFont::boldSystemFontOfSize(18), UIColor_textBlackColor());
        addSubview(*values[i]);
    }
    band_ = std::make_shared<UIView>();
    band_->setBackgroundColor(UIColor_commonBackgroundColor());
    addSubview(band_);
}

void ATRecruitWorkerDetailWorkInfoView::configInfoView(const ATOrderDetailItem& item) {
    dateLabel->setText(ATDateHelper::orderDisplayTime(item.workTime));
    addressLabel->setText(item.smallAddress);
    workTypeLabel->setText(item.professionName);
}

double ATRecruitWorkerDetailWorkInfoView::layoutForWidth(double w) {
    std::shared_ptr<UILabel> values[] = {dateLabel, addressLabel, workTypeLabel};
    for (int i = 0; i < 3; ++i) {
        // Rows start at 34, 79 and 124: 22 points of text and a gap of 23.
        const double top = 34 + i * (22 + 23);
        captions_[i]->setFrame(CGRectMake(20, top, 40, 22));
        values[i]->setFrame(CGRectMake(20 + 40 + 18, top, w - 78 - 16, 22));
    }
    // Comes to 180, so the card is 189 points high at any width.
    const double bandTop = 34 + 2 * 45 + 22 + 34;
    band_->setFrame(CGRectMake(0, bandTop, w, 9));
    return bandTop + 9;
}
