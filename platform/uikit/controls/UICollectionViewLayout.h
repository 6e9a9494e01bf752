// How a collection view places its items and supplementary views: a layout prepares its geometry from the
// collection view's data, answers the content size and the attributes of the elements in a rectangle. The flow
// layout is one; custom layouts (a waterfall) subclass this. Main thread only; the layout knows its collection
// view weakly.
#pragma once

#include "uikit/controls/NSIndexPath.h"
#include "uikit/drawing/CGGeometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UICollectionView;

inline const std::string UICollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline const std::string UICollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

enum class UICollectionElementCategory { cell, supplementaryView };

struct UICollectionViewLayoutAttributes {
    NSIndexPath indexPath;
    CGRect frame;
    UICollectionElementCategory representedElementCategory = UICollectionElementCategory::cell;
    std::string representedElementKind; // for supplementary views
    long zIndex = 0;
    bool hidden = false;
};

class UICollectionViewLayout {
public:
    virtual ~UICollectionViewLayout() = default;
    UICollectionView* collectionView() const { return collectionView_; }
    // Works out the geometry; called before the layout is asked anything after an invalidation.
    virtual void prepareLayout() {}
    virtual CGSize collectionViewContentSize() const = 0;
    virtual std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(CGRect rect) const = 0;
    virtual std::optional<UICollectionViewLayoutAttributes>
    layoutAttributesForItemAtIndexPath(NSIndexPath path) const = 0;
    virtual bool shouldInvalidateLayoutForBoundsChange(CGRect newBounds) const;
    void invalidateLayout() { valid_ = false; }
    bool isValid() const { return valid_; }

private:
    friend class UICollectionView;
    UICollectionView* collectionView_ = nullptr; // set and cleared by the collection view that owns the layout
    bool valid_ = false;
};
