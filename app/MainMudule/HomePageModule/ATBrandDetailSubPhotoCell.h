// ATBrandDetailSubPhotoCell: one picture of a brand gallery, filling the cell (aspect fill, clipped) inside a
// 0.5-wide border of the separator colour with corners of 8; the page colour shows until the picture arrives or
// when it cannot be loaded. It takes no taps. Main thread only; reused by the grid ("cellId").
#pragma once

#include "MainMudule/HomePageModule/Model/ATBrandDetailSubPhotoItem.h"
#include "uikit/controls/UICollectionViewCell.h"
#include "uikit/controls/UIImageView.h"

#include <memory>

class ATBrandDetailSubPhotoCell : public UICollectionViewCell {
public:
    explicit ATBrandDetailSubPhotoCell(const std::string& reuseIdentifier = "cellId");
    const char* className() const override { return "ATBrandDetailSubPhotoCell"; }
    void configUrl(const ATBrandDetailSubPhotoItem& item);
    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> iconView_;
};
