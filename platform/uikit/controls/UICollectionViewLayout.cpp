// The layout base.
#include "uikit/controls/UICollectionViewLayout.h"

#include "uikit/controls/UICollectionView.h"

// Only a size change counts: a moved origin alone, as when scrolling, returns false.
bool UICollectionViewLayout::shouldInvalidateLayoutForBoundsChange(CGRect newBounds) const {
    return collectionView_ && newBounds.size != collectionView_->bounds().size;
}
