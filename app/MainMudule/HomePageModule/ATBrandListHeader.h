// ATBrandListHeader: the store list's header: the seller's title (bold 17), its money line 4 below and the two
// ratio tags 7 below that, 16 from the sides, 18 from the top and 2 above the bottom (kHeight 89 in all).
// Main thread only.
#pragma once

#include "MainMudule/HomePageModule/ATHomePageTagView.h"
#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <memory>

class ATBrandListHeader : public UIView {
public:
    static constexpr double kHeight = 18 + 21 + 4 + 17 + 7 + 20 + 2;
    explicit ATBrandListHeader(CGRect frame = CGRectZero);
    const char* className() const override { return "ATBrandListHeader"; }
    void configHeader(const ATDetailBrandItem& item);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ATHomePageTagView>& priceTagView() const { return priceTagView_; }
    const std::shared_ptr<ATHomePageTagView>& scoreTagView() const { return scoreTagView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> titleLabel_, priceLabel_;
    std::shared_ptr<ATHomePageTagView> priceTagView_, scoreTagView_;
};
