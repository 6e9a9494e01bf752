// WaterfallLayout: a collection layout of equal-width columns where each item goes under the column that is
// shortest at that moment, so items of different heights pack without gaps ("waterfall"). The delegate gives each
// item's height for the column width; `columnSpacing` lies between columns, `rowSpacing` between items of one
// column, `sectionInset` around each section, sections one under the other.
//
// prepareLayout places every item once (linear in the items); the questions after it (content size, the items of a
// rectangle, one item's frame) read that result. Because an item always starts at the shortest column's bottom, the
// items' tops never decrease in item order, so the items of a rectangle are found by binary search.
//
// Main thread only, like every layout; the delegate is weak.
#pragma once

#include "uikit/controls/UICollectionViewLayout.h"
#include "uikit/drawing/CGGeometry.h"

#include <memory>
#include <vector>

class WaterfallLayout;

class WaterfallLayoutDelegate {
public:
    virtual ~WaterfallLayoutDelegate() = default;
    virtual double heightForItemAtIndexPath(WaterfallLayout& layout, NSIndexPath path, double itemWidth) = 0;
};

class WaterfallLayout : public UICollectionViewLayout {
public:
    long columnCount = 2;
    double columnSpacing = 0;
    double rowSpacing = 0;
    UIEdgeInsets sectionInset = UIEdgeInsetsZero;
    std::weak_ptr<WaterfallLayoutDelegate> delegate;

    // The columns' width for a collection view `width` wide.
    double itemWidth(double width) const;

    void prepareLayout() override;
    CGSize collectionViewContentSize() const override;
    std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(CGRect rect) const override;
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(NSIndexPath path) const override;
    bool shouldInvalidateLayoutForBoundsChange(CGRect newBounds) const override;

private:
    std::vector<UICollectionViewLayoutAttributes> items_; // every item, in section and item order
    std::vector<std::size_t> sectionStarts_;              // index in items_ of each section's first item
    double tallest_ = 0;                                  // the tallest item, for the search's lower bound
    CGSize contentSize_;
    double laidOutWidth_ = -1;
};
