// ATHomePageCollectionCell: one report in the home header's strip: the owner's name above the owner's address on a
// rounded pill (page background colour, corner radius 21) with a small hollow ring at its left. Main thread only.
#pragma once

#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "uikit/controls/UICollectionViewCell.h"
#include "uikit/controls/UILabel.h"

#include <memory>

class ATHomePageCollectionCell : public UICollectionViewCell {
public:
    explicit ATHomePageCollectionCell(const std::string& reuseIdentifier);
    const char* className() const override { return "ATHomePageCollectionCell"; }
    void configList(const ATRecommendListItem& item);
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& addressLabel() const { return addressLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> box_;
    std::shared_ptr<UIView> ring_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> addressLabel_;
};
