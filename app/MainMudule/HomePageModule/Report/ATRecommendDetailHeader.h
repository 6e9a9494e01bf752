// ATRecommendDetailHeader: the top of the report detail: owner and phone, the address (the only part that wraps),
// the report time with the last-time note, the amounts at code 4 or else the progress text, a hairline, the brand
// (logo, name, "查看所有门店", the two ratio tags) and a grey band. Its height is 194 + the address's height (at
// least 18) + one device pixel, for the width it is given (heightForWidth).
//
// Main thread only.
#pragma once

#include "MainMudule/HomePageModule/ATHomePageTagView.h"
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDateRow.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

#include <functional>
#include <memory>

class ATRecommendDetailHeader : public UIView {
public:
    static std::shared_ptr<ATRecommendDetailHeader> create();
    ATRecommendDetailHeader();
    const char* className() const override { return "ATRecommendDetailHeader"; }

    std::function<void()> clickAllBrandListBlock;
    void configList(const ATRecommendListItem& report);
    void allBtnClick();
    double heightForWidth(double width) const;

    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<UILabel>& dateLabel() const { return dateRow_.dateLabel; }
    const std::shared_ptr<UIView>& lastView() const { return dateRow_.lastView; }
    const std::shared_ptr<UILabel>& lastLabel() const { return dateRow_.lastLabel; }
    const std::shared_ptr<UILabel>& moneyLabel() const { return moneyLabel_; }
    const std::shared_ptr<UILabel>& brandNameLabel() const { return brandNameLabel_; }
    const std::shared_ptr<UIButton>& allButton() const { return allBtn_; }
    void layoutSubviews() override;

private:
    double addressHeight(double width) const;
    std::shared_ptr<UILabel> nameLabel_, addressLabel_, moneyLabel_, brandNameLabel_;
    ATRecommendDateRow dateRow_ = ATRecommendDateRow::create();
    std::shared_ptr<UIView> lineView_, bandView_;
    std::shared_ptr<UIImageView> brandView_;
    std::shared_ptr<UIButton> allBtn_;
    std::shared_ptr<ATHomePageTagView> earnTagView_, keepTagView_;
};
