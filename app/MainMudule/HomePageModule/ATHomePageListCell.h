// ATHomePageListCell: the catalogue's brand row (home lists, category lists, search results): logo, name, the kept
// rate in a pale pill, then the optional lines (tags joined by a space, product line, style) that disappear with
// their data, the average-price and bonus-paid pills and the bonus rate with its red badge. The bonus figures show
// only to a signed-in member whose role is approved (`professionStatus` 2) and keep their place otherwise, so the
// row is as high either way: 105 with no optional line, 27 or 25 more per line shown (rowHeightFor).
//
// The row's height reaches the table's automatic heights through one height constraint on the content view, set
// on every configList; the catalogue's lists also answer it from the record (rowHeightFor), which spares the table
// a measuring pass. The subviews are placed by frame from sizes measured once per fill. Main thread only; the
// content view owns the subviews.
#pragma once

#include "MainMudule/HomePageModule/ATHomePageTagView.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"
#include "uikit/views/NSLayoutConstraint.h"

#include <memory>

class ATHomePageListCell : public UITableViewCell {
public:
    ATHomePageListCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATHomePageListCell"; }

    void configList(const ATHomePageBrandItem& item);
    // The row's height for a brand: 15 + 20 + [25 tags] + [27 product line] + [27 style] + 27 + 28 + 15.
    static double rowHeightFor(const ATHomePageBrandItem& item);

    const std::shared_ptr<UIImageView>& logoView() const { return logoView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UIImageView>& scoreView() const { return scoreView_; }
    const std::shared_ptr<UILabel>& scoreLabel() const { return scoreLabel_; }
    const std::shared_ptr<UILabel>& tagLabel() const { return tagLabel_; }
    const std::shared_ptr<UILabel>& typeLabel() const { return typeLabel_; }
    const std::shared_ptr<UILabel>& styleLabel() const { return styleLabel_; }
    const std::shared_ptr<UILabel>& commissionLabel() const { return commissionLabel_; }
    const std::shared_ptr<UIImageView>& commissionView() const { return commissionView_; }
    const std::shared_ptr<ATHomePageTagView>& priceTagView() const { return priceTagView_; }
    const std::shared_ptr<ATHomePageTagView>& earnTagView() const { return earnTagView_; }

    void layoutSubviews() override;

private:
    void placeFrames();

    std::shared_ptr<UIImageView> logoView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UIImageView> scoreView_;
    std::shared_ptr<UILabel> scoreLabel_;
    std::shared_ptr<UILabel> tagLabel_;
    std::shared_ptr<UILabel> typeLabel_;
    std::shared_ptr<UILabel> styleLabel_;
    std::shared_ptr<UILabel> commissionLabel_;
    std::shared_ptr<UIImageView> commissionView_;
    std::shared_ptr<ATHomePageTagView> priceTagView_;
    std::shared_ptr<ATHomePageTagView> earnTagView_;
    std::shared_ptr<NSLayoutConstraint> height_;
    double priceTop_ = 0;
    double scoreWidth_ = 10, priceWidth_ = 14, earnWidth_ = 14;
    CGSize rateSize_{0, 0};
};
