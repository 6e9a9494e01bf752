// ATRecommendDetailCell: one progress record as a stretch of the report's timeline: the time, a dot and its line,
// the title in the server's colour with an optional tag pill, the optional explanatory text in its colour, a grid of
// 78-point pictures (ATRecommendDetailImageCell, delete hidden; a tap only clears the selection) and the remark.
// Colours go through UIColor_colorWithHexString; a text it cannot read leaves the default text colour. configCell
// sets every part and re-chains the optional ones, so a reused row never keeps its previous record's layout.
//
// Main thread only.
#pragma once

#include "MainMudule/HomePageModule/Model/ATRecommendDetailImageItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendDetailItem.h"
#include "uikit/controls/UICollectionView.h"
#include "uikit/controls/UICollectionViewFlowLayout.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

#include <memory>
#include <vector>

class ATRecommendDetailCell : public UITableViewCell,
                              public UICollectionViewDataSource,
                              public UICollectionViewDelegateFlowLayout {
public:
    static std::shared_ptr<ATRecommendDetailCell> create(const std::string& reuseIdentifier);
    explicit ATRecommendDetailCell(const std::string& reuseIdentifier);
    const char* className() const override { return "ATRecommendDetailCell"; }

    void configCell(const ATRecommendDetailItem& record);
    // The picture grid's height for n pictures on a screen `screenWidth` wide (0 for none).
    static double gridHeight(std::size_t count, double screenWidth);
    // The row's height for a record on a screen `screenWidth` wide.
    static double heightFor(const ATRecommendDetailItem& record, double screenWidth);

    const std::vector<std::shared_ptr<ATRecommendDetailImageItem>>& imageList() const { return imageList_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIView>& tagView() const { return tagView_; }
    const std::shared_ptr<UILabel>& tagLabel() const { return tagLabel_; }
    const std::shared_ptr<UILabel>& infoLabel() const { return infoLabel_; }
    const std::shared_ptr<UICollectionView>& imageCollectionView() const { return grid_; }
    const std::shared_ptr<UILabel>& remarkLabel() const { return remarkLabel_; }

    long numberOfItemsInSection(UICollectionView&, long) override { return long(imageList_.size()); }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath path) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, NSIndexPath) override { return CGSizeMake(78, 78); }
    void didSelectItemAtIndexPath(UICollectionView& view, NSIndexPath path) override;
    void layoutSubviews() override;

private:
    static double infoHeight(const std::string& info, double screenWidth);
    static double remarkHeight(const std::string& remark, double screenWidth);
    std::vector<std::shared_ptr<ATRecommendDetailImageItem>> imageList_;
    bool hasInfo_ = false;
    std::shared_ptr<UILabel> timeLabel_, titleLabel_, tagLabel_, infoLabel_, remarkLabel_;
    std::shared_ptr<UIView> dotView_, lineView_, tagView_;
    std::shared_ptr<UICollectionView> grid_;
};
