// The flow layout: items of itemSize (or the delegate's size) in lines, left to right then down (vertical) or
// top to bottom then right (horizontal), at least minimumInteritemSpacing apart within a line and
// minimumLineSpacing between lines, inside each section's insets, with a header and footer per section of their
// reference sizes. Lines start at the section's leading inset (no stretching of the gaps). Main thread only.
#pragma once

#include "uikit/controls/UICollectionViewLayout.h"
#include "uikit/views/UIScrollView.h"

enum class UICollectionViewScrollDirection { vertical, horizontal };

class UICollectionViewDelegateFlowLayout : public UIScrollViewDelegate {
public:
    virtual std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, NSIndexPath) { return std::nullopt; }
    virtual std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, long) { return std::nullopt; }
    virtual std::optional<double> minimumLineSpacingForSectionAtIndex(UICollectionView&, long) { return std::nullopt; }
    virtual std::optional<double> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, long) {
        return std::nullopt;
    }
    virtual std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, long) { return std::nullopt; }
    virtual std::optional<CGSize> referenceSizeForFooterInSection(UICollectionView&, long) { return std::nullopt; }
    virtual void didSelectItemAtIndexPath(UICollectionView&, NSIndexPath) {}
};

class UICollectionViewFlowLayout : public UICollectionViewLayout {
public:
    CGSize itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    UIEdgeInsets sectionInset;
    CGSize headerReferenceSize{0, 0};
    CGSize footerReferenceSize{0, 0};
    UICollectionViewScrollDirection scrollDirection = UICollectionViewScrollDirection::vertical;

    void prepareLayout() override;
    CGSize collectionViewContentSize() const override { return contentSize_; }
    std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(CGRect rect) const override;
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(NSIndexPath path) const override;
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(const std::string& kind,
                                                                                               NSIndexPath path) const;

private:
    std::vector<std::vector<UICollectionViewLayoutAttributes>> items_;
    std::vector<UICollectionViewLayoutAttributes> supplementary_;
    CGSize contentSize_;
};
